#include "components/imagelib/MagickImageLibrary.h"

#include <Magick++.h>
#include <QColorSpace>
#include <algorithm>
#include <climits>
#include <cstring>
#include <libimagequant.h>
#include <list>
#include <new>
#include <omp.h>
#include <string_view>
#include <tiffio.h>
#include <vector>

#include "components/pictures/PictureDecoder.h"

namespace {

// Runs step, a use of the library; 0, or the error code of what it threw:
// failure for the library's own errors.
template <typename Step> int Guarded(int failure, Step&& step)
{
    try {
        step();
        return 0;
    } catch (const Magick::ErrorResourceLimit&) {
        return ImagingError::NotEnoughMemory;
    } catch (const Magick::Exception&) {
        return failure;
    } catch (const std::bad_alloc&) {
        return ImagingError::NotEnoughMemory;
    }
}

void InitialiseMagick()
{
    Magick::InitializeMagick(nullptr);
    // These can only lower the system policy's limits.
    Magick::ResourceLimits::width(DecodeLimits::MagickMaxSide);
    Magick::ResourceLimits::height(DecodeLimits::MagickMaxSide);
    Magick::ResourceLimits::area(DecodeLimits::MagickMaxPixels);
    Magick::ResourceLimits::memory(DecodeLimits::MagickMemoryBytes);
    Magick::ResourceLimits::map(2 * DecodeLimits::MagickMemoryBytes);
    Magick::ResourceLimits::disk(4 * DecodeLimits::MagickMemoryBytes);
    Magick::ResourceLimits::listLength(DecodeLimits::MaxPages);
    // Decodes already run on several threads of our own.
    Magick::ResourceLimits::thread(1);
    // No time limit: the library counts it from its first decode in the
    // process, not per picture, and ends the process once it has passed.

    // Magick's TIFF coder points libtiff's global message handlers at the
    // exception of its last TIFF read on each thread, which is gone by the
    // time Qt reads a damaged TIFF there: the program would crash. The coder
    // is loaded now and the handlers put to rest; both readers check
    // libtiff's results themselves.
    MagickCore::ExceptionInfo* exception = MagickCore::AcquireExceptionInfo();
    MagickCore::GetMagickInfo("TIFF", exception);
    MagickCore::DestroyExceptionInfo(exception);
    TIFFSetErrorHandler(nullptr);
    TIFFSetWarningHandler(nullptr);
}

// --- Reading ----------------------------------------------------------------

// Bits per pixel from what the picture holds: black and white, grey or colour.
int ContentBits(const MagickCore::Image* image, MagickCore::ExceptionInfo* exception)
{
    if (MagickCore::IdentifyImageMonochrome(image, exception))
        return 1;
    if (MagickCore::IdentifyImageGray(image, exception))
        return image->matte ? 16 : 8;
    return image->matte ? 32 : 24;
}

QImage QImageOfMagick(Magick::Image& image)
{
    const int width = static_cast<int>(image.columns());
    const int height = static_cast<int>(image.rows());
    const bool alpha = image.matte();
    // A picture of 16 bits a channel keeps them: Qt's 64-bit formats are
    // R, G, B, A in memory, 16 bits each.
    const bool deep = image.depth() > 8;
    QImage out(width, height,
               deep ? (alpha ? QImage::Format_RGBA64 : QImage::Format_RGBX64)
                    : (alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32));
    if (out.isNull())
        return out;
    // Qt's 32-bit formats are B, G, R, A in memory on this little-endian
    // machine; rows have no padding in either.
    if (deep)
        image.write(0, 0, static_cast<size_t>(width), static_cast<size_t>(height), "RGBA",
                    Magick::ShortPixel, out.bits());
    else
        image.write(0, 0, static_cast<size_t>(width), static_cast<size_t>(height), "BGRA",
                    Magick::CharPixel, out.bits());
    const MagickCore::Image* core = image.constImage();
    if (core->units == MagickCore::PixelsPerInchResolution && core->x_resolution > 0) {
        out.setDotsPerMeterX(qRound(core->x_resolution / 0.0254));
        out.setDotsPerMeterY(qRound(core->y_resolution / 0.0254));
    } else if (core->units == MagickCore::PixelsPerCentimeterResolution && core->x_resolution > 0) {
        out.setDotsPerMeterX(qRound(core->x_resolution * 100));
        out.setDotsPerMeterY(qRound(core->y_resolution * 100));
    }
    return out;
}

QByteArray ProfileOf(const MagickCore::Image* image, const char* name)
{
    const MagickCore::StringInfo* profile = MagickCore::GetImageProfile(image, name);
    if (!profile)
        return {};
    return QByteArray(reinterpret_cast<const char*>(MagickCore::GetStringInfoDatum(profile)),
                      static_cast<qsizetype>(MagickCore::GetStringInfoLength(profile)));
}

// Qt and the view take RGB pixels only, and the library hands its pixels
// over in the picture's own colour space. Pixels in any other space (CMYK,
// Photo CD's YCC, Lab, grey, linear RGB) are turned into sRGB here, through
// the picture's own colour profile where it has one for them. Returns the
// RGB profile the pixels keep, for Qt to take; invalid for plain sRGB.
QColorSpace TurnIntoSrgb(Magick::Image& image)
{
    const QByteArray icc = ProfileOf(image.constImage(), "icc");
    // The header's data colour space, at bytes 16 to 19.
    const bool rgbProfile = icc.mid(16, 4) == "RGB ";
    const MagickCore::ColorspaceType space = image.constImage()->colorspace;
    if (space == MagickCore::sRGBColorspace || space == MagickCore::UndefinedColorspace ||
        space == MagickCore::TransparentColorspace)
        return rgbProfile ? QColorSpace::fromIccProfile(icc) : QColorSpace();
    if (!icc.isEmpty() && !rgbProfile) {
        static const QByteArray srgb = QColorSpace(QColorSpace::SRgb).iccProfile();
        try {
            image.profile("ICC", Magick::Blob(srgb.constData(), static_cast<size_t>(srgb.size())));
        } catch (const Magick::Exception&) {
            // A profile the colour engine refuses: the plain formulas below.
        }
    }
    if (image.constImage()->colorspace != MagickCore::sRGBColorspace)
        image.colorSpace(Magick::sRGBColorspace);
    return QColorSpace();
}

int ErrorOfSeverity(MagickCore::ExceptionType severity)
{
    switch (severity) {
    case MagickCore::ResourceLimitError:
    case MagickCore::ResourceLimitFatalError:
        return ImagingError::NotEnoughMemory;
    case MagickCore::MissingDelegateError:
    case MagickCore::DelegateError:
    case MagickCore::PolicyError:
        return ImagingError::SubTypeNotSupported;
    case MagickCore::CorruptImageError:
    case MagickCore::BlobError:
    case MagickCore::CoderError:
    case MagickCore::CacheError:
    case MagickCore::StreamError:
        return ImagingError::ErrorReadingFile;
    default:
        return ImagingError::GeneralFailure;
    }
}

bool OutOfResources(MagickCore::ExceptionType severity)
{
    return severity == MagickCore::ResourceLimitError ||
           severity == MagickCore::ResourceLimitFatalError || severity == MagickCore::CacheError ||
           severity == MagickCore::CacheFatalError;
}

// Owns what MagickCore hands back.
struct MagickRead
{
    MagickCore::ImageInfo* Info = MagickCore::CloneImageInfo(nullptr);
    MagickCore::ExceptionInfo* Exception = MagickCore::AcquireExceptionInfo();
    MagickCore::Image* List = nullptr;

    // "CODER:" as the name makes the format explicit; the bytes are ours.
    explicit MagickRead(const ImageLibraryRead& request)
    {
        MagickCore::FormatLocaleString(Info->filename, MaxTextExtent, "%s:", request.Coder);
        MagickCore::CopyMagickString(Info->magick, request.Coder, MaxTextExtent);
        Info->affirm = MagickCore::MagickTrue;
        if (request.CodedSize.width() > 0) {
            char size[MaxTextExtent];
            MagickCore::FormatLocaleString(size, MaxTextExtent, "%dx%d", request.CodedSize.width(),
                                           std::max(request.CodedSize.height(), 0));
            (void)MagickCore::CloneString(&Info->size, size);
        }
    }
    MagickRead(const MagickRead&) = delete;
    MagickRead& operator=(const MagickRead&) = delete;
    ~MagickRead()
    {
        if (List)
            MagickCore::DestroyImageList(List);
        MagickCore::DestroyExceptionInfo(Exception);
        MagickCore::DestroyImageInfo(Info);
    }
};

// Reads the pages asked for out of the library's list into out.
void TakePages(MagickRead& read, const ImageLibraryRead& request, ImageLibraryPages& out)
{
    const int available = static_cast<int>(MagickCore::GetImageListLength(read.List));
    const int first = request.AllPages ? 0 : std::min(request.Index, available - 1);
    const int last = request.AllPages ? std::min(available, request.MaxPages) - 1 : first;
    out.First = first;
    qint64 pagePixels = 0;
    for (int i = first; i <= last; ++i) {
        MagickCore::Image* page = MagickCore::GetImageFromList(read.List, static_cast<ssize_t>(i));
        if (!page || page->columns == 0 || page->rows == 0) {
            out.Error = ImagingError::ErrorReadingFile;
            return;
        }
        pagePixels += qint64(page->columns) * qint64(page->rows);
        if (pagePixels > DecodeLimits::MaxPixels) {
            out.Error = ImagingError::NotEnoughMemory;
            return;
        }
        Magick::Image image(
            MagickCore::CloneImage(page, 0, 0, MagickCore::MagickTrue, read.Exception));
        image.quiet(true);
        if (i == first)
            out.BitsPerPixel =
                request.StatedBits > 0 ? request.StatedBits : ContentBits(page, read.Exception);
        if (request.AutoOrient)
            image.autoOrient();
        const QColorSpace keptProfile = TurnIntoSrgb(image);
        QImage frame = QImageOfMagick(image);
        if (keptProfile.isValid())
            frame.setColorSpace(keptProfile);
        if (i == first) {
            out.Exif = ProfileOf(page, "exif");
            if (out.Exif.startsWith(QByteArrayView("Exif\0\0", 6)))
                out.Exif.remove(0, 6);
        }
        if (frame.isNull()) {
            out.Error = ImagingError::NotEnoughMemory;
            return;
        }
        out.Pages.append(frame);
    }
}

// --- Writing ----------------------------------------------------------------

void SetResolution(Magick::Image& magick, const QSize& dpi)
{
    if (dpi.width() > 0 && dpi.height() > 0) {
        magick.resolutionUnits(Magick::PixelsPerInchResolution);
        magick.density(
            Magick::Geometry(static_cast<size_t>(dpi.width()), static_cast<size_t>(dpi.height())));
    }
}

// The picture, already reduced to 2 or 256 colours, in a colour map of
// exactly those (the colour tree changes no colour while there are no more
// than it holds): the writers then store 1 or 8 bits a pixel (asked for a
// grey or black-and-white type, they fall back to 24).
void ToColourMap(Magick::Image& magick, int depth, bool alpha)
{
    magick.matte(alpha && depth == 8); // a palette with a clear colour
    magick.quantizeColorSpace(Magick::sRGBColorspace);
    magick.quantizeColors(depth == 1 ? 2 : 256);
    magick.quantizeDither(false);
    magick.quantize();
    if (depth == 1)
        magick.monochrome(true);
}

// The bytes the library writes in the named format, when they read back;
// empty otherwise.
QByteArray ReadableBlob(Magick::Image& magick, const ImageLibraryWrite& write)
{
    Magick::Blob blob;
    magick.write(&blob, write.Coder);
    QByteArray bytes(static_cast<const char*>(blob.data()), static_cast<qsizetype>(blob.length()));
    if (write.ReadsBack && !write.ReadsBack(bytes))
        return {};
    return bytes;
}

// The file's bytes with the picture's resolution and, where the format keeps
// it, its colour profile. A write the library did not complete (its warning,
// or bytes that do not read back) is a failure.
QByteArray WriteBlob(Magick::Image& magick, const ImageLibraryWrite& write, int& error)
{
    SetResolution(magick, write.DotsPerInch);
    const QByteArray& icc = write.IccProfile;
    if (!icc.isEmpty()) {
        // Some writers (PICT) store a profile their own reader then refuses:
        // there the picture is written without it.
        try {
            Magick::Image profiled(magick);
            profiled.iccColorProfile(
                Magick::Blob(icc.constData(), static_cast<size_t>(icc.size())));
            QByteArray bytes = ReadableBlob(profiled, write);
            if (!bytes.isEmpty())
                return bytes;
        } catch (const Magick::ErrorResourceLimit&) {
            throw;
        } catch (const Magick::Exception&) {
        }
    }
    QByteArray bytes = ReadableBlob(magick, write);
    if (bytes.isEmpty())
        error = ImagingError::ErrorWritingFile;
    return bytes;
}

// --- Fax coding ---------------------------------------------------------------

// A file in memory for libtiff: written, then read back.
struct MemoryTiff
{
    QByteArray Bytes;
    toff_t At = 0;

    static tmsize_t Read(thandle_t handle, void* data, tmsize_t size)
    {
        auto* file = static_cast<MemoryTiff*>(handle);
        const tmsize_t n = std::max<tmsize_t>(
            0, std::min<tmsize_t>(size, file->Bytes.size() - tmsize_t(file->At)));
        std::memcpy(data, file->Bytes.constData() + file->At, size_t(n));
        file->At += toff_t(n);
        return n;
    }
    static tmsize_t Write(thandle_t handle, void* data, tmsize_t size)
    {
        auto* file = static_cast<MemoryTiff*>(handle);
        const qsizetype end = qsizetype(file->At) + size;
        if (end > file->Bytes.size())
            file->Bytes.resize(end, '\0');
        std::memcpy(file->Bytes.data() + file->At, data, size_t(size));
        file->At = toff_t(end);
        return size;
    }
    static toff_t Seek(thandle_t handle, toff_t offset, int whence)
    {
        auto* file = static_cast<MemoryTiff*>(handle);
        const toff_t base = whence == SEEK_CUR   ? file->At
                            : whence == SEEK_END ? toff_t(file->Bytes.size())
                                                 : 0;
        file->At = base + offset;
        return file->At;
    }
    static int Close(thandle_t) { return 0; }
    static toff_t Size(thandle_t handle)
    {
        return toff_t(static_cast<MemoryTiff*>(handle)->Bytes.size());
    }
    static int Map(thandle_t, void**, toff_t*) { return 0; }
    static void Unmap(thandle_t, void*, toff_t) {}

    TIFF* Open(const char* mode)
    {
        At = 0;
        return TIFFClientOpen("memory", mode, this, Read, Write, Seek, Close, Size, Map, Unmap);
    }
};

// The rows written as a one-strip G4 TIFF, and the strip taken back out.
QByteArray CodeFaxG4(const QByteArray& rows, int width, int height)
{
    const qsizetype stride = (qsizetype(width) + 7) / 8;
    if (width <= 0 || height <= 0 || rows.size() < stride * height)
        return {};
    MemoryTiff file;
    TIFF* out = file.Open("w");
    if (!out)
        return {};
    TIFFSetField(out, TIFFTAG_IMAGEWIDTH, uint32_t(width));
    TIFFSetField(out, TIFFTAG_IMAGELENGTH, uint32_t(height));
    TIFFSetField(out, TIFFTAG_BITSPERSAMPLE, uint16_t(1));
    TIFFSetField(out, TIFFTAG_SAMPLESPERPIXEL, uint16_t(1));
    TIFFSetField(out, TIFFTAG_COMPRESSION, COMPRESSION_CCITTFAX4);
    TIFFSetField(out, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISWHITE);
    TIFFSetField(out, TIFFTAG_FILLORDER, FILLORDER_MSB2LSB);
    TIFFSetField(out, TIFFTAG_ROWSPERSTRIP, uint32_t(height));
    bool written = true;
    QByteArray row(stride, '\0');
    for (int y = 0; y < height && written; ++y) {
        std::memcpy(row.data(), rows.constData() + y * stride, size_t(stride));
        written = TIFFWriteScanline(out, row.data(), uint32_t(y), 0) == 1;
    }
    written = written && TIFFWriteDirectory(out) == 1;
    TIFFClose(out);
    if (!written)
        return {};

    TIFF* in = file.Open("r");
    if (!in)
        return {};
    QByteArray strip;
    if (TIFFNumberOfStrips(in) == 1) {
        const tmsize_t size = TIFFRawStripSize(in, 0);
        if (size > 0) {
            strip.resize(size);
            if (TIFFReadRawStrip(in, 0, strip.data(), size) != size)
                strip.clear();
        }
    }
    TIFFClose(in);
    return strip;
}

// A picture in the working layout (B, G, R, A in memory, rows unpadded).
Magick::Image MagickOf(const QImage& work)
{
    Magick::Image magick;
    magick.read(static_cast<size_t>(work.width()), static_cast<size_t>(work.height()), "BGRA",
                Magick::CharPixel, work.constBits());
    magick.quiet(true);
    magick.matte(work.hasAlphaChannel());
    return magick;
}

// Owns what libimagequant hands back.
struct Quantizer
{
    liq_attr* Attr = liq_attr_create();
    liq_image* Image = nullptr;
    liq_result* Result = nullptr;

    Quantizer() = default;
    Quantizer(const Quantizer&) = delete;
    Quantizer& operator=(const Quantizer&) = delete;
    ~Quantizer()
    {
        if (Result)
            liq_result_destroy(Result);
        if (Image)
            liq_image_destroy(Image);
        if (Attr)
            liq_attr_destroy(Attr);
    }
};

int ErrorOfQuantizer(liq_error error)
{
    return error == LIQ_OUT_OF_MEMORY ? ImagingError::NotEnoughMemory
                                      : ImagingError::GeneralFailure;
}

// The picture through a palette of at most `colors` (2 to 256) made for it
// by libimagequant: its palettes follow a photo's shades more closely than
// the library's colour tree (about 1 dB more on real photos), and its error
// diffusion holds back at edges and in noise, where it adds the least.
int BestPaletteOf(const QImage& work, int colors, double diffusion, QImage& reduced)
{
    const int width = work.width();
    const int height = work.height();
    const auto pixels = static_cast<size_t>(width) * static_cast<size_t>(height);
    std::vector<liq_color> rgba;
    std::vector<unsigned char> indexes;
    try {
        rgba.resize(pixels);
        indexes.resize(pixels);
    } catch (const std::bad_alloc&) {
        return ImagingError::NotEnoughMemory;
    }
    // Fully clear pixels are one clear colour, whatever lies under them;
    // the palette is made for the colours of the others.
    for (int y = 0; y < height; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(work.constScanLine(y));
        liq_color* target = rgba.data() + static_cast<size_t>(y) * static_cast<size_t>(width);
        for (int x = 0; x < width; ++x) {
            const QRgb pixel = line[x];
            target[x] = qAlpha(pixel) == 0 && work.hasAlphaChannel()
                            ? liq_color{0, 0, 0, 0}
                            : liq_color{static_cast<unsigned char>(qRed(pixel)),
                                        static_cast<unsigned char>(qGreen(pixel)),
                                        static_cast<unsigned char>(qBlue(pixel)), 255};
        }
    }
    // Pictures are already reduced on several threads of our own, and a
    // busy machine makes the quantizer's own threads far slower than one:
    // this thread runs it alone.
    omp_set_num_threads(1);
    Quantizer quantizer;
    if (!quantizer.Attr)
        return ImagingError::NotEnoughMemory;
    liq_set_max_colors(quantizer.Attr, std::clamp(colors, 2, 256));
    quantizer.Image = liq_image_create_rgba(quantizer.Attr, rgba.data(), width, height, 0);
    if (!quantizer.Image)
        return ImagingError::NotEnoughMemory;
    liq_error error = liq_image_quantize(quantizer.Image, quantizer.Attr, &quantizer.Result);
    if (error != LIQ_OK)
        return ErrorOfQuantizer(error);
    liq_set_dithering_level(quantizer.Result, static_cast<float>(std::clamp(diffusion, 0.0, 1.0)));
    error =
        liq_write_remapped_image(quantizer.Result, quantizer.Image, indexes.data(), indexes.size());
    if (error != LIQ_OK)
        return ErrorOfQuantizer(error);
    // The palette is final only once the picture is remapped.
    const liq_palette* palette = liq_get_palette(quantizer.Result);
    QRgb colours[256] = {};
    for (unsigned i = 0; i < std::min(palette->count, 256u); ++i)
        colours[i] = qRgb(palette->entries[i].r, palette->entries[i].g, palette->entries[i].b);
    for (int y = 0; y < height; ++y) {
        const unsigned char* index =
            indexes.data() + static_cast<size_t>(y) * static_cast<size_t>(width);
        auto* line = reinterpret_cast<QRgb*>(reduced.scanLine(y));
        for (int x = 0; x < width; ++x)
            line[x] = colours[index[x]];
    }
    return 0;
}

class MagickImageLibrary final : public ImageLibrary
{
public:
    MagickImageLibrary() { InitialiseMagick(); }

    QSize PingSize(const QByteArray& bytes, const ImageLibraryRead& read) override
    {
        MagickRead ping(read);
        ping.Info->number_scenes = static_cast<size_t>(std::clamp(read.Scenes, 0, 1));
        ping.List = MagickCore::PingBlob(ping.Info, bytes.constData(),
                                         static_cast<size_t>(bytes.size()), ping.Exception);
        if (!ping.List)
            return {};
        return QSize(static_cast<int>(std::min<size_t>(ping.List->columns, INT_MAX)),
                     static_cast<int>(std::min<size_t>(ping.List->rows, INT_MAX)));
    }

    ImageLibraryPages Read(const QByteArray& bytes, const ImageLibraryRead& request) override
    {
        ImageLibraryPages out;
        MagickRead read(request);
        read.Info->scene = 0;
        read.Info->number_scenes = static_cast<size_t>(std::max(request.Scenes, 0));
        read.List = MagickCore::BlobToImage(read.Info, bytes.constData(),
                                            static_cast<size_t>(bytes.size()), read.Exception);
        const MagickCore::ExceptionType severity = read.Exception->severity;
        out.OutOfResources = OutOfResources(severity);
        // A picture the library reports as corrupt is not shown, even where
        // it only warns and fills in what was missing.
        if (severity == MagickCore::CorruptImageWarning) {
            out.Error = ImagingError::ErrorReadingFile;
            return out;
        }
        if (severity >= MagickCore::ErrorException || !read.List) {
            out.Error = severity >= MagickCore::ErrorException ? ErrorOfSeverity(severity)
                                                               : ImagingError::ErrorReadingFile;
            return out;
        }
        try {
            TakePages(read, request, out);
        } catch (const Magick::Exception&) {
            out.Error = ImagingError::ErrorReadingFile;
        } catch (const std::bad_alloc&) {
            out.Error = ImagingError::NotEnoughMemory;
        }
        if (out.Error != 0)
            out.Pages.clear();
        return out;
    }

    QByteArray Write(const ImageLibraryWrite& write, int& error) override
    {
        const QImage& pixels = write.Pixels;
        QByteArray bytes;
        const int thrown = Guarded(ImagingError::ErrorWritingFile, [&] {
            Magick::Image magick;
            if (write.Depth == 0) {
                // 16 bits a channel, kept: Qt's 64-bit pixels are R, G, B, A
                // in memory, 16 bits each.
                magick.read(static_cast<size_t>(pixels.width()),
                            static_cast<size_t>(pixels.height()), "RGBA", Magick::ShortPixel,
                            pixels.constBits());
                magick.quiet(true);
                magick.depth(16);
                magick.matte(write.Alpha);
                if (write.Grey)
                    magick.type(Magick::GrayscaleType);
                bytes = WriteBlob(magick, write, error);
                return;
            }
            magick.read(static_cast<size_t>(pixels.width()), static_cast<size_t>(pixels.height()),
                        "BGRA", Magick::CharPixel, pixels.constBits());
            magick.quiet(true);
            magick.depth(8);
            // The library's palette PSD cannot be read back: grey is written
            // as grey, colour in full.
            if (std::string_view(write.Coder) == "PSD" && write.Depth == 8) {
                magick.matte(false);
                magick.type(write.Grey ? Magick::GrayscaleType : Magick::TrueColorType);
                bytes = WriteBlob(magick, write, error);
                return;
            }
            switch (write.Depth) {
            case 1:
            case 8:
                ToColourMap(magick, write.Depth, write.Alpha);
                break;
            case 32:
                magick.type(Magick::TrueColorMatteType);
                break;
            default:
                magick.matte(false);
                magick.type(Magick::TrueColorType);
                break;
            }
            bytes = WriteBlob(magick, write, error);
        });
        if (thrown == 0)
            return bytes;
        error = thrown;
        return {};
    }

    QByteArray WritePages(const ImageLibraryPagesWrite& write, int& error) override
    {
        QByteArray bytes;
        const int thrown = Guarded(ImagingError::ErrorWritingFile, [&] {
            std::list<Magick::Image> pages;
            for (const QImage& argb : write.Pages) {
                Magick::Image page(static_cast<size_t>(argb.width()),
                                   static_cast<size_t>(argb.height()), "BGRA", Magick::CharPixel,
                                   argb.constBits());
                page.quiet(true);
                page.depth(8);
                if (write.Depth <= 8) {
                    ToColourMap(page, write.Depth, false);
                } else if (write.Depth == 32) {
                    page.type(Magick::TrueColorMatteType);
                } else {
                    page.matte(false);
                    page.type(Magick::TrueColorType);
                }
                SetResolution(page, write.DotsPerInch);
                page.magick(write.Coder);
                if (std::string_view(write.Coder) == "TIFF")
                    page.compressType(write.Lzw ? Magick::LZWCompression : Magick::NoCompression);
                pages.push_back(std::move(page));
            }
            Magick::Blob blob;
            Magick::writeImages(pages.begin(), pages.end(), &blob, true);
            bytes = QByteArray(static_cast<const char*>(blob.data()),
                               static_cast<qsizetype>(blob.length()));
        });
        if (thrown != 0) {
            error = thrown;
            return {};
        }
        if (bytes.isEmpty())
            error = ImagingError::ErrorWritingFile;
        return bytes;
    }

    QByteArray FaxG4(const QByteArray& rows, int width, int height, int& error) override
    {
        QByteArray coded;
        try {
            coded = CodeFaxG4(rows, width, height);
        } catch (const std::bad_alloc&) {
            error = ImagingError::NotEnoughMemory;
            return {};
        }
        if (coded.isEmpty())
            error = ImagingError::ErrorWritingFile;
        return coded;
    }

    int Filter(const QImage& band, const ImageLibraryFilter& filter, int firstRow, int rows,
               uchar* out) override
    {
        return Guarded(ImagingError::GeneralFailure, [&] {
            Magick::Image magick = MagickOf(band);
            if (filter.Operation == ImageLibraryFilter::Kind::UnsharpMask)
                magick.unsharpmask(filter.Radius, filter.Sigma, filter.Amount, filter.Threshold);
            else
                magick.blur(filter.Radius, filter.Sigma);
            magick.write(0, static_cast<ssize_t>(firstRow), static_cast<size_t>(band.width()),
                         static_cast<size_t>(rows), "BGRA", Magick::CharPixel, out);
        });
    }

    int Quantize(const QImage& work, const QList<QRgb>& palette, int colors, double diffusion,
                 QImage& reduced) override
    {
        if (palette.isEmpty() && colors >= 2)
            return BestPaletteOf(work, colors, diffusion, reduced);
        return Guarded(ImagingError::GeneralFailure, [&] {
            Magick::Image magick = MagickOf(work);
            magick.matte(false);
            magick.quantizeColorSpace(Magick::sRGBColorspace);
            const bool diffuse = diffusion > 0;
            magick.quantizeDither(diffuse);
            magick.quantizeDitherMethod(diffuse ? MagickCore::FloydSteinbergDitherMethod
                                                : MagickCore::NoDitherMethod);
            if (!palette.isEmpty()) {
                QImage row(int(palette.size()), 1, QImage::Format_RGB32);
                for (int i = 0; i < palette.size(); ++i)
                    row.setPixel(i, 0, palette.at(i));
                Magick::Image map = MagickOf(row);
                map.matte(false);
                magick.map(map, diffuse);
            } else {
                magick.quantizeColors(static_cast<size_t>(std::max(colors, 1)));
                magick.quantize();
            }
            magick.write(0, 0, static_cast<size_t>(reduced.width()),
                         static_cast<size_t>(reduced.height()), "BGRA", Magick::CharPixel,
                         reduced.bits());
        });
    }
};

} // namespace

ImageLibrary& LinkedImageLibrary()
{
    static MagickImageLibrary library;
    return library;
}
