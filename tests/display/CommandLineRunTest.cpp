// The program as a user starts it: the built program from a fresh copy of
// its folder with the shipped settings, a fresh home, on an X display, one
// file of each kind on its command line. It must show its window with the
// file, keep answering, show no message box, and end cleanly when its
// window is closed; a crash, a hang or a sanitizer report fails the run.

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "DisplayFiles.h"
#include "XWindows.h"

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

} // namespace

TEST_P(CommandLineRunTest, ShowsTheFileAnswersAndEndsCleanly)
{
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    const QString programFolder = work.filePath(QStringLiteral("program"));
    const QString home = work.filePath(QStringLiteral("home"));
    ASSERT_TRUE(MakeProgramFolder(programFolder));
    ASSERT_TRUE(QDir().mkpath(home));
    const QList<DisplayFile> files = WriteDisplayFiles(work.filePath(QStringLiteral("files")));
    ASSERT_EQ(files.size(), kDisplayFileKinds);
    const DisplayFile& file = files.at(GetParam());
    SCOPED_TRACE(file.Kind.toStdString());

    XWindows display;
    ASSERT_TRUE(display.Connected()) << "no X display";

    QProcess program;
    program.setProcessEnvironment(FreshEnvironment(home));
    program.setProcessChannelMode(QProcess::MergedChannels);
    program.start(programFolder + QStringLiteral("/tolvanex"), {file.Path});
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
}

INSTANTIATE_TEST_SUITE_P(EachKind, CommandLineRunTest, ::testing::Range(0, kDisplayFileKinds));
