/*
 * Brightness and contrast each become a 256-entry lookup table, built here and handed to
 * ApplyChannelTable, while filling and resizing work on the QImage directly. Out-of-range
 * adjustment values are clamped, but a null image or a bad size gives an error code. A converted
 * or scaled picture is held in a local and replaces the caller's image only once it is known not
 * to be null.
 */
#include "components/pictures/PictureAdjustments.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "components/pictures/PictureDecoder.h"
#include "components/pictures/PixelWork.h"

namespace {

constexpr int kInvalidBitmapHandle = 20002;

using Table = ChannelTable;

Table IntensityTable(int value)
{
    Table table{};
    for (int c = 0; c < 256; ++c) {
        const int target = value >= 0 ? 255 : 0;
        // At value 500, level 100 becomes 100 + 155 * 0.5 = 177.5, rounded to 178; at -500 it
        // becomes 50.
        const double moved = c + (target - c) * (std::abs(value) / 1000.0);
        table[c] = static_cast<uchar>(std::clamp(std::lround(moved), 0L, 255L));
    }
    return table;
}

Table ContrastTable(int value)
{
    Table table{};
    for (int c = 0; c < 256; ++c) {
        double moved = 0;
        // At 500, level 100 lies 28 below the middle and moves to 128 - 56 = 72. The full 1000 has
        // its own branch because the divisor 1000 - value would be zero.
        if (value <= 0)
            moved = 128 + (c - 128) * ((1000 + value) / 1000.0);
        else if (value >= 1000)
            moved = c < 128 ? 0 : (c > 128 ? 255 : 128);
        else
            moved = 128 + (c - 128) * (1000.0 / (1000 - value));
        // Stretching can leave the byte range: at 500, level 200 gives 272, which the cast alone
        // would wrap to 16.
        table[c] = static_cast<uchar>(std::clamp(std::lround(moved), 0L, 255L));
    }
    return table;
}

} // namespace

int ChangeIntensity(QImage& image, int value)
{
    value = std::clamp(value, AdjustmentScale::Minimum, AdjustmentScale::Maximum);
    // Zero skips the table, yet a null image is still reported.
    if (value == 0)
        return image.isNull() ? kInvalidBitmapHandle : 0;
    return ApplyChannelTable(image, IntensityTable(value));
}

int ChangeContrast(QImage& image, int value)
{
    value = std::clamp(value, AdjustmentScale::Minimum, AdjustmentScale::Maximum);
    if (value == 0)
        return image.isNull() ? kInvalidBitmapHandle : 0;
    return ApplyChannelTable(image, ContrastTable(value));
}

int FillRegion(QImage& image, const QRect& rect, const QColor& color)
{
    if (image.isNull())
        return kInvalidBitmapHandle;
    const QRect area = rect.normalized().intersected(image.rect());
    if (area.isEmpty())
        return 0;
    QColor opaque = color;
    opaque.setAlpha(255);
    // A palette picture gains the colour as it is, not its nearest entry.
    if (image.format() == QImage::Format_Indexed8 || image.format() == QImage::Format_Mono ||
        image.format() == QImage::Format_MonoLSB) {
        // Done after the area check, so a fill beside the picture keeps its palette.
        QImage colour = image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32
                                                                      : QImage::Format_RGB32);
        if (colour.isNull())
            return ImagingError::NotEnoughMemory;
        image = colour;
    }
    // QRect's bottom and right are inclusive.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            image.setPixelColor(x, y, opaque);
    return 0;
}

int SizePicture(QImage& image, int width, int height, int flags)
{
    if (image.isNull())
        return kInvalidBitmapHandle;
    if (width < 1 || height < 1)
        return ImagingError::InvalidWidthHeight;
    if (width > DecodeLimits::MaxSide || height > DecodeLimits::MaxSide ||
        qint64(width) * height > DecodeLimits::MaxPixels)
        return ImagingError::NotEnoughMemory;
    const QImage sized = image.scaled(width, height, Qt::IgnoreAspectRatio,
                                      (flags & SizeFlags::Resample) ? Qt::SmoothTransformation
                                                                    : Qt::FastTransformation);
    if (sized.isNull())
        return ImagingError::NotEnoughMemory;
    image = sized;
    return 0;
}
