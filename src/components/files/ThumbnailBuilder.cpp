/*
 * Turns a list of picture files into thumbnails on a thread pool and reports them in list order on
 * the builder's own thread. Start queues one runnable per file; each decodes its picture, reduces
 * its depth and posts the result to Receive, which holds early arrivals until their turn. The
 * waiting results, counters and generation number have no lock, so Start and Cancel must be called
 * on the builder's thread; workers share just an atomic flag with it. Cancel raises that flag and
 * moves the generation on, which makes late results of an old build fall away.
 */
#include "components/files/ThumbnailBuilder.h"

#include <QPainter>
#include <QRunnable>
#include <QThread>
#include <QVector>

#include "components/pictures/PictureDecoder.h"

namespace {

// A colour cube of r x g x b levels: a fixed palette, so every thumbnail of
// one depth shares it and the reduction needs no search for colours.
QVector<QRgb> ColorCube(int red, int green, int blue)
{
    QVector<QRgb> table;
    table.reserve(red * green * blue);
    for (int r = 0; r < red; ++r) {
        for (int g = 0; g < green; ++g) {
            for (int b = 0; b < blue; ++b) {
                // Spreads the levels evenly over 0 to 255: with 6 levels the steps are 51 apart,
                // with 3 they are 0, 127 and 255. A channel of one level stays 0, as the division
                // would be by zero.
                table.append(qRgb(red > 1 ? r * 255 / (red - 1) : 0,
                                  green > 1 ? g * 255 / (green - 1) : 0,
                                  blue > 1 ? b * 255 / (blue - 1) : 0));
            }
        }
    }
    return table;
}

QVector<QRgb> GreyRamp(int levels)
{
    QVector<QRgb> table;
    for (int i = 0; i < levels; ++i) {
        // Four levels give 0, 85, 170 and 255. levels must be at least 2, or this divides by zero.
        const int v = i * 255 / (levels - 1);
        table.append(qRgb(v, v, v));
    }
    return table;
}

// The palette for 2 to 8 bits per pixel, at most 2^bits colours.
QVector<QRgb> PaletteFor(int bits)
{
    switch (bits) {
    case 8:
        // 6 x 7 x 6 is 252, which fits the 256 entries an 8-bit index can address; a seventh level
        // for red or blue as well would not.
        return ColorCube(6, 7, 6); // 252
    case 7:
        return ColorCube(5, 5, 5); // 125
    case 6:
        return ColorCube(4, 4, 4); // 64
    case 5:
        return ColorCube(3, 3, 3); // 27
    case 4:
        return ColorCube(2, 3, 2); // 12
    case 3:
        return ColorCube(2, 2, 2); // 8
    default:
        return GreyRamp(4);
    }
}

QImage Flattened(const QImage& image, const QColor& background)
{
    if (!image.hasAlphaChannel())
        return image;
    QImage flat(image.size(), QImage::Format_RGB32);
    flat.fill(background);
    QPainter painter(&flat);
    painter.drawImage(0, 0, image);
    // Painting has to end before the image is handed out, so that no painter is still active on
    // it.
    painter.end();
    return flat;
}

} // namespace

QImage ReduceDepth(const QImage& image, int bitsPerPixel, const QColor& background)
{
    if (image.isNull())
        return image;
    // Tested before the flattening below, since this is the one depth that keeps alpha.
    if (bitsPerPixel >= 32)
        return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage flat = Flattened(image, background);
    if (bitsPerPixel >= 24)
        return flat.convertToFormat(QImage::Format_RGB888);
    if (bitsPerPixel >= 16)
        return flat.convertToFormat(QImage::Format_RGB16);
    if (bitsPerPixel <= 1)
        return flat.convertToFormat(QImage::Format_Mono, Qt::MonoOnly | Qt::DiffuseDither);
    return flat.convertToFormat(QImage::Format_Indexed8, PaletteFor(bitsPerPixel),
                                Qt::DiffuseDither);
}

QImage MakeThumbnail(const QString& path, QSize box, int bitsPerPixel, const QColor& background,
                     int* status)
{
    DecodeRequest request;
    request.Path = path;
    request.ScaledTo = box;
    const DecodedPicture decoded = DecodePicture(request);
    // A decode that reports success but yields no image still counts as a failure, so status 0
    // always comes with a picture.
    if (!decoded.Ok() || decoded.Image.isNull()) {
        if (status)
            *status = decoded.Ok() ? ImagingError::GeneralFailure : decoded.Error;
        return {};
    }
    if (status)
        *status = 0;
    return ReduceDepth(decoded.Image, bitsPerPixel, background);
}

// ---------------------------------------------------------------------------

ThumbnailBuilder::ThumbnailBuilder(QObject* parent)
    : QObject(parent), cancelled_(std::make_shared<std::atomic<bool>>(false))
{
    pool_.setMaxThreadCount(QThread::idealThreadCount());
}

ThumbnailBuilder::~ThumbnailBuilder()
{
    // Cancelling first empties the queue, so the wait below lasts just as long as the decodes
    // already under way.
    Cancel();
    pool_.waitForDone(); // the workers hand results to this object
}

void ThumbnailBuilder::SetThreadCount(int threads)
{
    pool_.setMaxThreadCount(threads > 0 ? threads : QThread::idealThreadCount());
}

int ThumbnailBuilder::ThreadCount() const
{
    return pool_.maxThreadCount();
}

void ThumbnailBuilder::Cancel()
{
    // Decodes under way are not waited for, so a stop acts at once even on
    // a huge picture; they end on their own and their results are dropped,
    // as are results already queued to this thread.
    cancelled_->store(true);
    // Drops the runnables that have not started yet.
    pool_.clear();
    // Results already posted carry the old number, and Receive turns them away.
    ++generation_;
    waiting_.clear();
    files_.clear();
    running_ = false;
}

void ThumbnailBuilder::Start(ThumbnailJob job)
{
    Cancel();
    if (job.Files.isEmpty()) {
        total_ = 0;
        next_ = 0;
        return;
    }
    // A new flag for each build: workers of the old one still hold theirs, which stays true.
    // Setting the old flag back to false would bring them to life again.
    cancelled_ = std::make_shared<std::atomic<bool>>(false);
    files_ = job.Files;
    total_ = static_cast<int>(files_.size());
    next_ = 0;
    running_ = true;

    const quint64 generation = generation_;
    for (int position = 0; position < total_; ++position) {
        // The runnable takes copies of all it needs, because files_ and the other members may
        // change on the builder's thread while it runs.
        pool_.start(QRunnable::create([this, cancelled = cancelled_, generation, position,
                                       path = files_[position], box = job.Box,
                                       bits = job.BitsPerPixel, background = job.Background] {
            if (cancelled->load())
                return;
            int status = 0;
            QImage image = MakeThumbnail(path, box, bits, background, &status);
            // Asked again because the build may have been cancelled during the decode.
            if (cancelled->load())
                return;
            // The queued call runs on the builder's thread, which is what lets Receive use the
            // members without a lock.
            QMetaObject::invokeMethod(
                this,
                [this, generation, position, image = std::move(image), status] {
                    Receive(generation, position, image, status);
                },
                Qt::QueuedConnection);
        }));
    }
}

void ThumbnailBuilder::Receive(quint64 generation, int arrived, const QImage& image, int status)
{
    if (generation != generation_ || !running_)
        return;
    // If position 2 arrives first it waits here; 0 is then handed over at once, and when 1 arrives
    // both 1 and 2 go out.
    waiting_.insert(arrived, {image, status});
    // Hand over in order: everything from the next position that is ready.
    while (running_ && generation == generation_ && waiting_.contains(next_)) {
        const Result result = waiting_.take(next_);
        // Moved on before the signal, so that Delivered counts this thumbnail and a Start made by
        // the receiver can set next_ back to 0 without it being raised afterwards.
        const int position = next_++;
        const QString path = files_[position]; // the receiver may cancel
        emit thumbnailReady(position, path, result.Image, result.Status);
    }
    // Checked afresh, as a receiver of the last signal may have cancelled this build or started
    // another.
    if (running_ && generation == generation_ && next_ >= total_) {
        // The build is closed before finished is emitted, so a receiver may start the next one
        // from there.
        running_ = false;
        files_.clear();
        emit finished();
    }
}
