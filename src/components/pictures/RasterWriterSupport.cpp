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
            samples += char(qRed(row[x]));
            if (!grey) {
                samples += char(qGreen(row[x]));
                samples += char(qBlue(row[x]));
            }
        }
    }
    return samples;
}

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
    for (int x = 0; x < pixels.width(); ++x)
        for (int p = 0; p < planes; ++p)
            if (row[x] & (1 << p))
                out[p * planeBytes + (x >> 3)] |= quint8(0x80 >> (x & 7));
}

QImage BlackBitsOf(const QImage& image)
{
    QImage source = image;
    if (source.format() != QImage::Format_Mono && source.hasAlphaChannel()) {
        // Clear parts show as the paper they are drawn on.
        QImage opaque(source.size(), QImage::Format_RGB32);
        opaque.fill(Qt::white);
        QPainter painter(&opaque);
        painter.drawImage(0, 0, source);
        painter.end();
        source = opaque;
    }
    QImage bits = ConvertToBits(source, 1);
    if (bits.colorCount() < 2)
        bits.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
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
    return image.scaled(bounds, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

} // namespace WriterSupport
