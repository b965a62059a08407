#pragma once

#include <QString>
#include <memory>

#include "media/MediaPorts.h"

class CdPlayer;
class SoundLevel;

// The program's audio CD: PlayCDTrack and StopCD over the CD player.
//
// The track is the one the path names (its extension decides: CDA plays,
// DAT opens nothing, as no DAT device exists here). A track that cannot be
// played gets a message naming it. CDPlaying is set on entering the CD
// steps, even when the track then fails, and cleared by StopCD.
class CDAudio : public CDAudioPort
{
public:
    // music: the music player's output, whose volume and mute the CD takes.
    explicit CDAudio(SoundLevel* music = nullptr);
    ~CDAudio() override;

    void PlayCDTrack(const QString& path) override;
    void StopCD() override;
    bool CDPlaying() const override { return playing_; }

    CdPlayer& Player() { return *player_; }

private:
    std::unique_ptr<CdPlayer> player_;
    bool playing_ = false;
    QString track_; // the track last asked for
};
