/*
 * Holds the volume and mute apart from any back end and emits Changed only when a stored value
 * really changes.
 */
#include "components/media/SoundLevel.h"

#include <QtGlobal>

#include "components/media/PlaybackBackEnd.h"

void SoundLevel::SetVolume(float volume)
{
    volume = qBound(0.0F, volume, 1.0F);
    // qFuzzyCompare is unreliable near zero, so both sides are shifted by 1.
    if (qFuzzyCompare(volume + 1.0F, volume_ + 1.0F))
        return;
    volume_ = volume;
    emit Changed();
}

void SoundLevel::SetMuted(bool muted)
{
    if (muted == muted_)
        return;
    muted_ = muted;
    emit Changed();
}

void SoundLevel::ApplyTo(PlaybackBackEnd& backEnd) const
{
    backEnd.SetVolume(volume_);
    backEnd.SetMuted(muted_);
}
