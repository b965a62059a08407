/*
 * Plays an effect plan inside a widget. Play stores the plan and Start composes the slide and
 * builds a renderer for the current size; the timer then drives Tick, which draws into frame_, and
 * paintEvent shows that through ShownFrame. Stopping is only a request flag that the next Tick
 * carries out, while looping keeps the renderer and timer alive through a pause before Start runs
 * again.
 */
#include "slideshow/EffectPreview.h"

#include <QElapsedTimer>
#include <QMouseEvent>
#include <QPainter>

#include "slideshow/EffectRenderer.h"

namespace {
constexpr int kFrameIntervalMs = 30;
constexpr int kLoopPauseMs = 700;
} // namespace

EffectPreview::EffectPreview(QWidget* parent) : QWidget(parent)
{
    // ShownFrame covers the whole widget, so Qt need not erase the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(40, 30);
    // The lambda shares ownership, which keeps the timer alive as long as the clock function.
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    clock_ = [clock] { return clock->elapsed(); };
    timer_.setInterval(kFrameIntervalMs);
    connect(&timer_, &QTimer::timeout, this, &EffectPreview::Tick);
}

// Defined here because unique_ptr needs the complete EffectRenderer type to delete it.
EffectPreview::~EffectPreview() = default;

void EffectPreview::SetClock(std::function<qint64()> clock)
{
    clock_ = std::move(clock);
}

void EffectPreview::SetPicture(const QImage& picture)
{
    // A new picture ends the running effect; it takes another Play to start one.
    picture_ = picture;
    renderer_.reset();
    timer_.stop();
    frame_ = {};
    update();
}

QImage EffectPreview::ScaledPicture(QSize area) const
{
    if (picture_.isNull() || area.isEmpty())
        return {};
    if (stretched_)
        return picture_.scaled(area, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return picture_;
}

void EffectPreview::Play(const EffectPlan& plan)
{
    plan_ = plan;
    // Clears a stop left over from an earlier click, which would otherwise end this run at its
    // first tick.
    stopRequested_ = false;
    pauseUntil_ = -1;
    Start();
}

void EffectPreview::Start()
{
    const QSize area = size();
    if (picture_.isNull() || area.isEmpty()) {
        renderer_.reset();
        return;
    }
    const QImage slide = EffectRenderer::ComposeSlide(plan_, area, ScaledPicture(area));
    // A transition comes over the picture as over the slide shown before
    // it; without one the paint effect builds the picture up from the
    // background.
    QImage from = slide;
    if (!plan_.Transition) {
        from = QImage(area, QImage::Format_RGB32);
        from.fill(plan_.Background);
    }
    renderer_ = std::make_unique<EffectRenderer>(plan_, area, from, slide);
    // Read after the renderer is built, so the preparation does not eat into the effect's time.
    startedAt_ = clock_();
    frame_ = from;
    timer_.start();
    update();
}

void EffectPreview::RequestStop()
{
    stopRequested_ = true;
}

void EffectPreview::Finish()
{
    renderer_.reset();
    timer_.stop();
    frame_ = {};
    update();
}

void EffectPreview::Tick()
{
    // The stop is tested first so that it also ends a pause between two rounds.
    if (stopRequested_) {
        stopRequested_ = false;
        pauseUntil_ = -1;
        Finish();
        return;
    }
    const qint64 now = clock_();
    if (pauseUntil_ >= 0) {
        if (now >= pauseUntil_) {
            pauseUntil_ = -1;
            Start();
        }
        return;
    }
    if (!renderer_)
        return;
    const qint64 elapsed = now - startedAt_;
    if (elapsed >= renderer_->TotalMs()) {
        frame_ = renderer_->FinalFrame();
        if (looping_) {
            // The renderer stays, so IsPlaying remains true during the pause.
            pauseUntil_ = now + kLoopPauseMs;
        } else {
            renderer_.reset();
            timer_.stop();
        }
        update();
        return;
    }
    renderer_->RenderAt(static_cast<int>(elapsed), frame_);
    update();
}

QImage EffectPreview::ShownFrame() const
{
    QImage shown(size(), QImage::Format_RGB32);
    QPainter painter(&shown);
    // A frame of another size is ignored in favour of the plain picture, centred on black.
    if (!frame_.isNull() && frame_.size() == size()) {
        painter.drawImage(0, 0, frame_);
        return shown;
    }
    painter.fillRect(shown.rect(), Qt::black);
    const QImage picture = ScaledPicture(size());
    if (!picture.isNull()) {
        const QPoint at((width() - picture.width()) / 2, (height() - picture.height()) / 2);
        painter.drawImage(at, picture);
    }
    return shown;
}

void EffectPreview::SetStretched(bool stretched)
{
    stretched_ = stretched;
    // A running effect keeps its current frame; the new display mode reaches it at the next Start.
    if (!renderer_)
        frame_ = {};
    update();
}

void EffectPreview::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawImage(0, 0, ShownFrame());
}

void EffectPreview::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        RequestStop();
        emit clicked();
    }
}

void EffectPreview::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        RequestStop();
        SetStretched(!stretched_);
        emit doubleClicked();
    }
}

void EffectPreview::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Frames are drawn for one size: a running effect starts again at the
    // new one.
    frame_ = {};
    if (renderer_)
        Start();
}
