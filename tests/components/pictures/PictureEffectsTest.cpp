/*
 * Checks the picture effects on small pictures built in code, where the right answer can be worked
 * out by hand, found by a slower method or taken from the untouched original. An effect changes
 * the QImage it is given and returns a code, 0 for success, so a test copies its source picture,
 * runs the effect on the copy, asserts the code and only then looks at pixels. QImage copies share
 * their data until one is written to, which keeps the source intact for comparison. The tests
 * share no state beyond the helper functions, and the noise is seeded, so the order of the tests
 * does not matter.
 */
#include <QImage>
#include <QSet>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

#include "components/pictures/PictureAdjustments.h"
#include "components/pictures/PictureDecoder.h"
#include "components/pictures/PictureEffects.h"

namespace {

using Edit = std::function<int(QImage&)>;

// A picture whose every pixel differs from its neighbours in every channel,
// optionally with varying alpha.
QImage Colourful(int width, int height, bool alpha = false)
{
    // ARGB32 stores colour without multiplying it by alpha, so a pixel with alpha 0, such as the
    // one at (0, 0), still has a colour that a test can compare.
    QImage image(width, height, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    // The fixed start gives the same picture for the same arguments on each call. Colours are
    // drawn row by row, so another width puts different colours at the same coordinates.
    quint32 state = 12345;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // The unsigned arithmetic wraps at 32 bits, which this generator relies on. The lowest
            // byte is left out of the colours below because the low bits of such a sequence repeat
            // after a short run.
            state = state * 1664525u + 1013904223u;
            image.setPixel(x, y,
                           qRgba((state >> 8) & 255, (state >> 16) & 255, (state >> 24) & 255,
                                 alpha ? int((x * 37 + y * 11) % 256) : 255));
        }
    return image;
}

// The result is RGB32, so it has no alpha. Tests that compare whole pictures with it therefore
// also expect the effect to keep that format.
QImage Flat(int width, int height, QRgb colour)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// Black above row `edge` (or left of column `edge`), white from it on.
QImage Step(int size, int edge, bool across)
{
    QImage image = Flat(size, size, qRgb(0, 0, 0));
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            if ((across ? x : y) >= edge)
                image.setPixel(x, y, qRgb(255, 255, 255));
    return image;
}

// Reads red alone, which stands for the grey level only while the three channels are equal. It
// would miss an error confined to green or blue.
int Grey(const QImage& image, int x, int y)
{
    return qRed(image.pixel(x, y));
}

// Both sides are brought to ARGB32 first, so an effect may return another pixel format without
// failing, as long as colour and alpha agree. A picture without alpha counts as fully opaque.
bool SamePixels(const QImage& a, const QImage& b)
{
    return a.size() == b.size() &&
           a.convertToFormat(QImage::Format_ARGB32) == b.convertToFormat(QImage::Format_ARGB32);
}

// The median of each channel over a size x size window, the slow way.
QImage BruteMedian(const QImage& source, int size)
{
    // The result is written to a copy because each window must read untouched source pixels. The
    // copy also hands on the format and size.
    QImage out = source;
    // An even window has no middle, so it reaches one pixel further right and down: size 4 covers
    // 1 pixel before and 2 after, size 3 covers 1 on both sides.
    const int before = (size - 1) / 2;
    for (int y = 0; y < source.height(); ++y)
        for (int x = 0; x < source.width(); ++x) {
            std::vector<int> channel[3];
            for (int dy = 0; dy < size; ++dy)
                for (int dx = 0; dx < size; ++dx) {
                    // Clamping repeats the border pixels outside the picture, so each window holds
                    // exactly size * size values, even in a corner.
                    const QRgb p =
                        source.pixel(std::clamp(x - before + dx, 0, source.width() - 1),
                                     std::clamp(y - before + dy, 0, source.height() - 1));
                    channel[0].push_back(qRed(p));
                    channel[1].push_back(qGreen(p));
                    channel[2].push_back(qBlue(p));
                }
            int m[3];
            for (int c = 0; c < 3; ++c) {
                // Only the element at this index needs its sorted place, so a full sort is not
                // required. Size 3 takes index 4 of 9, the true middle; size 4 takes index 8 of
                // 16, the upper of the two middle values.
                std::nth_element(channel[c].begin(), channel[c].begin() + size * size / 2,
                                 channel[c].end());
                m[c] = channel[c][size * size / 2];
            }
            // Alpha is not filtered: it comes from the source pixel at the same place.
            out.setPixel(x, y, qRgba(m[0], m[1], m[2], qAlpha(source.pixel(x, y))));
        }
    return out;
}

// An edit, or a chain of edits, that must leave a picture as it was. Chains join their codes with
// a bitwise or, so the result is 0 only when each call returned 0.
struct IdentityCase
{
    const char* Name;
    Edit Do;
};

TEST(PictureEffectsTest, IdentitiesAndNeutralValuesKeepEveryPixel)
{
    const IdentityCase cases[] = {
        {"invert twice", [](QImage& i) { return InvertPictureColors(i) | InvertPictureColors(i); }},
        {"flip twice", [](QImage& i) { return FlipPicture(i) | FlipPicture(i); }},
        {"reverse twice", [](QImage& i) { return ReversePicture(i) | ReversePicture(i); }},
        {"hue 360", [](QImage& i) { return ChangeHue(i, 360); }},
        {"hue -360", [](QImage& i) { return ChangeHue(i, -360); }},
        {"hue 0", [](QImage& i) { return ChangeHue(i, 0); }},
        {"four quarter turns",
         [](QImage& i) {
             // Angles are in hundredths of a degree, so 9000 is a quarter turn. The 13 x 7 picture
             // becomes 7 x 13 and back, and red would show up if a turn left some pixel uncovered.
             int r = 0;
             for (int n = 0; n < 4; ++n)
                 r |= RotatePicture(i, 9000, RotateFlags::None, Qt::red);
             return r;
         }},
        {"half turn twice",
         [](QImage& i) {
             // The operands of | may run in either order. That does no harm here, since a half
             // turn forwards and one backwards cancel out whichever comes first.
             return RotatePicture(i, 18000, RotateFlags::None, Qt::red) |
                    RotatePicture(i, -18000, RotateFlags::None, Qt::red);
         }},
        {"quarter turn and back",
         [](QImage& i) {
             return RotatePicture(i, 27000, RotateFlags::None, Qt::red) |
                    RotatePicture(i, -27000, RotateFlags::None, Qt::red);
         }},
        {"full turn",
         [](QImage& i) { return RotatePicture(i, 36000, RotateFlags::None, Qt::red); }},
        {"rotate 0", [](QImage& i) { return RotatePicture(i, 0, RotateFlags::None, Qt::red); }},
        {"contrast 0", [](QImage& i) { return ChangeContrast(i, 0); }},
        {"brightness 0", [](QImage& i) { return ChangeIntensity(i, 0); }},
        {"histogram contrast 0", [](QImage& i) { return HistogramContrast(i, 0); }},
        {"saturation 0", [](QImage& i) { return ChangeSaturation(i, 0); }},
        {"gamma 100", [](QImage& i) { return ApplyGamma(i, 100); }},
        {"sharpen 0", [](QImage& i) { return SharpenPicture(i, 0); }},
        {"noise 0", [](QImage& i) { return AddPictureNoise(i, 0, NoiseChannel::All, 7); }},
        {"24 bits",
         [](QImage& i) {
             return ReduceColorResolution(i, 24, ColorPalette::Optimized, ColorDither::None, 0);
         }},
    };
    for (const bool alpha : {false, true}) {
        // Odd and unequal sides bring out mistakes that an even or square picture would hide, such
        // as swapped width and height or a middle row handled twice.
        const QImage original = Colourful(13, 7, alpha);
        for (const IdentityCase& c : cases) {
            // Name is a plain character pointer, so it is wrapped in a string_view to compare the
            // text and not the addresses.
            if (alpha && std::string_view(c.Name) == "24 bits")
                continue; // 24 bits drops the alpha, by design
            SCOPED_TRACE(std::string(c.Name) + (alpha ? " (alpha)" : ""));
            QImage image = original;
            ASSERT_EQ(c.Do(image), 0);
            EXPECT_TRUE(SamePixels(image, original));
        }
    }
}

TEST(PictureEffectsTest, EveryOperationRefusesAnEmptyPictureAndBadParameters)
{
    // One call for each effect, run on a picture without pixels. A new effect needs a line here to
    // have its handling of empty input checked.
    const Edit all[] = {
        [](QImage& i) { return PosterizePicture(i, 4); },
        [](QImage& i) { return MosaicPicture(i, 4); },
        [](QImage& i) { return MedianFilter(i, 3); },
        [](QImage& i) { return SharpenPicture(i, 100); },
        [](QImage& i) { return AddPictureNoise(i, 100, NoiseChannel::All, 1); },
        [](QImage& i) { return EmbossPicture(i, EmbossDirection::North, 500); },
        [](QImage& i) { return RotatePicture(i, 3000, RotateFlags::None, Qt::white); },
        [](QImage& i) { return FlipPicture(i); },
        [](QImage& i) { return ReversePicture(i); },
        [](QImage& i) { return HalftonePicture(i, HalftoneKind::Print, 45, 0); },
        [](QImage& i) { return HistogramContrast(i, 100); },
        [](QImage& i) { return ChangeHue(i, 100); },
        [](QImage& i) { return ChangeSaturation(i, 100); },
        [](QImage& i) { return ApplyGamma(i, 150); },
        [](QImage& i) { return StretchPictureIntensity(i); },
        [](QImage& i) { return InvertPictureColors(i); },
        [](QImage& i) { return GrayscalePicture(i, 8); },
        [](QImage& i) { return ApplyEdgeFilter(i, EdgeFilter::SobelVertical); },
        [](QImage& i) {
            return ReduceColorResolution(i, 8, ColorPalette::Optimized, ColorDither::None, 0);
        },
    };
    for (const Edit& edit : all) {
        // A default QImage is null, with zero width and height. It is made afresh for each edit,
        // so one call cannot affect the next.
        QImage empty;
        EXPECT_EQ(edit(empty), 20002);
    }

    // A call that must be refused on a picture with pixels, together with the exact code expected.
    // Bad bit depths have a code of their own, apart from other bad parameters.
    struct BadCase
    {
        const char* Name;
        Edit Do;
        int Error;
    };
    // The casts carry numbers past the enum types, so the effects have to check the range
    // themselves. Bit depths depend on the effect: 16 is refused for grey here, while the colour
    // reduction test uses it with success.
    const BadCase bad[] = {
        {"emboss direction 8",
         [](QImage& i) { return EmbossPicture(i, static_cast<EmbossDirection>(8), 500); },
         ImagingError::InvalidParameter},
        {"edge code 26", [](QImage& i) { return ApplyEdgeFilter(i, static_cast<EdgeFilter>(26)); },
         ImagingError::InvalidParameter},
        {"noise channel 4",
         [](QImage& i) { return AddPictureNoise(i, 100, static_cast<NoiseChannel>(4), 1); },
         ImagingError::InvalidParameter},
        {"grey 16 bits", [](QImage& i) { return GrayscalePicture(i, 16); },
         ImagingError::InvalidBitsPerPixel},
        {"3 bits a pixel",
         [](QImage& i) {
             return ReduceColorResolution(i, 3, ColorPalette::Optimized, ColorDither::None, 0);
         },
         ImagingError::InvalidBitsPerPixel},
        {"palette 2",
         [](QImage& i) {
             return ReduceColorResolution(i, 8, static_cast<ColorPalette>(2), ColorDither::None, 0);
         },
         ImagingError::InvalidParameter},
    };
    const QImage original = Colourful(9, 9);
    for (const BadCase& c : bad) {
        SCOPED_TRACE(c.Name);
        QImage image = original;
        EXPECT_EQ(c.Do(image), c.Error);
        // A refused edit must leave the picture as it was, so parameters have to be checked before
        // the first pixel is changed.
        EXPECT_EQ(image, original);
    }
}

TEST(PictureEffectsTest, RotationTurnsClockwiseAndGrowsTheCanvas)
{
    struct SizeCase
    {
        int Hundredths;
        QSize Size;
    };
    // The canvas is the box around the turned picture, rounded up. For 40 x 20 at 30 degrees the
    // width is 40 * 0.866 + 20 * 0.5 = 44.64, so 45, and the height is 40 * 0.5 + 20 * 0.866 =
    // 37.32, so 38. At 1 degree, 40.34 x 20.70 becomes 41 x 21.
    const SizeCase cases[] = {
        {9000, {20, 40}}, {-9000, {20, 40}}, {18000, {40, 20}}, {27000, {20, 40}},
        {4500, {43, 43}}, {3000, {45, 38}},  {-3000, {45, 38}}, {100, {41, 21}},
    };
    for (const SizeCase& c : cases) {
        SCOPED_TRACE(c.Hundredths);
        QImage image = Colourful(40, 20);
        ASSERT_EQ(RotatePicture(image, c.Hundredths, RotateFlags::None, Qt::red), 0);
        EXPECT_EQ(image.size(), c.Size);
    }

    // A quarter turn clockwise, exact: the top-left pixel goes to the top
    // right.
    const QImage original = Colourful(5, 3);
    // The source has 3 rows, so pixel (x, y) moves to column 2 - y and row x: (0, 0) goes to (2,
    // 0), and (4, 2) goes to (0, 4).
    QImage turned = original;
    ASSERT_EQ(RotatePicture(turned, 9000, RotateFlags::None, Qt::red), 0);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(turned.pixel(2 - y, x), original.pixel(x, y));

    // A free turn: the uncovered corners take the fill colour, and a mark in
    // the top-left quarter ends up on the right of the top half.
    QImage marked = Flat(40, 40, qRgb(0, 0, 255));
    // The mark's centre lies 13 left of and 13 above the middle. Sixty degrees clockwise takes it
    // to about 4.8 right and 17.8 above; a turn the other way would put it 17.8 to the left, so
    // the checks below tell the directions apart.
    for (int y = 2; y < 12; ++y)
        for (int x = 2; x < 12; ++x)
            marked.setPixel(x, y, qRgb(0, 255, 0));
    ASSERT_EQ(RotatePicture(marked, 6000, RotateFlags::None, QColor(255, 0, 0)), 0);
    EXPECT_EQ(marked.pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(marked.pixel(marked.width() - 1, marked.height() - 1), qRgb(255, 0, 0));
    // The mean position of the pure green pixels locates the mark. Pixels mixed with blue at its
    // border would not count, which is why the test asks for more than 50 of the 100 and not for
    // all of them.
    qint64 sumX = 0;
    qint64 sumY = 0;
    int count = 0;
    for (int y = 0; y < marked.height(); ++y)
        for (int x = 0; x < marked.width(); ++x)
            if (marked.pixel(x, y) == qRgb(0, 255, 0))
                sumX += x, sumY += y, ++count;
    // This has to stay an assertion: it ends the test before the divisions below could divide by
    // zero.
    ASSERT_GT(count, 50);
    EXPECT_GT(sumX / count, marked.width() / 2);
    EXPECT_LT(sumY / count, marked.height() / 2);
}

TEST(PictureEffectsTest, FlipTurnsUpsideDownAndReverseMirrors)
{
    // With 4 columns and 3 rows, a flip sends row 0 to row 2 and a reverse sends column 0 to
    // column 3. The unequal sides keep the two from being confused.
    const QImage original = Colourful(4, 3);
    QImage flipped = original;
    QImage reversed = original;
    ASSERT_EQ(FlipPicture(flipped), 0);
    ASSERT_EQ(ReversePicture(reversed), 0);
    EXPECT_EQ(flipped.pixel(1, 0), original.pixel(1, 2));
    EXPECT_EQ(reversed.pixel(0, 1), original.pixel(3, 1));
}

TEST(PictureEffectsTest, PosterizeKeepsItsNumberOfLevels)
{
    // Red runs through all 256 values, so each output level has some input that reaches it. Green
    // runs the other way, which shows whether channels are treated separately.
    QImage gradient(256, 1, QImage::Format_RGB32);
    for (int x = 0; x < 256; ++x)
        gradient.setPixel(x, 0, qRgb(x, 255 - x, x));
    for (const int levels : {2, 3, 4, 16, 64, 100}) {
        SCOPED_TRACE(levels);
        QImage image = gradient;
        ASSERT_EQ(PosterizePicture(image, levels), 0);
        QSet<int> reds;
        for (int x = 0; x < 256; ++x)
            reds.insert(qRed(image.pixel(x, 0)));
        // More than 64 levels are treated as 64, so asking for 100 must give 64 distinct reds.
        // Black and full red have to survive whatever the number of levels.
        EXPECT_EQ(reds.size(), std::min(levels, 64));
        EXPECT_TRUE(reds.contains(0));
        EXPECT_TRUE(reds.contains(255));
        EXPECT_EQ(qGreen(image.pixel(0, 0)), 255);
    }
}

TEST(PictureEffectsTest, MosaicFillsEachTileWithItsAverage)
{
    const QImage original = Colourful(10, 7, true);
    QImage image = original;
    // Neither 10 nor 7 is a multiple of 4, so the right and bottom tiles are cut short. They must
    // be averaged over the pixels they have: the corner tile at (8, 4) has 6, not 16.
    ASSERT_EQ(MosaicPicture(image, 4), 0);
    // Tiles: columns 0-3, 4-7, 8-9; rows 0-3, 4-6.
    for (const QRect tile :
         {QRect(0, 0, 4, 4), QRect(8, 0, 2, 4), QRect(4, 4, 4, 3), QRect(8, 4, 2, 3)}) {
        SCOPED_TRACE(tile.x() * 100 + tile.y());
        int sum[4] = {};
        // QRect's bottom() and right() are the last row and column inside the rectangle, hence <=
        // in these loops.
        for (int y = tile.top(); y <= tile.bottom(); ++y)
            for (int x = tile.left(); x <= tile.right(); ++x) {
                const QRgb p = original.pixel(x, y);
                sum[0] += qRed(p), sum[1] += qGreen(p), sum[2] += qBlue(p), sum[3] += qAlpha(p);
            }
        const int n = tile.width() * tile.height();
        // Adding n / 2 before the integer division rounds to nearest, with halves going up: a sum
        // of 40 over 16 pixels is 2.5 and gives 3. Alpha is averaged like the colours, and the
        // colours are not weighted by it.
        const QRgb expected = qRgba((sum[0] + n / 2) / n, (sum[1] + n / 2) / n,
                                    (sum[2] + n / 2) / n, (sum[3] + n / 2) / n);
        for (int y = tile.top(); y <= tile.bottom(); ++y)
            for (int x = tile.left(); x <= tile.right(); ++x)
                ASSERT_EQ(image.pixel(x, y), expected) << x << "," << y;
    }
}

TEST(PictureEffectsTest, MedianMatchesTheSlowMedianAndRemovesSpecks)
{
    const QImage original = Colourful(23, 17, true);
    // Size 4 covers the lopsided even window. Size 11 reaches 5 pixels to each side, so on 23 x 17
    // pixels a large share of the windows run over a border.
    for (const int size : {3, 4, 7, 11}) {
        SCOPED_TRACE(size);
        QImage image = original;
        ASSERT_EQ(MedianFilter(image, size), 0);
        EXPECT_EQ(image, BruteMedian(original, size));
    }

    // A speck smaller than half the window goes; a step edge stays put.
    QImage speck = Flat(20, 20, qRgb(90, 90, 90));
    for (int y = 8; y < 11; ++y)
        for (int x = 8; x < 11; ++x)
            speck.setPixel(x, y, qRgb(255, 255, 255));
    QImage small = speck;
    ASSERT_EQ(MedianFilter(small, 3), 0);
    EXPECT_EQ(small.pixel(9, 9), qRgb(255, 255, 255)); // 3 x 3 speck survives a 3 window
    QImage large = speck;
    // A 5 x 5 window can hold at most the speck's 9 white pixels out of 25. White would need 13 to
    // be the median, so the speck disappears.
    ASSERT_EQ(MedianFilter(large, 5), 0);
    EXPECT_EQ(large, Flat(20, 20, qRgb(90, 90, 90)));
    // Column 5 sees columns 0 to 10, of which 5 are white and 6 black, so it stays black. Column 6
    // sees 1 to 11, with 6 white, and stays white. The edge therefore does not move even under a
    // window almost as wide as the picture.
    QImage edge = Step(12, 6, true);
    ASSERT_EQ(MedianFilter(edge, 11), 0);
    EXPECT_EQ(edge, Step(12, 6, true));
}

TEST(PictureEffectsTest, EmbossLightsTheEdgeFacingItsDirection)
{
    // The step runs across: black rows 0-7 above white rows 8-15.
    struct EmbossCase
    {
        EmbossDirection Direction;
        int FirstWhite; // grey on row 8
        int LastBlack;  // grey on row 7
    };
    // The values fit 128 plus the difference between a pixel and its neighbour on the lit side,
    // times depth / 250, clamped to 0 to 255. Facing north, row 8 is 255 brighter than row 7 and
    // clips to 255; facing south, row 7 is 255 darker than row 8 and clips to 0. East and west see
    // no change along a row.
    const EmbossCase cases[] = {
        {EmbossDirection::North, 255, 128}, {EmbossDirection::NorthEast, 255, 128},
        {EmbossDirection::East, 128, 128},  {EmbossDirection::SouthEast, 128, 0},
        {EmbossDirection::South, 128, 0},   {EmbossDirection::SouthWest, 128, 0},
        {EmbossDirection::West, 128, 128},  {EmbossDirection::NorthWest, 255, 128},
    };
    for (const EmbossCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.Direction));
        QImage image = Step(16, 8, false);
        ASSERT_EQ(EmbossPicture(image, c.Direction, 500), 0);
        EXPECT_EQ(Grey(image, 5, 8), c.FirstWhite);
        EXPECT_EQ(Grey(image, 5, 7), c.LastBlack);
        EXPECT_EQ(Grey(image, 5, 2), 128);
        EXPECT_EQ(Grey(image, 5, 13), 128);
    }
    // Depth scales the relief: 0 is flat grey, a small depth a small step.
    QImage soft = Flat(8, 8, qRgb(100, 100, 100));
    // One pixel is 10 brighter than its northern neighbour, so at this depth the result is 128 +
    // 10. The small difference avoids clamping, which would hide a wrong factor.
    soft.setPixel(4, 4, qRgb(110, 110, 110));
    ASSERT_EQ(EmbossPicture(soft, EmbossDirection::North, 250), 0); // 1 x the difference
    EXPECT_EQ(Grey(soft, 4, 4), 138);
    QImage flat = Step(16, 8, false);
    ASSERT_EQ(EmbossPicture(flat, EmbossDirection::North, 0), 0);
    EXPECT_EQ(flat, Flat(16, 16, qRgb(128, 128, 128)));
}

TEST(PictureEffectsTest, EdgeFiltersFindEdgesOfTheirDirection)
{
    struct EdgeCase
    {
        EdgeFilter Code;
        bool Across; // the step changes from left to right (a vertical edge)
        int OnEdge;  // value on the first white line
        int Flat;    // value away from the edge
    };
    // Each filter is tried on both steps, so that one that answers to the wrong direction fails.
    // The Shift filters rest at 128 where nothing changes, while Sobel and Prewitt rest at 0.
    const EdgeCase cases[] = {
        {EdgeFilter::SobelVertical, true, 255, 0},
        {EdgeFilter::SobelVertical, false, 0, 0},
        {EdgeFilter::SobelHorizontal, false, 255, 0},
        {EdgeFilter::SobelHorizontal, true, 0, 0},
        {EdgeFilter::PrewittVertical, true, 255, 0},
        {EdgeFilter::PrewittVertical, false, 0, 0},
        {EdgeFilter::PrewittHorizontal, false, 255, 0},
        {EdgeFilter::PrewittHorizontal, true, 0, 0},
        {EdgeFilter::ShiftVertical, true, 255, 128},
        {EdgeFilter::ShiftVertical, false, 128, 128},
        {EdgeFilter::ShiftHorizontal, false, 255, 128},
        {EdgeFilter::ShiftHorizontal, true, 128, 128},
    };
    for (const EdgeCase& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.Code)) + (c.Across ? " across" : " down"));
        QImage image = Step(12, 6, c.Across);
        ASSERT_EQ(ApplyEdgeFilter(image, c.Code), 0);
        // The first white line is column 6 or row 6, depending on the step. The other coordinate
        // is 5, well away from the borders.
        const int onEdge = c.Across ? Grey(image, 6, 5) : Grey(image, 5, 6);
        EXPECT_EQ(onEdge, c.OnEdge);
        // These two points lie on the black and the white side, beyond the reach of a 3 x 3 window
        // at the edge. Equal answers show that a flat area's brightness does not matter.
        EXPECT_EQ(Grey(image, 1, 1), c.Flat);
        EXPECT_EQ(Grey(image, 10, 10), c.Flat);
    }
    // A gentle slope gives a modest Sobel answer: 4 times the step.
    QImage ramp(8, 8, QImage::Format_RGB32);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            ramp.setPixel(x, y, qRgb(x * 10, x * 10, x * 10));
    ASSERT_EQ(ApplyEdgeFilter(ramp, EdgeFilter::SobelVertical), 0);
    // Columns 3 and 5 differ by 20, and the Sobel weights 1, 2 and 1 add up to 4, so the answer is
    // 80. It stays below 255, so the weights themselves are tested and not just the clamp.
    EXPECT_EQ(Grey(ramp, 4, 4), 80);
}

TEST(PictureEffectsTest, ColourReductionKeepsToItsPalette)
{
    QImage gradient(64, 64, QImage::Format_RGB32);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            gradient.setPixel(x, y, qRgb(x * 4, y * 4, (x + y) * 2));
    // One reduction and the largest palette it may produce. With Colors at 0 the limit follows
    // from the bits, 2 to the power of Bits; the last case asks for 5 colours and must get no
    // more, although 8 bits would allow 256.
    struct ReduceCase
    {
        int Bits;
        ColorPalette Palette;
        ColorDither Dither;
        int Colors;
        int Most;
    };
    const ReduceCase cases[] = {
        {1, ColorPalette::Optimized, ColorDither::None, 0, 2},
        {1, ColorPalette::Fixed, ColorDither::Diffusion, 0, 2},
        {2, ColorPalette::Optimized, ColorDither::Diffusion, 0, 4},
        {4, ColorPalette::Fixed, ColorDither::None, 0, 16},
        {8, ColorPalette::Optimized, ColorDither::None, 0, 256},
        {8, ColorPalette::Fixed, ColorDither::Diffusion, 0, 256},
        {8, ColorPalette::Optimized, ColorDither::Diffusion, 5, 5},
    };
    for (const ReduceCase& c : cases) {
        SCOPED_TRACE(c.Bits * 1000 + static_cast<int>(c.Palette) * 100 +
                     static_cast<int>(c.Dither) * 10 + c.Colors);
        QImage image = gradient;
        ASSERT_EQ(ReduceColorResolution(image, c.Bits, c.Palette, c.Dither, c.Colors), 0);
        // Results of 1, 2 and 4 bits also use one index byte per pixel. The bit depth shows only
        // in the size of the colour table.
        EXPECT_EQ(image.format(), QImage::Format_Indexed8);
        // The table may be smaller than the limit, so this is no equality. The lower bound of 2
        // catches a picture reduced to a single colour.
        EXPECT_LE(image.colorCount(), c.Most);
        EXPECT_GE(image.colorCount(), 2);
        if (c.Bits == 1 && c.Palette == ColorPalette::Fixed) {
            for (const QRgb colour : image.colorTable())
                EXPECT_TRUE(colour == qRgb(0, 0, 0) || colour == qRgb(255, 255, 255));
        }
        // Dark stays dark and light stays light. (Two colours made for how
        // the eye sees lightness put the darker one near 84.)
        EXPECT_LT(qGray(image.pixel(0, 0)), 96);
        EXPECT_GT(qGray(image.pixel(63, 63)), 120);
    }
    QImage sixteen = gradient;
    ASSERT_EQ(ReduceColorResolution(sixteen, 16, ColorPalette::Optimized, ColorDither::None, 0), 0);
    EXPECT_EQ(sixteen.pixel(1, 1), qRgb(0, 4, 0)); // 5-6-5 keeps green's 4, not red's or blue's
    // Red is 252 here. Five bits keep 252 / 8 = 31, the highest value, which must expand to a full
    // 255 and not to 248.
    EXPECT_EQ(qRed(sixteen.pixel(63, 0)), 255);
}

TEST(PictureEffectsTest, NoiseIsExactForASeedAndStaysInItsRange)
{
    // Mid grey leaves room on both sides, so noise of up to 51 is not clipped and the range can be
    // measured.
    const QImage original = Flat(50, 40, qRgb(128, 128, 128));
    QImage first = original;
    QImage again = original;
    QImage other = original;
    ASSERT_EQ(AddPictureNoise(first, 200, NoiseChannel::All, 42), 0);
    ASSERT_EQ(AddPictureNoise(again, 200, NoiseChannel::All, 42), 0);
    ASSERT_EQ(AddPictureNoise(other, 200, NoiseChannel::All, 43), 0);
    EXPECT_EQ(first, again);
    EXPECT_NE(first, other);
    int lowest = 255;
    int highest = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 50; ++x) {
            const QRgb p = first.pixel(x, y);
            // With NoiseChannel::All, one offset is shared by the three channels, so grey stays
            // grey.
            EXPECT_TRUE(qRed(p) == qGreen(p) && qGreen(p) == qBlue(p));
            lowest = std::min(lowest, qRed(p));
            highest = std::max(highest, qRed(p));
        }
    // No pattern: a pixel matches a near pixel of the next rows about as
    // often as chance has it (1 in 257), not along diagonal stripes.
    QImage wide = Flat(120, 60, qRgb(128, 128, 128));
    ASSERT_EQ(AddPictureNoise(wide, 500, NoiseChannel::All, 3), 0);
    for (int dy = 1; dy <= 6; ++dy)
        for (int dx = -8; dx <= 8; ++dx) {
            // The x range keeps x + dx between 0 and 119 for each shift, and dy starts at 1, so no
            // pixel is compared with itself. At most 104 * 59 = 6136 pairs are compared, of which
            // chance would match about 24; the limit of 60 leaves room for scatter.
            int same = 0;
            for (int y = 0; y + dy < 60; ++y)
                for (int x = 8; x + 8 < 120; ++x)
                    same += wide.pixel(x, y) == wide.pixel(x + dx, y + dy);
            EXPECT_LT(same, 60) << dx << "," << dy;
        }
    EXPECT_GE(lowest, 128 - 51); // 200 / 1000 of 255
    EXPECT_LE(highest, 128 + 51);
    // The limits above would also hold for noise that is too weak. These two checks ask that,
    // among 2000 pixels, some come near both ends of the range.
    EXPECT_LT(lowest, 128 - 40);
    EXPECT_GT(highest, 128 + 40);

    QImage red = original;
    ASSERT_EQ(AddPictureNoise(red, 1000, NoiseChannel::Red, 5), 0);
    bool redMoved = false;
    for (int x = 0; x < 50; ++x) {
        // A single pixel may happen to get an offset of 0, so the row needs just one changed red.
        // Green and blue must stay at 128 throughout.
        redMoved |= qRed(red.pixel(x, 3)) != 128;
        EXPECT_EQ(qGreen(red.pixel(x, 3)), 128);
        EXPECT_EQ(qBlue(red.pixel(x, 3)), 128);
    }
    EXPECT_TRUE(redMoved);
}

TEST(PictureEffectsTest, SharpenSteepensAndBlurSoftensAnEdge)
{
    // Levels 80 and 170 leave space below and above, so the overshoot on both sides of the edge
    // shows instead of being clipped at 0 or 255.
    QImage grey = Flat(20, 20, qRgb(80, 80, 80));
    for (int y = 0; y < 20; ++y)
        for (int x = 10; x < 20; ++x)
            grey.setPixel(x, y, qRgb(170, 170, 170));
    QImage sharp = grey;
    ASSERT_EQ(SharpenPicture(sharp, 1000), 0);
    EXPECT_LT(Grey(sharp, 9, 10), 80);   // undershoot on the dark side
    EXPECT_GT(Grey(sharp, 10, 10), 170); // overshoot on the light side
    // Column 2 is 7 columns from the last dark one at the edge, and sharpening must not reach that
    // far.
    EXPECT_EQ(Grey(sharp, 2, 10), 80);
    QImage soft = grey;
    // A negative amount blurs. Both sides must move by more than 5 towards each other, so a change
    // due to rounding alone does not pass.
    ASSERT_EQ(SharpenPicture(soft, -1000), 0);
    EXPECT_GT(Grey(soft, 9, 10), 85);
    EXPECT_LT(Grey(soft, 10, 10), 165);
}

TEST(PictureEffectsTest, ColourAdjustmentsOnSinglePixels)
{
    // An effect on a picture of one colour, with a result worked out by hand. The effect sees
    // equal pixels everywhere, so position plays no part.
    struct PixelCase
    {
        const char* Name;
        Edit Do;
        QRgb In;
        QRgb Out;
    };
    // Grey here weighs red, green and blue by 0.299, 0.587 and 0.114, so pure red gives 76, where
    // qGray would give 87. For (120, 100, 100) it is 106, and doubling the distances of 14 and -6
    // gives 134 and 94. Gamma raises the level to the power 100 / gamma: at 200, 64 becomes 255 *
    // sqrt(64 / 255), about 128.
    const PixelCase cases[] = {
        {"hue 120: red to green", [](QImage& i) { return ChangeHue(i, 120); }, qRgb(255, 0, 0),
         qRgb(0, 255, 0)},
        {"hue -120: red to blue", [](QImage& i) { return ChangeHue(i, -120); }, qRgb(255, 0, 0),
         qRgb(0, 0, 255)},
        {"hue 60 keeps max and min", [](QImage& i) { return ChangeHue(i, 60); }, qRgb(200, 50, 50),
         qRgb(200, 200, 50)},
        {"hue leaves grey", [](QImage& i) { return ChangeHue(i, 90); }, qRgb(70, 70, 70),
         qRgb(70, 70, 70)},
        {"saturation -1000 grey", [](QImage& i) { return ChangeSaturation(i, -1000); },
         qRgb(255, 0, 0), qRgb(76, 76, 76)},
        {"saturation 1000 doubles", [](QImage& i) { return ChangeSaturation(i, 1000); },
         qRgb(120, 100, 100), qRgb(134, 94, 94)},
        {"gamma 200 lightens", [](QImage& i) { return ApplyGamma(i, 200); }, qRgb(64, 0, 255),
         qRgb(128, 0, 255)},
        {"gamma 50 darkens", [](QImage& i) { return ApplyGamma(i, 50); }, qRgb(128, 0, 255),
         qRgb(64, 0, 255)},
        {"invert", [](QImage& i) { return InvertPictureColors(i); }, qRgb(10, 20, 250),
         qRgb(245, 235, 5)},
    };
    for (const PixelCase& c : cases) {
        SCOPED_TRACE(c.Name);
        QImage image = Flat(2, 2, c.In);
        ASSERT_EQ(c.Do(image), 0);
        EXPECT_EQ(image.pixel(1, 1), c.Out);
    }

    // Grey scale by luminance: 8-bit grey, or equal channels keeping alpha.
    QImage red = Flat(2, 2, qRgb(255, 0, 0));
    ASSERT_EQ(GrayscalePicture(red, 8), 0);
    EXPECT_EQ(red.format(), QImage::Format_Grayscale8);
    EXPECT_EQ(red.pixel(0, 0), qRgb(76, 76, 76));
    // Format_Grayscale8 cannot hold alpha, so a picture that has some must keep a format with
    // channels. The pixel checked below has alpha 2 * 37 + 3 * 11 = 107, neither clear nor opaque,
    // so losing or resetting it would show.
    QImage seeThrough = Colourful(4, 4, true);
    const QImage before = seeThrough;
    ASSERT_EQ(GrayscalePicture(seeThrough, 8), 0);
    EXPECT_EQ(qAlpha(seeThrough.pixel(2, 3)), qAlpha(before.pixel(2, 3)));
    EXPECT_EQ(qRed(seeThrough.pixel(2, 3)), qBlue(seeThrough.pixel(2, 3)));
}

TEST(PictureEffectsTest, HistogramOperationsSpreadOrNarrowTheLevels)
{
    // Integer division gives two pixels to each of the 50 levels, so the histogram is even and the
    // expected results are easy to derive.
    QImage narrow(100, 1, QImage::Format_RGB32);
    for (int x = 0; x < 100; ++x)
        narrow.setPixel(x, 0, qRgb(100 + x / 2, 100 + x / 2, 100 + x / 2)); // 100 to 149

    QImage stretched = narrow;
    // Stretching maps the lowest level present, 100, to 0 and the highest, 149, to 255.
    ASSERT_EQ(StretchPictureIntensity(stretched), 0);
    EXPECT_EQ(Grey(stretched, 0, 0), 0);
    EXPECT_EQ(Grey(stretched, 99, 0), 255);

    QImage equalised = narrow;
    ASSERT_EQ(HistogramContrast(equalised, 1000), 0);
    EXPECT_EQ(Grey(equalised, 0, 0), 0);
    EXPECT_EQ(Grey(equalised, 99, 0), 255);
    // Half of the pixels are darker than this one, so an even spread puts it near the middle. The
    // tolerance of 6 allows for how pixels of equal level are counted.
    EXPECT_NEAR(Grey(equalised, 50, 0), 128, 6);

    QImage flattened = narrow;
    ASSERT_EQ(HistogramContrast(flattened, -1000), 0);
    EXPECT_EQ(Grey(flattened, 0, 0), Grey(flattened, 99, 0));
    // Full negative contrast draws all levels together at their mean, 124.5, which may be rounded
    // either way.
    EXPECT_NEAR(Grey(flattened, 0, 0), 124, 1);

    QImage halfway = narrow;
    ASSERT_EQ(HistogramContrast(halfway, 500), 0);
    // Strength 500 goes half the way to the full result: level 100 would end at 0, so it stops at
    // about 50.
    EXPECT_NEAR(Grey(halfway, 0, 0), 50, 1);
}

TEST(PictureEffectsTest, HalftoneGivesDotsFollowingDarknessAtItsAngle)
{
    // The levels run from 0 on the left to 238 on the right, so the share of black should fall
    // along the picture.
    QImage ramp(120, 40, QImage::Format_RGB32);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 120; ++x)
            ramp.setPixel(x, y, qRgb(x * 2, x * 2, x * 2));
    // Returns the share of black in columns left to right - 1 and also checks that those pixels
    // are pure black or white. It has to use EXPECT_TRUE, since the ASSERT macros return without a
    // value and cannot stand in a function that returns a double.
    auto blackShare = [](const QImage& image, int left, int right) {
        int black = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = left; x < right; ++x) {
                const QRgb p = image.pixel(x, y);
                EXPECT_TRUE(p == qRgb(0, 0, 0) || p == qRgb(255, 255, 255));
                black += p == qRgb(0, 0, 0);
            }
        return double(black) / (image.height() * (right - left));
    };
    QImage straight = ramp;
    ASSERT_EQ(HalftonePicture(straight, HalftoneKind::Print, 0, 8), 0);
    // Columns 0 to 15 have levels 0 to 30 and columns 104 to 119 have 208 to 238. The bounds are
    // loose because dots only approximate a level over an area.
    EXPECT_GT(blackShare(straight, 0, 16), 0.7);
    EXPECT_LT(blackShare(straight, 104, 120), 0.3);
    QImage turned = ramp;
    ASSERT_EQ(HalftonePicture(turned, HalftoneKind::Print, 30, 8), 0);
    EXPECT_NE(turned, straight);
    QImage fullTurn = ramp;
    // This angle is in whole degrees, unlike that of RotatePicture. A full turn must match angle 0
    // pixel for pixel, so rounding in the sine and cosine must not flip a dot at its rim.
    ASSERT_EQ(HalftonePicture(fullTurn, HalftoneKind::Print, 360, 8), 0);
    EXPECT_EQ(fullTurn, straight);
}

} // namespace

namespace {

TEST(PictureEffectsTest, LargePicturesSplitBetweenCoresGiveTheSameResult)
{
    // Over a million pixels the work is shared out in bands of rows; the
    // rows well inside a smaller picture, done in one piece, must agree.
    const QImage large = Colourful(1200, 1000);
    // The whole picture has 1,200,000 pixels and this part 960,000, so they fall on either side of
    // the limit. Changing either size can put both on the same path, and the test would then prove
    // nothing.
    const QImage part = large.copy(0, 0, 1200, 800);
    // These edits compute a pixel from its neighbours, including those in other rows. A band that
    // read rows already changed by another, or treated its seam as a picture border, would give a
    // different result.
    const Edit edits[] = {
        [](QImage& i) { return SharpenPicture(i, 700); },
        [](QImage& i) { return SharpenPicture(i, -1000); },
        [](QImage& i) { return MedianFilter(i, 5); },
        [](QImage& i) { return ApplyEdgeFilter(i, EdgeFilter::SobelHorizontal); },
    };
    int index = 0;
    for (const Edit& edit : edits) {
        SCOPED_TRACE(index++);
        QImage whole = large;
        QImage piece = part;
        ASSERT_EQ(edit(whole), 0);
        ASSERT_EQ(edit(piece), 0);
        // The part ends at row 799, where its border changes what nearby pixels see. Stopping at
        // row 699 leaves 100 rows between the compared area and that border.
        EXPECT_EQ(whole.copy(0, 0, 1200, 700), piece.copy(0, 0, 1200, 700));
    }
}

} // namespace
