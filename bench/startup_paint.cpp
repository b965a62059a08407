// How soon the program paints its window and how much memory it holds once
// it stands idle, beside a bare Qt widget window (bare_window) as the
// yardstick. Each run starts the program file with a fresh home folder on
// an X server of the benchmark's own (Xvfb with a black root), times it from
// the start to the first non-black pixels in its top-level window, reads
// its processor time then, and after the window has settled reads the
// resident and proportional memory of it and every process it started. The
// two programs run in turn after one warm-up run each; the medians and
// their ratios are printed with the load average before and after, since
// other work on the machine moves every figure.
//
//   build-bench/bench/startup_paint [--runs=N] [--display=:26] [--settle=MS]
//                                   [--program=PATH]
//
// --program times another build of the program (an older one, to compare).

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>
#include <unistd.h>
#include <vector>

#include <xcb/xcb.h>

#include "RunFigures.h"
#include "XServer.h"

namespace {

struct Run
{
    double PaintMs = 0;
    double CpuMs = 0; // user and system time of the program at its first paint
    double RssMb = 0; // the program and its child processes, settled
    double PssMb = 0;
};

QByteArray ProcStat(qint64 pid)
{
    QFile file(QStringLiteral("/proc/%1/stat").arg(pid));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The fields after the command name, which may hold spaces.
QList<QByteArray> StatFields(const QByteArray& stat)
{
    const qsizetype close = stat.lastIndexOf(')');
    return close < 0 ? QList<QByteArray>() : stat.mid(close + 2).split(' ');
}

double CpuMs(qint64 pid)
{
    const QList<QByteArray> fields = StatFields(ProcStat(pid));
    if (fields.size() < 13)
        return 0;
    const double ticks = fields[11].toDouble() + fields[12].toDouble(); // utime, stime
    return ticks * 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
}

QList<qint64> ProcessTree(qint64 root)
{
    QList<qint64> tree{root};
    QList<std::pair<qint64, qint64>> parents; // pid, parent
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool number = false;
        const qint64 pid = entry.toLongLong(&number);
        if (!number)
            continue;
        const QList<QByteArray> fields = StatFields(ProcStat(pid));
        if (fields.size() > 1)
            parents.append({pid, fields[1].toLongLong()});
    }
    for (qsizetype i = 0; i < tree.size(); ++i) {
        for (const auto& [pid, parent] : parents) {
            if (parent == tree[i] && !tree.contains(pid))
                tree.append(pid);
        }
    }
    return tree;
}

// Rss and Pss in MB over the process and its descendants.
std::pair<double, double> Memory(qint64 root)
{
    double rss = 0;
    double pss = 0;
    for (qint64 pid : ProcessTree(root)) {
        QFile file(QStringLiteral("/proc/%1/smaps_rollup").arg(pid));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray& line : file.readAll().split('\n')) {
            const QList<QByteArray> parts = line.simplified().split(' ');
            if (parts.size() < 2)
                continue;
            if (parts[0] == "Rss:")
                rss += parts[1].toDouble() / 1024;
            else if (parts[0] == "Pss:")
                pss += parts[1].toDouble() / 1024;
        }
    }
    return {rss, pss};
}

// A mapped top-level window of some size with anything but black across its
// middle: the program has painted.
bool AnyWindowPainted(xcb_connection_t* x, xcb_window_t root)
{
    xcb_query_tree_reply_t* tree = xcb_query_tree_reply(x, xcb_query_tree(x, root), nullptr);
    if (!tree)
        return false;
    bool painted = false;
    const xcb_window_t* children = xcb_query_tree_children(tree);
    for (int i = 0; i < xcb_query_tree_children_length(tree) && !painted; ++i) {
        xcb_get_window_attributes_reply_t* attributes =
            xcb_get_window_attributes_reply(x, xcb_get_window_attributes(x, children[i]), nullptr);
        const bool viewable = attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
        free(attributes);
        if (!viewable)
            continue;
        xcb_get_geometry_reply_t* geometry =
            xcb_get_geometry_reply(x, xcb_get_geometry(x, children[i]), nullptr);
        if (!geometry)
            continue;
        const int width = geometry->width;
        const int height = geometry->height;
        free(geometry);
        if (width < 200 || height < 100)
            continue;
        xcb_get_image_reply_t* image =
            xcb_get_image_reply(x,
                                xcb_get_image(x, XCB_IMAGE_FORMAT_Z_PIXMAP, children[i], 0,
                                              static_cast<int16_t>(height / 2 - 8),
                                              static_cast<uint16_t>(width), 16, ~0U),
                                nullptr);
        if (!image)
            continue;
        const uint8_t* data = xcb_get_image_data(image);
        const int length = xcb_get_image_data_length(image);
        for (int at = 0; at + 3 < length && !painted; at += 4)
            painted = (data[at] | data[at + 1] | data[at + 2]) != 0;
        free(image);
    }
    free(tree);
    return painted;
}

bool CopyFolder(const QString& from, const QString& to)
{
    QDirIterator files(from, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        const QString target = to + path.mid(from.size());
        if (QFileInfo(path).isDir()) {
            if (!QDir().mkpath(target))
                return false;
        } else if (!QFile::copy(path, target)) {
            return false;
        }
    }
    return true;
}

std::optional<Run> StartOnce(const QString& program, const QString& display, int settleMs)
{
    QTemporaryDir home;
    if (!home.isValid())
        return std::nullopt;
    xcb_connection_t* x = xcb_connect(display.toLatin1().constData(), nullptr);
    if (xcb_connection_has_error(x)) {
        xcb_disconnect(x);
        return std::nullopt;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(x)).data->root;

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), display);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral(".config")));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral(".local")));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral(".cache")));
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());

    Run run;
    QElapsedTimer clock;
    clock.start();
    process.start(program, {});
    bool painted = false;
    if (process.waitForStarted(10000)) {
        while (clock.elapsed() < 30000 && process.state() == QProcess::Running) {
            if (AnyWindowPainted(x, root)) {
                run.PaintMs = static_cast<double>(clock.nsecsElapsed()) / 1e6;
                run.CpuMs = CpuMs(process.processId());
                painted = true;
                break;
            }
            QThread::usleep(1000);
        }
    }
    xcb_disconnect(x);
    if (!painted) {
        // Whether it hung or ended tells a slow start from a failed one.
        if (process.state() == QProcess::Running)
            std::fprintf(stderr, "%s: still running, nothing painted after %lld ms\n",
                         qPrintable(QFileInfo(program).fileName()),
                         static_cast<long long>(clock.elapsed()));
        else
            std::fprintf(stderr, "%s: ended (%s %d) after %lld ms without painting\n",
                         qPrintable(QFileInfo(program).fileName()),
                         process.exitStatus() == QProcess::CrashExit ? "crash, signal"
                                                                     : "exit code",
                         process.exitCode(), static_cast<long long>(clock.elapsed()));
    }
    if (painted) {
        QThread::msleep(static_cast<unsigned long>(settleMs));
        const auto [rss, pss] = Memory(process.processId());
        run.RssMb = rss;
        run.PssMb = pss;
    }
    process.terminate();
    if (!process.waitForFinished(5000)) {
        process.kill();
        process.waitForFinished(5000);
    }
    if (!painted)
        return std::nullopt;
    return run;
}

void Print(const char* name, const std::vector<Run>& runs)
{
    std::vector<double> paint, cpu, rss, pss;
    for (const Run& run : runs) {
        paint.push_back(run.PaintMs);
        cpu.push_back(run.CpuMs);
        rss.push_back(run.RssMb);
        pss.push_back(run.PssMb);
    }
    std::printf("%-12s paint %7.1f ms  cpu %7.1f ms  rss %6.1f MB  pss %6.1f MB  (%zu runs)\n",
                name, Median(paint), Median(cpu), Median(rss), Median(pss), runs.size());
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    int runs = 7;
    QString display = QStringLiteral(":26");
    int settleMs = 3000;
    QString programFile = QStringLiteral(LUMIVEX_PROGRAM);
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--runs=", 7) == 0)
            runs = std::max(1, std::atoi(argv[i] + 7));
        else if (std::strncmp(argv[i], "--display=", 10) == 0)
            display = QString::fromLocal8Bit(argv[i] + 10);
        else if (std::strncmp(argv[i], "--settle=", 9) == 0)
            settleMs = std::max(0, std::atoi(argv[i] + 9));
        else if (std::strncmp(argv[i], "--program=", 10) == 0)
            programFile = QString::fromLocal8Bit(argv[i] + 10);
    }

    // The program reads and writes beside its file: it runs from a copy.
    QTemporaryDir programCopy;
    const QString programFolder = QFileInfo(programFile).absolutePath();
    if (!programCopy.isValid() || !CopyFolder(programFolder, programCopy.path())) {
        std::fprintf(stderr, "cannot copy %s\n", qPrintable(programFolder));
        return 1;
    }
    const QString program = programCopy.filePath(QFileInfo(programFile).fileName());
    const QString bare = QStringLiteral(BARE_WINDOW);

    QProcess server;
    if (!StartXServer(server, display, {QStringLiteral("-br")}))
        return 1;

    const QString loadBefore = LoadAverage();
    // One run of each first, so that both start from a warm file cache.
    StartOnce(bare, display, 0);
    StartOnce(program, display, 0);
    std::vector<Run> bareRuns;
    std::vector<Run> programRuns;
    int failed = 0;
    for (int i = 0; i < runs; ++i) {
        for (auto [file, into] : {std::pair{bare, &bareRuns}, std::pair{program, &programRuns}}) {
            if (const std::optional<Run> run = StartOnce(file, display, settleMs))
                into->push_back(*run);
            else
                ++failed;
        }
    }
    const QString loadAfter = LoadAverage();
    server.terminate();
    server.waitForFinished(5000);

    if (bareRuns.empty() || programRuns.empty()) {
        std::fprintf(stderr, "no window was painted\n");
        return 1;
    }
    std::printf("start to first paint, %d ms settled, load average %s before, %s after\n", settleMs,
                qPrintable(loadBefore), qPrintable(loadAfter));
    Print("bare Qt", bareRuns);
    Print("tolvanex", programRuns);
    std::vector<double> barePaint, programPaint, bareCpu, programCpu;
    for (const Run& run : bareRuns) {
        barePaint.push_back(run.PaintMs);
        bareCpu.push_back(run.CpuMs);
    }
    for (const Run& run : programRuns) {
        programPaint.push_back(run.PaintMs);
        programCpu.push_back(run.CpuMs);
    }
    std::printf("ratio        paint %.2fx  cpu %.2fx  (goal: paint within 2x)\n",
                Median(programPaint) / Median(barePaint), Median(programCpu) / Median(bareCpu));
    if (failed)
        std::printf("%d runs painted nothing within 30 s and were left out\n", failed);
    return 0;
}
