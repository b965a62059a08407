#include "components/pictures/PictureDecoder.h"

#include <QBuffer>
#include <QColorSpace>
#include <QFile>
#include <QFileInfo>
#include <QImageIOHandler>
#include <QImageReader>
#include <QScopeGuard>
#include <QTransform>
#include <QtEndian>
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <type_traits>
#include <unistd.h>

#include "components/pictures/AnimatedCursorReader.h"
#include "components/pictures/CutPictures.h"
#include "components/pictures/DecodeBudget.h"
#include "components/pictures/DicomPictures.h"
#include "components/pictures/FaxRows.h"
#include "components/pictures/FlashPix.h"
#include "components/pictures/FlicReader.h"
#include "components/pictures/ImageLibrary.h"
#include "components/pictures/Ioca.h"
#include "components/pictures/MetafileReader.h"
#include "components/pictures/PictureContainers.h"
#include "components/pictures/PostScriptPictures.h"
#include "components/pictures/RasterReaders.h"
#include "shared/FileDescriptor.h"
#include "shared/FileTypes.h"

namespace {

bool StartsWith(const QByteArray& bytes, const char* magic, qsizetype length, qsizetype at = 0)
{
    return bytes.size() >= at + length && std::memcmp(bytes.constData() + at, magic, length) == 0;
}

quint8 ByteAt(const QByteArray& bytes, qsizetype at)
{
    return at < bytes.size() ? static_cast<quint8>(bytes.at(at)) : 0;
}

quint16 Le16(const QByteArray& bytes, qsizetype at)
{
    return static_cast<quint16>(ByteAt(bytes, at) | (ByteAt(bytes, at + 1) << 8));
}

quint32 Le32(const QByteArray& bytes, qsizetype at)
{
    return quint32(Le16(bytes, at)) | (quint32(Le16(bytes, at + 2)) << 16);
}

quint32 Be32(const QByteArray& bytes, qsizetype at)
{
    return (quint32(ByteAt(bytes, at)) << 24) | (quint32(ByteAt(bytes, at + 1)) << 16) |
           (quint32(ByteAt(bytes, at + 2)) << 8) | quint32(ByteAt(bytes, at + 3));
}

quint16 Be16(const QByteArray& bytes, qsizetype at)
{
    return static_cast<quint16>((ByteAt(bytes, at) << 8) | ByteAt(bytes, at + 1));
}

// Bits per pixel as the file's header states them; 0 where the header does
// not say it plainly.
int HeaderBits(PictureFormat format, const QByteArray& b)
{
    switch (format) {
    case PictureFormat::Gif:
        if (ByteAt(b, 10) & 0x80) {
            const int bits = (ByteAt(b, 10) & 7) + 1;
            return bits == 1 ? 1 : bits <= 4 ? 4 : 8;
        }
        return 8;
    case PictureFormat::Pcx:
        return ByteAt(b, 3) * std::max<int>(ByteAt(b, 65), 1);
    case PictureFormat::Dcx: {
        const quint32 first = b.size() >= 8 ? qFromLittleEndian<quint32>(b.constData() + 4) : 0;
        if (first == 0 || first + 66 > quint32(b.size()))
            return 0;
        return ByteAt(b, first + 3) * std::max<int>(ByteAt(b, first + 65), 1);
    }
    case PictureFormat::Tga:
        switch (ByteAt(b, 2)) {
        case 1:
        case 9:
            return 8;
        default:
            return ByteAt(b, 16) == 15 ? 16 : ByteAt(b, 16);
        }
    case PictureFormat::SunRaster:
        return static_cast<int>(Be32(b, 12));
    case PictureFormat::Sgi:
        return ByteAt(b, 3) * 8 * std::max<int>(Be16(b, 10), 1);
    case PictureFormat::Psd:
        switch (Be16(b, 24)) {
        case 0:
            return 1;
        case 2:
            return 8;
        case 1:
            return Be16(b, 22) * std::min<int>(std::max<int>(Be16(b, 12), 1), 2);
        default:
            return Be16(b, 22) * std::min<int>(std::max<int>(Be16(b, 12), 1), 4);
        }
    case PictureFormat::Xwd:
        return static_cast<int>(Be32(b, 12));
    default:
        return 0;
    }
}

// The depth of picture `index` of an icon or cursor file, as the picture's
// own bitmap or PNG header states it; 0 when it says nothing plain. The
// directory's depth field is not it: a cursor keeps its hotspot's row
// there, and icons may leave it 0.
int IconPictureBits(const QByteArray& b, int index)
{
    if (index < 0 || index >= Le16(b, 4))
        return 0;
    const qsizetype at = Le32(b, 6 + 16 * qsizetype(index) + 12);
    if (StartsWith(b, "\x89PNG\r\n\x1A\n", 8, at)) {
        // The header chunk's bit depth and colour type.
        const int depth = ByteAt(b, at + 24);
        switch (ByteAt(b, at + 25)) {
        case 0:
        case 3:
            return depth;
        case 2:
            return 3 * depth;
        case 4:
            return 2 * depth;
        case 6:
            return 4 * depth;
        default:
            return 0;
        }
    }
    if (Le32(b, at) < 40)
        return 0;
    const int bits = Le16(b, at + 14);
    return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32 ? bits : 0;
}

bool IsPnmSpace(quint8 c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '#';
}

bool LooksLikeXpm(const QByteArray& bytes)
{
    // "/* XPM */" may follow blanks; an XPM2 file starts with "! XPM2".
    qsizetype i = 0;
    while (i < bytes.size() && i < 64 && std::isspace(static_cast<unsigned char>(bytes.at(i))))
        ++i;
    return StartsWith(bytes, "/* XPM */", 9, i) || StartsWith(bytes, "! XPM2", 6, i);
}

bool LooksLikeTga(const QByteArray& bytes)
{
    if (bytes.size() < 18)
        return false;
    const quint8 colorMapType = ByteAt(bytes, 1);
    const quint8 imageType = ByteAt(bytes, 2);
    const quint8 depth = ByteAt(bytes, 16);
    const bool typeOk = imageType == 1 || imageType == 2 || imageType == 3 || imageType == 9 ||
                        imageType == 10 || imageType == 11;
    const bool depthOk =
        depth == 1 || depth == 8 || depth == 15 || depth == 16 || depth == 24 || depth == 32;
    return colorMapType <= 1 && typeOk && depthOk && Le16(bytes, 12) > 0 && Le16(bytes, 14) > 0;
}

bool LooksLikePict(const QByteArray& bytes, qsizetype at)
{
    // After the picture size and frame: a version 2 ("00 11 02 FF") or
    // version 1 ("11 01") opcode.
    return StartsWith(bytes, "\x00\x11\x02\xFF", 4, at + 10) ||
           StartsWith(bytes, "\x11\x01", 2, at + 10);
}

bool LooksLikeCals(const QByteArray& bytes)
{
    return StartsWith(bytes, "srcdocid:", 9) || StartsWith(bytes, "rorient:", 8) ||
           StartsWith(bytes, "version: MIL-STD-1840", 21);
}

// A JPEG is whole when an end-of-image marker follows the start of its first
// scan. The header segments are walked by their lengths, so a thumbnail in
// the EXIF data (with its own end marker) is skipped.
bool JpegLooksComplete(const QByteArray& bytes)
{
    qsizetype at = 2;
    const qsizetype size = bytes.size();
    qsizetype scanStart = -1;
    while (at + 4 <= size) {
        if (ByteAt(bytes, at) != 0xFF)
            return false;
        const quint8 marker = ByteAt(bytes, at + 1);
        if (marker == 0xFF) { // fill byte
            ++at;
            continue;
        }
        if (marker == 0xD8 || (marker >= 0xD0 && marker <= 0xD7) || marker == 0x01) {
            at += 2;
            continue;
        }
        if (marker == 0xD9)
            return false; // ends before any scan
        const int length = (ByteAt(bytes, at + 2) << 8) | ByteAt(bytes, at + 3);
        if (length < 2)
            return false;
        if (marker == 0xDA) {
            scanStart = at + 2 + length;
            break;
        }
        at += 2 + length;
    }
    if (scanStart < 0 || scanStart > size)
        return false;
    static const char eoi[] = {'\xFF', '\xD9'};
    return bytes.lastIndexOf(QByteArrayView(eoi, 2)) >= scanStart;
}

// An uncompressed BMP holds every row its header counts: Qt's reader stops
// quietly at the end of the data and leaves the missing rows black.
bool BmpLooksComplete(const QByteArray& bytes)
{
    if (bytes.size() < 26)
        return false;
    const qint64 dataStart = qFromLittleEndian<quint32>(bytes.constData() + 10);
    const quint32 headerSize = qFromLittleEndian<quint32>(bytes.constData() + 14);
    qint64 width = 0;
    qint64 height = 0;
    int bits = 0;
    quint32 compression = 0;
    if (headerSize == 12) {
        width = Le16(bytes, 18);
        height = Le16(bytes, 20);
        bits = Le16(bytes, 24);
    } else {
        if (bytes.size() < 34)
            return false;
        width = qFromLittleEndian<qint32>(bytes.constData() + 18);
        height = qAbs(qint64(qFromLittleEndian<qint32>(bytes.constData() + 22)));
        bits = Le16(bytes, 28);
        compression = qFromLittleEndian<quint32>(bytes.constData() + 30);
    }
    if (dataStart >= bytes.size())
        return false;
    // Run-length data has no fixed size; its reader reports its own end.
    const bool packed = compression == 0 || compression == 3 || compression == 6;
    if (!packed || width <= 0 || bits <= 0)
        return true;
    const qint64 rowBytes = (width * bits + 31) / 32 * 4;
    // Divided, as rows times height overflows for the sizes a header may claim.
    return height == 0 || rowBytes <= (bytes.size() - dataStart) / height;
}

// A GIF is whole when every block it starts ends inside the file: the
// reader would otherwise show the undecoded part as a grey block. A file
// that stops after a whole block without its trailer still reads.
bool GifLooksComplete(const QByteArray& bytes)
{
    const qsizetype size = bytes.size();
    const auto skipSubBlocks = [&](qsizetype at) -> qsizetype {
        while (at < size) {
            const int length = ByteAt(bytes, at);
            if (length == 0)
                return at + 1;
            at += 1 + length;
        }
        return -1;
    };
    const auto tableBytes = [](quint8 flags) -> qsizetype {
        return (flags & 0x80) ? 3 * (qsizetype(1) << ((flags & 7) + 1)) : 0;
    };
    qsizetype at = 13 + tableBytes(ByteAt(bytes, 10));
    bool sawImage = false;
    while (at < size) {
        const quint8 kind = ByteAt(bytes, at);
        if (kind == 0x3B)
            return sawImage;
        if (kind == 0x21) {
            at = skipSubBlocks(at + 2);
        } else if (kind == 0x2C) {
            if (at + 10 > size)
                return false;
            at += 10 + tableBytes(ByteAt(bytes, at + 9)) + 1; // LZW code size
            if (at > size)
                return false;
            at = skipSubBlocks(at);
            sawImage = at >= 0;
        } else {
            return sawImage;
        }
        if (at < 0)
            return false;
    }
    return sawImage;
}

// An SGI file holds every row its header counts: stored plainly, all of
// them; run-length coded, each row where its table puts it.
bool SgiLooksComplete(const QByteArray& bytes)
{
    if (bytes.size() < 512)
        return false;
    const qint64 bytesPerChannel = std::max<int>(ByteAt(bytes, 3), 1);
    const qint64 width = Be16(bytes, 6);
    const qint64 height = std::max<int>(Be16(bytes, 8), 1);
    const qint64 channels = std::max<int>(Be16(bytes, 10), 1);
    const qint64 rows = height * channels;
    if (ByteAt(bytes, 2) == 0)
        return 512 + width * rows * bytesPerChannel <= bytes.size();
    const qint64 tables = 512 + rows * 8;
    if (tables > bytes.size())
        return false;
    for (qint64 row = 0; row < rows; ++row) {
        const qint64 start = Be32(bytes, 512 + row * 4);
        const qint64 length = Be32(bytes, 512 + rows * 4 + row * 4);
        if (start + length > bytes.size())
            return false;
    }
    return true;
}

// Whether the file's data ends before the picture its header describes,
// for the formats whose reader would fill the rest and call it a success.
bool EndsEarly(PictureFormat format, const QByteArray& bytes)
{
    switch (format) {
    case PictureFormat::Jpeg:
        return !JpegLooksComplete(bytes);
    case PictureFormat::Bmp:
        return !BmpLooksComplete(bytes);
    case PictureFormat::Gif:
        return !GifLooksComplete(bytes);
    case PictureFormat::Sgi:
        return !SgiLooksComplete(bytes);
    default:
        return false;
    }
}

// Whether the size a header declares is within the limits, for the formats
// whose decoding library allocates the whole bitmap from its header before
// the image library's limits apply. The JBIG library does, for every plane,
// and ends the process when the allocation fails.
bool DeclaredSizeWithinLimits(PictureFormat format, const QByteArray& b)
{
    if (format != PictureFormat::Jbig)
        return true;
    const qint64 planes = ByteAt(b, 2);
    const qint64 width = Be32(b, 4);
    const qint64 height = Be32(b, 8);
    return b.size() >= 20 && planes > 0 && width > 0 && height > 0 &&
           width <= DecodeLimits::MagickMaxSide && height <= DecodeLimits::MagickMaxSide &&
           width * height * planes <= DecodeLimits::MagickMaxPixels;
}

// libjpeg fills a scan that runs out of data with grey, warns and calls it
// a success; Qt passes the warning on only as a log message. While a JPEG is
// read on a thread, such a warning is noted for that thread.
thread_local bool jpegReading = false;
thread_local bool jpegDataEndedEarly = false;
// A decode abandoned on purpose: the reader's complaints about the data
// it was refused are no news.
thread_local bool decodeAbandoned = false;
QtMessageHandler previousMessageHandler = nullptr;

void NoteJpegWarnings(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (decodeAbandoned && type == QtWarningMsg)
        return;
    if (jpegReading && type == QtWarningMsg && context.category &&
        std::strcmp(context.category, "qt.gui.imageio.jpeg") == 0 &&
        (message.contains(QLatin1StringView("premature end of data segment")) ||
         message.contains(QLatin1StringView("Premature end of JPEG file")))) {
        jpegDataEndedEarly = true;
        return;
    }
    if (previousMessageHandler)
        previousMessageHandler(type, context, message);
    else
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

// The decoder's settings for the whole process, once, before the first
// decode: Qt's cap on one decoded picture and the JPEG warnings noted.
void EnsureDecoderSettings()
{
    static std::once_flag once;
    std::call_once(once, [] {
        // Qt's own cap on one decoded picture, in megabytes.
        QImageReader::setAllocationLimit(static_cast<int>((DecodeLimits::MaxPixels * 4) >> 20) +
                                         16);
        previousMessageHandler = qInstallMessageHandler(NoteJpegWarnings);
    });
}

int DcxPageCount(const QByteArray& bytes)
{
    // After the signature: up to 1023 page offsets, ended by a zero.
    int count = 0;
    for (qsizetype at = 4; at + 4 <= bytes.size() && count < 1023; at += 4) {
        const quint32 offset = qFromLittleEndian<quint32>(bytes.constData() + at);
        if (offset == 0)
            break;
        ++count;
    }
    return std::max(count, 1);
}

const char* QtFormatName(PictureFormat format)
{
    switch (format) {
    case PictureFormat::Jpeg:
        return "jpeg";
    case PictureFormat::Png:
        return "png";
    case PictureFormat::Bmp:
        return "bmp";
    case PictureFormat::Tiff:
        return "tiff";
    case PictureFormat::Gif:
        return "gif";
    case PictureFormat::Xpm:
        return "xpm";
    case PictureFormat::Pbm:
        return "pbm";
    case PictureFormat::Pgm:
        return "pgm";
    case PictureFormat::Ppm:
        return "ppm";
    case PictureFormat::Ico:
        return "ico";
    case PictureFormat::Cur:
        return "cur";
    default:
        return nullptr;
    }
}

const char* MagickCoderName(PictureFormat format)
{
    switch (format) {
    case PictureFormat::Pam:
        return "PAM";
    case PictureFormat::Tga:
        return "TGA";
    case PictureFormat::Pcx:
        return "PCX";
    case PictureFormat::Dcx:
        return "DCX";
    case PictureFormat::Psd:
        return "PSD";
    case PictureFormat::Sgi:
        return "SGI";
    case PictureFormat::SunRaster:
        return "SUN";
    case PictureFormat::Xwd:
        return "XWD";
    case PictureFormat::Pict:
        return "PICT";
    case PictureFormat::Wpg:
        return "WPG";
    case PictureFormat::Jbig:
        return "JBIG";
    case PictureFormat::Wmf:
        return "WMF";
    case PictureFormat::Cut:
        return "CUT";
    case PictureFormat::Cals:
        return "CALS";
    case PictureFormat::Fax:
        return "FAX";
    case PictureFormat::PhotoCd:
        return "PCD";
    default:
        return nullptr;
    }
}

int BitsOfQtFormat(QImage::Format format)
{
    switch (format) {
    case QImage::Format_Mono:
    case QImage::Format_MonoLSB:
        return 1;
    case QImage::Format_Indexed8:
    case QImage::Format_Grayscale8:
    case QImage::Format_Alpha8:
        return 8;
    case QImage::Format_Grayscale16:
    case QImage::Format_RGB16:
    case QImage::Format_RGB555:
    case QImage::Format_RGB444:
        return 16;
    case QImage::Format_RGB32:
    case QImage::Format_RGB888:
    case QImage::Format_BGR888:
    case QImage::Format_RGBX8888:
        return 24;
    case QImage::Format_RGBX64:
        return 48;
    case QImage::Format_RGBA64:
    case QImage::Format_RGBA64_Premultiplied:
        return 64;
    case QImage::Format_Invalid:
        return 0;
    default:
        return 32;
    }
}

// The pixel format the reader's header names. A reader that failed on a
// damaged header may give back a value that is no format at all; that
// counts as no format.
QImage::Format HeaderFormat(const QImageReader& reader)
{
    const auto raw = static_cast<std::underlying_type_t<QImage::Format>>(reader.imageFormat());
    return raw > QImage::Format_Invalid && raw < QImage::NImageFormats
               ? static_cast<QImage::Format>(raw)
               : QImage::Format_Invalid;
}

// The depth of picture `index` from its header: Qt's readers name a pixel
// format, but its icon reader takes it from the directory's depth field.
int QtHeaderBits(PictureFormat format, const QImageReader& reader, const QByteArray& bytes,
                 int index)
{
    if (format == PictureFormat::Ico || format == PictureFormat::Cur)
        if (const int bits = IconPictureBits(bytes, index); bits != 0)
            return bits;
    return BitsOfQtFormat(HeaderFormat(reader));
}

bool WithinLimits(QSize size)
{
    return size.width() > 0 && size.height() > 0 && size.width() <= DecodeLimits::MaxSide &&
           size.height() <= DecodeLimits::MaxSide &&
           qint64(size.width()) * size.height() <= DecodeLimits::MaxPixels;
}

// The size that fits inside box keeping the proportions of size; size itself
// when it fits already.
QSize FitInside(QSize size, QSize box)
{
    if (!box.isValid() || box.isEmpty() ||
        (size.width() <= box.width() && size.height() <= box.height()))
        return size;
    return size.scaled(box, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
}

QSize DpiOf(const QImage& image)
{
    const int x = qRound(image.dotsPerMeterX() * 0.0254);
    const int y = qRound(image.dotsPerMeterY() * 0.0254);
    return x > 0 && y > 0 ? QSize(x, y) : QSize();
}

int ErrorOfReader(const QImageReader& reader)
{
    switch (reader.error()) {
    case QImageReader::UnsupportedFormatError:
        return ImagingError::InvalidFileFormat;
    case QImageReader::InvalidDataError:
    case QImageReader::DeviceError:
        return ImagingError::ErrorReadingFile;
    default:
        return ImagingError::GeneralFailure;
    }
}

// Turns a picture upright as its orientation tag says. Qt's own turning
// drops the picture's colour profile, so the reader's is not used.
void TurnUpright(QImage& image, QImageIOHandler::Transformations turn)
{
    if (turn == QImageIOHandler::TransformationNone || image.isNull())
        return;
    const QColorSpace space = image.colorSpace();
    image = std::move(image).mirrored((turn & QImageIOHandler::TransformationMirror) != 0,
                                      (turn & QImageIOHandler::TransformationFlip) != 0);
    if (turn & QImageIOHandler::TransformationRotate90)
        image = image.transformed(QTransform().rotate(90));
    if (space.isValid())
        image.setColorSpace(space);
}

// What a decode through Qt allocates, from the header: the picture as
// decoded (JPEG decodes at up to an eighth of its size when scaled down),
// the scaled copy, and a little for the decoder's own buffers. A header
// that gives no size counts as a large picture.
qint64 QtDecodeEstimate(PictureFormat format, QImage::Format decoded, QSize stored, QSize scaled,
                        int pages = 1)
{
    if (!stored.isValid())
        return 256LL << 20;
    const int depth = BitsOfQtFormat(decoded) > 32 ? 8 : 4;
    qint64 area = qint64(stored.width()) * stored.height();
    if (format == PictureFormat::Jpeg && scaled.isValid() && scaled != stored) {
        int denominator = 1;
        while (denominator < 8 && stored.width() / (denominator * 2) >= scaled.width() &&
               stored.height() / (denominator * 2) >= scaled.height())
            denominator *= 2;
        area /= qint64(denominator) * denominator;
    }
    const qint64 copy = scaled.isValid() ? qint64(scaled.width()) * scaled.height() * 4 : 0;
    const qint64 once = area * depth + copy;
    return (once + once / 8 + (1 << 16)) * std::max(pages, 1);
}

// The bytes of a picture for Qt's readers, asking at every read whether
// the decode is still wanted: a read refused ends the decoder's data.
class AbandonableBuffer : public QBuffer
{
public:
    explicit AbandonableBuffer(const std::function<bool()>& keepGoing) : keepGoing_(keepGoing) {}
    bool Abandoned() const { return abandoned_; }

protected:
    qint64 readData(char* data, qint64 maxSize) override
    {
        if (abandoned_ || (keepGoing_ && !keepGoing_())) {
            abandoned_ = true;
            decodeAbandoned = true;
            return -1;
        }
        return QBuffer::readData(data, maxSize);
    }

private:
    const std::function<bool()>& keepGoing_;
    bool abandoned_ = false;
};

void DecodeWithQt(const QByteArray& bytes, const DecodeRequest& request, DecodedPicture& result)
{
    AbandonableBuffer buffer(request.KeepGoing);
    // Whatever the reader made of a decode abandoned, it is not the picture.
    const auto abandoned = qScopeGuard([&] {
        decodeAbandoned = false;
        if (buffer.Abandoned()) {
            result.Error = ImagingError::GeneralFailure;
            result.Image = QImage();
            result.Frames.clear();
        }
    });
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, QtFormatName(result.Format));
    reader.setAutoDetectImageFormat(false);
    reader.setAutoTransform(false); // TurnUpright does it
    if (!reader.canRead()) {
        result.Error = ImagingError::ErrorReadingFile;
        return;
    }
    result.PageCount = std::max(reader.imageCount(), 1);

    if (request.AllPages) {
        const int pages = std::min(result.PageCount, DecodeLimits::MaxPages);
        // One share for every frame, asked for once: a decode never waits
        // for more while it holds some.
        const DecodeBudget::Share share = DecodingMemory().Acquire(
            QtDecodeEstimate(result.Format, HeaderFormat(reader), reader.size(), {}, pages));
        qint64 pixels = 0;
        for (int i = 0; i < pages; ++i) {
            // TIFF pages are jumped to; GIF frames follow on from each read.
            if (i > 0 && reader.currentImageNumber() < i)
                reader.jumpToNextImage();
            const QSize size = reader.size();
            if (size.isValid() && !WithinLimits(size)) {
                result.Error = ImagingError::NotEnoughMemory;
                return;
            }
            if (i == 0)
                result.BitsPerPixel = QtHeaderBits(result.Format, reader, bytes, 0);
            QImage frame;
            if (!reader.read(&frame)) {
                if (i == 0) {
                    result.Error = ErrorOfReader(reader);
                    return;
                }
                break;
            }
            TurnUpright(frame, reader.transformation());
            pixels += qint64(frame.width()) * frame.height();
            // A GIF's frames take its screen size, which its header may
            // state beyond the size the reader reported.
            if (pixels > DecodeLimits::MaxPixels || !WithinLimits(frame.size())) {
                result.Error = ImagingError::NotEnoughMemory;
                return;
            }
            result.Frames.append(frame);
        }
        result.Image = result.Frames.first();
        result.Page = 1;
        result.OriginalSize = result.Image.size();
        result.DotsPerInch = DpiOf(result.Image);
        return;
    }

    const int index = std::clamp(request.Page, 1, result.PageCount) - 1;
    if (index > 0 && !reader.jumpToImage(index)) {
        // Formats that cannot jump are read frame by frame.
        for (int i = 0; i < index; ++i) {
            QImage skipped;
            if (!reader.read(&skipped)) {
                result.Error = ErrorOfReader(reader);
                return;
            }
        }
    }
    result.Page = index + 1;

    const QSize stored = reader.size();
    if (stored.isValid() && !WithinLimits(stored)) {
        result.Error = ImagingError::NotEnoughMemory;
        return;
    }
    const bool turned = (reader.transformation() & QImageIOHandler::TransformationRotate90) != 0;
    // Qt's PNG reader scales the resolution along with the picture; it reads
    // the whole picture either way, so it is scaled here, after its own
    // resolution is taken.
    const bool readerScales = result.Format != PictureFormat::Png;
    if (stored.isValid() && request.ScaledTo.isValid() && readerScales) {
        // The scaled size applies before the picture is turned upright.
        const QSize box = turned ? request.ScaledTo.transposed() : request.ScaledTo;
        const QSize target = FitInside(stored, box);
        if (target != stored)
            reader.setScaledSize(target);
    }
    result.BitsPerPixel = QtHeaderBits(result.Format, reader, bytes, index);

    const DecodeBudget::Share share = DecodingMemory().Acquire(
        QtDecodeEstimate(result.Format, HeaderFormat(reader), stored, reader.scaledSize()));
    QImage image;
    jpegReading = result.Format == PictureFormat::Jpeg;
    jpegDataEndedEarly = false;
    const bool read = reader.read(&image);
    jpegReading = false;
    if (!read) {
        result.Error = ErrorOfReader(reader);
        return;
    }
    if (jpegDataEndedEarly) {
        result.Error = ImagingError::ErrorReadingFile;
        return;
    }
    TurnUpright(image, reader.transformation());
    // Checked again on the picture read: a GIF's screen size, which the
    // picture takes, may exceed the size the reader reported.
    if (!WithinLimits(image.size())) {
        result.Error = ImagingError::NotEnoughMemory;
        return;
    }
    if (result.Format == PictureFormat::Gif)
        result.BitsPerPixel = HeaderBits(result.Format, bytes);
    if (result.BitsPerPixel == 0)
        result.BitsPerPixel = BitsOfQtFormat(image.format());
    result.OriginalSize = stored.isValid() ? (turned ? stored.transposed() : stored) : image.size();
    result.DotsPerInch = DpiOf(image);
    if (request.ScaledTo.isValid() && (!stored.isValid() || !readerScales)) {
        const QSize target = FitInside(image.size(), request.ScaledTo);
        if (target != image.size())
            image = image.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    result.Image = std::move(image);
}

void DecodeWithMagick(const QByteArray& bytes, const DecodeRequest& request, DecodedPicture& result)
{
    ImageLibrary* library = NeededImagingLibrary();
    if (!library) {
        result.Error = ImagingError::FormatNotAvailable;
        return;
    }
    ImageLibraryRead read;
    read.Coder = MagickCoderName(result.Format);
    result.PageCount = result.Format == PictureFormat::Dcx ? DcxPageCount(bytes) : 1;
    const int pages = std::min(result.PageCount, DecodeLimits::MaxPages);
    read.Index = std::clamp(request.Page, 1, result.PageCount) - 1;
    read.AllPages = request.AllPages;
    read.MaxPages = pages;
    read.Scenes = request.AllPages ? pages : read.Index + 1;
    // A Photo CD holds one picture at several sizes and reads the one a
    // scene names (the first is 192 by 128); asked for no scene and no size,
    // it reads the 768 by 512 base picture.
    if (result.Format == PictureFormat::PhotoCd)
        read.Scenes = 0;
    // A raw fax states no size: it is read at the width its rows are coded
    // with, not the library's own default.
    if (result.Format == PictureFormat::Fax)
        read.CodedSize = RawFaxSize(bytes);
    read.StatedBits = HeaderBits(result.Format, bytes);
    // TGA rows are already put right side up by its reader.
    read.AutoOrient = result.Format != PictureFormat::Tga;

    // The header first: a picture beyond the limits is refused before any
    // pixel is allocated.
    const QSize stated = library->PingSize(bytes, read);
    if (stated.isValid() && !WithinLimits(stated)) {
        result.Error = ImagingError::NotEnoughMemory;
        return;
    }
    const qint64 pixels =
        stated.isValid() ? qint64(stated.width()) * stated.height() : qint64(bytes.size()) * 4;
    // The library's pixels (16 bits a channel, the page read, its copy and
    // the copy turned upright) and ours. The library's images are gone
    // when a read returns; ours are held until the decode's end.
    const qint64 scenes = std::max<qint64>(read.Scenes, 1);
    const DecodeBudget::Share share = DecodingMemory().Acquire(pixels * 28 * scenes);
    DecodeBudget::Share magickShare = MagickDecodingMemory().Acquire(pixels * 24 * scenes);
    ImageLibraryPages decoded = library->Read(bytes, read);
    if (decoded.OutOfResources && magickShare.Shared()) {
        // The estimate fell short while others were decoding: the library's
        // limits are shared, so the picture is read again alone.
        magickShare.Release();
        magickShare = MagickDecodingMemory().AcquireAlone();
        decoded = library->Read(bytes, read);
    }
    if (decoded.Error != 0 || decoded.Pages.isEmpty()) {
        result.Error = decoded.Error != 0 ? decoded.Error : ImagingError::ErrorReadingFile;
        return;
    }
    result.BitsPerPixel = decoded.BitsPerPixel;
    result.Exif = std::move(decoded.Exif);
    if (request.AllPages)
        result.Frames = decoded.Pages;
    result.Image = decoded.Pages.first();
    result.Page = decoded.First + 1;
    result.OriginalSize = result.Image.size();
    result.DotsPerInch = DpiOf(result.Image);
    if (request.ScaledTo.isValid() && !request.AllPages) {
        const QSize target = FitInside(result.Image.size(), request.ScaledTo);
        if (target != result.Image.size())
            result.Image =
                result.Image.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
}

// The formats our own readers take.
using OwnReader = RasterPicture (*)(const QByteArray&);

OwnReader OwnReaderOf(PictureFormat format)
{
    switch (format) {
    case PictureFormat::Msp:
        return ReadMspPicture;
    case PictureFormat::GemImg:
        return ReadGemPicture;
    case PictureFormat::Iff:
        return ReadIffPicture;
    case PictureFormat::MacPaint:
        return ReadMacPaintPicture;
    case PictureFormat::Emf:
        return ReadEmfPicture;
    case PictureFormat::Dicom:
        return ReadDicomPicture;
    case PictureFormat::Fpx:
        return ReadFlashPixPicture;
    case PictureFormat::Ica:
        return ReadIocaPicture;
    default:
        return nullptr;
    }
}

// A picture one of our own readers gave, as the decode's result.
void TakeOwnPicture(RasterPicture picture, const DecodeRequest& request, DecodedPicture& result)
{
    result.Error = picture.Error;
    if (!picture.Ok())
        return;
    QImage& image = picture.Image;
    if (picture.DotsPerInch.isValid()) {
        image.setDotsPerMeterX(qRound(picture.DotsPerInch.width() / 0.0254));
        image.setDotsPerMeterY(qRound(picture.DotsPerInch.height() / 0.0254));
    }
    result.PageCount = 1;
    result.Page = 1;
    result.BitsPerPixel = picture.BitsPerPixel;
    result.OriginalSize = image.size();
    result.DotsPerInch = picture.DotsPerInch;
    if (request.AllPages) {
        result.Frames = {image};
    } else if (request.ScaledTo.isValid()) {
        const QSize target = FitInside(image.size(), request.ScaledTo);
        if (target != image.size())
            image = image.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    result.Image = std::move(image);
}

// The colours of a CUT picture, from the palette file beside it; none for
// another picture, or when there is no such palette (the image library then
// reads the picture in grey).
std::optional<QList<QRgb>> CutColoursOf(PictureFormat format, const DecodeRequest& request)
{
    if (format != PictureFormat::Cut || request.Path.isEmpty())
        return std::nullopt;
    return CutPaletteColours(ReadCutPaletteBeside(request.Path));
}

// The decoding of a file that wraps no other picture.
DecodedPicture DecodeUnwrappedBytes(const QByteArray& bytes, const DecodeRequest& request,
                                    const QString& name = QString());

// The frames a reader of animations gave, as the decode's result: every
// frame with its delay, or the first frame (scaled as asked).
void TakeAnimation(DecodedAnimation animation, const DecodeRequest& request, DecodedPicture& result)
{
    result.Error = animation.Error;
    if (result.Error == 0 && animation.Frames.isEmpty())
        result.Error = ImagingError::ErrorReadingFile;
    if (result.Error != 0)
        return;
    result.PageCount = animation.FrameCount;
    result.BitsPerPixel = animation.BitsPerPixel;
    result.Page = 1;
    result.OriginalSize = animation.Size;
    result.Image = animation.Frames.first();
    if (request.AllPages) {
        result.Frames = std::move(animation.Frames);
        result.FrameDelaysMs = std::move(animation.DelaysMs);
    } else if (request.ScaledTo.isValid()) {
        const QSize target = FitInside(result.Image.size(), request.ScaledTo);
        if (target != result.Image.size())
            result.Image =
                result.Image.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
}

// An EPS file, only when the user opened it: its preview picture where it
// has one we read, else what Ghostscript draws of it.
void DecodeEps(const QByteArray& bytes, const DecodeRequest& request, DecodedPicture& result)
{
    if (!request.OpenedByUser) {
        result.Error = ImagingError::InvalidFileFormat;
        return;
    }
    const auto decodeAs = [&](const QByteArray& inner, PictureFormat expected) {
        // Only a picture of the expected kind: never another EPS inside.
        if (DetectPictureFormat(inner.left(4096), QString()) != expected)
            return false;
        DecodeRequest innerRequest = request;
        innerRequest.AllPages = false;
        DecodedPicture decoded = DecodeUnwrappedBytes(inner, innerRequest);
        if (!decoded.Ok())
            return false;
        decoded.Format = PictureFormat::Eps;
        decoded.FileSize = result.FileSize;
        decoded.PageCount = 1;
        // Its one page is every page there is.
        if (request.AllPages)
            decoded.Frames = {decoded.Image};
        result = std::move(decoded);
        return true;
    };
    if (const std::optional<QByteArray> preview = EpsPreview(bytes)) {
        if (decodeAs(*preview, PictureFormat::Tiff) || decodeAs(*preview, PictureFormat::Wmf))
            return;
    }
    const PostScriptRendering drawn = RenderPostScript(EpsPostScript(bytes));
    if (drawn.Error != 0) {
        result.Error = drawn.Error;
        return;
    }
    if (!decodeAs(drawn.Png, PictureFormat::Png))
        result.Error = ImagingError::ErrorReadingFile;
}

} // namespace

PictureFormat DetectPictureFormat(const QByteArray& b, const QString& upperExt)
{
    using F = PictureFormat;
    if (StartsWith(b, "\xFF\xD8\xFF", 3))
        return F::Jpeg;
    if (StartsWith(b, "\x89PNG\r\n\x1A\n", 8))
        return F::Png;
    if (StartsWith(b, "GIF87a", 6) || StartsWith(b, "GIF89a", 6))
        return F::Gif;
    if (StartsWith(b, "II*\0", 4) || StartsWith(b, "MM\0*", 4) || StartsWith(b, "II+\0", 4) ||
        StartsWith(b, "MM\0+", 4))
        return F::Tiff;
    if (StartsWith(b, "BM", 2) && b.size() >= 18) {
        const quint32 headerSize = qFromLittleEndian<quint32>(b.constData() + 14);
        if (headerSize == 12 || headerSize == 16 || headerSize == 40 || headerSize == 52 ||
            headerSize == 56 || headerSize == 64 || headerSize == 108 || headerSize == 124)
            return F::Bmp;
    }
    if (b.size() >= 3 && b.at(0) == 'P' && IsPnmSpace(ByteAt(b, 2))) {
        switch (b.at(1)) {
        case '1':
        case '4':
            return F::Pbm;
        case '2':
        case '5':
            return F::Pgm;
        case '3':
        case '6':
            return F::Ppm;
        case '7':
            return F::Pam;
        default:
            break;
        }
    }
    if (LooksLikeXpm(b))
        return F::Xpm;
    if (StartsWith(b, "\0\0\1\0", 4) && Le16(b, 4) > 0)
        return F::Ico;
    if (StartsWith(b, "\0\0\2\0", 4) && Le16(b, 4) > 0)
        return F::Cur;
    if (StartsWith(b, "\xB1\x68\xDE\x3A", 4))
        return F::Dcx;
    if (ByteAt(b, 0) == 0x0A && ByteAt(b, 1) <= 5 && ByteAt(b, 2) == 1 &&
        (ByteAt(b, 3) == 1 || ByteAt(b, 3) == 2 || ByteAt(b, 3) == 4 || ByteAt(b, 3) == 8))
        return F::Pcx;
    if (StartsWith(b, "8BPS", 4))
        return F::Psd;
    if (StartsWith(b, "\x01\xDA", 2) && ByteAt(b, 2) <= 1)
        return F::Sgi;
    if (StartsWith(b, "\x59\xA6\x6A\x95", 4))
        return F::SunRaster;
    if (StartsWith(b, "\xD7\xCD\xC6\x9A", 4) || StartsWith(b, "\x01\x00\x09\x00\x00\x03", 6) ||
        StartsWith(b, "\x02\x00\x09\x00\x00\x03", 6))
        return F::Wmf;
    if (StartsWith(b, "\xFFWPC", 4))
        return F::Wpg;
    if (StartsWith(b, "PCD_IPI", 7, 2048))
        return F::PhotoCd;
    if (LooksLikeDicomPicture(b))
        return F::Dicom;
    if (LooksLikeFlashPixPicture(b))
        return F::Fpx;
    if (LooksLikeIocaPicture(b))
        return F::Ica;
    if (Be32(b, 4) == 7 && Be32(b, 0) >= 100 && Be32(b, 0) < 4096)
        return F::Xwd;
    if (LooksLikeCals(b))
        return F::Cals;
    if (LooksLikeFlic(b))
        return F::Flic;
    if (LooksLikeEps(b, upperExt))
        return F::Eps;
    if (LooksLikeMspPicture(b))
        return F::Msp;
    if (LooksLikeIffPicture(b))
        return F::Iff;
    if (LooksLikeEmfPicture(b))
        return F::Emf;

    // Formats without a signature of their own: the extension names them,
    // and the header must still be plausible where it can be checked.
    if (upperExt == QLatin1StringView("PCT") && (LooksLikePict(b, 512) || LooksLikePict(b, 0)))
        return F::Pict;
    if (upperExt == QLatin1StringView("TGA") && LooksLikeTga(b))
        return F::Tga;
    if (upperExt == QLatin1StringView("MAC") && b.size() >= 640)
        return F::MacPaint;
    if (upperExt == QLatin1StringView("JBG") && b.size() >= 20)
        return F::Jbig;
    if (upperExt == QLatin1StringView("CUT") && b.size() >= 6 && Le16(b, 0) > 0 && Le16(b, 2) > 0)
        return F::Cut;
    if (upperExt == QLatin1StringView("FAX") && !b.isEmpty())
        return F::Fax;
    if ((upperExt == QLatin1StringView("IMG") || StartsWith(b, "XIMG", 4, 16)) &&
        LooksLikeGemPicture(b))
        return F::GemImg;
    return F::Unknown;
}

QString PictureFormatName(PictureFormat format)
{
    switch (format) {
    case PictureFormat::Unknown:
        return {};
    case PictureFormat::Jpeg:
        return QStringLiteral("JPEG");
    case PictureFormat::SunRaster:
        return QStringLiteral("RAS");
    case PictureFormat::MacPaint:
        return QStringLiteral("MAC");
    case PictureFormat::PhotoCd:
        return QStringLiteral("PCD");
    case PictureFormat::Flic:
        return QStringLiteral("FLC");
    case PictureFormat::Eps:
        return QStringLiteral("EPS");
    case PictureFormat::Msp:
        return QStringLiteral("MSP");
    case PictureFormat::GemImg:
        return QStringLiteral("IMG");
    case PictureFormat::Iff:
        return QStringLiteral("IFF");
    case PictureFormat::Emf:
        return QStringLiteral("EMF");
    case PictureFormat::Dicom:
        return QStringLiteral("DIC");
    case PictureFormat::Fpx:
        return QStringLiteral("FPX");
    case PictureFormat::Ica:
        return QStringLiteral("ICA");
    default: {
        const char* qt = QtFormatName(format);
        return qt ? QString::fromLatin1(qt).toUpper()
                  : QString::fromLatin1(MagickCoderName(format));
    }
    }
}

bool DecodedByQt(PictureFormat format)
{
    return QtFormatName(format) != nullptr;
}

void EnsureMagickInitialised()
{
    EnsureDecoderSettings();
    ImagingLibrary();
}

DecodedPicture DecodePictureBytes(const QByteArray& bytes, const QString& name,
                                  const DecodeRequest& request)
{
    // Every frame of an animated cursor, for the animation player.
    if (request.AllPages && bytes.startsWith("RIFF") && MayBePictureContainer(bytes)) {
        const DecodeBudget::Share share =
            DecodingMemory().Acquire(AnimatedCursorDecodeEstimate(bytes));
        DecodedPicture result;
        result.FileSize = bytes.size();
        result.Format = PictureFormat::Cur;
        TakeAnimation(ReadAnimatedCursor(bytes), request, result);
        return result;
    }
    // An animated cursor or a clipboard file wraps a picture we read; the
    // wrapped picture is decoded on its own terms, never unwrapped again.
    if (const std::optional<QByteArray> inner = UnwrapPictureContainer(bytes)) {
        DecodedPicture result = DecodeUnwrappedBytes(*inner, request);
        result.FileSize = bytes.size();
        return result;
    }
    return DecodeUnwrappedBytes(bytes, request, name);
}

namespace {

DecodedPicture DecodeUnwrappedBytes(const QByteArray& bytes, const DecodeRequest& request,
                                    const QString& name)
{
    DecodedPicture result;
    result.FileSize = bytes.size();
    if (bytes.isEmpty()) {
        result.Error = ImagingError::InvalidFileFormat;
        return result;
    }
    result.Format = DetectPictureFormat(bytes.left(4096), GetFileExt(name));
    if (result.Format == PictureFormat::Unknown) {
        result.Error = ImagingError::InvalidFileFormat;
        return result;
    }
    if (EndsEarly(result.Format, bytes)) {
        // The readers would fill the missing rows and call it a success.
        result.Error = ImagingError::ErrorReadingFile;
        return result;
    }
    if (!DeclaredSizeWithinLimits(result.Format, bytes)) {
        result.Error = ImagingError::NotEnoughMemory;
        return result;
    }
    EnsureDecoderSettings();
    if (result.Format == PictureFormat::Flic) {
        const DecodeBudget::Share share =
            DecodingMemory().Acquire(FlicDecodeEstimate(bytes, request.AllPages));
        TakeAnimation(ReadFlic(bytes, request.AllPages), request, result);
    } else if (result.Format == PictureFormat::Eps) {
        DecodeEps(bytes, request, result);
    } else if (const OwnReader read = OwnReaderOf(result.Format)) {
        TakeOwnPicture(read(bytes), request, result);
    } else if (const std::optional<QList<QRgb>> colours = CutColoursOf(result.Format, request)) {
        TakeOwnPicture(ReadCutPicture(bytes, *colours), request, result);
    } else if (DecodedByQt(result.Format))
        DecodeWithQt(bytes, request, result);
    else
        DecodeWithMagick(bytes, request, result);
    if (result.Error != 0) {
        result.Image = QImage();
        result.Frames.clear();
    } else if (result.Exif.isEmpty()) {
        result.Exif = ExifOfFile(bytes);
    }
    return result;
}

} // namespace

DecodedPicture DecodePicture(const DecodeRequest& request)
{
    DecodedPicture result;
    if (request.Path.isEmpty()) {
        result.Error = ImagingError::InvalidFileName;
        return result;
    }
    // Never blocks: a FIFO or a device of a picture's name is refused by its
    // type, unread.
    const int fd = ::open(QFile::encodeName(request.Path).constData(),
                          O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        result.Error = errno == ENOENT ? ImagingError::FileNotFound : ImagingError::CannotOpenFile;
        return result;
    }
    const auto closeFile = qScopeGuard([fd] { ::close(fd); });
    struct stat status = {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) || IsOnPseudoFileSystem(fd)) {
        result.Error = ImagingError::CannotOpenFile;
        return result;
    }
    const auto readUpTo = [fd, &request](QByteArray& into, qint64 total) {
        while (into.size() < total) {
            if (request.KeepGoing && !request.KeepGoing())
                return false;
            const qint64 want = std::min<qint64>(total - into.size(), 1 << 20);
            const qsizetype at = into.size();
            into.resize(at + want);
            const ssize_t got = ::read(fd, into.data() + at, static_cast<size_t>(want));
            if (got < 0 && errno == EINTR) {
                into.resize(at);
                continue;
            }
            into.resize(at + std::max<ssize_t>(got, 0));
            if (got < 0)
                return false;
            if (got == 0)
                break;
        }
        return true;
    };
    // The kind of file from its first bytes: the rest is read only for a
    // picture of the allow-list.
    const auto stopped = [&request] { return request.KeepGoing && !request.KeepGoing(); };
    QByteArray bytes;
    if (!readUpTo(bytes, 4096)) {
        result.Error = stopped() ? ImagingError::GeneralFailure : ImagingError::ErrorReadingFile;
        return result;
    }
    result.FileSize = status.st_size;
    const PictureFormat format = DetectPictureFormat(bytes, GetFileExt(request.Path));
    // An EPS file the user did not open is not read any further.
    if ((format == PictureFormat::Unknown && !MayBePictureContainer(bytes)) ||
        (format == PictureFormat::Eps && !request.OpenedByUser)) {
        result.Error = ImagingError::InvalidFileFormat;
        return result;
    }
    if (status.st_size > DecodeLimits::MaxFileBytes) {
        result.Error = ImagingError::NotEnoughMemory;
        return result;
    }
    // Up to one byte past the size stated, to notice a file still growing.
    bytes.reserve(static_cast<qsizetype>(status.st_size) + 1);
    if (!readUpTo(bytes, std::min<qint64>(status.st_size + 1, DecodeLimits::MaxFileBytes))) {
        result.Error = stopped() ? ImagingError::GeneralFailure : ImagingError::ErrorReadingFile;
        return result;
    }
    if (stopped()) {
        result.Error = ImagingError::GeneralFailure;
        return result;
    }
    return DecodePictureBytes(bytes, request.Path, request);
}

QByteArray ExifOfFile(const QByteArray& bytes)
{
    static const char exifHeader[] = {'E', 'x', 'i', 'f', '\0', '\0'};
    if (StartsWith(bytes, "\xFF\xD8", 2)) {
        // The segments before the first scan, by their lengths.
        qsizetype at = 2;
        while (at + 4 <= bytes.size() && ByteAt(bytes, at) == 0xFF) {
            const quint8 marker = ByteAt(bytes, at + 1);
            if (marker == 0xDA || marker == 0xD9)
                break;
            const int length = Be16(bytes, at + 2);
            if (length < 2 || at + 2 + length > bytes.size())
                break;
            if (marker == 0xE1 && length >= 8 &&
                std::memcmp(bytes.constData() + at + 4, exifHeader, 6) == 0)
                return bytes.mid(at + 10, length - 8);
            at += 2 + length;
        }
        return {};
    }
    if (StartsWith(bytes, "\x89PNG\r\n\x1A\n", 8)) {
        for (qsizetype at = 8; at + 12 <= bytes.size();) {
            const qint64 length = Be32(bytes, at);
            if (at + 12 + length > bytes.size())
                break;
            if (StartsWith(bytes, "eXIf", 4, at + 4))
                return bytes.mid(at + 8, length);
            if (StartsWith(bytes, "IDAT", 4, at + 4))
                break;
            at += 12 + length;
        }
    }
    return {};
}

QByteArray ExifUpright(QByteArray exif)
{
    const bool little = StartsWith(exif, "II*\0", 4);
    if (!little && !StartsWith(exif, "MM\0*", 4))
        return exif;
    const auto u16 = [&](qsizetype at) { return little ? Le16(exif, at) : Be16(exif, at); };
    const auto u32 = [&](qsizetype at) -> qint64 {
        return little ? (qint64(Le16(exif, at + 2)) << 16) | Le16(exif, at) : Be32(exif, at);
    };
    const qint64 first = u32(4);
    if (first < 8 || first + 2 > exif.size())
        return exif;
    const int count = u16(first);
    for (int i = 0; i < count; ++i) {
        const qsizetype entry = first + 2 + qsizetype(i) * 12;
        if (entry + 12 > exif.size())
            break;
        // Orientation, a SHORT held in the entry itself.
        if (u16(entry) == 0x0112 && u16(entry + 2) == 3) {
            exif[entry + 8] = little ? '\1' : '\0';
            exif[entry + 9] = little ? '\0' : '\1';
            break;
        }
    }
    return exif;
}
