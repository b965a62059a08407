/*
 * Reads an animated cursor by first mapping its RIFF chunks to offsets and sizes, and copies
 * picture bytes out afterwards. Both public functions go through ReadLayout and then HeaderOf,
 * which relies on the header length ReadLayout has checked. The estimate reads just the icons' own
 * headers, while ReadAnimatedCursor checks counts, step tables and picture sizes before it decodes
 * a single icon. The decoded frames are finally laid out step by step, with a delay for each step.
 */
#include "components/pictures/AnimatedCursorReader.h"

#include <QBuffer>
#include <QImageReader>
#include <QtEndian>
#include <algorithm>
#include <cstring>
#include <optional>

#include "components/pictures/PictureDecoder.h"

namespace {

// Steps beyond this are refused: each costs little, but a sequence of
// millions would still be a list of millions.
constexpr qint64 kMaxSteps = 65535;
// Icon and cursor files hold pictures of at most this many pixels a side.
constexpr int kMaxIconSide = 256;
constexpr quint32 kIconFlag = 1; // frames are icon files, not bare bitmaps

// A range of the file's bytes, as an offset from its start. Signed 64-bit fields hold sums of
// 32-bit sizes without overflow.
struct Span
{
    qint64 At = 0;
    qint64 Size = 0;
};

// Where the parts lie in the byte array given to ReadLayout; the spans mean nothing for another
// array. Rates and Sequence stay empty when the file leaves those chunks out.
struct CursorLayout
{
    std::optional<Span> Header;
    std::optional<Span> Rates;
    std::optional<Span> Sequence;
    QList<Span> Icons;
};

// Does not check the range: the caller must already know that four bytes lie at this offset.
quint32 U32(const QByteArray& bytes, qint64 at)
{
    return qFromLittleEndian<quint32>(bytes.constData() + at);
}

bool TagIs(const QByteArray& bytes, qint64 at, const char* tag)
{
    return std::memcmp(bytes.constData() + at, tag, 4) == 0;
}

// The chunks of [from, end), each checked to lie inside; false when one
// reaches past the end.
template <typename Visit>
bool WalkChunks(const QByteArray& bytes, qint64 from, qint64 end, Visit visit)
{
    qint64 at = from;
    while (end - at >= 8) {
        // Compares against the room left, so a size near 4 GB is refused without any wrapping sum.
        const qint64 size = U32(bytes, at + 4);
        if (size > end - at - 8)
            return false;
        visit(at, Span{at + 8, size});
        // A chunk of 5 bytes advances by 8 + 5 + 1 = 14. If the last odd chunk lacks its padding
        // byte, the position passes the end by one and the loop simply stops.
        at += 8 + size + (size & 1); // chunks are padded to an even length
    }
    return true;
}

bool ReadLayout(const QByteArray& bytes, CursorLayout& layout)
{
    if (bytes.size() < 12 || !TagIs(bytes, 0, "RIFF") || !TagIs(bytes, 8, "ACON"))
        return false;
    // The RIFF size leaves out the first 8 bytes, so a stored 100 ends at 108. Taking the smaller
    // value ignores data after the RIFF chunk and keeps the walk inside a file cut short.
    const qint64 end = std::min<qint64>(bytes.size(), 8 + qint64(U32(bytes, 4)));
    bool framesOk = true;
    const bool chunksOk = WalkChunks(bytes, 12, end, [&](qint64 at, Span data) {
        if (TagIs(bytes, at, "anih"))
            layout.Header = data;
        else if (TagIs(bytes, at, "rate"))
            layout.Rates = data;
        else if (TagIs(bytes, at, "seq "))
            layout.Sequence = data;
        else if (TagIs(bytes, at, "LIST") && data.Size >= 4 && TagIs(bytes, data.At, "fram"))
            framesOk =
                WalkChunks(bytes, data.At + 4, data.At + data.Size, [&](qint64 iconAt, Span icon) {
                    if (TagIs(bytes, iconAt, "icon"))
                        layout.Icons.append(icon);
                });
    });
    // HeaderOf reads up to byte 35 of the header, hence the minimum of 36.
    return chunksOk && framesOk && layout.Header && layout.Header->Size >= 36;
}

// The size of the picture an icon or cursor file shows first, from the
// header of that picture itself (its directory entry may say otherwise);
// empty when the file is damaged or the picture is not of icon size.
QSize IconPictureSize(const QByteArray& icon)
{
    // Six bytes of file header and the first directory entry of 16 must be there before the fields
    // below are read.
    if (icon.size() < 22 || qFromLittleEndian<quint16>(icon.constData()) != 0)
        return {};
    const quint16 type = qFromLittleEndian<quint16>(icon.constData() + 2);
    const quint16 count = qFromLittleEndian<quint16>(icon.constData() + 4);
    if ((type != 1 && type != 2) || count == 0)
        return {};
    const qint64 offset = U32(icon, 18);
    // The checks below read up to byte 23 of the picture. The subtraction is signed, so a file of
    // 22 bytes gives -2 and even offset 0 is refused.
    if (offset > icon.size() - 24)
        return {};
    const char* picture = icon.constData() + offset;
    qint64 width = 0;
    qint64 height = 0;
    if (std::memcmp(picture, "\x89PNG", 4) == 0) {
        // PNG stores its sizes big-endian, after the signature and the start of the first chunk.
        // Unsigned values in 64 bits stay positive, so huge ones fail the size limit below.
        width = qFromBigEndian<quint32>(picture + 16);
        height = qFromBigEndian<quint32>(picture + 20);
    } else {
        width = qFromLittleEndian<qint32>(picture + 4);
        // A 32 by 32 icon stores a height of 64 here. A negative height stays below 1 and is
        // refused.
        height = qFromLittleEndian<qint32>(picture + 8) / 2; // colour and mask
    }
    if (width < 1 || height < 1 || width > kMaxIconSide || height > kMaxIconSide)
        return {};
    return QSize(static_cast<int>(width), static_cast<int>(height));
}

// Expects an icon that IconPictureSize has accepted, as the type field is read without a length
// check. Gives a null image when decoding fails.
QImage DecodeIcon(const QByteArray& icon)
{
    QBuffer buffer;
    buffer.setData(icon);
    buffer.open(QIODevice::ReadOnly);
    const bool cursor = qFromLittleEndian<quint16>(icon.constData() + 2) == 2;
    QImageReader reader(&buffer, cursor ? "cur" : "ico");
    // The format comes from the type field alone; the reader is not to try others by content.
    reader.setAutoDetectImageFormat(false);
    QImage image;
    if (!reader.read(&image))
        return {};
    return image.convertToFormat(QImage::Format_ARGB32);
}

// The header fields in use, widened to 64 bits where later sums and products need the room.
struct CursorHeader
{
    qint64 Frames = 0;
    qint64 Steps = 0;
    qint64 Rate = 0; // 60ths of a second
    int Bits = 0;
    quint32 Flags = 0;
};

CursorHeader HeaderOf(const QByteArray& bytes, const Span& header)
{
    CursorHeader h;
    h.Frames = U32(bytes, header.At + 4);
    h.Steps = U32(bytes, header.At + 8);
    // Limited before the cast, so a damaged depth cannot become a negative int.
    h.Bits = static_cast<int>(std::min<quint32>(U32(bytes, header.At + 20), 32));
    h.Rate = U32(bytes, header.At + 28);
    h.Flags = U32(bytes, header.At + 32);
    // Without a step count, the frames play once through in file order.
    if (h.Steps == 0)
        h.Steps = h.Frames;
    return h;
}

// Ten units give 166 ms and one gives 16, as the division rounds down. The product is formed in 64
// bits, and 0 stays 0 for the player to raise.
int DelayOfRate(qint64 jiffies)
{
    return static_cast<int>(std::min<qint64>(jiffies * 1000 / 60, kLongestFrameDelayMs));
}

} // namespace

qint64 AnimatedCursorDecodeEstimate(const QByteArray& bytes)
{
    CursorLayout layout;
    if (!ReadLayout(bytes, layout))
        return 0;
    // A flat 64 KB to start with, so a recognised cursor never gives the 0 that means no cursor.
    qint64 total = 1 << 16;
    // The header's count is not trusted on its own: icons found and the page limit bound the loop
    // too.
    const qint64 frames =
        std::min<qint64>(HeaderOf(bytes, *layout.Header).Frames,
                         std::min<qint64>(layout.Icons.size(), DecodeLimits::MaxPages));
    for (qint64 i = 0; i < frames; ++i) {
        const Span& icon = layout.Icons.at(i);
        // At most 1 MB of an icon is copied to find its size. An unreadable size is -1 by -1 and
        // counts as one pixel; a 32 by 32 frame adds 8192 bytes.
        const QSize size =
            IconPictureSize(bytes.mid(icon.At, std::min<qint64>(icon.Size, 1 << 20)));
        // The decoded picture and its conversion to 32 bits.
        total += qint64(std::max(size.width(), 1)) * std::max(size.height(), 1) * 8;
    }
    return total;
}

DecodedAnimation ReadAnimatedCursor(const QByteArray& bytes)
{
    DecodedAnimation result;
    CursorLayout layout;
    // Tested apart from ReadLayout, which fails alike for a foreign file and a damaged one; here
    // they get different errors.
    if (bytes.size() < 12 || !TagIs(bytes, 0, "RIFF") || !TagIs(bytes, 8, "ACON")) {
        result.Error = ImagingError::InvalidFileFormat;
        return result;
    }
    if (!ReadLayout(bytes, layout)) {
        result.Error = ImagingError::ErrorReadingFile;
        return result;
    }
    const CursorHeader header = HeaderOf(bytes, *layout.Header);
    // At least one frame means at least one step too, since HeaderOf replaces a step count of 0.
    // The first frame can therefore be taken at the end.
    if (header.Frames < 1 || header.Frames > layout.Icons.size() || header.Steps > kMaxSteps) {
        result.Error = ImagingError::ErrorReadingFile;
        return result;
    }
    if (header.Frames > DecodeLimits::MaxPages) {
        result.Error = ImagingError::NotEnoughMemory;
        return result;
    }
    // Both tables hold four bytes a step. This check is what allows the unchecked U32 reads in the
    // loops below.
    if ((layout.Sequence && layout.Sequence->Size < 4 * header.Steps) ||
        (layout.Rates && layout.Rates->Size < 4 * header.Steps)) {
        result.Error = ImagingError::ErrorReadingFile;
        return result;
    }
    const int frameCount = static_cast<int>(header.Frames);
    QList<int> order;
    order.reserve(static_cast<qsizetype>(header.Steps));
    for (qint64 step = 0; step < header.Steps; ++step) {
        // Without a sequence the frames repeat in order: 3 frames over 5 steps give 0, 1, 2, 0, 1.
        const qint64 frame =
            layout.Sequence ? U32(bytes, layout.Sequence->At + 4 * step) : step % frameCount;
        if (frame >= frameCount) {
            result.Error = ImagingError::ErrorReadingFile;
            return result;
        }
        order.append(static_cast<int>(frame));
    }

    // Each frame's size is checked before any is decoded.
    QList<QByteArray> icons;
    qint64 pixels = 0;
    for (int i = 0; i < frameCount; ++i) {
        const Span& span = layout.Icons.at(i);
        icons.append(bytes.mid(span.At, span.Size));
        const QSize size = IconPictureSize(icons.last());
        if (size.isEmpty()) {
            // Bare bitmaps instead of icon files are not read.
            result.Error = (header.Flags & kIconFlag) ? ImagingError::ErrorReadingFile
                                                      : ImagingError::SubTypeNotSupported;
            return result;
        }
        // Adds up over all frames, so many small pictures can reach the limit as well as a few
        // large ones.
        pixels += qint64(size.width()) * size.height();
    }
    if (pixels > DecodeLimits::MaxPixels) {
        result.Error = ImagingError::NotEnoughMemory;
        return result;
    }
    QList<QImage> frames;
    for (const QByteArray& icon : icons) {
        const QImage image = DecodeIcon(icon);
        if (image.isNull()) {
            result.Error = ImagingError::ErrorReadingFile;
            return result;
        }
        frames.append(image);
    }
    for (qint64 step = 0; step < header.Steps; ++step) {
        // QImage shares its data, so a frame shown at several steps costs its pixels once.
        result.Frames.append(frames.at(order.at(step)));
        const qint64 rate = layout.Rates ? U32(bytes, layout.Rates->At + 4 * step) : header.Rate;
        result.DelaysMs.append(DelayOfRate(rate));
    }
    result.FrameCount = frameCount;
    result.BitsPerPixel = header.Bits > 0 ? header.Bits : 32;
    result.Size = frames.first().size();
    return result;
}
