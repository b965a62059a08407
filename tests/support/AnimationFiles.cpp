/*
 * Builds small FLIC, icon, cursor, animated cursor and EPS files in memory. Binary numbers of two
 * and four bytes go through LeBytes16 and LeBytes32, so the output is little-endian on any
 * machine. Files are put together from the inside out: the content comes first, then the header
 * whose sizes and offsets are computed from it. Some counts are taken from the caller instead, so
 * that a header can disagree with its content.
 */
#include "support/AnimationFiles.h"

#include <QBuffer>
#include <QtEndian>

QByteArray LeBytes16(quint16 value)
{
    char raw[2];
    qToLittleEndian(value, raw);
    // The length is given because the bytes may contain zeros, which would otherwise end the
    // string early.
    return QByteArray(raw, 2);
}

QByteArray LeBytes32(quint32 value)
{
    char raw[4];
    qToLittleEndian(value, raw);
    return QByteArray(raw, 4);
}

QByteArray FlicChunk(quint16 type, const QByteArray& data)
{
    // The stated size includes the 6 bytes of size and type: 10 bytes of data give 16.
    return LeBytes32(static_cast<quint32>(6 + data.size())) + LeBytes16(type) + data;
}

QByteArray FlicFrame(const QList<QByteArray>& chunks, quint16 delayMs)
{
    QByteArray body;
    for (const QByteArray& chunk : chunks)
        body += chunk;
    // The 16 counts this header: 4 for the size, 2 each for type, chunk count and delay, and 6
    // zero bytes.
    return LeBytes32(static_cast<quint32>(16 + body.size())) + LeBytes16(0xF1FA) +
           LeBytes16(static_cast<quint16>(chunks.size())) + LeBytes16(delayMs) +
           QByteArray(6, '\0') + body;
}

QByteArray FlicFile(int width, int height, quint32 speed, const QList<QByteArray>& frames, bool flc,
                    int statedFrames)
{
    QByteArray body;
    for (const QByteArray& frame : frames)
        body += frame;
    // Starts as zeros, so fields not set below stay 0. Each replacement is as long as what it
    // replaces, which keeps the header at 128 bytes.
    QByteArray header(128, '\0');
    const auto put16 = [&](int at, quint16 v) { header.replace(at, 2, LeBytes16(v)); };
    const auto put32 = [&](int at, quint32 v) { header.replace(at, 4, LeBytes32(v)); };
    put32(0, static_cast<quint32>(128 + body.size()));
    put16(4, flc ? 0xAF12 : 0xAF11);
    put16(6, static_cast<quint16>(statedFrames < 0 ? frames.size() : statedFrames));
    put16(8, static_cast<quint16>(width));
    put16(10, static_cast<quint16>(height));
    put16(12, 8);
    put16(14, 3);
    // The speed sits at offset 16 in both kinds but is four bytes wide in FLC and two in FLI. Only
    // FLC also gets the position of the first frame, 128, right behind this header.
    if (flc) {
        put32(16, speed);
        put32(80, 128);
    } else {
        put16(16, static_cast<quint16>(speed));
    }
    return header + body;
}

QByteArray FlicPalette(const QList<QRgb>& colours)
{
    QByteArray data = LeBytes16(1);
    data += char(0);
    // The count is a single byte, so 256 colours are written as 0. The bytes before it announce
    // one packet that skips no colours.
    data += char(colours.size() == 256 ? 0 : colours.size());
    for (QRgb c : colours) {
        data += char(qRed(c));
        data += char(qGreen(c));
        data += char(qBlue(c));
    }
    return FlicChunk(4, data);
}

QByteArray FlicCopy(const QByteArray& pixels)
{
    return FlicChunk(16, pixels);
}

QByteArray IconFileOf(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "ico");
    return bytes;
}

QByteArray CursorFile(quint16 type, int bits, QPoint entry)
{
    constexpr int kSide = 32;
    const QRgb colours[] = {qRgb(255, 0, 0), qRgb(0, 0, 255)};
    // Part 0 is blue, 1 green and 2 red, the order in which bitmaps store a pixel.
    const auto colourByte = [](QRgb c, int part) {
        return char(part == 0 ? qBlue(c) : part == 1 ? qGreen(c) : qRed(c));
    };
    // The bitmap's header, its height counting the mask below the picture.
    QByteArray dib = LeBytes32(40) + LeBytes32(kSide) + LeBytes32(2 * kSide) + LeBytes16(1) +
                     LeBytes16(static_cast<quint16>(bits)) + QByteArray(24, '\0');
    if (bits <= 8) {
        // The palette is written in full, 16 entries for 4 bits. Those after red and blue are
        // grey, so a misread index shows as a third colour.
        for (int i = 0; i < (1 << bits); ++i) {
            const QRgb c = i < 2 ? colours[i] : qRgb(128, 128, 128);
            dib += colourByte(c, 0);
            dib += colourByte(c, 1);
            dib += colourByte(c, 2);
            dib += '\0';
        }
    }
    // Rows are padded to whole 4-byte units: 32 pixels take 4 bytes at 1 bit, 16 at 4 bits and 96
    // at 24 bits.
    const int stride = (kSide * bits + 31) / 32 * 4;
    // All rows are alike, so it makes no difference that bitmaps store the bottom row first.
    for (int y = 0; y < kSide; ++y) {
        QByteArray row(stride, '\0');
        for (int x = 0; x < kSide; ++x) {
            const int index = x < kSide / 2 ? 0 : 1;
            if (bits <= 8) {
                const int bit = x * bits;
                // The leftmost pixel takes the highest bits. At 4 bits, x = 17 starts at bit 68,
                // which is byte 8 with a shift of 0, the low half; x = 16 has the high half.
                row[bit / 8] = char(row[bit / 8] | (index << (8 - bits - bit % 8)));
                continue;
            }
            for (int part = 0; part < 3; ++part)
                row[x * bits / 8 + part] = colourByte(colours[index], part);
            if (bits == 32)
                row[x * 4 + 3] = char(0xFF);
        }
        dib += row;
    }
    dib += QByteArray((kSide + 31) / 32 * 4 * kSide, '\0'); // the mask: every pixel shown
    QByteArray file = LeBytes16(0) + LeBytes16(type) + LeBytes16(1);
    file += char(kSide);
    file += char(kSide);
    // 2 or 16 colours fit the byte; 256 does not and is written as 0, as are the depths without a
    // palette.
    file += char(bits < 8 ? 1 << bits : 0);
    file += '\0';
    file += LeBytes16(static_cast<quint16>(entry.x())) + LeBytes16(static_cast<quint16>(entry.y()));
    // 22 is where the bitmap starts: 6 bytes of file header and one directory entry of 16.
    file += LeBytes32(static_cast<quint32>(dib.size())) + LeBytes32(22);
    return file + dib;
}

namespace {

QByteArray RiffChunk(const char* tag, const QByteArray& data)
{
    QByteArray chunk = QByteArray(tag, 4) + LeBytes32(static_cast<quint32>(data.size())) + data;
    // Chunks must start at even positions. The padding byte is not part of the stated size: 5
    // bytes of data state 5 but take up 6.
    if (data.size() % 2)
        chunk.append('\0');
    return chunk;
}

QByteArray Words(const QList<quint32>& values)
{
    QByteArray data;
    for (quint32 v : values)
        data += LeBytes32(v);
    return data;
}

} // namespace

QByteArray AnimatedCursorOfIcons(const QList<QByteArray>& icons, quint32 frameCount, quint32 steps,
                                 quint32 rate, const QList<quint32>& sequence,
                                 const QList<quint32>& rates)
{
    // 36 is the length of these nine 4-byte fields. The last holds flags: 1 says the frames are
    // icons, and 3 adds that a sequence chunk is present.
    const QByteArray header = LeBytes32(36) + LeBytes32(frameCount) + LeBytes32(steps) +
                              LeBytes32(0) + LeBytes32(0) + LeBytes32(32) + LeBytes32(1) +
                              LeBytes32(rate) + LeBytes32(sequence.isEmpty() ? 1 : 3);
    // The list's type name is part of its data, so the LIST size counts these four bytes too.
    QByteArray frames("fram");
    for (const QByteArray& icon : icons)
        frames += RiffChunk("icon", icon);
    QByteArray body = QByteArray("ACON") + RiffChunk("anih", header);
    if (!rates.isEmpty())
        body += RiffChunk("rate", Words(rates));
    if (!sequence.isEmpty())
        body += RiffChunk("seq ", Words(sequence));
    body += RiffChunk("LIST", frames);
    return QByteArray("RIFF") + LeBytes32(static_cast<quint32>(body.size())) + body;
}

QByteArray AnimatedCursorFile(const QList<QImage>& frames, quint32 rate,
                              const QList<quint32>& sequence, const QList<quint32>& rates)
{
    QList<QByteArray> icons;
    for (const QImage& frame : frames)
        icons << IconFileOf(frame);
    // With a sequence there is one step for each of its entries, so frames can repeat: two frames
    // with the sequence 0, 1, 0 make three steps.
    const quint32 steps =
        static_cast<quint32>(sequence.isEmpty() ? frames.size() : sequence.size());
    return AnimatedCursorOfIcons(icons, static_cast<quint32>(frames.size()), steps, rate, sequence,
                                 rates);
}

QByteArray EpsWithPreview(const QByteArray& postscript, const QImage& preview)
{
    QByteArray tiff;
    if (!preview.isNull()) {
        QBuffer buffer(&tiff);
        buffer.open(QIODevice::WriteOnly);
        preview.save(&buffer, "tiff");
    }
    // The header is 30 bytes: a 4-byte mark, six 4-byte numbers and the final 2 bytes. A program
    // of 100 bytes therefore puts the TIFF at 130. Without a preview, both its offset and its
    // length are written as 0.
    const quint32 psAt = 30;
    const quint32 tiffAt = psAt + static_cast<quint32>(postscript.size());
    return QByteArray("\xC5\xD0\xD3\xC6", 4) + LeBytes32(psAt) +
           LeBytes32(static_cast<quint32>(postscript.size())) + LeBytes32(0) + LeBytes32(0) +
           LeBytes32(tiff.isEmpty() ? 0 : tiffAt) + LeBytes32(static_cast<quint32>(tiff.size())) +
           LeBytes16(0xFFFF) + postscript + tiff;
}

QByteArray RedBoxEps(int width, int height)
{
    // arg() fills only the numbered places, so the doubled percent signs stay as PostScript needs
    // them. The box starts at 100, 100: a size of 40 x 20 gives the bounds 100 100 140 120 and a
    // blue part of 20 x 10. Blue is drawn last, over the red, and PostScript measures upwards from
    // the bottom, which puts it at the lower left.
    return QStringLiteral("%!PS-Adobe-3.0 EPSF-3.0\n"
                          "%%BoundingBox: 100 100 %1 %2\n"
                          "%%EndComments\n"
                          "1 0 0 setrgbcolor 100 100 %3 %4 rectfill\n"
                          "0 0 1 setrgbcolor 100 100 %5 %6 rectfill\n"
                          "showpage\n%%EOF\n")
        .arg(100 + width)
        .arg(100 + height)
        .arg(width)
        .arg(height)
        .arg(width / 2)
        .arg(height / 2)
        .toLatin1();
}
