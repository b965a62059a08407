/*
 * Checks that moving a file to the trash either succeeds with a record of its origin or leaves the
 * file where it was. The fixture points XDG_DATA_HOME at a temporary folder before each case and
 * puts the saved value back afterwards, so the user's own trash is not used. Files to be trashed
 * are made in a sibling folder.
 */
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "components/files/Trash.h"

namespace {

// A data folder of its own for each case, so the trash starts missing.
class TrashTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        saved_ = qgetenv("XDG_DATA_HOME");
        // Must be set before MoveToTrash is called. The folder named here is not created, only the
        // one for the test files is.
        qputenv("XDG_DATA_HOME", QFile::encodeName(dir_.filePath(QStringLiteral("data"))));
        QDir().mkpath(dir_.filePath(QStringLiteral("files")));
    }
    void TearDown() override { qputenv("XDG_DATA_HOME", saved_); }

    // Uses EXPECT_TRUE because ASSERT_TRUE cannot be used in a function that returns a value.
    QString MakeFile(const QString& name)
    {
        const QString path = dir_.filePath(QStringLiteral("files/") + name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("bytes");
        return path;
    }

    QTemporaryDir dir_;
    QByteArray saved_;
};

TEST_F(TrashTest, MovesTheFileAndRecordsWhereItCameFrom)
{
    // The data folder itself is missing: the trash is made first, never the
    // working folder used.
    const QString path = MakeFile(QStringLiteral("beach.jpg"));
    const TrashResult result = MoveToTrash(path);
    // The checks below use TrashedPath, which only means something after a successful move.
    ASSERT_TRUE(result.Moved) << result.Reason.toStdString();
    EXPECT_FALSE(QFile::exists(path));
    const QString trash = dir_.filePath(QStringLiteral("data/Trash"));
    EXPECT_EQ(QFileInfo(result.TrashedPath).absolutePath(), trash + QStringLiteral("/files"));
    // The record is looked up by the name the file got in the trash, not by its old name, since
    // the two may differ.
    QFile info(trash + QStringLiteral("/info/") + QFileInfo(result.TrashedPath).fileName() +
               QStringLiteral(".trashinfo"));
    ASSERT_TRUE(info.open(QIODevice::ReadOnly));
    const QByteArray text = info.readAll();
    EXPECT_TRUE(text.contains("[Trash Info]"));
    EXPECT_TRUE(text.contains("Path=")) << text.constData();
    EXPECT_TRUE(text.contains("beach.jpg"));
    EXPECT_TRUE(QDir::current().entryList({QStringLiteral("beach.jpg")}).isEmpty());
}

TEST_F(TrashTest, ATrashThatCannotBeMadeKeepsTheFile)
{
    // A plain file where the trash folder should be.
    QDir().mkpath(dir_.filePath(QStringLiteral("data")));
    QFile blocker(dir_.filePath(QStringLiteral("data/Trash")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    // Opening for writing and closing is enough to leave an empty file under the trash's name, so
    // no folder can be made there.
    blocker.close();
    const QString path = MakeFile(QStringLiteral("keep.png"));
    const TrashResult result = MoveToTrash(path);
    EXPECT_FALSE(result.Moved);
    EXPECT_FALSE(result.Reason.isEmpty());
    EXPECT_TRUE(QFile::exists(path));
}

TEST_F(TrashTest, OnlyAnExistingAbsolutePathIsTouched)
{
    // A web address, free text, a relative name and an absolute path to a missing file.
    for (const QString& name :
         {QStringLiteral("http://example.com/a.jpg"), QStringLiteral("TWAIN ACQUIRE IMAGE"),
          QStringLiteral("a.jpg"), dir_.filePath(QStringLiteral("files/gone.jpg"))}) {
        EXPECT_FALSE(MoveToTrash(name).Moved) << name.toStdString();
    }
    // Refusals must come before any set-up, so not even an empty trash folder appears.
    EXPECT_FALSE(QDir(dir_.filePath(QStringLiteral("data/Trash"))).exists());
}

} // namespace
