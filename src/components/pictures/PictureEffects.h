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
enum class NoiseChannel {
    All = 0, // one random offset for all three channels of a pixel
    Red = 1,
    Green = 2,
    Blue = 3,
};

// The seed that asks AddPictureNoise for a fresh random pattern.
constexpr quint32 RandomNoiseSeed = 0;

// Adds to each pixel a random offset of up to range / 1000 x 255 either way,
// range 0 to 1000 (0 nothing), to the channel given (NoiseChannel). A seed
// other than RandomNoiseSeed gives the same noise every time.
int AddPictureNoise(QImage& image, int range, NoiseChannel channel, quint32 seed = RandomNoiseSeed);

// Emboss directions: where the light comes from, clockwise from the top.
enum class EmbossDirection {
    North = 0,
    NorthEast = 1,
    East = 2,
    SouthEast = 3,
    South = 4,
    SouthWest = 5,
    West = 6,
    NorthWest = 7,
};

// Embosses, in grey: a flat area becomes middle grey, an edge lit from
// `direction` light and the other side dark. depth 0 to 1000 scales the
// relief: 0 flat grey, 1000 the difference of brightness between neighbours
// taken 4 times. A direction outside North to NorthWest gives
// InvalidParameter.
int EmbossPicture(QImage& image, EmbossDirection direction, int depth);

// Rotates by `hundredths` of a degree, positive clockwise. The picture grows
// to hold all of the turned picture; the uncovered corners take `fill`
// (opaque). Multiples of 90 degrees turn the pixels exactly, no fill.
// flags: None, or Resample for a smoothing filter.
enum class RotateFlags {
    None = 0,
    Resample = 1,
};
int RotatePicture(QImage& image, int hundredths, RotateFlags flags, const QColor& fill);

// Turns the picture upside down (the top row becomes the bottom one).
int FlipPicture(QImage& image);

// Mirrors the picture left to right.
int ReversePicture(QImage& image);

// --- Colours ---------------------------------------------------------------

// Half-tone kinds.
enum class HalftoneKind {
    Print = 0, // black dots on white, their size following darkness
};

// A black and white half tone of round dots in a screen turned by `angle`
// degrees (-360 to 360, positive clockwise); `dimension` is the screen's
// cell size in pixels, 0 for the default (about 1/100 of the longer side,
// at least 4). Any angle, 0 included, makes a half tone: it is an effect,
// not an adjustment.
int HalftonePicture(QImage& image, HalftoneKind kind, int angle, int dimension);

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

// Edge filters: the filter and the direction of the edges it finds.
enum class EdgeFilter {
    SobelHorizontal = 22,
    SobelVertical = 23,
    PrewittHorizontal = 24,
    PrewittVertical = 25,
    ShiftHorizontal = 27,
    ShiftVertical = 28,
};

// Applies an edge filter to every colour channel. A
// vertical filter finds vertical edges (a change from left to right), a
// horizontal one horizontal edges. Sobel and Prewitt give the size of the
// gradient (flat areas black); Shift subtracts the pixel's neighbour from
// it and adds middle grey (flat areas grey). Another code gives
// InvalidParameter.
int ApplyEdgeFilter(QImage& image, EdgeFilter code);

// Colour-resolution palettes and dithering.
enum class ColorPalette {
    Optimized = 0, // the colours the picture uses most
    // The same colours for every picture: 1 bit black and white, 2 bits four
    // greys, 4 bits the sixteen classic display colours, 8 bits three bits
    // of red and green and two of blue.
    Fixed = 1,
};
enum class ColorDither {
    None = 0,      // nearest colour
    Diffusion = 1, // error diffusion
};

// Reduces the colours to `bits` per pixel: 1, 2, 4 or 8 give a palette of
// up to 2^bits colours (palette: ColorPalette; 1 bit with a fixed palette is
// black and white) and an 8-bit palette picture; 16 keeps 5, 6 and 5 bits of
// red, green and blue; 24 and 32 keep every colour (32 keeps alpha). dither:
// ColorDither. colors: 0 for 2^bits, else at most that many colours (the
// optimised palette only). Other bits give InvalidBitsPerPixel.
int ReduceColorResolution(QImage& image, int bits, ColorPalette palette, ColorDither dither,
                          int colors);

// The picture through a palette of at most `colors` (up to 256) made for
// it: an 8-bit palette picture, or Format_ARGB32 of those colours keeping
// the picture's alpha. diffusion (0 to 1) is the share of each pixel's
// error passed on to its neighbours; fully clear pixels take one colour of
// their own, counted in `colors`.
int ReduceToBestPalette(QImage& image, int colors, double diffusion);
