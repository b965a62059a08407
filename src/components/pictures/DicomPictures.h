#pragma once

#include <QByteArray>
#include <QImage>

#include "components/pictures/RasterReaders.h"

// DICOM pictures: our own reading of the plain kind and writing.

// Writes a picture as a DICOM secondary-capture file: the file form with its
// 128-byte preamble and meta header, explicit VR little endian, 8 bits a
// sample, MONOCHROME2 for a grey picture and RGB (pixel-interleaved) for any
// other. Transparent parts are laid over white. Every file gets new unique
// identifiers (under the 2.25 root, from a random UUID). Empty for a null
// picture or one larger than DICOM's 65535 rows or columns.
QByteArray WriteDicomPicture(const QImage& image);

// Whether the leading bytes are those of a DICOM file (its preamble and
// "DICM" mark).
bool LooksLikeDicomPicture(const QByteArray& leading);

// Reads the first frame of a DICOM file whose pixels are stored plainly
// (explicit or implicit VR little endian): 8 or 16 bits a sample,
// MONOCHROME1, MONOCHROME2 or RGB (interleaved or planar); 16-bit samples
// are scaled to 8 bits over the bits stored. Compressed pixel data and other
// kinds give SubTypeNotSupported. Sizes are checked against the data before
// anything is allocated.
RasterPicture ReadDicomPicture(const QByteArray& bytes);
