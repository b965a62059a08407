// The picture tools on large pictures: one frame of the magnifying glass
// over a 24-megapixel and over a 1-megapixel picture (the glass draws only
// its own area, so both should cost the same), and brightness, contrast and
// a resampled halving of a 24-megapixel picture.
//
//   QT_QPA_PLATFORM=offscreen build-bench/bench/picture_tools

#include <QApplication>
#include <QPainter>
#include <QRandomGenerator>
#include <benchmark/benchmark.h>

#include "components/pictures/PictureAdjustments.h"
#include "components/pictures/PictureView.h"

namespace {

QImage Photo(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient sky(0, 0, size.width(), size.height());
    sky.setColorAt(0, QColor(70, 130, 210));
    sky.setColorAt(1, QColor(210, 225, 100));
    painter.fillRect(image.rect(), sky);
    painter.end();
    auto* random = QRandomGenerator::global();
    for (int i = 0; i < 20000; ++i)
        image.setPixel(random->bounded(size.width()), random->bounded(size.height()),
                       qRgb(random->bounded(256), random->bounded(256), random->bounded(256)));
    return image;
}

void GlassFrame(benchmark::State& state)
{
    const QSize size(state.range(0), state.range(1));
    PictureView view;
    view.resize(1000, 700);
    view.SetPicture(PictureValue::FromImage(Photo(size)));
    view.SetPaintSizeMode(PaintSize::Fit);
    view.show();
    QApplication::processEvents();
    MagGlassSettings settings;
    settings.BackColor = Qt::white;
    view.StartMagGlass(settings);
    MagGlass* glass = view.MagGlassWidget();
    QImage frame(settings.Width, settings.Height, QImage::Format_RGB32);
    // The first frame converts the picture for painting once, as the view's
    // first paint does.
    {
        QPainter painter(&frame);
        glass->PaintGlass(painter);
    }
    int step = 0;
    for (auto _ : state) {
        glass->FollowPointer(QPoint(100 + step % 700, 100 + step % 450));
        QPainter painter(&frame);
        glass->PaintGlass(painter);
        painter.end();
        benchmark::DoNotOptimize(frame.bits());
        step += 7;
    }
}
BENCHMARK(GlassFrame)->Args({6000, 4000})->Args({1000, 1000})->Unit(benchmark::kMicrosecond);

const QImage& Large()
{
    static const QImage image = Photo(QSize(6000, 4000));
    return image;
}

// Brightness (0) or contrast (1) of 250 on the large picture.
void Adjust(benchmark::State& state)
{
    const bool contrast = state.range(0) == 1;
    state.SetLabel(contrast ? "ChangeContrast" : "ChangeIntensity");
    for (auto _ : state) {
        QImage image = Large();
        if (contrast)
            ChangeContrast(image, 250);
        else
            ChangeIntensity(image, 250);
        benchmark::DoNotOptimize(image.bits());
    }
}
BENCHMARK(Adjust)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void ResampledHalving(benchmark::State& state)
{
    for (auto _ : state) {
        QImage image = Large();
        if (SizePicture(image, 3000, 2000, SizeFlags::Resample) != 0 ||
            image.size() != QSize(3000, 2000))
            state.SkipWithError("the halving failed");
        benchmark::DoNotOptimize(image.bits());
    }
}
BENCHMARK(ResampledHalving)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Large(); // made once, outside the timings
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
