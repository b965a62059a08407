// The program as a user starts it: the built program from a fresh copy of
// its folder with the shipped settings, a fresh home, on an X display, one
// file of each kind on its command line. It must show its window with the
// file, keep answering, show no message box, and end cleanly when its
// window is closed; a crash, a hang or a sanitizer report fails the run, and
// so does the browser engine's account of its set-up, which is information
// only: a start from a terminal stays quiet.

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <atomic>
#include <gtest/gtest.h>
#include <optional>
#include <thread>

#include "DisplayFiles.h"
#include "NullSoundServer.h"
#include "SinkRecording.h"
#include "XWindows.h"
#include "components/media/PlaybackBackEnd.h"
#include "frame/PlaybackStart.h"
#include "support/EventLoopHelpers.h"
#include "support/MediaFiles.h"
#include "support/ThreadStacks.h"

#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

extern "C" {
// Present in the checked build's test programs; the program run here gets
// the same settings through its environment.
const char* __asan_default_options() __attribute__((weak));
const char* __ubsan_default_options() __attribute__((weak));
}

namespace {

using namespace std::chrono_literals;

#if defined(__SANITIZE_ADDRESS__)
constexpr auto kAnswerLimit = 30s;
constexpr int kStartLimitMs = 180000;
#else
constexpr auto kAnswerLimit = 10s;
constexpr int kStartLimitMs = 60000;
#endif

const QString kTitle = QStringLiteral("Lumivex 2.0");
const QString kTipsTitle = QStringLiteral("Quick Tip of the Day");

QProcessEnvironment FreshEnvironment(const QString& home)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home);
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME",
                             "XDG_RUNTIME_DIR"})
        environment.remove(QString::fromLatin1(name));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    if (__asan_default_options != nullptr)
        environment.insert(QStringLiteral("ASAN_OPTIONS"),
                           QString::fromLatin1(__asan_default_options()));
    if (__ubsan_default_options != nullptr)
        environment.insert(QStringLiteral("UBSAN_OPTIONS"),
                           QString::fromLatin1(__ubsan_default_options()));
    return environment;
}

std::string Tail(const QByteArray& output)
{
    return output.right(4000).toStdString();
}

// Waits until condition holds, the process ends, or ms pass.
bool WaitWhileRunning(QProcess& process, int ms, const std::function<bool()>& condition)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms) {
        if (condition())
            return true;
        if (process.state() == QProcess::NotRunning)
            return false;
        process.waitForFinished(100);
    }
    return condition();
}

class CommandLineRunTest : public ::testing::TestWithParam<int>
{};

// A fresh copy of the program's folder and a fresh home, in a temporary
// folder of their own.
struct FreshStart
{
    QTemporaryDir Work;
    QString ProgramFolder = Work.filePath(QStringLiteral("program"));
    QString Home = Work.filePath(QStringLiteral("home"));
    bool Made = Work.isValid() && MakeProgramFolder(ProgramFolder) && QDir().mkpath(Home);
};

// Starts the program of programFolder with arguments, at home.
void StartProgram(QProcess& program, const QString& programFolder, const QString& home,
                  const QStringList& arguments)
{
    program.setProcessEnvironment(FreshEnvironment(home));
    program.setProcessChannelMode(QProcess::MergedChannels);
    program.start(programFolder + QStringLiteral("/tolvanex"), arguments);
}

// The program's main window once it shows, or 0 when it never does; then
// what the program showed and where its threads stood go to the report.
std::uint32_t MainWindowOnceShown(QProcess& program, XWindows& display)
{
    std::uint32_t main = 0;
    QStringList names;
    WaitWhileRunning(program, kStartLimitMs, [&] {
        names.clear();
        for (const auto& window : display.ShownWindowsOf(program.processId())) {
            names << window.Name;
            if (window.Name.startsWith(kTitle))
                main = window.Id;
        }
        return main != 0;
    });
    if (main == 0) {
        ADD_FAILURE() << "no main window within " << kStartLimitMs / 1000 << " s; shown: \""
                      << names.join(QStringLiteral("\", \"")).toStdString() << "\"; "
                      << (program.state() == QProcess::Running ? "running" : "ended") << "\n"
                      << (program.state() == QProcess::Running ? ThreadStacks(program.processId())
                                                               : std::string());
    }
    return main;
}

// Whether the process holds path open.
bool HoldsOpen(qint64 pid, const QString& path)
{
    const QDir fds(QStringLiteral("/proc/%1/fd").arg(pid));
    for (const QString& fd : fds.entryList(QDir::Files | QDir::System))
        if (QFile::symLinkTarget(fds.filePath(fd)) == path)
            return true;
    return false;
}

// The processor time the process's main thread (its interface thread) has
// used, from the kernel's count of its user and system ticks.
std::chrono::milliseconds InterfaceThreadTime(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/task/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return {};
    const QByteArray line = stat.readAll();
    // The fields after the command's name, which may hold blanks, from the
    // state (the third field) on: user time is the 14th, system the 15th.
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13)
        return {};
    const long ticks = ::sysconf(_SC_CLK_TCK);
    const qint64 used = fields.at(11).toLongLong() + fields.at(12).toLongLong();
    return std::chrono::milliseconds(used * 1000 / (ticks > 0 ? ticks : 100));
}

} // namespace

TEST_P(CommandLineRunTest, ShowsTheFileAnswersAndEndsCleanly)
{
    FreshStart start;
    ASSERT_TRUE(start.Made);
    const QString& programFolder = start.ProgramFolder;
    const QString& home = start.Home;
    const QList<DisplayFile> files =
        WriteDisplayFiles(start.Work.filePath(QStringLiteral("files")));
    ASSERT_EQ(files.size(), kDisplayFileKinds);
    const DisplayFile& file = files.at(GetParam());
    SCOPED_TRACE(file.Kind.toStdString());

    XWindows display;
    ASSERT_TRUE(display.Connected()) << "no X display";

    QProcess program;
    StartProgram(program, programFolder, home, {file.Path});
    ASSERT_TRUE(program.waitForStarted());
    const qint64 pid = program.processId();

    // Settled: the caption names the file, or a second window of the
    // program's own title (a message box) stands over it.
    QList<XWindows::Window> shown;
    const auto settled = [&] {
        shown = display.ShownWindowsOf(pid);
        int titled = 0;
        for (const auto& window : shown) {
            if (window.Name.startsWith(kTitle + QStringLiteral(" - ")))
                return true;
            titled += window.Name == kTitle ? 1 : 0;
        }
        return titled > 1;
    };
    const bool reached = WaitWhileRunning(program, kStartLimitMs, settled);
    if (!reached) {
        program.kill();
        program.waitForFinished();
        FAIL() << "the window did not show the file; windows: " << shown.size() << "; exit "
               << program.exitCode() << "\n"
               << Tail(program.readAll());
    }

    std::uint32_t main = 0;
    QStringList others;
    for (const auto& window : display.ShownWindowsOf(pid)) {
        if (window.Name.startsWith(kTitle) && main == 0)
            main = window.Id;
        else if (window.Name != kTipsTitle)
            others << window.Name;
    }
    ASSERT_NE(main, 0u);
    EXPECT_TRUE(display.Answers(main, kAnswerLimit)) << "no answer from the main window";
    for (const auto& window : display.ShownWindowsOf(pid))
        if (window.Id != main && window.Name != kTipsTitle && !others.contains(window.Name))
            others << window.Name;
    EXPECT_TRUE(others.isEmpty()) << "unexpected windows: "
                                  << others.join(QStringLiteral(", ")).toStdString();

    display.AskToClose(main);
    const bool ended = WaitWhileRunning(program, kStartLimitMs,
                                        [&] { return program.state() == QProcess::NotRunning; });
    if (!ended) {
        const bool answers = display.Answers(main, kAnswerLimit);
        program.kill();
        program.waitForFinished();
        FAIL() << "the program did not end when its window was closed"
               << (answers ? "" : " and gave no answer") << "\n"
               << Tail(program.readAll());
    }
    const QByteArray output = program.readAll();
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << Tail(output);
    EXPECT_EQ(program.exitCode(), 0) << Tail(output);
    EXPECT_FALSE(output.contains("qt.webenginecontext:")) << Tail(output);
}

// The media back end loads, and lists are read and their entries checked,
// off the interface thread: the window answers a window manager's pings all
// the while, through lists that are long, odd or name a FIFO, until the
// last entry of each, a sound, is open in the back end.
TEST(CommandLineListTest, TheWindowAnswersWhileTheBackEndLoadsAndListsAreRead)
{
    // A window that does not answer is either blocked (a FIFO held it for
    // good) or busy on its interface thread (loading the back end there took
    // seconds of its processor time). A busy machine only delays the answer:
    // the interface thread then waits its turn without using processor time,
    // so that is what is measured, beside a wall-clock limit for a block.
#if defined(__SANITIZE_ADDRESS__)
    constexpr auto kBusyLimit = 3000ms;
#else
    constexpr auto kBusyLimit = 1000ms;
#endif
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    const QString programFolder = work.filePath(QStringLiteral("program"));
    ASSERT_TRUE(MakeProgramFolder(programFolder));
    const QString tone = work.filePath(QStringLiteral("tone.wav"));
    ASSERT_TRUE(WriteBytes(tone, ToneWav(3000)));
    const QString fifo = work.filePath(QStringLiteral("fifo.wav"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QByteArray last = tone.toUtf8();

    QByteArray asx = "<asx version=\"3.0\">";
    for (int i = 0; i < 4999; ++i)
        asx += "<entry><ref href=\"missing" + QByteArray::number(i) + ".wav\"/></entry>";
    asx += "<entry><ref href=\"" + last + "\"/></entry></asx>";
    QByteArray m3u;
    for (int i = 0; i < 19999; ++i)
        m3u += "missing" + QByteArray::number(i) + ".mp3\r\n";
    m3u += last + "\r\n";
    const struct
    {
        const char* Name;
        QByteArray Bytes;
    } lists[] = {
        {"fifo.m3u", fifo.toUtf8() + "\n/dev/zero\n/dev/urandom\n/proc/self/mem\n" + last},
        {"long.asx", asx},
        {"long.m3u", m3u},
        {"nested.m3u", "fifo.m3u\n" + last},
        {"nul.m3u", QByteArray("a\0b.wav\n\0\0\0\n", 12) + last},
    };
    for (const auto& list : lists) {
        SCOPED_TRACE(list.Name);
        const QString path = work.filePath(QString::fromLatin1(list.Name));
        ASSERT_TRUE(WriteBytes(path, list.Bytes));
        const QString home = work.filePath(QStringLiteral("home-") + QLatin1String(list.Name));
        ASSERT_TRUE(QDir().mkpath(home));
        XWindows display;
        ASSERT_TRUE(display.Connected()) << "no X display";
        QProcess program;
        StartProgram(program, programFolder, home, {path});
        ASSERT_TRUE(program.waitForStarted());
        const qint64 pid = program.processId();
        const std::uint32_t main = MainWindowOnceShown(program, display);
        ASSERT_NE(main, 0u) << Tail(program.readAll());

        bool answered = true;
        std::chrono::milliseconds busiest{};
        const bool reached = WaitWhileRunning(program, kStartLimitMs, [&] {
            const std::chrono::milliseconds before = InterfaceThreadTime(pid);
            answered = display.Answers(main, kAnswerLimit);
            busiest = std::max(busiest, InterfaceThreadTime(pid) - before);
            return !answered || HoldsOpen(pid, tone);
        });
        EXPECT_TRUE(answered)
            << "the window did not answer for "
            << std::chrono::duration_cast<std::chrono::seconds>(kAnswerLimit).count() << " s";
        EXPECT_TRUE(reached && HoldsOpen(pid, tone)) << "the last entry never opened";
        EXPECT_LT(busiest, kBusyLimit)
            << "the interface thread worked " << busiest.count() << " ms before it answered";
        program.kill();
        program.waitForFinished();
    }
}

namespace {

// Whether a file whose path holds part is mapped into the process.
bool Maps(qint64 pid, const QString& part)
{
    QFile maps(QStringLiteral("/proc/%1/maps").arg(pid));
    return maps.open(QIODevice::ReadOnly) && QString::fromUtf8(maps.readAll()).contains(part);
}

// GStreamer's list of its plug-ins in a home's cache, once it has written
// one there.
bool HoldsPlugInList(const QString& home)
{
    const QDir cache(home + QStringLiteral("/.cache/gstreamer-1.0"));
    return !cache.entryList({QStringLiteral("registry.*.bin")}, QDir::Files).isEmpty();
}

} // namespace

// Started without a file, the program prepares its media back end once its
// window is on screen, with nothing played: the back end's module and Qt's
// media plugin are loaded, and the media framework keeps the list of its
// plug-ins where it keeps it for the user. The window answers meanwhile.
TEST(StartUpTest, TheMediaBackEndIsPreparedOnceTheWindowShows)
{
    FreshStart start;
    ASSERT_TRUE(start.Made);
    const QString& programFolder = start.ProgramFolder;
    const QString& home = start.Home;

    XWindows display;
    ASSERT_TRUE(display.Connected()) << "no X display";
    QProcess program;
    StartProgram(program, programFolder, home, {});
    ASSERT_TRUE(program.waitForStarted());
    const qint64 pid = program.processId();
    const std::uint32_t main = MainWindowOnceShown(program, display);
    ASSERT_NE(main, 0u) << Tail(program.readAll());

    const auto prepared = [&] {
        return Maps(pid, QStringLiteral("/") + QLatin1String(kPlaybackModule)) &&
               Maps(pid, QStringLiteral("/plugins/multimedia/")) && HoldsPlugInList(home);
    };
    const bool reached = WaitWhileRunning(program, kStartLimitMs, prepared);
    EXPECT_TRUE(reached) << "back end module " << Maps(pid, QLatin1String(kPlaybackModule))
                         << ", media plugin " << Maps(pid, QStringLiteral("/plugins/multimedia/"))
                         << ", plug-in list " << HoldsPlugInList(home) << "\n"
                         << Tail(program.readAll());
    EXPECT_TRUE(display.Answers(main, kAnswerLimit)) << "no answer from the main window";
    program.kill();
    program.waitForFinished();
}

namespace {

// Writes GStreamer's list of plug-ins as it writes it on a computer where
// the plug-in file leftOut is not installed: gst-inspect run in a home of
// its own under work, with links to every other plug-in of this computer's
// folder for its plug-ins. The list's path, at GStreamer's own place in
// that home's cache; empty when none was written.
QString WritePlugInListWithout(const QString& work, const QString& leftOut)
{
    const QString plugins = work + QStringLiteral("/plugins");
    const QString home = work + QStringLiteral("/home");
    if (!QDir().mkpath(plugins) || !QDir().mkpath(home))
        return {};
    const QDir installed(QStringLiteral(LUMIVEX_MEDIA_PLUGINS_DIR));
    for (const QString& name : installed.entryList({QStringLiteral("*.so")}, QDir::Files))
        if (name != leftOut && !QFile::link(installed.filePath(name), plugins + '/' + name))
            return {};
    QProcessEnvironment environment = FreshEnvironment(home);
    for (const char* name :
         {"GST_REGISTRY", "GST_REGISTRY_1_0", "GST_REGISTRY_UPDATE", "GST_PLUGIN_PATH",
          "GST_PLUGIN_PATH_1_0", "GST_PLUGIN_SYSTEM_PATH_1_0"})
        environment.remove(QString::fromLatin1(name));
    environment.insert(QStringLiteral("GST_PLUGIN_SYSTEM_PATH"), plugins);
    QProcess inspect;
    inspect.setProcessEnvironment(environment);
    inspect.setStandardOutputFile(QProcess::nullDevice());
    inspect.start(QStringLiteral("gst-inspect-1.0"), {});
    if (!inspect.waitForFinished(kStartLimitMs) || inspect.exitStatus() != QProcess::NormalExit ||
        inspect.exitCode() != 0)
        return {};
    const QDir cache(home + QStringLiteral("/.cache/gstreamer-1.0"));
    const QStringList lists = cache.entryList(QDir::Files);
    return lists.size() == 1 ? cache.filePath(lists.first()) : QString();
}

// Sets the time a file was last changed, seconds from now.
bool ChangedAt(const QString& path, qint64 secondsFromNow)
{
    const timespec when = {static_cast<time_t>(QDateTime::currentSecsSinceEpoch() + secondsFromNow),
                           0};
    const timespec times[2] = {when, when};
    return ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0) == 0;
}

} // namespace

// A list of GStreamer's plug-ins written on a computer that lacked one
// installed here, carried here and dated after this computer's plug-in
// folders last changed, hides nothing: wherever it lies, in the program
// folder, where earlier builds kept one (and it is removed), or in the
// user's cache, where GStreamer keeps its own, the program started with a
// WAV file finds the one plug-in that reads it, and the sound is heard.
TEST(StartUpTest, APlugInListWithoutAnInstalledPlugInHidesNothing)
{
    NullSoundServer sound;
    if (!sound.Start())
        GTEST_SKIP() << "no sound server to record from";
    SinkRecording recording;
    ASSERT_TRUE(recording.Start());
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    const QString programFolder = work.filePath(QStringLiteral("program"));
    ASSERT_TRUE(MakeProgramFolder(programFolder));
    const QString tone = work.filePath(QStringLiteral("tone.wav"));
    ASSERT_TRUE(WriteToneWav(tone, {440}, 3000));
    const QString list = WritePlugInListWithout(work.filePath(QStringLiteral("elsewhere")),
                                                QStringLiteral("libgstwavparse.so"));
    ASSERT_FALSE(list.isEmpty()) << "gst-inspect wrote no list";

    const struct
    {
        const char* Case;
        bool InHome; // else in the program folder
        QString Name;
    } cases[] = {
        {"in the program folder", false, kMediaPluginList},
        {"in the user's cache", true,
         QStringLiteral(".cache/gstreamer-1.0/") + QFileInfo(list).fileName()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        const QString home = work.filePath(QStringLiteral("home-") + QFileInfo(c.Name).fileName());
        const QString placed = QDir(c.InHome ? home : programFolder).filePath(c.Name);
        ASSERT_TRUE(QDir().mkpath(QFileInfo(placed).path()));
        QFile::remove(placed);
        ASSERT_TRUE(QFile::copy(list, placed) && ChangedAt(placed, 3600));

        // The sound of the case before has died away.
        const qsizetype third = SinkRecording::kRate / 3;
        ASSERT_TRUE(WaitFor([&] {
            const qsizetype recorded = recording.Recorded().size() / 2;
            return recorded >= third && FirstSoundAt(recording.Recorded(), recorded - third) < 0;
        }));
        const qsizetype mark = recording.Recorded().size() / 2;
        QProcess program;
        StartProgram(program, programFolder, home, {tone});
        ASSERT_TRUE(program.waitForStarted());
        const bool heard = WaitFor(
            [&] {
                return FirstSoundAt(recording.Recorded(), mark) >= 0 ||
                       program.state() == QProcess::NotRunning;
            },
            kStartLimitMs);
        EXPECT_TRUE(heard && FirstSoundAt(recording.Recorded(), mark) >= 0)
            << "the WAV was not heard\n"
            << Tail(program.readAll()) << "\n"
            << (program.state() == QProcess::Running ? ThreadStacks(program.processId())
                                                     : std::string());
        program.kill();
        program.waitForFinished();
        // The list earlier builds kept there goes at start.
        if (!c.InHome) {
            EXPECT_FALSE(QFile::exists(placed)) << "the list stayed in the program folder";
        }
    }
}

namespace {

// Every file under folder, by its path from there.
QStringList FilesUnder(const QString& folder)
{
    QStringList entries;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        entries << QDir(folder).relativeFilePath(it.next());
    return entries;
}

// Kills a process the moment a file whose name holds part is made in one
// of folders (inotify's events, IN_CREATE for a file opened anew,
// IN_MOVED_TO for one renamed into place), watching from a thread of its
// own so that the kill follows at once however busy the test is.
class KillWhenMade
{
public:
    KillWhenMade(qint64 pid, const QStringList& folders, std::uint32_t events, QByteArray part)
        : pid_(static_cast<pid_t>(pid)), part_(std::move(part)),
          watch_(::inotify_init1(IN_CLOEXEC | IN_NONBLOCK))
    {
        for (const QString& folder : folders)
            ::inotify_add_watch(watch_, QFile::encodeName(folder).constData(), events);
        thread_ = std::thread([this] { Watch(); });
    }
    ~KillWhenMade()
    {
        stop_ = true;
        thread_.join();
        ::close(watch_);
    }
    KillWhenMade(const KillWhenMade&) = delete;
    KillWhenMade& operator=(const KillWhenMade&) = delete;

    bool Killed() const { return killed_; }

private:
    void Watch()
    {
        alignas(inotify_event) char buffer[4096];
        pollfd wait = {watch_, POLLIN, 0};
        while (!stop_ && !killed_) {
            if (::poll(&wait, 1, 50) <= 0)
                continue;
            const ssize_t read = ::read(watch_, buffer, sizeof buffer);
            for (ssize_t at = 0; at < read && !killed_;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                if (event->len > 0 && QByteArray(event->name).contains(part_)) {
                    ::kill(pid_, SIGKILL);
                    killed_ = true;
                }
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
    }

    pid_t pid_;
    QByteArray part_;
    int watch_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> killed_{false};
    std::thread thread_;
};

} // namespace

// A new user's first start, killed at moments over its whole course, the
// moments GStreamer writes its list of plug-ins among them, leaves no file
// in the program folder (the program makes its play-list folders there).
TEST(StartUpTest, AStartKilledAtAnyMomentLeavesNothingInTheProgramFolder)
{
    enum class Moment {
        Started,
        WindowShown,
        ListMade, // by the file it is written to first
        ListInPlace,
    };
    const struct
    {
        const char* Case;
        Moment When;
    } cases[] = {
        {"as it starts", Moment::Started},
        {"as its window shows", Moment::WindowShown},
        {"while the plug-in list is written", Moment::ListMade},
        {"as the plug-in list is put in place", Moment::ListInPlace},
    };
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    const QString programFolder = work.filePath(QStringLiteral("program"));
    ASSERT_TRUE(MakeProgramFolder(programFolder));
    const QStringList before = FilesUnder(programFolder);
    XWindows display;
    ASSERT_TRUE(display.Connected()) << "no X display";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        const QString home = work.filePath(QStringLiteral("home-%1").arg(int(c.When)));
        const QString cache = home + QStringLiteral("/.cache/gstreamer-1.0");
        ASSERT_TRUE(QDir().mkpath(cache));
        QProcess program;
        StartProgram(program, programFolder, home, {});
        ASSERT_TRUE(program.waitForStarted());
        std::optional<KillWhenMade> killer;
        if (c.When == Moment::ListMade || c.When == Moment::ListInPlace)
            killer.emplace(program.processId(), QStringList{programFolder, cache},
                           c.When == Moment::ListMade ? IN_CREATE : IN_MOVED_TO, "registry");
        if (c.When == Moment::WindowShown) {
            EXPECT_NE(MainWindowOnceShown(program, display), 0u);
        }
        if (killer) {
            EXPECT_TRUE(WaitWhileRunning(program, kStartLimitMs, [&] { return killer->Killed(); }))
                << "GStreamer wrote no list";
        }
        program.kill();
        program.waitForFinished();
        killer.reset();

        const QStringList after = FilesUnder(programFolder);
        QStringList left;
        for (const QString& entry : after)
            if (!before.contains(entry))
                left << entry;
        EXPECT_TRUE(left.isEmpty()) << "left: " << left.join(QStringLiteral(", ")).toStdString();
        for (const QString& entry : left)
            QFile::remove(QDir(programFolder).filePath(entry));
    }
}

INSTANTIATE_TEST_SUITE_P(EachKind, CommandLineRunTest, ::testing::Range(0, kDisplayFileKinds));
