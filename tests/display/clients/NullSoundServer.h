#pragma once

#include <QProcess>
#include <QTemporaryDir>
#include <utility>

// A sound server of the test's own with one sink that discards what it is
// sent, so that players open a real sound stream with real timing, as on a
// desktop. The players of this process use it from Start on (PULSE_SERVER).
// Where no such server is installed the players keep the back end's own
// fallback output.
class NullSoundServer
{
public:
    NullSoundServer() = default;
    // With another sink, named "discard" too: the module's line as the
    // server takes it.
    explicit NullSoundServer(QString sinkModule) : sinkModule_(std::move(sinkModule)) {}
    ~NullSoundServer();
    NullSoundServer(const NullSoundServer&) = delete;
    NullSoundServer& operator=(const NullSoundServer&) = delete;

    // True once the server answers; false when none is installed or it
    // did not come up.
    bool Start();

private:
    QString sinkModule_ = QStringLiteral("module-null-sink sink_name=discard");
    QTemporaryDir dir_;
    QProcess server_;
    QByteArray previous_;
    bool hadPrevious_ = false;
    bool started_ = false;
};
