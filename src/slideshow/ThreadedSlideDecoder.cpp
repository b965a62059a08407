#include <QFutureWatcher>
#include <QtConcurrent/QtConcurrentRun>
#include <list>

#include "components/pictures/PictureDecoder.h"
#include "slideshow/SlideShowRunner.h"

namespace {

struct DecodedSlide
{
    QImage Slide;
    int Error = 0;
};

DecodedSlide DecodeSlide(const EffectPlan& plan, QSize screen, const QString& path)
{
    const QSize box = plan.PictureBox(screen);
    DecodeRequest request;
    request.Path = path;
    request.ScaledTo = box;
    // The user runs the show on pictures he chose: each is shown as the
    // Pictures tab shows a picture he opens (an EPS by its preview or drawn).
    request.OpenedByUser = true;
    const DecodedPicture decoded = DecodePicture(request);
    if (!decoded.Ok())
        return {{}, decoded.Error};
    if (decoded.Image.isNull())
        return {{}, ImagingError::GeneralFailure};
    QImage picture = decoded.Image;
    // Fitted as large as the screen allows: a small picture is enlarged.
    if (picture.width() < box.width() && picture.height() < box.height())
        picture = picture.scaled(box, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return {EffectRenderer::ComposeSlide(plan, screen, picture), 0};
}

class ThreadedSlideDecoder final : public SlideDecoder
{
public:
    ThreadedSlideDecoder(const EffectPlan& plan, QSize screen) : plan_(plan), screen_(screen) {}
    ~ThreadedSlideDecoder() override { CancelAll(); }

    void Decode(int index, const QString& path, Done done) override
    {
        auto* watcher = new QFutureWatcher<DecodedSlide>;
        watchers_.push_back(watcher);
        QObject::connect(watcher, &QFutureWatcherBase::finished, watcher,
                         [this, watcher, index, done = std::move(done)] {
                             const DecodedSlide result = watcher->result();
                             watchers_.remove(watcher);
                             watcher->deleteLater();
                             done(index, result.Slide, result.Error);
                         });
        watcher->setFuture(QtConcurrent::run(
            [plan = plan_, screen = screen_, path] { return DecodeSlide(plan, screen, path); }));
    }

    // A decode under way runs to its end on its thread; its result is
    // dropped with the watcher.
    void CancelAll() override
    {
        for (QFutureWatcher<DecodedSlide>* watcher : watchers_) {
            watcher->disconnect();
            watcher->deleteLater();
        }
        watchers_.clear();
    }

private:
    EffectPlan plan_;
    QSize screen_;
    std::list<QFutureWatcher<DecodedSlide>*> watchers_;
};

} // namespace

std::unique_ptr<SlideDecoder> MakeThreadedSlideDecoder(const EffectPlan& plan, QSize screen)
{
    return std::make_unique<ThreadedSlideDecoder>(plan, screen);
}
