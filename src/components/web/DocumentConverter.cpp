/*
 * Runs an outside converter under a time limit and an output cap, and makes the copy of the
 * document it works on. The constructor connects the process and timer signals and then starts the
 * program; exit, failed start and time-out all lead to Finish, which reports the first outcome
 * only. KillGroup ends a run early, and the process's own finished signal then brings the result.
 */
#include "components/web/DocumentConverter.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <csignal>
#include <sys/types.h>
#include <unistd.h>

#include "components/web/DocumentFile.h"

ConverterPrograms ConverterPrograms::Installed()
{
    ConverterPrograms programs;
    programs.WvHtml = QStandardPaths::findExecutable(QStringLiteral("wvHtml"));
    programs.Wps2Html = QStandardPaths::findExecutable(QStringLiteral("wps2html"));
    programs.Wps2Text = QStandardPaths::findExecutable(QStringLiteral("wps2text"));
    programs.Antiword = QStandardPaths::findExecutable(QStringLiteral("antiword"));
    return programs;
}

ConverterRun::ConverterRun(const QString& program, const QStringList& arguments,
                           const QString& workingFolder, int timeoutMs, QObject* parent)
    : QObject(parent)
{
    process_.setWorkingDirectory(workingFolder);
    process_.setProcessChannelMode(QProcess::SeparateChannels);
    process_.setStandardInputFile(QProcess::nullDevice());
    process_.setStandardErrorFile(QProcess::nullDevice());
    // A group of its own, so that a time-out also ends what it started
    // (wvHtml is a script that runs the converter as its child).
    process_.setChildProcessModifier([] { ::setpgid(0, 0); });
    connect(&process_, &QProcess::readyReadStandardOutput, this, [this] {
        output_.append(process_.readAllStandardOutput());
        // Checked after the append, so output_ can pass the cap by what one read brings; the
        // finished handler then turns the run down by the same size.
        if (output_.size() > kMaxOutputBytes)
            KillGroup();
    });
    connect(&process_, &QProcess::finished, this, [this](int code, QProcess::ExitStatus status) {
        output_.append(process_.readAllStandardOutput());
        Finish(status == QProcess::NormalExit && code == 0 && output_.size() <= kMaxOutputBytes);
    });
    connect(&process_, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        // A program that never started gives no finished signal, so this is its only report; other
        // errors are left to that signal.
        if (error == QProcess::FailedToStart)
            Finish(false);
    });
    timeout_.setSingleShot(true);
    connect(&timeout_, &QTimer::timeout, this, [this] {
        // Set before the kill, because Finish reads it when the killed process reports its end.
        timedOut_ = true;
        KillGroup();
    });

    if (program.isEmpty()) {
        // Reported once the caller has connected.
        QTimer::singleShot(0, this, [this] { Finish(false); });
        return;
    }
    timeout_.start(timeoutMs);
    process_.start(program, arguments, QIODevice::ReadOnly);
}

ConverterRun::~ConverterRun()
{
    if (process_.state() != QProcess::NotRunning) {
        // Makes Finish return at once if waiting below delivers the finished signal.
        finished_ = true; // nobody listens any more
        KillGroup();
        process_.waitForFinished(1000);
    }
}

void ConverterRun::KillGroup()
{
    const qint64 pid = process_.processId();
    // A negative number addresses the whole group. With pid 0, for no running process, the call
    // would hit this program's own group.
    if (pid > 0)
        ::kill(-static_cast<pid_t>(pid), SIGKILL);
    process_.kill();
}

void ConverterRun::Finish(bool ok)
{
    if (finished_)
        return;
    finished_ = true;
    timeout_.stop();
    ConverterResult result;
    result.Ok = ok && !timedOut_;
    result.TimedOut = timedOut_;
    if (result.Ok)
        result.Output = std::move(output_);
    emit Finished(result);
}

QString CopyForConversion(const QString& path, const QString& folder, const QString& suffix)
{
    const DocumentBytes source = ReadDocumentFile(path);
    if (source.Error)
        return {};
    // The suffix DOC gives document.doc.
    const QString copy = QDir(folder).filePath(QStringLiteral("document.") + suffix.toLower());
    QFile file(copy);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(source.Bytes) != source.Bytes.size())
        return {};
    return copy;
}
