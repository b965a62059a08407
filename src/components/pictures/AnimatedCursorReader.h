#pragma once

#include <QByteArray>

#include "components/pictures/AnimatedPicture.h"

// Animated cursors: a RIFF "ACON" file with a header ("anih": frame and
// step counts, the default rate in 60ths of a second), an optional rate per
// step ("rate"), an optional order of frames ("seq ") and the frames, one
// icon or cursor file each (LIST "fram" of "icon" chunks). Every count and
// offset is checked against the data before it is used; a damaged file
// gives an error and no frames.

// The bytes decoding all frames allocates, from the header and the icons'
// own headers; 0 when the bytes are no animated cursor.
qint64 AnimatedCursorDecodeEstimate(const QByteArray& bytes);

// Decodes every frame and gives them in the order of the steps, each with
// its rate.
DecodedAnimation ReadAnimatedCursor(const QByteArray& bytes);
