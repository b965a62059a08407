#pragma once

#include "shared/OptionsRecord.h"

// Keeps a stored window on a usable part of the screen: too small a height
// or width gets the default, an edge too far right, too low or off the
// top-left gets a fixed position, and a height or width beyond the screen's
// free area (given in twips; 0 when unknown) shrinks to it, so a damaged
// Options.INI cannot map a window larger than the screen. All values in twips.
void ClampWindowGeometry(OptionsRecord& options, int freeWidthTwips, int freeHeightTwips);
