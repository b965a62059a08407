/*
 * Runs a pulseaudio process of its own in a temporary folder and points this process's
 * PULSE_SERVER at its socket. Start launches the server, sets the variable, then tries the socket
 * through Answers until it takes a connection. The destructor puts the variable back before it
 * ends the server.
 */
#include "NullSoundServer.h"

#include <QDir>
#include <QStandardPaths>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include "support/EventLoopHelpers.h"

namespace {

// Whether the server takes connections on socket: its file is there from
// the moment it is bound, a little before the server listens on it.
bool Answers(const QString& socket)
{
    const QByteArray path = QFile::encodeName(socket);
    sockaddr_un address{};
    // The path needs a zero after it, which the zeroed address supplies: where sun_path has 108
    // bytes, as on Linux, 107 is the longest path taken.
    if (path.size() >= static_cast<qsizetype>(sizeof address.sun_path))
        return false;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.constData(), static_cast<size_t>(path.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    const bool answered =
        ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return answered;
}

} // namespace

NullSoundServer::~NullSoundServer()
{
    if (!started_)
        return;
    if (hadPrevious_)
        qputenv("PULSE_SERVER", previous_);
    else
        qunsetenv("PULSE_SERVER");
    server_.terminate();
    // A server that has not ended 5 s after being asked is killed; the second wait then collects
    // it, and returns at once if it had already ended.
    if (!server_.waitForFinished(5000))
        server_.kill();
    server_.waitForFinished(5000);
}

bool NullSoundServer::Start()
{
    const QString program = QStandardPaths::findExecutable(QStringLiteral("pulseaudio"));
    if (program.isEmpty() || !dir_.isValid())
        return false;
    const QDir dir(dir_.path());
    dir.mkpath(QStringLiteral("home"));
    dir.mkpath(QStringLiteral("runtime"));
    // The XDG rules want a runtime folder that its owner alone can enter.
    QFile::setPermissions(dir.filePath(QStringLiteral("runtime")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QString socket = dir.filePath(QStringLiteral("native"));

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), dir.filePath(QStringLiteral("home")));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir.filePath(QStringLiteral("runtime")));
    environment.remove(QStringLiteral("PULSE_SERVER"));
    server_.setProcessEnvironment(environment);
    server_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    server_.setStandardOutputFile(QProcess::nullDevice());
    // No configuration of the machine's: only the one sink and the socket
    // the players reach it by.
    server_.start(
        program, {QStringLiteral("-n"), QStringLiteral("--daemonize=no"),
                  QStringLiteral("--exit-idle-time=-1"), QStringLiteral("--log-level=0"),
                  QStringLiteral("-L"), sinkModule_, QStringLiteral("-L"),
                  QStringLiteral("module-native-protocol-unix auth-anonymous=1 socket=") + socket});
    if (!server_.waitForStarted(10000))
        return false;
    // Set before the wait for an answer, so that the destructor ends the process and restores the
    // variable even when Start returns false below.
    started_ = true;
    // qgetenv gives an empty value both for an unset variable and for an empty one; this flag
    // tells them apart when the destructor restores it.
    hadPrevious_ = qEnvironmentVariableIsSet("PULSE_SERVER");
    previous_ = qgetenv("PULSE_SERVER");
    qputenv("PULSE_SERVER", QByteArrayLiteral("unix:") + QFile::encodeName(socket));
    return WaitFor([&] { return Answers(socket); }, 10000) && server_.state() == QProcess::Running;
}
