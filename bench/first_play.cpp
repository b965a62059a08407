// How soon the first sound of a session is heard, and how long the window
// stops answering meanwhile, beside mpv as the yardstick. Each run starts
// the program file with a fresh home folder and a WAV on its command line,
// on an X server and a sound server of the benchmark's own (Xvfb; a sound
// server whose one sink discards what it gets). The time runs from the
// start to the first sample above silence that reaches the sink (read from
// its monitor); meanwhile the program's main window is pinged as a window
// manager pings, and the longest wait for an answer is its longest stall.
// mpv plays the same file the same way (its whole start). With --load,
// stress-ng loads the machine as a build does while the runs go on. The
// medians and worst cases are printed with the load average.
//
// The same again for a play inside a running program, as a double-click
// plays: a player of this benchmark's own (a fresh process per run, the
// back end linked in but prepared as the program prepares its module) is
// given the file once the back end was prepared while idle, and once with
// nothing prepared; the time runs from the file put to the first sound,
// and the longest gap between ticks of a 5 ms timer is its longest stall.
//
//   build-bench/bench/first_play [--runs=N] [--display=:27] [--load]
//                                [--program=PATH]

#include <QApplication>
#include <QCoreApplication>
#include <QDataStream>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QtMath>
#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

#include "RunFigures.h"
#include "XServer.h"
#include "components/media/MediaPlayer.h"
#include "components/media/PlaybackBackEnd.h"
#include "components/playback/QtPlayback.h"
#include "display/XWindows.h"

namespace {

using namespace std::chrono_literals;

struct Run
{
    double SoundMs = 0;
    double StallMs = 0; // the longest ping answered late; mpv has no window
};

// One second of a 440 Hz tone, 16-bit mono at 44.1 kHz, loud from its
// first sample.
QByteArray ToneWav()
{
    constexpr int rate = 44100;
    QByteArray samples;
    QDataStream out(&samples, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    for (int i = 0; i < rate; ++i)
        out << static_cast<qint16>(20000 * qSin(2 * M_PI * 440 * (i + rate / 1760) / rate));
    QByteArray wav;
    QDataStream header(&wav, QIODevice::WriteOnly);
    header.setByteOrder(QDataStream::LittleEndian);
    header.writeRawData("RIFF", 4);
    header << static_cast<quint32>(36 + samples.size());
    header.writeRawData("WAVEfmt ", 8);
    header << quint32(16) << quint16(1) << quint16(1) << quint32(rate) << quint32(rate * 2)
           << quint16(2) << quint16(16);
    header.writeRawData("data", 4);
    header << static_cast<quint32>(samples.size());
    return wav + samples;
}

// Reads the discarding sink's monitor; Heard() is true once a sample above
// silence arrived since the last Reset().
class SinkListener
{
public:
    bool Start(const QString& server)
    {
        recorder_.start(QStringLiteral("parec"),
                        {QStringLiteral("--server=") + server, QStringLiteral("-d"),
                         QStringLiteral("discard.monitor"), QStringLiteral("--raw"),
                         QStringLiteral("--format=s16le"), QStringLiteral("--rate=44100"),
                         QStringLiteral("--channels=1"), QStringLiteral("--latency-msec=5")});
        return recorder_.waitForStarted() && recorder_.waitForReadyRead(10000);
    }
    // Waits for a third of a second of silence, so that what the last run
    // left in the sink's buffers is not taken for the next run's sound.
    void Reset()
    {
        qsizetype quiet = 0;
        QElapsedTimer clock;
        clock.start();
        while (quiet < 44100 / 3 && clock.elapsed() < 5000) {
            Wait();
            quiet = LoudAt() < 0 ? quiet + lastRead_ : 0;
        }
    }
    bool Heard() { return LoudAt() >= 0; }
    void Wait() { recorder_.waitForReadyRead(2); }
    ~SinkListener()
    {
        recorder_.kill();
        recorder_.waitForFinished();
    }

private:
    // The index of the first loud sample read now, or -1.
    qsizetype LoudAt()
    {
        pending_ += recorder_.readAll();
        const qsizetype count = pending_.size() / 2;
        const auto* samples = reinterpret_cast<const qint16*>(pending_.constData());
        qsizetype loud = -1;
        for (qsizetype i = 0; i < count && loud < 0; ++i)
            if (qAbs(samples[i]) > 1000)
                loud = i;
        pending_.remove(0, count * 2);
        lastRead_ = count;
        return loud;
    }

    QProcess recorder_;
    QByteArray pending_;
    qsizetype lastRead_ = 0;
};

std::optional<Run> PlayOnce(const QString& program, const QStringList& arguments,
                            const QString& display, const QString& server, SinkListener& sink,
                            XWindows* windows)
{
    QTemporaryDir home;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("DISPLAY"), display);
    environment.insert(QStringLiteral("PULSE_SERVER"), server);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
        environment.remove(QString::fromLatin1(name));
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    sink.Reset();
    QElapsedTimer clock;
    clock.start();
    process.start(program, arguments);
    if (!process.waitForStarted())
        return std::nullopt;
    Run run;
    std::uint32_t window = 0;
    bool heard = false;
    while (!heard && clock.elapsed() < 60000 && process.state() == QProcess::Running) {
        if (windows && window == 0) {
            for (const auto& shown : windows->ShownWindowsOf(process.processId()))
                if (shown.Name.startsWith(QStringLiteral("Lumivex 2.0")))
                    window = shown.Id;
        }
        if (window != 0) {
            QElapsedTimer ping;
            ping.start();
            windows->Answers(window, 60s);
            run.StallMs = std::max(run.StallMs, static_cast<double>(ping.elapsed()));
        }
        sink.Wait();
        if (sink.Heard()) {
            heard = true;
            run.SoundMs = static_cast<double>(clock.elapsed());
        }
    }
    process.kill();
    process.waitForFinished();
    if (!heard)
        return std::nullopt;
    return run;
}

// The child's side of an in-program play: prints "go" as the file is put,
// then "stall <ms>" once it has played a while.
int PlayInProgram(int argc, char** argv, const QString& tone, bool prepared)
{
    qputenv("QT_MEDIA_BACKEND", "gstreamer");
    QApplication app(argc, argv);
    UsePlayback(&LinkedPlayback(), true);
    if (prepared) {
        PreparePlayback();
        while (!PlaybackPrepared())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
    MediaPlayer player(MediaPlayer::Kind::Sound);
    player.SetAutoStart(true);
    QElapsedTimer sinceTick;
    qint64 stall = 0;
    QTimer ticks;
    ticks.setInterval(5);
    QObject::connect(&ticks, &QTimer::timeout,
                     [&] { stall = std::max(stall, sinceTick.restart()); });
    QTimer::singleShot(300, [&] {
        std::printf("go\n");
        std::fflush(stdout);
        sinceTick.start();
        ticks.start();
        player.SetMediaFileName(tone);
    });
    QObject::connect(&player, &MediaPlayer::PlayStateChange, [&](int, int state) {
        if (state == MediaPlayer::Playing)
            QTimer::singleShot(1000, [&] {
                std::printf("stall %lld\n", static_cast<long long>(stall));
                std::fflush(stdout);
                QCoreApplication::quit();
            });
    });
    return QApplication::exec();
}

std::optional<Run> PlayInChild(const QString& mode, const QString& tone, const QString& server,
                               SinkListener& sink)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("PULSE_SERVER"), server);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    QProcess child;
    child.setProcessEnvironment(environment);
    child.setStandardErrorFile(QProcess::nullDevice());
    sink.Reset();
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--child=") + mode, QStringLiteral("--tone=") + tone});
    QElapsedTimer clock;
    QElapsedTimer limit;
    limit.start();
    bool heard = false;
    Run run;
    QByteArray output;
    while (limit.elapsed() < 60000 && child.state() != QProcess::NotRunning) {
        output += child.readAllStandardOutput();
        if (!clock.isValid() && output.contains("go\n"))
            clock.start();
        if (clock.isValid() && !heard) {
            sink.Wait();
            if (sink.Heard()) {
                heard = true;
                run.SoundMs = static_cast<double>(clock.elapsed());
            }
        } else {
            child.waitForReadyRead(5);
        }
    }
    output += child.readAllStandardOutput();
    child.kill();
    child.waitForFinished();
    const qsizetype at = output.indexOf("stall ");
    if (!heard || at < 0)
        return std::nullopt;
    run.StallMs = output.mid(at + 6).trimmed().toDouble();
    return run;
}

QString Option(const QStringList& arguments, const QString& name, const QString& fallback)
{
    for (const QString& argument : arguments)
        if (argument.startsWith(name + QLatin1Char('=')))
            return argument.mid(name.size() + 1);
    return fallback;
}

} // namespace

int main(int argc, char** argv)
{
    QStringList raw;
    for (int i = 0; i < argc; ++i)
        raw << QString::fromLocal8Bit(argv[i]);
    const QString child = Option(raw, QStringLiteral("--child"), QString());
    if (!child.isEmpty())
        return PlayInProgram(argc, argv, Option(raw, QStringLiteral("--tone"), QString()),
                             child == QLatin1String("idle"));

    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    const int runs = Option(arguments, QStringLiteral("--runs"), QStringLiteral("5")).toInt();
    const QString display = Option(arguments, QStringLiteral("--display"), QStringLiteral(":27"));
    const QString program =
        Option(arguments, QStringLiteral("--program"), QStringLiteral(LUMIVEX_PROGRAM));
    const bool load = arguments.contains(QStringLiteral("--load"));

    QTemporaryDir work;
    const QString tone = work.filePath(QStringLiteral("tone.wav"));
    QFile toneFile(tone);
    if (!toneFile.open(QIODevice::WriteOnly) || toneFile.write(ToneWav()) < 0)
        return 1;
    toneFile.close();

    QProcess xserver;
    if (!StartXServer(xserver, display))
        return 1;

    QDir(work.path()).mkpath(QStringLiteral("sound/home"));
    QDir(work.path()).mkpath(QStringLiteral("sound/runtime"));
    QFile::setPermissions(work.filePath(QStringLiteral("sound/runtime")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString socket = work.filePath(QStringLiteral("sound/native"));
    QProcess soundServer;
    QProcessEnvironment soundEnvironment = QProcessEnvironment::systemEnvironment();
    soundEnvironment.insert(QStringLiteral("HOME"), work.filePath(QStringLiteral("sound/home")));
    soundEnvironment.insert(QStringLiteral("XDG_RUNTIME_DIR"),
                            work.filePath(QStringLiteral("sound/runtime")));
    soundServer.setProcessEnvironment(soundEnvironment);
    soundServer.setStandardOutputFile(QProcess::nullDevice());
    soundServer.setStandardErrorFile(QProcess::nullDevice());
    soundServer.start(
        QStringLiteral("pulseaudio"),
        {QStringLiteral("-n"), QStringLiteral("--daemonize=no"),
         QStringLiteral("--exit-idle-time=-1"), QStringLiteral("-L"),
         QStringLiteral("module-null-sink sink_name=discard"), QStringLiteral("-L"),
         QStringLiteral("module-native-protocol-unix auth-anonymous=1 socket=") + socket});
    for (int wait = 0; wait < 100 && !QFile::exists(socket); ++wait)
        QThread::msleep(100);
    const QString server = QStringLiteral("unix:") + socket;
    SinkListener sink;
    if (!sink.Start(server)) {
        std::fprintf(stderr, "the sound server did not start\n");
        return 1;
    }

    qputenv("DISPLAY", display.toLatin1());
    XWindows windows;
    QProcess stress;
    if (load) {
        stress.start(QStringLiteral("stress-ng"),
                     {QStringLiteral("--cpu"), QStringLiteral("24"), QStringLiteral("--vm"),
                      QStringLiteral("4"), QStringLiteral("--vm-bytes"), QStringLiteral("256M"),
                      QStringLiteral("--hdd"), QStringLiteral("2"), QStringLiteral("--hdd-bytes"),
                      QStringLiteral("256M"), QStringLiteral("--timeout"), QStringLiteral("900")});
        QThread::sleep(5);
    }
    const QString loadBefore = LoadAverage();
    const QStringList mpvArguments = {QStringLiteral("--no-config"), QStringLiteral("--no-video"),
                                      QStringLiteral("--ao=pulse"), tone};
    // One run of each first, so that both start from a warm file cache.
    PlayOnce(program, {tone}, display, server, sink, &windows);
    PlayOnce(QStringLiteral("mpv"), mpvArguments, display, server, sink, nullptr);
    std::vector<double> sound, stall, mpv;
    int failed = 0;
    for (int i = 0; i < runs; ++i) {
        if (const auto run = PlayOnce(program, {tone}, display, server, sink, &windows)) {
            sound.push_back(run->SoundMs);
            stall.push_back(run->StallMs);
        } else {
            ++failed;
        }
        if (const auto run =
                PlayOnce(QStringLiteral("mpv"), mpvArguments, display, server, sink, nullptr))
            mpv.push_back(run->SoundMs);
        else
            ++failed;
    }
    std::vector<double> idleSound, idleStall, demandSound, demandStall;
    for (int i = 0; i < runs; ++i) {
        if (const auto run = PlayInChild(QStringLiteral("idle"), tone, server, sink)) {
            idleSound.push_back(run->SoundMs);
            idleStall.push_back(run->StallMs);
        } else {
            ++failed;
        }
        if (const auto run = PlayInChild(QStringLiteral("demand"), tone, server, sink)) {
            demandSound.push_back(run->SoundMs);
            demandStall.push_back(run->StallMs);
        } else {
            ++failed;
        }
    }
    const QString loadAfter = LoadAverage();
    if (load) {
        stress.terminate();
        stress.waitForFinished();
    }
    soundServer.terminate();
    soundServer.waitForFinished();
    xserver.terminate();
    xserver.waitForFinished();

    const auto worst = [](const std::vector<double>& values) {
        return values.empty() ? 0.0 : *std::max_element(values.begin(), values.end());
    };
    std::printf("load average %s before, %s after%s; %d runs, %d failed\n", qPrintable(loadBefore),
                qPrintable(loadAfter), load ? " (stress-ng)" : "", runs, failed);
    std::printf("start to first sound, median / worst (ms): program %.0f / %.0f, mpv %.0f / %.0f\n",
                Median(sound), worst(sound), Median(mpv), worst(mpv));
    std::printf("program's longest stall, median / worst (ms): %.0f / %.0f\n", Median(stall),
                worst(stall));
    std::printf("in a running program, file put to first sound, median / worst (ms): "
                "prepared while idle %.0f / %.0f, nothing prepared %.0f / %.0f\n",
                Median(idleSound), worst(idleSound), Median(demandSound), worst(demandSound));
    std::printf("  longest stall, median / worst (ms): prepared while idle %.0f / %.0f, "
                "nothing prepared %.0f / %.0f\n",
                Median(idleStall), worst(idleStall), Median(demandStall), worst(demandStall));
    return failed == 0 ? 0 : 1;
}
