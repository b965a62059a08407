/*
 * Saves a picture either through SavePictureFile or, for TIFF, GIF and DCX, through the image
 * library's page writer. The format code and upper-case extension decide which names and depths
 * apply. On the library path every page is brought to one common depth, encoded in memory, and
 * only then written to the file.
 */
#include "components/pictures/PictureSaving.h"

#include <algorithm>

#include "components/pictures/ImageLibrary.h"
#include "shared/FileTypes.h"
#include "shared/TextFiles.h"

namespace {

// DCX has no code of its own: it is the Pcx code with a case-sensitive match on the extension.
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

// Takes the first depth not below the wanted one, so the list must ascend. If none is large enough
// the last is used: 24 against {8} gives 8. An empty list gives 0.
int NearestDepth(int wanted, const QList<int>& depths)
{
    for (int depth : depths)
        if (depth >= wanted)
            return depth;
    return depths.isEmpty() ? 0 : depths.constLast();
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
    // GIF and LZW TIFF go to the library even for one page; plain TIFF and DCX only with several.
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
    // Zero bits means the picture's own depth, raised to at least 1.
    const int depth = NearestDepth(std::max(bits == 0 ? picture.BitsPerPixel : bits, 1),
                                   WritableDepths(formatCode, ext));

    ImageLibrary* library = NeededImagingLibrary();
    if (!library)
        return ImagingError::FormatNotAvailable;
    ImageLibraryPagesWrite write;
    write.Coder = name;
    write.Depth = depth;
    write.DotsPerInch = picture.DotsPerInch;
    write.Lzw = formatCode == SaveFormat::TiffLzw;
    const QList<QImage> images = allPages ? picture.Pages : QList<QImage>{picture.Image()};
    // Colours are reduced first; the ARGB32 step then only gives the writer one pixel layout.
    for (const QImage& image : images)
        write.Pages.append(ConvertToBits(image, depth).convertToFormat(QImage::Format_ARGB32));
    int error = ImagingError::None;
    const QByteArray bytes = library->WritePages(write, error);
    if (error != ImagingError::None)
        return error;
    // A true result from WriteFileAtomically means failure.
    if (bytes.isEmpty() || WriteFileAtomically(path, bytes))
        return ImagingError::ErrorWritingFile;
    return ImagingError::None;
}
