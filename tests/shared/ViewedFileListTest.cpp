#include <gtest/gtest.h>

#include "shared/services/ViewedFileList.h"

// A renamed file's entry takes the new path; where the new path is listed
// already, one entry stays and the selection keeps to the file it named.
TEST(ViewedFileList, ARenamedEntryTakesItsNewPathAndTheSelectionFollows)
{
    const struct
    {
        QStringList entries;
        int index;
        const char* from;
        const char* to;
        QStringList wantEntries;
        int wantIndex;
    } cases[] = {
        {{"a", "b", "c"}, 1, "b", "x", {"a", "x", "c"}, 1},
        {{"a", "b"}, 0, "z", "y", {"a", "b"}, 0}, // not listed
        // The new path listed after the old, before it, or selected.
        {{"a", "b", "c"}, 0, "a", "c", {"b", "c"}, 1},
        {{"c", "a", "b"}, 2, "b", "c", {"c", "a"}, 0},
        {{"a", "b", "c"}, 2, "a", "c", {"b", "c"}, 1},
        {{"a", "b", "c"}, 0, "c", "b", {"a", "b"}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " to " + c.to + " in " +
                     c.entries.join(' ').toStdString());
        ViewedFileList list;
        list.Entries = c.entries;
        list.ListIndex = c.index;
        list.Rename(QString::fromLatin1(c.from), QString::fromLatin1(c.to));
        EXPECT_EQ(list.Entries, c.wantEntries);
        EXPECT_EQ(list.ListIndex, c.wantIndex);
    }
}
