/*
 * Tests the slide show file from three sides: the exact bytes written, what parsing gives back,
 * and how path lines are shared out between pictures and music. The file is two header lines of
 * fixed-width numbers followed by one path a line, so many cases start from the two header
 * constants and patch a value or append lines. Disk cases use a temporary folder, and the texts
 * shown to the user are checked through the scripted messages.
 */
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "fakes/ScriptedMessages.h"
#include "shared/FileTypes.h"
#include "slideshow/SlideShowFile.h"
#include "support/FileTestHelpers.h"

namespace {

// Seventeen values, each starting a column of 14 bytes whose first byte is kept for a sign, so
// value n begins at byte 14 * n. The last one is followed by a single blank only: 16 * 14 + 3 =
// 227 bytes. Tests below patch single values by that offset.
const QByteArray kNewShowLine1 =
    " 1             0             5             10            10            1000          5  "
    "           10            10            0             2             1             4000   "
    "       256           0             0             0 ";
// Ten values in the same columns; the last is 10 bytes long, which gives 9 * 14 + 10 = 136 bytes.
const QByteArray kNewShowLine2 =
    " 65280         0             0             255           16711680 "
    "     255           16711680      255           65280         "
    "16711680 ";

class SlideShowFileTest : public ::testing::Test
{
protected:
    QString PathOf(const QString& name) const { return QDir(dir.path()).filePath(name); }
    void WriteBytes(const QString& path, const QByteArray& bytes)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    QTemporaryDir dir;
    ScriptedMessages messages;
};

} // namespace

TEST_F(SlideShowFileTest, NewShowHasItsExactBytes)
{
    ASSERT_EQ(kNewShowLine1.size(), 227);
    ASSERT_EQ(kNewShowLine2.size(), 136);
    const std::optional<QByteArray> bytes =
        SlideShowFileBytes(SlideShowSettings::NewShow(), {}, {});
    ASSERT_TRUE(bytes);
    EXPECT_EQ(*bytes, kNewShowLine1 + "\r\n" + kNewShowLine2 + "\r\n");
    EXPECT_EQ(bytes->size(), 367);
}

TEST_F(SlideShowFileTest, PicturesThenMusicFollowTheHeaderOneALine)
{
    SlideShowSettings settings;
    settings.MultipleEffects = true;
    settings.PaintFlag = true;
    settings.PaintBackColor = -2147483643; // a system colour is negative
    const std::optional<QByteArray> bytes = SlideShowFileBytes(
        settings, {"/home/ann/Pictures/Beach.jpg"}, {"/home/ann/Music/Song.mp3"});
    ASSERT_TRUE(bytes);
    QByteArray line1 = kNewShowLine1;
    // Bytes 196 and 210 hold the two flags. Three bytes replace three, so the later columns stay
    // in place.
    line1.replace(14 * 14, 3, " 1 ").replace(14 * 15, 3, " 1 ");
    // The minus sign takes the place of the leading blank, so the value fills 11 bytes and the
    // next column still starts at byte 28.
    const QByteArray line2 = " 65280        -2147483643    0             255           16711680 "
                             "     255           16711680      255           65280         "
                             "16711680 ";
    EXPECT_EQ(*bytes, line1 + "\r\n" + line2 +
                          "\r\n/home/ann/Pictures/Beach.jpg\r\n/home/ann/Music/Song.mp3\r\n");
}

TEST_F(SlideShowFileTest, PathsAndSettingsReadBackUnchanged)
{
    SlideShowSettings settings;
    settings.PassCount = 7;
    settings.PaintEffect = 13001;
    settings.TransitionEffect = 2005;
    settings.TransitionStyleCode = 4000;
    settings.SlideSeconds = 6;
    settings.OmitFrame = true;
    settings.FrameOuterColor = 0x123456;
    const QStringList pictures = {"/p/a,b.jpg", " /p/leading blank.png", "/p/trailing.png ",
                                  "/p/Ærø søndag.JPG", "/p/tab\there.bmp"};
    const QStringList music = {"/m/piano, soft.mp3"};
    const std::optional<QByteArray> bytes = SlideShowFileBytes(settings, pictures, music);
    ASSERT_TRUE(bytes);

    SlideShowFileContents read;
    ASSERT_EQ(ParseSlideShowFile(*bytes, read), std::nullopt);
    EXPECT_EQ(read.Settings, settings);
    // Nothing in the file marks where the pictures end, so parsing returns one list and leaves the
    // split to its caller.
    EXPECT_EQ(read.PathLines, pictures + music);
}

TEST_F(SlideShowFileTest, ReadsOlderFilesAndLineEndsOfEveryKind)
{
    // Windows-1252 text, LF and CR line ends, and no line end at the end.
    QByteArray bytes =
        kNewShowLine1 + "\n" + kNewShowLine2 + "\rC:\\Bilder\\F\xe9te.jpg\r\n\r\nlast.mp3";
    SlideShowFileContents read;
    ASSERT_EQ(ParseSlideShowFile(bytes, read), std::nullopt);
    // The single byte E9 becomes one letter, and the empty line between the paths is kept as an
    // entry of its own.
    EXPECT_EQ(read.PathLines,
              QStringList({QStringLiteral("C:\\Bilder\\F\u00e9te.jpg"), "", "last.mp3"}));
    EXPECT_EQ(read.Settings, SlideShowSettings::NewShow());
}

TEST_F(SlideShowFileTest, FlagsAreOnOnlyForOne)
{
    QByteArray line1 = kNewShowLine1;
    // Values 14, 15 and 16 become 2, -1 and 1. A plain nonzero test would turn on all three flags;
    // only the last may be on.
    line1.replace(14 * 14, 3, " 2 ").replace(14 * 15, 3, "-1 ").replace(14 * 16, 3, " 1 ");
    SlideShowFileContents read;
    ASSERT_EQ(ParseSlideShowFile(line1 + "\r\n" + kNewShowLine2 + "\r\n", read), std::nullopt);
    EXPECT_FALSE(read.Settings.PaintFlag);
    EXPECT_FALSE(read.Settings.MultipleEffects);
    EXPECT_TRUE(read.Settings.OmitFrame);
}

TEST_F(SlideShowFileTest, FilesThatAreNoShowAreRefusedWithTheirError)
{
    QByteArray overflow = kNewShowLine1;
    // Value 1 becomes 99999, more than a signed or an unsigned 16-bit number can hold (32767 and
    // 65535).
    overflow.replace(14 * 1, 3, "99999"); // a 16-bit field
    const struct
    {
        const char* name;
        QByteArray bytes;
        int error;
    } cases[] = {
        {"empty", "", 62},
        {"one header line", kNewShowLine1 + "\r\n", 62},
        {"short second line", kNewShowLine1 + "\r\n 1 2 3\r\n/p/a.jpg\r\n", 62},
        {"a word among the numbers", "1 x" + kNewShowLine1.mid(3) + "\r\n" + kNewShowLine2, 13},
        {"a 16-bit field too large", overflow + "\r\n" + kNewShowLine2, 6},
        {"extra values", kNewShowLine1 + "\r\n" + kNewShowLine2 + " 7\r\n", 13},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SlideShowFileContents read;
        // A refused file must leave the caller's contents alone, so an entry is planted here and
        // looked for after the failed parse.
        read.PathLines = {"kept"};
        const SlideShowReadResult error = ParseSlideShowFile(c.bytes, read);
        ASSERT_TRUE(error);
        EXPECT_EQ(error->Number, c.error);
        EXPECT_FALSE(error->Description.isEmpty());
        EXPECT_EQ(read.PathLines, QStringList{"kept"});
    }

    SlideShowFileContents read;
    EXPECT_EQ(ReadSlideShowFile(PathOf("missing.SLS"), read)->Number, 53);
    EXPECT_EQ(ReadSlideShowFile(dir.path(), read)->Number, 52);
    const QString fifo = PathOf("pipe.SLS");
    // Opening a pipe that has no writer would normally wait for one, so the reader has to turn it
    // away before a blocking open.
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    EXPECT_EQ(ReadSlideShowFile(fifo, read)->Number, 52); // refused, never blocks
}

// The builder puts .avi and .snd in its music list, while the runner does not count them as music
// lines. A dot in a folder name, as in /p.d/file, does not give the file an extension.
TEST_F(SlideShowFileTest, BuilderAndRunnerRouteLinesByTheirOwnRules)
{
    const struct
    {
        QString line;
        int builderList; // -1: not added
        bool runnerMusic;
    } cases[] = {
        {"/p/a.JPG", 0, false},  {"/m/b.mp3", 1, true},  {"/m/list.M3U", 1, true},
        {"/m/c.wav", 1, true},   {"/v/d.avi", 1, false}, {"/m/e.snd", 1, false},
        {"/p/noext", -1, false}, {"", -1, false},        {"/d/notes.txt", -1, false},
        {"/m/f.mid", 1, true},   {"/m/g.rmi", 1, true},  {"/p.d/file", -1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        SlideLists lists;
        // Starting at 1 makes a change visible: a picture moves the index to 0, and so does
        // notes.txt although it is added to neither list.
        lists.SlideListIndex = 1;
        lists.AddFile(c.line);
        EXPECT_EQ(lists.Pictures.size(), c.builderList == 0 ? 1 : 0);
        EXPECT_EQ(lists.Music.size(), c.builderList == 1 ? 1 : 0);
        // A line without an extension leaves the target list as it was.
        EXPECT_EQ(lists.SlideListIndex, c.builderList == 1 || GetFileExt(c.line).isEmpty() ? 1 : 0);
        EXPECT_EQ(IsRunnerMusicLine(c.line), c.runnerMusic);
    }
}

TEST_F(SlideShowFileTest, SavingReportsTheOutcomeAndNeverLeavesAHalfWrittenFile)
{
    const QString path = PathOf("Holiday.SLS");
    ASSERT_TRUE(WriteSlideShowFile(path, SlideShowSettings::NewShow(), {}, {}));
    EXPECT_EQ(messages.Texts(), QStringList{"Saving Slide Show - " + path + "  Successful"});
    EXPECT_EQ(ReadBack(path).size(), 367);

    // A path that would split into two entries is refused; the file stays.
    messages.Clear();
    EXPECT_FALSE(WriteSlideShowFile(path, {}, {"/p/two\nlines.jpg"}, {}));
    ASSERT_EQ(messages.Texts().size(), 1);
    EXPECT_TRUE(messages.Texts()[0].startsWith("Error Saving File - " + path));
    EXPECT_EQ(ReadBack(path).size(), 367);

    // A full disk: the old file stays whole and the user is told.
    messages.Clear();
    const QByteArray before = ReadBack(path);
    {
        FileSizeLimit limit(100);
        QStringList many;
        for (int i = 0; i < 50; ++i)
            many << QStringLiteral("/p/picture number %1.jpg").arg(i);
        EXPECT_FALSE(WriteSlideShowFile(path, {}, many, {}));
    }
    EXPECT_EQ(messages.Texts(), QStringList{"Error Saving File - " + path});
    EXPECT_EQ(ReadBack(path), before);

    messages.Clear();
    // A folder that does not exist gives the same message as a failed write, with the path that
    // was asked for.
    EXPECT_FALSE(WriteSlideShowFile(PathOf("no such folder/x.SLS"), {}, {}, {}));
    EXPECT_EQ(messages.Texts(),
              QStringList{"Error Saving File - " + PathOf("no such folder/x.SLS")});
}
