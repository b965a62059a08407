#include <algorithm>
#include <cstring>

#include "components/pictures/PictureDecoder.h"
#include "components/pictures/RasterReaderSupport.h"
#include "components/pictures/RasterReaders.h"

using namespace RasterSupport;

namespace {

constexpr int kWidth = 576;
constexpr int kHeight = 720;
constexpr qint64 kLineBytes = kWidth / 8;
// The version, 38 fill patterns and padding.
constexpr qint64 kHeaderBytes = 512;
constexpr qint64 kMacBinaryBytes = 128;

// The CRC that MacBinary II keeps of its first 124 bytes.
quint16 MacBinaryCrc(const quint8* data, qint64 length)
{
    quint16 crc = 0;
    for (qint64 i = 0; i < length; ++i) {
        crc ^= quint16(data[i] << 8);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 0x8000) ? quint16((crc << 1) ^ 0x1021) : quint16(crc << 1);
    }
    return crc;
}

// Files copied off a Macintosh often keep the 128 bytes of MacBinary in
// front; a bare file starts with its version, a 32-bit number 0 to 3, so its
// second byte can never be a name's length.
bool HasMacBinaryHeader(const QByteArray& bytes)
{
    if (!Fits(bytes, 0, kMacBinaryBytes))
        return false;
    const auto* b = reinterpret_cast<const quint8*>(bytes.constData());
    if (b[0] != 0 || b[1] < 1 || b[1] > 63 || b[74] != 0 || b[82] != 0)
        return false;
    return MacBinaryCrc(b, 124) == Be16(bytes, 124) || std::memcmp(b + 65, "PNTG", 4) == 0;
}

} // namespace

RasterPicture ReadMacPaintPicture(const QByteArray& bytes)
{
    const qint64 start = (HasMacBinaryHeader(bytes) ? kMacBinaryBytes : 0) + kHeaderBytes;
    if (!Fits(bytes, 0, start))
        return Failure(ImagingError::InvalidFileFormat);
    const auto* data = reinterpret_cast<const quint8*>(bytes.constData());
    const qint64 end = bytes.size();

    // PackBits: a count byte n below 128 is followed by n + 1 bytes as they
    // are; above 128 by one byte repeated 257 - n times; 128 is nothing.
    // Some writers let runs cross the end of a row, so the rows are one
    // stream.
    const Unpacker unpack = [&](const LineSink& sink) {
        quint8 line[kLineBytes];
        qint64 in = start;
        qint64 out = 0;
        int y = 0;
        const auto put = [&](const quint8* from, quint8 value, qint64 count) {
            while (count > 0 && y < kHeight) {
                const qint64 n = std::min(count, kLineBytes - out);
                if (from) {
                    std::memcpy(line + out, from, static_cast<size_t>(n));
                    from += n;
                } else {
                    std::memset(line + out, value, static_cast<size_t>(n));
                }
                out += n;
                count -= n;
                if (out == kLineBytes) {
                    sink(y++, line);
                    out = 0;
                }
            }
        };
        while (y < kHeight) {
            if (in >= end)
                return ImagingError::ErrorReadingFile;
            const int code = data[in++];
            if (code < 128) {
                const qint64 count = code + 1;
                if (end - in < count)
                    return ImagingError::ErrorReadingFile;
                put(data + in, 0, count);
                in += count;
            } else if (code > 128) {
                if (in >= end)
                    return ImagingError::ErrorReadingFile;
                put(nullptr, data[in++], 257 - code);
            }
        }
        return 0;
    };
    RasterPicture picture =
        MakePicture(QSize(kWidth, kHeight), QImage::Format_Mono, unpack,
                    [](QImage& image, int y, const quint8* line) {
                        std::memcpy(image.scanLine(y), line, static_cast<size_t>(kLineBytes));
                    });
    if (!picture.Ok())
        return picture;
    // A set bit is black.
    picture.Image.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    picture.BitsPerPixel = 1;
    // The format holds no resolution: its pictures are of the 72 dpi screen
    // they were drawn on.
    picture.DotsPerInch = QSize(72, 72);
    return picture;
}
