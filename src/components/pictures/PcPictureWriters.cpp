#include <QBuffer>
#include <QImageWriter>
#include <algorithm>

#include "components/pictures/RasterWriterSupport.h"
#include "components/pictures/RasterWriters.h"

using namespace WriterSupport;

namespace {

constexpr int kPaletteBlock = 512; // palette entries never straddle a block
constexpr int kPaletteHeaderBytes = 40;

QByteArray BmpOf(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    const QImage pixels = image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32
                                                                        : QImage::Format_RGB32);
    if (!QImageWriter(&buffer, "bmp").write(pixels))
        return {};
    return bytes;
}

// The run coding of CUT and WPG: a count with the top bit set and the byte
// to repeat, or a count and the bytes as they are.
void AppendTopBitRuns(QByteArray& out, const uchar* data, int length)
{
    AppendRuns(
        data, length, 127,
        [&](qint64 count, quint8 byte) {
            out += char(0x80 | count);
            out += char(byte);
        },
        [&](const quint8* bytes, qint64 count) {
            out += char(count);
            out.append(reinterpret_cast<const char*>(bytes), count);
        });
}

// A CUT row: its runs, ended by a zero.
QByteArray CutRow(const uchar* data, int length)
{
    QByteArray out;
    AppendTopBitRuns(out, data, length);
    out += '\0';
    return out;
}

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
    const QByteArray bmp = BmpOf(image);
    if (bmp.size() <= 14)
        return {};
    const QByteArray dib = bmp.mid(14); // a packed bitmap has no file header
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

CutFiles WriteCutPicture(const QImage& image)
{
    if (image.isNull() || image.width() > 0x7FFF || image.height() > 0xFFFF)
        return {};
    const QImage pixels = IndexedOf(image);
    CutFiles files;
    PutLe16(files.Picture, static_cast<quint32>(pixels.width()));
    PutLe16(files.Picture, static_cast<quint32>(pixels.height()));
    PutLe16(files.Picture, 0);
    for (int y = 0; y < pixels.height(); ++y) {
        const QByteArray row = CutRow(pixels.constScanLine(y), pixels.width());
        PutLe16(files.Picture, static_cast<quint32>(row.size()));
        files.Picture += row;
    }

    const QList<QRgb> colours = pixels.colorTable();
    QByteArray& palette = files.Palette;
    palette += "AH";
    PutLe16(palette, 0);   // version
    PutLe16(palette, 0);   // file size, set below
    palette += char(0x0A); // a palette file
    palette += char(0);    // of the plain kind
    PutLe16(palette, 0);   // board
    PutLe16(palette, 0);   // graphics mode
    PutLe16(palette, 255); // largest index
    for (int i = 0; i < 3; ++i)
        PutLe16(palette, 255); // largest red, green, blue
    palette.append(20, ' ');   // palette name
    for (int i = 0; i < 256; ++i) {
        if (kPaletteBlock - palette.size() % kPaletteBlock < 6)
            palette.append(kPaletteBlock - palette.size() % kPaletteBlock, '\0');
        const QRgb colour = i < colours.size() ? colours.at(i) : 0;
        PutLe16(palette, static_cast<quint32>(qRed(colour)));
        PutLe16(palette, static_cast<quint32>(qGreen(colour)));
        PutLe16(palette, static_cast<quint32>(qBlue(colour)));
    }
    qToLittleEndian<quint16>(static_cast<quint16>(palette.size()), palette.data() + 4);
    return files;
}

bool LooksLikeCutPalette(const QByteArray& bytes)
{
    return bytes.size() >= kPaletteHeaderBytes && bytes.startsWith("AH");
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
