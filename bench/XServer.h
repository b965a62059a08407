#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QThread>
#include <cstdio>
#include <xcb/xcb.h>

// The X server of a benchmark's own: Xvfb on display with one 1280x1024
// screen, the extra arguments added. True once it takes clients; false,
// said on stderr, when it does not within ten seconds.
inline bool StartXServer(QProcess& server, const QString& display, const QStringList& extra = {})
{
    server.setStandardOutputFile(QProcess::nullDevice());
    server.setStandardErrorFile(QProcess::nullDevice());
    server.start(QStringLiteral("Xvfb"),
                 QStringList{display, QStringLiteral("-screen"), QStringLiteral("0"),
                             QStringLiteral("1280x1024x24"), QStringLiteral("-nolisten"),
                             QStringLiteral("tcp")} +
                     extra);
    for (int wait = 0; wait < 100 && server.state() != QProcess::NotRunning; ++wait) {
        xcb_connection_t* x = xcb_connect(display.toLatin1().constData(), nullptr);
        const bool up = !xcb_connection_has_error(x);
        xcb_disconnect(x);
        if (up)
            return true;
        QThread::msleep(100);
    }
    std::fprintf(stderr, "Xvfb did not start on %s\n", qPrintable(display));
    return false;
}
