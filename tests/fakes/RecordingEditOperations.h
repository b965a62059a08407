/*
 * Turns each edit operation into a text such as "Mosaic(8)" and passes it to Record, which logs
 * it, applies any failure set by FailWith, and otherwise marks the picture. No real image
 * processing takes place. The texts serve both as log entries in Calls and as parts of the
 * picture's tag, so changing one affects tests that compare either.
 */
#pragma once

#include <QImage>
#include <QStringList>

#include "pictures/EditOperations.h"

// A 4 x 4 picture tagged with a name; the tag follows the picture through
// every copy.
PictureValue TaggedPicture(const QString& tag);
// The tag of a picture: its name, then each operation the recording double
// ran on it, joined by " | "; empty for no picture.
QString TagOf(const PictureValue& picture);

// Records every operation as "Name(args)" and tags the picture with it,
// changing one pixel so the picture differs from before. An operation named
// in FailWith returns its code instead and leaves the picture alone, as does
// every operation on an empty picture (InvalidParameter).
class RecordingEditOperations final : public EditOperations
{
public:
    // Holds failed calls and calls on empty pictures too, in the order made.
    QStringList Calls;
    // Compared with the start of the recorded text, not with the method name; while empty, no
    // failure is forced.
    QString FailName;
    int FailCode = 0;

    // Holds one name at a time: a second call replaces the first, and the failure lasts until
    // then.
    void FailWith(const QString& name, int code)
    {
        FailName = name;
        FailCode = code;
    }

    int PosterizePicture(PictureValue& p, int levels) override
    {
        return Record(p, QStringLiteral("Posterize(%1)").arg(levels));
    }
    int MosaicPicture(PictureValue& p, int tile) override
    {
        return Record(p, QStringLiteral("Mosaic(%1)").arg(tile));
    }
    // Recorded as "Median", so FailWith needs that name and not "MedianFilter".
    int MedianFilter(PictureValue& p, int size) override
    {
        return Record(p, QStringLiteral("Median(%1)").arg(size));
    }
    int SharpenPicture(PictureValue& p, int amount) override
    {
        return Record(p, QStringLiteral("Sharpen(%1)").arg(amount));
    }
    // Enum arguments are recorded as their numbers, here after the range.
    int AddPictureNoise(PictureValue& p, int range, NoiseChannel channel) override
    {
        return Record(p, QStringLiteral("Noise(%1,%2)").arg(range).arg(static_cast<int>(channel)));
    }
    int EmbossPicture(PictureValue& p, EmbossDirection direction, int depth) override
    {
        return Record(p,
                      QStringLiteral("Emboss(%1,%2)").arg(static_cast<int>(direction)).arg(depth));
    }
    // The angle is recorded unconverted and the fill as upper-case #RRGGBB, without alpha: 9000
    // with flags 0 and white gives "Rotate(9000,0,#FFFFFF)".
    int RotatePicture(PictureValue& p, int hundredths, RotateFlags flags,
                      const QColor& fill) override
    {
        return Record(p, QStringLiteral("Rotate(%1,%2,%3)")
                             .arg(hundredths)
                             .arg(static_cast<int>(flags))
                             .arg(fill.name().toUpper()));
    }
    // Operations without arguments are recorded without parentheses.
    int FlipPicture(PictureValue& p) override { return Record(p, QStringLiteral("Flip")); }
    int ReversePicture(PictureValue& p) override { return Record(p, QStringLiteral("Reverse")); }
    int ChangeContrast(PictureValue& p, int v) override
    {
        return Record(p, QStringLiteral("Contrast(%1)").arg(v));
    }
    int ChangeIntensity(PictureValue& p, int v) override
    {
        return Record(p, QStringLiteral("Intensity(%1)").arg(v));
    }
    // The shortened name starts differently from "Contrast", so making one of the two fail leaves
    // the other working.
    int HistogramContrast(PictureValue& p, int v) override
    {
        return Record(p, QStringLiteral("HistContrast(%1)").arg(v));
    }
    int ChangeHue(PictureValue& p, int v) override
    {
        return Record(p, QStringLiteral("Hue(%1)").arg(v));
    }
    int ChangeSaturation(PictureValue& p, int v) override
    {
        return Record(p, QStringLiteral("Saturation(%1)").arg(v));
    }
    int ApplyGamma(PictureValue& p, int v) override
    {
        return Record(p, QStringLiteral("Gamma(%1)").arg(v));
    }
    // The order in the text is kind, angle, dimension, the same as the parameters.
    int HalftonePicture(PictureValue& p, HalftoneKind kind, int angle, int dimension) override
    {
        return Record(p, QStringLiteral("Halftone(%1,%2,%3)")
                             .arg(static_cast<int>(kind))
                             .arg(angle)
                             .arg(dimension));
    }
    // Recorded as "StretchIntensity", which a failure set for "Intensity" does not match.
    int StretchPictureIntensity(PictureValue& p) override
    {
        return Record(p, QStringLiteral("StretchIntensity"));
    }
    int InvertPictureColors(PictureValue& p) override
    {
        return Record(p, QStringLiteral("Invert"));
    }
    int GrayscalePicture(PictureValue& p, int bits) override
    {
        return Record(p, QStringLiteral("Grayscale(%1)").arg(bits));
    }
    int ApplyEdgeFilter(PictureValue& p, EdgeFilter code) override
    {
        return Record(p, QStringLiteral("EdgeFilter(%1)").arg(static_cast<int>(code)));
    }
    // For 8 bits, palette 1, dither 2 and 256 colours the text is "Reduce(8,1,2,256)".
    int ReduceColorResolution(PictureValue& p, int bits, ColorPalette palette, ColorDither dither,
                              int colors) override
    {
        return Record(p, QStringLiteral("Reduce(%1,%2,%3,%4)")
                             .arg(bits)
                             .arg(static_cast<int>(palette))
                             .arg(static_cast<int>(dither))
                             .arg(colors));
    }

private:
    // Logs the call first, then returns an error for an empty picture or a matching FailName; only
    // after both checks is the picture changed and 0 returned.
    int Record(PictureValue& picture, const QString& call);
};
