#pragma once

#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>

#include "media/MediaPorts.h"

// A media player double that keeps a play state as the program's player
// does: a file put is opened (0, stopped) or, when it is one of the
// unplayable files, closes the player (6); Play starts an opened file (2),
// Pause and Stop move it to 1 and 0, and End() finishes it (0, then the end
// of the stream). Every change of state is reported, and only a change; a
// closed player stays closed on Play. Every call also goes into a log.
class FakeMediaPlayer : public PlayerPort
{
public:
    static constexpr int Stopped = 0;
    static constexpr int Paused = 1;
    static constexpr int Playing = 2;
    static constexpr int Closed = 6;

    FakeMediaPlayer(QString name, QStringList& log) : name_(std::move(name)), log_(log) {}

    // Files that cannot be played (missing, or not media).
    QSet<QString> Unplayable;
    // The player's events, wired as the program wires its player's.
    std::function<void(int oldState, int newState)> OnPlayStateChange;
    std::function<void()> OnEndOfStream;

    QString MediaFileName() const override { return fileName_; }
    void SetMediaFileName(const QString& fileName) override
    {
        fileName_ = fileName;
        log_.append(name_ + QStringLiteral(".put ") + fileName);
        SetState(Unplayable.contains(fileName) ? Closed : Stopped);
        if (autoStart_ && state_ != Closed)
            PlayMedia();
    }
    void SetAutoStart(bool on) override { autoStart_ = on; }
    bool AutoStart() const override { return autoStart_; }
    void PlayMedia() override
    {
        log_.append(name_ + QStringLiteral(".play"));
        if (state_ != Closed)
            SetState(Playing);
    }
    void PauseMedia() override
    {
        log_.append(name_ + QStringLiteral(".pause"));
        if (state_ == Playing)
            SetState(Paused);
    }
    void StopMedia() override
    {
        log_.append(name_ + QStringLiteral(".stop"));
        if (state_ != Closed)
            SetState(Stopped);
    }
    int PlayState() const override { return state_; }
    void SetShowControlBar(bool) override {}
    void SetShowVolumeControls(bool) override {}
    void SetShowPositionTracker(bool) override {}
    void SetShowStatusBar(bool) override {}
    void SetShowDisplayPanel(bool) override {}
    QSize SizeTwips() const override { return {}; }

    // The file playing reaches its end.
    void End()
    {
        if (state_ != Playing)
            return;
        SetState(Stopped);
        if (OnEndOfStream)
            OnEndOfStream();
    }

private:
    void SetState(int state)
    {
        if (state == state_)
            return;
        const int old = state_;
        state_ = state;
        if (OnPlayStateChange)
            OnPlayStateChange(old, state);
    }

    QString name_;
    QStringList& log_;
    QString fileName_;
    int state_ = Closed; // no file yet
    bool autoStart_ = false;
};
