/*
 * Stands in for the players and the CD drive when the media procedures are tested: getters answer
 * from plain members, while file puts, play, pause, stop and the CD calls append a line to the
 * log. The doubles hold only a reference to that log, so the test must declare it before them and
 * keep it alive as long as they are.
 */
#pragma once

#include <QMap>
#include <QStringList>

#include "media/MediaProcedures.h"

// Doubles of the two players and the CD drive that write every call into
// one shared log, so tests can check the order of steps across them.

class FakePlayer : public PlayerPort
{
public:
    // The name starts each log line, as in "video.play", so two players can share one log.
    FakePlayer(QString name, QStringList& log) : name_(std::move(name)), log_(log) {}

    QString MediaFileName() const override { return fileName_; }
    void SetMediaFileName(const QString& fileName) override
    {
        fileName_ = fileName;
        log_.append(name_ + QStringLiteral(".put ") + fileName);
    }
    // Settings are stored without a log line, so they do not show up in the steps a test expects.
    void SetAutoStart(bool on) override { autoStart_ = on; }
    bool AutoStart() const override { return autoStart_; }
    void PlayMedia() override { log_.append(name_ + QStringLiteral(".play")); }
    void PauseMedia() override { log_.append(name_ + QStringLiteral(".pause")); }
    void StopMedia() override { log_.append(name_ + QStringLiteral(".stop")); }
    int PlayState() const override { return 0; }
    void SetShowControlBar(bool on) override { Parts[QStringLiteral("ControlBar")] = on; }
    void SetShowVolumeControls(bool on) override { Parts[QStringLiteral("Volume")] = on; }
    void SetShowPositionTracker(bool on) override { Parts[QStringLiteral("Tracker")] = on; }
    void SetShowStatusBar(bool on) override { Parts[QStringLiteral("Status")] = on; }
    void SetShowDisplayPanel(bool on) override { Parts[QStringLiteral("DisplayPanel")] = on; }
    QSize SizeTwips() const override { return Size; }

    // Open to tests for reading and presetting; value() gives false for a part that was not set.
    QMap<QString, bool> Parts;
    QSize Size; // invalid: the player keeps its place's size

private:
    QString name_;
    QStringList& log_;
    QString fileName_;
    bool autoStart_ = false;
};

class RecordingCD : public CDAudioPort
{
public:
    explicit RecordingCD(QStringList& log) : log_(log) {}
    void PlayCDTrack(const QString& path) override
    {
        playing_ = true;
        log_.append(QStringLiteral("PlayCDTrack ") + path);
    }
    void StopCD() override
    {
        playing_ = false;
        log_.append(QStringLiteral("StopCD"));
    }
    bool CDPlaying() const override { return playing_; }
    // Changes the state without logging, so a test can begin with a CD already playing.
    void SetPlaying(bool on) { playing_ = on; }

private:
    QStringList& log_;
    bool playing_ = false;
};
