/*
 * Decodes a FLIC animation held in memory into 8-bit indexed pictures with their delays.
 * ReadHeader settles size, frame count, speed and the first frame's offset for all three public
 * functions. ReadFlic then walks the chunks from that offset, and hands each part of a frame chunk
 * to one Canvas through a Cursor limited to that part's data. The Canvas keeps pixels and palette
 * between frames, since a frame may store only what changed, so frames must be applied in file
 * order. After each frame a copy of the canvas goes into the result; an error empties the list.
 */
#include "components/pictures/FlicReader.h"

#include <QtEndian>
#include <algorithm>
#include <cstring>

#include "components/pictures/PictureDecoder.h"

namespace {

constexpr quint16 kFliMagic = 0xAF11;
constexpr quint16 kFlcMagic = 0xAF12;
constexpr quint16 kFrameChunk = 0xF1FA;
constexpr int kHeaderBytes = 128;
constexpr int kFrameHeaderBytes = 16;
constexpr int kChunkHeaderBytes = 6;

// Frame data chunks.
constexpr quint16 kColor256 = 4;
constexpr quint16 kDeltaWords = 7; // line packets of 16-bit words (FLC)
constexpr quint16 kColor64 = 11;
constexpr quint16 kDeltaBytes = 12; // line packets of bytes (FLI)
constexpr quint16 kBlack = 13;
constexpr quint16 kByteRun = 15;
constexpr quint16 kCopy = 16;

// The header values the decoder uses, after ReadHeader has filled in defaults. SpeedMs is the
// delay for frames without one of their own, and FirstFrame is a byte offset from the start of the
// file.
struct FlicHeader
{
    bool Flc = false;
    int Frames = 0;
    int Width = 0;
    int Height = 0;
    int SpeedMs = 0;
    qint64 FirstFrame = kHeaderBytes;
};

// Reads without a bounds check, so the caller must know that two bytes are there. The address need
// not be aligned.
quint16 U16(const char* at)
{
    return qFromLittleEndian<quint16>(at);
}

quint32 U32(const char* at)
{
    return qFromLittleEndian<quint32>(at);
}

// Needs only 16 bytes, so that a short leading piece of a file can be recognised. Speed and first
// frame are read only once all 128 header bytes are there; until then they keep their defaults. On
// false the header may be partly filled.
bool ReadHeader(const QByteArray& bytes, FlicHeader& header)
{
    if (bytes.size() < 16)
        return false;
    const char* b = bytes.constData();
    const quint16 magic = U16(b + 4);
    if (magic != kFliMagic && magic != kFlcMagic)
        return false;
    header.Flc = magic == kFlcMagic;
    header.Frames = U16(b + 6);
    header.Width = U16(b + 8);
    header.Height = U16(b + 10);
    const quint16 depth = U16(b + 12);
    // Early FLI writers left the depth 0.
    if (header.Frames == 0 || (depth != 8 && !(depth == 0 && !header.Flc)))
        return false;
    // Only an FLI with both sides zero gets the default size; a single zero side is refused below.
    if (!header.Flc && header.Width == 0 && header.Height == 0) {
        header.Width = 320;
        header.Height = 200;
    }
    if (header.Width == 0 || header.Height == 0)
        return false;
    // An FLI speed of 5 gives 5 * 1000 / 70 = 71 ms. The FLC value has 32 bits, so it is capped in
    // 64-bit arithmetic before the cast to int.
    if (bytes.size() >= kHeaderBytes) {
        // FLI counts in 70ths of a second, FLC in milliseconds.
        const qint64 speed = header.Flc ? U32(b + 16) : U16(b + 16) * 1000LL / 70;
        header.SpeedMs = static_cast<int>(std::min<qint64>(speed, kLongestFrameDelayMs));
        // An offset below 128 would point into the header itself, so it is ignored and frames
        // start right after the header.
        const quint32 first = U32(b + 80);
        if (header.Flc && first >= kHeaderBytes)
            header.FirstFrame = first;
    }
    return true;
}

// The reading position inside one chunk's data.
class Cursor
{
public:
    Cursor(const char* data, qint64 size) : data_(data), size_(size) {}
    // Compares with what is left instead of adding to the position, so a large count cannot
    // overflow.
    bool Has(qint64 n) const { return n >= 0 && n <= size_ - at_; }
    quint8 Byte() { return static_cast<quint8>(data_[at_++]); }
    qint8 Signed() { return static_cast<qint8>(data_[at_++]); }
    quint16 Word()
    {
        const quint16 value = U16(data_ + at_);
        at_ += 2;
        return value;
    }
    const char* Take(qint64 n)
    {
        const char* p = data_ + at_;
        at_ += n;
        return p;
    }

private:
    const char* data_;
    qint64 size_;
    qint64 at_ = 0;
};

// The pixels and palette that each frame changes.
class Canvas
{
public:
    Canvas(int width, int height)
        : width_(width), height_(height), pixels_(qint64(width) * height, 0),
          palette_(256, qRgb(0, 0, 0))
    {}

    // Gives false when the data ends early or would draw outside the picture. The canvas may then
    // be half changed, so the caller must not go on using it.
    bool Apply(quint16 type, Cursor data)
    {
        switch (type) {
        case kColor256:
            return Colours(data, false);
        case kColor64:
            return Colours(data, true);
        case kDeltaBytes:
            return DeltaBytes(data);
        case kDeltaWords:
            return DeltaWords(data);
        case kBlack:
            std::fill(pixels_.begin(), pixels_.end(), 0);
            return true;
        case kByteRun:
            return ByteRun(data);
        case kCopy:
            return Copy(data);
        default:
            return true; // stamps and other extras change nothing shown
        }
    }

    QImage Frame() const
    {
        QImage frame(width_, height_, QImage::Format_Indexed8);
        if (frame.isNull())
            return frame;
        frame.setColorTable(palette_);
        // Copied line by line because QImage pads its lines to a multiple of four bytes, while
        // pixels_ has no padding.
        for (int y = 0; y < height_; ++y)
            std::memcpy(frame.scanLine(y), pixels_.data() + qint64(y) * width_, width_);
        return frame;
    }

private:
    quint8* Line(int y) { return pixels_.data() + qint64(y) * width_; }

    // Each packet skips some palette entries and then sets a run of them. Skip 10 and count 3 set
    // entries 10 to 12, and the next skip counts from 13. Entries not named keep their colours
    // from earlier frames.
    bool Colours(Cursor data, bool sixBits)
    {
        if (!data.Has(2))
            return false;
        const int packets = data.Word();
        int index = 0;
        for (int p = 0; p < packets; ++p) {
            if (!data.Has(2))
                return false;
            index += data.Byte();
            int count = data.Byte();
            // A byte cannot hold 256, so 0 stands for the whole palette; the check below then lets
            // it pass only from entry 0.
            if (count == 0)
                count = 256;
            if (index + count > 256 || !data.Has(3 * count))
                return false;
            for (int i = 0; i < count; ++i, ++index) {
                int rgb[3];
                for (int& c : rgb) {
                    c = data.Byte();
                    // Widens 6 bits to 8 by repeating the top bits at the bottom, so 63 becomes
                    // 252 + 3 = 255 and 32 becomes 128 + 2 = 130.
                    if (sixBits)
                        c = ((c & 63) << 2) | ((c & 63) >> 4);
                }
                palette_[index] = qRgb(rgb[0], rgb[1], rgb[2]);
            }
        }
        return true;
    }

    // Changes one block of neighbouring lines. In each packet, x first skips unchanged pixels,
    // then a count of 3 copies three bytes and a count of -3 repeats one byte three times.
    bool DeltaBytes(Cursor data)
    {
        if (!data.Has(4))
            return false;
        int y = data.Word();
        const int lines = data.Word();
        // Checked once for the whole block, so y stays inside the picture throughout the loop.
        if (y + lines > height_)
            return false;
        for (int l = 0; l < lines; ++l, ++y) {
            if (!data.Has(1))
                return false;
            const int packets = data.Byte();
            int x = 0;
            for (int p = 0; p < packets; ++p) {
                if (!data.Has(2))
                    return false;
                x += data.Byte();
                const int count = data.Signed();
                const int n = count < 0 ? -count : count;
                if (x + n > width_)
                    return false;
                if (count >= 0) {
                    if (!data.Has(n))
                        return false;
                    std::memcpy(Line(y) + x, data.Take(n), n);
                } else {
                    if (!data.Has(1))
                        return false;
                    std::memset(Line(y) + x, data.Byte(), n);
                }
                x += n;
            }
        }
        return true;
    }

    // Like DeltaBytes, but counts are in pairs of pixels and lines can be skipped between changed
    // ones. The line count covers only lines that have packets, not the skipped ones.
    bool DeltaWords(Cursor data)
    {
        if (!data.Has(2))
            return false;
        const int lines = data.Word();
        int y = 0;
        for (int l = 0; l < lines; ++l, ++y) {
            // Line skips and a last odd pixel come before the packet count.
            int packets = -1;
            // The top two bits tell the words apart: 11 skips lines, 10 sets the last pixel, 00 is
            // the packet count and ends this loop, 01 is refused.
            while (packets < 0) {
                if (!data.Has(2))
                    return false;
                const quint16 word = data.Word();
                switch (word & 0xC000) {
                case 0xC000:
                    // The word is a negative 16-bit number of lines: 0xFFFE gives 0x10000 - 0xFFFE
                    // = 2 lines down.
                    y += 0x10000 - word;
                    if (y > height_)
                        return false;
                    break;
                case 0x8000:
                    if (y >= height_)
                        return false;
                    // Pairs cannot reach the last pixel of an odd width: at 321 pixels, 160 pairs
                    // cover columns 0 to 319 and this byte sets column 320.
                    Line(y)[width_ - 1] = static_cast<quint8>(word & 0xFF);
                    break;
                case 0x0000:
                    packets = word;
                    break;
                default:
                    return false;
                }
            }
            // A skip may leave y just below the last line, where nothing can be drawn, so this is
            // needed before Line(y) is used.
            if (y >= height_)
                return false;
            int x = 0;
            for (int p = 0; p < packets; ++p) {
                if (!data.Has(2))
                    return false;
                x += data.Byte();
                const int count = data.Signed();
                const int words = count < 0 ? -count : count;
                if (x + 2 * words > width_)
                    return false;
                if (count >= 0) {
                    if (!data.Has(2 * words))
                        return false;
                    std::memcpy(Line(y) + x, data.Take(2 * words), 2 * words);
                } else {
                    if (!data.Has(2))
                        return false;
                    const char* pair = data.Take(2);
                    for (int w = 0; w < words; ++w) {
                        Line(y)[x + 2 * w] = static_cast<quint8>(pair[0]);
                        Line(y)[x + 2 * w + 1] = static_cast<quint8>(pair[1]);
                    }
                }
                x += 2 * words;
            }
        }
        return true;
    }

    // Redraws the whole picture, and runs must end exactly at the width. The sign works the
    // opposite way to DeltaBytes: a count of 3 repeats one byte three times, -3 copies three
    // bytes.
    bool ByteRun(Cursor data)
    {
        for (int y = 0; y < height_; ++y) {
            // The line's packet count is not reliable for wide pictures; the
            // width ends the line.
            if (!data.Has(1))
                return false;
            data.Byte();
            int x = 0;
            while (x < width_) {
                if (!data.Has(1))
                    return false;
                const int count = data.Signed();
                const int n = count < 0 ? -count : count;
                if (n == 0 || x + n > width_)
                    return false;
                if (count > 0) {
                    if (!data.Has(1))
                        return false;
                    std::memset(Line(y) + x, data.Byte(), n);
                } else {
                    if (!data.Has(n))
                        return false;
                    std::memcpy(Line(y) + x, data.Take(n), n);
                }
                x += n;
            }
        }
        return true;
    }

    bool Copy(Cursor data)
    {
        // The data must hold at least one whole picture; bytes beyond that are ignored.
        const qint64 size = static_cast<qint64>(pixels_.size());
        if (!data.Has(size))
            return false;
        std::memcpy(pixels_.data(), data.Take(size), static_cast<size_t>(size));
        return true;
    }

    int width_;
    int height_;
    std::vector<quint8> pixels_;
    QList<QRgb> palette_;
};

// At least 1, because ReadHeader refuses a frame count of 0.
int FramesToRead(const FlicHeader& header, bool allFrames)
{
    return allFrames ? std::min(header.Frames, DecodeLimits::MaxPages) : 1;
}

// The extra frame is the canvas, which exists beside the copies given out.
bool WithinPixelLimits(const FlicHeader& header, int frames)
{
    return header.Width <= DecodeLimits::MaxSide && header.Height <= DecodeLimits::MaxSide &&
           qint64(header.Width) * header.Height * (frames + 1) <= DecodeLimits::MaxPixels;
}

} // namespace

bool LooksLikeFlic(const QByteArray& leading)
{
    FlicHeader header;
    return ReadHeader(leading, header);
}

// For 320 x 200 and 10 frames this gives 64000 * 11 + 65536 = 769536 bytes.
qint64 FlicDecodeEstimate(const QByteArray& bytes, bool allFrames)
{
    FlicHeader header;
    if (!ReadHeader(bytes, header))
        return 0;
    // The working canvas and an 8-bit copy of each frame.
    return qint64(header.Width) * header.Height * (FramesToRead(header, allFrames) + 1) + (1 << 16);
}

DecodedAnimation ReadFlic(const QByteArray& bytes, bool allFrames)
{
    DecodedAnimation result;
    FlicHeader header;
    if (!ReadHeader(bytes, header)) {
        result.Error = ImagingError::InvalidFileFormat;
        return result;
    }
    if (bytes.size() < kHeaderBytes) {
        result.Error = ImagingError::ErrorReadingFile;
        return result;
    }
    const int wanted = FramesToRead(header, allFrames);
    if (!WithinPixelLimits(header, wanted)) {
        result.Error = ImagingError::NotEnoughMemory;
        return result;
    }
    // The count from the header, which can be larger than the number of frames decoded here.
    result.FrameCount = header.Frames;
    result.BitsPerPixel = 8;
    result.Size = QSize(header.Width, header.Height);

    Canvas canvas(header.Width, header.Height);
    const qint64 size = bytes.size();
    qint64 at = header.FirstFrame;
    // Ends as soon as enough frames are decoded, so chunks after the last wanted one are not
    // looked at.
    while (result.Frames.size() < wanted) {
        if (at > size - kChunkHeaderBytes) {
            result.Error = ImagingError::ErrorReadingFile;
            break;
        }
        const qint64 chunkSize = U32(bytes.constData() + at);
        const quint16 type = U16(bytes.constData() + at + 4);
        // The lower bound also makes the walk advance: a size of 0 would stay on the same chunk
        // for ever.
        if (chunkSize < kChunkHeaderBytes || chunkSize > size - at) {
            result.Error = ImagingError::ErrorReadingFile;
            break;
        }
        if (type != kFrameChunk) {
            // A prefix chunk with settings of the program that made the file.
            at += chunkSize;
            continue;
        }
        if (chunkSize < kFrameHeaderBytes) {
            result.Error = ImagingError::ErrorReadingFile;
            break;
        }
        const char* frame = bytes.constData() + at;
        // A frame with no parts is valid and shows the previous picture again.
        const int parts = U16(frame + 6);
        const int delay = header.Flc ? U16(frame + 8) : 0;
        qint64 part = kFrameHeaderBytes;
        bool ok = true;
        for (int p = 0; p < parts && ok; ++p) {
            if (part > chunkSize - kChunkHeaderBytes) {
                ok = false;
                break;
            }
            const qint64 partSize = U32(frame + part);
            if (partSize < kChunkHeaderBytes || partSize > chunkSize - part) {
                ok = false;
                break;
            }
            // The cursor covers this part's data only, without its 6-byte header, so a bad count
            // cannot read into the next part.
            ok = canvas.Apply(U16(frame + part + 4), Cursor(frame + part + kChunkHeaderBytes,
                                                            partSize - kChunkHeaderBytes));
            part += partSize;
        }
        if (!ok) {
            result.Error = ImagingError::ErrorReadingFile;
            break;
        }
        QImage image = canvas.Frame();
        if (image.isNull()) {
            result.Error = ImagingError::NotEnoughMemory;
            break;
        }
        result.Frames.append(image);
        // An FLC frame may carry its own delay; 0, and any FLI frame, takes the speed from the
        // header.
        result.DelaysMs.append(delay > 0 ? delay : header.SpeedMs);
        at += chunkSize;
    }
    // One bad frame drops those already decoded, so callers get either all the wanted frames or
    // none.
    if (result.Error != 0) {
        result.Frames.clear();
        result.DelaysMs.clear();
    }
    return result;
}
