/*
 * Runs real shell scripts through ConverterRun to check what it reports on success, failure and
 * time-out, then checks the copy made by CopyForConversion. Script writes each program into a
 * temporary folder, and RunToEnd turns the run's Finished signal into a return value by waiting in
 * the event loop. An empty optional means no result came in time, so the tests assert it before
 * looking inside.
 */
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/types.h>

#include "components/web/DocumentConverter.h"
#include "support/EventLoopHelpers.h"

namespace {

QString Script(const QTemporaryDir& dir, const QString& name, const QByteArray& body)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write("#!/bin/sh\n" + body);
    file.close();
    // Closed first, as Linux does not execute a file still open for writing.
    file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
    return path;
}

std::optional<ConverterResult> RunToEnd(ConverterRun& run)
{
    std::optional<ConverterResult> result;
    // The run already exists here, so a result signalled from within its constructor would be
    // missed.
    QObject::connect(&run, &ConverterRun::Finished,
                     [&result](const ConverterResult& r) { result = r; });
    WaitFor([&] { return result.has_value(); });
    return result;
}

} // namespace

TEST(ConverterRun, PassesArgumentsWholeAndCollectsTheOutput)
{
    QTemporaryDir dir;
    // Prints each argument on a line of its own, and where it runs.
    const QString echo = Script(dir, "echo-args", "pwd; for a in \"$@\"; do echo \"[$a]\"; done\n");
    // A shell in between would split the second argument and replace the third with the output of
    // id.
    ConverterRun run(echo, {"-x", "a b; rm -rf /", "$(id)"}, dir.path());
    const std::optional<ConverterResult> result = RunToEnd(run);
    ASSERT_TRUE(result);
    EXPECT_TRUE(result->Ok);
    EXPECT_EQ(QString::fromUtf8(result->Output),
              QDir(dir.path()).canonicalPath() + "\n[-x]\n[a b; rm -rf /]\n[$(id)]\n");
}

TEST(ConverterRun, FailsForAMissingFailingOrHangingProgram)
{
    QTemporaryDir dir;
    {
        ConverterRun run(QString(), {}, dir.path());
        const auto result = RunToEnd(run);
        ASSERT_TRUE(result);
        EXPECT_FALSE(result->Ok);
    }
    {
        ConverterRun run(dir.filePath("no-such-program"), {}, dir.path());
        const auto result = RunToEnd(run);
        ASSERT_TRUE(result);
        EXPECT_FALSE(result->Ok);
    }
    {
        ConverterRun run(Script(dir, "fails", "echo partial; exit 3\n"), {}, dir.path());
        const auto result = RunToEnd(run);
        ASSERT_TRUE(result);
        EXPECT_FALSE(result->Ok);
        // What the script printed before it exited with 3 is dropped.
        EXPECT_TRUE(result->Output.isEmpty());
    }
    {
        // A script whose own child hangs, as wvHtml runs its converter. The
        // time-out has to come after the script started its child, which a
        // loaded machine may put off: a run that ended before then is tried
        // again with a longer time-out.
        const QString childPid = dir.filePath("child.pid");
        // Gives 0 while the file is absent or still empty: the shell creates it before echo writes
        // the number.
        const auto child = [&childPid] {
            QFile file(childPid);
            return file.open(QIODevice::ReadOnly)
                       ? static_cast<pid_t>(file.readAll().trimmed().toLongLong())
                       : pid_t(0);
        };
        const QString hangs =
            Script(dir, "hangs", "sleep 60 &\necho $! > '" + childPid.toUtf8() + "'\nwait\n");
        // Tries 300, 600 and so on up to 19200 ms; the next step, 38400, fails the assertion.
        for (int timeoutMs = 300; child() <= 0; timeoutMs *= 2) {
            ASSERT_LT(timeoutMs, 20000) << "the script never started its child";
            QElapsedTimer clock;
            clock.start();
            ConverterRun run(hangs, {}, dir.path(), timeoutMs);
            const auto result = RunToEnd(run);
            ASSERT_TRUE(result);
            EXPECT_FALSE(result->Ok);
            EXPECT_TRUE(result->TimedOut);
            EXPECT_LT(clock.elapsed(), 30000); // long before the child's minute is up
        }
        // Gone, or a zombie waiting for the system to reap it.
        EXPECT_TRUE(WaitFor([pid = child()] {
            // The process state follows the closing parenthesis of the command name, as in
            // "(sleep) Z".
            QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
            return !stat.open(QIODevice::ReadOnly) || stat.readAll().contains(") Z ");
        }));
    }
}

TEST(ConverterRun, CopiesTheDocumentUnderAPlainName)
{
    QTemporaryDir dir;
    QTemporaryDir work;
    const QString odd = dir.filePath("-x.doc");
    QFile file(odd);
    file.open(QIODevice::WriteOnly);
    file.write("bytes");
    file.close();
    // A leading dash could pass for an option on a command line; the suffix comes out in lower
    // case.
    const QString copy = CopyForConversion(odd, work.path(), "DOC");
    EXPECT_EQ(copy, QDir(work.path()).filePath("document.doc"));
    QFile copied(copy);
    ASSERT_TRUE(copied.open(QIODevice::ReadOnly));
    EXPECT_EQ(copied.readAll(), QByteArray("bytes"));
    // The earlier document.doc is still in the folder, yet a missing source gives an empty path.
    EXPECT_TRUE(CopyForConversion(dir.filePath("missing.doc"), work.path(), "doc").isEmpty());
}
