#pragma once

#include <QSize>
#include <QString>

// What the player procedures drive. The main window hands them its two
// media players through PlayerPort; tests hand them doubles.

// One media player (components/media/MediaPlayer behind it in the program).
class PlayerPort
{
public:
    virtual ~PlayerPort() = default;
    virtual QString MediaFileName() const = 0;
    virtual void SetMediaFileName(const QString& fileName) = 0;
    virtual void SetAutoStart(bool on) = 0;
    virtual bool AutoStart() const = 0;
    virtual void PlayMedia() = 0;
    virtual void PauseMedia() = 0;
    virtual void StopMedia() = 0;
    virtual int PlayState() const = 0;
    // Why the file could not be played; empty when nothing went wrong.
    virtual QString FailureText() const { return {}; }
    virtual void SetShowControlBar(bool on) = 0;
    virtual void SetShowVolumeControls(bool on) = 0;
    virtual void SetShowPositionTracker(bool on) = 0;
    virtual void SetShowStatusBar(bool on) = 0;
    virtual void SetShowDisplayPanel(bool on) = 0;
    // The size the player takes for its file and display parts, in twips.
    virtual QSize SizeTwips() const = 0;
};

// Audio CD tracks: CDAudio in the program, NoCDAudio where none may play.
class CDAudioPort
{
public:
    virtual ~CDAudioPort() = default;
    // Plays the CD track a DAT or CDA file stands for.
    virtual void PlayCDTrack(const QString& path) = 0;
    // Stops and closes the CD; harmless when none plays.
    virtual void StopCD() = 0;
    virtual bool CDPlaying() const = 0;
};

class NoCDAudio : public CDAudioPort
{
public:
    void PlayCDTrack(const QString&) override {}
    void StopCD() override {}
    bool CDPlaying() const override { return false; }
};
