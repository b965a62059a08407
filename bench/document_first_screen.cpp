// Long log files of 1, 10 and 100 MB shown on the Documents tab: the time
// from LoadText to the first paint of their first screen, beside the floor
// of reading and decoding one screenful of the file's start raw; and a
// 10 MB RTF file the same way. For each
// load it also counts the seconds until the whole text is in the view
// (whole_s) and the longest time the interface did not answer meanwhile
// (stall_ms, one turn of the event loop).
//
//   QT_QPA_PLATFORM=offscreen build-bench/bench/document_first_screen

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <memory>

#include "components/web/DocumentTextView.h"
#include "shared/SharedState.h"
#include "shared/TextFiles.h"
#include "web/DocumentsPart.h"

namespace {

// About what a full-height window shows: 80 lines of 100 characters.
constexpr qint64 kScreenful = 8 * 1024;
const int kMegabytes[] = {1, 10, 100};

QTemporaryDir* folder = nullptr;
std::map<int, QString> logs;
QString rtf;

// A letter-like RTF file: paragraphs in two fonts, with a first-line indent.
QString MakeRtf(int megabytes)
{
    const qint64 size = qint64(megabytes) * 1024 * 1024;
    QByteArray bytes = "{\\rtf1\\ansi{\\fonttbl{\\f0\\froman Times New Roman;}{\\f1\\fmodern "
                       "Courier New;}}\n";
    bytes.reserve(size + 200);
    for (int line = 0; bytes.size() < size; ++line)
        bytes += "\\pard\\fi360\\f0 Paragraph " + QByteArray::number(line) +
                 " of the letter, {\\f1 request served} in {\\b 12 ms}.\\par\n";
    bytes += "}";
    const QString path = folder->filePath(QString::number(megabytes) + QStringLiteral("mb.rtf"));
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    return path;
}

QString MakeLog(int megabytes)
{
    const qint64 size = qint64(megabytes) * 1024 * 1024;
    QByteArray bytes;
    bytes.reserve(size + 200);
    for (int line = 0; bytes.size() < size; ++line)
        bytes += "2026-12-14 18:00:00.000 [worker-" + QByteArray::number(line % 16) +
                 "] INFO request " + QByteArray::number(line) +
                 " served caf\xc3\xa9 cr\xc3\xa8me in 12 ms\n";
    const QString path = folder->filePath(QString::number(megabytes) + QStringLiteral("mb.log"));
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    return path;
}

struct Viewer
{
    Viewer()
    {
        ResetSharedState();
        part = std::make_unique<DocumentsPart>(DocumentsHooks{});
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(part->Page());
        window.resize(1200, 800);
        window.show();
        QObject::connect(part.get(), &DocumentsPart::FirstScreenShown, [this] { shown = true; });
        QObject::connect(part.get(), &DocumentsPart::LoadEnded, [this] { shown = true; });
        // Keeps the loop turning while nothing else happens; an idle turn
        // waits at most this long.
        tick.start(5);
        QApplication::processEvents();
    }

    // One turn of the event loop; returns how long it held the interface.
    static double Turn()
    {
        QElapsedTimer turn;
        turn.start();
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        return turn.nsecsElapsed() / 1e6;
    }

    double ShowFirstScreen(const QString& path)
    {
        QElapsedTimer timer;
        timer.start();
        shown = false;
        State().CurrentFileExt = QFileInfo(path).suffix().toUpper();
        part->LoadText(path);
        while (!shown)
            Turn();
        part->Text1()->viewport()->repaint();
        return timer.nsecsElapsed() / 1e9;
    }

    // Waits for the whole text; the longest turn of the loop meanwhile.
    double WaitForWhole()
    {
        double longest = 0;
        while (part->LoadPending())
            longest = std::max(longest, Turn());
        // The view goes on laying out the whole text in steps of its own.
        for (int i = 0; i < 50; ++i)
            longest = std::max(longest, Turn());
        return longest;
    }

    QWidget window;
    std::unique_ptr<DocumentsPart> part;
    QTimer tick;
    bool shown = false;
};

void BM_Floor_ReadScreenful(benchmark::State& state)
{
    const QString path = logs.at(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        const QString text = DecodeText(file.read(kScreenful));
        benchmark::DoNotOptimize(text.constData());
    }
}

void FirstScreen(benchmark::State& state, const QString& path)
{
    Viewer viewer;
    double wholeSeconds = 0;
    double stallMs = 0;
    for (auto _ : state) {
        state.SetIterationTime(viewer.ShowFirstScreen(path));
        QElapsedTimer whole;
        whole.start();
        stallMs = std::max(stallMs, viewer.WaitForWhole());
        wholeSeconds = std::max(wholeSeconds, whole.nsecsElapsed() / 1e9);
    }
    state.counters["whole_s"] = wholeSeconds;
    state.counters["stall_ms"] = stallMs;
}

void BM_LoadText_FirstScreen(benchmark::State& state)
{
    FirstScreen(state, logs.at(static_cast<int>(state.range(0))));
}

// RTF keeps its formats and tables in a view that lays out the whole
// document; it shows for comparison, beside no floor.
void BM_LoadRtf_FirstScreen_10MB(benchmark::State& state)
{
    FirstScreen(state, rtf);
}

double Fastest(const std::vector<double>& times)
{
    return *std::min_element(times.begin(), times.end());
}

BENCHMARK(BM_Floor_ReadScreenful)
    ->Arg(1)
    ->Arg(10)
    ->Arg(100)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20)
    ->Repetitions(3)
    ->ComputeStatistics("min", Fastest)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_LoadText_FirstScreen)
    ->Arg(1)
    ->Arg(10)
    ->Arg(100)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3)
    ->UseManualTime()
    ->ComputeStatistics("min", Fastest)
    ->ReportAggregatesOnly(true);

BENCHMARK(BM_LoadRtf_FirstScreen_10MB)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3)
    ->UseManualTime()
    ->ComputeStatistics("min", Fastest)
    ->ReportAggregatesOnly(true);

// Keeps the fastest time of each benchmark and size, for the ratios.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            if (!run.error_occurred && run.run_type == Run::RT_Aggregate &&
                run.aggregate_name == "min")
                fastest[run.run_name.function_name + "/" + run.run_name.args] =
                    run.GetAdjustedRealTime();
    }

    std::map<std::string, double> fastest;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QTemporaryDir dir;
    folder = &dir;
    for (const int megabytes : kMegabytes)
        logs[megabytes] = MakeLog(megabytes);
    rtf = MakeRtf(10);

    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    std::printf("\n%-8s %14s %14s %10s\n", "size", "first screen", "floor", "ratio");
    for (const int megabytes : kMegabytes) {
        const std::string size = std::to_string(megabytes);
        const auto shown = reporter.fastest.find("BM_LoadText_FirstScreen/" + size);
        const auto floor = reporter.fastest.find("BM_Floor_ReadScreenful/" + size);
        if (shown == reporter.fastest.end() || floor == reporter.fastest.end())
            continue;
        std::printf("%4d MB  %11.2f ms %11.3f ms %9.0f x\n", megabytes, shown->second,
                    floor->second, shown->second / floor->second);
    }
    return 0;
}
