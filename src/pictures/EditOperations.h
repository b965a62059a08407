#pragma once

#include <QColor>

#include "components/pictures/ImagingEngine.h"
#include "components/pictures/PictureEffects.h"

// The picture operations the editing windows call (their scales are those
// of components/pictures/PictureEffects.h and PictureAdjustments.h), each changing the
// working picture in place and returning 0 or an ImagingError code (on an
// error the picture is left as it was). The windows hold them behind this
// interface so that their logic can be followed with a recording double;
// ImagingEditOperations() gives the imaging engine's own.
class EditOperations
{
public:
    virtual ~EditOperations() = default;

    // Effects.
    virtual int PosterizePicture(PictureValue& picture, int levels) = 0;
    virtual int MosaicPicture(PictureValue& picture, int tileSize) = 0;
    virtual int MedianFilter(PictureValue& picture, int size) = 0;
    virtual int SharpenPicture(PictureValue& picture, int amount) = 0;
    virtual int AddPictureNoise(PictureValue& picture, int range, NoiseChannel channel) = 0;
    virtual int EmbossPicture(PictureValue& picture, EmbossDirection direction, int depth) = 0;
    // angle in hundredths of a degree, positive clockwise; the uncovered
    // corners take fill.
    virtual int RotatePicture(PictureValue& picture, int hundredths, RotateFlags flags,
                              const QColor& fill) = 0;
    virtual int FlipPicture(PictureValue& picture) = 0;
    virtual int ReversePicture(PictureValue& picture) = 0;

    // Colours.
    virtual int ChangeContrast(PictureValue& picture, int value) = 0;
    virtual int ChangeIntensity(PictureValue& picture, int value) = 0;
    virtual int HistogramContrast(PictureValue& picture, int value) = 0;
    virtual int ChangeHue(PictureValue& picture, int degrees) = 0;
    virtual int ChangeSaturation(PictureValue& picture, int value) = 0;
    virtual int ApplyGamma(PictureValue& picture, int gammaTimes100) = 0;
    virtual int HalftonePicture(PictureValue& picture, HalftoneKind kind, int angle,
                                int dimension) = 0;
    virtual int StretchPictureIntensity(PictureValue& picture) = 0;
    virtual int InvertPictureColors(PictureValue& picture) = 0;
    virtual int GrayscalePicture(PictureValue& picture, int bits) = 0;
    virtual int ApplyEdgeFilter(PictureValue& picture, EdgeFilter filter) = 0;
    virtual int ReduceColorResolution(PictureValue& picture, int bits, ColorPalette palette,
                                      ColorDither dither, int colors) = 0;
};

// The imaging engine's operations; one instance for the program.
EditOperations& ImagingEditOperations();
