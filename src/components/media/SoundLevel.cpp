#include "components/media/SoundLevel.h"

#include <QtGlobal>

void SoundLevel::SetVolume(float volume)
{
    volume = qBound(0.0F, volume, 1.0F);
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
