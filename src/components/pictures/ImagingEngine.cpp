#include "components/pictures/ImagingEngine.h"

#include <QBuffer>
#include <QColorSpace>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QImageWriter>
#include <QtEndian>
#include <algorithm>
#include <array>
#include <string_view>

#include "components/pictures/CutPictures.h"
#include "components/pictures/DicomPictures.h"
#include "components/pictures/EpsWriter.h"
#include "components/pictures/FlashPix.h"
#include "components/pictures/ImageLibrary.h"
#include "components/pictures/Ioca.h"
#include "components/pictures/MetafileWriters.h"
#include "components/pictures/PictureEffects.h"
#include "components/pictures/RasterWriterSupport.h"
#include "components/pictures/RasterWriters.h"
#include "shared/FileTypes.h"
#include "shared/TextFiles.h"

namespace {

enum class Library { None, Qt, Magick, Own };

// Our own writers: the frames (one, the page shown, for a still format),
// already reduced to the depth, with their delays and the stored JPEG
// quality.
using OwnWriter = QByteArray (*)(const QList<QImage>& frames, const QList<int>& delaysMs,
                                 int storedQuality);

// One way of writing a save format: the library, its name for the format
// (or our own writer) and the depths the format holds, smallest first.
struct Writer
{
    Library Lib = Library::None;
    const char* Name = nullptr;
    std::array<int, 4> Depths{};
    bool Deep = false; // also holds 16 bits a channel
    OwnWriter Own = nullptr;
    bool Animated = false; // every page is a frame
};

constexpr Writer QtWriter(const char* name, std::array<int, 4> depths, bool deep = false)
{
    return {Library::Qt, name, depths, deep};
}

constexpr Writer MagickWriter(const char* name, std::array<int, 4> depths, bool deep = false)
{
    return {Library::Magick, name, depths, deep};
}

template <QByteArray (*Write)(const QImage&)>
QByteArray StillPicture(const QList<QImage>& frames, const QList<int>&, int)
{
    return Write(frames.first());
}

constexpr Writer OwnStill(OwnWriter write, std::array<int, 4> depths)
{
    return {Library::Own, nullptr, depths, false, write, false};
}

constexpr Writer OwnAnimation(OwnWriter write, std::array<int, 4> depths)
{
    return {Library::Own, nullptr, depths, false, write, true};
}

bool IsDeep(const QImage& image)
{
    switch (image.format()) {
    case QImage::Format_RGBA64:
    case QImage::Format_RGBA64_Premultiplied:
    case QImage::Format_RGBX64:
    case QImage::Format_Grayscale16:
        return true;
    default:
        return false;
    }
}

// The depth of 8 bits a channel that a 16-bit picture's depth stands for.
int ShallowDepth(const QImage& image, int bits)
{
    if (image.format() == QImage::Format_Grayscale16 && bits <= 16)
        return 8;
    if (bits == 64)
        return 32;
    if (bits == 48)
        return 24;
    return bits;
}

Writer WriterFor(int code, const QString& ext)
{
    using namespace SaveFormat;
    switch (code) {
    case Pcx:
        return MagickWriter(ext == QLatin1StringView("DCX") ? "DCX" : "PCX", {1, 8, 24});
    case Tiff:
        return QtWriter("tiff", {1, 8, 24, 32}, true);
    case Tga:
        return MagickWriter("TGA", {8, 24, 32});
    case Bmp:
        return QtWriter("bmp", {1, 8, 24});
    case Jpeg:
        return QtWriter("jpeg", {8, 24});
    case SunRaster:
        return MagickWriter("SUN", {1, 8, 24});
    case Pict:
        return MagickWriter("PICT", {8, 24});
    case Png:
        return QtWriter("png", {1, 8, 24, 32}, true);
    case Psd:
        return MagickWriter("PSD", {8, 24, 32}, true);
    case Ico:
        return MagickWriter("ICO", {32});
    case Cur:
        // Written as an icon, then made a cursor (SavePictureFile).
        return MagickWriter("ICO", {32});
    case Pbm:
        return QtWriter("pbm", {1}); // one bit a pixel, whatever it is given
    case Xpm:
        return QtWriter("xpm", {8});
    case Xwd:
        return MagickWriter("XWD", {8, 24});
    case Jbig:
        return MagickWriter("JBIG", {1});
    case Cals:
        return MagickWriter("CALS", {1});
    case Sgi:
        return MagickWriter("SGI", {8, 24, 32}, true);
    case Wmf:
        return OwnStill(StillPicture<WmfOfPicture>, {1, 8, 24});
    case Emf:
        return OwnStill(StillPicture<EmfOfPicture>, {1, 8, 24, 32});
    case Eps:
        return OwnStill(StillPicture<WriteEpsPicture>, {8, 24});
    case Dicom:
        return OwnStill(StillPicture<WriteDicomPicture>, {8, 24});
    case Fpx:
        return OwnStill(
            [](const QList<QImage>& frames, const QList<int>&, int storedQuality) {
                return WriteFlashPixPicture(frames.first(), LibraryJpegQuality(storedQuality));
            },
            {8, 24, 32});
    case Ica:
        // Dithered to black and white (WriteWithOwn) at the picture's own
        // size.
        return OwnStill([](const QList<QImage>& frames, const QList<int>&,
                           int) { return WriteIocaPicture(frames.first(), 0); },
                        {1});
    case PhotoCd:
        // Read back at its base size, 768 by 512 (512 by 768 upright).
        return MagickWriter("PCD", {24});
    case Fax:
        return MagickWriter("FAX", {1}); // rows of at least the fax width, 1728
    case ByExtension:
        if (ext == QLatin1StringView("JPEG") || ext == QLatin1StringView("JPG") ||
            ext == QLatin1StringView("JPE"))
            return QtWriter("jpeg", {8, 24});
        if (ext == QLatin1StringView("GIF"))
            return MagickWriter("GIF", {8});
        return {};
    case MacPaint:
        return OwnStill(StillPicture<WriteMacPaintPicture>, {1});
    case GemImg:
        return OwnStill(StillPicture<WriteGemPicture>, {1, 8});
    case Msp:
        return OwnStill(StillPicture<WriteMspPicture>, {1});
    case Wpg:
        return OwnStill(StillPicture<WriteWpgPicture>, {8});
    case Cut:
        // Written with its palette file beside it by WriteWithOwn.
        return OwnStill(nullptr, {8});
    case Iff:
        return OwnStill(StillPicture<WriteIffPicture>, {1, 8});
    case Clp:
        return OwnStill(StillPicture<WriteClipboardFile>, {24, 32});
    case Ani:
        return OwnAnimation([](const QList<QImage>& frames, const QList<int>& delaysMs,
                               int) { return WriteAnimatedCursor(frames, delaysMs); },
                            {32});
    case Flc:
        return OwnAnimation([](const QList<QImage>& frames, const QList<int>& delaysMs,
                               int) { return WriteFlic(frames, delaysMs, false); },
                            {8});
    case Fli:
        return OwnAnimation([](const QList<QImage>& frames, const QList<int>& delaysMs,
                               int) { return WriteFlic(frames, delaysMs, true); },
                            {8});
    default:
        // CMP, DXF, CGM, AWD, DGN, DRW, PLT: nothing here writes them.
        return {};
    }
}

int ChooseDepth(int wanted, const std::array<int, 4>& depths)
{
    int largest = 0;
    for (int depth : depths) {
        if (depth == 0)
            continue;
        if (depth >= wanted)
            return depth;
        largest = depth;
    }
    return largest;
}

QByteArray WriteWithQt(const QImage& image, const char* name, int depth, int storedQuality,
                       int& error)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    const QByteArray format = name;
    QImageWriter writer(&buffer, format);
    if (format == "jpeg")
        writer.setQuality(LibraryJpegQuality(storedQuality));
    // depth 0: the picture as it is, 16 bits a channel.
    QImage converted = depth == 0 ? image : ConvertToBits(image, depth);
    // Qt writes a palette picture as XPM without its clear colour.
    if (format == "xpm" && converted.hasAlphaChannel())
        converted = converted.convertToFormat(QImage::Format_ARGB32);
    if (!writer.write(converted)) {
        error = ImagingError::ErrorWritingFile;
        return {};
    }
    return bytes;
}

// Whether bytes the library wrote in the named format read back at the
// picture's size (Photo CD at its base size, which a picture taller than
// wide is stored on its side in and read back upright from; a fax, whose
// rows are at least the fax width of 1728, with the picture's rows at that
// width).
bool ReadsBackAt(const QByteArray& bytes, const QSize& size, const char* name)
{
    DecodeRequest check;
    check.ScaledTo = QSize(64, 64);
    // The formats without a signature are named by their extension.
    const std::string_view coder(name);
    const QString ext = coder == "PICT"   ? QStringLiteral("PCT")
                        : coder == "JBIG" ? QStringLiteral("JBG")
                                          : QString::fromLatin1(name);
    const DecodedPicture back = DecodePictureBytes(bytes, QStringLiteral("check.") + ext, check);
    if (!back.Ok())
        return false;
    if (coder == "PCD")
        return back.OriginalSize ==
               (size.width() < size.height() ? QSize(512, 768) : QSize(768, 512));
    if (coder == "FAX")
        return back.OriginalSize == QSize(std::max(size.width(), 1728), size.height());
    return back.OriginalSize == size;
}

// The file's bytes in the named format, with the picture's resolution and,
// where the format keeps it, its colour profile. A write the library did
// not complete (its warning, or bytes it cannot read back) is a failure.
QByteArray WriteWithMagick(const QImage& image, const char* name, int depth, int& error)
{
    ImageLibrary* library = NeededImagingLibrary();
    if (!library) {
        error = ImagingError::FormatNotAvailable;
        return {};
    }
    ImageLibraryWrite write;
    write.Coder = name;
    write.Depth = depth;
    if (depth == 0) {
        write.Pixels = image.convertToFormat(QImage::Format_RGBA64);
        write.Alpha = image.hasAlphaChannel();
        write.Grey = image.format() == QImage::Format_Grayscale16;
    } else {
        // Reduce to the depth with Qt first, so both libraries make the same
        // palette and the same black and white.
        const QImage reduced = ConvertToBits(image, depth);
        write.Pixels = reduced.convertToFormat(QImage::Format_ARGB32);
        write.Alpha = std::string_view(name) == "GIF" && reduced.hasAlphaChannel();
        write.Grey = std::string_view(name) == "PSD" && depth == 8 && reduced.allGray();
    }
    write.DotsPerInch =
        QSize(qRound(image.dotsPerMeterX() * 0.0254), qRound(image.dotsPerMeterY() * 0.0254));
    if (image.colorSpace().isValid())
        write.IccProfile = image.colorSpace().iccProfile();
    write.ReadsBack = [size = image.size(), name](const QByteArray& bytes) {
        return ReadsBackAt(bytes, size, name);
    };
    return library->Write(write, error);
}

// The icon file the library writes for a cursor, made a cursor: its type
// 2, and in each directory entry the hotspot where an icon keeps its
// planes and depth. Empty when the bytes are no icon file.
QByteArray CursorOfIcon(QByteArray icon, QPoint hotspot)
{
    const auto entries = icon.size() >= 6 ? qFromLittleEndian<quint16>(icon.constData() + 4) : 0;
    if (entries == 0 || !icon.startsWith(QByteArrayView("\0\0\1\0", 4)) ||
        icon.size() < 6 + 16 * qsizetype(entries))
        return {};
    qToLittleEndian<quint16>(2, icon.data() + 2);
    for (qsizetype entry = 6; entry < 6 + 16 * qsizetype(entries); entry += 16) {
        qToLittleEndian<quint16>(quint16(hotspot.x()), icon.data() + entry + 4);
        qToLittleEndian<quint16>(quint16(hotspot.y()), icon.data() + entry + 6);
    }
    return icon;
}

quint32 PngChunkCrc(const QByteArray& typeAndData)
{
    quint32 crc = 0xFFFFFFFFu;
    for (const char c : typeAndData) {
        crc ^= static_cast<quint8>(c);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// The file with the camera data put in, for the formats that hold it in a
// simple block of their own: JPEG (an APP1 segment after the start and any
// JFIF segment) and PNG (an eXIf chunk after the header chunk). Other
// formats are given back as they are.
QByteArray WithExif(const QByteArray& file, const QByteArray& exif)
{
    if (file.startsWith("\xFF\xD8") && exif.size() + 8 <= 0xFFFF) {
        qsizetype at = 2;
        if (file.size() >= 6 && static_cast<quint8>(file.at(3)) == 0xE0)
            at += 2 + ((static_cast<quint8>(file.at(4)) << 8) | static_cast<quint8>(file.at(5)));
        QByteArray segment("\xFF\xE1", 2);
        const int length = static_cast<int>(exif.size()) + 8;
        segment += char(length >> 8);
        segment += char(length & 0xFF);
        segment += QByteArray("Exif\0\0", 6);
        segment += exif;
        return file.left(at) + segment + file.mid(at);
    }
    if (file.startsWith("\x89PNG\r\n\x1A\n") && file.size() >= 33) {
        // The header chunk is always first and 25 bytes long.
        QByteArray chunk;
        WriterSupport::PutBe32(chunk, static_cast<quint32>(exif.size()));
        const QByteArray typeAndData = QByteArray("eXIf") + exif;
        chunk += typeAndData;
        WriterSupport::PutBe32(chunk, PngChunkCrc(typeAndData));
        return file.left(33) + chunk + file.mid(33);
    }
    return file;
}

// The palette colour of clear pixels: white, as a format without
// transparency shows them.
constexpr QRgb kClearColour = 0x00FFFFFF;

// A pixel as a palette holds it: clear (alpha below half) or opaque.
QRgb PaletteColour(QRgb pixel)
{
    return qAlpha(pixel) < 128 ? kClearColour : pixel | 0xFF000000u;
}

// The picture with at most 256 colours, clear pixels (alpha below half)
// sharing one clear colour, as a palette picture; null when it has more.
QImage ExactPalette(const QImage& image)
{
    const QImage pixels = image.convertToFormat(QImage::Format_ARGB32);
    QImage out(pixels.size(), QImage::Format_Indexed8);
    if (out.isNull())
        return out;
    QHash<QRgb, int> index;
    QList<QRgb> colours;
    for (int y = 0; y < pixels.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(pixels.constScanLine(y));
        uchar* target = out.scanLine(y);
        for (int x = 0; x < pixels.width(); ++x) {
            const QRgb pixel = PaletteColour(line[x]);
            auto found = index.constFind(pixel);
            if (found == index.constEnd()) {
                if (colours.size() == 256)
                    return {};
                found = index.insert(pixel, int(colours.size()));
                colours.append(pixel);
            }
            target[x] = static_cast<uchar>(found.value());
        }
    }
    out.setColorTable(colours);
    return out;
}

// The share of each pixel's error that a saved palette picture passes on
// to its neighbours. Full error diffusion breaks a photo's smooth shades
// into noise that costs it 1 to 3 dB (the hardest real photos came out
// near 33 dB as GIF); a third of it still softens the bands of 256 colours
// while keeping them above 35 dB.
constexpr double kSavedDiffusion = 0.35;

// The picture through a palette made for its own colours (a fixed palette
// loses a photo's shades), its error partly diffused; clear pixels (alpha
// below half) share one palette entry of their own. A picture of at most
// 256 colours keeps them exactly, with no dithering noise.
QImage PaletteOfColours(const QImage& image)
{
    if (QImage exact = ExactPalette(image); !exact.isNull())
        return exact;
    QImage reduced = image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32
                                                                   : QImage::Format_RGB32);
    if (reduced.hasAlphaChannel()) {
        for (int y = 0; y < reduced.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(reduced.scanLine(y));
            for (int x = 0; x < reduced.width(); ++x)
                line[x] = PaletteColour(line[x]);
        }
    }
    if (ReduceToBestPalette(reduced, 256, kSavedDiffusion) != 0)
        return image.convertToFormat(QImage::Format_Indexed8); // no image library here
    if (reduced.format() == QImage::Format_Indexed8)
        return reduced;
    // The clear colour is one of the 256.
    QImage exact = ExactPalette(reduced);
    return exact.isNull() ? image.convertToFormat(QImage::Format_Indexed8) : exact;
}

// The same, at the picture's resolution whichever way it was made.
QImage PaletteOf(const QImage& image)
{
    QImage indexed = PaletteOfColours(image);
    indexed.setDotsPerMeterX(image.dotsPerMeterX());
    indexed.setDotsPerMeterY(image.dotsPerMeterY());
    return indexed;
}

int WriteWithOwn(const Writer& writer, const PictureValue& picture, const QImage& shown,
                 const QString& path, int formatCode, int depth, int storedQuality)
{
    // Transparent parts of a picture saved to a depth without transparency
    // show white (the paper of a one-bit drawing), not the colour hidden
    // under them; eight bits keep a clear palette entry instead.
    const auto reduced = [depth](const QImage& page) {
        return ConvertToBits(depth == 24 || depth == 1 ? WriterSupport::OverWhite(page) : page,
                             depth);
    };
    QList<QImage> frames;
    QList<int> delays;
    if (writer.Animated && picture.Pages.size() > 1) {
        for (const QImage& page : picture.Pages)
            frames.append(reduced(page));
        delays = picture.FrameDelaysMs;
    } else {
        frames.append(reduced(shown));
        if (picture.CurrentPage < picture.FrameDelaysMs.size())
            delays.append(picture.FrameDelaysMs.at(picture.CurrentPage));
    }
    if (formatCode == SaveFormat::Cut) {
        // The picture and its palette are one: both are written in full
        // before either replaces a file, and a file of the palette's name
        // that is no palette is left alone.
        const CutFiles files = WriteCutPicture(frames.first());
        const QString palettePath = CutPalettePath(path);
        if (files.Picture.isEmpty() ||
            (QFileInfo::exists(palettePath) &&
             !LooksLikeCutPalette(ReadWholeFile(palettePath, kCutPaletteMaxBytes).Bytes)))
            return ImagingError::ErrorWritingFile;
        return WriteFilesAtomically({{palettePath, files.Palette}, {path, files.Picture}})
                   ? ImagingError::ErrorWritingFile
                   : ImagingError::None;
    }
    const QByteArray bytes = writer.Own(frames, delays, storedQuality);
    if (bytes.isEmpty() || WriteFileAtomically(path, bytes))
        return ImagingError::ErrorWritingFile;
    return ImagingError::None;
}

} // namespace

void PictureValue::SetImage(const QImage& image)
{
    if (Pages.isEmpty()) {
        Pages.append(image);
        CurrentPage = 0;
    } else {
        Pages[CurrentPage] = image;
    }
}

PictureValue PictureValue::FromImage(const QImage& image)
{
    PictureValue picture;
    if (image.isNull())
        return picture;
    picture.Pages.append(image);
    picture.FilePageCount = 1;
    switch (image.format()) {
    case QImage::Format_Mono:
    case QImage::Format_MonoLSB:
        picture.BitsPerPixel = 1;
        break;
    case QImage::Format_Indexed8:
    case QImage::Format_Grayscale8:
        picture.BitsPerPixel = 8;
        break;
    default:
        picture.BitsPerPixel = image.hasAlphaChannel() ? 32 : 24;
        break;
    }
    return picture;
}

QImage ConvertToBits(const QImage& image, int bits)
{
    switch (bits) {
    case 1:
        return image.format() == QImage::Format_Mono ? image
                                                     : image.convertToFormat(QImage::Format_Mono);
    case 4:
    case 8:
        if (image.format() == QImage::Format_Indexed8 ||
            image.format() == QImage::Format_Grayscale8)
            return image;
        if (image.allGray() && !image.hasAlphaChannel())
            return image.convertToFormat(QImage::Format_Grayscale8);
        return PaletteOf(image);
    case 32:
        return image.convertToFormat(QImage::Format_ARGB32);
    default:
        return image.convertToFormat(QImage::Format_RGB32);
    }
}

int LoadPictureFile(const QString& path, PictureValue& into, int bits, int& page, int pageCount,
                    bool openedByUser, std::function<bool()> keepGoing)
{
    DecodeRequest request;
    request.Path = path;
    request.Page = page;
    request.AllPages = pageCount < 0;
    request.OpenedByUser = openedByUser;
    request.KeepGoing = std::move(keepGoing);
    const DecodedPicture decoded = DecodePicture(request);
    if (!decoded.Ok())
        return decoded.Error;
    PictureValue picture;
    picture.Pages = request.AllPages ? decoded.Frames : QList<QImage>{decoded.Image};
    picture.CurrentPage = 0;
    picture.BitsPerPixel = decoded.BitsPerPixel;
    picture.DotsPerInch = decoded.DotsPerInch;
    picture.SourceFormat = PictureFormatName(decoded.Format);
    picture.FilePageCount = decoded.PageCount;
    picture.Exif = decoded.Exif;
    if (request.AllPages && decoded.FrameDelaysMs.size() == picture.Pages.size())
        picture.FrameDelaysMs = decoded.FrameDelaysMs;
    if (bits != 0) {
        for (QImage& image : picture.Pages)
            image = ConvertToBits(image, bits);
        picture.BitsPerPixel = bits;
    }
    page = decoded.Page;
    into = std::move(picture);
    return ImagingError::None;
}

bool CanWriteFormat(int formatCode, const QString& upperExt)
{
    return WriterFor(formatCode, upperExt).Lib != Library::None;
}

QList<int> SaveFormatDepths(int formatCode, const QString& upperExt)
{
    QList<int> depths;
    for (int depth : WriterFor(formatCode, upperExt).Depths)
        if (depth != 0)
            depths << depth;
    return depths;
}

int LibraryJpegQuality(int storedQuality)
{
    // The option is a compression factor: 1 (best) to 99 (smallest file).
    // The libraries count the other way, 100 being the best.
    return 100 - std::clamp(storedQuality, 1, 99);
}

int SavePictureFile(const PictureValue& picture, const QString& path, int formatCode, int bits,
                    int storedQuality)
{
    if (picture.IsNull())
        return ImagingError::InvalidParameter;
    if (path.isEmpty())
        return ImagingError::InvalidFileName;
    const Writer writer = WriterFor(formatCode, GetFileExt(path));
    if (writer.Lib == Library::None)
        return ImagingError::FormatNotAvailable;
    if (bits != 0 && bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 &&
        bits != 32 && bits != 48 && bits != 64)
        return ImagingError::InvalidBitsPerPixel;
    QImage image = picture.Image();
    // Icons and cursors are at most 256 pixels a side (an animated cursor's
    // frames are fitted by its writer).
    if (formatCode == SaveFormat::Ico || formatCode == SaveFormat::Cur)
        image = WriterSupport::FittedInto(image, WriterSupport::kLargestIcon);
    int wanted = bits == 0 ? picture.BitsPerPixel : bits;
    // A picture of 16 bits a channel keeps them where the format holds them
    // and it is saved at its own depth; elsewhere it becomes 8 bits a
    // channel.
    const bool keepDeep = IsDeep(image) && writer.Deep && wanted == picture.BitsPerPixel;
    if (IsDeep(image))
        wanted = ShallowDepth(image, wanted);
    int depth = keepDeep ? 0 : ChooseDepth(std::max(wanted, 1), writer.Depths);
    // JPEG's 8 bits are grey: a picture in colour keeps its colour.
    if (depth == 8 && writer.Name && std::string_view(writer.Name) == "jpeg" && !image.allGray())
        depth = 24;

    if (!picture.DotsPerInch.isEmpty()) {
        image.setDotsPerMeterX(qRound(picture.DotsPerInch.width() / 0.0254));
        image.setDotsPerMeterY(qRound(picture.DotsPerInch.height() / 0.0254));
    }
    if (writer.Lib == Library::Own)
        return WriteWithOwn(writer, picture, image, path, formatCode, depth, storedQuality);
    int error = 0;
    QByteArray bytes = writer.Lib == Library::Qt
                           ? WriteWithQt(image, writer.Name, depth, storedQuality, error)
                           : WriteWithMagick(image, writer.Name, depth, error);
    if (error != 0)
        return error;
    if (bytes.isEmpty())
        return ImagingError::ErrorWritingFile;
    if (!picture.Exif.isEmpty())
        bytes = WithExif(bytes, ExifUpright(picture.Exif));
    // The cursor's hotspot is its top left corner: a picture keeps no
    // hotspot of its own.
    if (formatCode == SaveFormat::Cur) {
        bytes = CursorOfIcon(bytes, QPoint(0, 0));
        if (bytes.isEmpty())
            return ImagingError::ErrorWritingFile;
    }
    if (WriteFileAtomically(path, bytes))
        return ImagingError::ErrorWritingFile;
    return ImagingError::None;
}

PictureFileInfo GetPictureFileInfo(const QString& path)
{
    PictureFileInfo info;
    DecodeRequest request;
    request.Path = path;
    // Only the header matters; a small decode is the cheap way to it for
    // every format (JPEG decodes at an eighth of its size).
    request.ScaledTo = QSize(64, 64);
    const DecodedPicture decoded = DecodePicture(request);
    info.Error = decoded.Error;
    info.FileSize = decoded.FileSize;
    if (!decoded.Ok())
        return info;
    info.FormatName = PictureFormatName(decoded.Format);
    info.Size = decoded.OriginalSize;
    info.BitsPerPixel = decoded.BitsPerPixel;
    info.PageCount = decoded.PageCount;
    info.DotsPerInch = decoded.DotsPerInch;
    return info;
}
