#pragma once

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QList>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <csignal>
#include <cstdio>
#include <unistd.h>

// A program a benchmark runs, started in a session of its own. What it
// starts in turn stays in that session, the daemons that leave their parent
// too (a session bus, the services the bus starts, an accessibility bus, a
// settings service), so ending the session ends them all, where ending the
// program alone leaves them running after the benchmark.
class ProcessSession
{
public:
    ProcessSession()
    {
        process_.setChildProcessModifier([] { ::setsid(); });
    }
    ~ProcessSession() { End(); }
    ProcessSession(const ProcessSession&) = delete;
    ProcessSession& operator=(const ProcessSession&) = delete;

    // For its environment and state; started through Start.
    QProcess& Process() { return process_; }

    // True once the program runs.
    bool Start(const QString& program, const QStringList& arguments)
    {
        process_.start(program, arguments);
        if (!process_.waitForStarted())
            return false;
        session_ = process_.processId();
        return true;
    }

    // Asks every process of the session to end, kills those still running
    // after graceMs, and waits for them; true when none is left. Said on
    // stderr when some are.
    bool End(int graceMs = 5000)
    {
        if (session_ == 0)
            return true;
        Signal(SIGTERM);
        QElapsedTimer clock;
        clock.start();
        while (!Members(session_).isEmpty() && clock.elapsed() < graceMs)
            Breathe();
        clock.restart();
        while (!Members(session_).isEmpty() && clock.elapsed() < 5000) {
            Signal(SIGKILL);
            Breathe();
        }
        process_.waitForFinished(1000);
        const qsizetype left = Members(session_).size();
        if (left > 0) {
            std::fprintf(stderr, "%lld processes of session %lld would not end\n",
                         static_cast<long long>(left), static_cast<long long>(session_));
            return false;
        }
        session_ = 0;
        return true;
    }

    // The running processes of a session: /proc/<pid>/stat gives the
    // session fourth after the parenthesised name; zombies are left out,
    // as they run nothing and go with their parent.
    static QList<qint64> Members(qint64 session)
    {
        QList<qint64> members;
        const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
        for (const QString& entry : entries) {
            bool number = false;
            const qint64 pid = entry.toLongLong(&number);
            if (!number)
                continue;
            QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
            if (!stat.open(QIODevice::ReadOnly))
                continue;
            const QByteArray line = stat.readAll();
            const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
            if (fields.size() > 3 && fields.at(3).toLongLong() == session && fields.at(0) != "Z" &&
                fields.at(0) != "X")
                members.append(pid);
        }
        return members;
    }

private:
    void Signal(int signal) const
    {
        for (const qint64 pid : Members(session_))
            ::kill(static_cast<pid_t>(pid), signal);
    }

    // Lets the program's end be noted, so that it does not linger as a
    // zombie of the benchmark's.
    void Breathe()
    {
        if (process_.state() != QProcess::NotRunning)
            process_.waitForFinished(20);
        else
            QThread::msleep(20);
    }

    QProcess process_;
    qint64 session_ = 0;
};

// Removes a temporary folder now, after what ran there has ended; says on
// stderr when something is left of it.
inline bool RemoveTemporaryDir(QTemporaryDir& folder)
{
    const QString path = folder.path();
    if (folder.remove() && !QDir(path).exists())
        return true;
    std::fprintf(stderr, "%s could not be removed\n", qPrintable(path));
    return false;
}
