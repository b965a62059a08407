// An Internet shortcut from any program: reading never crashes, and the
// only address it gives is a web page with a host.
#include "web/InternetShortcut.h"
#include "FuzzSupport.h"

FUZZ_TARGET_NEEDS(FuzzQt::Core)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const QString path = ScratchPath(QStringLiteral("Page.URL"));
    PutFile(path, InputBytes(data, size));
    const ShortcutReadResult read = ReadInternetShortcut(path);
    if (read.Address) {
        const QString scheme = read.Address->scheme();
        FUZZ_CHECK(scheme == QStringLiteral("http") || scheme == QStringLiteral("https"));
        FUZZ_CHECK(!read.Address->host().isEmpty());
    }
    return 0;
}
