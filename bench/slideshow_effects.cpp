// Frames of every slide-show effect at 1920x1080 on one core: the time to
// draw one frame of each catalogue effect (progress swept over the whole
// effect), the transition fills, and a whole slide's plan with a gradient
// transition and three paint passes. The target is at most 8 ms a frame.
//
//   build-bench/bench/slideshow_effects

#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <benchmark/benchmark.h>

#include "components/effects/EffectCatalogue.h"
#include "slideshow/EffectPlan.h"
#include "slideshow/EffectRenderer.h"

namespace {

// Times frames drawn by EffectRenderer with Google Benchmark: every catalogue effect alone, both
// kinds of fill, and a complete slide played from its plan. Picture supplies gradient images of
// this one size as input, and main registers the benchmark functions before the library runs them.
// The inputs are prepared ahead of each timed loop, so only the rendering counts.
const QSize kScreen(1920, 1080);

QImage Picture(QColor a, QColor b)
{
    QImage image(kScreen, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, kScreen.width(), kScreen.height());
    gradient.setColorAt(0, a);
    gradient.setColorAt(1, b);
    painter.fillRect(image.rect(), gradient);
    return image;
}

void Effect(benchmark::State& state, int code)
{
    const QImage from = Picture(Qt::darkBlue, Qt::yellow);
    const QImage to = Picture(Qt::darkRed, Qt::cyan);
    EffectStep step;
    step.Code = code;
    // The pointer is dereferenced just below, so the code must be one the catalogue holds; main
    // passes only codes read from EffectCatalogue().
    step.Effect = FindEffect(code);
    step.Steps = 500;
    step.Grain = EffectGrain(*step.Effect, 10);
    QImage out(kScreen, QImage::Format_RGB32);
    int frame = 0;
    for (auto _ : state) {
        // Goes 0.00, 0.01 up to 0.99 and starts again at frame 100, so the mean covers cheap and
        // costly moments alike; 1.0 itself is never drawn.
        const double progress = (frame++ % 100) / 100.0;
        EffectRenderer::Reveal(step, progress, from, to, out);
        // constBits() does not detach the image, where bits() could add a copy of shared pixels to
        // the measured time.
        benchmark::DoNotOptimize(out.constBits());
    }
}

void Fill(benchmark::State& state, bool gradient)
{
    FillPlan fill;
    fill.Gradient = gradient;
    fill.Pattern = FillPattern::DiagonalCross;
    fill.Shape = GradientShape::FromCentre;
    fill.A = Qt::red;
    fill.B = Qt::blue;
    fill.C = Qt::red;
    fill.D = Qt::blue;
    for (auto _ : state)
        benchmark::DoNotOptimize(EffectRenderer::MakeFill(fill, kScreen).constBits());
}

void WholeSlide(benchmark::State& state)
{
    SlideShowSettings settings;
    settings.TransitionEffect = 2005;
    settings.TransitionStyleCode = 4000;
    settings.PaintEffect = EffectCode::DefaultPaint;
    settings.MultipleEffects = true;
    settings.PassCount = 2;
    const EffectPlan plan = BuildEffectPlan(settings);
    const QImage slide = EffectRenderer::ComposeSlide(
        plan, kScreen, Picture(Qt::white, Qt::black).scaled(1600, 1000));
    const QImage fill = EffectRenderer::MakeFill(plan.Fill, kScreen);
    EffectRenderer renderer(plan, kScreen, Picture(Qt::darkBlue, Qt::yellow), slide, fill);
    QImage out;
    int ms = 0;
    for (auto _ : state) {
        renderer.RenderAt(ms, out);
        // With a total of 1000 ms, 992 would be followed by 1008 % 1000 = 8, so the next round
        // meets other moments than the first. The total must not be 0.
        ms = (ms + 16) % plan.TotalMs();
        benchmark::DoNotOptimize(out.constBits());
    }
}

} // namespace

int main(int argc, char** argv)
{
    // Qt picks its platform plugin while the application object is built, so this has to come
    // first.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    for (const EffectDescription& effect : EffectCatalogue()) {
        const std::string name = std::to_string(effect.Code) + " " + effect.Name.toStdString();
        benchmark::RegisterBenchmark(name.c_str(), Effect, effect.Code)
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::RegisterBenchmark("fill pattern", Fill, false)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("fill gradient", Fill, true)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("whole slide: transition and 3 passes", WholeSlide)
        ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
