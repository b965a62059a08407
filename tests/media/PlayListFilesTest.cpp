// Play-list files byte for byte, on real files in a temporary folder.

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "media/PlayListFiles.h"
#include "support/FileTestHelpers.h"

namespace {

// Checks how play lists are written, read, listed and named, byte for byte on disk. Put lays down
// raw bytes without WritePlayList, so reading is tested apart from writing, and ReadBack shows
// what a write left. WritePlayList, PlayListNameProblem and the Error of a read all test true on
// failure, hence EXPECT_FALSE where things go well. Tests share no files, since each gets a new
// fixture with its own temporary folder.
class PlayListFilesTest : public ::testing::Test
{
protected:
    QString Path(const QString& name) const { return QDir(dir_.path()).filePath(name); }
    void Put(const QString& name, const QByteArray& bytes) const
    {
        QFile file(Path(name));
        // A failed ASSERT returns from Put alone; the calling test goes on and fails at its own
        // checks.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    QTemporaryDir dir_;
};

TEST_F(PlayListFilesTest, EntriesAreWrittenAsCrLfLinesAndReadBackAlike)
{
    const struct
    {
        QStringList Entries;
        QByteArray Bytes;
    } cases[] = {
        {{"/Video/a.avi", "/Clips/Me, again.mpg"}, "/Video/a.avi\r\n/Clips/Me, again.mpg\r\n"},
        {{}, ""},
        {{" /blank around.mp3 ", "\"quoted\".wav", ""},
         " /blank around.mp3 \r\n\"quoted\".wav\r\n\r\n"},
        {{"/Musik/Café.mp3"}, "/Musik/Caf\xC3\xA9.mp3\r\n"},
    };
    for (const auto& c : cases) {
        // The cases share one file, so each write must replace the whole of the last: the empty
        // list has to leave zero bytes where two lines stood.
        ASSERT_FALSE(WritePlayList(Path("L.PLST"), c.Entries));
        EXPECT_EQ(ReadBack(Path("L.PLST")), c.Bytes);
        const PlayListContents back = ReadPlayList(Path("L.PLST"));
        EXPECT_FALSE(back.Error);
        EXPECT_EQ(back.Entries, c.Entries);
    }
}

TEST_F(PlayListFilesTest, AnyLineEndAndOlderEncodingsRead)
{
    // A line end closes a line and opens none, so "/a.avi\r\n\r\n" gives two entries and not
    // three. The byte E9 before a blank is not valid UTF-8, which is what sends that row to the
    // older encoding. The last row gives its length, 6, because a plain C string would end at its
    // leading zero byte.
    const struct
    {
        QByteArray Bytes;
        QStringList Entries;
    } cases[] = {
        {"/a.avi\r\n/b.avi", {"/a.avi", "/b.avi"}}, // last line without its end
        {"/a.avi\n/b.avi\n", {"/a.avi", "/b.avi"}},
        {"/a.avi\r/b.avi\r", {"/a.avi", "/b.avi"}},
        {"/a.avi\r\n\r\n", {"/a.avi", ""}},
        {"/Caf\xE9 \x80.mp3\r\n", {QStringLiteral("/Café €.mp3")}}, // Windows-1252
        {QByteArray("\x00\x01\xFF\xFE\n\x7F", 6),
         {QString::fromLatin1("\x00\x01\xFF\xFE", 4), QStringLiteral("\x7F")}},
    };
    for (const auto& c : cases) {
        Put("L.PLST", c.Bytes);
        const PlayListContents read = ReadPlayList(Path("L.PLST"));
        EXPECT_FALSE(read.Error);
        EXPECT_EQ(read.Entries, c.Entries) << c.Bytes.toHex().toStdString();
    }
}

TEST_F(PlayListFilesTest, NamesAreTheListFilesInFileManagerOrder)
{
    // Case is ignored in sorting and digits count as numbers, so x9 comes before x10. Only the
    // last extension is cut off, ".PLST" leaves no name to show, and the two spellings of Twice
    // make one name.
    for (const char* name : {"Party Mix.PLST", "a.b.PLST", "Rock.plst", ".PLST", "notes.txt",
                             "x10.PLST", "x9.Plst", "Twice.PLST", "Twice.plst"})
        Put(QString::fromUtf8(name), "");
    QDir(dir_.path()).mkpath("Folder.PLST"); // a folder is no list
    EXPECT_EQ(ListPlayListNames(dir_.path()),
              (QStringList{"a.b", "Party Mix", "Rock", "Twice", "x9", "x10"}));
    EXPECT_TRUE(ListPlayListNames(Path("missing")).isEmpty());
}

TEST_F(PlayListFilesTest, AListFoundInAnotherCaseIsWrittenBackToItself)
{
    Put("Rock.plst", "/old.mp3\r\n");
    const QString file = PlayListFilePath(dir_.path(), "Rock");
    EXPECT_EQ(file, Path("Rock.plst"));
    // Had the path come back as Rock.PLST, a file system that tells case apart would now hold two
    // lists of one name.
    ASSERT_FALSE(WritePlayList(file, {"/new.mp3"}));
    EXPECT_EQ(ReadBack(Path("Rock.plst")), "/new.mp3\r\n");
    EXPECT_FALSE(QFile::exists(Path("Rock.PLST")));
    // A name never written gets the extension in capitals.
    EXPECT_EQ(PlayListFilePath(dir_.path(), "New"), Path("New.PLST"));
}

TEST_F(PlayListFilesTest, OnlyOnePathComponentNamesAList)
{
    // The 260 letters exceed the 255 bytes that common file systems allow for a name, and a zero
    // character would cut the path short in system calls.
    for (const QString& bad :
         {QString(), QStringLiteral("   "), QStringLiteral("../x"), QStringLiteral("a/b"),
          QStringLiteral(".."), QStringLiteral("."),
          QStringLiteral("a") + QChar(0) + QStringLiteral("b"), QString(260, QLatin1Char('n'))})
        EXPECT_TRUE(PlayListNameProblem(bad)) << bad.toStdString();
    for (const QString& good :
         {QStringLiteral("  Rock  "), QStringLiteral("a.b"), QStringLiteral("..x"),
          QStringLiteral("Party Mix"), QStringLiteral("a\\b")})
        EXPECT_FALSE(PlayListNameProblem(good)) << good.toStdString();
}

TEST_F(PlayListFilesTest, AFailedWriteLeavesTheOldFileWhole)
{
    Put("L.PLST", "/old.avi\r\n");
    {
        // The inner block ends the limit before the next write, so that one fails for its line
        // break alone.
        FileSizeLimit full(4);
        EXPECT_TRUE(WritePlayList(Path("L.PLST"), {"/a/much/longer/entry.avi"}));
    }
    // A path holding a line break would become two entries.
    EXPECT_TRUE(WritePlayList(Path("L.PLST"), {"/a.avi", "/b\n/c.avi"}));
    EXPECT_EQ(ReadBack(Path("L.PLST")), "/old.avi\r\n");
    // No half-written helper file may stay beside the list after the failures.
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files), QStringList{"L.PLST"});
    EXPECT_TRUE(WritePlayList(Path("missing/L.PLST"), {"/a.avi"}));
}

TEST_F(PlayListFilesTest, WhatIsNoPlainFileIsNotRead)
{
    EXPECT_FALSE(ReadPlayList(Path("missing.PLST")).Error);
    QDir(dir_.path()).mkpath("Dir.PLST");
    EXPECT_TRUE(ReadPlayList(Path("Dir.PLST")).Error);
    // Opening a FIFO to read normally waits for a writer, so a reader that opened it plainly would
    // hang here instead of failing.
    ASSERT_EQ(mkfifo(QFile::encodeName(Path("Fifo.PLST")).constData(), 0600), 0);
    EXPECT_TRUE(ReadPlayList(Path("Fifo.PLST")).Error);
}

} // namespace
