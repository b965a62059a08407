// PictList.INI as found on disk: loading never crashes, the list's own
// edits keep it consistent, and a saved list loads back as it was.
#include "web/PictureAddressList.h"
#include "FuzzSupport.h"

FUZZ_TARGET_NEEDS(FuzzQt::Core)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const QString path = ScratchPath(QStringLiteral("PictList.INI"));
    PutFile(path, InputBytes(data, size));
    PictureAddressList list;
    FUZZ_CHECK(!list.Load(path));
    if (!list.Entries.isEmpty()) {
        // Each edit on an entry picked by the data: selection stays in range.
        list.Selected = static_cast<int>(size % static_cast<size_t>(list.Entries.size()));
        list.MoveUp();
        list.MoveDown();
        FUZZ_CHECK(list.Selected >= -1 && list.Selected < list.Entries.size());
        list.AddOpened(list.Entries.constLast());
        list.RemoveFirstTrimmed(list.Entries.constFirst());
        list.DeleteSelected();
        FUZZ_CHECK(list.Selected >= -1 && list.Selected < list.Entries.size());
    }
    FUZZ_CHECK(!list.Save(path));
    PictureAddressList again;
    FUZZ_CHECK(!again.Load(path));
    if (ReadsBackWhole(list.Entries))
        FUZZ_CHECK(again.Entries == list.Entries);
    return 0;
}
