// How soon a sound is heard when the user double-clicks it in the Find tab,
// and how long the window stops answering meanwhile, beside mpv's whole
// start on the same file as the yardstick. The aim: the first sound no
// later than mpv's, and no wait over 100 ms on an idle machine.
//
// Everything runs on an X server and a sound server of the benchmark's own
// (Xvfb without a window manager; a sound server whose one sink discards
// what it gets), in a home of its own that every run shares, as a user's
// sessions do: a first run of each, not counted, leaves there what later
// starts find. Each run starts the built program from a copy of its
// folder, its Find tab showing a folder that holds one WAV. Once the window
// shows the file and the program has settled (half a second with little
// work), xdotool moves the pointer onto the file's row, found in the
// window's picture, and the benchmark double-clicks there through the X
// server's test extension. The time runs from the second press, sent and
// taken by the server, to the first sample above silence that reaches the
// sink (read from its monitor). From just before the click to a second
// after the sound, another X client pings the window as a window manager
// does, one ping after another, from a thread of its own; the longest wait
// for an answer is the window's longest stall. mpv plays the same file
// from its start (process start to first sound). Also reported: the
// program started with the WAV on its command line, process start to first
// sound, and its longest stall from its window's showing to the sound; and
// the same start as a new user's first one, beside mpv's, each run in a
// fresh home, from the program folder started before. Each program runs in
// a session of its own, ended whole after its run.
// The medians and worst cases are printed with the load average; with
// --load, stress-ng loads the machine as a build does while the runs go
// on. Nothing is asserted.
//
//   build/bench/first_play [--runs=N] [--display=:27] [--load]
//
// Needs Xvfb, xdotool, pulseaudio with parec, and mpv.

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

#include "NullSoundServer.h"
#include "ProgramSessions.h"
#include "RunFigures.h"
#include "SinkRecording.h"
#include "XPointer.h"
#include "XServer.h"
#include "XWindows.h"

namespace {

struct Run
{
    double SoundMs = 0;
    double StallMs = 0; // mpv has no window to ping
};

struct Figures
{
    std::vector<double> Sound;
    std::vector<double> Stall;
    int Failed = 0;

    void Add(const std::optional<Run>& run)
    {
        if (!run) {
            ++Failed;
            return;
        }
        Sound.push_back(run->SoundMs);
        Stall.push_back(run->StallMs);
    }
};

// Waits until the sink has been silent for a third of a second, so that
// what one run left in its buffers is not taken for the next run's sound;
// returns where the recording stands then.
qsizetype QuietSink(const SinkRecording& sink)
{
    const qsizetype third = SinkRecording::kRate / 3;
    qsizetype since = sink.Recorded().size() / 2;
    WaitFor(
        [&] {
            const qsizetype now = sink.Recorded().size() / 2;
            if (FirstSoundAt(sink.Recorded(), since) >= 0)
                since = now;
            return now - since >= third;
        },
        10000);
    return sink.Recorded().size() / 2;
}

// Waits for the first loud sample recorded from mark on; its time on clock,
// less what was recorded after it by the time it was read, or nothing.
std::optional<double> FirstSound(const SinkRecording& sink, qsizetype mark,
                                 const QElapsedTimer& clock, const QProcess& process)
{
    qsizetype at = -1;
    double ms = 0;
    WaitFor(
        [&] {
            at = FirstSoundAt(sink.Recorded(), mark);
            if (at >= 0) {
                const qsizetype after = sink.Recorded().size() / 2 - at;
                ms = clock.nsecsElapsed() / 1e6 - 1000.0 * after / SinkRecording::kRate;
            }
            return at >= 0 || process.state() == QProcess::NotRunning;
        },
        kSessionLimitMs);
    if (at < 0)
        return std::nullopt;
    return std::max(ms, 0.0);
}

// One session as a user has it: the program started, its Find tab showing
// the folder, the file double-clicked once the window settled.
std::optional<Run> DoubleClickOnce(const QString& program, const QString& home,
                                   const QString& display, SinkRecording& sink, XWindows& windows,
                                   int& unsettled)
{
    ProcessSession session;
    QProcess& process = session.Process();
    SessionEnvironment(process, home, display);
    if (!session.Start(program, {}))
        return std::nullopt;
    const std::optional<ShownFile> file = SettledShowingFile(process, windows, unsettled);
    if (!file) {
        KillSession(session);
        return std::nullopt;
    }
    const qsizetype mark = QuietSink(sink);
    if (!MovePointer(display, file->Window, file->Spot)) {
        KillSession(session);
        return std::nullopt;
    }
    XPointer pointer(display);
    StallWatch watch(file->Window);
    // The second press makes the double-click: the clock starts as it is
    // sent, and the server has it when Press returns.
    bool clicked = pointer.Press(1) && pointer.Release(1);
    QThread::msleep(40);
    QElapsedTimer clock;
    clock.start();
    clicked = clicked && pointer.Press(1) && pointer.Release(1);
    const std::optional<double> sound =
        clicked ? FirstSound(sink, mark, clock, process) : std::nullopt;
    if (sound)
        WaitFor([&] { return clock.elapsed() > *sound + 1000; }, kSessionLimitMs);
    Run run;
    run.StallMs = watch.Stop();
    KillSession(session);
    if (!sound)
        return std::nullopt;
    run.SoundMs = *sound;
    return run;
}

// A program started with the file: process start to first sound; for
// the program also its longest stall from its window's showing to then.
std::optional<Run> StartWithFileOnce(const QString& program, const QStringList& arguments,
                                     const QString& home, const QString& display,
                                     SinkRecording& sink, XWindows* windows)
{
    ProcessSession session;
    QProcess& process = session.Process();
    SessionEnvironment(process, home, display);
    const qsizetype mark = QuietSink(sink);
    QElapsedTimer clock;
    clock.start();
    if (!session.Start(program, arguments))
        return std::nullopt;
    std::optional<StallWatch> watch;
    std::optional<double> sound;
    WaitFor(
        [&] {
            if (windows && !watch)
                for (const auto& shown : windows->ShownWindowsOf(process.processId()))
                    if (shown.Name.startsWith(kProgramTitle))
                        watch.emplace(shown.Id);
            const qsizetype at = FirstSoundAt(sink.Recorded(), mark);
            if (at >= 0)
                sound = std::max(0.0, clock.nsecsElapsed() / 1e6 -
                                          1000.0 * (sink.Recorded().size() / 2 - at) /
                                              SinkRecording::kRate);
            return sound || process.state() == QProcess::NotRunning;
        },
        kSessionLimitMs);
    Run run;
    if (watch)
        run.StallMs = watch->Stop();
    KillSession(session);
    if (!sound)
        return std::nullopt;
    run.SoundMs = *sound;
    return run;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    const int runs = Option(arguments, QStringLiteral("--runs"), QStringLiteral("5")).toInt();
    const QString display = Option(arguments, QStringLiteral("--display"), QStringLiteral(":27"));
    const bool load = arguments.contains(QStringLiteral("--load"));

    QTemporaryDir work;
    const QString folder = work.filePath(QStringLiteral("sounds"));
    const QString tone = QDir(folder).filePath(QStringLiteral("tone.wav"));
    const QString programFolder = work.filePath(QStringLiteral("program"));
    if (!QDir().mkpath(folder) || !WriteToneWav(tone, {440}, 3000) ||
        !ProgramShowingFolder(programFolder, folder)) {
        std::fprintf(stderr, "the program folder or the sound could not be written\n");
        return 1;
    }
    const QString program = QDir(programFolder).filePath(QStringLiteral("tolvanex"));
    // One home for every run, as a user's: what the first run leaves there
    // (the media framework's plug-in list above all) the others find.
    const QString home = work.filePath(QStringLiteral("home"));
    QDir().mkpath(home);

    QProcess xserver;
    if (!StartXServer(xserver, display))
        return 1;
    qputenv("DISPLAY", display.toLatin1());
    NullSoundServer soundServer; // the programs started from now on play there
    SinkRecording sink;
    if (!soundServer.Start() || !sink.Start()) {
        std::fprintf(stderr, "the sound server did not start\n");
        return 1;
    }
    XWindows windows;

    std::optional<MachineLoad> stress;
    if (load)
        stress.emplace(300);
    const QString loadBefore = LoadAverage();
    const QStringList mpvArguments = {QStringLiteral("--no-config"), QStringLiteral("--no-video"),
                                      QStringLiteral("--ao=pulse"), tone};
    // One run of each first, so that all start from a warm file cache.
    int unsettled = 0;
    DoubleClickOnce(program, home, display, sink, windows, unsettled);
    StartWithFileOnce(QStringLiteral("mpv"), mpvArguments, home, display, sink, nullptr);
    unsettled = 0;
    const QString homes = work.filePath(QStringLiteral("home-XXXXXX"));
    Figures clicked, mpv, started, newMpv, newStarted;
    for (int i = 0; i < runs; ++i) {
        clicked.Add(DoubleClickOnce(program, home, display, sink, windows, unsettled));
        mpv.Add(
            StartWithFileOnce(QStringLiteral("mpv"), mpvArguments, home, display, sink, nullptr));
        started.Add(StartWithFileOnce(program, {tone}, home, display, sink, &windows));
        newMpv.Add(InFreshHome(homes, [&](const QString& fresh) {
            return StartWithFileOnce(QStringLiteral("mpv"), mpvArguments, fresh, display, sink,
                                     nullptr);
        }));
        newStarted.Add(InFreshHome(homes, [&](const QString& fresh) {
            return StartWithFileOnce(program, {tone}, fresh, display, sink, &windows);
        }));
    }
    const int failed =
        clicked.Failed + mpv.Failed + started.Failed + newMpv.Failed + newStarted.Failed;
    const QString loadAfter = LoadAverage();
    stress.reset();
    xserver.terminate();
    xserver.waitForFinished();

    std::printf("load average %s before, %s after%s; %d runs of each, %d failed\n",
                qPrintable(loadBefore), qPrintable(loadAfter), load ? " (stress-ng)" : "", runs,
                failed);
    std::printf("aim: the first sound no later than mpv's, no wait over 100 ms on an idle "
                "machine\n");
    std::printf("one home across runs:\n");
    std::printf("double-click in the Find tab to first sound, median / worst (ms): "
                "program %.0f / %.0f; mpv's whole start %.0f / %.0f\n",
                Median(clicked.Sound), Worst(clicked.Sound), Median(mpv.Sound), Worst(mpv.Sound));
    std::printf("  the window's longest wait for a ping answer, from the double-click to a "
                "second after the sound, median / worst (ms): %.0f / %.0f\n",
                Median(clicked.Stall), Worst(clicked.Stall));
    if (unsettled > 0)
        std::printf("  %d of %d runs clicked before the program settled (still busy after "
                    "20 s)\n",
                    unsettled, runs);
    std::printf("program started with the file, start to first sound, median / worst (ms): "
                "%.0f / %.0f\n",
                Median(started.Sound), Worst(started.Sound));
    std::printf("  the window's longest wait for a ping answer, from its showing to the sound, "
                "median / worst (ms): %.0f / %.0f\n",
                Median(started.Stall), Worst(started.Stall));
    std::printf("a new user's first start (a fresh home each run):\n");
    std::printf("program started with the file, start to first sound, median / worst (ms): "
                "%.0f / %.0f; mpv's whole start %.0f / %.0f\n",
                Median(newStarted.Sound), Worst(newStarted.Sound), Median(newMpv.Sound),
                Worst(newMpv.Sound));
    std::printf("  the window's longest wait for a ping answer, from its showing to the sound, "
                "median / worst (ms): %.0f / %.0f\n",
                Median(newStarted.Stall), Worst(newStarted.Stall));
    return failed == 0 ? 0 : 1;
}
