// The file search's walk over a tree of about 100,000 folders (46 x 46 x 46
// under one root, three files in each) whose only match is in the last
// folder of the tree's order, against `find TREE -iname '*.jpg'` over the
// same tree. Both run on a warm cache, in turns; prints the medians and
// the ratio (ours over find's: below 1 means ours is faster).
//
//   build-bench/bench/folder_walk [--fanout=N] [--runs=N]
//
// The tree is made once under the temporary folder and kept for the next
// run.

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "finding/FolderWalk.h"

namespace {

QString g_tree;
QString g_last;
QList<double> g_ours;
QList<double> g_oursOneThread;
QList<double> g_find;

QString Name(int i)
{
    return QStringLiteral("d%1").arg(i, 2, 10, QLatin1Char('0'));
}

void AddFiles(const QString& folder)
{
    for (const char* name : {"a.txt", "b.dat", "c.png"}) {
        const QByteArray path = QFile::encodeName(folder + QLatin1Char('/') + name);
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        if (fd >= 0)
            ::close(fd);
    }
}

// The tree, made unless a finished one is there.
bool MakeTree(const QString& tree, int fanout)
{
    const QString done = tree + QStringLiteral("/.complete");
    if (QFile::exists(done))
        return true;
    QDir(tree).removeRecursively();
    std::printf("Making %d folders under %s ...\n",
                fanout * fanout * fanout + fanout * fanout + fanout, qPrintable(tree));
    std::fflush(stdout);
    for (int a = 0; a < fanout; ++a) {
        for (int b = 0; b < fanout; ++b) {
            for (int c = 0; c < fanout; ++c) {
                const QString leaf = tree + QLatin1Char('/') + Name(a) + QLatin1Char('/') +
                                     Name(b) + QLatin1Char('/') + Name(c);
                if (!QDir().mkpath(leaf))
                    return false;
                AddFiles(leaf);
            }
            AddFiles(tree + QLatin1Char('/') + Name(a) + QLatin1Char('/') + Name(b));
        }
        AddFiles(tree + QLatin1Char('/') + Name(a));
    }
    const QString last = tree + QLatin1Char('/') + Name(fanout - 1) + QLatin1Char('/') +
                         Name(fanout - 1) + QLatin1Char('/') + Name(fanout - 1);
    QFile(last + QStringLiteral("/found.jpg")).open(QIODevice::WriteOnly);
    QFile(done).open(QIODevice::WriteOnly);
    return true;
}

double WalkOnce(int threads)
{
    WalkSettings settings;
    settings.Roots = {{g_tree, QStringLiteral("Tree")}};
    settings.Patterns = QStringLiteral("*.jpg");
    settings.InitialSearchCount = 1 << 30; // no question on the way
    settings.ReadAheadThreads = threads;
    const LocalFolders folders;
    const std::atomic<bool> cancel{false};
    QElapsedTimer timer;
    timer.start();
    const WalkOutcome outcome = WalkFolders(settings, folders, {}, cancel);
    const double seconds = timer.nsecsElapsed() / 1e9;
    if (outcome.FoundFolder != g_last)
        std::fprintf(stderr, "the walk found %s\n", qPrintable(outcome.FoundFolder));
    return seconds;
}

double FindOnce()
{
    QProcess find;
    QElapsedTimer timer;
    timer.start();
    find.start(QStringLiteral("find"), {g_tree, QStringLiteral("-iname"), QStringLiteral("*.jpg")});
    find.waitForFinished(600000);
    const double seconds = timer.nsecsElapsed() / 1e9;
    if (!find.readAllStandardOutput().contains("found.jpg"))
        std::fprintf(stderr, "find did not find the match\n");
    return seconds;
}

void BM_Walk(benchmark::State& state)
{
    for (auto _ : state) {
        const double seconds = WalkOnce(-1);
        g_ours << seconds;
        state.SetIterationTime(seconds);
    }
}

void BM_WalkOneThread(benchmark::State& state)
{
    for (auto _ : state) {
        const double seconds = WalkOnce(0);
        g_oursOneThread << seconds;
        state.SetIterationTime(seconds);
    }
}

void BM_Find(benchmark::State& state)
{
    for (auto _ : state) {
        const double seconds = FindOnce();
        g_find << seconds;
        state.SetIterationTime(seconds);
    }
}

double Median(QList<double> values)
{
    if (values.isEmpty())
        return 0;
    std::sort(values.begin(), values.end());
    const auto middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

} // namespace

int main(int argc, char** argv)
{
    int fanout = 46;
    int runs = 9;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--fanout=", 9) == 0)
            fanout = std::max(2, std::atoi(argv[i] + 9));
        if (std::strncmp(argv[i], "--runs=", 7) == 0)
            runs = std::max(1, std::atoi(argv[i] + 7));
    }
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);

    g_tree = QDir::temp().filePath(QStringLiteral("lumivex-walk-bench-%1").arg(fanout));
    g_last = g_tree + QLatin1Char('/') + Name(fanout - 1) + QLatin1Char('/') + Name(fanout - 1) +
             QLatin1Char('/') + Name(fanout - 1);
    if (!MakeTree(g_tree, fanout)) {
        std::fprintf(stderr, "cannot make the tree\n");
        return 1;
    }
    // Every folder read once, so that no run pays for the disk.
    FindOnce();
    WalkOnce(-1);

    using Function = void (*)(benchmark::State&);
    const std::pair<const char*, Function> benchmarks[] = {
        {"Walk", BM_Walk}, {"Find", BM_Find}, {"WalkOneThread", BM_WalkOneThread}};
    for (const auto& [name, function] : benchmarks)
        benchmark::RegisterBenchmark(name, function)
            ->UseManualTime()
            ->Iterations(runs)
            ->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    // One run of each, side by side, for a ratio taken under the same load.
    const double oneOurs = WalkOnce(-1);
    const double oneFind = FindOnce();

    const int folders = fanout * fanout * fanout + fanout * fanout + fanout + 1;
    std::printf("\n%d folders, 3 files each, the match in the last one; %d cores, %d runs\n",
                folders, QThread::idealThreadCount(), runs);
    std::printf("  walk, reading ahead     median %8.3f s\n", Median(g_ours));
    std::printf("  walk, one thread        median %8.3f s\n", Median(g_oursOneThread));
    std::printf("  find -iname '*.jpg'     median %8.3f s\n", Median(g_find));
    std::printf("  ratio of the medians    %.2f\n", Median(g_ours) / Median(g_find));
    std::printf("  one run's ratio         %.2f (%.3f s against %.3f s)\n", oneOurs / oneFind,
                oneOurs, oneFind);
    return 0;
}
