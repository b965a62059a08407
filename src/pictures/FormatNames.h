#pragma once

#include <QString>

#include "components/pictures/PictureDecoder.h"

// The names of the picture format codes, as the properties window and the
// conversion's Save dialog show them.

// The name of a format code; "Unknown format" for a code without one.
QString GetFormatName(int formatCode);

// The format code of a picture format the program reads. upperExt tells
// the formats that arrive unwrapped from a container (an animated cursor
// holds icons, a clipboard file a bitmap). 0 when it has none.
int FormatCodeOf(PictureFormat format, const QString& upperExt = {});
