// A play list as found on disk: reading never crashes, and the entries read
// write back and read again as the same entries.
#include "FuzzSupport.h"
#include "media/PlayListFiles.h"

FUZZ_TARGET_NEEDS(FuzzQt::Core)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const QString path = ScratchPath(QStringLiteral("Fuzz.PLST"));
    PutFile(path, InputBytes(data, size));
    const PlayListContents read = ReadPlayList(path);
    FUZZ_CHECK(!read.Error);
    FUZZ_CHECK(!WritePlayList(path, read.Entries));
    if (ReadsBackWhole(read.Entries))
        FUZZ_CHECK(ReadPlayList(path).Entries == read.Entries);
    return 0;
}
