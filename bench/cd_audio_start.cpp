// How soon a CD track starts: from CdPlayer::Play on a generated BIN/CUE
// disc (three 20-second tracks) to the player's media buffered, against
// the same sound played from a WAV file, the floor. Each is measured in
// turn, the median of the runs printed; the CD should be within 1.5 times
// the floor.
//
//   build-bench/bench/cd_audio_start [--runs=N]

#include <QApplication>
#include <QAudioOutput>
#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QMediaPlayer>
#include <QTemporaryDir>
#include <QUrl>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "components/cd/CdAudioStream.h"
#include "components/cd/CdPlayer.h"
#include "components/media/PlaybackBackEnd.h"
#include "components/playback/QtPlayback.h"
#include "fakes/CdImage.h"
#include "shared/CdTrackPaths.h"

namespace {

constexpr int kTrackSectors = 20 * 75;

// Milliseconds until player reports its media buffered, or -1.
double UntilBuffered(QMediaPlayer& player, const std::function<void()>& start)
{
    QElapsedTimer clock;
    bool buffered = false;
    const QMetaObject::Connection watch = QObject::connect(
        &player, &QMediaPlayer::mediaStatusChanged, [&](QMediaPlayer::MediaStatus status) {
            if (status == QMediaPlayer::BufferedMedia)
                buffered = true;
        });
    clock.start();
    start();
    while (!buffered && clock.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    const double ms = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    QObject::disconnect(watch);
    return buffered ? ms : -1;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    UsePlayback(&LinkedPlayback());
    int runs = 15;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--runs=", 7) == 0)
            runs = std::atoi(argv[i] + 7);
    }

    QTemporaryDir dir;
    const CdImage image = WriteCdImage(dir.path(), {440, 660, 880}, kTrackSectors);
    // The floor: tracks 2 and 3 as one WAV file, what the CD player serves.
    const QByteArray pcm = image.Tracks[1] + image.Tracks[2];
    QFile wav(dir.path() + QStringLiteral("/floor.wav"));
    if (!wav.open(QIODevice::WriteOnly))
        return 1;
    wav.write(CdAudioStream::WavHeader(pcm.size()) + pcm);
    wav.close();

    CdPlayer cd;
    // The CD player's back end is made with its first track.
    cd.Play(CdTrackPath(image.CuePath, 2));
    cd.Stop();
    QMediaPlayer* cdBackEnd = cd.Player() ? cd.Player()->findChild<QMediaPlayer*>() : nullptr;
    if (!cdBackEnd)
        return 1;
    QMediaPlayer file;
    QAudioOutput output;
    file.setAudioOutput(&output);
    // The same bytes from memory through a QIODevice, as the CD is served:
    // what the device path itself costs.
    const QByteArray wavBytes = CdAudioStream::WavHeader(pcm.size()) + pcm;
    std::vector<double> playCallTimes;
    std::vector<double> cdTimes;
    std::vector<double> fileTimes;
    std::vector<double> memoryTimes;
    for (int run = 0; run < runs; ++run) {
        double playCallMs = 0;
        const double cdMs = UntilBuffered(*cdBackEnd, [&] {
            QElapsedTimer call;
            call.start();
            cd.Play(CdTrackPath(image.CuePath, 2));
            playCallMs = static_cast<double>(call.nsecsElapsed()) / 1e6;
        });
        cd.Stop();
        const double fileMs = UntilBuffered(file, [&] {
            file.setSource(QUrl::fromLocalFile(wav.fileName()));
            file.play();
        });
        file.stop();
        file.setSource(QUrl());
        QBuffer memory;
        memory.setData(wavBytes);
        memory.open(QIODevice::ReadOnly);
        const double memoryMs = UntilBuffered(file, [&] {
            file.setSourceDevice(&memory, QUrl(QStringLiteral("memory.wav")));
            file.play();
        });
        file.stop();
        file.setSourceDevice(nullptr);
        // The first run warms the back end up for both.
        if (run == 0)
            continue;
        playCallTimes.push_back(playCallMs);
        cdTimes.push_back(cdMs);
        fileTimes.push_back(fileMs);
        memoryTimes.push_back(memoryMs);
    }
    const double cdMedian = Median(cdTimes);
    const double fileMedian = Median(fileTimes);
    const double memoryMedian = Median(memoryTimes);
    std::printf("runs %zu\nCD track to buffered: median %.1f ms (of which in Play: %.1f ms)\n"
                "WAV file to buffered: median %.1f ms\n"
                "WAV bytes from memory through a QIODevice: median %.1f ms\n"
                "ratio CD / WAV file: %.2f (goal at most 1.5)\n"
                "ratio CD / WAV bytes through a QIODevice: %.2f\n",
                cdTimes.size(), cdMedian, Median(playCallTimes), fileMedian, memoryMedian,
                fileMedian > 0 ? cdMedian / fileMedian : 0,
                memoryMedian > 0 ? cdMedian / memoryMedian : 0);
    return 0;
}
