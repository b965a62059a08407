// Options.INI as found on disk: reading never crashes, and what was read
// saves and reads back to the same options.
#include "frame/OptionsFile.h"
#include "FuzzSupport.h"

FUZZ_TARGET_NEEDS(FuzzQt::Core)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const QString path = ScratchPath(QStringLiteral("Options.INI"));
    PutFile(path, InputBytes(data, size));
    OptionsRecord options;
    SetDefaultOptions(options, QStringLiteral("/program"));
    ReadOptionsFile(options, path);
    if (SaveOptions(options, path)) {
        OptionsRecord again;
        SetDefaultOptions(again, QStringLiteral("/elsewhere"));
        ReadOptionsFile(again, path);
        FUZZ_CHECK(again == options);
    }
    return 0;
}
