#pragma once

#include <QString>

#include "shared/ColorScheme.h"

// Colors.INI: one line ended by CR LF holding the thirty stored colours in
// 14-column zones, system colours as negative numbers. The read-only pair is
// not in the file.

// Reads the first thirty numbers of the file at filePath into positions 1 to
// 30 of scheme and reports failures itself: a missing file leaves scheme as
// it was; any other failure keeps the positions read before it.
void ReadColorsFile(ColorScheme& scheme, const QString& filePath);

// Replaces the file at filePath with positions 1 to 30 of scheme. On failure
// shows the error, leaves the old file as it was and returns false.
bool SaveColors(const ColorScheme& scheme, const QString& filePath);
