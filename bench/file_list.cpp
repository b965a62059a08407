// The Find tab's file list filling with a folder of 10,000 files of every
// class (pictures, sound, video, documents, CD tracks, others and some
// folders), against a bare QDir listing of the same folder: names, types and
// sizes, sorted by name. The fill is timed until the list is laid out and
// painted once, in each view style. So is a refresh that finds one file
// more, as when a file is written into the folder shown, and one that finds
// a hundred files more, scattered. Prints the times and the ratios.
//
//   build-bench/bench/file_list [--files=N]

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QListView>
#include <QMap>
#include <QTemporaryDir>
#include <QTreeView>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>

#include "components/files/ShellFileList.h"

namespace {

QString g_folder;
int g_files = 10000;
QMap<QString, double> g_seconds; // best time by benchmark name

void MakeFolder(const QString& folder, int count)
{
    static const char* const extensions[] = {"jpg", "png", "tif", "mp3", "wav", "avi",
                                             "mpg", "txt", "pdf", "htm", "cda", "zip",
                                             "dat", "xyz", "JPG", "bmp"};
    const int kinds = static_cast<int>(std::size(extensions));
    for (int i = 0; i < count; ++i) {
        const QString name = i % 100 == 0 ? QStringLiteral("folder %1").arg(i)
                                          : QStringLiteral("file %1.%2")
                                                .arg(i)
                                                .arg(QString::fromLatin1(extensions[i % kinds]));
        const QString path = QDir(folder).filePath(name);
        if (i % 100 == 0) {
            QDir().mkdir(path);
            continue;
        }
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(QByteArray(i % 7, 'x'));
    }
}

void Record(benchmark::State& state, const char* name, double seconds)
{
    state.SetIterationTime(seconds);
    double& best = g_seconds[QString::fromLatin1(name)];
    if (best == 0 || seconds < best)
        best = seconds;
}

void BM_QDirListing(benchmark::State& state)
{
    qsizetype found = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        const QFileInfoList entries = QDir(g_folder).entryInfoList(
            QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
        for (const QFileInfo& entry : entries)
            found += entry.isDir() ? 0 : entry.size() >= 0;
        Record(state, "qdir", timer.nsecsElapsed() / 1e9);
    }
    benchmark::DoNotOptimize(found);
}

// The listing the file list takes its items from, without the view.
void BM_ListFolder(benchmark::State& state)
{
    const FilterMask all(QStringLiteral("*.*"));
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        const QList<ShellFileItem> items = ListFolder(g_folder, all, false);
        Record(state, "listing", timer.nsecsElapsed() / 1e9);
        benchmark::DoNotOptimize(items.size());
    }
}

// The list shown at the main window's default size, filled from another
// folder so every fill starts from scratch.
void FillOnce(benchmark::State& state, int style, const char* name)
{
    QTemporaryDir empty;
    ShellFileList list;
    list.resize(640, 480);
    list.SetViewStyle(style);
    list.show();
    list.SetCurrentFolder(empty.path());
    QApplication::processEvents();
    for (auto _ : state) {
        list.SetCurrentFolder(empty.path());
        QApplication::processEvents();
        QElapsedTimer timer;
        timer.start();
        list.SetCurrentFolder(g_folder);
        // The views lay out on the next turn of the event loop; then paint.
        QApplication::processEvents();
        QAbstractItemView* view = style == ShellFileList::Details
                                      ? static_cast<QAbstractItemView*>(list.DetailsView())
                                      : list.IconView();
        view->viewport()->repaint();
        Record(state, name, timer.nsecsElapsed() / 1e9);
        if (list.ItemCount() != g_files)
            std::fprintf(stderr, "listed %d of %d\n", list.ItemCount(), g_files);
    }
}

void BM_Fill_LargeIcons(benchmark::State& state)
{
    FillOnce(state, ShellFileList::LargeIcons, "large icons");
}
void BM_Fill_SmallIcons(benchmark::State& state)
{
    FillOnce(state, ShellFileList::SmallIcons, "small icons");
}
void BM_Fill_List(benchmark::State& state)
{
    FillOnce(state, ShellFileList::IconList, "list");
}
void BM_Fill_Details(benchmark::State& state)
{
    FillOnce(state, ShellFileList::Details, "details");
}

// The folder shown, scrolled to its middle, gets files written into it;
// timed from the refresh until the list is laid out and painted again.
void RefreshOnce(benchmark::State& state, int style, int added, const char* name)
{
    ShellFileList list;
    list.resize(640, 480);
    list.SetViewStyle(style);
    list.show();
    list.SetCurrentFolder(g_folder);
    list.SetCurrentItem(list.ItemCount() / 2);
    QApplication::processEvents();
    QAbstractItemView* view = style == ShellFileList::Details
                                  ? static_cast<QAbstractItemView*>(list.DetailsView())
                                  : list.IconView();
    view->scrollTo(view->currentIndex());
    QStringList written;
    for (int i = 0; i < added; ++i)
        written << QDir(g_folder).filePath(QStringLiteral("file %1 new.jpg").arg(i * 97));
    for (auto _ : state) {
        for (const QString& path : written) {
            QFile file(path);
            if (file.open(QIODevice::WriteOnly))
                file.write("x");
        }
        QElapsedTimer timer;
        timer.start();
        list.Refresh();
        QApplication::processEvents();
        view->viewport()->repaint();
        Record(state, name, timer.nsecsElapsed() / 1e9);
        for (const QString& path : written)
            QFile::remove(path);
        list.Refresh();
    }
}

void BM_Refresh_OneNew_LargeIcons(benchmark::State& state)
{
    RefreshOnce(state, ShellFileList::LargeIcons, 1, "refresh 1 large icons");
}
void BM_Refresh_OneNew_Details(benchmark::State& state)
{
    RefreshOnce(state, ShellFileList::Details, 1, "refresh 1 details");
}
void BM_Refresh_HundredNew_Details(benchmark::State& state)
{
    RefreshOnce(state, ShellFileList::Details, 100, "refresh 100 details");
}

BENCHMARK(BM_QDirListing)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListFolder)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Fill_LargeIcons)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Fill_SmallIcons)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Fill_List)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Fill_Details)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Refresh_OneNew_LargeIcons)
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Refresh_OneNew_Details)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Refresh_HundredNew_Details)
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--files=", 8) == 0)
            g_files = std::max(1, std::atoi(argv[i] + 8));
    }
    QApplication app(argc, argv);
    QTemporaryDir folder;
    g_folder = folder.path();
    MakeFolder(g_folder, g_files);
    std::printf("%d entries in %s\n", g_files, qPrintable(g_folder));

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    const double bare = g_seconds.value(QStringLiteral("qdir"));
    std::printf("\nbest times, and each fill over the bare QDir listing (%.1f ms):\n", bare * 1000);
    for (auto it = g_seconds.cbegin(); it != g_seconds.cend(); ++it) {
        if (it.key() == QLatin1String("qdir"))
            continue;
        std::printf("  %-12s %8.1f ms  %5.2fx\n", qPrintable(it.key()), it.value() * 1000,
                    bare > 0 ? it.value() / bare : 0.0);
    }
    return 0;
}
