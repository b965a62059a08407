#pragma once

#include <QByteArray>
#include <QImage>

#include "components/pictures/RasterReaders.h"

// IOCA bilevel pictures (ICA files): an image object of the document
// structure's fields (or a bare image segment) holding one picture of one
// bit a pixel, 1 meaning black.

// Whether the leading bytes start an image object's or a document's first
// field, or a bare image segment.
bool LooksLikeIocaPicture(const QByteArray& leading);

// Reads the picture: stored plainly, or coded as a fax (G3 one- or
// two-dimensional, G4), the fax codes decoded by libtiff through Qt's TIFF
// reader. Sizes are checked against the data before anything is allocated.
RasterPicture ReadIocaPicture(const QByteArray& bytes);

// Writes a picture as an image object, one bit a pixel coded as a G4 fax,
// as document systems keep their black-and-white pages (a picture of more
// colours thresholded, transparent parts white; the coding is the image
// library's, ImageLibrary.h), or stored plainly where that is smaller or
// the image library is not there; the resolution in dots per inch, 0 when
// unknown. Empty for a null picture or one of more than 32767 pixels a side.
QByteArray WriteIocaPicture(const QImage& image, int dotsPerInch);
