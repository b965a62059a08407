#pragma once

#include <QColor>
#include <QList>
#include <QSize>
#include <optional>

#include "components/effects/EffectCatalogue.h"
#include "slideshow/SlideShowFile.h"

// What showing one slide looks like, worked out once from the show's
// settings: the transition brings a fill over the previous slide, then the
// paint passes reveal the framed picture over that fill (over the previous
// slide when there is no transition), and the slide is held for its
// seconds. The runner, the builder's preview and the effect dialogs all
// draw from a plan through EffectRenderer.

// One run of a catalogue effect.
struct EffectStep
{
    const EffectDescription* Effect = nullptr; // null: the result appears at once
    int Code = EffectCode::None;               // as stored, also when unknown
    int DurationMs = 0;
    int Steps = 1; // progress moves in this many steps
    int Grain = 1; // pixels, for effects with blocks, bands or lines
    bool EdgeLine = false;
    QColor EdgeColor;
    // How strongly the picture shows at the end of this step: a show of n
    // passes builds its picture up in n steps of 1/n each.
    double Strength = 1.0;
};

// The fill a transition brings in: a pattern in colours C and D, or a
// gradient from A to B in Bands bands.
struct FillPlan
{
    bool Gradient = false;
    FillPattern Pattern = FillPattern::Solid;
    GradientShape Shape = GradientShape::FromCentre;
    QColor A, B, C, D;
    int Bands = 256;
};

// The three-colour frame around a picture, from the outside in.
struct FramePlan
{
    bool Shown = false;
    QColor Outer, Middle, Inner;
    int OuterWidth = 2;
    int MiddleWidth = 5;
    int InnerWidth = 2;

    int Width() const { return Shown ? OuterWidth + MiddleWidth + InnerWidth : 0; }
};

struct EffectPlan
{
    QColor Background;
    FramePlan Frame;
    std::optional<EffectStep> Transition;
    FillPlan Fill;
    QList<EffectStep> PaintPasses; // at least one
    int HoldSeconds = 2;

    int TotalMs() const;
    // The largest picture that fits on a screen of this size with its frame.
    QSize PictureBox(QSize screen) const;
};

// Limits stored values are played within; the file keeps what it holds.
namespace PlanLimits {
constexpr int MinSeconds = 1;
constexpr int MaxSeconds = 30;
constexpr int MinPasses = 1;
constexpr int MaxPasses = 26;
constexpr int MaxBands = 256;
} // namespace PlanLimits

// The plan of a show's settings as stored in its file. In multiple mode the
// paint effect runs PassCount + 1 passes, otherwise one. frameSet false
// leaves the frame off whatever the settings say (a folder runs without one).
// transitionEdge draws the transition's moving edge in its effect colour
// where the effect has one; the file does not keep that choice, so a show
// run from its file plays without it.
EffectPlan BuildEffectPlan(const SlideShowSettings& settings, bool frameSet = true,
                           bool transitionEdge = false);
