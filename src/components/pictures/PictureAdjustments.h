#pragma once

#include <QColor>
#include <QImage>
#include <QRect>

// Operations that change the pixels of a picture in place: brightness,
// contrast, filling a rectangle and resizing. Each returns 0 or an
// ImagingError code; on an error the image is left as it was. Alpha is
// kept as it is.

// The scale of ChangeIntensity and ChangeContrast: -1000 to 1000, 0 changes
// nothing, values outside are taken as the nearest end.
namespace AdjustmentScale {
constexpr int Minimum = -1000;
constexpr int Maximum = 1000;
} // namespace AdjustmentScale

// Brightness. A positive value moves every channel that part of the way to
// white (value / 1000 of the distance), a negative one that part of the way
// to black: 1000 gives white, -1000 black, 500 half-way to white.
int ChangeIntensity(QImage& image, int value);

// Contrast around the middle grey 128. A negative value pulls every channel
// towards 128 by value / 1000 of its distance (-1000: flat grey); a positive
// value stretches the distance by 1000 / (1000 - value) (500: twice the
// distance; 1000: every channel below 128 black, above it white).
int ChangeContrast(QImage& image, int value);

// Fills the part of rect (in picture pixels) that lies on the picture with
// the colour, opaque. An empty rect, or one beside the picture, changes
// nothing and is not an error.
int FillRegion(QImage& image, const QRect& rect, const QColor& color);

// SizePicture flags.
namespace SizeFlags {
constexpr int Resample = 2; // a smoothing filter; without it the nearest pixel
} // namespace SizeFlags

// Resizes the image to width x height. A size below 1 gives
// InvalidWidthHeight; a size past the decoding limits gives NotEnoughMemory
// before anything is allocated.
int SizePicture(QImage& image, int width, int height, int flags);
