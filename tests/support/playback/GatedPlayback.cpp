/*
 * Passes calls on to the linked factory, but Prepare first takes a permit, so each Prepare needs
 * its own Open.
 */
#include "support/playback/GatedPlayback.h"

#include "components/playback/QtPlayback.h"

GatedPlayback::GatedPlayback()
{
    UsePlayback(this, true);
}

GatedPlayback::~GatedPlayback()
{
    UsePlayback(&LinkedPlayback());
}

PlaybackBackEnd* GatedPlayback::MakePlayback(QObject* parent)
{
    return LinkedPlayback().MakePlayback(parent);
}

void GatedPlayback::Prepare()
{
    gate_.acquire();
    LinkedPlayback().Prepare();
}
