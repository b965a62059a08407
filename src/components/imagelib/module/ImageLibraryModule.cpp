// The image library as a module the program loads with the first picture
// that needs it.

#include <QtGlobal>

#include "components/imagelib/MagickImageLibrary.h"

extern "C" Q_DECL_EXPORT ImageLibrary* LumivexImageLibrary()
{
    return &LinkedImageLibrary();
}
