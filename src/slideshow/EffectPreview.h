#pragma once

#include <QImage>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>

#include "slideshow/EffectPlan.h"

class EffectRenderer;

// A picture that plays a slide's effects on itself through the shared
// renderer: the Slide Show tab's preview Image4, and the live sample of the
// effect dialogs. Frames follow a timer; a click stops the effect at the
// next frame, a double-click stops it and switches between a stretched and
// a normal display.
class EffectPreview : public QWidget
{
    Q_OBJECT

public:
    explicit EffectPreview(QWidget* parent = nullptr);
    ~EffectPreview() override;

    void SetPicture(const QImage& picture);
    const QImage& Picture() const { return picture_; }

    // Plays plan from its start: a transition starts over the picture, a
    // plan without one from the plan's background, so a paint effect shows.
    void Play(const EffectPlan& plan);
    // Asks the effect to end; the next frame shows the plain picture.
    void RequestStop();
    bool IsPlaying() const { return renderer_ != nullptr; }

    void SetStretched(bool stretched);
    bool Stretched() const { return stretched_; }
    // The sample plays its effect again after a short pause.
    void SetLooping(bool looping) { looping_ = looping; }
    // The time the effect is drawn at; tests replace it.
    void SetClock(std::function<qint64()> clock);

    // Draws the frame due now; the timer calls it.
    void Tick();
    // What the preview shows.
    QImage ShownFrame() const;

signals:
    void clicked();
    void doubleClicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QImage ScaledPicture(QSize area) const;
    void Start();
    void Finish();

    QImage picture_;
    QImage frame_;
    EffectPlan plan_;
    std::unique_ptr<EffectRenderer> renderer_;
    QTimer timer_;
    std::function<qint64()> clock_;
    qint64 startedAt_ = 0;
    qint64 pauseUntil_ = -1; // looping: when the next round starts
    bool stopRequested_ = false;
    bool stretched_ = true;
    bool looping_ = false;
};
