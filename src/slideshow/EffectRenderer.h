#pragma once

#include <QImage>
#include <QList>
#include <QSize>

#include "slideshow/EffectPlan.h"

// Draws the frames of a plan into images of the screen's size, knowing no
// widget: the previous screen, the transition bringing the fill over it,
// the paint passes revealing the framed picture, and the final slide.
// Frames depend on time alone, so a slow machine skips frames instead of
// stretching the effect.
class EffectRenderer
{
public:
    // previous: what the screen shows now; slide: the slide as
    // ComposeSlide makes it (both scaled to the screen when their size
    // differs). fill: the transition's fill, made here when not given.
    EffectRenderer(const EffectPlan& plan, QSize screen, const QImage& previous,
                   const QImage& slide, const QImage& fill = {});

    int TotalMs() const { return plan_.TotalMs(); }
    // The frame at ms since the effect began; from TotalMs() on the slide.
    void RenderAt(int ms, QImage& out);
    // The frame at t of the whole effect (0 the start, 1 the end).
    void Render(double t, QImage& out);
    // The slide as it stays on the screen.
    const QImage& FinalFrame() const { return final_; }

    // Building blocks, for the preview and the tests.
    // The framed picture centred on the background; a picture larger than
    // plan.PictureBox(screen) is scaled down to it.
    static QImage ComposeSlide(const EffectPlan& plan, QSize screen, const QImage& picture);
    static QImage MakeFill(const FillPlan& fill, QSize screen);
    // out := from with the part of `to` that step reveals at progress
    // (0 to 1, before its steps are applied). Images share one size and
    // are 32-bit.
    static void Reveal(const EffectStep& step, double progress, const QImage& from,
                       const QImage& to, QImage& out);

private:
    void PreparePass(int pass);

    EffectPlan plan_;
    QSize screen_;
    QImage previous_;
    QImage fill_;
    QImage final_;
    QImage base_; // what the paint passes start from
    int preparedPass_ = -1;
    QImage passFrom_;
    QImage passTo_;
};

// The order in which a dissolve shows its blocks: each block index from 0
// to count - 1 exactly once, shuffled the same way every time.
QList<int> DissolveOrder(int count);
