// The editing windows' operations on a 12-megapixel photo, each at its
// largest setting, against one plain pass over the same pixels; and the
// colours window's rebuild: a fresh copy of the picture with all six
// adjustments applied.
//
//   QT_QPA_PLATFORM=offscreen build-bench/bench/picture_effects

#include <QApplication>
#include <benchmark/benchmark.h>
#include <functional>

#include "SyntheticPhoto.h"
#include "components/pictures/PictureAdjustments.h"
#include "components/pictures/PictureEffects.h"

namespace {

// Returned by const reference, so callers take their own QImage from it and the shared photo keeps
// its pixels for the next run.
const QImage& Photo()
{
    // Built on the first call and kept until the program ends. The crop to 4000 x 3000 gives the
    // 12 million pixels that each timing here works on.
    static const QImage image = MakeSyntheticPhoto().copy(0, 0, 4000, 3000);
    return image;
}

// The yardstick: a copy of the picture and one pass over its pixels on one
// core.
void PlainPass(benchmark::State& state)
{
    for (auto _ : state) {
        // This assignment only shares the pixel data. The first non-const scanLine() call below
        // detaches it, so the full copy falls inside the timed loop.
        QImage image = Photo();
        const int width = image.width();
        for (int y = 0; y < image.height(); ++y) {
            // Reading a line as QRgb relies on the photo having 32 bits per pixel. The XOR flips
            // red, green and blue and leaves the top byte alone: 0xff102030 becomes 0xffefdfcf.
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < width; ++x)
                line[x] ^= 0x00ffffffu;
        }
        // Keeps the compiler from dropping the pass, whose result is otherwise unused.
        benchmark::DoNotOptimize(image.bits());
    }
}
BENCHMARK(PlainPass)->Unit(benchmark::kMillisecond)->UseRealTime();

struct Step
{
    const char* Name;
    // Edits the image in place and returns 0 on success; EffectStep reports any other value as a
    // failure.
    std::function<int(QImage&)> Run;
};

// An entry's position is the argument EffectStep is run with. The 26 entries match DenseRange(0,
// 25) below, so the two must change together: an entry added past the range would not be run.
const std::vector<Step>& Steps()
{
    // Rotation angles are passed in hundredths of a degree: 4500 for the entry labelled 45, 100
    // for 1.
    static const std::vector<Step> steps = {
        {"Posterize 64", [](QImage& i) { return PosterizePicture(i, 64); }},
        {"Mosaic 64", [](QImage& i) { return MosaicPicture(i, 64); }},
        {"Median 11", [](QImage& i) { return MedianFilter(i, 11); }},
        {"Median 3", [](QImage& i) { return MedianFilter(i, 3); }},
        {"Sharpen 1000", [](QImage& i) { return SharpenPicture(i, 1000); }},
        {"Sharpen -1000 (blur)", [](QImage& i) { return SharpenPicture(i, -1000); }},
        {"Noise 1000", [](QImage& i) { return AddPictureNoise(i, 1000, NoiseChannel::All); }},
        {"Emboss 1000",
         [](QImage& i) { return EmbossPicture(i, EmbossDirection::NorthEast, 1000); }},
        {"Rotate 45",
         [](QImage& i) { return RotatePicture(i, 4500, RotateFlags::None, Qt::white); }},
        {"Rotate 1", [](QImage& i) { return RotatePicture(i, 100, RotateFlags::None, Qt::white); }},
        {"Rotate 90",
         [](QImage& i) { return RotatePicture(i, 9000, RotateFlags::None, Qt::white); }},
        {"Flip", [](QImage& i) { return FlipPicture(i); }},
        {"Reverse", [](QImage& i) { return ReversePicture(i); }},
        {"Half tone 45", [](QImage& i) { return HalftonePicture(i, HalftoneKind::Print, 45, 0); }},
        {"Histogram contrast 1000", [](QImage& i) { return HistogramContrast(i, 1000); }},
        {"Hue 180", [](QImage& i) { return ChangeHue(i, 180); }},
        {"Saturation 1000", [](QImage& i) { return ChangeSaturation(i, 1000); }},
        {"Gamma 499", [](QImage& i) { return ApplyGamma(i, 499); }},
        {"Stretch intensity", [](QImage& i) { return StretchPictureIntensity(i); }},
        {"Invert", [](QImage& i) { return InvertPictureColors(i); }},
        {"Grey scale", [](QImage& i) { return GrayscalePicture(i, 8); }},
        {"Sobel vertical", [](QImage& i) { return ApplyEdgeFilter(i, EdgeFilter::SobelVertical); }},
        {"Shift horizontal",
         [](QImage& i) { return ApplyEdgeFilter(i, EdgeFilter::ShiftHorizontal); }},
        {"8 bits optimised, dithered",
         [](QImage& i) {
             return ReduceColorResolution(i, 8, ColorPalette::Optimized, ColorDither::Diffusion, 0);
         }},
        {"8 bits fixed, dithered",
         [](QImage& i) {
             return ReduceColorResolution(i, 8, ColorPalette::Fixed, ColorDither::Diffusion, 0);
         }},
        {"1 bit optimised",
         [](QImage& i) {
             return ReduceColorResolution(i, 1, ColorPalette::Optimized, ColorDither::None, 0);
         }},
    };
    return steps;
}

// One step on a copy of the photo, as a slider change on the Current pane.
void EffectStep(benchmark::State& state)
{
    // at() throws if the registered range runs past the end of the table.
    const Step& step = Steps().at(static_cast<size_t>(state.range(0)));
    // The label puts the operation's name in the report, where the run would otherwise show only
    // its index.
    state.SetLabel(step.Name);
    for (auto _ : state) {
        // Each iteration starts again from the unchanged photo, so effects don't pile up from one
        // to the next.
        QImage image = Photo();
        if (step.Run(image) != 0)
            state.SkipWithError("the operation failed");
        benchmark::DoNotOptimize(image.bits());
    }
}
// CPU is the time of all threads together.
BENCHMARK(EffectStep)
    ->DenseRange(0, 25)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

// The colours window's rebuild with all six adjustments off neutral.
void Rebuild(benchmark::State& state)
{
    for (auto _ : state) {
        QImage image = Photo();
        // The bitwise | makes all six calls run and leaves failed nonzero if any of them fails.
        // With || the first failure would skip the rest, and the time would cover fewer
        // adjustments.
        const int failed = ChangeContrast(image, 200) | ChangeIntensity(image, 100) |
                           HistogramContrast(image, 500) | ChangeHue(image, 90) |
                           ChangeSaturation(image, 300) | ApplyGamma(image, 150);
        if (failed != 0)
            state.SkipWithError("an adjustment failed");
        benchmark::DoNotOptimize(image.bits());
    }
}
BENCHMARK(Rebuild)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    // Must come before the QApplication, which picks its platform plugin while being constructed.
    // It replaces any value set in the environment, so no display is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Photo(); // made once, outside the timings
    // Takes the benchmark flags out of the arguments left after QApplication has removed Qt's own.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
