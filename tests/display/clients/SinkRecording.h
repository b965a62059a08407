#pragma once

#include <QByteArray>
#include <QList>
#include <QProcess>
#include <QString>

// What reaches the discarding sink of a NullSoundServer, recorded from its
// monitor by the server's own recorder (parec) as 16-bit mono samples, so
// that a test hears what a listener would: every sample the players' sound
// output dropped or delayed shows in the recording.
class SinkRecording
{
public:
    static constexpr int kRate = 16000;

    SinkRecording() = default;
    ~SinkRecording();
    SinkRecording(const SinkRecording&) = delete;
    SinkRecording& operator=(const SinkRecording&) = delete;

    // Starts recording from the server this process's players use now
    // (PULSE_SERVER); true once the first samples have arrived.
    bool Start();
    // Stops, and returns everything recorded since Start.
    QByteArray Stop();
    // What has arrived so far, while the event loop runs.
    const QByteArray& Recorded() const { return samples_; }

private:
    QProcess recorder_;
    QByteArray samples_;
};

// Writes a mono 16-bit WAV file at 44.1 kHz: one sine tone of toneMs for
// each entry of toneHz, one after another.
bool WriteToneWav(const QString& path, const QList<int>& toneHz, int toneMs);

// The index of the first sample from from on in a recording (as
// SinkRecording returns it) that is louder than silence, or -1.
qsizetype FirstSoundAt(const QByteArray& recording, qsizetype from = 0);

// Checks a recording (as SinkRecording returns it) for the tones toneHz,
// each toneMs long: empty when every tone was heard, in that order, for
// all of its length but the slack at its edges; otherwise what was heard
// of each, for the failure message.
QString TonesNotHeardWhole(const QByteArray& recording, const QList<int>& toneHz, int toneMs);
