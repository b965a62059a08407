#include "components/playback/CompressedAifc.h"

#include <QFile>
#include <QTemporaryDir>
#include <QUrl>
#include <QtEndian>
#include <gtest/gtest.h>

namespace {

QByteArray Chunk(const QByteArray& id, const QByteArray& body)
{
    char size[4];
    qToBigEndian(static_cast<quint32>(body.size()), size);
    QByteArray chunk = id + QByteArray(size, 4) + body;
    if (body.size() % 2)
        chunk.append('\0'); // chunks start on even offsets
    return chunk;
}

// A COMM chunk's body: mono, 8000 frames of bits (16 unless given) at 8000
// a second, then the code and the name bytes as given (a Pascal string, or
// anything).
QByteArray CommBody(const QByteArray& code, const QByteArray& nameBytes, quint16 bits = 16)
{
    char size[2];
    qToBigEndian(bits, size);
    return QByteArray::fromHex("000100001F40") + QByteArray(size, 2) +
           QByteArray::fromHex("400BFA00000000000000") + code + nameBytes;
}

QByteArray Form(const QByteArray& type, const QByteArray& chunks)
{
    char size[4];
    qToBigEndian(static_cast<quint32>(4 + chunks.size()), size);
    return "FORM" + QByteArray(size, 4) + type + chunks;
}

// The compression is read from the COMM chunk wherever it lies among the
// chunks, odd-sized ones padded, and only from what the bytes hold.
TEST(CompressedAifcTest, CompressionIsReadFromTheCommChunk)
{
    const QByteArray version = Chunk("FVER", QByteArray::fromHex("A2805140"));
    const QByteArray ima4 = Chunk("COMM", CommBody("ima4", QByteArray("\x07IMA 4:1")));
    struct Case
    {
        const char* What;
        QByteArray Head;
        QByteArray Code;
        QString Name;
    };
    const QList<Case> cases = {
        {"as written", Form("AIFC", version + ima4), "ima4", "IMA 4:1"},
        {"after an odd-sized chunk", Form("AIFC", version + Chunk("ANNO", "odd") + ima4), "ima4",
         "IMA 4:1"},
        {"unnamed", Form("AIFC", version + Chunk("COMM", CommBody("ulaw", QByteArray(2, '\0')))),
         "ulaw", ""},
        {"a name past its chunk",
         Form("AIFC", version + Chunk("COMM", CommBody("alaw", QByteArray("\x30"
                                                                          "A-law")))),
         "alaw", ""},
        {"a name not in plain letters",
         Form("AIFC", version + Chunk("COMM", CommBody("ulaw", QByteArray("\x08\xb5Law 2:1")))),
         "ulaw", ""},
        {"COMM cut off", Form("AIFC", version + ima4).left(12 + 12 + 8 + 20), "", ""},
        {"AIFF", Form("AIFF", Chunk("COMM", CommBody("ulaw", {}).left(18))), "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        const AifcCompression compression = AifcCompressionOf(c.Head);
        EXPECT_EQ(compression.Code, c.Code);
        EXPECT_EQ(compression.Name, c.Name);
    }
}

// AIFC of plain integers under QuickTime's codes reaches the parser as it
// would be written uncompressed, in whatever pieces its bytes come: the
// COMM chunk's code reads "NONE" and its sample size the code's own; every
// other byte, samples that spell a code included, stays as written.
TEST(CompressedAifcTest, PlainIntegersAreShownUncompressedInAnyPieces)
{
    struct Case
    {
        const char* What;
        QByteArray Code;
        quint16 StatedBits;
        int Bits;
    };
    const QList<Case> cases = {
        {"in24", "in24", 24, 24},
        {"in32", "in32", 32, 32},
        {"in24 stating 20 bits", "in24", 20, 24},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        const QByteArray before =
            Chunk("FVER", QByteArray::fromHex("A2805140")) + Chunk("ANNO", "odd");
        const QByteArray samples = Chunk("SSND", QByteArray(8, '\0') + "in24in32NONE\x01\x02");
        const QByteArray file = Form(
            "AIFC",
            before + Chunk("COMM", CommBody(c.Code, QByteArray(2, '\0'), c.StatedBits)) + samples);
        const QByteArray shown = Form(
            "AIFC", before + Chunk("COMM", CommBody("NONE", QByteArray(2, '\0'), quint16(c.Bits))) +
                        samples);
        const AifcCompression compression = AifcCompressionOf(file);
        ASSERT_EQ(PlainIntegerBits(compression.Code), c.Bits);
        for (const qsizetype piece : {file.size(), qsizetype(1), qsizetype(3), qsizetype(7)}) {
            SCOPED_TRACE(piece);
            QByteArray joined;
            for (qsizetype offset = 0; offset < file.size(); offset += piece) {
                QByteArray part = file.mid(offset, piece);
                ShowPlainIntegersToTheParser(part.data(), part.size(), offset, compression.CommAt,
                                             c.Bits);
                joined += part;
            }
            EXPECT_EQ(joined.toHex(' ').toStdString(), shown.toHex(' ').toStdString());
        }
    }
}

// A file that cannot be played is said to be of a compression that cannot be
// played here only where it is compressed: plain integers under QuickTime's
// codes keep GStreamer's own words.
TEST(CompressedAifcTest, FailureNamesOnlyACompression)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray version = Chunk("FVER", QByteArray::fromHex("A2805140"));
    struct Case
    {
        QByteArray Code;
        QByteArray Name;
        QString Text;
    };
    const QList<Case> cases = {
        {"ACE2", "ACE 2-to-1", "ACE 2-to-1 compression cannot be played here."},
        {"ACE8", "", "ACE8 compression cannot be played here."},
        {"in24", "", "Internal data stream error."},
        {"in32", "", "Internal data stream error."},
        {"NONE", "", "Internal data stream error."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Code.toStdString());
        const QByteArray name = QByteArray(1, char(c.Name.size())) + c.Name;
        const QString path = dir.filePath(QString::fromLatin1(c.Code) + ".aifc");
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(Form("AIFC", version + Chunk("COMM", CommBody(c.Code, name))));
        file.close();
        EXPECT_EQ(AifcFailureText(QUrl::fromLocalFile(path), "Internal data stream error."),
                  c.Text);
    }
}

} // namespace
