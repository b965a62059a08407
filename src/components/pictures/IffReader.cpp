/*
 * Decodes IFF pictures, stored as bit planes or as one byte a pixel, into a QImage. One pass over
 * the chunks records where the header, palette, mode bits and pixel data lie; header and mode then
 * settle whether pixels are indexes, hold-and-modify codes or true colour. Lines are unpacked one
 * by one and converted, with transparency from a mask plane, a clear palette entry or alpha
 * planes. The palette has to be complete before the lines are converted, because hold-and-modify
 * and masked pictures look their colours up in it.
 */
#include <QList>
#include <algorithm>
#include <cstring>

#include "components/pictures/PictureDecoder.h"
#include "components/pictures/RasterReaderSupport.h"
#include "components/pictures/RasterReaders.h"

using namespace RasterSupport;

namespace {

constexpr quint32 kHoldAndModify = 0x800; // viewport mode bits
constexpr quint32 kExtraHalfBrite = 0x80;

struct IffChunks
{
    bool Chunky = false; // "PBM ": one byte a pixel instead of bit planes
    // Offsets are those of a chunk's data, past its 8-byte id and length; -1 means that the chunk
    // was not found.
    qint64 HeaderAt = -1;
    qint64 PaletteAt = -1;
    qint64 PaletteLength = 0;
    quint32 ViewportMode = 0;
    qint64 BodyAt = -1;
    qint64 BodyLength = 0;
    bool BrokeOff = false; // a chunk reached past the end of the file
};

IffChunks ChunksOf(const QByteArray& b)
{
    IffChunks chunks;
    chunks.Chunky = b.mid(8, 4) == "PBM ";
    // Chunks are sought only within the length the form states, or within the file if that is
    // shorter. The 64-bit sum cannot wrap for a length near 4 GB.
    const qint64 end = std::min<qint64>(b.size(), 8 + qint64(Be32(b, 4)));
    qint64 at = 12;
    while (at + 8 <= end) {
        const QByteArray id = b.mid(at, 4);
        const qint64 length = Be32(b, at + 4);
        const qint64 dataAt = at + 8;
        if (length > end - dataAt) {
            chunks.BrokeOff = true;
            break;
        }
        // A header shorter than 20 bytes is passed over, so ReadIffPicture can read its fields, at
        // offsets up to 13, without checks of its own.
        if (id == "BMHD" && length >= 20) {
            chunks.HeaderAt = dataAt;
        } else if (id == "CMAP") {
            chunks.PaletteAt = dataAt;
            chunks.PaletteLength = length;
        } else if (id == "CAMG" && length >= 4) {
            chunks.ViewportMode = Be32(b, dataAt);
        } else if (id == "BODY") {
            // The walk ends at the pixel data: a palette or mode chunk after it has no effect.
            chunks.BodyAt = dataAt;
            chunks.BodyLength = length;
            break;
        }
        at = dataAt + length + (length & 1); // chunks are padded to an even length
    }
    if (chunks.BodyAt < 0 && at < end)
        chunks.BrokeOff = true; // a chunk's header is cut off
    // Catches a file cut exactly between two chunks, where the loop ends without meeting anything
    // broken.
    if (chunks.BodyAt < 0 && qint64(Be32(b, 4)) + 8 > b.size())
        chunks.BrokeOff = true;
    return chunks;
}

// Unpacks each line: every plane's row and the mask's, or the chunky row.
// ByteRun1: n from 0 to 127 takes the next n + 1 bytes as they are, n from
// -127 to -1 repeats the next byte 1 - n times, -128 does nothing. A run
// past the end of the line is cut there.
int Unpack(const QByteArray& bytes, qint64 bodyAt, qint64 bodyLength, bool packed, qint64 lineBytes,
           int height, const LineSink& sink)
{
    const auto* data = reinterpret_cast<const quint8*>(bytes.constData());
    const qint64 end = bodyAt + bodyLength;
    QByteArray lineBuffer(lineBytes, '\0');
    auto* line = reinterpret_cast<quint8*>(lineBuffer.data());
    qint64 in = bodyAt;
    for (int y = 0; y < height; ++y) {
        if (!packed) {
            if (end - in < lineBytes)
                return ImagingError::ErrorReadingFile;
            sink(y, data + in);
            in += lineBytes;
            continue;
        }
        qint64 out = 0;
        while (out < lineBytes) {
            if (in >= end)
                return ImagingError::ErrorReadingFile;
            // The signed reading tells the codes apart: 02 hex copies 3 bytes, while FE hex is -2
            // and repeats the next byte 1 + 2 = 3 times.
            const int n = static_cast<qint8>(data[in++]);
            if (n >= 0) {
                const qint64 count = n + 1;
                if (end - in < count)
                    return ImagingError::ErrorReadingFile;
                // Only what fits the line is kept, yet the input position passes the whole run, so
                // the next code is read from the right place.
                const qint64 kept = std::min(count, lineBytes - out);
                std::memcpy(line + out, data + in, static_cast<size_t>(kept));
                out += kept;
                in += count;
            } else if (n != -128) {
                if (in >= end)
                    return ImagingError::ErrorReadingFile;
                const qint64 kept = std::min<qint64>(1 - n, lineBytes - out);
                std::memset(line + out, data[in++], static_cast<size_t>(kept));
                out += kept;
            }
        }
        sink(y, line);
    }
    return 0;
}

// The colours of an indexed picture: its palette, the darker half after it
// in extra-half-brite mode, a grey ramp where the file has no palette, and
// black past the end of a short one.
QList<QRgb> ColoursOf(const QByteArray& b, const IffChunks& chunks, int planes, bool halfBrite)
{
    // planes is at most 8 here. Hold and modify passes two fewer than the file has, because only
    // its data bits index the palette.
    const int count = 1 << planes;
    const qint64 stored =
        chunks.PaletteAt < 0 ? 0 : std::min<qint64>(chunks.PaletteLength / 3, count);
    QList<QRgb> colours;
    colours.reserve(count);
    for (int i = 0; i < count; ++i) {
        // Tested before the stored entries, so entries 32 to 63 are halves even if the file stores
        // 64 colours: entry 33 is half of entry 1.
        if (halfBrite && i >= 32 && i - 32 < colours.size()) {
            const QRgb full = colours.at(i - 32);
            colours.append(qRgb(qRed(full) / 2, qGreen(full) / 2, qBlue(full) / 2));
        } else if (i < stored) {
            const auto* rgb =
                reinterpret_cast<const quint8*>(b.constData() + chunks.PaletteAt + 3LL * i);
            colours.append(qRgb(rgb[0], rgb[1], rgb[2]));
        } else if (stored == 0) {
            const int level = count > 1 ? i * 255 / (count - 1) : 0;
            colours.append(qRgb(level, level, level));
        } else {
            colours.append(qRgb(0, 0, 0));
        }
    }
    return colours;
}

} // namespace

bool LooksLikeIffPicture(const QByteArray& leading)
{
    return Fits(leading, 0, 12) && leading.startsWith("FORM") &&
           (leading.mid(8, 4) == "ILBM" || leading.mid(8, 4) == "PBM ");
}

RasterPicture ReadIffPicture(const QByteArray& bytes)
{
    if (!LooksLikeIffPicture(bytes))
        return Failure(ImagingError::InvalidFileFormat);
    const IffChunks chunks = ChunksOf(bytes);
    // A missing chunk counts as a damaged file if the walk broke off, and as a wrong format if the
    // chunks were whole.
    if (chunks.HeaderAt < 0 || chunks.BodyAt < 0)
        return Failure(chunks.BrokeOff ? ImagingError::ErrorReadingFile
                                       : ImagingError::InvalidFileFormat);
    const qint64 h = chunks.HeaderAt;
    const int width = Be16(bytes, h);
    const int height = Be16(bytes, h + 2);
    const int planes = static_cast<quint8>(bytes.at(h + 8));
    const bool masked = bytes.at(h + 9) == 1; // a mask plane follows each line's planes
    const int compression = static_cast<quint8>(bytes.at(h + 10));
    if (width == 0 || height == 0 || planes == 0)
        return Failure(ImagingError::InvalidFileFormat);
    const bool holdAndModify = (chunks.ViewportMode & kHoldAndModify) && !chunks.Chunky;
    const bool halfBrite = (chunks.ViewportMode & kExtraHalfBrite) && planes == 6 && !holdAndModify;
    const bool trueColour = !chunks.Chunky && (planes == 24 || planes == 32);
    const bool supported = compression <= 1 && (chunks.Chunky   ? planes == 8
                                                : holdAndModify ? planes == 6 || planes == 8
                                                                : planes <= 8 || trueColour);
    if (!supported)
        return Failure(ImagingError::SubTypeNotSupported);

    // Plane rows are padded to 16 bits: 17 pixels take 32 / 16 * 2 = 4 bytes. Chunky rows are
    // padded to an even number of bytes, and a mask stated for them is ignored.
    const qint64 planeBytes = chunks.Chunky ? 0 : (width + 15) / 16 * 2;
    const qint64 lineBytes =
        chunks.Chunky ? (width + 1) / 2 * 2 : planeBytes * (planes + (masked ? 1 : 0));
    const bool indexed = !trueColour && !holdAndModify;
    // An index has no room for the mask bit, so a masked palette picture of bit planes is expanded
    // to ARGB colours.
    const QImage::Format format = chunks.Chunky || (indexed && !masked) ? QImage::Format_Indexed8
                                  : masked || planes == 32              ? QImage::Format_ARGB32
                                                                        : QImage::Format_RGB32;
    // True colour needs no palette.
    QList<QRgb> palette =
        trueColour ? QList<QRgb>()
                   : ColoursOf(bytes, chunks, holdAndModify ? planes - 2 : planes, halfBrite);
    const int clearColour = Be16(bytes, h + 12);
    // The bound matters twice: a clear colour past the palette is ignored, and the empty palette
    // of true colour is never indexed.
    if (bytes.at(h + 9) == 2 && !holdAndModify && clearColour < palette.size())
        palette[clearColour] &= 0x00FFFFFF; // pixels of that value are clear
    const int dataBits = planes - 2;
    // Hold and modify: the top two bits pick a palette colour or change one
    // part of the pixel before.
    const auto modified = [&](QRgb before, quint32 v) {
        const quint32 value = v & ((1u << dataBits) - 1);
        // Widens the part to the full 8-bit range: of 4 bits, 15 gives 255 and 8 gives 136; of 6
        // bits, 63 gives 255 and 32 gives 128 + 2 = 130.
        const int part = dataBits == 4 ? int(value * 17) : int((value << 2) | (value >> 4));
        // With 6 planes, v = 2F hex has top bits 2 and value 15: red becomes 255, green and blue
        // stay.
        switch (v >> dataBits) {
        case 0:
            return palette.at(static_cast<int>(value));
        case 1:
            return qRgb(qRed(before), qGreen(before), part);
        case 2:
            return qRgb(part, qGreen(before), qBlue(before));
        default:
            return qRgb(qRed(before), part, qBlue(before));
        }
    };

    RasterPicture picture = MakePicture(
        QSize(width, height), format,
        [&](const LineSink& sink) {
            return Unpack(bytes, chunks.BodyAt, chunks.BodyLength, compression == 1, lineBytes,
                          height, sink);
        },
        [&](QImage& image, int y, const quint8* line) {
            if (chunks.Chunky) {
                std::memcpy(image.scanLine(y), line, static_cast<size_t>(width));
                return;
            }
            if (format == QImage::Format_Indexed8) {
                uchar* row = image.scanLine(y);
                for (int x = 0; x < width; ++x)
                    row[x] = static_cast<uchar>(PlanarValue(line, planeBytes, planes, x));
                return;
            }
            auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
            // Hold and modify starts each line afresh from palette entry 0, so no colour carries
            // over from the line above.
            QRgb colour = trueColour ? 0 : palette.first();
            for (int x = 0; x < width; ++x) {
                // In true colour the low eight bits are red, then come green, blue and, with 32
                // planes, alpha. The mask clears alpha only in the stored pixel; colour itself
                // stays whole for the next hold-and-modify step.
                const quint32 v = PlanarValue(line, planeBytes, planes, x);
                if (trueColour)
                    colour = qRgba(v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF,
                                   planes == 32 ? v >> 24 : 255);
                else if (holdAndModify)
                    colour = modified(colour, v);
                else
                    colour = palette.at(static_cast<int>(v));
                // The mask plane: a clear bit is a clear pixel.
                if (masked && !PlanarValue(line + planes * planeBytes, planeBytes, 1, x))
                    row[x] = colour & 0x00FFFFFF;
                else
                    row[x] = colour;
            }
        });
    if (!picture.Ok())
        return picture;
    if (format == QImage::Format_Indexed8)
        picture.Image.setColorTable(palette);
    // Hold and modify counts as 24 bits, since its pixels come out as full colours, though the
    // file has 6 or 8 planes.
    picture.BitsPerPixel = trueColour      ? planes
                           : holdAndModify ? 24
                           : planes == 1   ? 1
                           : planes <= 4   ? 4
                                           : 8;
    return picture;
}
