/*
 * Builds the table of effects once, looks entries up by code, and works out step count, duration
 * and grain from an entry and the stored parameters. Each parameter is clamped to the range in its
 * entry, so a stored number outside it still gives a usable result. Stored style numbers take
 * another path: they are wrapped round onto the fill patterns and gradient shapes, which have
 * their display names here too.
 */
#include "components/effects/EffectCatalogue.h"

#include <algorithm>

namespace {

// These constants are filled at program start and copied into the catalogue on its first use. A
// static initialiser in another source file must therefore not ask for the catalogue, as it could
// copy them too early.
const EffectParameter kSteps{QStringLiteral("Steps, in tens"), 1, 50};
const EffectParameter kStepTime{QStringLiteral("Time of one step, in 2 ms"), 1, 50};
// The maximum of 0 is what EffectGrain tests to tell that an effect has no grain.
const EffectParameter kNoGrain{QStringLiteral("Not used"), 0, 0};
const QString kEdgeColor = QStringLiteral("Colour of the moving edge");
const QString kBackground = QStringLiteral("Background colour");
const QString kEdgeFlag = QStringLiteral("Draw the moving edge in colour 1");

EffectDescription WithEdge(int code, const char* name, RevealPattern pattern,
                           RevealDirection direction)
{
    return {code,        QString::fromLatin1(name),
            pattern,     direction,
            kSteps,      kStepTime,
            kNoGrain,    kEdgeColor,
            kBackground, kEdgeFlag};
}

// The grain starts at 1, so its range can't be mistaken for the unused 0..0. The empty texts mark
// the first colour and the flag as unused.
EffectDescription WithGrain(int code, const char* name, RevealPattern pattern,
                            RevealDirection direction, const char* grain, int maxGrain)
{
    return {code,
            QString::fromLatin1(name),
            pattern,
            direction,
            kSteps,
            kStepTime,
            {QString::fromLatin1(grain), 1, maxGrain},
            {},
            kBackground,
            {}};
}

QList<EffectDescription> BuildCatalogue()
{
    using P = RevealPattern;
    using D = RevealDirection;
    // Codes must stay unique, because FindEffect stops at the first match. Fade is written out in
    // full since it has neither a moving edge nor a grain.
    return {
        WithEdge(2001, "Wipe Left to Right", P::Wipe, D::LeftToRight),
        WithEdge(2002, "Wipe Right to Left", P::Wipe, D::RightToLeft),
        WithEdge(2003, "Wipe Top to Bottom", P::Wipe, D::TopToBottom),
        WithEdge(2004, "Wipe Bottom to Top", P::Wipe, D::BottomToTop),
        WithEdge(2005, "Wipe Top Left to Bottom Right", P::Wipe, D::TopLeftToBottomRight),
        WithEdge(2006, "Wipe Top Right to Bottom Left", P::Wipe, D::TopRightToBottomLeft),
        WithEdge(2007, "Wipe Bottom Left to Top Right", P::Wipe, D::BottomLeftToTopRight),
        WithEdge(2008, "Wipe Bottom Right to Top Left", P::Wipe, D::BottomRightToTopLeft),
        WithEdge(3001, "Push from Left", P::Push, D::LeftToRight),
        WithEdge(3002, "Push from Right", P::Push, D::RightToLeft),
        WithEdge(3003, "Push from Top", P::Push, D::TopToBottom),
        WithEdge(3004, "Push from Bottom", P::Push, D::BottomToTop),
        {EffectCode::DefaultTransition,
         QStringLiteral("Fade"),
         P::Fade,
         D::None,
         kSteps,
         kStepTime,
         kNoGrain,
         {},
         kBackground,
         {}},
        WithEdge(5001, "Rectangle In", P::Rectangle, D::In),
        WithEdge(5002, "Rectangle Out", P::Rectangle, D::Out),
        WithEdge(6001, "Iris In", P::Iris, D::In),
        WithEdge(6002, "Iris Out", P::Iris, D::Out),
        WithGrain(7001, "Horizontal Blinds", P::Blinds, D::Down, "Band height, in 8 pixels", 50),
        WithGrain(7002, "Vertical Blinds", P::Blinds, D::Across, "Band width, in 8 pixels", 50),
        WithGrain(8001, "Checkerboard Across", P::Checkerboard, D::Across,
                  "Square size, in 8 pixels", 50),
        WithGrain(8002, "Checkerboard Down", P::Checkerboard, D::Down, "Square size, in 8 pixels",
                  50),
        WithGrain(10001, "Interleaved Lines Across", P::InterleavedLines, D::Across,
                  "Line height, in pixels", 100),
        WithGrain(10002, "Interleaved Lines Down", P::InterleavedLines, D::Down,
                  "Line width, in pixels", 100),
        WithGrain(EffectCode::DefaultPaint, "Block Dissolve", P::BlockDissolve, D::None,
                  "Block size, in pixels", 100),
    };
}

} // namespace

const QList<EffectDescription>& EffectCatalogue()
{
    // The list is never changed after this, so the pointers FindEffect hands out stay valid until
    // static objects are destroyed at exit.
    static const QList<EffectDescription> catalogue = BuildCatalogue();
    return catalogue;
}

const EffectDescription* FindEffect(int code)
{
    for (const EffectDescription& effect : EffectCatalogue()) {
        if (effect.Code == code)
            return &effect;
    }
    return nullptr;
}

namespace {

int Clamp(const EffectParameter& parameter, int value)
{
    return std::clamp(value, parameter.Minimum, parameter.Maximum);
}

} // namespace

int EffectDurationMs(const EffectDescription& effect, int param1, int param2)
{
    // Both factors are clamped, so the result runs from 10 * 1 * 2 = 20 ms to 500 * 50 * 2 = 50000
    // ms.
    return EffectStepCount(effect, param1) * Clamp(effect.Param2, param2) * 2;
}

int EffectStepCount(const EffectDescription& effect, int param1)
{
    // Clamping comes before the multiplication: a stored 0 gives 10 steps and 75 gives 500, never
    // zero steps.
    return Clamp(effect.Param1, param1) * 10;
}

int EffectGrain(const EffectDescription& effect, int param3)
{
    // Without this test the clamp to 0..0 would return a grain of 0.
    if (effect.Param3.Maximum == 0)
        return 1;
    return Clamp(effect.Param3, param3);
}

FillPattern FillPatternOf(int lowStyle)
{
    constexpr int count = 7;
    // Raising the style to 1 first keeps the remainder from going negative. Style 7 gives index 6,
    // DiagonalCross; 8 wraps to 0, Solid. The count and the order of the enumerators must match.
    const int index = ((std::max(lowStyle, 1) - 1) % count);
    return static_cast<FillPattern>(index);
}

QString FillPatternName(FillPattern pattern)
{
    switch (pattern) {
    case FillPattern::Solid:
        return QStringLiteral("Solid");
    case FillPattern::Horizontal:
        return QStringLiteral("Horizontal Lines");
    case FillPattern::Vertical:
        return QStringLiteral("Vertical Lines");
    case FillPattern::ForwardDiagonal:
        return QStringLiteral("Forward Diagonal Lines");
    case FillPattern::BackwardDiagonal:
        return QStringLiteral("Backward Diagonal Lines");
    case FillPattern::Cross:
        return QStringLiteral("Cross Hatch");
    case FillPattern::DiagonalCross:
        return QStringLiteral("Diagonal Cross Hatch");
    }
    // Reached only by a value cast from outside the enumerators.
    return {};
}

GradientShape GradientShapeOf(int highStyle)
{
    constexpr int count = 5;
    // The division drops the last three digits: 4500 gives 4, then index 3, FromCentre. 6000 wraps
    // to LeftToRight, and anything below 1000 is raised to 1 and lands there too.
    const int index = (std::max(highStyle / 1000, 1) - 1) % count;
    return static_cast<GradientShape>(index);
}

QString GradientShapeName(GradientShape shape)
{
    switch (shape) {
    case GradientShape::LeftToRight:
        return QStringLiteral("Gradient Left to Right");
    case GradientShape::TopToBottom:
        return QStringLiteral("Gradient Top to Bottom");
    case GradientShape::Diagonal:
        return QStringLiteral("Gradient Diagonal");
    case GradientShape::FromCentre:
        return QStringLiteral("Gradient from the Centre");
    case GradientShape::RectangleFromCentre:
        return QStringLiteral("Rectangles from the Centre");
    }
    return {};
}
