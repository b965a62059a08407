/*
 * Turns a show's stored settings into the plan that playback draws from. BuildEffectPlan passes
 * the transition and the paint passes through MakeStep, which looks the code up in the catalogue
 * and derives timing and grain. Seconds, bands and passes are clamped on the way.
 */
#include "slideshow/EffectPlan.h"

#include <algorithm>

#include "shared/ColorValues.h"

namespace {

EffectStep MakeStep(int code, int param1, int param2, int param3, bool flag, ColorValue color1)
{
    EffectStep step;
    step.Code = code;
    step.Effect = FindEffect(code);
    // An unknown code keeps the defaults, a null Effect and 0 ms, so the step takes no time.
    if (!step.Effect)
        return step;
    step.DurationMs = EffectDurationMs(*step.Effect, param1, param2);
    step.Steps = EffectStepCount(*step.Effect, param1);
    step.Grain = EffectGrain(*step.Effect, param3);
    // The flag counts only for effects whose catalogue entry gives it a meaning.
    step.EdgeLine = flag && !step.Effect->FlagMeaning.isEmpty();
    step.EdgeColor = ToQColor(color1);
    return step;
}

} // namespace

// The hold time is not part of this sum.
int EffectPlan::TotalMs() const
{
    int total = Transition ? Transition->DurationMs : 0;
    for (const EffectStep& pass : PaintPasses)
        total += pass.DurationMs;
    return total;
}

QSize EffectPlan::PictureBox(QSize screen) const
{
    const int frame = 2 * Frame.Width();
    // With the frame shown, 1024 x 768 leaves 1006 x 750; a tiny screen still gives 1 x 1.
    return {std::max(1, screen.width() - frame), std::max(1, screen.height() - frame)};
}

EffectPlan BuildEffectPlan(const SlideShowSettings& s, bool frameSet, bool transitionEdge)
{
    EffectPlan plan;
    plan.Background = ToQColor(s.PaintBackColor);
    plan.HoldSeconds = std::clamp(s.SlideSeconds, PlanLimits::MinSeconds, PlanLimits::MaxSeconds);

    plan.Frame.Shown = frameSet && !s.OmitFrame;
    plan.Frame.Outer = ToQColor(s.FrameOuterColor);
    plan.Frame.Middle = ToQColor(s.FrameColor);
    plan.Frame.Inner = ToQColor(s.FrameInnerColor);

    EffectStep transition = MakeStep(s.TransitionEffect, s.TransitionParam1, s.TransitionParam2,
                                     s.TransitionParam3, transitionEdge, s.TransitionEffectColor);
    // Without a known effect Transition stays empty, and the paint passes start from the previous
    // slide, not from the fill.
    if (transition.Effect)
        plan.Transition = transition;
    plan.Fill.Gradient = s.TransitionStyleCode >= 1000;
    plan.Fill.Pattern = FillPatternOf(s.TransitionLowStyle);
    plan.Fill.Shape = GradientShapeOf(s.TransitionHighStyle);
    plan.Fill.A = ToQColor(s.TransitionColor1);
    plan.Fill.B = ToQColor(s.TransitionColor2);
    plan.Fill.C = ToQColor(s.TransitionColor3);
    plan.Fill.D = ToQColor(s.TransitionColor4);
    plan.Fill.Bands = std::clamp(s.TransitionStepCount, 1, PlanLimits::MaxBands);

    // Clamping comes before the + 1, so a huge PassCount cannot overflow: 3 gives 4 passes, 100
    // gives 26.
    const int passes =
        s.MultipleEffects
            ? std::clamp(s.PassCount, PlanLimits::MinPasses - 1, PlanLimits::MaxPasses - 1) + 1
            : 1;
    for (int pass = 1; pass <= passes; ++pass) {
        EffectStep step = MakeStep(s.PaintEffect, s.PaintParam1, s.PaintParam2, s.PaintParam3,
                                   s.PaintFlag, s.PaintColor);
        step.Strength = double(pass) / passes;
        plan.PaintPasses.append(step);
    }
    return plan;
}
