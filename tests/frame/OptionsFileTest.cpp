/*
 * Checks how an options record is written to and read from a four-line text file: fifteen numbers,
 * a computer name, a folder, and twelve on/off flags. The tests build on one fixture that supplies
 * a temporary file path, a record filled with defaults, and a recorder of the messages shown.
 * Reading goes over a record that already holds values, so a test sets the defaults first and then
 * compares what the file changed. The recorder gathers messages across calls, so a test that
 * provokes several outcomes clears it between them.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <initializer_list>
#include <sys/resource.h>
#include <sys/stat.h>

#include "fakes/ScriptedMessages.h"
#include "frame/OptionsFile.h"
#include "support/FileTestHelpers.h"

namespace {

// The expected bytes in DefaultsAreWrittenByteForByte spell this folder out again, so both must
// change together.
const QString kProgramFolder = QStringLiteral("/opt/lumivex");
// Expected when there is no file at all. A file that exists but cannot be read to the end gives
// kLoadFailed instead, and the tests keep the two apart.
const QString kMissingFile = QStringLiteral("Use the Utility Menu Option - Set Program Options");
const QString kLoadFailed = QStringLiteral("Error Loading Application Options");

// Lays values out by hand the way the file keeps them: each value padded
// with blanks to 14 columns, the last one left as it is.
QByteArray Zones(std::initializer_list<const char*> values)
{
    // The size is rounded up to the next multiple of 14 before a value is added: after " 0 " the
    // line has 3 bytes, (3 + 13) / 14 * 14 gives 14, and the next value starts at column 14,
    // counted from 0. Padding happens only ahead of a following value, so the last one gets none.
    QByteArray line;
    for (const char* value : values) {
        if (!line.isEmpty())
            line = line.leftJustified(((line.size() + 13) / 14) * 14, ' ');
        line += value;
    }
    return line;
}

// GoogleTest builds a new fixture for each test, so files and messages never carry over from one
// test to another. Cases looped over inside one test do share them.
class OptionsFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure here keeps the test body from running with an unusable path. The file
        // itself is not created, which the missing-file test relies on.
        ASSERT_TRUE(dir_.isValid());
        path_ = dir_.filePath(QStringLiteral("Options.INI"));
    }

    OptionsRecord Defaults() const
    {
        OptionsRecord options;
        SetDefaultOptions(options, kProgramFolder);
        return options;
    }

    void WriteFile(const QByteArray& bytes)
    {
        // The file object closes at the end of this function, so the bytes are flushed before
        // anything reads the path. Truncating lets a shorter case follow a longer one on the same
        // path. The ASSERT macros need a function returning void, which is why this is separate
        // from ReadFile.
        QFile file(path_);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }

    // The defaults, then the file read over them.
    OptionsRecord ReadFile(const QByteArray& bytes)
    {
        WriteFile(bytes);
        OptionsRecord options = Defaults();
        ReadOptionsFile(options, path_);
        return options;
    }

    QTemporaryDir dir_;
    QString path_;
    ScriptedMessages messages_;
};

// The default line 1 as a string of fifteen blank-separated numbers, for
// files that differ from it in one place.
const char* const kDefaultLineOne = "0 100 8000 10500 0 2 0 115 115 2 40 0 5000 500 9";
// The twelve flags of the last line, in file order. These must agree with what SetDefaultOptions
// sets, since cases using this line expect no flag to change. Single blanks replace the 14-column
// layout here, so reading must not depend on columns.
const char* const kDefaultLineFour = "0 1 1 1 0 0 1 1 1 0 0 1";

} // namespace

TEST_F(OptionsFileTest, SetDefaultOptionsResetsEveryFieldAndTakesTheProgramFolder)
{
    // A negative number, a text and a flag are changed beforehand, so a reset that skipped them
    // would show up.
    OptionsRecord options;
    options.MainWindowLeft = -5;
    options.NetworkComputer = QStringLiteral("SERVER");
    options.DocumentsAsText = true;
    SetDefaultOptions(options, QStringLiteral("/home/anna/lumivex"));

    // Apart from the folder, a freshly constructed record must equal the defaults. A default
    // changed in only one of the two places fails here.
    OptionsRecord expected;
    expected.LastFolder = QStringLiteral("/home/anna/lumivex");
    EXPECT_EQ(options, expected);
}

TEST_F(OptionsFileTest, DefaultsAreWrittenByteForByte)
{
    ASSERT_TRUE(SaveOptions(Defaults(), path_));

    // A non-negative number is written with a blank in front, where a minus sign would stand, and
    // a blank behind.
    const QByteArray lineOne =
        Zones({" 0 ", " 100 ", " 8000 ", " 10500 ", " 0 ", " 2 ", " 0 ", " 115 ", " 115 ", " 2 ",
               " 40 ", " 0 ", " 5000 ", " 500 ", " 9 "});
    const QByteArray lineFour =
        Zones({" 0 ", " 1 ", " 1 ", " 1 ", " 0 ", " 0 ", " 1 ", " 1 ", " 1 ", " 0 ", " 0 ", " 1 "});
    // Fourteen full columns of 14 plus the 3 bytes of " 9 " make 199; eleven columns plus 3 make
    // 157. These sizes and the literal below check the Zones helper itself, so that a mistake in
    // it cannot hide one in the writer.
    ASSERT_EQ(lineOne.size(), 199);
    ASSERT_EQ(lineFour.size(), 157);
    EXPECT_EQ(lineFour.left(28),
              QByteArray(" 0 ") + QByteArray(11, ' ') + " 1 " + QByteArray(11, ' '));

    // The empty second line is the blank computer name. It must still be written, because the
    // reader finds the texts by line position.
    EXPECT_EQ(ReadBack(path_), lineOne + "\r\n" + "\r\n" + "/opt/lumivex\r\n" + lineFour + "\r\n");
    EXPECT_TRUE(messages_.Texts().isEmpty());
}

TEST_F(OptionsFileTest, OddValuesSurviveWritingAndReading)
{
    // Apart from the window geometry, the numbers must lie within their accepted ranges, often
    // right at an edge such as 1024 or 99. Anything outside would come back as its default and
    // break the comparison.
    OptionsRecord written = Defaults();
    written.MainWindowLeft = -1200;
    written.MainWindowTop = -15;
    written.MainWindowHeight = 2147483647;
    written.MenuFontType = 4;
    written.MenuStyle = 0;
    written.LabelTextStyle = 3;
    written.ThumbHeightPixels = 1024;
    written.ThumbWidthPixels = 1;
    written.ThumbResolutionIndex = 10;
    written.SplitterPercent = 0;
    written.FileListViewStyle = 3;
    written.InitialSearchCount = 10000;
    written.NextSearchCount = 2500;
    written.JpegQuality = 99;
    // Leaves the second line empty. Qt's == treats a null and an empty QString as equal, so
    // reading back an empty text still matches.
    written.NetworkComputer = QString();
    written.LastFolder = QStringLiteral(" /home/anna/My Pictures, 2003/Caf\u00E9 ,x ");
    written.BoldWindowFonts = true;
    written.SaveLastFolder = false;
    written.AskComputerName = false;
    written.DocumentsAsText = true;
    written.AutoPlayMusic = false;
    written.MusicLoopOption = true;
    written.ShowVideoListAtStartup = false;
    ASSERT_TRUE(SaveOptions(written, path_));

    // The text is stored as UTF-8, whole, with nothing added.
    const QByteArray bytes = ReadBack(path_);
    EXPECT_TRUE(bytes.contains("\r\n\r\n /home/anna/My Pictures, 2003/Caf\xC3\xA9 ,x \r\n"));
    // The minus sign takes the place of the leading blank: "-1200 " is 6 bytes plus 8 of padding,
    // and "-15 " is 4 plus 10, so both still fill 14 columns.
    EXPECT_TRUE(bytes.startsWith(QByteArray("-1200 ") + QByteArray(8, ' ') + "-15 " +
                                 QByteArray(10, ' ') + " 2147483647 "));

    OptionsRecord read = Defaults();
    ReadOptionsFile(read, path_);
    EXPECT_EQ(read, written);

    // A computer name with blanks and commas also stays whole.
    written.NetworkComputer = QStringLiteral(" \\\\SERVER, west ");
    ASSERT_TRUE(SaveOptions(written, path_));
    read = Defaults();
    ReadOptionsFile(read, path_);
    EXPECT_EQ(read, written);
    EXPECT_TRUE(messages_.Texts().isEmpty());
}

TEST_F(OptionsFileTest, AMissingFileLeavesTheRecordAndCreatesNothing)
{
    OptionsRecord options = Defaults();
    // Differs from the default of 9, so a read that reset the record to defaults instead of
    // leaving it alone would be noticed.
    options.JpegQuality = 50;
    const OptionsRecord before = options;
    ReadOptionsFile(options, path_);

    EXPECT_EQ(options, before);
    EXPECT_EQ(messages_.Texts(), QStringList{kMissingFile});
    EXPECT_EQ(messages_.Shown().at(0).Title, QStringLiteral("Lumivex 2.0"));
    EXPECT_FALSE(QFileInfo::exists(path_));
}

// A FIFO named Options.INI once held start-up up for ever: it is refused
// unread, with the read-failure message and the defaults kept.
TEST_F(OptionsFileTest, AFifoOrDeviceInPlaceOfTheFileIsALoadErrorAndNeverBlocks)
{
    // Nothing opens the writing end, so an ordinary blocking open for reading would wait here for
    // ever.
    ASSERT_EQ(::mkfifo(QFile::encodeName(path_).constData(), 0600), 0);
    OptionsRecord options = Defaults();
    ReadOptionsFile(options, path_);
    EXPECT_EQ(options, Defaults());
    EXPECT_EQ(messages_.Texts(), QStringList{kLoadFailed});

    QFile::remove(path_);
    // The FIFO has to be removed first, as a link cannot take a name already in use. Reading
    // /dev/zero never reaches an end, and because the path is a symbolic link, the check must look
    // at its target.
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), path_));
    messages_.Clear();
    ReadOptionsFile(options, path_);
    EXPECT_EQ(options, Defaults());
    EXPECT_EQ(messages_.Texts(), QStringList{kLoadFailed});
}

TEST_F(OptionsFileTest, ReadsWhatItCanAndKeepsTheRestOfShortOrGarbledFiles)
{
    const struct
    {
        const char* name;
        QByteArray bytes;
        std::function<void(OptionsRecord&)> expectedChanges;
        bool failed;
    } cases[] = {
        {"empty file", QByteArray(), [](OptionsRecord&) {}, true},
        {"only blank lines", "\r\n\r\n\r\n\r\n", [](OptionsRecord&) {}, true},
        {"short line 1", "-7 20 3000 4000 1 1 3\r\nPC\r\n/x\r\n1 1 1 1 1 1 1 1 1 1 1 1\r\n",
         [](OptionsRecord& o) {
             // Seven numbers are present and all are kept. The eighth is missing, so the computer
             // name, folder and flags that follow are not taken.
             o.MainWindowLeft = -7;
             o.MainWindowTop = 20;
             o.MainWindowHeight = 3000;
             o.MainWindowWidth = 4000;
             o.MenuFontType = 1;
             o.MenuStyle = 1;
             o.LabelTextStyle = 3;
         },
         true},
        {"text in line 1", "11 22 abc 44 0 2 0 115 115 2 40 0 5000 500 9\r\nPC\r\n/x\r\n",
         [](OptionsRecord& o) {
             // Reading stops at "abc"; the valid 44 behind it is not used, nor are the two text
             // lines.
             o.MainWindowLeft = 11;
             o.MainWindowTop = 22;
         },
         true},
        {"ends after line 1", "1 2 3 4 0 2 0 115 115 2 40 0 5000 500 9\r\n",
         [](OptionsRecord& o) {
             o.MainWindowLeft = 1;
             o.MainWindowTop = 2;
             o.MainWindowHeight = 3;
             o.MainWindowWidth = 4;
         },
         true},
        {"ends after line 3", "1 2 3 4 0 2 0 115 115 2 40 0 5000 500 9\r\n\\\\PC\r\n/home/a, b\r\n",
         [](OptionsRecord& o) {
             // Both texts are taken whole, backslashes and comma included. The error comes from
             // the absent flag line alone.
             o.MainWindowLeft = 1;
             o.MainWindowTop = 2;
             o.MainWindowHeight = 3;
             o.MainWindowWidth = 4;
             o.NetworkComputer = QStringLiteral("\\\\PC");
             o.LastFolder = QStringLiteral("/home/a, b");
         },
         true},
        {"eleven options", QByteArray(kDefaultLineOne) + "\r\n\r\n/x\r\n1 0 0 0 1 1 0 0 0 1 1\r\n",
         [](OptionsRecord& o) { o.LastFolder = QStringLiteral("/x"); }, true},
        {"text among the options",
         QByteArray(kDefaultLineOne) + "\r\n\r\n/x\r\n1 0 0 0 1 yes 0 0 0 1 1 0\r\n",
         [](OptionsRecord& o) { o.LastFolder = QStringLiteral("/x"); }, true},
        // Only 1 means on.
        {"-1 and 2 are off",
         QByteArray(kDefaultLineOne) + "\r\n\r\n/x\r\n1 -1 2 0 1 1 -1 2 1 1 1 0\r\n",
         [](OptionsRecord& o) {
             // The flags follow file order: the -1 in second place turns SaveLastFolder off, and
             // the 2 in third place does the same for ShowTipsAtStartup.
             o.LastFolder = QStringLiteral("/x");
             o.BoldWindowFonts = true;
             o.SaveLastFolder = false;
             o.ShowTipsAtStartup = false;
             o.AskComputerName = false;
             o.FileListOption = true;
             o.DocumentsAsText = true;
             o.AutoShowPictures = false;
             o.AutoPlayVideo = false;
             o.AutoPlayMusic = true;
             o.VideoLoopOption = true;
             o.MusicLoopOption = true;
             o.ShowVideoListAtStartup = false;
         },
         false},
        {"extra values and lines are ignored",
         "5 6 7 8 0 2 0 115 115 2 40 0 5000 500 9 77 junk\r\n\r\n/x\r\n"
         "0 1 1 1 0 1 1 1 1 0 0 1 1 1 what\r\nmore\r\n",
         [](OptionsRecord& o) {
             // The fifteenth number and the twelfth flag end what is read from their lines, so
             // "junk" and "what" are no error even though they are not numbers.
             o.MainWindowLeft = 5;
             o.MainWindowTop = 6;
             o.MainWindowHeight = 7;
             o.MainWindowWidth = 8;
             o.LastFolder = QStringLiteral("/x");
             o.DocumentsAsText = true;
         },
         false},
        {"commas and other line ends",
         "5,6,7,8,0,2,0,115,115,2,40,0,5000,500,9\nPC\r/x\n0,1,1,1,0,1,1,1,1,0,0,1",
         [](OptionsRecord& o) {
             // The lines end in LF, a lone CR, LF and nothing at all, and commas separate the
             // numbers just as blanks do.
             o.MainWindowLeft = 5;
             o.MainWindowTop = 6;
             o.MainWindowHeight = 7;
             o.MainWindowWidth = 8;
             o.NetworkComputer = QStringLiteral("PC");
             o.LastFolder = QStringLiteral("/x");
             o.DocumentsAsText = true;
         },
         false},
        {"Windows-1252 folder",
         QByteArray(kDefaultLineOne) + "\r\n\r\n/home/Caf\xE9\r\n" + kDefaultLineFour + "\r\n",
         [](OptionsRecord& o) { o.LastFolder = QStringLiteral("/home/Caf\u00E9"); }, false},
        {"UTF-8 with a BOM",
         QByteArray("\xEF\xBB\xBF") + kDefaultLineOne + "\r\n\r\n/home/Caf\xC3\xA9\r\n" +
             kDefaultLineFour + "\r\n",
         [](OptionsRecord& o) { o.LastFolder = QStringLiteral("/home/Caf\u00E9"); }, false},
        {"binary junk", QByteArray("\x00\xFF\xFE\x01junk\x80\r\n\x00", 12), [](OptionsRecord&) {},
         true},
        // A value must fit its field: the 16-bit style and splitter, and
        // 32 bits for the rest.
        {"style beyond 16 bits", "1 2 3 4 1 1 70000 115 115 2 40 0 5000 500 9\r\n\r\n/x\r\n",
         [](OptionsRecord& o) {
             // 70000 exceeds 32767, the largest signed 16-bit value, so it counts as unreadable
             // and stops the read with an error. A style of 5 fits the field and only falls back
             // to its default, as the range test shows.
             o.MainWindowLeft = 1;
             o.MainWindowTop = 2;
             o.MainWindowHeight = 3;
             o.MainWindowWidth = 4;
             o.MenuFontType = 1;
             o.MenuStyle = 1;
         },
         true},
        {"splitter beyond 16 bits", "0 100 8000 10500 0 2 0 115 115 2 -40000 0 5000 500 9\r\n",
         [](OptionsRecord&) {}, true},
        {"left beyond 32 bits", "2147483648 100 8000 10500 0 2 0 115 115 2 40 0 5000 500 9\r\n",
         [](OptionsRecord&) {}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, the error from an earlier case would still be listed and the message check
        // below would fail.
        messages_.Clear();
        OptionsRecord expected = Defaults();
        c.expectedChanges(expected);

        EXPECT_EQ(ReadFile(c.bytes), expected);
        EXPECT_EQ(messages_.Texts(), c.failed ? QStringList{kLoadFailed} : QStringList{});
    }
}

TEST_F(OptionsFileTest, ValuesOutsideTheirRangeFallBackToTheirDefaultsSilently)
{
    using Getter = std::function<int(const OptionsRecord&)>;
    const Getter lineOne[15] = {
        [](const OptionsRecord& o) { return o.MainWindowLeft; },
        [](const OptionsRecord& o) { return o.MainWindowTop; },
        [](const OptionsRecord& o) { return o.MainWindowHeight; },
        [](const OptionsRecord& o) { return o.MainWindowWidth; },
        [](const OptionsRecord& o) { return o.MenuFontType; },
        [](const OptionsRecord& o) { return o.MenuStyle; },
        [](const OptionsRecord& o) { return int(o.LabelTextStyle); },
        [](const OptionsRecord& o) { return o.ThumbHeightPixels; },
        [](const OptionsRecord& o) { return o.ThumbWidthPixels; },
        [](const OptionsRecord& o) { return o.ThumbResolutionIndex; },
        [](const OptionsRecord& o) { return int(o.SplitterPercent); },
        [](const OptionsRecord& o) { return o.FileListViewStyle; },
        [](const OptionsRecord& o) { return o.InitialSearchCount; },
        [](const OptionsRecord& o) { return o.NextSearchCount; },
        [](const OptionsRecord& o) { return o.JpegQuality; },
    };
    // A value out of range is replaced by the default, not by the nearest limit: a thumb height of
    // 1025 becomes 115, not 1024. The rows pair values just outside a limit with values on it, as
    // with 2499 and 2500 at position 13.
    const struct
    {
        int position; // 1 to 15 on line 1
        int stored;
        int expected;
    } cases[] = {
        // Geometry is kept as stored; start-up brings the window back on screen.
        {1, -32000, -32000}, {2, 999999, 999999}, {3, 0, 0},        {4, -1, -1},    {5, -1, 0},
        {5, 5, 0},           {5, 4, 4},           {6, 3, 2},        {6, 0, 0},      {7, 5, 0},
        {7, -1, 0},          {7, 4, 4},           {8, 0, 115},      {8, 1025, 115}, {8, 1024, 1024},
        {9, -115, 115},      {9, 1, 1},           {10, 11, 2},      {10, -1, 2},    {10, 10, 10},
        {11, 101, 40},       {11, -1, 40},        {11, 100, 100},   {12, 4, 0},     {12, 3, 3},
        {13, 2499, 5000},    {13, 10001, 5000},   {13, 2500, 2500}, {14, 499, 500}, {14, 2501, 500},
        {14, 2500, 2500},    {15, 0, 9},          {15, 100, 9},     {15, 1, 1},
    };
    const OptionsRecord defaults = Defaults();
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "position " << c.position << " = " << c.stored);
        messages_.Clear();
        // One number is swapped in a line that otherwise holds the defaults, so any other
        // difference must come from the way that number was handled.
        QStringList numbers = QString::fromLatin1(kDefaultLineOne).split(u' ');
        numbers[c.position - 1] = QString::number(c.stored);
        const OptionsRecord read =
            ReadFile(numbers.join(u' ').toLatin1() + "\r\n\r\n/x\r\n" + kDefaultLineFour + "\r\n");

        EXPECT_EQ(lineOne[c.position - 1](read), c.expected);
        // An out-of-range number must not disturb its neighbours or end the read, unlike one that
        // cannot be parsed.
        for (int other = 1; other <= 15; ++other) {
            if (other != c.position) {
                EXPECT_EQ(lineOne[other - 1](read), lineOne[other - 1](defaults)) << other;
            }
        }
        EXPECT_TRUE(messages_.Texts().isEmpty());
    }
}

TEST_F(OptionsFileTest, AFailedWriteLeavesTheOldFileAndShowsTheError)
{
    OptionsRecord options = Defaults();
    ASSERT_TRUE(SaveOptions(options, path_));
    const QByteArray old = ReadBack(path_);

    // Room for much less than the new file, as on a full disk.
    options.LastFolder = QString(300, u'f');
    // Starts as true so that only the call can make the check below pass. It lives outside the
    // block because the size limit should be gone before the old file is compared.
    bool saved = true;
    {
        FileSizeLimit full(100);
        saved = SaveOptions(options, path_);
    }
    EXPECT_FALSE(saved);
    EXPECT_EQ(ReadBack(path_), old);
    EXPECT_EQ(messages_.Texts(), QStringList{QStringLiteral("Error: 61 - Disk full")});
    EXPECT_EQ(messages_.Shown().at(0).Title, QStringLiteral("Lumivex 2.0"));

    // One folder does not exist and the other is an ordinary file used as a folder; both must give
    // the same path error.
    const QString folders[] = {dir_.filePath(QStringLiteral("missing")), path_};
    for (const QString& folder : folders) {
        messages_.Clear();
        EXPECT_FALSE(SaveOptions(options, QDir(folder).filePath(QStringLiteral("Options.INI"))));
        EXPECT_EQ(messages_.Texts(), QStringList{QStringLiteral("Error: 76 - Path not found")});
    }
    // Saving must not create the folder it failed to find.
    EXPECT_FALSE(QFileInfo::exists(dir_.filePath(QStringLiteral("missing"))));
    EXPECT_EQ(ReadBack(path_), old);
}

TEST_F(OptionsFileTest, TextsHoldingALineBreakAreRefusedAndNothingIsWritten)
{
    ASSERT_TRUE(SaveOptions(Defaults(), path_));
    const QByteArray old = ReadBack(path_);

    // The file is line-based, so this folder would be read back as "/home/anna/two", with "lines"
    // standing where the flags belong.
    OptionsRecord badFolder = Defaults();
    badFolder.LastFolder = QStringLiteral("/home/anna/two\nlines");
    EXPECT_FALSE(SaveOptions(badFolder, path_));
    ASSERT_EQ(messages_.Texts().size(), 1);
    EXPECT_TRUE(messages_.Texts().at(0).contains(badFolder.LastFolder));

    messages_.Clear();
    OptionsRecord badComputer = Defaults();
    // A lone CR has to be refused too, since the reader accepts it as a line end.
    badComputer.NetworkComputer = QStringLiteral("SERVER\r");
    EXPECT_FALSE(SaveOptions(badComputer, path_));
    ASSERT_EQ(messages_.Texts().size(), 1);
    EXPECT_TRUE(messages_.Texts().at(0).contains(QStringLiteral("SERVER")));

    EXPECT_EQ(ReadBack(path_), old);
}

TEST_F(OptionsFileTest, SetLastFolderRefusesALineBreakAndKeepsThePreviousFolder)
{
    // The line break is caught when the folder is set, before any save, and the message quotes the
    // refused text.
    OptionsRecord options = Defaults();
    const QString broken = QStringLiteral("/home/anna/a\r\nb");
    EXPECT_FALSE(SetLastFolder(options, broken));
    EXPECT_EQ(options.LastFolder, kProgramFolder);
    ASSERT_EQ(messages_.Texts().size(), 1);
    EXPECT_TRUE(messages_.Texts().at(0).contains(broken));

    messages_.Clear();
    // Commas and a trailing blank are allowed, because the folder has a line to itself and is kept
    // untrimmed.
    EXPECT_TRUE(SetLastFolder(options, QStringLiteral("/home/anna/a, b ")));
    EXPECT_EQ(options.LastFolder, QStringLiteral("/home/anna/a, b "));
    EXPECT_TRUE(messages_.Texts().isEmpty());
}
