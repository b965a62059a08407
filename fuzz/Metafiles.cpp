// Our reader of enhanced metafiles, on the whole input: its records are
// played onto a picture, text included (hence a QGuiApplication). A picture
// read keeps to the size limits.
#include "FuzzSupport.h"
#include "components/pictures/MetafileReader.h"
#include "components/pictures/PictureDecoder.h"

FUZZ_TARGET_NEEDS(FuzzQt::Gui)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const RasterPicture picture = ReadEmfPicture(InputBytes(data, size));
    if (picture.Ok())
        FUZZ_CHECK(picture.Image.width() <= DecodeLimits::MaxSide &&
                   picture.Image.height() <= DecodeLimits::MaxSide);
    return 0;
}
