/*
 * Checks the two steps that lead to a page of thumbnails: a filter index is turned into picture
 * types, which are positions in FileTypeTable, and those types select and order the files of a
 * folder. The second test feeds the result of the first step into the second.
 */
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "finding/ThumbnailTypes.h"
#include "shared/FileTypes.h"

namespace {

QStringList Extensions(const QList<int>& types)
{
    QStringList names;
    for (int type : types)
        names << QString(FileTypeTable[static_cast<std::size_t>(type)]);
    return names;
}

// Types 0 to 39 inclusive, forty in all, are the picture types that the broadest filters yield.
QList<int> AllPictureTypes()
{
    QList<int> types;
    for (int t = 0; t <= 39; ++t)
        types << t;
    return types;
}

TEST(PictureTypesOfFilterTest, ExactlyTheTypesTheFilterNames)
{
    EXPECT_EQ(Extensions(PictureTypesOfFilter(0)), (QStringList{"JPG", "JPE", "JPEG", "CMP"}));
    EXPECT_EQ(Extensions(PictureTypesOfFilter(1)), (QStringList{"TIFF", "TIF", "MPT"}));
    // Not JPE, JPEG or CMP, which lie between JPG and TIF in the table.
    EXPECT_EQ(Extensions(PictureTypesOfFilter(7)), (QStringList{"JPG", "TIFF", "TIF"}));
    EXPECT_EQ(Extensions(PictureTypesOfFilter(30)),
              (QStringList{"ICA", "CAL", "MAC", "IMG", "MSP"}));
    EXPECT_EQ(PictureTypesOfFilter(31), AllPictureTypes());
    EXPECT_EQ(PictureTypesOfFilter(33), AllPictureTypes());
    EXPECT_EQ(PictureTypesOfFilter(35), AllPictureTypes());
    EXPECT_EQ(Extensions(PictureTypesOfFilter(17)), QStringList{"EPS"});
    // Sound, video, CD and document filters name no picture type.
    for (int filter : {26, 27, 28, 29, 32, 34, 36, -1})
        EXPECT_TRUE(PictureTypesOfFilter(filter).isEmpty()) << filter;
}

// EPS is a picture type, yet it gives no candidates even when filter 17 asks for nothing else.
TEST(ThumbnailCandidatesTest, ByTypeThenByNameAndNeverEps)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder.jpg"));
    for (const char* name : {"b10.jpg", "b9.JPG", "a.png", "c.tif", "d.jpeg", "plan.eps",
                             "notes.txt", ".hidden.jpg", "photo.jpg.bak"}) {
        QFile file(dir.filePath(QString::fromUtf8(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    auto names = [&](const QStringList& paths) {
        QStringList result;
        for (const QString& path : paths) {
            EXPECT_EQ(QFileInfo(path).absolutePath(), dir.path());
            result << QFileInfo(path).fileName();
        }
        return result;
    };

    // Type order comes first, so a.png is last. Within JPG, numbers compare by value and case is
    // ignored: b9.JPG precedes b10.jpg. The folder and photo.jpg.bak do not count as pictures.
    EXPECT_EQ(names(ThumbnailCandidates(dir.path(), AllPictureTypes(), false)),
              (QStringList{"b9.JPG", "b10.jpg", "d.jpeg", "c.tif", "a.png"}));
    EXPECT_EQ(names(ThumbnailCandidates(dir.path(), PictureTypesOfFilter(7), false)),
              (QStringList{"b9.JPG", "b10.jpg", "c.tif"}));
    EXPECT_EQ(names(ThumbnailCandidates(dir.path(), PictureTypesOfFilter(17), false)),
              QStringList{});
    // The last argument admits hidden files; with false, .hidden.jpg was left out above.
    EXPECT_EQ(names(ThumbnailCandidates(dir.path(), PictureTypesOfFilter(0), true)),
              (QStringList{".hidden.jpg", "b9.JPG", "b10.jpg", "d.jpeg"}));
    EXPECT_TRUE(ThumbnailCandidates("", AllPictureTypes(), false).isEmpty());
}

} // namespace
