#pragma once

#include <QSemaphore>

#include "components/media/PlaybackBackEnd.h"

// The linked back end, prepared off the interface thread only once the test
// opens the gate: the players wait for it as they wait for the module. The
// linked back end is in use again when it goes.
class GatedPlayback : public PlaybackFactory
{
public:
    GatedPlayback();
    ~GatedPlayback();
    GatedPlayback(const GatedPlayback&) = delete;
    GatedPlayback& operator=(const GatedPlayback&) = delete;

    PlaybackBackEnd* MakePlayback(QObject* parent) override;
    void Prepare() override;
    void Open() { gate_.release(); }

private:
    QSemaphore gate_;
};
