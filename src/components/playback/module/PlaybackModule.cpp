// The media back end as a module the program loads with the first file
// played.

#include <QtGlobal>

#include "components/playback/QtPlayback.h"

extern "C" Q_DECL_EXPORT PlaybackFactory* LumivexPlayback()
{
    return &LinkedPlayback();
}
