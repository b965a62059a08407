#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "components/web/DocumentFile.h"

namespace {

// A Write file: the 128-byte header naming the end of the text, the text,
// and a formatting page after it.
QByteArray WriteFile(const QByteArray& text)
{
    QByteArray bytes(128, '\0');
    bytes[0] = char(0x31);
    bytes[1] = char(0xBE);
    bytes[5] = char(0xAB);
    const quint32 end = 128 + static_cast<quint32>(text.size());
    for (int i = 0; i < 4; ++i)
        bytes[14 + i] = char((end >> (8 * i)) & 0xFF);
    bytes.append(text);
    bytes.append(QByteArray(128, '\x7f')); // formatting data, never text
    return bytes;
}

} // namespace

TEST(DocumentFile, ReadsRegularFilesOnlyAndWithinTheCap)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("a.txt");
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write("0123456789");
    out.close();

    EXPECT_EQ(ReadDocumentFile(file).Bytes, QByteArray("0123456789"));
    EXPECT_FALSE(ReadDocumentFile(file).Error);
    EXPECT_EQ(ReadDocumentFile(dir.filePath("missing.txt")).Error->Number, 53);

    // A file larger than the cap is refused, not cut.
    const DocumentBytes capped = ReadDocumentFile(file, 9);
    ASSERT_TRUE(capped.Error);
    EXPECT_TRUE(capped.Bytes.isEmpty());

    // A FIFO with no writer would block a plain open for ever.
    const QString fifo = dir.filePath("pipe.txt");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    EXPECT_TRUE(ReadDocumentFile(fifo).Error);
    EXPECT_TRUE(CheckDocumentFile(fifo));
    EXPECT_TRUE(ReadDocumentFile(dir.path()).Error); // a folder
    EXPECT_FALSE(CheckDocumentFile(file));

    // The start of a file, for its first screen, under the same rules.
    const DocumentStart start = ReadDocumentStart(file, 4);
    EXPECT_EQ(start.Bytes, QByteArray("0123"));
    EXPECT_FALSE(start.Whole);
    EXPECT_FALSE(start.Error);
    const DocumentStart all = ReadDocumentStart(file, 64);
    EXPECT_EQ(all.Bytes, QByteArray("0123456789"));
    EXPECT_TRUE(all.Whole);
    const DocumentStart missing = ReadDocumentStart(dir.filePath("missing.txt"), 4);
    ASSERT_TRUE(missing.Error);
    EXPECT_EQ(missing.Error->Number, 53);
    EXPECT_TRUE(ReadDocumentStart(fifo, 4).Error);
    EXPECT_TRUE(ReadDocumentStart(dir.path(), 4).Error);

    // A file of /proc looks regular but is made by the kernel as it is read.
    EXPECT_TRUE(ReadDocumentFile("/proc/self/status").Error);
    EXPECT_TRUE(ReadDocumentStart("/proc/self/status", 4).Error);
    EXPECT_TRUE(CheckDocumentFile("/proc/self/status"));
}

TEST(DocumentFile, TakesTheTextOfAWriteFileAndNothingElse)
{
    const std::optional<QString> text = WriteFileText(WriteFile("Caf\xe9 menu\r\n\tSoup\x01\x0c"
                                                                "End"));
    ASSERT_TRUE(text);
    EXPECT_EQ(*text, QString::fromUtf8("Café menu\r\n\tSoup\nEnd"));

    EXPECT_FALSE(WriteFileText("plain text that is long enough to have a header of 128 bytes "
                               "but which is not a Write file at all, no, not at all......"));
    QByteArray lying = WriteFile("short");
    lying[14] = char(0xFF); // the text would run past the end of the file
    lying[15] = char(0xFF);
    EXPECT_FALSE(WriteFileText(lying));
    EXPECT_FALSE(WriteFileText(QByteArray(20, '\0')));
}

TEST(DocumentFile, PrintableTextKeepsReadableRunsOnly)
{
    const QByteArray binary("\x00\x01Hello world\x00\x02\x03"
                            "ab\x00\x1f"
                            "Second \xe9t\xe9 run\x7f\x00",
                            36);
    EXPECT_EQ(PrintableText(binary), QString::fromUtf8("Hello world\nSecond été run\n"));
}
