// An M3U or ASX list from a file or a web server: every entry it gives is
// a local file or an http(s) address, never a list, and never too many.
#include "FuzzInputs.h"
#include "FuzzSupport.h"

FUZZ_TARGET_NEEDS(FuzzQt::Core)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const MediaListEntries list = ReadMediaListFuzzInput(InputBytes(data, size));
    FUZZ_CHECK(list.Entries.size() <= kMaxMediaListEntries);
    for (const QUrl& entry : list.Entries) {
        const QString scheme = entry.scheme();
        FUZZ_CHECK(entry.isLocalFile() || scheme == QStringLiteral("http") ||
                   scheme == QStringLiteral("https"));
        FUZZ_CHECK(!IsMediaListName(entry.toString()));
    }
    return 0;
}
