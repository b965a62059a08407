// Animated cursors and clipboard files: unwrapping never reads outside the
// file and gives a wrapped picture no larger than the file.
#include "components/pictures/PictureContainers.h"
#include "FuzzSupport.h"

FUZZ_TARGET_NEEDS(FuzzQt::Core)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = InputBytes(data, size);
    (void)MayBePictureContainer(bytes.left(16));
    for (const std::optional<QByteArray>& inner :
         {FirstFrameOfAnimatedCursor(bytes), BitmapOfClipboardFile(bytes)}) {
        // A bitmap gains its 14-byte file header.
        if (inner)
            FUZZ_CHECK(inner->size() <= bytes.size() + 14);
    }
    (void)UnwrapPictureContainer(bytes);
    return 0;
}
