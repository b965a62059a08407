// A favourite list as found on disk: reading never crashes, and the entries
// read write back and read again as the same entries.
#include "FuzzSupport.h"
#include "finding/FavoriteListFiles.h"

FUZZ_TARGET_NEEDS(FuzzQt::Core)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const QString path = ScratchPath(QStringLiteral("Fuzz.FLST"));
    PutFile(path, InputBytes(data, size));
    const FavoriteListContents read = ReadFavoriteList(path);
    FUZZ_CHECK(!read.Error);
    FUZZ_CHECK(!WriteFavoriteList(path, read.Entries));
    if (ReadsBackWhole(read.Entries))
        FUZZ_CHECK(ReadFavoriteList(path).Entries == read.Entries);
    return 0;
}
