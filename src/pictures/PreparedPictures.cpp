#include "pictures/PreparedPictures.h"

#include <QFile>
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

// Reads ahead still wanted that run at once.
constexpr int kReadsAtOnce = 2;
// Workers at most, those held by reads abandoned included: each holds its
// share of the decoding memory until its read stops.
constexpr std::size_t kMostWorkers = 6;

// A picture too large to keep beside others is read on the step.
bool TooLargeToKeep(const PictureValue& picture)
{
    return BytesOf(picture) > DecodingMemory().Capacity() / 4;
}

int ReadFirstPage(const QString& path, PictureValue& into, int& page, bool openedByUser,
                  const std::function<bool()>& keepGoing)
{
    page = 1;
    return LoadPictureFile(path, into, 0, page, 1, openedByUser, keepGoing);
}

} // namespace

struct PreparedPictures::Entry
{
    enum class State { Waiting, Reading, Done };

    QString Path;
    State Now = State::Waiting;
    // Set when the picture is no longer wanted; a read under way stops.
    std::atomic<bool> Abandoned = false;
    int Error = 0;
    int Page = 1;
    PictureValue Picture;
    // Taken before reading: a change during the read shows as a change.
    FileStamp Stamp;
    // A step waits for this picture: it is kept whatever its size.
    bool ForStep = false;
};

namespace {

int CountIn(const QList<std::shared_ptr<PreparedPictures::Entry>>& entries,
            PreparedPictures::Entry::State state)
{
    return int(std::count_if(entries.cbegin(), entries.cend(),
                             [state](const auto& entry) { return entry->Now == state; }));
}

} // namespace

PreparedPictures::PreparedPictures() : reader_(ReadFirstPage)
{
    for (int i = 0; i < kReadsAtOnce; ++i)
        workers_.emplace_back([this] { Work(); });
}

PreparedPictures::~PreparedPictures()
{
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
        for (const auto& entry : std::as_const(entries_))
            entry->Abandoned = true;
        changed_.notify_all();
    }
    for (std::thread& worker : workers_)
        worker.join();
}

void PreparedPictures::SetEnabled(bool enabled)
{
    enabled_ = enabled;
    if (!enabled)
        Clear();
}

void PreparedPictures::SetReader(Reader reader)
{
    const std::lock_guard lock(mutex_);
    reader_ = std::move(reader);
}

void PreparedPictures::SetOnRead(std::function<void(const QString&)> onRead)
{
    const std::lock_guard lock(mutex_);
    onRead_ = std::move(onRead);
}

void PreparedPictures::Work()
{
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        // Only the entries still wanted count: a read abandoned is dropped
        // from them.
        const int reading = CountIn(entries_, Entry::State::Reading);
        const auto next = std::find_if(entries_.cbegin(), entries_.cend(), [](const auto& entry) {
            return entry->Now == Entry::State::Waiting;
        });
        if (next == entries_.cend() || reading >= kReadsAtOnce) {
            ++idle_;
            changed_.wait(lock);
            --idle_;
            continue;
        }
        const std::shared_ptr<Entry> entry = *next;
        entry->Now = Entry::State::Reading;
        ++reading_;
        const Reader reader = reader_;
        lock.unlock();

        entry->Stamp = StampOf(entry->Path);
        PictureValue picture;
        int page = 1;
        const int error =
            reader(entry->Path, picture, page, false, [&entry] { return !entry->Abandoned; });

        lock.lock();
        if (!entry->ForStep) {
            // What is kept stays within half the budget.
            qint64 kept = BytesOf(picture);
            for (const auto& other : std::as_const(entries_))
                kept += BytesOf(other->Picture);
            if (TooLargeToKeep(picture) || kept > DecodingMemory().Capacity() / 2)
                picture.Clear();
        }
        entry->Error = error;
        entry->Page = page;
        if (!entry->Abandoned)
            entry->Picture = std::move(picture);
        entry->Now = Entry::State::Done;
        --reading_;
        if (!entry->Abandoned && onRead_)
            onRead_(entry->Path);
        changed_.notify_all();
    }
}

void PreparedPictures::Wake()
{
    const int startable = std::min(CountIn(entries_, Entry::State::Waiting),
                                   kReadsAtOnce - CountIn(entries_, Entry::State::Reading));
    for (int i = idle_; i < startable && workers_.size() < kMostWorkers; ++i)
        workers_.emplace_back([this] { Work(); });
    changed_.notify_all();
}

bool PreparedPictures::Usable(const Entry& entry) const
{
    if (entry.Now != Entry::State::Done)
        return true;
    // A picture dropped to keep within the budget, or a file changed since.
    return (entry.Error != 0 || !entry.Picture.IsNull()) && StampOf(entry.Path) == entry.Stamp;
}

bool PreparedPictures::Ready(const QString& path) const
{
    const std::lock_guard lock(mutex_);
    if (shown_ && shown_->Path == path)
        return Usable(*shown_);
    for (const auto& entry : entries_)
        if (entry->Path == path)
            return entry->Now == Entry::State::Done && Usable(*entry);
    return false;
}

int PreparedPictures::Load(const QString& path, PictureValue& into, int& page, bool openedByUser)
{
    std::unique_lock lock(mutex_);
    std::shared_ptr<Entry> found;
    if (shown_ && shown_->Path == path)
        found = shown_;
    for (const auto& entry : std::as_const(entries_))
        if (!found && entry->Path == path)
            found = entry;
    if (found && found->Now == Entry::State::Reading) {
        // Read already: waiting for it costs less than reading again.
        stepWaiting_ = true;
        changed_.wait(lock, [&found] { return found->Now == Entry::State::Done; });
        stepWaiting_ = false;
    }
    const bool served = found && found->Now == Entry::State::Done && Usable(*found);
    std::shared_ptr<Entry> shown = served ? found : std::make_shared<Entry>();
    entries_.removeIf([&path](const auto& entry) { return entry->Path == path; });
    if (!served) {
        // Read here, now: reads ahead of other pictures give way (one still
        // wanted begins again after the step) and, for a picture from
        // elsewhere in the list, give their memory back first.
        const bool neighbour = found != nullptr;
        for (const auto& entry : std::as_const(entries_))
            if (!neighbour || entry->Now == Entry::State::Reading)
                entry->Abandoned = true;
        entries_.removeIf([](const auto& entry) { return entry->Abandoned.load(); });
        const Reader reader = reader_;
        lock.unlock();
        shown->Path = path;
        shown->Stamp = StampOf(path);
        shown->Error = reader(path, shown->Picture, shown->Page, openedByUser, {});
        shown->Now = Entry::State::Done;
        lock.lock();
    } else {
        ++hits_;
    }
    if (shown->Error != 0)
        return shown->Error;
    into = shown->Picture;
    page = shown->Page;
    if (!enabled_)
        return 0;
    // The picture shown before stays for a step back to it, until Prepare
    // says whether it is a neighbour of this one.
    if (shown_ && shown_ != shown && !shown_->Picture.IsNull())
        entries_.append(shown_);
    shown_ = TooLargeToKeep(shown->Picture) ? nullptr : shown;
    return 0;
}

void PreparedPictures::Prepare(const QStringList& paths, bool forStep)
{
    if (!enabled_)
        return;
    const std::lock_guard lock(mutex_);
    QList<std::shared_ptr<Entry>> wanted;
    for (const QString& path : paths) {
        if (path.isEmpty() || (shown_ && shown_->Path == path))
            continue;
        const bool forThisStep = forStep && wanted.isEmpty();
        const auto known = std::find_if(entries_.cbegin(), entries_.cend(),
                                        [&path](const auto& entry) { return entry->Path == path; });
        // A neighbour too large to keep is not read again each time; for
        // a step it is.
        if (known != entries_.cend() && (!forThisStep || Usable(**known))) {
            (*known)->ForStep = (*known)->ForStep || forThisStep;
            wanted.append(*known);
        } else {
            auto entry = std::make_shared<Entry>();
            entry->Path = path;
            entry->ForStep = forThisStep;
            wanted.append(std::move(entry));
        }
    }
    for (const auto& entry : std::as_const(entries_))
        if (!wanted.contains(entry))
            entry->Abandoned = true;
    entries_ = wanted;
    Wake();
}

void PreparedPictures::Clear()
{
    const std::lock_guard lock(mutex_);
    for (const auto& entry : std::as_const(entries_))
        entry->Abandoned = true;
    entries_.clear();
    shown_.reset();
}

void PreparedPictures::WaitForAll()
{
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] {
        return reading_ == 0 &&
               std::none_of(entries_.cbegin(), entries_.cend(),
                            [](const auto& entry) { return entry->Now != Entry::State::Done; });
    });
}

QStringList PreparedPictures::PreparedPaths() const
{
    const std::lock_guard lock(mutex_);
    QStringList paths;
    for (const auto& entry : entries_)
        paths.append(entry->Path);
    return paths;
}
