// A 50 MB log file shown on the Documents tab, from LoadText to the first
// paint of the text view, once as UTF-8 and once as Windows-1252, against
// reading and decoding the same bytes alone (the floor).
//
//   QT_QPA_PLATFORM=offscreen build-bench/bench/document_text

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QWidget>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>

#include "components/web/DocumentFile.h"
#include "components/web/DocumentTextView.h"
#include "shared/SharedState.h"
#include "shared/TextFiles.h"
#include "web/DocumentsPart.h"

namespace {

// Times the text view's work on top of plain reading and decoding. main writes both logs into a
// temporary folder before any benchmark runs and leaves their paths in the globals below. The
// floor pair reads and decodes a log in each iteration; the other pair sends the same path through
// a shown window, so the gap between them is what the part and its view add.
constexpr qint64 kLogBytes = 50LL * 1024 * 1024;

QTemporaryDir* folder = nullptr;
QString utf8Log;
QString windowsLog;

// Log lines of ordinary length, with a few accented letters in each.
QString MakeLog(const QString& name, bool utf8)
{
    // The same accents take 12 bytes in UTF-8 and 10 in Windows-1252, where 0xE9 before a space is
    // not valid UTF-8.
    const QByteArray accent =
        utf8 ? QByteArray("caf\xc3\xa9 cr\xc3\xa8me") : QByteArray("caf\xe9 cr\xe8me");
    QByteArray bytes;
    // The loop stops at the first line to reach the target, so it overshoots by less than one
    // line, under 100 bytes; the spare 200 avoid a reallocation.
    bytes.reserve(kLogBytes + 200);
    for (int line = 0; bytes.size() < kLogBytes; ++line)
        bytes += "2026-12-14 18:00:00.000 [worker-" + QByteArray::number(line % 16) +
                 "] INFO request " + QByteArray::number(line) + " served " + accent +
                 " in 12 ms\r\n";
    const QString path = folder->filePath(name);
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
        QApplication::processEvents();
    }

    void ShowToFirstPaint(const QString& path)
    {
        part->LoadText(path);
        // Sleeps between events rather than spinning, so the end of the load must arrive as an
        // event.
        while (part->LoadPending())
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        // repaint paints before it returns, which keeps the paint inside the timed iteration;
        // update would only queue it.
        part->Text1()->viewport()->repaint();
    }

    QWidget window;
    // Declared after window, so it is destroyed first, while the window still stands.
    std::unique_ptr<DocumentsPart> part;
};

void BM_Floor_ReadAndDecode_Utf8(benchmark::State& state)
{
    for (auto _ : state) {
        const QString text = DecodeText(ReadDocumentFile(utf8Log).Bytes);
        benchmark::DoNotOptimize(text.constData());
    }
}

void BM_Floor_ReadAndDecode_Windows1252(benchmark::State& state)
{
    for (auto _ : state) {
        const QString text = DecodeText(ReadDocumentFile(windowsLog).Bytes);
        benchmark::DoNotOptimize(text.constData());
    }
}

void BM_LoadText_FirstPaint_Utf8(benchmark::State& state)
{
    // Built outside the loop, so creating and showing the window is not timed.
    Viewer viewer;
    for (auto _ : state)
        viewer.ShowToFirstPaint(utf8Log);
}

void BM_LoadText_FirstPaint_Windows1252(benchmark::State& state)
{
    Viewer viewer;
    for (auto _ : state)
        viewer.ShowToFirstPaint(windowsLog);
}

// Each of the three repetitions enters the function again: six loads in all, with a new Viewer for
// every two.
#define TEXT_BENCHMARK(name)                                                                       \
    BENCHMARK(name)->Unit(benchmark::kMillisecond)->Iterations(2)->Repetitions(3)

TEXT_BENCHMARK(BM_Floor_ReadAndDecode_Utf8);
TEXT_BENCHMARK(BM_Floor_ReadAndDecode_Windows1252);
TEXT_BENCHMARK(BM_LoadText_FirstPaint_Utf8);
TEXT_BENCHMARK(BM_LoadText_FirstPaint_Windows1252);

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // Outlives the benchmarks, since its destructor deletes both logs.
    QTemporaryDir dir;
    folder = &dir;
    utf8Log = MakeLog(QStringLiteral("utf8.log"), true);
    windowsLog = MakeLog(QStringLiteral("windows.log"), false);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
