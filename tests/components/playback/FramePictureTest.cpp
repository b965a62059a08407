#include "components/playback/FramePicture.h"

#include <QColor>
#include <QImage>
#include <QVideoFrameFormat>
#include <cstdlib>
#include <gtest/gtest.h>

namespace {

using F = QVideoFrameFormat;

struct Yuv
{
    int Y, U, V;
};

// Pure red and pure blue in BT.601 and BT.709 video range.
constexpr Yuv kRed601{81, 90, 240};
constexpr Yuv kBlue601{41, 240, 110};
constexpr Yuv kRed709{63, 102, 240};

// A frame whose left half is `left` and right half `right`, written as each
// memory format lays its samples out.
QVideoFrame TwoColourFrame(const F& described, Yuv left, Yuv right)
{
    const F::PixelFormat format = described.pixelFormat();
    const QSize size = described.frameSize();
    QVideoFrame frame(described);
    if (!frame.map(QVideoFrame::WriteOnly))
        return {};
    const int w = size.width();
    const int h = size.height();
    auto colourAt = [&](int x) { return x < w / 2 ? left : right; };
    // Of an odd height, Qt's own frames have no last chroma row.
    auto put = [&](int plane, int row, int byte, int value) {
        const int at = row * frame.bytesPerLine(plane) + byte;
        if (at < frame.mappedBytes(plane))
            frame.bits(plane)[at] = uchar(value);
    };
    const bool halfRows = format != F::Format_YUV422P;
    for (int row = 0; row < h; ++row)
        for (int x = 0; x < w; ++x) {
            const Yuv c = colourAt(x);
            const int pair = x / 2;
            switch (format) {
            case F::Format_YUYV:
                put(0, row, 2 * x, c.Y);
                put(0, row, 4 * pair + 1, c.U);
                put(0, row, 4 * pair + 3, c.V);
                break;
            case F::Format_UYVY:
                put(0, row, 2 * x + 1, c.Y);
                put(0, row, 4 * pair, c.U);
                put(0, row, 4 * pair + 2, c.V);
                break;
            case F::Format_NV12:
            case F::Format_NV21:
                put(0, row, x, c.Y);
                put(1, row / 2, 2 * pair + (format == F::Format_NV12 ? 0 : 1), c.U);
                put(1, row / 2, 2 * pair + (format == F::Format_NV12 ? 1 : 0), c.V);
                break;
            case F::Format_Y8:
                put(0, row, x, c.Y);
                break;
            default: // three planes: Y, then U and V (V and U in YV12)
                put(0, row, x, c.Y);
                put(format == F::Format_YV12 ? 2 : 1, halfRows ? row / 2 : row, pair, c.U);
                put(format == F::Format_YV12 ? 1 : 2, halfRows ? row / 2 : row, pair, c.V);
                break;
            }
        }
    frame.unmap();
    return frame;
}

QVideoFrame TwoColourFrame(F::PixelFormat format, QSize size, Yuv left, Yuv right)
{
    return TwoColourFrame(F(size, format), left, right);
}

bool Near(QRgb seen, QRgb wanted)
{
    return std::abs(qRed(seen) - qRed(wanted)) <= 3 &&
           std::abs(qGreen(seen) - qGreen(wanted)) <= 3 &&
           std::abs(qBlue(seen) - qBlue(wanted)) <= 3;
}

std::string Text(QRgb c)
{
    return QStringLiteral("#%1").arg(c & 0xffffff, 6, 16, QLatin1Char('0')).toStdString();
}

} // namespace

// Each memory format decoders hand out reads as the colours written into
// it: planes, sample order and chroma sharing between pixels and rows, odd
// sizes included.
TEST(FramePictureTest, YuvFramesReadAsTheColoursTheyHold)
{
    const QRgb red = qRgb(255, 0, 0);
    const QRgb blue = qRgb(0, 0, 255);
    struct Case
    {
        F::PixelFormat Format;
        QSize Size;
    };
    const Case cases[] = {
        {F::Format_YUV420P, {8, 4}}, {F::Format_YUV420P, {10, 5}}, {F::Format_YV12, {8, 4}},
        {F::Format_YUV422P, {8, 4}}, {F::Format_NV12, {8, 4}},     {F::Format_NV21, {8, 4}},
        {F::Format_YUYV, {8, 4}},    {F::Format_UYVY, {8, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "format " << int(c.Format) << ", " << c.Size.width()
                                        << "x" << c.Size.height());
        const QImage picture = PictureOfFrame(TwoColourFrame(c.Format, c.Size, kRed601, kBlue601));
        ASSERT_EQ(picture.size(), c.Size);
        for (int row : {0, c.Size.height() - 1}) {
            const QRgb l = picture.pixel(0, row);
            const QRgb r = picture.pixel(c.Size.width() - 1, row);
            EXPECT_TRUE(Near(l, red)) << "left " << Text(l) << " on row " << row;
            EXPECT_TRUE(Near(r, blue)) << "right " << Text(r) << " on row " << row;
        }
    }
}

// The colour space and range a frame names are followed, and a frame that
// names none is read as its size suggests: HD as BT.709.
TEST(FramePictureTest, ColourSpaceAndRangeAreFollowed)
{
    const QRgb red = qRgb(255, 0, 0);
    // Unnamed, standard definition and HD.
    EXPECT_TRUE(Near(
        PictureOfFrame(TwoColourFrame(F::Format_YUV420P, {720, 576}, kRed601, kRed601)).pixel(0, 0),
        red));
    EXPECT_TRUE(
        Near(PictureOfFrame(TwoColourFrame(F::Format_YUV420P, {1280, 720}, kRed709, kRed709))
                 .pixel(0, 0),
             red));
    // Named BT.709 at a small size.
    F named(QSize(8, 4), F::Format_NV12);
    named.setColorSpace(F::ColorSpace_BT709);
    EXPECT_TRUE(Near(PictureOfFrame(TwoColourFrame(named, kRed709, kRed709)).pixel(0, 0), red));
    // Full range: black is 0, white 255.
    QVideoFrame grey = TwoColourFrame(F::Format_Y8, {8, 2}, {0, 128, 128}, {255, 128, 128});
    EXPECT_EQ(PictureOfFrame(grey).pixel(0, 0), qRgb(0, 0, 0)); // below video black
    F fullRange(QSize(8, 2), F::Format_Y8);
    fullRange.setColorRange(F::ColorRange_Full);
    const QImage fullPicture =
        PictureOfFrame(TwoColourFrame(fullRange, {16, 128, 128}, {235, 128, 128}));
    EXPECT_EQ(fullPicture.pixel(0, 0), qRgb(16, 16, 16)); // not lifted to black
    EXPECT_EQ(fullPicture.pixel(7, 0), qRgb(235, 235, 235));
}

// RGB frames are copied out, and a turned or mirrored frame is shown as
// meant; formats that cannot be read give no picture rather than garbage.
TEST(FramePictureTest, RgbTurnedAndUnreadableFrames)
{
    QVideoFrame rgb(F(QSize(4, 2), F::Format_XRGB8888));
    ASSERT_TRUE(rgb.map(QVideoFrame::WriteOnly));
    for (int row = 0; row < 2; ++row)
        for (int x = 0; x < 4; ++x) {
            uchar* p = rgb.bits(0) + row * rgb.bytesPerLine(0) + 4 * x;
            // X, R, G, B in memory order.
            p[0] = 0xff;
            p[1] = x < 2 ? 0xff : 0;
            p[2] = 0;
            p[3] = x < 2 ? 0 : 0xff;
        }
    rgb.unmap();
    const QImage plain = PictureOfFrame(rgb);
    ASSERT_EQ(plain.size(), QSize(4, 2));
    EXPECT_EQ(plain.pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(plain.pixel(3, 1), qRgb(0, 0, 255));

    QVideoFrame turned = TwoColourFrame(F::Format_YUV420P, {8, 4}, kRed601, kBlue601);
    turned.setRotationAngle(QVideoFrame::Rotation90);
    const QImage upright = PictureOfFrame(turned);
    ASSERT_EQ(upright.size(), QSize(4, 8));
    EXPECT_EQ(ShownSize(turned), upright.size());
    EXPECT_TRUE(Near(upright.pixel(0, 0), qRgb(255, 0, 0))); // the left edge is now the top
    EXPECT_TRUE(Near(upright.pixel(0, 7), qRgb(0, 0, 255)));

    QVideoFrame mirrored = TwoColourFrame(F::Format_YUV420P, {8, 4}, kRed601, kBlue601);
    mirrored.setMirrored(true);
    EXPECT_TRUE(Near(PictureOfFrame(mirrored).pixel(0, 0), qRgb(0, 0, 255)));

    EXPECT_TRUE(PictureOfFrame(QVideoFrame()).isNull());
    EXPECT_TRUE(PictureOfFrame(QVideoFrame(F(QSize(8, 4), F::Format_P010))).isNull());
}

// A large picture, converted in bands side by side, is whole on every row,
// also when made in an image kept from before: an image nobody else holds
// is written again, one still held (the output may be drawing it) never.
TEST(FramePictureTest, LargePicturesAreWholeAndHeldImagesUntouched)
{
    const QSize size(1280, 721);
    const QVideoFrame frame = TwoColourFrame(F::Format_YUV420P, size, kRed709, kRed709);
    const auto wholeRed = [&](const QImage& picture) {
        if (picture.size() != size)
            return false;
        for (int row = 0; row < size.height(); ++row)
            for (int x : {0, size.width() / 2, size.width() - 1})
                if (!Near(picture.pixel(x, row), qRgb(255, 0, 0)))
                    return false;
        return true;
    };

    QImage kept(size, QImage::Format_RGB32);
    kept.fill(Qt::green);
    const uchar* memory = kept.constBits();
    const QImage again = PictureOfFrame(frame, std::move(kept));
    EXPECT_TRUE(wholeRed(again));
    EXPECT_EQ(again.constBits(), memory);

    QImage held(size, QImage::Format_RGB32);
    held.fill(Qt::green);
    const QImage drawing = held; // as the output holds the picture it draws
    const QImage fresh = PictureOfFrame(frame, held);
    EXPECT_TRUE(wholeRed(fresh));
    EXPECT_NE(fresh.constBits(), drawing.constBits());
    EXPECT_EQ(drawing.pixel(0, 0), QColor(Qt::green).rgb());
    EXPECT_EQ(drawing.pixel(size.width() - 1, size.height() - 1), QColor(Qt::green).rgb());

    // Of another size, a kept image is not used.
    QImage small(64, 48, QImage::Format_RGB32);
    EXPECT_TRUE(wholeRed(PictureOfFrame(frame, small)));
}
