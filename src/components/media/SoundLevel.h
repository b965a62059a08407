#pragma once

#include <QObject>

class PlaybackBackEnd;

// A player's volume and mute as the user sets them. It is there before any
// back end is made, which takes it when made and follows its changes; the
// CD player follows the music player's.
class SoundLevel : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    float Volume() const { return volume_; } // 0 to 1
    bool Muted() const { return muted_; }
    void SetVolume(float volume);
    void SetMuted(bool muted);
    // Gives backEnd this volume and mute.
    void ApplyTo(PlaybackBackEnd& backEnd) const;

signals:
    void Changed();

private:
    float volume_ = 1.0F;
    bool muted_ = false;
};
