// A decoded video picture made ready for the window on its converting thread:
// converted from the decoder's YUV 4:2:0 and scaled to the output, at 720p
// and 1080p, beside a plain copy of the luma bytes. A picture must be ready
// well within a frame's time (33 ms at 30 frames a second).
//
//   QT_QPA_PLATFORM=offscreen build-bench/bench/video_pictures

#include <QGuiApplication>
#include <QVideoFrame>
#include <QVideoFrameFormat>
#include <benchmark/benchmark.h>
#include <cstring>

#include "components/playback/FramePicture.h"

namespace {

QVideoFrame NoisyFrame(QSize size)
{
    QVideoFrame frame(QVideoFrameFormat(size, QVideoFrameFormat::Format_YUV420P));
    frame.map(QVideoFrame::WriteOnly);
    quint32 seed = 1;
    for (int plane = 0; plane < frame.planeCount(); ++plane)
        for (int i = 0; i < frame.mappedBytes(plane); ++i)
            frame.bits(plane)[i] = uchar((seed = seed * 1103515245u + 12345u) >> 24);
    frame.unmap();
    return frame;
}

const QSize kSizes[] = {{1280, 720}, {1920, 1080}};

void PlainCopy(benchmark::State& state)
{
    QVideoFrame frame = NoisyFrame(kSizes[state.range(0)]);
    frame.map(QVideoFrame::ReadOnly);
    QImage image(frame.size(), QImage::Format_RGB32);
    for (auto _ : state) {
        std::memcpy(image.bits(), frame.bits(0), frame.mappedBytes(0));
        benchmark::DoNotOptimize(image.bits());
    }
}
BENCHMARK(PlainCopy)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void Convert(benchmark::State& state)
{
    const QVideoFrame frame = NoisyFrame(kSizes[state.range(0)]);
    for (auto _ : state)
        benchmark::DoNotOptimize(PictureOfFrame(frame).bits());
}
BENCHMARK(Convert)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// Scaled to two thirds, as into a window smaller than the video.
void ConvertAndFit(benchmark::State& state)
{
    const QVideoFrame frame = NoisyFrame(kSizes[state.range(0)]);
    for (auto _ : state) {
        const QImage picture = PictureOfFrame(frame);
        benchmark::DoNotOptimize(
            picture.scaled(picture.size() * 2 / 3, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                .bits());
    }
}
BENCHMARK(ConvertAndFit)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
