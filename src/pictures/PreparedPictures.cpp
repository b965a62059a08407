#include "pictures/PreparedPictures.h"

#include <QFile>
#include <QRunnable>
#include <algorithm>
#include <sys/stat.h>

#include "components/pictures/DecodeBudget.h"

namespace {

// What tells a file changed: its identity, size and times of change.
struct FileStamp
{
    dev_t Device = 0;
    ino_t Inode = 0;
    off_t Size = -1;
    timespec Modified{};
    timespec Changed{};

    bool operator==(const FileStamp& other) const
    {
        return Device == other.Device && Inode == other.Inode && Size == other.Size &&
               Modified.tv_sec == other.Modified.tv_sec &&
               Modified.tv_nsec == other.Modified.tv_nsec &&
               Changed.tv_sec == other.Changed.tv_sec && Changed.tv_nsec == other.Changed.tv_nsec;
    }
};

FileStamp StampOf(const QString& path)
{
    FileStamp stamp;
    struct stat status = {};
    if (::stat(QFile::encodeName(path).constData(), &status) == 0) {
        stamp.Device = status.st_dev;
        stamp.Inode = status.st_ino;
        stamp.Size = status.st_size;
        stamp.Modified = status.st_mtim;
        stamp.Changed = status.st_ctim;
    }
    return stamp;
}

qint64 BytesOf(const PictureValue& picture)
{
    qint64 bytes = 0;
    for (const QImage& page : picture.Pages)
        bytes += page.sizeInBytes();
    return bytes;
}

} // namespace

struct PreparedPictures::Result
{
    int Error = 0;
    int Page = 1;
    PictureValue Picture;
    FileStamp Stamp;
};

PreparedPictures::PreparedPictures()
{
    // Next and previous, side by side.
    pool_.setMaxThreadCount(2);
}

PreparedPictures::~PreparedPictures()
{
    entries_.clear();
    pool_.clear();
    pool_.waitForDone();
}

void PreparedPictures::SetEnabled(bool enabled)
{
    enabled_ = enabled;
    if (!enabled)
        Clear();
}

void PreparedPictures::Prepare(const QStringList& paths)
{
    if (!enabled_)
        return;
    QList<Entry> kept;
    for (const Entry& entry : std::as_const(entries_))
        if (paths.contains(entry.Path))
            kept.append(entry);
    entries_ = kept;
    for (const QString& path : paths) {
        const bool known = std::any_of(entries_.cbegin(), entries_.cend(),
                                       [&path](const Entry& entry) { return entry.Path == path; });
        if (known || path.isEmpty())
            continue;
        auto promise = std::make_shared<std::promise<std::shared_ptr<Result>>>();
        entries_.append({path, promise->get_future().share()});
        pool_.start(QRunnable::create([path, promise] {
            auto result = std::make_shared<Result>();
            // Stamped before reading: a change during the decode shows as a
            // change.
            result->Stamp = StampOf(path);
            result->Error = LoadPictureFile(path, result->Picture, 0, result->Page, 1);
            // A picture too large to keep beside others is read on the step.
            if (result->Error == 0 && BytesOf(result->Picture) > DecodingMemory().Capacity() / 4)
                result->Picture.Clear();
            promise->set_value(std::move(result));
        }));
    }
}

bool PreparedPictures::Take(const QString& path, PictureValue& into, int& page)
{
    for (qsizetype i = 0; i < entries_.size(); ++i) {
        if (entries_.at(i).Path != path)
            continue;
        const std::shared_ptr<Result> result = entries_.at(i).Decoded.get();
        entries_.removeAt(i);
        if (result->Error != 0 || result->Picture.IsNull() || !(StampOf(path) == result->Stamp))
            return false;
        into = std::move(result->Picture);
        page = result->Page;
        ++hits_;
        return true;
    }
    return false;
}

void PreparedPictures::Clear()
{
    entries_.clear();
}

void PreparedPictures::WaitForAll()
{
    pool_.waitForDone();
}

QStringList PreparedPictures::PreparedPaths() const
{
    QStringList paths;
    for (const Entry& entry : entries_)
        paths.append(entry.Path);
    return paths;
}
