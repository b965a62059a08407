#include "components/media/PlaybackBackEnd.h"

// The interface's meta-object on its own, so that a back end built on it
// takes nothing else of this library.
#include "moc_PlaybackBackEnd.cpp"
