#include <algorithm>

#include "components/pictures/RasterWriterSupport.h"
#include "components/pictures/RasterWriters.h"

using namespace WriterSupport;

namespace {

// A record's length: one byte below 255, else 255 and a 16-bit word, whose
// top bit announces a second word of the low half.
void PutWpgLength(QByteArray& out, quint32 length)
{
    if (length < 0xFF) {
        out += char(length);
    } else if (length < 0x8000) {
        out += char(0xFF);
        PutLe16(out, length);
    } else {
        out += char(0xFF);
        PutLe16(out, 0x8000 | (length >> 16));
        PutLe16(out, length & 0xFFFF);
    }
}

void PutWpgRecord(QByteArray& out, int type, const QByteArray& data)
{
    out += char(type);
    PutWpgLength(out, static_cast<quint32>(data.size()));
    out += data;
}

} // namespace

QByteArray WriteClipboardFile(const QImage& image)
{
    constexpr int kNameBytes = 79;
    constexpr int kDib = 8;
    if (image.isNull())
        return {};
    // Always 24 bits: a clear part keeps the colour under it.
    const Dib bitmap = DibOf(image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32
                                                                           : QImage::Format_RGB32),
                             false);
    const QByteArray dib = bitmap.Info + bitmap.Bits;
    QByteArray out;
    PutLe16(out, 0xC350);
    PutLe16(out, 1);
    PutLe16(out, kDib);
    PutLe32(out, static_cast<quint32>(dib.size()));
    // The data follows this offset field and the entry's name.
    PutLe32(out, static_cast<quint32>(out.size() + 4 + kNameBytes));
    out.append(kNameBytes, '\0');
    return out + dib;
}

QByteArray WriteWpgPicture(const QImage& image)
{
    if (image.isNull() || image.width() > 0xFFFF || image.height() > 0xFFFF)
        return {};
    const QImage pixels = IndexedOf(image);
    const int width = pixels.width();
    const int height = pixels.height();
    QByteArray out("\xFFWPC", 4);
    PutLe32(out, 16);  // where the records start
    out += char(1);    // the word processor's product
    out += char(0x16); // a graphics file
    out += char(1);    // version 1.0
    out += char(0);
    PutLe16(out, 0); // not encrypted
    PutLe16(out, 0);

    QByteArray start;
    start += char(1); // version
    start += char(0); // flags
    // The page in 1200ths of an inch, from the picture's resolution.
    const int dpi = image.dotsPerMeterX() > 0 ? qRound(image.dotsPerMeterX() * 0.0254) : 96;
    PutLe16(start, static_cast<quint32>(std::min<qint64>(0xFFFF, width * 1200LL / dpi)));
    PutLe16(start, static_cast<quint32>(std::min<qint64>(0xFFFF, height * 1200LL / dpi)));
    PutWpgRecord(out, 0x0F, start);

    QByteArray map;
    PutLe16(map, 0);   // first index
    PutLe16(map, 256); // entries
    const QList<QRgb> colours = pixels.colorTable();
    for (int i = 0; i < 256; ++i) {
        const QRgb colour = i < colours.size() ? colours.at(i) : 0;
        map += char(qRed(colour));
        map += char(qGreen(colour));
        map += char(qBlue(colour));
    }
    PutWpgRecord(out, 0x0E, map);

    QByteArray bitmap;
    PutLe16(bitmap, static_cast<quint32>(width));
    PutLe16(bitmap, static_cast<quint32>(height));
    PutLe16(bitmap, 8);
    PutLe16(bitmap, static_cast<quint32>(dpi));
    PutLe16(bitmap, static_cast<quint32>(dpi));
    for (int y = 0; y < height; ++y)
        AppendTopBitRuns(bitmap, pixels.constScanLine(y), width);
    PutWpgRecord(out, 0x0B, bitmap);
    PutWpgRecord(out, 0x10, {});
    return out;
}
