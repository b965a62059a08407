/*
 * Checks how show settings turn into an effect plan and how that plan is drawn, using small
 * flat-coloured images so that counting the pixels of one colour tells how much of a picture is
 * visible. Settings go through BuildEffectPlan, ComposeSlide puts the picture and its frame on a
 * screen-sized image, and the renderer mixes the old picture with that slide for a progress from 0
 * to 1 or a time in milliseconds. Other tests skip the plan and call Reveal or MakeFill directly
 * with a step or fill made by hand.
 */
#include <QImage>
#include <QSet>
#include <gtest/gtest.h>

#include "slideshow/EffectPlan.h"
#include "slideshow/EffectRenderer.h"

namespace {

// The positions expected below rest on this size: half is 24 columns or 12 rows, a quarter is 12
// columns, and blocks of 4 fit 12 across and 6 down with nothing left over.
const QSize kScreen(48, 24);

QImage Filled(QSize size, QColor color)
{
    // The format carries no alpha, so a pixel read back compares equal to the opaque colour that
    // went in.
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    return image;
}

// A show with the paint effect given and no transition, no frame.
SlideShowSettings PaintOnly(int paintEffect)
{
    SlideShowSettings settings;
    settings.PaintEffect = paintEffect;
    // A frame would take 9 pixels on each side, 18 of the 24 rows here. Without it a picture of
    // screen size covers the whole screen, and pixels near the edge can be read as picture.
    settings.OmitFrame = true;
    return settings;
}

// Gives Reveal a step without going through a plan, so a test can pick the effect and the progress
// freely. The grain matters to effects made of blocks; the dissolve test passes 4 to get blocks of
// 4 by 4.
EffectStep StepOf(int code, int grain = 1)
{
    EffectStep step;
    step.Code = code;
    step.Effect = FindEffect(code);
    step.Steps = 1000;
    step.Grain = grain;
    step.DurationMs = 1000;
    return step;
}

// Share of the pixels of out inside rect that equal color.
double ShareOf(const QImage& out, QRect rect, QColor color)
{
    int same = 0;
    // QRect's bottom and right are the last row and column inside, so the loops include them: a
    // width of 24 from 0 runs to column 23. The rectangle must lie within the image and must not
    // be empty, as its area is the divisor.
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            same += out.pixelColor(x, y) == color;
    // The cast comes before the division, which would otherwise drop the fraction. A full match
    // divides a number by itself and gives exactly 1.0, so the tests may compare with equality.
    return double(same) / (rect.width() * rect.height());
}

} // namespace

TEST(EffectPlanTest, NewShowPlaysAtOnceWithItsFrameAndSeconds)
{
    // A new show has one paint pass without an effect, so its total time is 0 and the picture
    // appears at once.
    const EffectPlan plan = BuildEffectPlan(SlideShowSettings::NewShow());
    EXPECT_FALSE(plan.Transition);
    ASSERT_EQ(plan.PaintPasses.size(), 1);
    EXPECT_EQ(plan.PaintPasses[0].Effect, nullptr);
    EXPECT_EQ(plan.TotalMs(), 0);
    EXPECT_EQ(plan.HoldSeconds, 2);
    EXPECT_TRUE(plan.Frame.Shown);
    EXPECT_EQ(plan.Frame.Width(), 9);
    EXPECT_EQ(plan.Frame.Outer, QColor(0, 0, 255));  // &HFF0000 is blue
    EXPECT_EQ(plan.Frame.Middle, QColor(255, 0, 0)); // &HFF is red
    EXPECT_EQ(plan.Background, QColor(0, 0, 0));
    // The frame is 9 wide on both sides: 1920 - 18 = 1902 and 1080 - 18 = 1062.
    EXPECT_EQ(plan.PictureBox({1920, 1080}), QSize(1902, 1062));
    EXPECT_FALSE(BuildEffectPlan(SlideShowSettings::RunnerDefaults(), false).Frame.Shown);
}

// Seconds are held within 1 to 30. With multiple effects on, the plan has one pass more than the
// stored count, from 1 to 26: 7 gives 8, -5 gives 1 and 40 gives 26. With them off there is one
// pass whatever the count. The largest int is among the cases because adding the extra pass before
// limiting the count would overflow.
TEST(EffectPlanTest, StoredValuesOutOfRangePlayClamped)
{
    const struct
    {
        int seconds, passes;
        bool multiple;
        int heldSeconds, planPasses;
    } cases[] = {
        {0, 1, false, 1, 1}, {-4, 1, false, 1, 1}, {99, 1, false, 30, 1},
        {6, 7, false, 6, 1}, {6, 7, true, 6, 8},   {6, 40, true, 6, 26},
        {6, -5, true, 6, 1}, {6, 25, true, 6, 26}, {30, 2147483647, true, 30, 26},
    };
    for (const auto& c : cases) {
        SlideShowSettings settings;
        settings.SlideSeconds = c.seconds;
        settings.PassCount = c.passes;
        settings.MultipleEffects = c.multiple;
        settings.PaintEffect = 2001;
        const EffectPlan plan = BuildEffectPlan(settings);
        EXPECT_EQ(plan.HoldSeconds, c.heldSeconds) << c.seconds;
        ASSERT_EQ(plan.PaintPasses.size(), c.planPasses) << c.passes;
        // The last pass has to be at full strength, or the show would stop on a picture still
        // mixed with what was there before.
        EXPECT_DOUBLE_EQ(plan.PaintPasses.last().Strength, 1.0);
    }
}

TEST(EffectPlanTest, TransitionStyleChoosesPatternOrGradientAndUnknownCodesPlayAsNone)
{
    SlideShowSettings settings;
    settings.TransitionEffect = EffectCode::DefaultTransition;
    settings.TransitionStyleCode = 3;
    settings.TransitionLowStyle = 4;
    EffectPlan plan = BuildEffectPlan(settings);
    ASSERT_TRUE(plan.Transition);
    EXPECT_EQ(plan.Transition->DurationMs, 1000);
    EXPECT_FALSE(plan.Fill.Gradient);
    EXPECT_EQ(plan.Fill.Pattern, FillPattern::ForwardDiagonal);

    // The low style is still 4 from the part above, so the style code alone moves the fill from
    // pattern to gradient.
    settings.TransitionStyleCode = 4000;
    plan = BuildEffectPlan(settings);
    EXPECT_TRUE(plan.Fill.Gradient);
    EXPECT_EQ(plan.Fill.Shape, GradientShape::FromCentre);

    // An unknown transition code leaves the plan without a transition, while an unknown paint code
    // still leaves a pass that carries the code but takes no time.
    settings.TransitionEffect = 4321;
    settings.PaintEffect = 77;
    plan = BuildEffectPlan(settings);
    EXPECT_FALSE(plan.Transition);
    EXPECT_EQ(plan.PaintPasses[0].Code, 77); // kept as read
    EXPECT_EQ(plan.TotalMs(), 0);
}

// The 10 by 4 picture is centred at column (48 - 10) / 2 = 19 and row (24 - 4) / 2 = 10. Its frame
// covers columns 18 down to 10, so stepping left by 1, 3 and 8 meets the three colours and a step
// of 10 lands on the background at column 9.
TEST(EffectRendererTest, StartsOnTheOldPictureAndEndsOnTheNewOneFramed)
{
    SlideShowSettings settings;
    settings.PaintEffect = 2001;
    // The three bytes are equal, so the expected background is the same in whichever order they
    // are read.
    settings.PaintBackColor = 0x404040;
    const EffectPlan plan = BuildEffectPlan(settings);
    const QImage old = Filled(kScreen, Qt::yellow);
    const QImage picture = Filled({10, 4}, Qt::white);
    EffectRenderer renderer(plan, kScreen, old,
                            EffectRenderer::ComposeSlide(plan, kScreen, picture));
    QImage out;
    renderer.Render(0, out);
    EXPECT_EQ(ShareOf(out, out.rect(), Qt::yellow), 1.0);

    renderer.Render(1, out);
    EXPECT_EQ(out, renderer.FinalFrame());
    // The picture sits in the centre, ringed by inner, middle and outer colours.
    const QPoint topLeft(19, 10);
    EXPECT_EQ(out.pixelColor(topLeft), QColor(Qt::white));
    EXPECT_EQ(out.pixelColor(topLeft - QPoint(1, 0)), plan.Frame.Inner);
    EXPECT_EQ(out.pixelColor(topLeft - QPoint(3, 0)), plan.Frame.Middle);
    EXPECT_EQ(out.pixelColor(topLeft - QPoint(8, 0)), plan.Frame.Outer);
    EXPECT_EQ(out.pixelColor(topLeft - QPoint(10, 0)), QColor(0x40, 0x40, 0x40));
    EXPECT_EQ(out.pixelColor(0, 0), QColor(0x40, 0x40, 0x40));
}

TEST(EffectRendererTest, APictureLargerThanTheScreenIsFittedInsideItsFrame)
{
    const EffectPlan plan = BuildEffectPlan(SlideShowSettings::NewShow());
    const QImage slide = EffectRenderer::ComposeSlide(plan, kScreen, Filled({400, 100}, Qt::white));
    // 400 x 100 into 30 x 6: 24 x 6 in the middle, frame around it.
    EXPECT_EQ(slide.pixelColor(24, 12), QColor(Qt::white));
    // The 24 columns run from 12 to 35. The frame takes 36 onwards on the right and 11 down to 3
    // on the left, which makes column 2 the first of the background.
    EXPECT_EQ(slide.pixelColor(12, 12), QColor(Qt::white));
    EXPECT_EQ(slide.pixelColor(35, 12), QColor(Qt::white));
    EXPECT_EQ(slide.pixelColor(36, 12), plan.Frame.Inner);
    EXPECT_EQ(slide.pixelColor(3, 12), plan.Frame.Outer);
    EXPECT_EQ(slide.pixelColor(2, 12), plan.Background);
}

// At 0.5 a straight wipe has its border at column 24 or row 12, so both halves must be pure,
// without blending or a stray column. The table names the half where the new picture is expected.
TEST(EffectRendererTest, WipesAtHalfWayShowHalfOfEachPicture)
{
    const QImage from = Filled(kScreen, Qt::black);
    const QImage to = Filled(kScreen, Qt::green);
    const QRect left(0, 0, 24, 24), right(24, 0, 24, 24), top(0, 0, 48, 12), bottom(0, 12, 48, 12);
    const struct
    {
        int code;
        QRect newPart, oldPart;
    } cases[] = {
        {2001, left, right},
        {2002, right, left},
        {2003, top, bottom},
        {2004, bottom, top},
        {3001, left, right}, // a push too: the new picture comes in from the
                             // left
        {3004, bottom, top},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        QImage out;
        EffectRenderer::Reveal(StepOf(c.code), 0.5, from, to, out);
        EXPECT_EQ(ShareOf(out, c.newPart, Qt::green), 1.0);
        EXPECT_EQ(ShareOf(out, c.oldPart, Qt::black), 1.0);
    }
    // Diagonals: half way, the corner they start from is new, the far one old.
    const struct
    {
        int code;
        QPoint start, end;
    } diagonals[] = {
        {2005, {0, 0}, {47, 23}},
        {2006, {47, 0}, {0, 23}},
        {2007, {0, 23}, {47, 0}},
        {2008, {47, 23}, {0, 0}},
    };
    for (const auto& d : diagonals) {
        QImage out;
        EffectRenderer::Reveal(StepOf(d.code), 0.5, from, to, out);
        EXPECT_EQ(out.pixelColor(d.start), QColor(Qt::green)) << d.code;
        EXPECT_EQ(out.pixelColor(d.end), QColor(Qt::black)) << d.code;
        // A slanted border cannot split the pixels exactly in two, hence the tolerance of 5
        // percent, about 57 of the 1152 pixels.
        EXPECT_NEAR(ShareOf(out, out.rect(), Qt::green), 0.5, 0.05) << d.code;
    }
}

// At a quarter the pictures have moved 12 columns. The new one's last column, 47, lands on 11 and
// the old one's first column, 0, lands on 12. A plain wipe would leave both marks in their own
// columns and show neither colour here.
TEST(EffectRendererTest, PushMovesBothPictures)
{
    QImage from = Filled(kScreen, Qt::black);
    QImage to = Filled(kScreen, Qt::green);
    to.setPixelColor(47, 5, Qt::red);   // the new picture's right edge
    from.setPixelColor(0, 5, Qt::blue); // the old picture's left edge
    QImage out;
    EffectRenderer::Reveal(StepOf(3001), 0.25, from, to, out);
    EXPECT_EQ(out.pixelColor(11, 5), QColor(Qt::red));
    EXPECT_EQ(out.pixelColor(12, 5), QColor(Qt::blue));
}

// The centre and a corner are the two extremes of a shape, so at 0.3 one of them is already new
// and the other still old; which one tells the direction.
TEST(EffectRendererTest, ShapesGrowFromTheCentreOrCloseOnIt)
{
    const QImage from = Filled(kScreen, Qt::black);
    const QImage to = Filled(kScreen, Qt::green);
    for (int code : {5002, 6002}) { // out: the centre first
        QImage out;
        EffectRenderer::Reveal(StepOf(code), 0.3, from, to, out);
        EXPECT_EQ(out.pixelColor(24, 12), QColor(Qt::green)) << code;
        EXPECT_EQ(out.pixelColor(0, 0), QColor(Qt::black)) << code;
    }
    for (int code : {5001, 6001}) { // in: the edges first
        QImage out;
        EffectRenderer::Reveal(StepOf(code), 0.3, from, to, out);
        EXPECT_EQ(out.pixelColor(24, 12), QColor(Qt::black)) << code;
        EXPECT_EQ(out.pixelColor(0, 0), QColor(Qt::green)) << code;
    }
}

TEST(EffectRendererTest, PatternedRevealsCoverTheScreenByTheEnd)
{
    const QImage from = Filled(kScreen, Qt::black);
    const QImage to = Filled(kScreen, Qt::green);
    for (int code : {7001, 7002, 8001, 8002, 10001, 10002, 13001, 4000}) {
        SCOPED_TRACE(code);
        double last = 0;
        // Progress only rises, and the visible share may stay level but never fall. The value just
        // below 1 shows that the effect gets there by itself, with no large jump left for the end.
        for (double p : {0.0, 0.25, 0.5, 0.75, 0.999}) {
            QImage out;
            EffectRenderer::Reveal(StepOf(code, 1), p, from, to, out);
            // Code 4000 fades the whole picture, so no pixel is pure green on the way. From black
            // to green, the green part of one pixel is the measure instead.
            const double shown = code == 4000 ? out.pixelColor(10, 10).greenF()
                                              : ShareOf(out, out.rect(), Qt::green);
            EXPECT_GE(shown, last) << p;
            last = shown;
        }
        EXPECT_GT(last, 0.9);
        QImage out;
        EffectRenderer::Reveal(StepOf(code, 1), 1.0, from, to, out);
        EXPECT_EQ(ShareOf(out, out.rect(), Qt::green), 1.0);
    }
}

TEST(EffectRendererTest, DissolveShowsEveryBlockExactlyOnce)
{
    const QList<int> order = DissolveOrder(500);
    // 500 distinct values with 0 as the lowest and 499 as the highest must be the complete set of
    // block indexes.
    EXPECT_EQ(QSet<int>(order.begin(), order.end()).size(), 500);
    EXPECT_EQ(*std::min_element(order.begin(), order.end()), 0);
    EXPECT_EQ(*std::max_element(order.begin(), order.end()), 499);
    // Reveal is given only the two pictures and the progress, not the frame before. Blocks already
    // shown can stay shown only if the order comes out the same on each call.
    EXPECT_EQ(order, DissolveOrder(500)); // the same every time

    // Blocks of 4 on 48 x 24: 72 blocks. Each step shows whole blocks,
    // and a block once shown stays.
    const QImage from = Filled(kScreen, Qt::black);
    const QImage to = Filled(kScreen, Qt::green);
    QImage previous = from;
    for (int shown = 1; shown <= 72; ++shown) {
        QImage out;
        // The extra half puts the progress midway between two blocks, so rounding cannot tip the
        // count: 1.5 / 72 means one block. For the last block the value is slightly above 1 and
        // must still show all 72.
        EffectRenderer::Reveal(StepOf(13001, 4), (shown + 0.5) / 72.0, from, to, out);
        int blocks = 0;
        for (int by = 0; by < 6; ++by)
            for (int bx = 0; bx < 12; ++bx) {
                const double share = ShareOf(out, QRect(bx * 4, by * 4, 4, 4), Qt::green);
                ASSERT_TRUE(share == 0.0 || share == 1.0);
                blocks += share == 1.0;
                // One corner pixel stands for the whole block, since the round before has checked
                // that its blocks were either fully old or fully new.
                if (previous.pixelColor(bx * 4, by * 4) == QColor(Qt::green)) {
                    ASSERT_EQ(share, 1.0);
                }
            }
        ASSERT_EQ(blocks, shown);
        previous = out;
    }
}

TEST(EffectRendererTest, TransitionBringsTheFillThenPassesBuildThePictureUp)
{
    SlideShowSettings settings = PaintOnly(2001);
    settings.TransitionEffect = 2001;
    settings.TransitionStyleCode = 0;
    settings.TransitionLowStyle = 1;      // solid colour C
    settings.TransitionColor3 = 0x0000FF; // red
    settings.MultipleEffects = true;
    settings.PassCount = 1; // two passes
    const EffectPlan plan = BuildEffectPlan(settings);
    // The transition and the two passes take 1000 ms each, which puts the middle of each at 500,
    // 1500 and 2500.
    ASSERT_EQ(plan.TotalMs(), 3000);
    EffectRenderer renderer(
        plan, kScreen, Filled(kScreen, Qt::black),
        EffectRenderer::ComposeSlide(plan, kScreen, Filled(kScreen, Qt::white)));
    QImage out;
    renderer.RenderAt(500, out); // the fill half over the old picture
    EXPECT_EQ(out.pixelColor(2, 2), QColor(Qt::red));
    EXPECT_EQ(out.pixelColor(45, 2), QColor(Qt::black));
    renderer.RenderAt(1500, out); // pass 1 half way: half the picture at half strength
    // White at half strength over red leaves red at 255 and brings green from 0 to about 128; the
    // margin allows for rounding.
    EXPECT_NEAR(out.pixelColor(2, 2).green(), 128, 2);
    EXPECT_EQ(out.pixelColor(45, 2), QColor(Qt::red));
    renderer.RenderAt(2500, out); // pass 2 over pass 1's result
    EXPECT_EQ(out.pixelColor(2, 2), QColor(Qt::white));
    // The second pass has not reached column 45 yet, so what shows there is the finished first
    // pass, not the plain fill.
    EXPECT_NEAR(out.pixelColor(45, 2).green(), 128, 2);
    renderer.RenderAt(3000, out);
    EXPECT_EQ(out, renderer.FinalFrame());
}

TEST(EffectRendererTest, AnUnknownCodeShowsThePictureAtOnce)
{
    const EffectPlan plan = BuildEffectPlan(PaintOnly(4242));
    EffectRenderer renderer(
        plan, kScreen, Filled(kScreen, Qt::black),
        EffectRenderer::ComposeSlide(plan, kScreen, Filled(kScreen, Qt::white)));
    QImage out;
    // Progress 0 would show the old picture for a known effect. With no effect to play, the slide
    // must be there from the first frame.
    renderer.Render(0, out);
    EXPECT_EQ(ShareOf(out, out.rect(), Qt::white), 1.0);
}

TEST(EffectRendererTest, FillsFollowTheirStyle)
{
    FillPlan fill;
    fill.C = Qt::red;
    fill.D = Qt::blue;
    fill.Pattern = FillPattern::Solid;
    EXPECT_EQ(ShareOf(EffectRenderer::MakeFill(fill, kScreen), QRect(0, 0, 48, 24), Qt::red), 1.0);
    fill.Pattern = FillPattern::Horizontal;
    const QImage hatched = EffectRenderer::MakeFill(fill, kScreen);
    // D draws the lines and C is the ground, so blue must be present while red keeps more than
    // half.
    EXPECT_GT(ShareOf(hatched, hatched.rect(), Qt::blue), 0.05);
    EXPECT_GT(ShareOf(hatched, hatched.rect(), Qt::red), 0.5);

    // The pattern is still set to Horizontal, and the gradient flag takes precedence over it.
    fill.Gradient = true;
    fill.Shape = GradientShape::LeftToRight;
    fill.A = Qt::black;
    fill.B = Qt::white;
    fill.Bands = 4;
    const QImage bands = EffectRenderer::MakeFill(fill, kScreen);
    EXPECT_EQ(bands.pixelColor(0, 0), QColor(Qt::black));
    EXPECT_EQ(bands.pixelColor(47, 23), QColor(Qt::white));
    QSet<QRgb> colors;
    for (int x = 0; x < 48; ++x)
        colors.insert(bands.pixel(x, 5));
    // One row crosses all the bands of a left-to-right gradient, so it holds as many colours as
    // there are bands, with A and B themselves at the two ends.
    EXPECT_EQ(colors.size(), 4);
    fill.Shape = GradientShape::FromCentre;
    const QImage radial = EffectRenderer::MakeFill(fill, kScreen);
    EXPECT_EQ(radial.pixelColor(24, 12), QColor(Qt::black));
    EXPECT_EQ(radial.pixelColor(0, 0), QColor(Qt::white));
}

TEST(EffectRendererTest, EdgeLineFollowsTheWipeInColourOne)
{
    EffectStep step = StepOf(2001);
    step.EdgeLine = true;
    step.EdgeColor = Qt::magenta;
    QImage out;
    EffectRenderer::Reveal(step, 0.5, Filled(kScreen, Qt::black), Filled(kScreen, Qt::green), out);
    // At half way the border is at column 24. The line is drawn there, on the side still showing
    // the old picture, and column 5 lies well behind it in the new one.
    EXPECT_EQ(out.pixelColor(24, 10), QColor(Qt::magenta));
    EXPECT_EQ(out.pixelColor(5, 10), QColor(Qt::green));
}
