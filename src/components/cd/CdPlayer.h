#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class CdAudioStream;
class PlaybackBackEnd;
class SoundLevel;

// Plays audio CD tracks, as a CD player does: from the chosen track on to
// the end of the disc. It has no window; a media back end (PlaybackBackEnd.h),
// made when a track is first played, plays a CdAudioStream of the disc.
//
// A track is named by a CD track path ("cdda:///dev/sr0/Track03.cda",
// whose device is a listed drive or a .cue image) or by a file with the
// extension CDA named TrackNN, which plays track NN of the first drive
// holding an audio disc. Play gives the reason a track cannot be played,
// empty when it plays; nothing is held open after a failure. Before the
// media back end is prepared (PreparePlayback), the track starts once it
// is: Player() stays null until then, and a back end that then cannot be
// loaded is reported by CannotPlay.
class CdPlayer : public QObject
{
    Q_OBJECT

public:
    explicit CdPlayer(QObject* parent = nullptr);
    ~CdPlayer() override;

    QString Play(const QString& trackPath);
    // Stops, cancels the reading and lets the disc go; returns at once and
    // does nothing when idle.
    void Stop();
    bool IsPlaying() const { return stream_ != nullptr; }

    // Takes the volume and mute of level, now and whenever they change.
    void FollowOutput(SoundLevel* level);

    // Null before a track was first played.
    PlaybackBackEnd* Player() const { return player_; }
    CdAudioStream* Stream() const { return stream_; }

signals:
    // The play ended by itself: the disc ran out, or could no longer be
    // read (failed).
    void Finished(bool failed);
    // A track Play accepted could not start once the back end was ready;
    // problem says why, as Play's answer does.
    void CannotPlay(const QString& problem);

private:
    QString Start(const QString& device, int track);
    QString PlayStream();
    void End(bool failed);
    bool MakeBackEnd(QString* error);
    void TakeSoundLevel();

    PlaybackBackEnd* player_ = nullptr;
    CdAudioStream* stream_ = nullptr;
    QPointer<SoundLevel> followed_;
};
