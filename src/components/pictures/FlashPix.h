#pragma once

#include <QByteArray>
#include <QImage>

#include "components/pictures/RasterReaders.h"

// FlashPix pictures: a compound file holding the picture at several
// resolutions, each cut into tiles of 64 by 64 pixels stored plainly, as one
// colour, or as JPEG (with tables of their own or shared ones), in RGB,
// PhotoYCC or grey, with or without an opacity channel.

// Whether the leading bytes are those of a compound file (the reader tells
// a FlashPix picture from other compound files).
bool LooksLikeFlashPixPicture(const QByteArray& leading);

// Reads the largest resolution. Every size, count and offset is checked
// against the streams before the picture is allocated; a compound file
// that is no FlashPix picture gives InvalidFileFormat, 4-channel JPEG
// tiles SubTypeNotSupported.
RasterPicture ReadFlashPixPicture(const QByteArray& bytes);

// Writes the picture with every resolution down to the one that fits one
// tile. A picture with transparency is stored plainly (RGB and premultiplied
// opacity); any other as JPEG tiles with shared tables, at the stored JPEG
// quality (the library scale, 100 best), grey pictures in one channel. A tile of
// one colour is stored as that colour. Empty for a null picture.
QByteArray WriteFlashPixPicture(const QImage& image, int jpegQuality);
