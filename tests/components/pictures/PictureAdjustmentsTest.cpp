/*
 * Checks the in-place picture commands, which change brightness, contrast, a filled rectangle or
 * the size and return 0 on success. The tests build small images of known colours, run a command
 * and read pixels back, so every expected number can be worked out by hand. Brightness and
 * contrast are first pinned to exact values on one layout, then compared across other pixel
 * layouts and on a large shared image. The fill and size tests also cover input that must leave
 * the picture as it was. Null images must give a nonzero code.
 */
#include <QImage>
#include <functional>
#include <gtest/gtest.h>

#include "components/pictures/PictureAdjustments.h"
#include "components/pictures/PictureDecoder.h"

namespace {

using Operation = std::function<int(QImage&, int)>;

// One pixel of each of the given grey levels in a row, with a half
// transparent alpha on the last one.
QImage GreyRow(std::initializer_list<int> levels)
{
    QImage image(static_cast<int>(levels.size()), 1, QImage::Format_ARGB32);
    int x = 0;
    for (const int level : levels) {
        // The format is not premultiplied, so the half transparent pixel keeps its full grey
        // level. A row of one level gets alpha 128 on its only pixel.
        image.setPixel(x, 0, qRgba(level, level, level, x + 1 == image.width() ? 128 : 255));
        ++x;
    }
    return image;
}

// Value is the setting passed to Op; In and Out are the grey level before and after.
struct AdjustCase
{
    const char* Name;
    Operation Op;
    int Value;
    int In;
    int Out;
};

TEST(PictureAdjustmentsTest, BrightnessAndContrastOnTheirScale)
{
    const Operation intensity = ChangeIntensity;
    const Operation contrast = ChangeContrast;
    // Brightness moves a level by a share of its distance to the end: 500 takes 100 to 100 + 155 /
    // 2 = 177.5, rounded to 178, and -500 takes it to 50. Contrast scales the distance from 128:
    // -500 takes 200 to 128 + 72 / 2 = 164, and 500 takes 100 to 128 - 28 * 2 = 72. At 500, level
    // 250 would reach 372 and stops at 255.
    const AdjustCase cases[] = {
        {"intensity 0 keeps", intensity, 0, 77, 77},
        {"intensity 1000 white", intensity, 1000, 0, 255},
        {"intensity -1000 black", intensity, -1000, 255, 0},
        {"intensity 500 half-way up", intensity, 500, 100, 178},
        {"intensity -500 half-way down", intensity, -500, 100, 50},
        {"intensity 25 a little up", intensity, 25, 100, 104},
        {"intensity past the end is the end", intensity, 5000, 10, 255},
        {"contrast 0 keeps", contrast, 0, 77, 77},
        {"contrast -1000 flat grey (dark)", contrast, -1000, 0, 128},
        {"contrast -1000 flat grey (light)", contrast, -1000, 255, 128},
        {"contrast -500 halves the distance", contrast, -500, 200, 164},
        {"contrast 500 doubles the distance", contrast, 500, 100, 72},
        {"contrast 500 saturates", contrast, 500, 250, 255},
        {"contrast 1000 dark to black", contrast, 1000, 127, 0},
        {"contrast 1000 light to white", contrast, 1000, 129, 255},
    };
    for (const AdjustCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Two pixels are needed: the first is opaque and the second half transparent, so both
        // alphas can be checked.
        QImage image = GreyRow({c.In, c.In});
        ASSERT_EQ(c.Op(image, c.Value), 0);
        EXPECT_EQ(qRed(image.pixel(0, 0)), c.Out);
        EXPECT_EQ(qBlue(image.pixel(0, 0)), c.Out);
        // Alpha is not a colour: it stays.
        EXPECT_EQ(qAlpha(image.pixel(1, 0)), 128);
        EXPECT_EQ(qAlpha(image.pixel(0, 0)), 255);
    }
}

TEST(PictureAdjustmentsTest, TheEffectGrowsWithTheValue)
{
    for (int level : {30, 100, 200}) {
        // Both start values lie outside what a level can give, so the first comparison of each row
        // passes.
        int lastBright = -1;
        int lastDistance = 1000;
        for (int value = -1000; value <= 1000; value += 250) {
            QImage bright = GreyRow({level});
            ChangeIntensity(bright, value);
            EXPECT_GE(qRed(bright.pixel(0, 0)), lastBright) << level << " " << value;
            lastBright = qRed(bright.pixel(0, 0));
            QImage contrast = GreyRow({level});
            // The sign is turned round, so contrast falls from 1000 to -1000 as value rises and
            // the distance from 128 may only shrink. Equal neighbours are allowed because levels
            // saturate.
            ChangeContrast(contrast, -value);
            const int distance = std::abs(qRed(contrast.pixel(0, 0)) - 128);
            EXPECT_LE(distance, lastDistance) << level << " " << value;
            lastDistance = distance;
        }
    }
}

TEST(PictureAdjustmentsTest, EveryPixelLayoutGivesTheSameColours)
{
    // The 16 by 8 picture has 128 pixels, so its colours can all fit in a 256-entry table.
    QImage reference(16, 8, QImage::Format_RGB32);
    for (int y = 0; y < reference.height(); ++y)
        for (int x = 0; x < reference.width(); ++x)
            reference.setPixel(x, y, qRgb(x * 16, y * 30, 255 - x * 16));
    for (const QImage::Format format :
         {QImage::Format_RGB888, QImage::Format_BGR888, QImage::Format_ARGB32_Premultiplied,
          QImage::Format_RGB16, QImage::Format_Indexed8}) {
        SCOPED_TRACE(int(format));
        // The round trip through the format puts the conversion's own loss into the expected
        // picture too, leaving only the commands to differ.
        QImage expected = reference.convertToFormat(format).convertToFormat(QImage::Format_RGB32);
        ChangeIntensity(expected, 300);
        ChangeContrast(expected, 200);
        QImage image = reference.convertToFormat(format);
        // The order must match the one used for expected, as the two steps do not commute: at 500
        // each, level 100 goes to 178 and then 228, but contrast first gives 72 and then 164.
        ASSERT_EQ(ChangeIntensity(image, 300), 0);
        ASSERT_EQ(ChangeContrast(image, 200), 0);
        // RGB16 rounds to 5 or 6 bits after each step, which the contrast
        // then widens.
        const int slack = format == QImage::Format_RGB16 ? 16 : 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QRgb got = image.pixel(x, y);
                const QRgb want = expected.pixel(x, y);
                ASSERT_NEAR(qRed(got), qRed(want), slack) << x << "," << y;
                ASSERT_NEAR(qGreen(got), qGreen(want), slack) << x << "," << y;
                ASSERT_NEAR(qBlue(got), qBlue(want), slack) << x << "," << y;
            }
    }
    QImage grey(4, 1, QImage::Format_Grayscale8);
    grey.fill(100);
    ASSERT_EQ(ChangeIntensity(grey, 500), 0);
    EXPECT_EQ(qRed(grey.pixel(3, 0)), 178);
}

TEST(PictureAdjustmentsTest, ALargeSharedPictureChangesEveryRowAndLeavesItsCopy)
{
    // Large enough to be split between threads; the view holds a copy of
    // the same pixels while the command works on its own.
    for (const QImage::Format format : {QImage::Format_RGB32, QImage::Format_RGB888}) {
        SCOPED_TRACE(int(format));
        QImage original(1200, 1000, format);
        original.fill(QColor(100, 100, 100));
        // This copy shares its pixels with original until one of them is written to, so the
        // command has to detach before it changes anything.
        QImage changed = original;
        ASSERT_EQ(ChangeIntensity(changed, 500), 0);
        for (int y = 0; y < changed.height(); ++y) {
            // The first and last columns are read in each row, so a row skipped or only partly
            // covered by a thread shows up.
            ASSERT_EQ(qRed(changed.pixel(0, y)), 178) << y;
            ASSERT_EQ(qRed(changed.pixel(1199, y)), 178) << y;
            ASSERT_EQ(qRed(original.pixel(600, y)), 100) << y;
        }
    }
}

TEST(PictureAdjustmentsTest, FillCoversExactlyTheRectOnThePicture)
{
    for (const QImage::Format format :
         {QImage::Format_RGB32, QImage::Format_Indexed8, QImage::Format_Grayscale8}) {
        SCOPED_TRACE(int(format));
        QImage image(20, 10, QImage::Format_RGB32);
        image.fill(Qt::white);
        image = image.convertToFormat(format);
        // The rect runs past the right edge: only what lies on the picture.
        ASSERT_EQ(FillRegion(image, QRect(15, 2, 10, 3), QColor(0, 0, 0)), 0);
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 20; ++x) {
                // The rect spans columns 15 to 24 and rows 2 to 4. The loop ends at column 19, so
                // no right-hand bound is needed.
                const bool inside = x >= 15 && y >= 2 && y <= 4;
                ASSERT_EQ(qRed(image.pixel(x, y)), inside ? 0 : 255) << x << "," << y;
            }
    }
    QImage palette(4, 4, QImage::Format_Indexed8);
    // White is the only entry, so the fill colour has to be added to the table without changing
    // entry 0, which the pixels outside the rect still use.
    palette.setColorTable({qRgb(255, 255, 255)});
    palette.fill(0);
    ASSERT_EQ(FillRegion(palette, QRect(1, 1, 2, 2), QColor(200, 10, 20)), 0);
    EXPECT_EQ(palette.pixel(1, 1), qRgb(200, 10, 20));
    EXPECT_EQ(palette.pixel(0, 0), qRgb(255, 255, 255));

    QImage untouched(8, 8, QImage::Format_RGB32);
    untouched.fill(Qt::white);
    const QImage before = untouched;
    // An empty rect and one wholly off the picture both count as success with nothing to do.
    EXPECT_EQ(FillRegion(untouched, QRect(), Qt::red), 0);
    EXPECT_EQ(FillRegion(untouched, QRect(20, 20, 4, 4), Qt::red), 0);
    EXPECT_EQ(untouched, before);
}

// 1-pixel black and white squares: a nearest-pixel halving keeps one
// colour, a smoothing one averages to grey.
QImage Checkerboard(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, (x + y) % 2 ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
    return image;
}

TEST(PictureAdjustmentsTest, SizeWithAndWithoutResampling)
{
    QImage nearest = Checkerboard({640, 480});
    ASSERT_EQ(SizePicture(nearest, 320, 240, 0), 0);
    EXPECT_EQ(nearest.size(), QSize(320, 240));
    for (const QPoint p : {QPoint(0, 0), QPoint(1, 0), QPoint(100, 77), QPoint(319, 239)}) {
        const int level = qRed(nearest.pixel(p));
        EXPECT_TRUE(level == 0 || level == 255) << p.x() << "," << p.y();
        // Halving steps two pixels at a time, which keeps x + y at the same parity, so each
        // sampled pixel has the colour of the first.
        EXPECT_EQ(level, qRed(nearest.pixel(0, 0)));
    }

    QImage smooth = Checkerboard({640, 480});
    ASSERT_EQ(SizePicture(smooth, 320, 240, SizeFlags::Resample), 0);
    EXPECT_EQ(smooth.size(), QSize(320, 240));
    for (const QPoint p : {QPoint(5, 5), QPoint(100, 77), QPoint(200, 100)})
        EXPECT_NEAR(qRed(smooth.pixel(p)), 128, 8) << p.x() << "," << p.y();
}

TEST(PictureAdjustmentsTest, RefusedSizesLeaveThePicture)
{
    const QImage original = Checkerboard({40, 30});
    struct Case
    {
        int Width;
        int Height;
        int Error;
    };
    // At four bytes a pixel, 16384 by 32767 comes to 2,147,418,112 bytes, just under 2 GiB, and is
    // still refused. The last case is one row high, so it tests the limit on a side rather than on
    // the area.
    const Case cases[] = {
        {0, 30, ImagingError::InvalidWidthHeight},
        {40, -1, ImagingError::InvalidWidthHeight},
        {16384, 32767, ImagingError::NotEnoughMemory},
        {DecodeLimits::MaxSide + 1, 1, ImagingError::NotEnoughMemory},
    };
    for (const Case& c : cases) {
        QImage image = original;
        EXPECT_EQ(SizePicture(image, c.Width, c.Height, SizeFlags::Resample), c.Error)
            << c.Width << "x" << c.Height;
        EXPECT_EQ(image, original);
    }
    QImage none;
    // The other arguments are valid here, so the null image alone must cause the error; which code
    // it gives is left open.
    EXPECT_NE(SizePicture(none, 10, 10, 0), 0);
    EXPECT_NE(ChangeIntensity(none, 10), 0);
    EXPECT_NE(FillRegion(none, QRect(0, 0, 1, 1), Qt::red), 0);
}

} // namespace
