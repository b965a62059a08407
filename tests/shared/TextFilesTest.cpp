/*
 * Checks the way of small text files from bytes to text, lines and numbers, and back again.
 * DecodeText and SplitLines prepare what NumberReader reads, while TextLinesWriter builds the
 * bytes that WriteFileAtomically can put on disk. The file tests cause real failures in a
 * temporary folder, through permissions, size limits and special files, and compare the error
 * number as well as what is left on disk. Old content has to survive each failed write.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>
#include <limits>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "shared/TextFiles.h"
#include "support/FileTestHelpers.h"

namespace {

// Takes the text up to its first zero byte, so data containing zeros has to be built another way.
QByteArray Bytes(const char* text)
{
    return QByteArray(text);
}

// Prepares files with plain QFile calls, so the starting content does not depend on the functions
// under test. The file is closed, and its data written out, when the helper returns.
void WriteRaw(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

} // namespace

// --- Decoding -------------------------------------------------------------

TEST(DecodeText, TakesValidUtf8AndElseWindows1252)
{
    // The choice is made for the whole text: a single invalid sequence turns all of it into 1252.
    // In x E2 82 the sequence is cut short, so E2 becomes U+00E2 and 82 becomes U+201A, one
    // character per byte.
    const struct
    {
        QByteArray bytes;
        QString expected;
    } cases[] = {
        {Bytes("plain ASCII, 1 2 3"), QStringLiteral("plain ASCII, 1 2 3")},
        {Bytes("Caf\xC3\xA9"), QStringLiteral("Caf\u00E9")},
        {Bytes("\xEF\xBB\xBF/home/anna"), QStringLiteral("/home/anna")},
        // Only the first BOM is a marker; a second one is text.
        {Bytes("\xEF\xBB\xBF\xEF\xBB\xBFx"), QStringLiteral("\uFEFFx")},
        {Bytes("Caf\xE9"), QStringLiteral("Caf\u00E9")},
        {Bytes("\x80 \x85 \x8A \x99 \x9F"), QStringLiteral("\u20AC \u2026 \u0160 \u2122 \u0178")},
        // Bytes 1252 leaves undefined keep their Latin-1 code point.
        {Bytes("\x81\x8D\x8F\x90\x9D"), QStringLiteral("\u0081\u008D\u008F\u0090\u009D")},
        // Overlong, surrogate and cut-off sequences are not UTF-8.
        {Bytes("a\xC0\xAF"), QStringLiteral("a\u00C0\u00AF")},
        {Bytes("\xED\xA0\x80"), QStringLiteral("\u00ED\u00A0\u20AC")},
        {Bytes("x\xE2\x82"), QStringLiteral("x\u00E2\u201A")},
        // A BOM in front of bytes that are not UTF-8 is 1252 text like the rest.
        {Bytes("\xEF\xBB\xBF\xE9"), QStringLiteral("\u00EF\u00BB\u00BF\u00E9")},
        {QByteArray(), QString()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DecodeText(c.bytes), c.expected) << c.bytes.toHex(' ').constData();
}

TEST(DecodeText, Windows1252MapsEveryByteToOneCharacter)
{
    // Every byte outside 0x80-0x9F is its Latin-1 character; 0xFF forces
    // the 1252 path for the whole text.
    QByteArray all;
    // Holds every byte value once, in order, so that position and value are the same in the checks
    // below.
    for (int byte = 0; byte < 256; ++byte)
        all.append(static_cast<char>(byte));
    const QString text = DecodeText(all);
    // One character per byte, the zero byte included; the loop below also needs the full length.
    ASSERT_EQ(text.size(), 256);
    for (int byte = 0; byte < 256; ++byte) {
        // Leaves out the 32 values where 1252 and Latin-1 differ; three of them are checked by
        // hand afterwards.
        if (byte < 0x80 || byte > 0x9F) {
            EXPECT_EQ(text.at(byte).unicode(), byte) << byte;
        }
    }
    EXPECT_EQ(text.at(0x80), QChar(0x20AC));
    EXPECT_EQ(text.at(0x92), QChar(0x2019));
    EXPECT_EQ(text.at(0x9E), QChar(0x017E));
}

// --- Lines ----------------------------------------------------------------

TEST(SplitLines, EveryLineEndEndsALineAndTheLastMakesNoExtraLine)
{
    // There are as many lines as line ends, plus one if text follows the last end. CR LF counts as
    // one end, so "a\r\n\r\n" has two ends and nothing after them, which gives "a" and an empty
    // line.
    const struct
    {
        QString text;
        QStringList expected;
    } cases[] = {
        {QString(), {}},
        {QStringLiteral("one"), {QStringLiteral("one")}},
        {QStringLiteral("one\r\n"), {QStringLiteral("one")}},
        {QStringLiteral("a\r\nb\nc\rd"),
         {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d")}},
        {QStringLiteral("\r\n"), {QString()}},
        {QStringLiteral("a\r\n\r\n"), {QStringLiteral("a"), QString()}},
        // LF CR is two line ends, as is CR CR.
        {QStringLiteral("a\n\rb"), {QStringLiteral("a"), QString(), QStringLiteral("b")}},
        {QStringLiteral("a\r\rb"), {QStringLiteral("a"), QString(), QStringLiteral("b")}},
        // Text on a line is kept exactly, blanks and commas included.
        {QStringLiteral(" C:, x \r\n\r\nlast"),
         {QStringLiteral(" C:, x "), QString(), QStringLiteral("last")}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SplitLines(c.text), c.expected) << c.text.toStdString();
}

TEST(FitsOnOneLine, OnlyCarriageReturnAndLineFeedBreakALine)
{
    EXPECT_TRUE(FitsOnOneLine(QString()));
    // U+2028 is a line separator in Unicode, but it does not count as a line break here.
    EXPECT_TRUE(FitsOnOneLine(QStringLiteral("/home/a b,c\t\u2028")));
    EXPECT_FALSE(FitsOnOneLine(QStringLiteral("/home/a\nb")));
    EXPECT_FALSE(FitsOnOneLine(QStringLiteral("/home/a\rb")));
    // A line end at the very end counts too; the writer adds its own, so this one would produce an
    // extra empty line.
    EXPECT_FALSE(FitsOnOneLine(QStringLiteral("trailing\r\n")));
}

// --- Writing lines of values ----------------------------------------------

TEST(FormatNumber, SignCharacterDigitsAndOneBlank)
{
    // A number that is not negative gets a blank where the minus would stand, so numbers with
    // equally many digits have equal width.
    EXPECT_EQ(FormatNumber(0), QStringLiteral(" 0 "));
    EXPECT_EQ(FormatNumber(8421504), QStringLiteral(" 8421504 "));
    EXPECT_EQ(FormatNumber(-1), QStringLiteral("-1 "));
    EXPECT_EQ(FormatNumber(-2147483644), QStringLiteral("-2147483644 "));
    // The widest result: sign, ten digits and a blank make 12 characters, which still fits a zone
    // of 14.
    EXPECT_EQ(FormatNumber(std::numeric_limits<int32_t>::min()), QStringLiteral("-2147483648 "));
    EXPECT_EQ(FormatNumber(std::numeric_limits<int32_t>::max()), QStringLiteral(" 2147483647 "));
}

TEST(FormatNumberLine, ValuesStartEvery14ColumnsAndTheLineEndsAfterTheLast)
{
    EXPECT_EQ(FormatNumberLine({}), QString());
    EXPECT_EQ(FormatNumberLine({7}), QStringLiteral(" 7 "));
    // " 1 " takes 3 columns and 11 blanks fill its zone of 14, then "-22 " takes 4 and gets 10.
    // The last value is not padded.
    EXPECT_EQ(FormatNumberLine({1, -22, 333}), QStringLiteral(" 1 ") + QString(11, u' ') +
                                                   QStringLiteral("-22 ") + QString(10, u' ') +
                                                   QStringLiteral(" 333 "));

    // The widest values still leave each zone its own.
    const int32_t widest = std::numeric_limits<int32_t>::min();
    const QString line = FormatNumberLine({widest, widest, 0});
    // Each wide value takes 12 columns and two blanks fill its zone; the third blank before the 0
    // is its sign place.
    EXPECT_EQ(line, QStringLiteral("-2147483648   -2147483648    0 "));
    // The search starts at 1 to pass over the first minus, so it finds the start of the second
    // zone.
    EXPECT_EQ(line.indexOf(u'-', 1), 14);
    EXPECT_EQ(line.size(), 2 * 14 + 3);
}

TEST(TextLinesWriter, EndsEveryLineWithCrLfAndWritesUtf8)
{
    TextLinesWriter writer;
    writer.AddNumbers({5, -6});
    // An empty text is a valid line of its own and must not be skipped, or the lines after it
    // would move up.
    EXPECT_TRUE(writer.AddText(QString()));
    EXPECT_TRUE(writer.AddText(QStringLiteral("/home/Caf\u00E9, x ")));
    EXPECT_EQ(writer.Bytes(), Bytes(" 5            -6 \r\n"
                                    "\r\n"
                                    "/home/Caf\xC3\xA9, x \r\n"));
}

TEST(TextLinesWriter, RefusesTextWithALineBreakAndAddsNothing)
{
    TextLinesWriter writer;
    EXPECT_TRUE(writer.AddText(QStringLiteral("first")));
    // Text with a break would read back as two lines and shift all that follow, so it is refused
    // and the lines already added stay as they were.
    EXPECT_FALSE(writer.AddText(QStringLiteral("a\nb")));
    EXPECT_FALSE(writer.AddText(QStringLiteral("a\rb")));
    EXPECT_EQ(writer.Lines(), QStringList{QStringLiteral("first")});
    EXPECT_EQ(writer.Bytes(), Bytes("first\r\n"));
}

TEST(TextLinesWriter, WrittenNumbersReadBack)
{
    // Includes zero and both ends of the 32-bit range, where sign or overflow mistakes would show.
    const QList<int32_t> values = {
        0, -1, 2147483647, std::numeric_limits<int32_t>::min(), -2147483644, 16512};
    TextLinesWriter writer;
    writer.AddNumbers(values);
    const QString text = DecodeText(writer.Bytes());
    NumberReader reader(text);
    QList<int32_t> read;
    // The loop tests whether there is a value, not what it is, so the leading 0 does not end it.
    while (const std::optional<int32_t> value = reader.Next())
        read.append(*value);
    EXPECT_EQ(read, values);
    // The loop stops in the same way at a bad token; this shows that it stopped because the text
    // was used up.
    EXPECT_TRUE(reader.AtEnd());
}

// --- Reading numbers -------------------------------------------------------

TEST(NumberReader, ReadsNumbersUpToTheFirstTokenThatIsNotOne)
{
    // A token counts only as a whole decimal number within 32 bits. Nothing is taken from its
    // valid beginning, so 12abc does not give 12, and nothing after it is read, so "3 1.5 4" gives
    // just 3.
    const struct
    {
        QString text;
        QList<int32_t> expected;
        bool failsAfter; // a bad token stops the reader, as opposed to the end
    } cases[] = {
        {QString(), {}, false},
        {QStringLiteral("   \r\n , "), {}, false},
        {QStringLiteral(" 1             -2 "), {1, -2}, false},
        // Any run of blanks, tabs, commas and line ends separates.
        {QStringLiteral("1,2,,3\r\n\r\n4\t5\r6\n 7 ,8"), {1, 2, 3, 4, 5, 6, 7, 8}, false},
        {QStringLiteral("+7 -0"), {7, 0}, false},
        {QStringLiteral("2147483647 -2147483648"), {2147483647, -2147483647 - 1}, false},
        {QStringLiteral("1 2147483648"), {1}, true},
        {QStringLiteral("-2147483649"), {}, true},
        {QStringLiteral("99999999999999999999999"), {}, true},
        {QStringLiteral("3 1.5 4"), {3}, true},
        {QStringLiteral("3 12abc 4"), {3}, true},
        {QStringLiteral("0x10"), {}, true},
        {QStringLiteral("- 1"), {}, true},
        {QStringLiteral("5 \"6\""), {5}, true},
        {QStringLiteral("\u0661\u0662"), {}, true}, // digits of another script
    };
    for (const auto& c : cases) {
        NumberReader reader(c.text);
        QList<int32_t> read;
        while (const std::optional<int32_t> value = reader.Next())
            read.append(*value);
        EXPECT_EQ(read, c.expected) << c.text.toStdString();
        // AtEnd tells the two kinds of stop apart. Separators left at the end still count as the
        // end, while a bad token does not.
        EXPECT_EQ(!reader.AtEnd(), c.failsAfter) << c.text.toStdString();
        // A reader that failed stays failed rather than skipping the token.
        EXPECT_FALSE(reader.Next().has_value()) << c.text.toStdString();
    }
}

TEST(NumberReader, ReadsALineAtATimeWhenGivenOneLine)
{
    // The middle line is a path, where a reader running over the whole text would stop. Splitting
    // first lets the numbers on the third line be reached.
    const QStringList lines =
        SplitLines(QStringLiteral(" 1             2 \r\n/a, b\r\n 3 4 5\r\n"));
    ASSERT_EQ(lines.size(), 3);
    NumberReader first(lines.at(0));
    EXPECT_EQ(first.Next(), 1);
    EXPECT_EQ(first.Next(), 2);
    // The reader knows just its own line, so it ends here instead of going on to the next.
    EXPECT_EQ(first.Next(), std::nullopt);
    NumberReader third(lines.at(2));
    EXPECT_EQ(third.Next(), 3);
    // 4 and 5 are still unread.
    EXPECT_FALSE(third.AtEnd());
}

// --- Files ------------------------------------------------------------------

TEST(WriteFileAtomically, CreatesAndReplacesTheFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("Options.INI"));

    // No value means success. The second content is shorter than the first, so left-over bytes of
    // the old file would show.
    EXPECT_EQ(WriteFileAtomically(path, Bytes("first, longer content\r\n")), std::nullopt);
    EXPECT_EQ(ReadBack(path), Bytes("first, longer content\r\n"));
    EXPECT_EQ(WriteFileAtomically(path, Bytes("second\r\n")), std::nullopt);
    EXPECT_EQ(ReadBack(path), Bytes("second\r\n"));
    // Empty data must leave an empty file and not remove it; the folder listing below shows that
    // the file is still there.
    EXPECT_EQ(WriteFileAtomically(path, QByteArray()), std::nullopt);
    EXPECT_EQ(ReadBack(path), QByteArray());
    // No temporary file is left beside it.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("Options.INI")});
}

TEST(WriteFileAtomically, AMissingFolderIsPathNotFound)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString regularFile = dir.filePath(QStringLiteral("plain"));
    WriteRaw(regularFile, Bytes("x"));

    const QString paths[] = {
        dir.filePath(QStringLiteral("missing/Options.INI")),
        // A parent that is a file cannot hold one; this stops root as well.
        QDir(regularFile).filePath(QStringLiteral("Options.INI")),
    };
    for (const QString& path : paths) {
        const std::optional<AppError> error = WriteFileAtomically(path, Bytes("data"));
        ASSERT_TRUE(error.has_value()) << path.toStdString();
        EXPECT_EQ(error->Number, ErrorNumber::PathNotFound);
        EXPECT_EQ(error->Message(), QStringLiteral("Error: 76 - Path not found"));
    }
    // The failed write must not have created the missing folder on the way.
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("missing"))));
    EXPECT_EQ(ReadBack(regularFile), Bytes("x"));
}

TEST(WriteFileAtomically, AWriteThatFailsHalfwayLeavesTheOldFileWhole)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("Colors.INI"));
    WriteRaw(path, Bytes(" 1  2  3 \r\n"));

    // Declared outside the block, so the result is still there for the checks once the limit has
    // gone.
    std::optional<AppError> error;
    {
        // Works only inside this block. The 4096 bytes written next go far beyond 64, so the write
        // cannot complete.
        FileSizeLimit full(64);
        error = WriteFileAtomically(path, QByteArray(4096, 'x'));
    }
    ASSERT_TRUE(error.has_value());
    // Reaching the size limit is reported like a disk without room.
    EXPECT_EQ(error->Number, ErrorNumber::DiskFull);
    EXPECT_EQ(ReadBack(path), Bytes(" 1  2  3 \r\n"));
    // The failed attempt must clean up its temporary file too.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("Colors.INI")});
}

TEST(WriteFileAtomically, WriteProtectionIsPermissionDeniedAndKeepsTheOldFile)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "permissions do not stop root";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("Options.INI"));
    WriteRaw(path, Bytes("old\r\n"));
    // Without the execute permission the files in the folder could not be reached at all; without
    // the write permission no file can be created or renamed in it.
    const QFileDevice::Permissions readOnly = QFileDevice::ReadOwner | QFileDevice::ExeOwner;
    const QFileDevice::Permissions writable = readOnly | QFileDevice::WriteOwner;

    // A write-protected file in a writable folder: the rename could replace
    // it, but protection means the user does not want it changed.
    QFile::setPermissions(path, QFileDevice::ReadOwner);
    const std::optional<AppError> protectedFile = WriteFileAtomically(path, Bytes("new\r\n"));
    // Makes the file writable again before anything is asserted, so the refusal in the second half
    // can come from the folder alone.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    ASSERT_TRUE(protectedFile.has_value());
    EXPECT_EQ(protectedFile->Number, ErrorNumber::PermissionDenied);
    EXPECT_EQ(ReadBack(path), Bytes("old\r\n"));

    QFile::setPermissions(dir.path(), readOnly);
    const std::optional<AppError> protectedFolder = WriteFileAtomically(path, Bytes("new\r\n"));
    // Has to come before the ASSERT: if the test ended with the folder still protected,
    // QTemporaryDir could not delete its content.
    QFile::setPermissions(dir.path(), writable);
    ASSERT_TRUE(protectedFolder.has_value());
    EXPECT_EQ(protectedFolder->Number, ErrorNumber::PermissionDenied);
    EXPECT_EQ(ReadBack(path), Bytes("old\r\n"));
}

TEST(ReadWholeFile, GivesTheBytesOrTheError)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("data.bin"));
    QByteArray junk;
    // 7 is odd, so i * 7 runs through all 256 byte values, zero and line ends among them. A read
    // that changed or cut at special bytes would be noticed.
    for (int i = 0; i < 100000; ++i)
        junk.append(static_cast<char>(i * 7));
    WriteRaw(path, junk);

    // The cap equals the file size, so a file of exactly that length is still accepted.
    const FileContents read = ReadWholeFile(path, 100000);
    EXPECT_EQ(read.Error, std::nullopt);
    EXPECT_EQ(read.Bytes, junk);

    const FileContents missing = ReadWholeFile(dir.filePath(QStringLiteral("none.ini")), 100);
    ASSERT_TRUE(missing.Error.has_value());
    EXPECT_EQ(missing.Error->Number, ErrorNumber::FileNotFound);
    EXPECT_TRUE(missing.Bytes.isEmpty());

    // A folder in place of the file is some other failure, not a missing file.
    const FileContents folder = ReadWholeFile(dir.path(), 100);
    ASSERT_TRUE(folder.Error.has_value());
    EXPECT_NE(folder.Error->Number, ErrorNumber::FileNotFound);
}

// Names that are no regular file, or a file past the cap, are refused at
// once and unread: a FIFO would block the reader for ever, and /dev/zero
// would fill memory.
TEST(ReadWholeFile, RefusesWhatIsNoRegularFileOrTooLarge)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString fifo = dir.filePath(QStringLiteral("Options.INI"));
    // Opening a FIFO for reading normally waits for a writer, and this test has none, so a wrong
    // order of checks would show as a hang.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString zero = dir.filePath(QStringLiteral("Colors.INI"));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), zero));
    const QString large = dir.filePath(QStringLiteral("large.txt"));
    // One byte more than the cap of 1000 used below.
    WriteRaw(large, QByteArray(1001, 'x'));
    const QString linkToLarge = dir.filePath(QStringLiteral("link.txt"));
    ASSERT_TRUE(QFile::link(large, linkToLarge));
    // Files of /proc look regular, but the kernel makes them on each read.
    const QString proc = dir.filePath(QStringLiteral("proc.txt"));
    // Such files report a size of 0, so comparing the size with the cap would not stop them.
    ASSERT_TRUE(QFile::link(QStringLiteral("/proc/version"), proc));

    for (const QString& path : {fifo, zero, large, linkToLarge, proc}) {
        SCOPED_TRACE(path.toStdString());
        const FileContents read = ReadWholeFile(path, 1000);
        ASSERT_TRUE(read.Error.has_value());
        // All five are refused with the same error, which differs from the one for a missing file.
        EXPECT_EQ(read.Error->Number, ErrorNumber::PathFileAccessError);
        EXPECT_TRUE(read.Bytes.isEmpty());
    }
    // At the cap exactly, and through a link, a regular file is read.
    EXPECT_EQ(ReadWholeFile(linkToLarge, 1001).Bytes.size(), 1001);
}

// Without the start-up setting the kernel kills the process at the limit;
// with it the write fails, is reported as a full disk, and the old file
// stays whole.
TEST(LetOversizedWritesFail, AWritePastTheFileSizeLimitIsReportedNotFatal)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("big.bin"));
    WriteRaw(path, QByteArray("old"));
    // Runs in the child process of EXPECT_EXIT, so neither the signal setting nor the limit
    // reaches the other tests.
    const auto writePastTheLimit = [&path] {
        // Puts back the default action, which ends the process, so that surviving the write is
        // owed to LetOversizedWritesFail and not to an earlier setting.
        std::signal(SIGXFSZ, SIG_DFL);
        LetOversizedWritesFail();
        rlimit limit{};
        limit.rlim_cur = limit.rlim_max = 4096;
        setrlimit(RLIMIT_FSIZE, &limit);
        const std::optional<AppError> error = WriteFileAtomically(path, QByteArray(100000, 'x'));
        // Leaves without running destructors, so the child does not delete the temporary folder
        // that the parent still needs. Code 7 stands for the expected error, 1 for success or a
        // different error.
        std::_Exit(error && error->Number == ErrorNumber::DiskFull ? 7 : 1);
    };
    // A child killed by the signal has no exit code, so it fails here just as one that ends with
    // 1.
    EXPECT_EXIT(writePastTheLimit(), ::testing::ExitedWithCode(7), "");
    EXPECT_EQ(ReadBack(path), QByteArray("old"));
}
