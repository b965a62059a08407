#pragma once

#include <QList>
#include <QObject>
#include <QTimer>

// Steps through the frames of an animation, each for its own time, and
// says which frame is to be shown; what shows it is the owner's affair. It
// plays from the frame it stands on, and at the last frame starts again
// when looping, else stops there.
class AnimationPlayer : public QObject
{
    Q_OBJECT

public:
    // The shortest time a frame shows: a delay of 0 still lets the program
    // breathe.
    static constexpr int ShortestDelayMs = 10;

    explicit AnimationPlayer(QObject* parent = nullptr);

    // The frames' delays in milliseconds, one a frame; stops, and stands on
    // frame `current`.
    void SetFrames(const QList<int>& delaysMs, int current = 0);
    int FrameCount() const { return static_cast<int>(delays_.size()); }
    int CurrentFrame() const { return current_; }
    // How long the current frame shows.
    int CurrentDelayMs() const;

    void SetLooping(bool on) { looping_ = on; }
    bool Looping() const { return looping_; }

    // Plays from the current frame; nothing to play with fewer than two
    // frames.
    void Start();
    void Stop();
    bool Playing() const { return timer_.isActive(); }

    // The current frame's time is up: the next frame (the first after the
    // last when looping). The timer calls it; tests may too.
    void Advance();

signals:
    void FrameChanged(int frame);
    // The last frame was reached without looping.
    void Finished();

private:
    void ScheduleCurrent();

    QTimer timer_;
    QList<int> delays_;
    int current_ = 0;
    bool looping_ = true;
};
