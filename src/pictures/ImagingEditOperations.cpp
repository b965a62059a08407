/*
 * Puts the image edits behind the EditOperations interface by forwarding each call to the free
 * function of the same name, applied to the page the picture currently shows. The page travels
 * through OnPage by move: out of the page list, by reference through the edit function, and back
 * into its slot, while the function's int result goes to the caller unchanged. The grayscale and
 * color reduction calls also record a new bit depth in the picture once the result is 0. The one
 * shared object keeps no data, so the picture passed in carries all the state.
 */
#include "components/pictures/PictureAdjustments.h"
#include "components/pictures/PictureEffects.h"
#include "pictures/EditOperations.h"

namespace {

// Runs op on the page shown, moved out of the picture so that no copy of
// its pixels is made, and puts it back whatever op returns.
template <typename Op> int OnPage(PictureValue& picture, Op op)
{
    // A null picture has no page to index, so op gets an empty image and decides itself which code
    // to return. Whatever it leaves in that image is dropped.
    if (picture.IsNull()) {
        QImage none;
        return op(none);
    }
    // CurrentPage is used as an index as it stands, so it must lie within Pages for a picture that
    // is not null.
    QImage& slot = picture.Pages[picture.CurrentPage];
    // While op runs, the slot holds an empty image, so op must work on its argument and not reach
    // for the page through the picture.
    QImage image = std::move(slot);
    const int error = op(image);
    slot = std::move(image);
    return error;
}

class EngineEditOperations final : public EditOperations
{
public:
    int PosterizePicture(PictureValue& p, int levels) override
    {
        // The leading :: is needed in these forwarders: inside the class, the bare name finds the
        // member, which takes a PictureValue and not a QImage.
        return OnPage(p, [&](QImage& i) { return ::PosterizePicture(i, levels); });
    }
    int MosaicPicture(PictureValue& p, int tile) override
    {
        return OnPage(p, [&](QImage& i) { return ::MosaicPicture(i, tile); });
    }
    int MedianFilter(PictureValue& p, int size) override
    {
        return OnPage(p, [&](QImage& i) { return ::MedianFilter(i, size); });
    }
    int SharpenPicture(PictureValue& p, int amount) override
    {
        return OnPage(p, [&](QImage& i) { return ::SharpenPicture(i, amount); });
    }
    int AddPictureNoise(PictureValue& p, int range, NoiseChannel channel) override
    {
        return OnPage(p, [&](QImage& i) { return ::AddPictureNoise(i, range, channel); });
    }
    int EmbossPicture(PictureValue& p, EmbossDirection direction, int depth) override
    {
        return OnPage(p, [&](QImage& i) { return ::EmbossPicture(i, direction, depth); });
    }
    int RotatePicture(PictureValue& p, int hundredths, RotateFlags flags,
                      const QColor& fill) override
    {
        return OnPage(p, [&](QImage& i) { return ::RotatePicture(i, hundredths, flags, fill); });
    }
    int FlipPicture(PictureValue& p) override
    {
        return OnPage(p, [&](QImage& i) { return ::FlipPicture(i); });
    }
    int ReversePicture(PictureValue& p) override
    {
        return OnPage(p, [&](QImage& i) { return ::ReversePicture(i); });
    }
    int ChangeContrast(PictureValue& p, int value) override
    {
        return OnPage(p, [&](QImage& i) { return ::ChangeContrast(i, value); });
    }
    int ChangeIntensity(PictureValue& p, int value) override
    {
        return OnPage(p, [&](QImage& i) { return ::ChangeIntensity(i, value); });
    }
    int HistogramContrast(PictureValue& p, int value) override
    {
        return OnPage(p, [&](QImage& i) { return ::HistogramContrast(i, value); });
    }
    int ChangeHue(PictureValue& p, int degrees) override
    {
        return OnPage(p, [&](QImage& i) { return ::ChangeHue(i, degrees); });
    }
    int ChangeSaturation(PictureValue& p, int value) override
    {
        return OnPage(p, [&](QImage& i) { return ::ChangeSaturation(i, value); });
    }
    int ApplyGamma(PictureValue& p, int gammaTimes100) override
    {
        return OnPage(p, [&](QImage& i) { return ::ApplyGamma(i, gammaTimes100); });
    }
    int HalftonePicture(PictureValue& p, HalftoneKind kind, int angle, int dimension) override
    {
        return OnPage(p, [&](QImage& i) { return ::HalftonePicture(i, kind, angle, dimension); });
    }
    int StretchPictureIntensity(PictureValue& p) override
    {
        return OnPage(p, [&](QImage& i) { return ::StretchPictureIntensity(i); });
    }
    int InvertPictureColors(PictureValue& p) override
    {
        return OnPage(p, [&](QImage& i) { return ::InvertPictureColors(i); });
    }
    int GrayscalePicture(PictureValue& p, int bits) override
    {
        const int error = OnPage(p, [&](QImage& i) { return ::GrayscalePicture(i, bits); });
        // A failed call leaves the recorded depth as it was; with bits 4 and a result of 0 it
        // becomes 4.
        if (error == 0)
            p.BitsPerPixel = bits;
        return error;
    }
    int ApplyEdgeFilter(PictureValue& p, EdgeFilter code) override
    {
        return OnPage(p, [&](QImage& i) { return ::ApplyEdgeFilter(i, code); });
    }
    int ReduceColorResolution(PictureValue& p, int bits, ColorPalette palette, ColorDither dither,
                              int colors) override
    {
        const int error = OnPage(p, [&](QImage& i) {
            return ::ReduceColorResolution(i, bits, palette, dither, colors);
        });
        // The depth the picture is now saved with.
        if (error == 0)
            p.BitsPerPixel = bits;
        return error;
    }
};

} // namespace

EditOperations& ImagingEditOperations()
{
    // Built on the first call and kept until the program ends. Every caller gets the same object
    // and must not delete it.
    static EngineEditOperations operations;
    return operations;
}
