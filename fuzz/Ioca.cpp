// Our reader of IOCA pictures: the document fields, the image segment and its fax-coded rows. A
// picture read keeps to the size limits. (The image plugins decode tiles and
// fax rows: an offscreen Gui.)
#include "components/pictures/Ioca.h"
#include "FuzzSupport.h"
#include "components/pictures/PictureDecoder.h"

FUZZ_TARGET_NEEDS(FuzzQt::Gui)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const RasterPicture picture = ReadIocaPicture(InputBytes(data, size));
    FUZZ_CHECK(!picture.Ok() || (picture.Image.width() <= DecodeLimits::MaxSide &&
                                 picture.Image.height() <= DecodeLimits::MaxSide));
    return 0;
}
