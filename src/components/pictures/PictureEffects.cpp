#include "components/pictures/PictureEffects.h"

namespace {

constexpr int kInvalidBitmapHandle = 20002;

int Unchanged(const QImage& image)
{
    return image.isNull() ? kInvalidBitmapHandle : 0;
}

} // namespace

int PosterizePicture(QImage& image, int)
{
    return Unchanged(image);
}
int MosaicPicture(QImage& image, int)
{
    return Unchanged(image);
}
int MedianFilter(QImage& image, int)
{
    return Unchanged(image);
}
int SharpenPicture(QImage& image, int)
{
    return Unchanged(image);
}
int AddPictureNoise(QImage& image, int, int, quint32)
{
    return Unchanged(image);
}
int EmbossPicture(QImage& image, int, int)
{
    return Unchanged(image);
}
int RotatePicture(QImage& image, int, int, const QColor&)
{
    return Unchanged(image);
}
int FlipPicture(QImage& image)
{
    return Unchanged(image);
}
int ReversePicture(QImage& image)
{
    return Unchanged(image);
}
int HalftonePicture(QImage& image, int, int, int)
{
    return Unchanged(image);
}
int HistogramContrast(QImage& image, int)
{
    return Unchanged(image);
}
int ChangeHue(QImage& image, int)
{
    return Unchanged(image);
}
int ChangeSaturation(QImage& image, int)
{
    return Unchanged(image);
}
int ApplyGamma(QImage& image, int)
{
    return Unchanged(image);
}
int StretchPictureIntensity(QImage& image)
{
    return Unchanged(image);
}
int InvertPictureColors(QImage& image)
{
    return Unchanged(image);
}
int GrayscalePicture(QImage& image, int)
{
    return Unchanged(image);
}
int ApplyEdgeFilter(QImage& image, int)
{
    return Unchanged(image);
}
int ReduceColorResolution(QImage& image, int, int, int, int)
{
    return Unchanged(image);
}
