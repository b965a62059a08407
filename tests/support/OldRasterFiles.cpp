/*
 * Encodes pictures into old raster formats in memory. A line of pixels first becomes bytes, mostly
 * through PlaneRow, one bit plane at a time; a run coder (MspRow, ByteRun1 or GemRow) may then
 * shorten it, and the public function sets the headers before it. The coders share RunAt and see a
 * single row of one plane at a time, so no run crosses into the next row. Repeated lines are
 * handled apart from that, in GemImg. SampleValues makes indexed pictures to feed the writers.
 */
#include "support/OldRasterFiles.h"

#include <QtEndian>
#include <cmath>

namespace OldRasterFiles {
namespace {

QByteArray Le16(int value)
{
    char raw[2];
    qToLittleEndian(static_cast<quint16>(value), raw);
    return QByteArray(raw, 2);
}

QByteArray Be16(int value)
{
    char raw[2];
    qToBigEndian(static_cast<quint16>(value), raw);
    return QByteArray(raw, 2);
}

QByteArray Be32(quint32 value)
{
    char raw[4];
    qToBigEndian(value, raw);
    return QByteArray(raw, 4);
}

// Bit plane `plane` of line y, the leftmost pixel in the top bit, padded
// with zeros to rowBytes.
QByteArray PlaneRow(const QImage& values, int y, int plane, qsizetype rowBytes)
{
    QByteArray row(rowBytes, '\0');
    // rowBytes must hold the whole width, or the index runs past the row. Pixel 10, for example,
    // sets 0x80 >> 2 = 0x20 in byte 1.
    for (int x = 0; x < values.width(); ++x)
        if ((values.pixelIndex(x, y) >> plane) & 1)
            row[x >> 3] = static_cast<char>(row[x >> 3] | (0x80 >> (x & 7)));
    return row;
}

// Length of the run of equal bytes that starts at `at`, between 1 and most; `at` must lie inside
// bytes.
qsizetype RunAt(const QByteArray& bytes, qsizetype at, qsizetype most)
{
    qsizetype run = 1;
    while (at + run < bytes.size() && run < most && bytes[at + run] == bytes[at])
        ++run;
    return run;
}

// Runs of three or more as a zero, a count and the byte; the rest as a
// count and the bytes.
QByteArray MspRow(const QByteArray& row)
{
    // 05 05 05 05 07 becomes 00 04 05 for the run and 01 07 for the rest. Runs and literals stop
    // at 255 because each count is one byte.
    QByteArray out;
    qsizetype i = 0;
    while (i < row.size()) {
        const qsizetype run = RunAt(row, i, 255);
        if (run >= 3) {
            out += '\0';
            out += static_cast<char>(run);
            out += row[i];
            i += run;
            continue;
        }
        qsizetype n = 0;
        // Literals end where a run of three starts. The run at i was found shorter than that, so n
        // is at least 1: the outer loop moves on, and no literal count is 0, which would read as
        // the mark of a run.
        while (i + n < row.size() && n < 255 && RunAt(row, i + n, 3) < 3)
            ++n;
        out += static_cast<char>(n);
        out += row.mid(i, n);
        i += n;
    }
    return out;
}

// Signed count bytes: 1 - run before a repeated byte, n - 1 before literals. AA AA AA AA BB
// becomes FD AA 00 BB. With both capped at 128 the counts stay within -127 and 127, which keeps
// clear of -128, a code that stands for nothing in ByteRun1.
QByteArray ByteRun1(const QByteArray& row)
{
    QByteArray out;
    qsizetype i = 0;
    while (i < row.size()) {
        const qsizetype run = RunAt(row, i, 128);
        if (run >= 3) {
            out += static_cast<char>(1 - run);
            out += row[i];
            i += run;
            continue;
        }
        qsizetype n = 0;
        while (i + n < row.size() && n < 128 && RunAt(row, i + n, 3) < 3)
            ++n;
        out += static_cast<char>(n - 1);
        out += row.mid(i, n);
        i += n;
    }
    return out;
}

// One plane's row: solid runs of 00 or FF bytes, repeats of a two-byte
// pattern, and literal strings between them.
QByteArray GemRow(const QByteArray& row)
{
    // The length of a solid run, or 0 for none. The cap of 127 leaves the top bit free to tell FF
    // from 00, so three FF bytes are coded as 83. A single 00 or FF already counts, and as the
    // length is never 0 here, the code cannot be taken for the 00 and 80 that mark patterns and
    // literals.
    const auto solidAt = [&](qsizetype at) {
        return (row[at] == '\0' || row[at] == '\xFF') ? RunAt(row, at, 127) : 0;
    };
    // Counts how often the two bytes at `at` stand in a row, the first time included; fewer than
    // two is no pattern. 12 34 12 34 12 34 gives 3 and is coded as 00 03 12 34.
    const auto patternAt = [&](qsizetype at) {
        qsizetype count = 0;
        while (at + 2 * (count + 1) <= row.size() && count < 255 &&
               row.mid(at + 2 * count, 2) == row.mid(at, 2))
            ++count;
        return count >= 2 ? count : 0;
    };
    QByteArray out;
    qsizetype i = 0;
    while (i < row.size()) {
        if (const qsizetype solid = solidAt(i)) {
            out += static_cast<char>((row[i] == '\0' ? 0x00 : 0x80) | solid);
            i += solid;
        } else if (const qsizetype pattern = patternAt(i)) {
            out += '\0';
            out += static_cast<char>(pattern);
            out += row.mid(i, 2);
            i += 2 * pattern;
        } else {
            qsizetype n = 0;
            // Both tests have just failed at i, so at least one byte is taken and the loop goes
            // on.
            while (i + n < row.size() && n < 255 && !solidAt(i + n) && !patternAt(i + n))
                ++n;
            out += '\x80';
            out += static_cast<char>(n);
            out += row.mid(i, n);
            i += n;
        }
    }
    return out;
}

QByteArray ColourMap(const QImage& values)
{
    QByteArray map;
    for (const QRgb colour : values.colorTable()) {
        map += static_cast<char>(qRed(colour));
        map += static_cast<char>(qGreen(colour));
        map += static_cast<char>(qBlue(colour));
    }
    return map;
}

// The twenty bytes of a BMHD chunk. The chain has to start from a QByteArray: two chars added by
// themselves would be summed as numbers, not joined.
QByteArray BitmapHeader(const QSize size, int planes, bool withMask, bool packed)
{
    return Be16(size.width()) + Be16(size.height()) + Be16(0) + Be16(0) + char(planes) +
           char(withMask ? 1 : 0) + char(packed ? 1 : 0) + char(0) + Be16(0) + char(10) + char(11) +
           Be16(size.width()) + Be16(size.height());
}

QByteArray Form(const char* type, const QByteArray& chunks)
{
    // The 4 counts the form type, which must be four letters. The chunks come padded from
    // IffChunk, so the total is even without a pad here.
    return QByteArray("FORM") + Be32(static_cast<quint32>(4 + chunks.size())) + type + chunks;
}

} // namespace

QByteArray IffChunk(const char* tag, const QByteArray& data)
{
    // Exactly four bytes of tag are read. The length leaves out the pad byte that may follow the
    // data.
    QByteArray chunk = QByteArray(tag, 4) + Be32(static_cast<quint32>(data.size())) + data;
    if (data.size() % 2)
        chunk += '\0';
    return chunk;
}

QByteArray Msp(const QImage& values, bool packed)
{
    const int width = values.width();
    const int height = values.height();
    const int words[] = {packed ? 0x694C : 0x6144,
                         packed ? 0x536E : 0x4D6E,
                         width,
                         height,
                         1,
                         1,
                         1,
                         1,
                         width,
                         height,
                         0,
                         0};
    QByteArray bytes;
    int checksum = 0;
    for (const int word : words) {
        bytes += Le16(word);
        // With the checksum appended, the XOR of all thirteen words is 0. Six zero bytes then fill
        // the header to 32.
        checksum ^= word;
    }
    bytes += Le16(checksum) + QByteArray(6, '\0');
    const qsizetype lineBytes = (width + 7) / 8;
    if (!packed) {
        for (int y = 0; y < height; ++y)
            bytes += PlaneRow(values, y, 0, lineBytes);
        return bytes;
    }
    // The coded rows wait here while their lengths go straight into bytes, so the table is
    // complete before the first row.
    QByteArray rows;
    for (int y = 0; y < height; ++y) {
        const QByteArray row = MspRow(PlaneRow(values, y, 0, lineBytes));
        bytes += Le16(static_cast<int>(row.size()));
        rows += row;
    }
    return bytes + rows;
}

QByteArray GemImg(const QImage& values, int planes, bool withPalette)
{
    const int colours = 1 << planes;
    // The header's length in 16-bit words: 8 fixed ones, then 2 for "XIMG", 1 for the zero after
    // it and 3 a colour. Four planes give 11 + 48 = 59.
    const int headerWords = withPalette ? 11 + 3 * colours : 8;
    // The fourth word, 2, is the pattern length in bytes and must match the pairs that GemRow
    // codes.
    QByteArray bytes = Be16(1) + Be16(headerWords) + Be16(planes) + Be16(2) + Be16(85) + Be16(85) +
                       Be16(values.width()) + Be16(values.height());
    if (withPalette) {
        bytes += QByteArray("XIMG") + Be16(0);
        for (int i = 0; i < colours; ++i) {
            // A short colour table is filled up with black, since the header length counts 1 <<
            // planes entries. Parts are scaled from 0..255 to 0..1000, so 128 becomes 502.
            const QRgb c = i < values.colorCount() ? values.color(i) : qRgb(0, 0, 0);
            for (const int part : {qRed(c), qGreen(c), qBlue(c)})
                bytes += Be16(static_cast<int>(std::lround(part * 1000.0 / 255)));
        }
    }
    const qsizetype rowBytes = (values.width() + 7) / 8;
    QByteArray previous;
    int y = 0;
    while (y < values.height()) {
        QByteArray line;
        for (int p = 0; p < planes; ++p)
            line += PlaneRow(values, y, p, rowBytes);
        // Lines equal to this one are sent once, with their count.
        int same = 1;
        // The count is a single byte, so 300 equal lines go out as groups of 255 and 45.
        while (y + same < values.height() && same < 255) {
            QByteArray next;
            for (int p = 0; p < planes; ++p)
                next += PlaneRow(values, y + same, p, rowBytes);
            if (next != line)
                break;
            ++same;
        }
        // Stands once before the first plane and holds for all planes of the line. The explicit
        // length 3 is needed because the string starts with zero bytes.
        if (same > 1)
            bytes += QByteArray("\0\0\xFF", 3) + char(same);
        for (int p = 0; p < planes; ++p)
            bytes += GemRow(line.mid(p * rowBytes, rowBytes));
        y += same;
    }
    return bytes;
}

QByteArray Ilbm(const QImage& values, int planes, bool packed, quint32 viewportMode, bool withMask)
{
    // Rows are padded to whole 16-bit words: a width of 17 takes 4 bytes.
    const qsizetype rowBytes = (values.width() + 15) / 16 * 2;
    QByteArray body;
    for (int y = 0; y < values.height(); ++y) {
        // The mask row comes after the colour planes of its line and is not counted in the
        // header's planes. Its 55 bytes set every second pixel, from x = 1 on.
        for (int p = 0; p < planes + (withMask ? 1 : 0); ++p) {
            const QByteArray row =
                p < planes ? PlaneRow(values, y, p, rowBytes) : QByteArray(rowBytes, '\x55');
            body += packed ? ByteRun1(row) : row;
        }
    }
    QByteArray chunks = IffChunk("BMHD", BitmapHeader(values.size(), planes, withMask, packed));
    if (values.colorCount() > 0)
        chunks += IffChunk("CMAP", ColourMap(values));
    if (viewportMode)
        chunks += IffChunk("CAMG", Be32(viewportMode));
    return Form("ILBM", chunks + IffChunk("BODY", body));
}

QByteArray IlbmTrueColour(const QImage& picture, bool packed, bool withAlpha)
{
    const QImage rgb = picture.convertToFormat(QImage::Format_ARGB32);
    const int planes = withAlpha ? 32 : 24;
    const qsizetype rowBytes = (rgb.width() + 15) / 16 * 2;
    QByteArray body;
    for (int y = 0; y < rgb.height(); ++y) {
        for (int p = 0; p < planes; ++p) {
            QByteArray row(rowBytes, '\0');
            for (int x = 0; x < rgb.width(); ++x) {
                const QRgb c = rgb.pixel(x, y);
                // Each colour part takes eight planes, lowest bit first: plane 10 is bit 2 of
                // green.
                const int part = p < 8    ? qRed(c)
                                 : p < 16 ? qGreen(c)
                                 : p < 24 ? qBlue(c)
                                          : qAlpha(c);
                if ((part >> (p % 8)) & 1)
                    row[x >> 3] = static_cast<char>(row[x >> 3] | (0x80 >> (x & 7)));
            }
            body += packed ? ByteRun1(row) : row;
        }
    }
    return Form("ILBM", IffChunk("BMHD", BitmapHeader(rgb.size(), planes, false, packed)) +
                            IffChunk("BODY", body));
}

QByteArray IffChunky(const QImage& values, bool packed)
{
    // One byte a pixel, padded to an even count: a width of 5 takes 6 bytes.
    const qsizetype rowBytes = (values.width() + 1) / 2 * 2;
    QByteArray body;
    for (int y = 0; y < values.height(); ++y) {
        QByteArray row(rowBytes, '\0');
        for (int x = 0; x < values.width(); ++x)
            row[x] = static_cast<char>(values.pixelIndex(x, y));
        body += packed ? ByteRun1(row) : row;
    }
    return Form("PBM ", IffChunk("BMHD", BitmapHeader(values.size(), 8, false, packed)) +
                            IffChunk("CMAP", ColourMap(values)) + IffChunk("BODY", body));
}

QImage SampleValues(int width, int height, int colours)
{
    QImage values(width, height, QImage::Format_Indexed8);
    QList<QRgb> table;
    // Blue goes below zero from i = 9 on, and qRgb keeps the low eight bits: -24 becomes 232.
    for (int i = 0; i < colours; ++i)
        table.append(qRgb((i * 97) % 256, (i * 57 + 80) % 256, (255 - i * 31) % 256));
    values.setColorTable(table);
    const int band = height / 3;
    for (int y = 0; y < height; ++y) {
        const int source = y >= band && y < band + 4 ? band : y;
        for (int x = 0; x < width; ++x) {
            // The left third has steps four pixels wide, the next part solid stretches of the
            // first or last value, and the right half scattered values. There the unsigned product
            // may wrap, but the shift leaves at most 29 bits, so the cast to int cannot turn
            // negative and the remainder stays a valid index. colours must be at least 1.
            int value = 0;
            if (x < width / 3)
                value = ((x / 4) + (source / 2)) % colours;
            else if (x < width / 2)
                value = (source % 3 == 0) ? colours - 1 : 0;
            else
                value = static_cast<int>((quint32(x) * 7919u + quint32(source) * 104729u) >> 3) %
                        colours;
            values.setPixel(x, y, static_cast<uint>(value));
        }
    }
    return values;
}

} // namespace OldRasterFiles
