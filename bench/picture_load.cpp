// LoadImage of a 24-megapixel JPEG up to the first paint of the picture,
// against a plain QImageReader decode of the same file (the floor), and
// next/previous through 12 such pictures: each read on the step (read-ahead
// off), stepped through as fast as the steps are served (read-ahead on, no
// pause between steps), and each step after a pause long enough for the
// read-ahead to finish. Each runs five times; the ratios printed at the end
// use the fastest run of each (and the median for the stepping), against the
// faster of the two plain decodes (from the file, from its bytes in memory).
//
//   QT_QPA_PLATFORM=offscreen build-bench/bench/picture_load

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QWidget>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>

#include "SyntheticPhoto.h"
#include "components/pictures/PictureDecoder.h"
#include "components/pictures/PictureView.h"
#include "pictures/PicturesPart.h"
#include "shared/SharedState.h"

namespace {

constexpr int kPictures = 12;

QTemporaryDir* folder = nullptr;
QStringList pictures;

// The photo, and copies of it.
void MakePictures()
{
    const QImage image = MakeSyntheticPhoto();
    const QString first = folder->filePath(QStringLiteral("photo00.jpg"));
    image.save(first, "jpeg", 90);
    pictures << first;
    for (int i = 1; i < kPictures; ++i) {
        const QString copy =
            folder->filePath(QStringLiteral("photo%1.jpg").arg(i, 2, 10, QLatin1Char('0')));
        QFile::copy(first, copy);
        pictures << copy;
    }
}

// The main window stand-in: the Pictures page in a window of ordinary size.
struct Viewer
{
    Viewer()
    {
        ResetSharedState();
        PicturesHooks hooks;
        hooks.DisplayFile = [this](const QString& path) { part->LoadImage(path); };
        part = std::make_unique<PicturesPart>(hooks);
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(part->Page());
        window.resize(1200, 800);
        window.show();
        QApplication::processEvents();
        QObject::connect(part->Image1(), &PictureView::Painted, [this] { ++paints; });
    }

    void Paint() { part->Image1()->viewport()->repaint(); }

    QWidget window;
    std::unique_ptr<PicturesPart> part;
    int paints = 0;
};

void BM_Floor_QImageReader(benchmark::State& state)
{
    for (auto _ : state) {
        QImageReader reader(pictures.first());
        QImage image = reader.read();
        benchmark::DoNotOptimize(image.bits());
    }
}

// The same decode from the bytes in memory, as the program reads a file.
void BM_Floor_FromMemory(benchmark::State& state)
{
    for (auto _ : state) {
        QFile file(pictures.first());
        file.open(QIODevice::ReadOnly);
        QByteArray bytes = file.readAll();
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer, "jpeg");
        QImage image = reader.read();
        benchmark::DoNotOptimize(image.bits());
    }
}

void BM_DecodePicture(benchmark::State& state)
{
    for (auto _ : state) {
        DecodeRequest request;
        request.Path = pictures.first();
        DecodedPicture decoded = DecodePicture(request);
        benchmark::DoNotOptimize(decoded.Image.bits());
    }
}

// Opening a file, not showing one kept: nothing read ahead or kept.
void BM_LoadImage_FirstPaint_Normal(benchmark::State& state)
{
    Viewer viewer;
    viewer.part->ReadAhead().SetEnabled(false);
    for (auto _ : state) {
        viewer.part->LoadImage(pictures.at(1));
        viewer.Paint();
    }
    state.counters["paints"] = double(viewer.paints) / state.iterations();
}

void BM_LoadImage_FirstPaint_Fitted(benchmark::State& state)
{
    Viewer viewer;
    viewer.part->ReadAhead().SetEnabled(false);
    for (auto _ : state) {
        viewer.part->LoadImage(pictures.at(1));
        viewer.part->ViewFitImage();
        viewer.Paint();
    }
    state.counters["paints"] = double(viewer.paints) / state.iterations();
}

// Each step reads its picture: read-ahead off.
void BM_NextPrevious_ReadAheadOff(benchmark::State& state)
{
    Viewer viewer;
    viewer.part->ReadAhead().SetEnabled(false);
    for (const QString& path : pictures)
        viewer.part->List3().Entries << path;
    viewer.part->List3().ListIndex = 0;
    bool forward = true;
    for (auto _ : state) {
        for (int i = 0; i < kPictures; ++i) {
            if (forward)
                viewer.part->ShowNextPicture();
            else
                viewer.part->ShowPreviousPicture();
            viewer.Paint();
        }
        forward = !forward;
    }
    state.counters["per_picture_ms"] =
        benchmark::Counter(double(kPictures) * state.iterations(),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Steps as fast as they are served, read-ahead on: the user holds the key
// down. Forward through the list and back again.
void BM_NextPrevious_Rapid(benchmark::State& state)
{
    Viewer viewer;
    for (const QString& path : pictures)
        viewer.part->List3().Entries << path;
    viewer.part->List3().ListIndex = 0;
    viewer.part->LoadImage(pictures.first());
    bool forward = true;
    for (auto _ : state) {
        for (int i = 0; i < kPictures; ++i) {
            if (forward)
                viewer.part->ShowNextPicture();
            else
                viewer.part->ShowPreviousPicture();
            // The step's picture is read off this thread.
            while (viewer.part->StepPending())
                QApplication::processEvents(QEventLoop::WaitForMoreEvents);
            viewer.Paint();
        }
        forward = !forward;
    }
    state.counters["hits"] = viewer.part->ReadAhead().Hits();
    state.counters["per_picture_ms"] =
        benchmark::Counter(double(kPictures) * state.iterations(),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// A step to a neighbour read ahead while the picture before it was looked
// at: only the step is timed, not the wait for the read-ahead.
void BM_NextPrevious_Paused(benchmark::State& state)
{
    Viewer viewer;
    for (const QString& path : pictures)
        viewer.part->List3().Entries << path;
    viewer.part->List3().ListIndex = 0;
    viewer.part->LoadImage(pictures.first());
    bool forward = true;
    for (auto _ : state) {
        double seconds = 0;
        for (int i = 0; i < kPictures; ++i) {
            viewer.part->ReadAhead().WaitForAll();
            const auto start = std::chrono::steady_clock::now();
            if (forward)
                viewer.part->ShowNextPicture();
            else
                viewer.part->ShowPreviousPicture();
            viewer.Paint();
            seconds +=
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        }
        state.SetIterationTime(seconds);
        forward = !forward;
    }
    state.counters["hits"] = viewer.part->ReadAhead().Hits();
}

// The machine's other work only ever adds time: the fastest of several
// repetitions is the steadiest figure, and the ratios use it.
double Fastest(const std::vector<double>& times)
{
    return *std::min_element(times.begin(), times.end());
}

#define PICTURE_BENCHMARK(name)                                                                    \
    BENCHMARK(name)                                                                                \
        ->Unit(benchmark::kMillisecond)                                                            \
        ->Iterations(4)                                                                            \
        ->Repetitions(5)                                                                           \
        ->ComputeStatistics("min", Fastest)                                                        \
        ->ReportAggregatesOnly(true)

PICTURE_BENCHMARK(BM_Floor_QImageReader);
PICTURE_BENCHMARK(BM_Floor_FromMemory);
PICTURE_BENCHMARK(BM_DecodePicture);
PICTURE_BENCHMARK(BM_LoadImage_FirstPaint_Normal);
PICTURE_BENCHMARK(BM_LoadImage_FirstPaint_Fitted);
PICTURE_BENCHMARK(BM_NextPrevious_ReadAheadOff)->Iterations(1);
PICTURE_BENCHMARK(BM_NextPrevious_Rapid)->Iterations(1);
PICTURE_BENCHMARK(BM_NextPrevious_Paused)->Iterations(1)->UseManualTime();

// Keeps each benchmark's time per iteration, for the ratios.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred)
                continue;
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "min")
                fastest[run.run_name.function_name] = run.GetAdjustedRealTime();
            else if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                median[run.run_name.function_name] = run.GetAdjustedRealTime();
            else if (run.run_type == Run::RT_Iteration)
                perIteration[run.run_name.function_name] = run.GetAdjustedRealTime();
        }
        for (const auto& [name, time] : fastest)
            perIteration[name] = time;
    }

    std::map<std::string, double> fastest;
    std::map<std::string, double> median;
    std::map<std::string, double> perIteration;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QTemporaryDir dir;
    folder = &dir;
    MakePictures();
    std::printf("picture: 6000 x 4000 JPEG, %lld bytes\n",
                static_cast<long long>(QFileInfo(pictures.first()).size()));

    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const auto& t = reporter.perIteration;
    // The floor is the faster of the two plain decodes.
    double floor = 0;
    for (const char* name : {"BM_Floor_QImageReader", "BM_Floor_FromMemory"})
        if (t.count(name) && (floor == 0 || t.at(name) < floor))
            floor = t.at(name);
    const auto ratio = [&](const char* name, double divisor) {
        const auto found = t.find(name);
        if (found != t.end() && floor > 0)
            std::printf("%-34s %8.1f ms  %5.2f x floor\n", name, found->second / divisor,
                        found->second / divisor / floor);
    };
    std::printf("\n");
    ratio("BM_Floor_QImageReader", 1);
    ratio("BM_Floor_FromMemory", 1);
    ratio("BM_DecodePicture", 1);
    ratio("BM_LoadImage_FirstPaint_Normal", 1);
    ratio("BM_LoadImage_FirstPaint_Fitted", 1);
    ratio("BM_NextPrevious_ReadAheadOff", kPictures);
    ratio("BM_NextPrevious_Rapid", kPictures);
    ratio("BM_NextPrevious_Paused", kPictures);
    // The machine's other work shows in the fastest run least; the median
    // of the runs is the figure a user meets.
    const auto& m = reporter.median;
    double medianFloor = 0;
    for (const char* name : {"BM_Floor_QImageReader", "BM_Floor_FromMemory"})
        if (m.count(name) && (medianFloor == 0 || m.at(name) < medianFloor))
            medianFloor = m.at(name);
    std::printf("\nmedians of the runs (floor %.1f ms):\n", medianFloor);
    for (const auto& [name, divisor] : std::initializer_list<std::pair<const char*, int>>{
             {"BM_DecodePicture", 1},
             {"BM_LoadImage_FirstPaint_Fitted", 1},
             {"BM_NextPrevious_ReadAheadOff", kPictures},
             {"BM_NextPrevious_Rapid", kPictures},
             {"BM_NextPrevious_Paused", kPictures}}) {
        const auto found = m.find(name);
        if (found != m.end() && medianFloor > 0)
            std::printf("%-34s %8.1f ms  %5.2f x floor\n", name, found->second / divisor,
                        found->second / divisor / medianFloor);
    }
    return 0;
}
