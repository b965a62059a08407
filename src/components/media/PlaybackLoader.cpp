#include "components/media/PlaybackBackEnd.h"
#include "components/web/ProgramModules.h"

namespace {

// Made on first use: a test's linked back end is handed over before main.
ModuleFactory<PlaybackFactory>& PlaybackModule()
{
    static ModuleFactory<PlaybackFactory> module(
        kPlaybackModule, kPlaybackEntry,
        QStringLiteral("The media back end could not be loaded: "));
    return module;
}

} // namespace

void UsePlayback(PlaybackFactory* factory)
{
    PlaybackModule().UseLinked(factory);
}

void UsePlaybackModule(const QString& path)
{
    PlaybackModule().UsePath(path);
}

PlaybackFactory* Playback(QString* error)
{
    return PlaybackModule().Get(error);
}
