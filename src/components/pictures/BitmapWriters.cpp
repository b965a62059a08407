/*
 * Writes single pictures in three old formats, MSP, GEM and MacPaint, each built in memory with
 * its own run coding. MSP and MacPaint reduce the picture to one bit a pixel, while GEM splits it
 * into bit planes and adds a palette when there is more than one plane. MSP and GEM refuse
 * pictures too large for their size fields; MacPaint fits any picture onto its fixed page. Refused
 * pictures give an empty array.
 */
#include <QPainter>
#include <algorithm>
#include <cstring>

#include "components/pictures/RasterWriterSupport.h"
#include "components/pictures/RasterWriters.h"

using namespace WriterSupport;

namespace {

constexpr int kLargestSide = 0xFFFF; // the formats' sizes are 16-bit fields

// True for a null image too, so the writers need no further check for one.
bool TooLarge(const QImage& image)
{
    return image.isNull() || image.width() > kLargestSide || image.height() > kLargestSide;
}

// MSP's run coding: 00, a count and the byte to repeat; or a count of the
// bytes that follow as they are.
void AppendMspRow(QByteArray& out, const quint8* data, qint64 length)
{
    // Counts are stored in one byte, hence the limit of 255.
    AppendRuns(
        data, length, 255,
        [&](qint64 count, quint8 byte) {
            out += char(0);
            out += char(count);
            out += char(byte);
        },
        [&](const quint8* bytes, qint64 count) {
            out += char(count);
            out.append(reinterpret_cast<const char*>(bytes), count);
        });
}

// One plane's row in GEM's coding: runs of clear or set bytes, the rest
// as literal runs.
void AppendGemRow(QByteArray& out, const quint8* data, qint64 length)
{
    qint64 at = 0;
    while (at < length) {
        const quint8 first = data[at];
        // A solid run takes one byte: the top bit says set or clear, the low seven hold the count.
        // Five bytes of 0xFF become 0x85, five of 0x00 become 0x05.
        if (first == 0x00 || first == 0xFF) {
            qint64 run = 1;
            // At 127 the count still fits in seven bits. As a run has at least one byte, its code
            // cannot be 0x80, which introduces literals.
            while (at + run < length && run < 127 && data[at + run] == first)
                ++run;
            out += char((first ? 0x80 : 0x00) | run);
            at += run;
            continue;
        }
        qint64 end = at;
        // The byte at the start is not solid, so the stretch is never empty. It ends at the next
        // solid byte, which starts a run of its own.
        while (end < length && end - at < 255 && data[end] != 0x00 && data[end] != 0xFF)
            ++end;
        out += char(0x80);
        out += char(end - at);
        out.append(reinterpret_cast<const char*>(data + at), end - at);
        at = end;
    }
}

// The size of a pixel in thousandths of a millimetre: 3780 dots a metre give 265. An unknown
// resolution gives 85.
int MicronsOf(int dotsPerMeter)
{
    return dotsPerMeter > 0 ? std::clamp(qRound(1e6 / dotsPerMeter), 1, 0xFFFF) : 85;
}

} // namespace

QByteArray WriteMspPicture(const QImage& image)
{
    if (TooLarge(image))
        return {};
    QImage bits = BlackBitsOf(image);
    bits.invertPixels(); // a set bit is white
    const int width = bits.width();
    const int height = bits.height();
    // Rounded up to whole bytes: a width of 10 takes 2.
    const qint64 lineBytes = (width + 7) / 8;
    QByteArray out;
    const quint16 words[12] = {0x694C, 0x536E, quint16(width), quint16(height), 1, 1,
                               1,      1,      quint16(width), quint16(height), 0, 0};
    quint16 checksum = 0;
    for (quint16 word : words) {
        PutLe16(out, word);
        // With the checksum appended, all thirteen words combine to 0 under exclusive or.
        checksum ^= word;
    }
    PutLe16(out, checksum);
    // Fills the header up to 32 bytes: 24 of words, 2 of checksum and these 6.
    out.append(6, '\0');
    QByteArray rows;
    QByteArray lengths;
    // The table of coded row lengths comes before the rows in the file, so the two are collected
    // apart and joined at the end.
    for (int y = 0; y < height; ++y) {
        const qint64 before = rows.size();
        AppendMspRow(rows, bits.constScanLine(y), lineBytes);
        PutLe16(lengths, static_cast<quint32>(rows.size() - before));
    }
    return out + lengths + rows;
}

QByteArray WriteGemPicture(const QImage& image)
{
    if (TooLarge(image))
        return {};
    int planes = 0;
    const QImage pixels = PlanarPixelsOf(image, planes);
    const bool mono = planes == 1;
    const int width = pixels.width();
    const int height = pixels.height();
    const qint64 planeBytes = (width + 7) / 8;

    QByteArray out;
    // The header's length in 16-bit words: 8 basic ones, then 3 for the XIMG mark and its colour
    // model, then three for each of 256 colours, 779 in all.
    const int headerWords = mono ? 8 : 8 + 3 + 3 * 256;
    for (int word : {1, headerWords, planes, 1, MicronsOf(image.dotsPerMeterX()),
                     MicronsOf(image.dotsPerMeterY()), width, height})
        PutBe16(out, static_cast<quint32>(word));
    if (!mono) {
        out += "XIMG";
        PutBe16(out, 0); // red, green, blue, each 0 to 1000
        const QList<QRgb> colours = pixels.colorTable();
        for (int i = 0; i < 256; ++i) {
            // The palette always has 256 entries in the file; missing colours are written as
            // black.
            const QRgb colour = i < colours.size() ? colours.at(i) : 0;
            for (int part : {qRed(colour), qGreen(colour), qBlue(colour)})
                PutBe16(out, static_cast<quint32>(qRound(part * 1000.0 / 255)));
        }
    }

    QByteArray line(planeBytes * planes, '\0');
    QByteArray previous;
    QByteArray coded;
    int repeats = 0;
    // Writes the row held back, preceded by a repeat count when it stands for more than one.
    const auto flush = [&] {
        if (repeats > 1) {
            // The length is given because the text begins with zero bytes, which would otherwise
            // end it at once.
            out.append("\0\0\xFF", 3);
            out += char(repeats);
        }
        out += coded;
    };
    for (int y = 0; y < height; ++y) {
        auto* planar = reinterpret_cast<quint8*>(line.data());
        SplitIntoPlanes(pixels, y, planes, planeBytes, planar);
        // Equal rows are only counted. The count is one byte, so 300 equal rows are written as
        // groups of 255 and 45.
        if (repeats > 0 && repeats < 255 && line == previous) {
            ++repeats;
            continue;
        }
        if (repeats > 0)
            flush();
        coded.clear();
        // Planes are coded one by one, so a run does not cross from one plane into the next.
        for (int p = 0; p < planes; ++p)
            AppendGemRow(coded, planar + p * planeBytes, planeBytes);
        previous = line;
        repeats = 1;
    }
    // The last group is still held back when the loop ends. A picture that is not null has at
    // least one row, so there is something to write.
    flush();
    return out;
}

QByteArray WriteMacPaintPicture(const QImage& image)
{
    constexpr int kWidth = 576;
    constexpr int kHeight = 720;
    if (image.isNull())
        return {};
    QImage page(kWidth, kHeight, QImage::Format_RGB32);
    // A picture of other proportions leaves part of the page uncovered, and that part is to be
    // white.
    page.fill(Qt::white);
    {
        const QImage fitted = FittedInto(image, QSize(kWidth, kHeight));
        QPainter painter(&page);
        painter.drawImage(0, 0,
                          fitted.format() == QImage::Format_Mono
                              ? fitted.convertToFormat(QImage::Format_RGB32)
                              : fitted);
    }
    // A picture already of one bit stays exact; others are dithered.
    const bool mono =
        image.format() == QImage::Format_Mono || image.format() == QImage::Format_MonoLSB;
    // Thresholding keeps pure black and white as they are, where dithering a converted page is
    // meant for pictures with shades.
    const QImage bits =
        BlackBitsOf(mono ? page.convertToFormat(QImage::Format_Mono, Qt::ThresholdDither) : page);
    QByteArray out(512, '\0'); // version 0: no fill patterns
    // Each row of 72 bytes is packed by itself, and all 720 are written however small the picture
    // was.
    for (int y = 0; y < kHeight; ++y)
        AppendPackBits(out, bits.constScanLine(y), kWidth / 8);
    return out;
}
