// Our reader of FlashPix pictures: the compound file, its property sets and tiles. A
// picture read keeps to the size limits. (The image plugins decode tiles and
// fax rows: an offscreen Gui.)
#include "components/pictures/FlashPix.h"
#include "FuzzSupport.h"
#include "components/pictures/PictureDecoder.h"

FUZZ_TARGET_NEEDS(FuzzQt::Gui)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const RasterPicture picture = ReadFlashPixPicture(InputBytes(data, size));
    FUZZ_CHECK(!picture.Ok() || (picture.Image.width() <= DecodeLimits::MaxSide &&
                                 picture.Image.height() <= DecodeLimits::MaxSide));
    return 0;
}
