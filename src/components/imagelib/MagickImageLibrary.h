#pragma once

#include "components/pictures/ImageLibrary.h"

// The image library on Magick++, libtiff and libimagequant. The program
// loads it as the module tolvanex-imaging.so; tests and tools link it and
// hand it over with UseImageLibrary.

// The library, made on the first call: Magick++ is initialised then, with
// the program's resource limits set before anything can use it. Safe from
// any thread.
ImageLibrary& LinkedImageLibrary();
