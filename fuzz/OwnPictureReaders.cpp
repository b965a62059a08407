// Our own picture readers, called directly (the decoder target reaches
// them too, but slower): MSP, GEM, IFF, MacPaint, FLIC, animated cursors,
// the preview of an EPS file and CUT with its palette file, the first byte
// picking one (FuzzInputs.h). A picture read keeps to the size limits.
#include "FuzzInputs.h"
#include "FuzzSupport.h"

FUZZ_TARGET_NEEDS(FuzzQt::Core)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    for (const QSize picture : ReadOwnPictureFuzzInput(InputBytes(data, size)))
        FUZZ_CHECK(picture.width() <= DecodeLimits::MaxSide &&
                   picture.height() <= DecodeLimits::MaxSide);
    return 0;
}
