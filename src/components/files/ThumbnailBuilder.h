#pragma once

#include <QColor>
#include <QImage>
#include <QMap>
#include <QObject>
#include <QSize>
#include <QStringList>
#include <QThreadPool>
#include <atomic>
#include <memory>

// The picture reduced to bitsPerPixel: 32 keeps alpha, 24 and 16 are true
// colour, 8 down to 2 use a palette of at most 2^bits colours (dithered), 1
// is black and white. Transparent parts are laid on background first when
// the depth has no alpha.
QImage ReduceDepth(const QImage& image, int bitsPerPixel, const QColor& background = Qt::white);

// One thumbnail: the picture decoded (through the program's safe decoder)
// to fit inside box, upright, at the given depth. status is 0 when it was
// made, else the imaging error. Thread-safe.
QImage MakeThumbnail(const QString& path, QSize box, int bitsPerPixel, const QColor& background,
                     int* status);

struct ThumbnailJob
{
    QStringList Files; // in the order the thumbnails are handed over
    QSize Box{105, 105};
    int BitsPerPixel = 16;
    QColor Background = Qt::white;
};

// Makes the thumbnails of a job on worker threads and hands them over on
// the thread that owns the builder, one by one in the job's order, as fast
// as they are decoded. One build at a time.
class ThumbnailBuilder : public QObject
{
    Q_OBJECT

public:
    explicit ThumbnailBuilder(QObject* parent = nullptr);
    ~ThumbnailBuilder() override;

    // Worker threads; 0 or less means one per core.
    void SetThreadCount(int threads);
    int ThreadCount() const;

    // Cancels a running build, then starts this one. A job without files
    // does not start (IsRunning stays false and nothing is reported).
    void Start(ThumbnailJob job);

    // Stops the running build at once: files not decoded yet are dropped,
    // decodes under way finish unseen, and nothing more of the build is
    // reported once this returns. finished is not emitted for a cancelled
    // build.
    void Cancel();

    bool IsRunning() const { return running_; }
    int Total() const { return total_; }
    int Delivered() const { return next_; }

signals:
    // status 0: image is the thumbnail; else the imaging error and a null
    // image.
    void thumbnailReady(int position, const QString& path, const QImage& image, int status);
    // Every thumbnail of the build was handed over.
    void finished();

private:
    struct Result
    {
        QImage Image;
        int Status = 0;
    };
    void Receive(quint64 generation, int position, const QImage& image, int status);

    QThreadPool pool_;
    std::shared_ptr<std::atomic<bool>> cancelled_;
    quint64 generation_ = 0;
    QStringList files_;
    QMap<int, Result> waiting_;
    int total_ = 0;
    int next_ = 0;
    bool running_ = false;
};
