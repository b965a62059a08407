#pragma once

#include <QByteArray>
#include <QImage>

// Our own writers of metafiles holding one picture as a device-independent
// bitmap, for Save As and Convert Files. The picture keeps its pixels:
// black and white, a palette of up to 256 colours (or grey), and true
// colour are stored as they are; with transparency (EMF only) as 32-bit
// pixels whose header names an alpha mask.
//
// - EMF: the header (bounds and frame of the picture at 96 dots per inch),
//   one stretch-bitmap record drawing the bitmap at its own size, and the
//   end record.
// - WMF: a placeable metafile (its header gives the picture's size in
//   units of 1/72 inch), the metafile header, the window's origin and
//   extent, one stretch-bitmap record, and the end record. Its sizes are
//   16-bit: a picture of more than 32767 pixels a side is not written.
//
// Each returns the file's bytes, or empty when the picture cannot be
// written so.

// The picture is stored as it comes: Format_Mono as 1 bit a pixel,
// Format_Indexed8 and Format_Grayscale8 as 8 bits with their colours, any
// other as 24-bit colour or, for an EMF of a picture with an alpha
// channel, as 32-bit colour with its transparency (WMF keeps none).
QByteArray EmfOfPicture(const QImage& image);
QByteArray WmfOfPicture(const QImage& image);
