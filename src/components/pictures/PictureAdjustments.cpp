#include "components/pictures/PictureAdjustments.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <thread>
#include <vector>

#include "components/pictures/PictureDecoder.h"

namespace {

constexpr int kInvalidBitmapHandle = 20002;

using Table = std::array<uchar, 256>;

Table IntensityTable(int value)
{
    Table table{};
    for (int c = 0; c < 256; ++c) {
        const int target = value >= 0 ? 255 : 0;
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
        if (value <= 0)
            moved = 128 + (c - 128) * ((1000 + value) / 1000.0);
        else if (value >= 1000)
            moved = c < 128 ? 0 : (c > 128 ? 255 : 128);
        else
            moved = 128 + (c - 128) * (1000.0 / (1000 - value));
        table[c] = static_cast<uchar>(std::clamp(std::lround(moved), 0L, 255L));
    }
    return table;
}

// Runs rows(first, last) over the image's rows, split between the cores
// when the picture is large enough to gain from it.
template <typename Rows> void ForRows(int height, qint64 pixels, const Rows& rows)
{
    const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    const int parts = pixels < 1'000'000 ? 1 : std::min(cores, height);
    if (parts <= 1) {
        rows(0, height);
        return;
    }
    std::vector<std::thread> threads;
    threads.reserve(parts - 1);
    const int step = (height + parts - 1) / parts;
    for (int first = step; first < height; first += step)
        threads.emplace_back(
            [&rows, first, step, height] { rows(first, std::min(height, first + step)); });
    rows(0, std::min(height, step));
    for (std::thread& thread : threads)
        thread.join();
}

QRgb Mapped(QRgb pixel, const Table& table)
{
    return qRgba(table[qRed(pixel)], table[qGreen(pixel)], table[qBlue(pixel)], qAlpha(pixel));
}

// Every colour channel through the table; alpha untouched.
int ApplyTable(QImage& image, const Table& table)
{
    if (image.isNull())
        return kInvalidBitmapHandle;
    switch (image.format()) {
    case QImage::Format_Indexed8:
    case QImage::Format_Mono:
    case QImage::Format_MonoLSB: {
        QList<QRgb> colors = image.colorTable();
        for (QRgb& color : colors)
            color = Mapped(color, table);
        image.setColorTable(colors);
        return 0;
    }
    case QImage::Format_Grayscale8:
    case QImage::Format_RGB888:
    case QImage::Format_BGR888: {
        const int bytes = image.width() * (image.format() == QImage::Format_Grayscale8 ? 1 : 3);
        // Detached here once: scanLine() on a shared image would detach in
        // every thread.
        uchar* const bits = image.bits();
        const qsizetype stride = image.bytesPerLine();
        ForRows(image.height(), qint64(image.width()) * image.height(), [&](int first, int last) {
            for (int y = first; y < last; ++y) {
                uchar* line = bits + y * stride;
                for (int x = 0; x < bytes; ++x)
                    line[x] = table[line[x]];
            }
        });
        return 0;
    }
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32: {
        uchar* const bits = image.bits();
        const qsizetype stride = image.bytesPerLine();
        const int width = image.width();
        ForRows(image.height(), qint64(width) * image.height(), [&](int first, int last) {
            for (int y = first; y < last; ++y) {
                auto* line = reinterpret_cast<QRgb*>(bits + y * stride);
                for (int x = 0; x < width; ++x)
                    line[x] = Mapped(line[x], table);
            }
        });
        return 0;
    }
    default: {
        // Other layouts are worked on unpremultiplied, 8 bits a channel,
        // and go back to their own format.
        const QImage::Format format = image.format();
        QImage work = image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32
                                                                    : QImage::Format_RGB32);
        if (work.isNull())
            return ImagingError::NotEnoughMemory;
        ApplyTable(work, table);
        QImage back = work.convertToFormat(format);
        if (back.isNull())
            return ImagingError::NotEnoughMemory;
        image = back;
        return 0;
    }
    }
}

} // namespace

int ChangeIntensity(QImage& image, int value)
{
    value = std::clamp(value, AdjustmentScale::Minimum, AdjustmentScale::Maximum);
    if (value == 0)
        return image.isNull() ? kInvalidBitmapHandle : 0;
    return ApplyTable(image, IntensityTable(value));
}

int ChangeContrast(QImage& image, int value)
{
    value = std::clamp(value, AdjustmentScale::Minimum, AdjustmentScale::Maximum);
    if (value == 0)
        return image.isNull() ? kInvalidBitmapHandle : 0;
    return ApplyTable(image, ContrastTable(value));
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
        QImage colour = image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32
                                                                      : QImage::Format_RGB32);
        if (colour.isNull())
            return ImagingError::NotEnoughMemory;
        image = colour;
    }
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
