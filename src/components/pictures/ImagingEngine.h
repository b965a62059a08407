#pragma once

#include <QImage>
#include <QList>
#include <QSize>
#include <QString>
#include <functional>

#include "components/pictures/PictureDecoder.h"

// The imaging engine: the picture value the program's picture controls hold,
// loading it from a file, saving it in one of the save formats, and what a
// picture file holds. Every failure is an ImagingError code (0 = success).

// A picture: its pages or frames, and what the file said about it.
struct PictureValue
{
    QList<QImage> Pages;   // pages or frames; empty when there is no picture
    int CurrentPage = 0;   // index into Pages of the page shown
    int BitsPerPixel = 0;  // depth of the pixels as loaded
    QSize DotsPerInch;     // resolution; empty when unknown
    QString SourceFormat;  // "JPEG", "TGA", ...; empty for a picture made here
    int FilePageCount = 0; // pages in the file it came from
    QByteArray Exif;       // camera data of the file it came from, if any
    // An animation: how long each page shows, in milliseconds, one for
    // each of Pages; empty for a still picture.
    QList<int> FrameDelaysMs;

    bool IsNull() const { return Pages.isEmpty() || Pages.at(CurrentPage).isNull(); }
    // The page shown; a null image when there is no picture.
    QImage Image() const { return IsNull() ? QImage() : Pages.at(CurrentPage); }
    void SetImage(const QImage& image);
    QSize Size() const { return Image().size(); }
    int BitmapWidth() const { return Size().width(); }
    int BitmapHeight() const { return Size().height(); }
    int BitmapBits() const { return IsNull() ? 0 : BitsPerPixel; }
    void Clear() { *this = PictureValue(); }

    // A picture made from an image, with the depth its format holds.
    static PictureValue FromImage(const QImage& image);
};

// Loads page `page` (1-based; 0 and 1 both the first; set to the page
// actually loaded) or, with pageCount -1, every page or frame (an
// animation's frames with their delays). bits 0 keeps the file's depth; 1,
// 8, 24 or 32 converts to it. openedByUser: the user opened the file
// himself (only then is an EPS file read). keepGoing, when given, is asked
// now and then during the decode; false abandons it (GeneralFailure).
// `into` is changed only on success.
int LoadPictureFile(const QString& path, PictureValue& into, int bits, int& page, int pageCount = 1,
                    bool openedByUser = false, std::function<bool()> keepGoing = {});

// The format codes of the save-format table.
namespace SaveFormat {
constexpr int ByExtension = 0; // the target's extension decides (JPEG, GIF)
constexpr int Pcx = 1;
constexpr int Tiff = 3;
constexpr int Tga = 4;
constexpr int Cmp = 5;
constexpr int Bmp = 6;
constexpr int Jpeg = 10;
constexpr int Wmf = 15;
constexpr int Eps = 16;
constexpr int MacPaint = 51;
constexpr int GemImg = 52;
constexpr int Msp = 53;
constexpr int Wpg = 54;
constexpr int SunRaster = 55;
constexpr int Pict = 56;
constexpr int PhotoCd = 57;
constexpr int Dxf = 58;
constexpr int Fli = 61;
constexpr int Cgm = 62;
constexpr int Fax = 68;
constexpr int Ica = 73;
constexpr int Png = 75;
constexpr int Psd = 76;
constexpr int Fpx = 80;
constexpr int Dicom = 90;
constexpr int Ico = 91;
constexpr int Cur = 92;
constexpr int Awd = 99;
constexpr int Pbm = 102; // "Portable Bitmap Utilities Format"
constexpr int Cut = 108;
constexpr int Xpm = 109;
constexpr int Iff = 112;
constexpr int Xwd = 113;
constexpr int Clp = 114;
constexpr int Jbig = 115;
constexpr int Emf = 116;
constexpr int Ani = 119;
constexpr int Dgn = 124;
constexpr int Cals = 129;
constexpr int Flc = 134;
constexpr int Drw = 136;
constexpr int Plt = 137;
constexpr int Sgi = 142;
} // namespace SaveFormat

// Whether a library here writes the format (code 0: by the target's
// upper-case extension).
bool CanWriteFormat(int formatCode, const QString& upperExt = {});

// The depths the format is written with, smallest first; empty when no
// library here writes it.
QList<int> SaveFormatDepths(int formatCode, const QString& upperExt = {});

// The library's JPEG quality (0 to 100, higher is better) for the stored
// quality option (1 to 99, lower is better, default 9).
int LibraryJpegQuality(int storedQuality);

// Writes the page shown of picture to path in the format code (0: the
// format the extension of path names), with bits per pixel (0 keeps the
// picture's; a depth the format cannot hold becomes the nearest one it
// can) and the stored JPEG quality. The camera data (its orientation set
// upright, as the pixels already are) and the colour profile are kept
// where the format holds them. The file is replaced atomically: a
// failed save leaves it as it was. A format no library here writes gives
// FormatNotAvailable.
int SavePictureFile(const PictureValue& picture, const QString& path, int formatCode, int bits,
                    int storedQuality);

// The picture converted to bits per pixel: 1 black and white, 8 grey or a
// palette, 24 colour, 32 colour with transparency.
QImage ConvertToBits(const QImage& image, int bits);

// What a picture file holds, read without decoding where the format allows.
struct PictureFileInfo
{
    int Error = 0;
    QString FormatName;
    QSize Size;
    int BitsPerPixel = 0;
    int PageCount = 0;
    qint64 FileSize = 0;
    QSize DotsPerInch;
};
PictureFileInfo GetPictureFileInfo(const QString& path);
