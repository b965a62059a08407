#pragma once

// What the benchmarks that run the program file on an X server of their own
// share: its folder, its environment, its windows, its settling, a window
// manager's pings, the pointer and the load on the machine.

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPoint>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <optional>
#include <thread>
#include <vector>

#include "ProcessSession.h"
#include "ProgramFolderCopy.h"
#include "XWindows.h"
#include "frame/OptionsFile.h"
#include "support/EventLoopHelpers.h"

inline const QString kProgramTitle = QStringLiteral("Lumivex 2.0");
inline constexpr int kSessionLimitMs = 60000;

// The worst of the runs; 0 for none.
inline double Worst(const std::vector<double>& values)
{
    return values.empty() ? 0.0 : *std::max_element(values.begin(), values.end());
}

// The value of --name=value among the arguments, or fallback.
inline QString Option(const QStringList& arguments, const QString& name, const QString& fallback)
{
    for (const QString& argument : arguments)
        if (argument.startsWith(name + QLatin1Char('=')))
            return argument.mid(name.size() + 1);
    return fallback;
}

// The home given on display, nothing of the caller's desktop; the process's
// output goes nowhere.
inline void SessionEnvironment(QProcess& process, const QString& home, const QString& display)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home);
    environment.insert(QStringLiteral("DISPLAY"), display);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME",
                             "XDG_RUNTIME_DIR"})
        environment.remove(QString::fromLatin1(name));
    process.setProcessEnvironment(environment);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
}

// Kills the program and whatever it started: nothing after a run is timed.
inline void KillSession(ProcessSession& session)
{
    session.End(0);
}

// Runs run in a fresh home made from the template homes, as a new user's
// first start has it, and removes the home once run returns: run ends the
// sessions it starts, so that nothing still writes there. Nothing when no
// home could be made.
template <typename Run>
auto InFreshHome(const QString& homes, const Run& run) -> decltype(run(QString()))
{
    QTemporaryDir home(homes);
    if (!home.isValid())
        return std::nullopt;
    auto ran = run(home.path());
    RemoveTemporaryDir(home);
    return ran;
}

// The first shown top-level window of the process whose name starts with
// title (any window for an empty title), or 0 once the process ended or the
// limit passed.
inline std::uint32_t ShownWindowOf(QProcess& process, XWindows& windows, const QString& title,
                                   int limitMs = kSessionLimitMs)
{
    std::uint32_t found = 0;
    WaitFor(
        [&] {
            for (const auto& shown : windows.ShownWindowsOf(process.processId()))
                if (found == 0 && shown.Name.startsWith(title))
                    found = shown.Id;
            return found != 0 || process.state() == QProcess::NotRunning;
        },
        limitMs);
    return found;
}

// Where the file list shows the folder's one file, in the window's
// coordinates; nothing while the list is empty. The list fills the
// window's lower right corner in one colour, and the file's icon and name
// are all that stand out of it.
inline std::optional<QPoint> FileSpot(const QImage& picture)
{
    if (picture.width() < 100 || picture.height() < 100)
        return std::nullopt;
    const QPoint corner(picture.width() - 12, picture.height() - 12);
    const QRgb ground = picture.pixel(corner);
    int left = corner.x();
    while (left > 0 && picture.pixel(left - 1, corner.y()) == ground)
        --left;
    int top = corner.y();
    while (top > 0 && picture.pixel(corner.x(), top - 1) == ground)
        --top;
    QRect file;
    for (int y = top; y < corner.y(); ++y)
        for (int x = left; x < corner.x(); ++x)
            if (picture.pixel(x, y) != ground)
                file |= QRect(x, y, 1, 1);
    if (file.isEmpty())
        return std::nullopt;
    return file.center();
}

// Whether the process used under a tenth of a processor over half a
// second, from its /proc/<pid>/stat.
inline bool Settled(qint64 pid)
{
    const auto used = [pid] {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            return -1LL;
        // Fields 14 and 15, counted after the parenthesised name: the
        // user and system clock ticks.
        const QByteArray line = stat.readAll();
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        return fields.size() > 12 ? fields.at(11).toLongLong() + fields.at(12).toLongLong() : -1LL;
    };
    const long long before = used();
    QThread::msleep(500);
    const long long after = used();
    return before >= 0 && after >= 0 && after - before < 5; // 100 ticks a second
}

// Waits until the process settled, at most 20 s; false when it did not.
inline bool WaitUntilSettled(qint64 pid)
{
    QElapsedTimer settling;
    settling.start();
    while (settling.elapsed() < 20000)
        if (Settled(pid))
            return true;
    return false;
}

// The program's main window and where it shows the folder's one file, once
// the file shows and the program has settled; nothing when the window or
// the file does not show. A program still busy after 20 s is counted in
// unsettled and taken as it is.
struct ShownFile
{
    std::uint32_t Window = 0;
    QPoint Spot;
};
inline std::optional<ShownFile> SettledShowingFile(QProcess& process, XWindows& windows,
                                                   int& unsettled)
{
    const std::uint32_t window = ShownWindowOf(process, windows, kProgramTitle);
    std::optional<QPoint> spot;
    const bool listed =
        window != 0 && WaitFor(
                           [&] {
                               spot = FileSpot(windows.Picture(window));
                               return spot || process.state() == QProcess::NotRunning;
                           },
                           kSessionLimitMs);
    if (!listed || !spot)
        return std::nullopt;
    if (!WaitUntilSettled(process.processId()))
        ++unsettled;
    spot = FileSpot(windows.Picture(window)); // the list may have moved meanwhile
    if (!spot)
        return std::nullopt;
    return ShownFile{window, *spot};
}

// The program's own folder, copied, its Find tab opening on folder with
// no tip shown over it.
inline bool ProgramShowingFolder(const QString& programFolder, const QString& folder)
{
    if (!MakeProgramFolder(programFolder))
        return false;
    const QString options = QDir(programFolder).filePath(QStringLiteral("Options.INI"));
    OptionsRecord record;
    SetDefaultOptions(record, programFolder);
    ReadOptionsFile(record, options);
    record.LastFolder = folder;
    record.SaveLastFolder = true;
    record.ShowTipsAtStartup = false;
    return SaveOptions(record, options);
}

// Pings a window from a thread and an X connection of its own, one ping
// after another with a breath between, so that the window's longest wait
// shows however busy the benchmark's own thread is. Stop waits for the
// ping in flight: a stall at the end counts whole.
class StallWatch
{
public:
    explicit StallWatch(std::uint32_t window) : thread_([this, window] { Watch(window); })
    {
        while (!watching_)
            std::this_thread::yield();
    }
    ~StallWatch() { Stop(); }
    StallWatch(const StallWatch&) = delete;
    StallWatch& operator=(const StallWatch&) = delete;

    // The longest wait for an answer, in milliseconds.
    double Stop()
    {
        stop_ = true;
        if (thread_.joinable())
            thread_.join();
        return longestMs_;
    }

private:
    void Watch(std::uint32_t window)
    {
        XWindows windows;
        watching_ = true;
        while (!stop_ && windows.Connected()) {
            QElapsedTimer ping;
            ping.start();
            windows.Answers(window, std::chrono::milliseconds(kSessionLimitMs));
            longestMs_ = std::max(longestMs_.load(), ping.nsecsElapsed() / 1e6);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }

    std::atomic<bool> stop_{false};
    std::atomic<bool> watching_{false};
    std::atomic<double> longestMs_{0};
    std::thread thread_;
};

// Moves the pointer onto spot, in window's coordinates, through xdotool;
// true once xdotool ended well.
inline bool MovePointer(const QString& display, std::uint32_t window, QPoint spot)
{
    QProcess xdotool;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), display);
    xdotool.setProcessEnvironment(environment);
    xdotool.start(QStringLiteral("xdotool"),
                  {QStringLiteral("mousemove"), QStringLiteral("--window"), QString::number(window),
                   QString::number(spot.x()), QString::number(spot.y())});
    return xdotool.waitForFinished(kSessionLimitMs) &&
           xdotool.exitStatus() == QProcess::NormalExit && xdotool.exitCode() == 0;
}

// stress-ng loading the machine as a build does while a benchmark's runs go
// on, given five seconds to get going; it stops when this goes, or by
// itself after seconds.
class MachineLoad
{
public:
    explicit MachineLoad(int seconds)
    {
        stress_.start(QStringLiteral("stress-ng"),
                      {QStringLiteral("--cpu"), QStringLiteral("24"), QStringLiteral("--vm"),
                       QStringLiteral("4"), QStringLiteral("--vm-bytes"), QStringLiteral("256M"),
                       QStringLiteral("--hdd"), QStringLiteral("2"), QStringLiteral("--hdd-bytes"),
                       QStringLiteral("256M"), QStringLiteral("--timeout"),
                       QString::number(seconds)});
        QThread::sleep(5);
    }
    ~MachineLoad()
    {
        stress_.terminate();
        stress_.waitForFinished();
    }
    MachineLoad(const MachineLoad&) = delete;
    MachineLoad& operator=(const MachineLoad&) = delete;

private:
    QProcess stress_;
};
