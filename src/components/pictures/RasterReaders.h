#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>

// Our own readers of old raster formats that no library here reads well:
// - MSP, the old paint program's black-and-white pictures ("DanM": stored
//   rows; "LinS": run-length coded rows behind a table of row lengths);
// - IMG, GEM raster pictures of 1 to 8 planes (solid, pattern and literal
//   runs, repeated lines; a palette where an "XIMG" header holds one);
// - IFF pictures ("FORM" of "ILBM" bitplanes or "PBM " chunky pixels), raw
//   or ByteRun1 coded, with their CMAP palette, extra-half-brite and
//   hold-and-modify modes, 24- or 32-bit true colour, and a mask plane or a
//   clear colour as transparency;
// - MacPaint pictures, 576 by 720 in black and white, with or without the
//   128 bytes of MacBinary in front (told apart by their content).
//
// Each reader is a plain function from a file's bytes to its picture,
// callable from any thread. Sizes, counts and offsets are checked against
// the data before anything is read or allocated, the picture's size against
// the decode limits, and the pixel data is walked once in full before the
// picture is allocated: a truncated or lying file costs no memory and gives
// an imaging error code (a bad header 20009, data that ends early 20007, a
// picture beyond the limits 20001, a variant not read 20012).

struct RasterPicture
{
    QImage Image;         // null on failure
    int Error = 0;        // 0, or an ImagingError code
    int BitsPerPixel = 0; // depth of the file's pixels (1, 4, 8, 24 or 32)
    QSize DotsPerInch;    // empty when the file states none

    bool Ok() const { return Error == 0; }
};

// Whether the leading bytes are those of such a picture. GEM pictures have
// no signature: their header must be plausible, and the caller asks only
// for files named as such (or holding the "XIMG" mark).
bool LooksLikeMspPicture(const QByteArray& leading);
bool LooksLikeGemPicture(const QByteArray& leading);
bool LooksLikeIffPicture(const QByteArray& leading);

RasterPicture ReadMspPicture(const QByteArray& bytes);
RasterPicture ReadGemPicture(const QByteArray& bytes);
RasterPicture ReadIffPicture(const QByteArray& bytes);
RasterPicture ReadMacPaintPicture(const QByteArray& bytes);
