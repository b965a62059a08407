#pragma once

#include "components/media/PlaybackBackEnd.h"

// Qt Multimedia's side of PlaybackBackEnd.h: a QMediaPlayer with its sound
// output and, when asked, a widget drawing its pictures.

// The factory of these back ends. The module hands it out; a program that
// links the library gives it to UsePlayback.
PlaybackFactory& LinkedPlayback();
