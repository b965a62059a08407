#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QtEndian>
#include <cstddef>

// What our own picture writers share: appending numbers in either byte
// order, the PackBits and top-bit run codings, device-independent bitmaps,
// and the pictures brought to one bit, to a palette or, for formats without
// transparency, onto white. For the writers only.

namespace WriterSupport {

inline void PutLe16(QByteArray& out, quint32 value)
{
    out += char(value & 0xFF);
    out += char((value >> 8) & 0xFF);
}

inline void PutLe32(QByteArray& out, quint32 value)
{
    PutLe16(out, value & 0xFFFF);
    PutLe16(out, value >> 16);
}

inline void PutBe16(QByteArray& out, quint32 value)
{
    out += char((value >> 8) & 0xFF);
    out += char(value & 0xFF);
}

inline void PutBe32(QByteArray& out, quint32 value)
{
    PutBe16(out, value >> 16);
    PutBe16(out, value & 0xFFFF);
}

inline void SetLe32(QByteArray& out, qint64 at, quint32 value)
{
    qToLittleEndian<quint32>(value, out.data() + at);
}

inline void SetBe32(QByteArray& out, qint64 at, quint32 value)
{
    qToBigEndian<quint32>(value, out.data() + at);
}

// A row as runs of one repeated byte (three or more) and stretches of
// bytes as they are, neither longer than `longest`; run(count, byte) and
// literal(data, count) append each in the format's own coding.
template <typename Run, typename Literal>
void AppendRuns(const quint8* data, qint64 length, qint64 longest, Run run, Literal literal)
{
    qint64 at = 0;
    while (at < length) {
        qint64 same = 1;
        while (at + same < length && same < longest && data[at + same] == data[at])
            ++same;
        if (same >= 3) {
            run(same, data[at]);
            at += same;
            continue;
        }
        qint64 end = at;
        while (end < length && end - at < longest) {
            if (end + 2 < length && data[end] == data[end + 1] && data[end] == data[end + 2])
                break;
            ++end;
        }
        literal(data + at, end - at);
        at = end;
    }
}

// The picture laid over white, opaque (Format_RGB32).
QImage OverWhite(const QImage& image);

// The samples of an opaque picture, rows from the top, unpadded: one grey
// byte a pixel when grey, else red, green and blue.
QByteArray InterleavedSamples(const QImage& opaque, bool grey);

// PackBits (IFF's ByteRun1, MacPaint): n + 1 literal bytes after a count n
// below 128, one byte repeated 257 - n times after a count above 128.
void AppendPackBits(QByteArray& out, const quint8* data, qint64 length);

// The run coding of CUT and WPG: a count below 128 with the top bit set and
// the byte to repeat, or a count and the bytes as they are.
void AppendTopBitRuns(QByteArray& out, const quint8* data, qint64 length);

// A device-independent bitmap: its header with the colour table (or, at 32
// bits, the masks of a version-4 header naming the alpha), and its rows,
// bottom row first, each padded to 4 bytes. The header holds the picture's
// dots per metre.
struct Dib
{
    QByteArray Info;
    QByteArray Bits;
};

// The picture stored as it comes: Format_Mono and Format_MonoLSB as 1 bit a
// pixel, Format_Indexed8 and Format_Grayscale8 as 8 bits with their colours,
// any other as 24 bits, or as 32 with its alpha when keepAlpha and it has
// an alpha channel.
Dib DibOf(const QImage& picture, bool keepAlpha);

// Row y of a one-bit or Indexed8 picture as bit planes (planes 1 or 8),
// one after the other planeBytes apart, the first plane the lowest bit.
void SplitIntoPlanes(const QImage& pixels, int y, int planes, qint64 planeBytes, quint8* out);

// The picture as one bit a pixel, a set bit black: Format_Mono with the
// colour table black, white reordered so that index 1 is black.
QImage BlackBitsOf(const QImage& image);

// The picture as an Indexed8 picture of at most 256 colours.
QImage IndexedOf(const QImage& image);

// The picture for a format of bit planes: a one-bit picture as
// BlackBitsOf (planes 1), any other as IndexedOf (planes 8).
QImage PlanarPixelsOf(const QImage& image, int& planes);

// The picture scaled down to fit bounds (kept when it fits), keeping its
// proportions.
QImage FittedInto(const QImage& image, QSize bounds);

// The largest icon or cursor (ICO, CUR, and each frame of ANI): a larger
// picture is fitted into it.
inline constexpr QSize kLargestIcon(256, 256);

} // namespace WriterSupport
