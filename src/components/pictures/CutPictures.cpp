/*
 * Turns a picture into the two byte arrays of a CUT picture with its palette, and turns such bytes
 * back into an indexed picture. Writing reduces the image to indexed colour, codes it row by row,
 * and builds the palette from the same colour table, so the two outputs belong together. Reading
 * takes separate steps: the palette bytes are looked up beside the picture, parsed into colours,
 * and handed to the picture reader, which cannot find them itself. NextColourAt is shared by the
 * palette writer and reader, so both skip the same gaps between blocks.
 */
#include "components/pictures/CutPictures.h"

#include <QDir>
#include <QFileInfo>
#include <QtEndian>
#include <algorithm>
#include <cstring>

#include "components/pictures/PictureDecoder.h"
#include "components/pictures/RasterReaderSupport.h"
#include "components/pictures/RasterWriterSupport.h"
#include "shared/TextFiles.h"

namespace {

constexpr qint64 kPictureHeaderBytes = 6; // width, height, reserved
constexpr int kPaletteHeaderBytes = 40;
constexpr int kPaletteBlock = 512; // colours never straddle a block
constexpr int kColourBytes = 6;
constexpr char kPaletteFile = 0x0A;
constexpr char kPlainPalette = 0; // (1: a board's own layout)
constexpr int kLargestIndex = 255;
constexpr char kSignature[] = "Dr. Halo";

// A CUT row: its runs, ended by a zero.
QByteArray CutRow(const uchar* data, int length)
{
    QByteArray out;
    WriterSupport::AppendTopBitRuns(out, data, length);
    out += '\0';
    return out;
}

// Where the colour after the one ending at `end` starts: at the next block
// when too little of this one is left.
qint64 NextColourAt(qint64 end)
{
    // The 40-byte header leaves room for 78 colours in the first block: they end at 508, where 4
    // bytes are left, so colour 78 starts at 512. An end exactly on a block edge gives left = 512
    // and is returned unchanged.
    const qint64 left = kPaletteBlock - end % kPaletteBlock;
    return left < kColourBytes ? end + left : end;
}

// Writes all 256 entries whatever the size of colours, the absent ones black. With the gaps
// between blocks the result is 1584 bytes, well within the 16-bit size field.
QByteArray PaletteOf(const QList<QRgb>& colours)
{
    using namespace WriterSupport;
    QByteArray palette("AH");
    PutLe16(palette, 0); // version
    PutLe16(palette, 0); // file size, set below
    palette += kPaletteFile;
    palette += kPlainPalette;
    PutLe16(palette, 0); // board
    PutLe16(palette, 0); // graphics mode
    PutLe16(palette, kLargestIndex);
    for (int i = 0; i < 3; ++i)
        PutLe16(palette, 255); // largest red, green, blue
    palette += kSignature;
    // The fields so far take 28 bytes; the zeros bring them to the 40 at which the reader expects
    // the first colour.
    palette.append(kPaletteHeaderBytes - palette.size(), '\0');
    for (int i = 0; i <= kLargestIndex; ++i) {
        palette.append(NextColourAt(palette.size()) - palette.size(), '\0');
        const QRgb colour = i < colours.size() ? colours.at(i) : 0;
        PutLe16(palette, static_cast<quint32>(qRed(colour)));
        PutLe16(palette, static_cast<quint32>(qGreen(colour)));
        PutLe16(palette, static_cast<quint32>(qBlue(colour)));
    }
    // The size is known only now, so it is patched over the placeholder at offset 4.
    qToLittleEndian<quint16>(static_cast<quint16>(palette.size()), palette.data() + 4);
    return palette;
}

// A row's runs decoded into line (width bytes, already zero); runs past
// the stored length or the row's width are dropped.
void UnpackRow(const quint8* data, qint64 length, quint8* line, qint64 width)
{
    // The bytes 85 07 02 01 09 00 decode to five 7s, then 1 and 9, and the zero ends the row.
    // Since each copy is limited to width - out, out never passes width and that difference never
    // turns negative.
    qint64 in = 0;
    qint64 out = 0;
    while (in < length) {
        const int code = data[in++];
        const int count = code & 0x7F;
        if (code == 0)
            return;
        if (code & 0x80) {
            if (in >= length)
                return;
            const qint64 n = std::min<qint64>(count, width - out);
            std::memset(line + out, data[in], static_cast<size_t>(n));
            out += n;
            ++in;
        } else {
            const qint64 n = std::min<qint64>({count, width - out, length - in});
            std::memcpy(line + out, data + in, static_cast<size_t>(n));
            // The input moves on by the full count even when fewer bytes were copied, so the next
            // code is read from the right place; if that passes length, the loop ends.
            out += n;
            in += count;
        }
    }
}

} // namespace

CutFiles WriteCutPicture(const QImage& image)
{
    using namespace WriterSupport;
    // Height may fill its 16-bit field, but width stops at 32767: the coded length of each row is
    // a 16-bit word too, and it has to hold the run codes and the closing zero besides the pixels.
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
    files.Palette = PaletteOf(pixels.colorTable());
    return files;
}

bool LooksLikeCutPalette(const QByteArray& bytes)
{
    return bytes.size() >= kPaletteHeaderBytes && bytes.startsWith("AH");
}

std::optional<QList<QRgb>> CutPaletteColours(const QByteArray& bytes)
{
    using RasterSupport::Le16;
    if (!LooksLikeCutPalette(bytes) || bytes.at(6) != kPaletteFile || bytes.at(7) != kPlainPalette)
        return std::nullopt;
    // The field holds the largest index, not a count, so 255 means 256 colours. The limit is
    // applied before adding one.
    const int count = std::min(int(Le16(bytes, 12)), kLargestIndex) + 1;
    const int largest[3] = {Le16(bytes, 14), Le16(bytes, 16), Le16(bytes, 18)};
    // The largest values are divisors below, so a zero in any of them refuses the palette.
    if (std::find(std::begin(largest), std::end(largest), 0) != std::end(largest))
        return std::nullopt;
    QList<QRgb> colours;
    colours.reserve(count);
    qint64 at = kPaletteHeaderBytes;
    for (int i = 0; i < count; ++i) {
        at = NextColourAt(at);
        if (!RasterSupport::Fits(bytes, at, kColourBytes))
            return std::nullopt;
        // Values above the stated largest are cut to it, then scaled with rounding: 31 of 63 gives
        // (31 * 255 + 31) / 63 = 125.
        int rgb[3];
        for (int c = 0; c < 3; ++c)
            rgb[c] = (std::min<int>(Le16(bytes, at + 2 * c), largest[c]) * 255 + largest[c] / 2) /
                     largest[c];
        colours.append(qRgb(rgb[0], rgb[1], rgb[2]));
        at += kColourBytes;
    }
    return colours;
}

QString CutPalettePath(const QString& picturePath)
{
    // Only the last extension is replaced, so "a.b.cut" gives "a.b.pal". The first letter decides
    // the case: "Cut" gives PAL, as does a name without an extension.
    const QFileInfo info(picturePath);
    const QString suffix = info.suffix();
    const QString pal =
        suffix.isEmpty() || suffix.at(0).isUpper() ? QStringLiteral("PAL") : QStringLiteral("pal");
    return info.dir().filePath(info.completeBaseName() + QLatin1Char('.') + pal);
}

QByteArray ReadCutPaletteBeside(const QString& picturePath)
{
    const QString written = CutPalettePath(picturePath);
    QStringList candidates{written};
    // Extensions are matched in any case: the eight spellings of PAL.
    const QString stem = written.left(written.size() - 3);
    // Each bit of mask raises one letter, so mask 5 gives "PaL". The spelling already in the list
    // is not added twice.
    for (int mask = 0; mask < 8; ++mask) {
        QString ext = QStringLiteral("pal");
        for (int i = 0; i < 3; ++i)
            if (mask & (1 << i))
                ext[i] = ext.at(i).toUpper();
        if (!candidates.contains(stem + ext))
            candidates.append(stem + ext);
    }
    // The first candidate that can be read wins, whatever it contains; CutPaletteColours is what
    // checks the layout.
    for (const QString& candidate : std::as_const(candidates)) {
        const FileContents contents = ReadWholeFile(candidate, kCutPaletteMaxBytes);
        if (!contents.Error && contents.Refusal == FileRefusal::None)
            return contents.Bytes;
    }
    return {};
}

RasterPicture ReadCutPicture(const QByteArray& bytes, const QList<QRgb>& colours)
{
    using namespace RasterSupport;
    if (!Fits(bytes, 0, kPictureHeaderBytes))
        return Failure(ImagingError::InvalidFileFormat);
    const int width = Le16(bytes, 0);
    const int height = Le16(bytes, 2);
    const auto* data = reinterpret_cast<const quint8*>(bytes.constData());
    const Unpacker unpack = [&](const LineSink& sink) {
        QByteArray line(width, '\0');
        auto* out = reinterpret_cast<quint8*>(line.data());
        qint64 at = kPictureHeaderBytes;
        for (int y = 0; y < height; ++y) {
            if (!Fits(bytes, at, 2))
                return ImagingError::ErrorReadingFile;
            const qint64 length = Le16(bytes, at);
            at += 2;
            if (!Fits(bytes, at, length))
                return ImagingError::ErrorReadingFile;
            // The buffer is reused for every row, so without this a row that stops short would
            // show the end of the row before it.
            line.fill('\0');
            UnpackRow(data + at, length, out, width);
            at += length;
            sink(y, out);
        }
        return 0;
    };
    RasterPicture picture =
        MakePicture(QSize(width, height), QImage::Format_Indexed8, unpack,
                    [width](QImage& image, int y, const quint8* line) {
                        std::memcpy(image.scanLine(y), line, static_cast<size_t>(width));
                    });
    if (!picture.Ok())
        return picture;
    // Every index a byte can hold has a colour.
    QList<QRgb> table = colours.mid(0, kLargestIndex + 1);
    // Pixels may hold any index up to 255 whatever the palette's size, so the table is filled up
    // to 256 entries.
    while (table.size() <= kLargestIndex)
        table.append(qRgb(0, 0, 0));
    picture.Image.setColorTable(table);
    picture.BitsPerPixel = 8;
    return picture;
}
