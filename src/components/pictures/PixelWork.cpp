/*
 * Puts each colour channel of a picture through a 256-entry lookup table, taking a different route
 * for each kind of pixel layout. Palette pictures change just their colour table, byte and 32-bit
 * layouts are rewritten in place, and anything else takes a detour through a 32-bit copy. ForRows
 * gives its threads separate row ranges, so they can share the pixel memory and the table without
 * locks.
 */
#include "components/pictures/PixelWork.h"

#include "components/pictures/PictureDecoder.h"

namespace {

constexpr int kInvalidBitmapHandle = 20002;

QRgb Mapped(QRgb pixel, const ChannelTable& table)
{
    return qRgba(table[qRed(pixel)], table[qGreen(pixel)], table[qBlue(pixel)], qAlpha(pixel));
}

} // namespace

int ApplyChannelTable(QImage& image, const ChannelTable& table)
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
        // Samples in a row, leaving out the padding: an RGB888 row 5 pixels wide has 15 samples,
        // normally in a stride of 16 bytes. One table serves all three channels, so RGB and BGR
        // order need no separate code.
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
        // The copy has 32 bits a pixel, so this call ends in the case above and cannot recurse
        // again.
        ApplyChannelTable(work, table);
        QImage back = work.convertToFormat(format);
        if (back.isNull())
            return ImagingError::NotEnoughMemory;
        // Assigned last, so a failed conversion leaves the caller's picture as it was.
        image = back;
        return 0;
    }
    }
}
