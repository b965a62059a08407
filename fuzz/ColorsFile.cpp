// Colors.INI as found on disk: reading never crashes, and the colours read
// save and read back unchanged.
#include "frame/ColorsFile.h"
#include "FuzzSupport.h"

FUZZ_TARGET_NEEDS(FuzzQt::Core)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const QString path = ScratchPath(QStringLiteral("Colors.INI"));
    PutFile(path, InputBytes(data, size));
    ColorScheme scheme;
    SetDefaultColors(scheme);
    ReadColorsFile(scheme, path);
    if (SaveColors(scheme, path)) {
        ColorScheme again;
        SetDefaultColors(again);
        ReadColorsFile(again, path);
        FUZZ_CHECK(again == scheme);
    }
    return 0;
}
