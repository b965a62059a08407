/*
 * Turns a reader's line-by-line unpacking into a finished picture. The order is size check, dry
 * run, memory budget, allocation and filling pass, so bad input is refused before the picture's
 * memory is taken. The unpacker therefore runs twice and must start from the beginning each time.
 */
#include "components/pictures/RasterReaderSupport.h"

#include <cstring>

#include "components/pictures/DecodeBudget.h"
#include "components/pictures/PictureDecoder.h"

namespace RasterSupport {

RasterPicture MakePicture(QSize size, QImage::Format format, const Unpacker& unpack,
                          const std::function<void(QImage& image, int y, const quint8* line)>& fill)
{
    if (size.width() <= 0 || size.height() <= 0)
        return Failure(ImagingError::InvalidFileFormat);
    if (size.width() > DecodeLimits::MaxSide || size.height() > DecodeLimits::MaxSide ||
        qint64(size.width()) * size.height() > DecodeLimits::MaxPixels)
        return Failure(ImagingError::NotEnoughMemory);
    if (const int error = unpack([](int, const quint8*) {}))
        return Failure(error);
    const int bits = QImage::toPixelFormat(format).bitsPerPixel();
    // Rows are whole 32-bit words, as QImage stores them: 10 pixels at 1 bit give 41 / 32 * 4 = 4
    // bytes.
    const qint64 rowBytes = (qint64(size.width()) * bits + 31) / 32 * 4;
    const DecodeBudget::Share share =
        DecodingMemory().Acquire(rowBytes * size.height() + (1 << 16));
    RasterPicture picture;
    picture.Image = QImage(size, format);
    if (picture.Image.isNull())
        return Failure(ImagingError::NotEnoughMemory);
    // The data was read through once already: the second pass gives the same lines.
    const int error = unpack([&](int y, const quint8* line) {
        // A null line copies the row above it, so an unpacker has to deliver rows from the top
        // down.
        if (line)
            fill(picture.Image, y, line);
        else if (y > 0)
            std::memcpy(picture.Image.scanLine(y), picture.Image.constScanLine(y - 1),
                        static_cast<size_t>(picture.Image.bytesPerLine()));
    });
    if (error)
        return Failure(error);
    return picture;
}

} // namespace RasterSupport
