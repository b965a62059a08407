#pragma once

#include <QList>
#include <QString>

#include "components/pictures/ImagingEngine.h"

// Saving a picture with every page it holds, and the formats that only the
// conversion's Save dialog offers: GIF by its own code and TIFF with LZW
// compression.

namespace SaveFormat {
constexpr int Gif = 2;
constexpr int TiffLzw = 17;
} // namespace SaveFormat

// The depths the format is written with, smallest first; empty when no
// library here writes it. upperExt tells PCX from DCX under code 1.
QList<int> WritableDepths(int formatCode, const QString& upperExt = {});

// Whether the format keeps several pages in one file.
bool FormatHoldsPages(int formatCode, const QString& upperExt = {});

// Writes picture to path in the format code with bits per pixel (0 keeps
// the picture's; a depth the format cannot hold becomes the nearest one it
// can) and the stored JPEG quality. With multipage, and a format that holds
// pages, every page goes into the file; otherwise the page shown. The file
// is replaced atomically. Returns an ImagingError code.
int SavePicturePages(const PictureValue& picture, const QString& path, int formatCode, int bits,
                     int storedQuality, bool multipage);
