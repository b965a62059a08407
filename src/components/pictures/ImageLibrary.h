#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QSize>
#include <QString>
#include <QtGlobal>
#include <functional>

// The image library (Magick++, libtiff and libimagequant) behind a plain
// interface: the few operations the decoder, the writers and the effects
// ask of it. It is a module of its own (tolvanex-imaging.so beside the
// program), loaded on the first picture that needs it, from any thread: the
// program starts without the library and all it links. The library's resource limits are set as it
// loads, before any use. Nothing here keeps a library object across calls;
// the budgets of decoding memory stay with the caller.

// One read of a picture's bytes in an explicit format.
struct ImageLibraryRead
{
    const char* Coder = nullptr; // the library's name of the format ("TGA")
    // Scenes to read from the start; 0 leaves the choice to the format
    // (Photo CD then reads its base size).
    int Scenes = 1;
    int Index = 0;          // 0-based page wanted (clamped to the pages read)
    bool AllPages = false;  // every page read, up to MaxPages
    int MaxPages = 1;       // pages taken when AllPages
    int StatedBits = 0;     // depth the header states; 0: judged from the pixels
    bool AutoOrient = true; // turn upright as the orientation tag says
    // A format whose file states no size (a raw fax): the width to read it
    // at and the most rows to read (0: the library's own choice).
    QSize CodedSize;
};

struct ImageLibraryPages
{
    QList<QImage> Pages; // sRGB pixels with their resolution; the page asked for or every page
    int First = 0;       // 0-based page Pages starts at
    int BitsPerPixel = 0;
    QByteArray Exif; // the first page's camera data, without its "Exif" mark
    int Error = 0;   // 0, or an ImagingError code
    // The library ran out of its resources (the caller may read again alone).
    bool OutOfResources = false;
};

// One picture to write.
struct ImageLibraryWrite
{
    const char* Coder = nullptr;
    // Format_RGBA64 at depth 0 (16 bits a channel kept), else Format_ARGB32
    // already reduced to the depth.
    QImage Pixels;
    int Depth = 0;         // 0, 1, 8, 24 or 32
    bool Alpha = false;    // depth 0: the alpha channel is kept; depth 8: a clear colour
    bool Grey = false;     // depth 0: grey pixels; depth 8 PSD: a grey picture
    QSize DotsPerInch;     // empty: none stored
    QByteArray IccProfile; // stored where the format keeps it readably
    // Whether written bytes read back as the picture; bytes that do not are
    // a failed write.
    std::function<bool(const QByteArray&)> ReadsBack;
};

// Pages written into one file (TIFF, GIF, DCX).
struct ImageLibraryPagesWrite
{
    const char* Coder = nullptr;
    QList<QImage> Pages; // Format_ARGB32, already reduced to Depth
    int Depth = 24;      // 1, 8, 24 or 32
    QSize DotsPerInch;
    bool Lzw = false; // TIFF: LZW compression, else none
};

// A neighbourhood filter run on a band of rows.
struct ImageLibraryFilter
{
    enum class Kind { UnsharpMask, Blur };
    Kind Operation = Kind::Blur;
    double Radius = 0;
    double Sigma = 1;
    double Amount = 0;    // unsharp mask
    double Threshold = 0; // unsharp mask
};

class ImageLibrary
{
public:
    // The size the header states (read's coder, scenes and coded size);
    // invalid when the library cannot read it. Sizes beyond an int are
    // given as INT_MAX.
    virtual QSize PingSize(const QByteArray& bytes, const ImageLibraryRead& read) = 0;
    virtual ImageLibraryPages Read(const QByteArray& bytes, const ImageLibraryRead& read) = 0;
    // The file's bytes; empty with error set when the write failed.
    virtual QByteArray Write(const ImageLibraryWrite& write, int& error) = 0;
    virtual QByteArray WritePages(const ImageLibraryPagesWrite& write, int& error) = 0;
    // Black-and-white rows (width by height, each row (width + 7) / 8
    // bytes, the first pixel in the top bit, a set bit black) coded as one
    // G4 fax strip ending with its end-of-block code, by libtiff's coder
    // through a TIFF in memory. Empty with error set when coding failed.
    virtual QByteArray FaxG4(const QByteArray& rows, int width, int height, int& error) = 0;
    // Runs filter over band (the working layout: 32 bits a pixel, rows
    // unpadded) and writes its rows [firstRow, firstRow + rows) into out in
    // the same layout. Returns 0 or an ImagingError code.
    virtual int Filter(const QImage& band, const ImageLibraryFilter& filter, int firstRow, int rows,
                       uchar* out) = 0;
    // work (the working layout) reduced to colours into reduced
    // (Format_RGB32, work's size). With a palette given, each pixel takes
    // its nearest colour of it, errors diffused fully when diffusion is
    // above 0. Otherwise a palette of at most `colors` colours is made for
    // the picture, and diffusion (0 to 1) is the share of each pixel's
    // error passed on to its neighbours (1: full Floyd-Steinberg). There,
    // fully clear pixels are left out: they take one colour of their own,
    // counted in `colors`. Returns 0 or an ImagingError code.
    virtual int Quantize(const QImage& work, const QList<QRgb>& palette, int colors,
                         double diffusion, QImage& reduced) = 0;

protected:
    virtual ~ImageLibrary() = default;
};

// The image library: the module loaded on the first call (from the program's
// folder unless UseImageLibraryModule named another file), or the library
// given to UseImageLibrary. Safe from any thread. Null when the module
// cannot be loaded; error then says why.
ImageLibrary* ImagingLibrary(QString* error = nullptr);

// The library for a picture that needs it. Null when it cannot be loaded:
// the reason, which names the module's file, then goes to the log once, and
// the caller fails with FormatNotAvailable.
ImageLibrary* NeededImagingLibrary();

// An image library linked into this program instead of the module (tests).
void UseImageLibrary(ImageLibrary* library);
// Loads the module from path (tests run outside the program's folder).
void UseImageLibraryModule(const QString& path);

// The module's file name and the function it exports.
inline constexpr char kImageLibraryModule[] = "tolvanex-imaging.so";
inline constexpr char kImageLibraryEntry[] = "LumivexImageLibrary";
