/*
 * Plays by index: a single-shot timer runs for the current frame's delay, and its timeout calls
 * Advance, which moves on, starts the timer again and announces the frame. Pictures are not held
 * here.
 */
#include "components/pictures/AnimationPlayer.h"

#include <algorithm>

#include "components/pictures/AnimatedPicture.h"

AnimationPlayer::AnimationPlayer(QObject* parent) : QObject(parent)
{
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &AnimationPlayer::Advance);
}

void AnimationPlayer::SetFrames(const QList<int>& delaysMs, int current)
{
    Stop();
    delays_ = delaysMs;
    // The empty list is handled apart, as clamping to an upper bound of -1 would be undefined.
    current_ = delays_.isEmpty() ? 0 : std::clamp(current, 0, FrameCount() - 1);
}

int AnimationPlayer::CurrentDelayMs() const
{
    if (delays_.isEmpty())
        return 0;
    return std::clamp(delays_.at(current_), ShortestDelayMs, kLongestFrameDelayMs);
}

void AnimationPlayer::Start()
{
    if (FrameCount() < 2)
        return;
    ScheduleCurrent();
}

void AnimationPlayer::Stop()
{
    timer_.stop();
}

void AnimationPlayer::Advance()
{
    if (FrameCount() < 2)
        return;
    // A single-shot timer is already inactive when its timeout arrives, so the sender tells a tick
    // from a call by hand, which must not start playing.
    const bool wasPlaying = Playing() || sender() == &timer_;
    if (current_ == FrameCount() - 1 && !looping_) {
        Stop();
        emit Finished();
        return;
    }
    current_ = current_ == FrameCount() - 1 ? 0 : current_ + 1;
    // Scheduled first: whoever handles the change may stop the player.
    if (wasPlaying)
        ScheduleCurrent();
    emit FrameChanged(current_);
}

void AnimationPlayer::ScheduleCurrent()
{
    timer_.start(CurrentDelayMs());
}
