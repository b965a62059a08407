/*
 * Prepares pictures for formats without transparency: one step flattens onto white, the other
 * unpacks the opaque result into tightly packed sample bytes.
 */
#include "components/pictures/WriterSupport.h"

#include <QPainter>

QImage OverWhite(const QImage& image)
{
    QImage flat(image.size(), QImage::Format_RGB32);
    // A new QImage's pixels are uninitialised, so the fill must precede the painting.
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
            // Red alone serves as the grey value, without weighting: pure red would give 255, so
            // colour pictures must be made grey beforehand.
            samples += char(qRed(row[x]));
            if (!grey) {
                samples += char(qGreen(row[x]));
                samples += char(qBlue(row[x]));
            }
        }
    }
    return samples;
}
