#include <algorithm>
#include <cstring>

#include "components/pictures/PictureDecoder.h"
#include "components/pictures/RasterReaderSupport.h"
#include "components/pictures/RasterReaders.h"

using namespace RasterSupport;

namespace {

// Key words, width and height, aspect ratios, printer size, checksum and
// padding: 16 words.
constexpr qint64 kHeaderBytes = 32;

// One run-length coded row: a run is a zero, a count and the byte to
// repeat; any other first byte counts the bytes that follow as they are.
// Bytes past the end of the row are dropped; a row that stops short stays
// white. False when a run reaches past the row's stored length.
bool UnpackRow(const quint8* data, qint64 length, quint8* line, qint64 lineBytes)
{
    std::memset(line, 0xFF, static_cast<size_t>(lineBytes));
    qint64 in = 0;
    qint64 out = 0;
    while (in < length) {
        const int type = data[in++];
        if (type == 0) {
            if (length - in < 2)
                return false;
            const qint64 count = std::min<qint64>(data[in], lineBytes - out);
            std::memset(line + out, data[in + 1], static_cast<size_t>(count));
            out += count;
            in += 2;
        } else {
            if (length - in < type)
                return false;
            const qint64 count = std::min<qint64>(type, lineBytes - out);
            std::memcpy(line + out, data + in, static_cast<size_t>(count));
            out += count;
            in += type;
        }
    }
    return true;
}

} // namespace

bool LooksLikeMspPicture(const QByteArray& leading)
{
    return Fits(leading, 0, kHeaderBytes) &&
           (leading.startsWith("DanM") || leading.startsWith("LinS")) && Le16(leading, 4) > 0 &&
           Le16(leading, 6) > 0;
}

RasterPicture ReadMspPicture(const QByteArray& bytes)
{
    if (!LooksLikeMspPicture(bytes))
        return Failure(ImagingError::InvalidFileFormat);
    const int width = Le16(bytes, 4);
    const int height = Le16(bytes, 6);
    const qint64 lineBytes = (width + 7) / 8;
    const auto* data = reinterpret_cast<const quint8*>(bytes.constData());

    Unpacker unpack;
    if (bytes.startsWith("DanM")) {
        // The first version stores every row as it is.
        unpack = [&](const LineSink& sink) {
            if (!Fits(bytes, kHeaderBytes, lineBytes * height))
                return ImagingError::ErrorReadingFile;
            for (int y = 0; y < height; ++y)
                sink(y, data + kHeaderBytes + y * lineBytes);
            return 0;
        };
    } else {
        // The second: a table of each row's stored length, then the rows.
        unpack = [&](const LineSink& sink) {
            if (!Fits(bytes, kHeaderBytes, 2LL * height))
                return ImagingError::ErrorReadingFile;
            QByteArray line(lineBytes, '\0');
            auto* out = reinterpret_cast<quint8*>(line.data());
            qint64 at = kHeaderBytes + 2LL * height;
            for (int y = 0; y < height; ++y) {
                const qint64 length = Le16(bytes, kHeaderBytes + 2LL * y);
                if (!Fits(bytes, at, length))
                    return ImagingError::ErrorReadingFile;
                if (!UnpackRow(data + at, length, out, lineBytes))
                    return ImagingError::InvalidFileFormat;
                at += length;
                sink(y, out);
            }
            return 0;
        };
    }
    RasterPicture picture =
        MakePicture(QSize(width, height), QImage::Format_Mono, unpack,
                    [lineBytes](QImage& image, int y, const quint8* line) {
                        std::memcpy(image.scanLine(y), line, static_cast<size_t>(lineBytes));
                    });
    if (!picture.Ok())
        return picture;
    // A set bit is white.
    picture.Image.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    picture.BitsPerPixel = 1;
    return picture;
}
