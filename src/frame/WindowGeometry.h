#pragma once

#include "shared/OptionsRecord.h"

// Keeps a stored window on a usable part of the screen: too small a height
// or width gets the default, an edge too far right, too low or off the
// top-left gets a fixed position. All values in twips.
void ClampWindowGeometry(OptionsRecord& options);
