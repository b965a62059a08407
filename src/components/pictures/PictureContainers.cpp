#include "components/pictures/PictureContainers.h"

#include <QtEndian>
#include <algorithm>
#include <initializer_list>

namespace {

constexpr int kClipboardDib = 8;             // CF_DIB
constexpr int kClipboardDibV5 = 17;          // CF_DIBV5
constexpr int kClipboardMetafilePicture = 3; // CF_METAFILEPICT

bool Fits(const QByteArray& bytes, qint64 at, qint64 length)
{
    return at >= 0 && length >= 0 && at <= bytes.size() && length <= bytes.size() - at;
}

quint32 Le32(const QByteArray& bytes, qint64 at)
{
    return qFromLittleEndian<quint32>(bytes.constData() + at);
}

quint16 Le16(const QByteArray& bytes, qint64 at)
{
    return qFromLittleEndian<quint16>(bytes.constData() + at);
}

bool TagAt(const QByteArray& bytes, qint64 at, const char* tag)
{
    return Fits(bytes, at, 4) && bytes.mid(at, 4) == QByteArray(tag, 4);
}

// The data of the first chunk with the tag in [from, end) of a RIFF file.
std::optional<QByteArray> FindChunk(const QByteArray& bytes, qint64 from, qint64 end,
                                    const char* tag, const char* listType = nullptr)
{
    qint64 at = from;
    while (at + 8 <= end && Fits(bytes, at, 8)) {
        const qint64 size = Le32(bytes, at + 4);
        if (!Fits(bytes, at + 8, size) || at + 8 + size > end)
            return std::nullopt;
        const bool tagMatches = TagAt(bytes, at, tag);
        if (tagMatches && (!listType || TagAt(bytes, at + 8, listType)))
            return bytes.mid(at + 8, size);
        at += 8 + size + (size & 1); // chunks are padded to an even length
    }
    return std::nullopt;
}

// A BMP file from a packed bitmap: its header, its colour table and its bits.
std::optional<QByteArray> BmpOfDib(const QByteArray& dib)
{
    if (!Fits(dib, 0, 40))
        return std::nullopt;
    const quint32 headerSize = Le32(dib, 0);
    if (headerSize < 40 || headerSize > 124 || !Fits(dib, 0, headerSize))
        return std::nullopt;
    const quint16 bitCount = Le16(dib, 14);
    const quint32 compression = Le32(dib, 16);
    const quint32 coloursUsed = Le32(dib, 32);
    qint64 tableBytes = 0;
    if (bitCount <= 8)
        tableBytes = 4 * static_cast<qint64>(coloursUsed ? coloursUsed : (1u << bitCount));
    else if (coloursUsed)
        tableBytes = 4 * static_cast<qint64>(coloursUsed);
    if (compression == 3 && headerSize == 40) // the three masks follow the header
        tableBytes += 12;
    const qint64 bitsOffset = 14 + headerSize + tableBytes;
    if (!Fits(dib, 0, headerSize + tableBytes))
        return std::nullopt;
    QByteArray bmp;
    bmp.reserve(14 + dib.size());
    bmp.append("BM", 2);
    const auto appendLe32 = [&bmp](quint32 value) {
        char raw[4];
        qToLittleEndian(value, raw);
        bmp.append(raw, 4);
    };
    appendLe32(static_cast<quint32>(14 + dib.size()));
    appendLe32(0);
    appendLe32(static_cast<quint32>(bitsOffset));
    bmp.append(dib);
    return bmp;
}

} // namespace

std::optional<QByteArray> FirstFrameOfAnimatedCursor(const QByteArray& bytes)
{
    if (!TagAt(bytes, 0, "RIFF") || !TagAt(bytes, 8, "ACON"))
        return std::nullopt;
    const qint64 end = qMin<qint64>(bytes.size(), 8 + static_cast<qint64>(Le32(bytes, 4)));
    const std::optional<QByteArray> frames = FindChunk(bytes, 12, end, "LIST", "fram");
    if (!frames)
        return std::nullopt;
    return FindChunk(*frames, 4, frames->size(), "icon");
}

namespace {

// The data of the first entry of a clipboard file in one of the formats.
std::optional<QByteArray> ClipboardData(const QByteArray& bytes,
                                        std::initializer_list<quint32> formats)
{
    if (!Fits(bytes, 0, 4))
        return std::nullopt;
    const quint16 fileId = Le16(bytes, 0);
    // 0xC350 holds 16-bit format numbers and 8-bit names, 0xC351 and
    // 0xC352 32-bit numbers and wide names.
    const bool wide = fileId == 0xC351 || fileId == 0xC352;
    if (fileId != 0xC350 && !wide)
        return std::nullopt;
    const int count = Le16(bytes, 2);
    const qint64 entrySize = wide ? 4 + 4 + 4 + 79 * 2 : 2 + 4 + 4 + 79;
    for (int i = 0; i < count; ++i) {
        const qint64 at = 4 + i * entrySize;
        if (!Fits(bytes, at, entrySize))
            return std::nullopt;
        const quint32 format = wide ? Le32(bytes, at) : Le16(bytes, at);
        const qint64 fields = at + (wide ? 4 : 2);
        const qint64 length = Le32(bytes, fields);
        const qint64 offset = Le32(bytes, fields + 4);
        if (std::find(formats.begin(), formats.end(), format) != formats.end() &&
            Fits(bytes, offset, length))
            return bytes.mid(offset, length);
    }
    return std::nullopt;
}

} // namespace

std::optional<QByteArray> BitmapOfClipboardFile(const QByteArray& bytes)
{
    const std::optional<QByteArray> dib = ClipboardData(bytes, {kClipboardDib, kClipboardDibV5});
    return dib ? BmpOfDib(*dib) : std::nullopt;
}

std::optional<QByteArray> MetafileOfClipboardFile(const QByteArray& bytes)
{
    const std::optional<QByteArray> picture = ClipboardData(bytes, {kClipboardMetafilePicture});
    if (!picture)
        return std::nullopt;
    // The metafile follows its mapping mode, extents and handle: four
    // 16-bit fields in older files, four 32-bit ones in newer. It starts
    // with its type (in memory or on disk), a header of 9 words and a
    // version.
    for (const qint64 at : {8, 16}) {
        if (Fits(*picture, at, 18) && (Le16(*picture, at) == 1 || Le16(*picture, at) == 2) &&
            Le16(*picture, at + 2) == 9 &&
            (Le16(*picture, at + 4) == 0x0100 || Le16(*picture, at + 4) == 0x0300))
            return picture->mid(at);
    }
    return std::nullopt;
}

bool MayBePictureContainer(const QByteArray& leading)
{
    return (TagAt(leading, 0, "RIFF") && TagAt(leading, 8, "ACON")) ||
           (Fits(leading, 0, 2) && (Le16(leading, 0) & 0xFFFC) == 0xC350);
}

std::optional<QByteArray> UnwrapPictureContainer(const QByteArray& bytes)
{
    if (TagAt(bytes, 0, "RIFF"))
        return FirstFrameOfAnimatedCursor(bytes);
    if (Fits(bytes, 0, 2) && (Le16(bytes, 0) & 0xFFFC) == 0xC350) {
        if (std::optional<QByteArray> bitmap = BitmapOfClipboardFile(bytes))
            return bitmap;
        return MetafileOfClipboardFile(bytes);
    }
    return std::nullopt;
}
