// The imaging engine's decoder, for every allowed format: the content picks
// the format, and the first byte the name and what is asked (FuzzInputs.h).
// Nothing crashes, and a decoded picture keeps to the limits.
#include <QImage>

#include "FuzzInputs.h"
#include "FuzzSupport.h"

FUZZ_TARGET_NEEDS(FuzzQt::Gui)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray input = InputBytes(data, size);
    const DecodedPicture picture = DecodeFuzzInput(input);
    if (picture.Ok() && !input.isEmpty()) {
        FUZZ_CHECK(!picture.Image.isNull());
        FUZZ_CHECK(picture.Image.width() <= DecodeLimits::MaxSide &&
                   picture.Image.height() <= DecodeLimits::MaxSide);
        FUZZ_CHECK(picture.Frames.size() <= DecodeLimits::MaxPages);
    }
    (void)ExifUpright(ExifOfFile(input.mid(1)));
    return 0;
}
