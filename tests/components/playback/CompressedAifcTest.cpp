#include "components/playback/CompressedAifc.h"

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

// A COMM chunk's body: mono, 8000 frames of 16 bits at 8000 a second, then
// the code and the name bytes as given (a Pascal string, or anything).
QByteArray CommBody(const QByteArray& code, const QByteArray& nameBytes)
{
    return QByteArray::fromHex("000100001F400010400BFA00000000000000") + code + nameBytes;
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

} // namespace
