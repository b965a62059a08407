/*
 * Checks the functions behind the list of viewed documents. Adding and stepping work on a
 * ViewedFileList alone, whose ListIndex is the selected entry, or -1 for none. The properties text
 * is read from disk, so its test writes a real file into a temporary folder.
 */
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "web/DocumentList.h"

TEST(DocumentList, ListsEachPathOnceAndSelectsTheOneShown)
{
    ViewedFileList list;
    EXPECT_EQ(AddDocumentToList(list, "/docs/a.txt"), 0);
    EXPECT_EQ(AddDocumentToList(list, "/docs/b.txt"), 1);
    EXPECT_EQ(AddDocumentToList(list, "/docs/A.txt"), 2); // case makes another file
    // Shown again from the file list: no second entry, and the commands
    // now act on it.
    EXPECT_EQ(AddDocumentToList(list, "/docs/a.txt"), 0);
    EXPECT_EQ(list.Entries, QStringList({"/docs/a.txt", "/docs/b.txt", "/docs/A.txt"}));
    EXPECT_EQ(list.ListIndex, 0);
    EXPECT_EQ(AddDocumentToList(list, "/docs/a.txt "), 3); // paths are never trimmed
}

TEST(DocumentList, PreviousAndNextWrapAtBothEnds)
{
    struct Case
    {
        int count;
        int selected;
        int previous;
        int next;
    };
    // Without a selection there is no neighbour, even in a full list, and a single entry is its
    // own. Of three, the first steps back to index 2 and the last on to 0.
    const Case cases[] = {
        {0, -1, -1, -1}, {3, -1, -1, -1}, {1, 0, 0, 0}, {3, 0, 2, 1}, {3, 1, 0, 2}, {3, 2, 1, 0},
    };
    for (const Case& c : cases) {
        ViewedFileList list;
        for (int i = 0; i < c.count; ++i)
            list.Entries.append(QStringLiteral("/d/%1.txt").arg(i));
        list.ListIndex = c.selected;
        EXPECT_EQ(PreviousDocumentIndex(list), c.previous) << c.count << " " << c.selected;
        EXPECT_EQ(NextDocumentIndex(list), c.next) << c.count << " " << c.selected;
    }
}

TEST(DocumentList, PropertiesTextKeepsItsLayout)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("notes.txt");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(1234, 'x'));
    // Closing writes out what is buffered; before that the size on disk could be less than 1234.
    file.close();

    const QStringList lines = DocumentPropertiesText(path).split('\n');
    ASSERT_EQ(lines.size(), 7); // the text ends with a line feed
    EXPECT_EQ(lines[0], "File: " + path);
    EXPECT_EQ(lines[1], "");
    EXPECT_EQ(lines[2], "Size:  1234 Bytes ");
    // Only the label is checked, as not every file system records a creation time.
    EXPECT_TRUE(lines[3].startsWith("Date Created: "));
    EXPECT_TRUE(lines[4].startsWith("Date Last Accessed: "));
    EXPECT_GT(lines[4].size(), QString("Date Last Accessed: ").size());
    EXPECT_GT(lines[5].size(), QString("Date Last Modified: ").size());
    EXPECT_EQ(lines[6], "");

    // An unreadable file still gets its message, with empty values.
    const QString missing = dir.filePath("gone.txt");
    // The number goes together with one blank, so two remain before Bytes.
    EXPECT_EQ(DocumentPropertiesText(missing),
              "File: " + missing +
                  "\n\nSize:  Bytes \nDate Created: \nDate Last Accessed: \nDate Last "
                  "Modified: \n");
}
