#include "components/pictures/PictureSaving.h"

#include <Magick++.h>
#include <algorithm>
#include <list>
#include <string_view>

#include "shared/FileTypes.h"
#include "shared/TextFiles.h"

namespace {

bool IsDcx(int formatCode, const QString& upperExt)
{
    return formatCode == SaveFormat::Pcx && upperExt == QLatin1StringView("DCX");
}

// The formats written here rather than by SavePictureFile, with the name
// the image library gives them.
const char* PagesWriterName(int formatCode, const QString& upperExt)
{
    if (formatCode == SaveFormat::Tiff || formatCode == SaveFormat::TiffLzw)
        return "TIFF";
    if (formatCode == SaveFormat::Gif)
        return "GIF";
    if (IsDcx(formatCode, upperExt))
        return "DCX";
    return nullptr;
}

int NearestDepth(int wanted, const QList<int>& depths)
{
    for (int depth : depths)
        if (depth >= wanted)
            return depth;
    return depths.isEmpty() ? 0 : depths.constLast();
}

Magick::Image MagickPage(const QImage& image, int depth, const QSize& dpi)
{
    const QImage argb = ConvertToBits(image, depth).convertToFormat(QImage::Format_ARGB32);
    Magick::Image page(static_cast<size_t>(argb.width()), static_cast<size_t>(argb.height()),
                       "BGRA", Magick::CharPixel, argb.constBits());
    page.quiet(true);
    page.depth(8);
    if (depth <= 8) {
        page.matte(false);
        page.quantizeColorSpace(Magick::sRGBColorspace);
        page.quantizeColors(depth == 1 ? 2 : 256);
        page.quantizeDither(false);
        page.quantize();
        if (depth == 1)
            page.monochrome(true);
    } else if (depth == 32) {
        page.type(Magick::TrueColorMatteType);
    } else {
        page.matte(false);
        page.type(Magick::TrueColorType);
    }
    if (dpi.width() > 0 && dpi.height() > 0) {
        page.resolutionUnits(Magick::PixelsPerInchResolution);
        page.density(
            Magick::Geometry(static_cast<size_t>(dpi.width()), static_cast<size_t>(dpi.height())));
    }
    return page;
}

} // namespace

QList<int> WritableDepths(int formatCode, const QString& upperExt)
{
    if (formatCode == SaveFormat::Gif)
        return {8};
    if (formatCode == SaveFormat::TiffLzw)
        return SaveFormatDepths(SaveFormat::Tiff);
    return SaveFormatDepths(formatCode, upperExt);
}

bool FormatHoldsPages(int formatCode, const QString& upperExt)
{
    return PagesWriterName(formatCode, upperExt) != nullptr;
}

int SavePicturePages(const PictureValue& picture, const QString& path, int formatCode, int bits,
                     int storedQuality, bool multipage)
{
    const QString ext = GetFileExt(path);
    const char* name = PagesWriterName(formatCode, ext);
    const bool allPages = multipage && picture.Pages.size() > 1;
    // One page in a format the engine writes itself goes the engine's way.
    if (!name || (!allPages && formatCode != SaveFormat::Gif && formatCode != SaveFormat::TiffLzw))
        return SavePictureFile(picture, path, formatCode, bits, storedQuality);
    if (picture.IsNull())
        return ImagingError::InvalidParameter;
    if (path.isEmpty())
        return ImagingError::InvalidFileName;
    // Pages of 16 bits a channel are written here at 8.
    if (bits == 48 || bits == 64)
        bits = bits == 48 ? 24 : 32;
    if (bits != 0 && bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
        return ImagingError::InvalidBitsPerPixel;
    const int depth = NearestDepth(std::max(bits == 0 ? picture.BitsPerPixel : bits, 1),
                                   WritableDepths(formatCode, ext));

    EnsureMagickInitialised();
    try {
        std::list<Magick::Image> pages;
        const QList<QImage> images = allPages ? picture.Pages : QList<QImage>{picture.Image()};
        for (const QImage& image : images) {
            Magick::Image page = MagickPage(image, depth, picture.DotsPerInch);
            page.magick(name);
            if (std::string_view(name) == "TIFF")
                page.compressType(formatCode == SaveFormat::TiffLzw ? Magick::LZWCompression
                                                                    : Magick::NoCompression);
            pages.push_back(std::move(page));
        }
        Magick::Blob blob;
        Magick::writeImages(pages.begin(), pages.end(), &blob, true);
        const QByteArray bytes(static_cast<const char*>(blob.data()),
                               static_cast<qsizetype>(blob.length()));
        if (bytes.isEmpty() || WriteFileAtomically(path, bytes))
            return ImagingError::ErrorWritingFile;
    } catch (const Magick::ErrorResourceLimit&) {
        return ImagingError::NotEnoughMemory;
    } catch (const Magick::Exception&) {
        return ImagingError::ErrorWritingFile;
    } catch (const std::bad_alloc&) {
        return ImagingError::NotEnoughMemory;
    }
    return ImagingError::None;
}
