/*
 * Checks favorite lists on real files in temporary folders: writing and reading entries, finding
 * the lists of a folder, and the rules for list names and the lists' folder. Text is compared as
 * raw bytes, so the encoding and line ends on disk are fixed as well as the entries read back.
 * Failures come back as an optional error, where no value means success.
 */
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "finding/FavoriteListFiles.h"
#include "support/FileTestHelpers.h"

namespace {

// WriteOnly truncates the file, so a test can write one path again and again. A failed ASSERT
// leaves this helper but not the test that called it.
void WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QStringList Names(const QList<FavoriteListFile>& lists)
{
    QStringList names;
    for (const FavoriteListFile& list : lists)
        names << list.Name;
    return names;
}

} // namespace

TEST(FavoriteListFiles, WritesOneCrLfLinePerEntryAndReadsThemBackUnchanged)
{
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath("Trip.FLST");
    // The comma, the leading and double blanks and the accented letters must all survive: nothing
    // is trimmed, quoted or split, and the text goes out as UTF-8.
    const QStringList entries = {QStringLiteral("/home/me/Beach, Day 1.jpg"),
                                 QStringLiteral("/home/me/  two  blanks .png"),
                                 QStringLiteral("/home/me/Zürich café.mp3")};
    ASSERT_FALSE(WriteFavoriteList(path, entries).has_value());
    EXPECT_EQ(ReadBack(path), QByteArray("/home/me/Beach, Day 1.jpg\r\n"
                                         "/home/me/  two  blanks .png\r\n"
                                         "/home/me/Z\xC3\xBCrich caf\xC3\xA9.mp3\r\n"));
    const FavoriteListContents back = ReadFavoriteList(path);
    EXPECT_FALSE(back.Error.has_value());
    EXPECT_EQ(back.Entries, entries);
}

TEST(FavoriteListFiles, ReadsEveryLineEndAndOlderFiles)
{
    // CR LF counts as one line end, so the mixed case gives three entries and no empty ones. A
    // final line end adds no entry, but an empty line in the middle is kept as one. The byte FC
    // can't occur in UTF-8, so the last case is read as Windows-1252, where FC is ü and 80 is €.
    const struct
    {
        const char* name;
        QByteArray bytes;
        QStringList entries;
    } cases[] = {
        {"LF", "/a.jpg\n/b.jpg\n", {"/a.jpg", "/b.jpg"}},
        {"CR", "/a.jpg\r/b.jpg\r", {"/a.jpg", "/b.jpg"}},
        {"mixed", "/a.jpg\r\n/b.jpg\n/c.jpg\r", {"/a.jpg", "/b.jpg", "/c.jpg"}},
        {"no final line end", "/a.jpg\r\n/b.jpg", {"/a.jpg", "/b.jpg"}},
        {"empty line", "/a.jpg\r\n\r\n/b.jpg\r\n", {"/a.jpg", "", "/b.jpg"}},
        {"zero bytes", "", {}},
        {"Windows-1252", "C:\\Fotos\\M\xFCller \x80.jpg\r\n", {"C:\\Fotos\\Müller €.jpg"}},
    };
    QTemporaryDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = QDir(dir.path()).filePath("list.FLST");
        WriteBytes(path, c.bytes);
        const FavoriteListContents contents = ReadFavoriteList(path);
        EXPECT_FALSE(contents.Error.has_value());
        EXPECT_EQ(contents.Entries, c.entries);
    }
}

TEST(FavoriteListFiles, AMissingFileIsAnEmptyListAndAnUnreadableOneAnError)
{
    QTemporaryDir dir;
    const FavoriteListContents missing = ReadFavoriteList(QDir(dir.path()).filePath("No.FLST"));
    EXPECT_FALSE(missing.Error.has_value());
    EXPECT_TRUE(missing.Entries.isEmpty());

    // A FIFO would block a plain read: it is refused at once.
    const QString fifo = QDir(dir.path()).filePath("Pipe.FLST");
    // Opening a FIFO for reading waits for a writer, and none comes here, so a plain open would
    // hang the test instead of failing it.
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const FavoriteListContents pipe = ReadFavoriteList(fifo);
    EXPECT_TRUE(pipe.Error.has_value());
    EXPECT_TRUE(pipe.Entries.isEmpty());
}

TEST(FavoriteListFiles, AFailedWriteLeavesTheOldFileWholeAndIsReported)
{
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath("Trip.FLST");
    const QByteArray old("/old/one.jpg\r\n/old/two.jpg\r\n");
    WriteBytes(path, old);

    std::optional<AppError> full;
    {
        // Forty lines of 16 characters plus CR LF come to 720 bytes, too much for the limit. The
        // inner block ends the limit's life before the file is read back and written again.
        FileSizeLimit limit(16);
        full = WriteFavoriteList(path, QStringList(40, QStringLiteral("/new/picture.jpg")));
    }
    EXPECT_TRUE(full.has_value());
    EXPECT_EQ(ReadBack(path), old);

    // An entry with a line break would read back as two entries.
    EXPECT_TRUE(WriteFavoriteList(path, {"/a.jpg", "/two\nlines.jpg"}).has_value());
    EXPECT_EQ(ReadBack(path), old);
    // Hidden files are listed too, so a temporary file left behind by either failed write would
    // show up here.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Trip.FLST"});
    EXPECT_EQ(SaveErrorMessage(path), "Error Saving File - " + path);
}

TEST(FavoriteListFiles, ListsFlstFilesOfAnyCaseCutAtTheLastDot)
{
    QTemporaryDir dir;
    const QDir folder(dir.path());
    for (const char* name : {"Trip.flst", "a.b.FLST", ".FLST", "..FLST", "notes.txt", "Zoo.Flst",
                             "10 Rome.FLST", "9 Paris.FLST", "NoExtension"})
        WriteBytes(folder.filePath(name), "/x.jpg\r\n");
    ASSERT_TRUE(folder.mkdir("Folder.FLST"));

    const QList<FavoriteListFile> lists = ListFavoriteLists(dir.path());
    // Numbers sort by value, so 9 comes before 10, and letters sort without regard to case.
    // "a.b.FLST" loses just its last part. ".FLST" and "..FLST" are left out, as cutting them
    // would leave "" and ".", which are not valid list names. The folder is left out despite its
    // ending.
    EXPECT_EQ(Names(lists), (QStringList{"9 Paris", "10 Rome", "a.b", "Trip", "Zoo"}));
    EXPECT_EQ(lists.at(3).FilePath, folder.filePath("Trip.flst"));
    EXPECT_TRUE(ListFavoriteLists(folder.filePath("missing")).isEmpty());
}

TEST(FavoriteListFiles, AListIsWrittenBackToTheFileItWasFoundIn)
{
    QTemporaryDir dir;
    const QDir folder(dir.path());
    WriteBytes(folder.filePath("Trip.flst"), "/x.jpg\r\n");
    // The lookup returns the file with its ending as spelled on disk. A path built with ".FLST"
    // would put a second file beside "Trip.flst" where file names are case-sensitive.
    const QString path = FavoriteListFilePath(dir.path(), "Trip");
    EXPECT_EQ(path, folder.filePath("Trip.flst"));
    ASSERT_FALSE(WriteFavoriteList(path, {"/y.jpg"}).has_value());
    EXPECT_EQ(folder.entryList(QDir::Files), QStringList{"Trip.flst"});
    // Names are exact: "trip" is another list.
    EXPECT_EQ(FavoriteListFilePath(dir.path(), "trip"), folder.filePath("trip.FLST"));
    EXPECT_EQ(FavoriteListFilePath(dir.path(), "New"), folder.filePath("New.FLST"));
}

TEST(FavoriteListFiles, AListNameIsOnePathComponent)
{
    // The length limit follows from the ending: 250 characters plus the five of ".FLST" make 255,
    // the longest file name common Linux file systems take. Blanks at the ends are part of the
    // name, and "..." is an ordinary name, unlike "." and "..".
    const struct
    {
        QString name;
        bool valid;
    } cases[] = {
        {"Holiday", true},
        {"  leading and trailing  ", true},
        {"a.b", true},
        {"...", true},
        {"Ünïcödé", true},
        {"", false},
        {"a/b", false},
        {"/", false},
        {QStringLiteral("nul") + QChar(0) + "x", false},
        {".", false},
        {"..", false},
        {"two\nlines", false},
        {QString(250, 'x'), true},
        {QString(251, 'x'), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        EXPECT_EQ(!ListNameProblem(c.name).has_value(), c.valid);
    }
}

TEST(FavoriteListFiles, TheFolderIsFoundWithoutRegardToCase)
{
    QTemporaryDir dir;
    const QDir program(dir.path());
    // With no such folder on disk the default spelling is returned; once one exists in another
    // case, its own spelling is used.
    EXPECT_EQ(FavoriteListsFolder(dir.path()), program.filePath("FavoriteLists"));
    ASSERT_TRUE(program.mkdir("favoritelists"));
    EXPECT_EQ(FavoriteListsFolder(dir.path()), program.filePath("favoritelists"));
}
