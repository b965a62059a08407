/*
 * Checks that a colour scheme is written in an exact layout, reads back unchanged, and that a bad
 * file spoils nothing beyond the point where reading stops. Each test gets its own temporary
 * folder. ReadColorsFile works over a scheme that is already filled, so the tests set defaults or
 * other known values first; a position that is not reached keeps its earlier value. Results are
 * judged by comparing bytes or whole schemes, together with the message texts gathered in
 * messages_.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include "fakes/ScriptedMessages.h"
#include "frame/ColorsFile.h"
#include "support/FileTestHelpers.h"

namespace {

const QString kMissingFile = QStringLiteral("Use the Utility Menu Option - Set Window Colors");
const QString kLoadFailed = QStringLiteral("Error Loading Application Window Colors");

// "1 2 3 ... count", blank-separated.
QByteArray Counting(int count)
{
    // The blank after the last number stays, so Counting(30) ends in a separator but has no line
    // end.
    QByteArray text;
    for (int n = 1; n <= count; ++n)
        text += QByteArray::number(n) + ' ';
    return text;
}

// 1 to count, separated by every kind of separator a hand-edited file may
// use.
QByteArray Scattered(int count)
{
    // Number n is followed by entry n % 8: 1 by "\r\n", 7 by three blanks, 8 by a comma. The
    // doubled comma after 6 has to count as one separator, not as an empty value between two.
    const char* const separators[] = {",", "\r\n", " , ", "\n", "\r", "\t", ",,", "   "};
    QByteArray text;
    for (int n = 1; n <= count; ++n)
        text += QByteArray::number(n) + separators[n % 8];
    return text;
}

class ColorsFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure here makes GoogleTest skip the test body. Only the path is prepared; the
        // file does not exist until a test creates it.
        ASSERT_TRUE(dir_.isValid());
        path_ = dir_.filePath(QStringLiteral("Colors.INI"));
    }

    // Replaces what the file held before. The QFile closes on return, which flushes the bytes
    // before ReadColorsFile opens the path.
    void WriteFile(const QByteArray& bytes)
    {
        QFile file(path_);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }

    // The defaults, then the file read over them.
    ColorScheme ReadFile(const QByteArray& bytes)
    {
        WriteFile(bytes);
        ColorScheme scheme;
        SetDefaultColors(scheme);
        ReadColorsFile(scheme, path_);
        return scheme;
    }

    QTemporaryDir dir_;
    QString path_;
    // Not passed to the functions under test, yet it collects the messages they show, so it has to
    // exist before they run.
    ScriptedMessages messages_;
};

} // namespace

TEST_F(ColorsFileTest, TheDefaultSchemeIsWrittenByteForByteAndReadsBack)
{
    ColorScheme scheme;
    SetDefaultColors(scheme);
    ASSERT_TRUE(SaveColors(scheme, path_));

    // In file order. A positive number has a blank where a negative one has its minus sign, and a
    // blank follows either. System colours have the top bit set and so come out negative:
    // 0x80000004 as a signed 32-bit number is -2147483644.
    const char* const values[30] = {
        " 8421504 ",    " 0 ",        "-2147483644 ", " 12582912 ", "-2147483644 ", " 8388608 ",
        "-2147483624 ", " 8388608 ",  " 14737632 ",   " 4210752 ",  " 32768 ",      " 16777215 ",
        " 16744576 ",   " 8388608 ",  " 12640511 ",   " 16512 ",    " 32768 ",      " 8421631 ",
        " 16744576 ",   " 0 ",        " 12648384 ",   " 0 ",        " 12632319 ",   " 0 ",
        " 4210752 ",    " 16777215 ", " 12583104 ",   " 16777152 ", " 12632256 ",   " 0 ",
    };
    QByteArray expected;
    for (int k = 0; k < 30; ++k) {
        // Zone k + 1 starts at column 14k + 1; the last zone is not filled.
        expected += values[k];
        if (k < 29)
            expected += QByteArray(14 - int(qstrlen(values[k])), ' ');
    }
    expected += "\r\n";
    // 29 zones of 14 columns make 406, the last value " 0 " adds 3 and the line end 2.
    ASSERT_EQ(expected.size(), 411);
    EXPECT_TRUE(expected.startsWith(QByteArray(" 8421504 ") + QByteArray(5, ' ') + " 0 " +
                                    QByteArray(11, ' ') + "-2147483644 " + QByteArray(2, ' ') +
                                    " 12582912 "));

    EXPECT_EQ(ReadBack(path_), expected);

    ColorScheme read;
    SetDefaultColors(read);
    // Moved off the defaults, so that equality below proves these two came from the file.
    read.ServiceBackColor = 1;
    read.ButtonTextColor = 2;
    ReadColorsFile(read, path_);
    EXPECT_EQ(read, scheme);
    EXPECT_TRUE(messages_.Texts().isEmpty());
}

TEST_F(ColorsFileTest, SystemColoursAndEveryPositionSurviveWritingAndReading)
{
    ColorScheme written;
    // Gives each position a different value, up to 0x96785A at position 30, so two positions
    // exchanged in reading would show.
    for (int position = 1; position <= ColorScheme::StoredCount; ++position)
        written.Stored(position) = position * 0x050403;
    written.MenuBackColor = SystemColor(4);
    written.ListBackColor = SystemColor(23);
    written.TipTextColor = SystemColor(0x18);
    written.ServiceBackColor = 0;
    written.ButtonTextColor = 0xFFFFFF;
    ASSERT_TRUE(SaveColors(written, path_));

    const QByteArray bytes = ReadBack(path_);
    EXPECT_TRUE(bytes.contains("-2147483644 "));
    EXPECT_TRUE(bytes.contains("-2147483625 "));
    // ButtonTextColor, set to 0xFFFFFF above, holds the last stored position.
    EXPECT_TRUE(bytes.endsWith(" 16777215 \r\n"));

    ColorScheme read;
    SetDefaultColors(read);
    ReadColorsFile(read, path_);
    EXPECT_EQ(read, written);
    EXPECT_EQ(read.MenuBackColor, static_cast<ColorValue>(0x80000004u));
    EXPECT_EQ(read.ListBackColor, static_cast<ColorValue>(0x80000017u));
    EXPECT_TRUE(messages_.Texts().isEmpty());
}

TEST_F(ColorsFileTest, TheReadOnlyPairIsNeitherWrittenNorRead)
{
    ColorScheme plain;
    SetDefaultColors(plain);
    ColorScheme odd = plain;
    odd.ReadOnlyBackColor = 0x123456;
    odd.ReadOnlyTextColor = 0x654321;
    ASSERT_TRUE(SaveColors(odd, path_));
    const QByteArray oddBytes = ReadBack(path_);
    ASSERT_TRUE(SaveColors(plain, path_));
    EXPECT_EQ(ReadBack(path_), oddBytes);

    // Thirty-two numbers: the last two still are not the read-only pair.
    const ColorScheme read = ReadFile(Counting(32));
    // The defaults remain; 31 and 32 from the file would show here if the pair were read.
    EXPECT_EQ(read.ReadOnlyBackColor, 0xC0C0C0);
    EXPECT_EQ(read.ReadOnlyTextColor, 0);
}

TEST_F(ColorsFileTest, AMissingFileLeavesTheSchemeAndCreatesNothing)
{
    ColorScheme scheme;
    SetDefaultColors(scheme);
    // Differs from the default, so falling back to the defaults would be noticed too.
    scheme.TabTextColor = 77;
    const ColorScheme before = scheme;
    ReadColorsFile(scheme, path_);

    EXPECT_EQ(scheme, before);
    EXPECT_EQ(messages_.Texts(), QStringList{kMissingFile});
    EXPECT_EQ(messages_.Shown().at(0).Title, QStringLiteral("Lumivex 2.0"));
    EXPECT_FALSE(QFileInfo::exists(path_));
}

TEST_F(ColorsFileTest, ReadsThePositionsBeforeAFailureAndKeepsTheRest)
{
    const struct
    {
        const char* name;
        QByteArray bytes;
        int positionsRead; // positions 1 to this take 1, 2, 3, ...
        bool failed;
    } cases[] = {
        {"empty file", QByteArray(), 0, true},
        {"blank lines only", "\r\n  \r\n", 0, true},
        {"twelve numbers", Counting(12) + "\r\n", 12, true},
        {"thirty numbers without a line end", Counting(30), 30, false},
        {"thirty-one numbers", Counting(31) + "\r\n", 30, false},
        {"commas and several lines", Scattered(30), 30, false},
        {"text at position 5", "1 2 3 4 red 6\r\n", 4, true},
        {"a fraction at position 3", "1, 2, 3.5, 4\r\n", 2, true},
        {"beyond 32 bits at position 2", "1 4294967295 3\r\n", 1, true},
        {"binary junk", QByteArray("\x7F\x45\x4C\x46\x02\x01\x00\x00", 8), 0, true},
    };
    // Too few numbers is a failure, too many is not: twelve fail at position 13, while the 31st is
    // ignored. 4294967295 is above the signed 32-bit limit of 2147483647, so reading stops there
    // and the 3 behind it is not taken.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        messages_.Clear();
        ColorScheme expected;
        SetDefaultColors(expected);
        for (int position = 1; position <= c.positionsRead; ++position)
            expected.Stored(position) = position;

        EXPECT_EQ(ReadFile(c.bytes), expected);
        EXPECT_EQ(messages_.Texts(), c.failed ? QStringList{kLoadFailed} : QStringList{});
    }
}

// A folder, a FIFO (which would block a plain open for ever) or a link to
// /dev/zero (which never ends) in place of the file: the load error and the
// scheme as it was, at once.
TEST_F(ColorsFileTest, AFileThatCannotBeReadIsALoadError)
{
    // Each maker puts something other than a regular file at path_, which has to be free at that
    // moment.
    const std::function<void()> makers[] = {
        [this] { ASSERT_TRUE(QDir().mkpath(path_)); },
        [this] { ASSERT_EQ(::mkfifo(QFile::encodeName(path_).constData(), 0600), 0); },
        [this] { ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), path_)); },
    };
    for (const std::function<void()>& make : makers) {
        // Two removals, because the first clears a folder and the second a FIFO or a link.
        // Removing the link leaves /dev/zero alone.
        QDir(path_).removeRecursively();
        QFile::remove(path_);
        make();
        messages_.Clear();
        ColorScheme scheme;
        SetDefaultColors(scheme);
        const ColorScheme before = scheme;
        ReadColorsFile(scheme, path_);
        EXPECT_EQ(scheme, before);
        EXPECT_EQ(messages_.Texts(), QStringList{kLoadFailed});
    }
}

TEST_F(ColorsFileTest, AFailedWriteLeavesTheOldFileAndShowsTheError)
{
    ColorScheme scheme;
    SetDefaultColors(scheme);
    ASSERT_TRUE(SaveColors(scheme, path_));
    const QByteArray old = ReadBack(path_);

    scheme.ServiceBackColor = 0x112233;
    // Starts as true, so the check below passes only if SaveColors returned false. The limit ends
    // with the inner block, before the old file is read back.
    bool saved = true;
    {
        // Room for less than the new file, as on a full disk.
        FileSizeLimit full(200);
        saved = SaveColors(scheme, path_);
    }
    EXPECT_FALSE(saved);
    EXPECT_EQ(ReadBack(path_), old);
    EXPECT_EQ(messages_.Texts(), QStringList{QStringLiteral("Error: 61 - Disk full")});

    // The first folder does not exist and the second is a regular file; both must give the same
    // path error.
    const QString folders[] = {dir_.filePath(QStringLiteral("missing")), path_};
    for (const QString& folder : folders) {
        messages_.Clear();
        EXPECT_FALSE(SaveColors(scheme, QDir(folder).filePath(QStringLiteral("Colors.INI"))));
        EXPECT_EQ(messages_.Texts(), QStringList{QStringLiteral("Error: 76 - Path not found")});
    }
    EXPECT_EQ(ReadBack(path_), old);
}
