/*
 * Attaches gdb in batch mode to a live process and keeps only thread titles and stack frames from
 * what it prints.
 */
#include "support/ThreadStacks.h"

#include <QByteArray>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

std::string ThreadStacks(qint64 pid)
{
    const QString gdb = QStandardPaths::findExecutable(QStringLiteral("gdb"));
    if (gdb.isEmpty())
        return "(no debugger here to show the threads)";
    QProcess debugger;
    debugger.setProcessChannelMode(QProcess::MergedChannels);
    debugger.start(gdb, {QStringLiteral("-nx"), QStringLiteral("-batch"), QStringLiteral("-p"),
                         QString::number(pid), QStringLiteral("-ex"),
                         QStringLiteral("thread apply all bt 25")});
    // After two minutes the debugger is killed; the second wait lets it end, and what it printed
    // until then is still used.
    if (!debugger.waitForFinished(120000))
        debugger.kill();
    debugger.waitForFinished();
    QByteArray text;
    for (const QByteArray& line : debugger.readAll().split('\n'))
        if (line.startsWith('#') || line.startsWith("Thread "))
            text += line.left(240) + '\n';
    // Long output loses its beginning, not its end.
    return text.right(40000).toStdString();
}
