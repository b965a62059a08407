// Our reader of DICOM pictures: the elements walked up to the pixel data. A
// picture read keeps to the size limits.
#include "FuzzSupport.h"
#include "components/pictures/DicomPictures.h"
#include "components/pictures/PictureDecoder.h"

FUZZ_TARGET_NEEDS(FuzzQt::Core)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const RasterPicture picture = ReadDicomPicture(InputBytes(data, size));
    FUZZ_CHECK(!picture.Ok() || (picture.Image.width() <= DecodeLimits::MaxSide &&
                                 picture.Image.height() <= DecodeLimits::MaxSide));
    return 0;
}
