#pragma once

#include <QList>
#include <QString>

// The paint and transition effects of slide shows, as data. A show file
// stores an effect by its numeric code; the runner, the builder's preview
// and the effect dialogs look the code up here to learn how the effect
// reveals a picture and what its three parameters, two colours and flag
// mean. A code that is not here plays as no effect and is kept as read.
//
// Codes are family * 1000 + variant. Paint codes 0 and 1000 and transition
// code 1000 mean no effect (the picture appears at once).

namespace EffectCode {
constexpr int None = 1000;
constexpr int PaintNone = 0;
constexpr int DefaultPaint = 13001;        // block dissolve
constexpr int DefaultTransition = 4000;    // fade
constexpr int DefaultGradientStyle = 4000; // gradient from the centre
} // namespace EffectCode

// How an effect brings the new picture over the old one.
enum class RevealPattern {
    Instant,
    Wipe,             // a straight edge sweeps across
    Push,             // the new picture slides in and pushes the old one out
    Rectangle,        // a centred rectangle grows or shrinks
    Iris,             // a centred circle grows or shrinks
    Blinds,           // bands open side by side
    Checkerboard,     // two sets of squares, one after the other
    BlockDissolve,    // blocks appear one by one in a shuffled order
    InterleavedLines, // alternate lines sweep in from opposite sides
    Fade,             // the new picture shows through the old one
};

// Where the effect moves: the side it starts from and goes towards, or
// in (from the edges to the centre) and out (from the centre to the edges).
enum class RevealDirection {
    None,
    LeftToRight,
    RightToLeft,
    TopToBottom,
    BottomToTop,
    TopLeftToBottomRight,
    TopRightToBottomLeft,
    BottomLeftToTopRight,
    BottomRightToTopLeft,
    In,
    Out,
    Across, // horizontal bands or a left-to-right order
    Down,   // vertical bands or a top-to-bottom order
};

// One numeric setting of an effect and its valid range; a stored value out
// of the range plays as the nearest end of it.
struct EffectParameter
{
    QString Meaning;
    int Minimum = 0;
    int Maximum = 0;
};

struct EffectDescription
{
    int Code = EffectCode::None;
    QString Name;
    RevealPattern Pattern = RevealPattern::Instant;
    RevealDirection Direction = RevealDirection::None;
    EffectParameter Param1; // steps, in tens
    EffectParameter Param2; // time of one step, in 2 ms
    EffectParameter Param3; // grain, in pixels (block, band, line); 0..0 when unused
    QString Color1Meaning;  // empty when the effect does not use it
    QString Color2Meaning;
    QString FlagMeaning;
};

// Every effect of the catalogue, in the order the dialogs list them.
const QList<EffectDescription>& EffectCatalogue();

// The effect of code, or null when the code is not in the catalogue (no
// effect, 0 and 1000 included).
const EffectDescription* FindEffect(int code);

// The duration of an effect with the given first two parameters (clamped
// to their ranges): Param1 tens of steps, each lasting Param2 * 2 ms. The
// new-show values (5, 10) and the builder's (10, 5) both give one second.
int EffectDurationMs(const EffectDescription& effect, int param1, int param2);

// The number of steps the effect advances in (Param1 tens).
int EffectStepCount(const EffectDescription& effect, int param1);

// The grain in pixels (Param3 clamped); 1 for effects without one.
int EffectGrain(const EffectDescription& effect, int param3);

// The fills a transition brings over the previous slide. Style codes below
// 1000 pick a pattern of colours C and D; codes of 1000 and more a
// gradient from colour A to colour B.
enum class FillPattern {
    Solid,      // colour C
    Horizontal, // lines of colour D on colour C
    Vertical,
    ForwardDiagonal,
    BackwardDiagonal,
    Cross,
    DiagonalCross,
};
enum class GradientShape {
    LeftToRight,
    TopToBottom,
    Diagonal,
    FromCentre, // circles
    RectangleFromCentre,
};

// The pattern of a stored low style (the chosen code plus 1; 1 is solid).
// Styles past the last pattern wrap round.
FillPattern FillPatternOf(int lowStyle);
QString FillPatternName(FillPattern pattern);

// The gradient of a stored high style (1000 left to right, 2000 top to
// bottom, 3000 diagonal, 4000 from the centre, 5000 rectangles from the
// centre; other thousands wrap round).
GradientShape GradientShapeOf(int highStyle);
QString GradientShapeName(GradientShape shape);
