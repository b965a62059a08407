/*
 * Brings pictures into the shapes the file writers store: flat samples, run-coded rows,
 * device-independent bitmaps, bit planes and palettes. The functions keep no state and either
 * return new data or append to the caller's array. For planar formats the order matters:
 * PlanarPixelsOf picks the layout and the number of planes, SplitIntoPlanes then cuts each row
 * with that same number, and a run coder can pack the result.
 */
#include "components/pictures/RasterWriterSupport.h"

#include <QPainter>
#include <algorithm>
#include <cstring>

#include "components/pictures/ImagingEngine.h"

namespace WriterSupport {

QImage OverWhite(const QImage& image)
{
    QImage flat(image.size(), QImage::Format_RGB32);
    flat.fill(Qt::white);
    QPainter painter(&flat);
    painter.drawImage(0, 0, image);
    return flat;
}

QByteArray InterleavedSamples(const QImage& opaque, bool grey)
{
    const QImage rgb = opaque.convertToFormat(QImage::Format_RGB32);
    QByteArray samples;
    samples.reserve(qsizetype(rgb.width()) * rgb.height() * (grey ? 1 : 3));
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x) {
            // For grey output the red sample stands for the pixel, which is exact when the three
            // channels are equal, as they are after converting a grey picture.
            samples += char(qRed(row[x]));
            if (!grey) {
                samples += char(qGreen(row[x]));
                samples += char(qBlue(row[x]));
            }
        }
    }
    return samples;
}

// Runs and literals stop at 128 so that their counts fit one byte. A run of 3 is written as 254
// and one of 128 as 129, while literals of 1 to 128 bytes get 0 to 127. The count byte 128 is thus
// never produced.
void AppendPackBits(QByteArray& out, const quint8* data, qint64 length)
{
    AppendRuns(
        data, length, 128,
        [&](qint64 count, quint8 byte) {
            out += char(257 - count);
            out += char(byte);
        },
        [&](const quint8* bytes, qint64 count) {
            out += char(count - 1);
            out.append(reinterpret_cast<const char*>(bytes), count);
        });
}

// The count has seven bits, hence the limit of 127: five equal bytes start with 0x85, five literal
// ones with 0x05. AppendRuns passes on at least one byte each time, so no count of zero is
// written.
void AppendTopBitRuns(QByteArray& out, const quint8* data, qint64 length)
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

// Settles depth, pixel layout and colour table first, since the header, row size and copy loop
// below all depend on them. At 24 and 32 bits the table stays empty, which makes the colour count
// in the header 0.
Dib DibOf(const QImage& picture, bool keepAlpha)
{
    int bits = 24;
    QImage image;
    QList<QRgb> table;
    switch (picture.format()) {
    case QImage::Format_Mono:
    case QImage::Format_MonoLSB:
        bits = 1;
        image = picture.convertToFormat(QImage::Format_Mono);
        table = image.colorTable();
        if (table.size() != 2)
            table = {qRgb(0, 0, 0), qRgb(255, 255, 255)};
        break;
    case QImage::Format_Indexed8:
        bits = 8;
        image = picture;
        table = image.colorTable();
        break;
    case QImage::Format_Grayscale8:
        bits = 8;
        image = picture;
        for (int i = 0; i < 256; ++i)
            table.append(qRgb(i, i, i));
        break;
    default:
        if (keepAlpha && picture.hasAlphaChannel()) {
            bits = 32;
            image = picture.convertToFormat(QImage::Format_ARGB32);
        } else {
            image = picture.convertToFormat(QImage::Format_RGB32);
        }
        break;
    }
    const int width = image.width();
    const int height = image.height();
    // Rounded up to 4 bytes: 10 pixels at 24 bits need 30 bytes and get (240 + 31) / 32 * 4 = 32.
    const qsizetype rowBytes = (qsizetype(width) * bits + 31) / 32 * 4;

    Dib dib;
    QByteArray& info = dib.Info;
    const bool masked = bits == 32;
    PutLe32(info, masked ? 108 : 40); // a version-4 header names the alpha mask
    PutLe32(info, quint32(width));
    PutLe32(info, quint32(height)); // positive: bottom row first
    PutLe16(info, 1);
    PutLe16(info, quint32(bits));
    PutLe32(info, masked ? 3 : 0); // bit fields, or plain
    PutLe32(info, quint32(rowBytes * height));
    PutLe32(info, quint32(std::max(image.dotsPerMeterX(), 0)));
    PutLe32(info, quint32(std::max(image.dotsPerMeterY(), 0)));
    PutLe32(info, quint32(table.size()));
    PutLe32(info, 0);
    // These fields fill the longer header: 40 bytes so far, 16 of masks, 4 for the colour space
    // and 48 of zeros make the 108 announced at its start.
    if (masked) {
        for (const quint32 mask : {0x00FF0000u, 0x0000FF00u, 0x000000FFu, 0xFF000000u})
            PutLe32(info, mask);
        PutLe32(info, 0x73524742);   // sRGB
        for (int i = 0; i < 12; ++i) // no end points or gamma
            PutLe32(info, 0);
    }
    for (const QRgb colour : std::as_const(table)) {
        info += char(qBlue(colour));
        info += char(qGreen(colour));
        info += char(qRed(colour));
        info += '\0';
    }

    dib.Bits = QByteArray(rowBytes * height, '\0');
    for (int y = 0; y < height; ++y) {
        // Turns the rows upside down: with a height of 3, row 0 goes to place 2. The array was
        // filled with zeros, so the padding stays zero.
        char* out = dib.Bits.data() + qsizetype(height - 1 - y) * rowBytes;
        const uchar* in = image.constScanLine(y);
        if (bits <= 8) {
            // Only the picture's own bits: the rest of a row in memory is
            // undefined, and the file would differ from save to save.
            const qsizetype used = (qsizetype(width) * bits + 7) / 8;
            std::memcpy(out, in, size_t(used));
            // At width 10 the row uses 2 bytes and the mask 0xFF << 6 keeps the top two bits of
            // the second.
            if (bits == 1 && width % 8 != 0)
                out[used - 1] = char(out[used - 1] & (0xFF << (8 - width % 8)));
            continue;
        }
        const auto* pixels = reinterpret_cast<const QRgb*>(in);
        for (int x = 0; x < width; ++x) {
            const QRgb p = pixels[x];
            if (bits == 32) {
                qToLittleEndian<quint32>(p, out + 4 * x); // B, G, R, A
            } else {
                out[3 * x] = char(qBlue(p));
                out[3 * x + 1] = char(qGreen(p));
                out[3 * x + 2] = char(qRed(p));
            }
        }
    }
    return dib;
}

// The caller's buffer must hold planeBytes * planes bytes, and planeBytes must be at least (width
// + 7) / 8. All of it is cleared first, because the loop below only sets bits and any padding has
// to be zero.
void SplitIntoPlanes(const QImage& pixels, int y, int planes, qint64 planeBytes, quint8* out)
{
    const uchar* row = pixels.constScanLine(y);
    std::memset(out, 0, static_cast<size_t>(planeBytes * planes));
    if (planes == 1) {
        const int width = pixels.width();
        std::memcpy(out, row, static_cast<size_t>((width + 7) / 8));
        if (width & 7) // the bits past the picture's edge are undefined
            out[(width - 1) / 8] &= quint8(0xFF << (8 - (width & 7)));
        return;
    }
    // The leftmost pixel is the top bit of a byte. Value 5 at x = 10 sets bit 0x20 in byte 1 of
    // planes 0 and 2.
    for (int x = 0; x < pixels.width(); ++x)
        for (int p = 0; p < planes; ++p)
            if (row[x] & (1 << p))
                out[p * planeBytes + (x >> 3)] |= quint8(0x80 >> (x & 7));
}

// The result may have come with either colour at index 1, so the table decides whether the bits
// must be turned over. A one-bit source is not laid over white, even if its colours have alpha.
QImage BlackBitsOf(const QImage& image)
{
    QImage source = image;
    // Clear parts show as the paper they are drawn on.
    if (source.format() != QImage::Format_Mono && source.hasAlphaChannel())
        source = OverWhite(source);
    QImage bits = ConvertToBits(source, 1);
    if (bits.colorCount() < 2)
        bits.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    // Inverting the bits and swapping the two colours cancel out, so each pixel keeps its colour
    // while index 1 becomes the darker one. Equal greys are left alone.
    if (qGray(bits.color(1)) > qGray(bits.color(0))) {
        bits.invertPixels();
        bits.setColorTable({bits.color(1), bits.color(0)});
    }
    return bits;
}

QImage IndexedOf(const QImage& image)
{
    if (image.format() == QImage::Format_Indexed8)
        return image;
    const QImage reduced = ConvertToBits(image, 8);
    if (reduced.format() == QImage::Format_Indexed8)
        return reduced;
    // Grey or one bit: no more than 256 colours, which Qt keeps exactly.
    return reduced.convertToFormat(QImage::Format_Indexed8);
}

// `planes` is an output that belongs with the returned picture: pass both to SplitIntoPlanes,
// which reads one-bit rows for 1 and a byte a pixel for 8.
QImage PlanarPixelsOf(const QImage& image, int& planes)
{
    const bool mono =
        image.format() == QImage::Format_Mono || image.format() == QImage::Format_MonoLSB;
    planes = mono ? 1 : 8;
    return mono ? BlackBitsOf(image) : IndexedOf(image);
}

QImage FittedInto(const QImage& image, QSize bounds)
{
    if (image.width() <= bounds.width() && image.height() <= bounds.height())
        return image;
    // The tighter side decides: 512 by 128 into 256 by 256 becomes 256 by 64.
    return image.scaled(bounds, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

} // namespace WriterSupport
