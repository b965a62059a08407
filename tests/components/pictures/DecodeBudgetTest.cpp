#include <Magick++.h>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtConcurrent>
#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <optional>
#include <thread>

#include "components/pictures/DecodeBudget.h"
#include "components/pictures/PictureDecoder.h"

using namespace std::chrono_literals;

// Grants wait while the budget is taken, and a request larger than the
// whole budget waits until it is empty and then runs alone.
TEST(DecodeBudget, GrantsWaitForRoomAndALargeRequestRunsAlone)
{
    DecodeBudget budget(100);
    DecodeBudget::Share first = budget.Acquire(60);
    EXPECT_FALSE(first.Shared());

    std::atomic<int> stage = 0;
    std::thread second([&] {
        const DecodeBudget::Share share = budget.Acquire(50); // 110 > 100: waits
        EXPECT_TRUE(share.Shared() || stage.load() == 1);
        stage = 2;
    });
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(stage.load(), 0);
    EXPECT_EQ(budget.InUse(), 60);
    stage = 1;
    first.Release();
    second.join();
    EXPECT_EQ(stage.load(), 2);

    DecodeBudget::Share small = budget.Acquire(10);
    std::atomic<bool> largeGranted = false;
    std::thread large([&] {
        const DecodeBudget::Share share = budget.Acquire(500);
        largeGranted = true;
        EXPECT_EQ(budget.InUse(), 500);
    });
    std::this_thread::sleep_for(50ms);
    EXPECT_FALSE(largeGranted.load());
    small.Release();
    large.join();
    EXPECT_TRUE(largeGranted.load());
    EXPECT_EQ(budget.InUse(), 0);
    EXPECT_EQ(budget.Peak(), 500);
}

namespace {

QByteArray MagickPicture(int width, int height, const char* coder)
{
    EnsureMagickInitialised();
    Magick::Image image(Magick::Geometry(static_cast<size_t>(width), static_cast<size_t>(height)),
                        Magick::Color("white"));
    image.read("gradient:red-blue"); // varied content, so the file is not trivial
    image.resize(Magick::Geometry(static_cast<size_t>(width), static_cast<size_t>(height)));
    Magick::Blob blob;
    image.write(&blob, coder);
    return QByteArray(static_cast<const char*>(blob.data()), static_cast<qsizetype>(blob.length()));
}

QStringList WriteCopies(const QTemporaryDir& dir, const QByteArray& bytes, const char* suffix,
                        int count)
{
    QStringList paths;
    for (int i = 0; i < count; ++i) {
        const QString path = dir.filePath(QStringLiteral("picture%1.%2").arg(i).arg(suffix));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        paths.append(path);
    }
    return paths;
}

QList<int> DecodeThumbnailsSideBySide(const QStringList& paths)
{
    QThreadPool pool;
    pool.setMaxThreadCount(8);
    return QtConcurrent::blockingMapped(&pool, paths, [](const QString& path) {
        DecodeRequest request;
        request.Path = path;
        request.ScaledTo = QSize(105, 105);
        return DecodePicture(request).Error;
    });
}

// Restores a budget's capacity when the test ends.
class CapacityFor
{
public:
    CapacityFor(DecodeBudget& budget, qint64 capacity) : budget_(budget), saved_(budget.Capacity())
    {
        budget_.SetCapacity(capacity);
        budget_.ResetPeak();
    }
    ~CapacityFor() { budget_.SetCapacity(saved_); }
    CapacityFor(const CapacityFor&) = delete;
    CapacityFor& operator=(const CapacityFor&) = delete;

private:
    DecodeBudget& budget_;
    qint64 saved_;
};

// Divides the image library's process-wide memory limits and the budget
// its decodes share by one divisor, so small pictures meet the limits as
// large ones do; both are restored when the test ends.
class MagickMemoryScaledDown
{
public:
    explicit MagickMemoryScaledDown(qint64 divisor)
    {
        EnsureMagickInitialised(); // the program's limits are the ones restored
        memory_ = Magick::ResourceLimits::memory();
        map_ = Magick::ResourceLimits::map();
        disk_ = Magick::ResourceLimits::disk();
        const auto scaled = [divisor](MagickCore::MagickSizeType limit) {
            return limit / static_cast<MagickCore::MagickSizeType>(divisor);
        };
        Magick::ResourceLimits::memory(scaled(memory_));
        Magick::ResourceLimits::map(scaled(map_));
        Magick::ResourceLimits::disk(scaled(disk_));
        budget_.emplace(MagickDecodingMemory(), MagickDecodingMemory().Capacity() / divisor);
    }
    ~MagickMemoryScaledDown()
    {
        budget_.reset();
        Magick::ResourceLimits::memory(memory_);
        Magick::ResourceLimits::map(map_);
        Magick::ResourceLimits::disk(disk_);
    }
    MagickMemoryScaledDown(const MagickMemoryScaledDown&) = delete;
    MagickMemoryScaledDown& operator=(const MagickMemoryScaledDown&) = delete;

private:
    MagickCore::MagickSizeType memory_ = 0, map_ = 0, disk_ = 0;
    std::optional<CapacityFor> budget_;
};

} // namespace

// Eight threads decoding large pictures hold no more than the budget at
// once, however many threads there are.
TEST(DecodeBudget, ParallelDecodesKeepToTheProcessBudget)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QImage picture(2400, 2000, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(picture.save(&buffer, "PNG"));
    const QStringList paths = WriteCopies(dir, png, "png", 8);

    const CapacityFor capacity(DecodingMemory(), 50LL << 20); // two of these at a time
    EXPECT_EQ(DecodeThumbnailsSideBySide(paths), QList<int>(8, 0));
    EXPECT_LE(DecodingMemory().Peak(), 50LL << 20);
    EXPECT_GT(DecodingMemory().Peak(), 0);
    EXPECT_EQ(DecodingMemory().InUse(), 0);
}

// The image library's resource limits are shared by the whole process:
// valid PSD pictures that each decode alone once failed (20007) when eight
// were decoded side by side. However roomy the process budget, they all
// decode. With the library's limits and its budget lowered together, a
// 600 x 400 picture decodes alone but not eight side by side, as far larger
// ones do under the shipped limits; so the test stays quick.
TEST(DecodeBudget, PicturesOfTheImageLibraryNeverFailForEachOther)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Made first: drawing it takes more than the lowered limits allow.
    const QByteArray psd = MagickPicture(600, 400, "PSD");
    const MagickMemoryScaledDown scaled(256);
    const QStringList paths = WriteCopies(dir, psd, "psd", 8);

    const CapacityFor roomy(DecodingMemory(), 1LL << 40);
    EXPECT_EQ(DecodeThumbnailsSideBySide(paths), QList<int>(8, 0));
    EXPECT_EQ(MagickDecodingMemory().InUse(), 0);
}
