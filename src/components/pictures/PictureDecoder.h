#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QSize>
#include <QString>
#include <functional>

// Decoding of picture files, safe for files from anywhere and callable from
// any thread.
//
// The file's bytes are read here, never by the image library: no file name
// reaches a decoder, so names such as "gray:x", "msl:x" or "a.png[1]" are just
// names. The format is taken from the program's own allow-list and checked
// against the leading bytes (the content wins over the extension; the
// extension only names the few formats that have no signature). Qt decodes
// what it reads well, our own readers (RasterReaders.h) the old formats no
// library here reads, Magick++ the rest, each with the format given
// explicitly. Size, area and memory limits are set in code, so an oversized
// picture is refused before it is allocated.

// The imaging error codes (their texts live with the pictures part).
namespace ImagingError {
constexpr int None = 0;
constexpr int GeneralFailure = 20000;
constexpr int NotEnoughMemory = 20001;
constexpr int ErrorWritingFile = 20005;
constexpr int ErrorReadingFile = 20007;
constexpr int InvalidFileName = 20008;
constexpr int InvalidFileFormat = 20009;
constexpr int FileNotFound = 20010;
constexpr int InvalidWidthHeight = 20011;
constexpr int SubTypeNotSupported = 20012;
constexpr int InvalidParameter = 20013;
constexpr int CannotOpenFile = 20014;
constexpr int FormatNotAvailable = 20016;
constexpr int InvalidBitsPerPixel = 20027;
} // namespace ImagingError

// The picture formats the program reads, by content.
enum class PictureFormat {
    Unknown,
    Jpeg,
    Png,
    Bmp,
    Tiff,
    Gif,
    Xpm,
    Pbm,
    Pgm,
    Ppm,
    Pam,
    Ico,
    Cur,
    Tga,
    Pcx,
    Dcx,
    Psd,
    Sgi,
    SunRaster,
    Xwd,
    Pict,
    Wpg,
    MacPaint,
    Jbig,
    Wmf,
    Cut,
    Cals,
    Fax,
    PhotoCd,
    Flic,
    Eps,
    Msp,
    GemImg,
    Iff,
    Emf,
    Dicom,
    Fpx,
    Ica,
};

// The format of a file from its leading bytes (at least the first 2 KiB plus
// a few bytes where the file has them) and, for formats without a
// signature, its upper-case extension. Unknown when the bytes match no format
// of the allow-list.
PictureFormat DetectPictureFormat(const QByteArray& leading, const QString& upperExt);

// A short name of the format ("JPEG", "TGA"), empty for Unknown.
QString PictureFormatName(PictureFormat format);

// Whether Qt decodes the format (else Magick++ or one of our own readers
// does).
bool DecodedByQt(PictureFormat format);

// The limits every decode keeps to.
namespace DecodeLimits {
constexpr int MaxSide = 30000;                  // pixels, width and height
constexpr qint64 MaxPixels = 150'000'000;       // width times height
constexpr qint64 MaxFileBytes = 512LL << 20;    // bytes read from one file
constexpr int MaxPages = 1000;                  // pages or frames read at once
constexpr int MagickMaxSide = 16000;            // Magick++ keeps below its own policy
constexpr qint64 MagickMaxPixels = 128'000'000; // Magick++ area
constexpr qint64 MagickMemoryBytes = 256LL << 20;
} // namespace DecodeLimits

struct DecodeRequest
{
    QString Path;
    // When valid, the picture is scaled down to fit inside this size,
    // keeping its proportions (a smaller picture is not enlarged).
    QSize ScaledTo;
    // 1-based page of a multi-page file; 0 and 1 both mean the first page. A
    // page past the last gives the last page.
    int Page = 0;
    // Every page or frame instead of one (Frames of the result).
    bool AllPages = false;
    // The user opened this file himself, or runs a slide show of it. Only
    // then is an EPS file read: its body is a program (never for
    // thumbnails, previews or a folder's first picture).
    bool OpenedByUser = false;
    // Asked now and then on the decoding thread while the file is read and
    // (for the formats Qt decodes) while its pixels are; false abandons the
    // decode, which then fails with GeneralFailure. Empty: never abandoned.
    std::function<bool()> KeepGoing;
};

struct DecodedPicture
{
    QImage Image;         // upright as the orientation tag says; the page asked for
    QList<QImage> Frames; // every page, when AllPages was asked
    // For an animation: how long each of Frames shows, in milliseconds
    // (its frames in the order shown); empty for other pictures.
    QList<int> FrameDelaysMs;
    int Error = 0;        // 0, or an ImagingError code
    int PageCount = 0;    // pages or frames in the file
    int Page = 0;         // 1-based page that Image holds
    int BitsPerPixel = 0; // depth of the file's pixels (1, 4, 8, 16, 24, 32, 48, 64)
    QSize OriginalSize;   // upright size before any scaling
    QSize DotsPerInch;    // resolution stored in the file; empty when it holds none
    PictureFormat Format = PictureFormat::Unknown;
    qint64 FileSize = 0;
    // The camera data (EXIF, as its TIFF-structured body) where the file
    // holds it; the colour profile travels with Image (its colour space).
    QByteArray Exif;

    bool Ok() const { return Error == 0; }
};

// Reads and decodes the file. Thread-safe. A CUT picture takes its colours
// from the palette file beside it (CutPictures.h); without one it is read
// in grey.
DecodedPicture DecodePicture(const DecodeRequest& request);

// Decodes bytes already read (name is used only for its extension, and
// request.Path, when set, only to find a CUT picture's palette file).
DecodedPicture DecodePictureBytes(const QByteArray& bytes, const QString& name,
                                  const DecodeRequest& request);

// The EXIF body of a JPEG (its "Exif" APP1 segment) or PNG (its eXIf
// chunk); empty when the file holds none.
QByteArray ExifOfFile(const QByteArray& bytes);

// The EXIF body with its orientation set to upright (1), for pixels that
// are already turned; other bodies are given back as they are.
QByteArray ExifUpright(QByteArray exif);

// Sets the decoder's process-wide settings and loads the image library
// (ImageLibrary.h), which sets its resource limits as it loads; once per
// process, safe from several threads at once. Decoding does both itself,
// loading the library only for a picture that needs it.
void EnsureMagickInitialised();
