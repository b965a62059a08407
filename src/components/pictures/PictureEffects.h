#pragma once

#include <QColor>
#include <QImage>
#include <QtGlobal>

// Effects and colour operations of the editing windows. Each changes the
// picture in place and returns 0 or an ImagingError code; on an error the
// picture is left as it was. A null picture gives 20002 (invalid bitmap).
// Values outside an operation's range are taken as the nearest end. An
// adjustment at its neutral value changes nothing. The result of an effect
// is 32 bits a pixel (alpha kept where the picture has one), except where an
// operation says otherwise. Brightness and contrast are ChangeIntensity and
// ChangeContrast (PictureAdjustments.h).

// --- Effects ---------------------------------------------------------------

// Levels per colour channel, 2 to 64: each channel is cut into `levels`
// equal bands and every band takes one value spread evenly from 0 to 255.
// 64 and above keep only 6 bits a channel.
int PosterizePicture(QImage& image, int levels);

// Square tiles of `tileSize` pixels, 2 to 64, counted from the top left
// corner; each tile takes the average colour of its pixels. Tiles cut by the
// right or bottom edge average only what lies on the picture.
int MosaicPicture(QImage& image, int tileSize);

// Each channel takes the median of a size x size neighbourhood, size 3 to 11
// (an even size reaches one pixel further right and down). Edges repeat
// their outer pixels.
int MedianFilter(QImage& image, int size);

// Sharpens for a positive amount, blurs for a negative one; -1000 to 1000,
// 0 nothing. 1000 is a strong sharpen, -1000 a blur of radius about 5.
int SharpenPicture(QImage& image, int amount);

// Noise channels.
namespace NoiseChannel {
constexpr int All = 0; // one random offset for all three channels of a pixel
constexpr int Red = 1;
constexpr int Green = 2;
constexpr int Blue = 3;
} // namespace NoiseChannel

// The seed that asks AddPictureNoise for a fresh random pattern.
constexpr quint32 RandomNoiseSeed = 0;

// Adds to each pixel a random offset of up to range / 1000 x 255 either way,
// range 0 to 1000 (0 nothing), to the channel given (NoiseChannel). A seed
// other than RandomNoiseSeed gives the same noise every time.
int AddPictureNoise(QImage& image, int range, int channel, quint32 seed = RandomNoiseSeed);

// Emboss directions: where the light comes from.
namespace EmbossDirection {
constexpr int North = 0;
constexpr int NorthEast = 1;
constexpr int East = 2;
constexpr int SouthEast = 3;
constexpr int South = 4;
constexpr int SouthWest = 5;
constexpr int West = 6;
constexpr int NorthWest = 7;
} // namespace EmbossDirection

// Embosses, in grey: a flat area becomes middle grey, an edge lit from
// `direction` (0 to 7, EmbossDirection) light and the other side dark.
// depth 0 to 1000 scales the relief: 0 flat grey, 1000 the difference of
// brightness between neighbours taken 4 times. A direction outside 0 to 7 gives InvalidParameter.
int EmbossPicture(QImage& image, int direction, int depth);

// Rotates by `hundredths` of a degree, positive clockwise. The picture grows
// to hold all of the turned picture; the uncovered corners take `fill`
// (opaque). Multiples of 90 degrees turn the pixels exactly, no fill.
// flags: 0, or RotateFlags::Resample for a smoothing filter.
namespace RotateFlags {
constexpr int Resample = 1;
} // namespace RotateFlags
int RotatePicture(QImage& image, int hundredths, int flags, const QColor& fill);

// Turns the picture upside down (the top row becomes the bottom one).
int FlipPicture(QImage& image);

// Mirrors the picture left to right.
int ReversePicture(QImage& image);

// --- Colours ---------------------------------------------------------------

// Half-tone kinds.
namespace HalftoneKind {
constexpr int Print = 0; // black dots on white, their size following darkness
} // namespace HalftoneKind

// A black and white half tone of round dots in a screen turned by `angle`
// degrees (-360 to 360, positive clockwise); `dimension` is the screen's
// cell size in pixels, 0 for the default (about 1/100 of the longer side,
// at least 4). Any angle, 0 included, makes a half tone: it is an effect,
// not an adjustment. kind: HalftoneKind.
int HalftonePicture(QImage& image, int kind, int angle, int dimension);

// Histogram contrast, -1000 to 1000, 0 nothing. A positive value moves each
// channel that part of the way to its histogram-equalised value (1000: full
// equalisation of the levels, one table for all three channels); a
// negative one that part of the way to the picture's mean level, narrowing
// the histogram towards that one value.
int HistogramContrast(QImage& image, int value);

// Turns the hue by `degrees`, -360 to 360 (0 and +-360 nothing), keeping
// lightness and saturation.
int ChangeHue(QImage& image, int degrees);

// Saturation, -1000 to 1000, 0 nothing. A negative value moves each colour
// that part of the way to its grey (-1000 grey); a positive one moves it
// away from its grey by value / 1000 of its distance, clipped.
int ChangeSaturation(QImage& image, int value);

// Gamma times 100, 1 to 499; 100 (a gamma of 1.00) nothing. Above 100 the
// picture gets lighter: each channel c becomes 255 x (c / 255) ^ (100 / value).
int ApplyGamma(QImage& image, int gammaTimes100);

// Stretches the brightness so that the darkest and lightest levels present
// (the outer 0.5 % of pixels left out) become 0 and 255, the same for all
// three channels, so colours keep their balance.
int StretchPictureIntensity(QImage& image);

// Every colour channel c becomes 255 - c; alpha stays.
int InvertPictureColors(QImage& image);

// Grey scale by luminance. bits: 8 (the only depth offered); others give
// InvalidBitsPerPixel. A picture without alpha becomes 8-bit grey; one with
// alpha stays 32 bits with three equal channels.
int GrayscalePicture(QImage& image, int bits);

// Edge filter codes: the filter and the direction of the edges it finds.
namespace EdgeFilter {
constexpr int SobelHorizontal = 22;
constexpr int SobelVertical = 23;
constexpr int PrewittHorizontal = 24;
constexpr int PrewittVertical = 25;
constexpr int ShiftHorizontal = 27;
constexpr int ShiftVertical = 28;
} // namespace EdgeFilter

// Applies an edge filter (EdgeFilter codes) to every colour channel. A
// vertical filter finds vertical edges (a change from left to right), a
// horizontal one horizontal edges. Sobel and Prewitt give the size of the
// gradient (flat areas black); Shift subtracts the pixel's neighbour from
// it and adds middle grey (flat areas grey). Another code gives
// InvalidParameter.
int ApplyEdgeFilter(QImage& image, int code);

// Colour-resolution palettes and dithering.
namespace ColorPalette {
constexpr int Optimized = 0; // the colours the picture uses most
// The same colours for every picture: 1 bit black and white, 2 bits four
// greys, 4 bits the sixteen classic display colours, 8 bits three bits of
// red and green and two of blue.
constexpr int Fixed = 1;
} // namespace ColorPalette
namespace ColorDither {
constexpr int None = 0;      // nearest colour
constexpr int Diffusion = 1; // error diffusion
} // namespace ColorDither

// Reduces the colours to `bits` per pixel: 1, 2, 4 or 8 give a palette of
// up to 2^bits colours (palette: ColorPalette; 1 bit with a fixed palette is
// black and white) and an 8-bit palette picture; 16 keeps 5, 6 and 5 bits of
// red, green and blue; 24 and 32 keep every colour (32 keeps alpha). dither:
// ColorDither. colors: 0 for 2^bits, else at most that many colours (the
// optimised palette only). Other bits give InvalidBitsPerPixel.
int ReduceColorResolution(QImage& image, int bits, int palette, int dither, int colors);
