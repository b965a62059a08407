#include "SinkRecording.h"

#include <QSaveFile>
#include <QStandardPaths>
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "support/EventLoopHelpers.h"
#include "support/MediaFiles.h"

namespace {

// 50 ms: tones 100 Hz apart fall in bins of their own.
constexpr int kWindow = SinkRecording::kRate / 20;
constexpr int kWindowMs = 50;
// A window straddling a tone's start or end, the resampler's ramp and the
// sink's rounding take less than this of each tone.
constexpr int kSlackMs = 150;

// The share of the window's energy that lies in one frequency (Goertzel),
// from 0 to 1.
double ShareAt(const qint16* samples, int count, int hz, double energy)
{
    const double coefficient = 2.0 * std::cos(2.0 * M_PI * hz / SinkRecording::kRate);
    double previous = 0;
    double beforePrevious = 0;
    for (int i = 0; i < count; ++i) {
        const double current = samples[i] + coefficient * previous - beforePrevious;
        beforePrevious = previous;
        previous = current;
    }
    const double power = previous * previous + beforePrevious * beforePrevious -
                         coefficient * previous * beforePrevious;
    return 2.0 * power / (count * energy);
}

} // namespace

SinkRecording::~SinkRecording()
{
    if (recorder_.state() != QProcess::NotRunning) {
        recorder_.kill();
        recorder_.waitForFinished(5000);
    }
}

bool SinkRecording::Start()
{
    const QString program = QStandardPaths::findExecutable(QStringLiteral("parec"));
    if (program.isEmpty())
        return false;
    samples_.clear();
    QObject::connect(&recorder_, &QProcess::readyReadStandardOutput, &recorder_,
                     [this] { samples_ += recorder_.readAllStandardOutput(); });
    recorder_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    recorder_.start(program,
                    {QStringLiteral("--device=discard.monitor"), QStringLiteral("--raw"),
                     QStringLiteral("--format=s16le"), QStringLiteral("--channels=1"),
                     QStringLiteral("--rate=%1").arg(kRate), QStringLiteral("--latency-msec=20")});
    // The monitor sends the sink's silence while nothing plays: the first
    // bytes say the recorder is connected.
    return recorder_.waitForStarted(10000) &&
           WaitFor([this] { return !samples_.isEmpty(); }, 20000);
}

QByteArray SinkRecording::Stop()
{
    // What the server still holds for the recorder arrives before it ends.
    const qsizetype wanted = samples_.size() + kRate / 5 * 2;
    WaitFor([&] { return samples_.size() >= wanted; }, 5000);
    recorder_.disconnect();
    recorder_.terminate();
    recorder_.waitForFinished(5000);
    samples_ += recorder_.readAllStandardOutput();
    return samples_;
}

bool WriteToneWav(const QString& path, const QList<int>& toneHz, int toneMs)
{
    const QByteArray wav = TonesWav(toneHz, toneMs, 44100, 12000);
    QSaveFile file(path);
    file.setDirectWriteFallback(false);
    return file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) &&
           file.write(wav) == wav.size() && file.commit();
}

qsizetype FirstSoundAt(const QByteArray& recording, qsizetype from)
{
    const auto* samples = reinterpret_cast<const qint16*>(recording.constData());
    const qsizetype count = recording.size() / 2;
    // Above about 3 % of full scale: the resampler's ripple and dither stay
    // below.
    for (qsizetype i = std::max<qsizetype>(from, 0); i < count; ++i)
        if (std::abs(samples[i]) > 1000)
            return i;
    return -1;
}

QString TonesNotHeardWhole(const QByteArray& recording, const QList<int>& toneHz, int toneMs)
{
    const auto* samples = reinterpret_cast<const qint16*>(recording.constData());
    const qsizetype windows = recording.size() / 2 / kWindow;
    QList<int> heardMs(toneHz.size(), 0);
    QList<qsizetype> firstWindow(toneHz.size(), -1);
    for (qsizetype w = 0; w < windows; ++w) {
        const qint16* window = samples + w * kWindow;
        double energy = 0;
        for (int i = 0; i < kWindow; ++i)
            energy += static_cast<double>(window[i]) * window[i];
        // Below about 1 % of full scale is silence.
        if (energy / kWindow < 330.0 * 330.0)
            continue;
        for (qsizetype t = 0; t < toneHz.size(); ++t) {
            if (ShareAt(window, kWindow, toneHz[t], energy) > 0.6) {
                heardMs[t] += kWindowMs;
                if (firstWindow[t] < 0)
                    firstWindow[t] = w;
                break;
            }
        }
    }
    bool whole = true;
    for (qsizetype t = 0; t < toneHz.size(); ++t) {
        whole = whole && heardMs[t] >= toneMs - kSlackMs;
        if (t > 0)
            whole = whole && firstWindow[t] > firstWindow[t - 1];
    }
    if (whole)
        return {};
    QStringList heard;
    for (qsizetype t = 0; t < toneHz.size(); ++t)
        heard << QStringLiteral("%1 Hz: %2 ms from %3 ms")
                     .arg(toneHz[t])
                     .arg(heardMs[t])
                     .arg(firstWindow[t] * kWindowMs);
    return QStringLiteral("of %1 ms tones, %2 s recorded, heard %3")
        .arg(toneMs)
        .arg(static_cast<double>(recording.size()) / 2 / SinkRecording::kRate, 0, 'f', 1)
        .arg(heard.join(QStringLiteral("; ")));
}
