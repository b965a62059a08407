/*
 * Checks the decoding of MSP, GEM, IFF and MacPaint pictures with files built in memory. A test
 * builds the bytes, Write puts them in the fixture's temporary directory, and Decode or the engine
 * reads them back by path, so name and content both take part in recognising the format. Decoded
 * pixels are held against an image computed here, against what ffmpeg makes of the same file, or
 * both. Damaged variants are made by cutting or patching valid files, and must give a set error
 * code and no image.
 */
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtEndian>
#include <cstring>
#include <gtest/gtest.h>

#include "components/pictures/DecodeBudget.h"
#include "components/pictures/ImagingEngine.h"
#include "components/pictures/PictureDecoder.h"
#include "components/pictures/RasterReaders.h"
#include "support/MediaFiles.h"
#include "support/OldRasterFiles.h"

using namespace OldRasterFiles;

namespace {

constexpr QRgb kWhite = 0xFFFFFFFF;
constexpr QRgb kBlack = 0xFF000000;

// The values shown through a colour table.
QImage Coloured(QImage values, const QList<QRgb>& colours)
{
    values.setColorTable(colours);
    return values.convertToFormat(QImage::Format_RGB32);
}

// How many pixels differ in colour or transparency.
int DifferentPixels(const QImage& a, const QImage& b)
{
    // No count can be -1, so a check against 0 also fails when the sizes differ, as they do when
    // one image is null because its decode failed.
    if (a.size() != b.size())
        return -1;
    // A common format lets pixel values be compared whole: opaque formats get alpha 255, and two
    // clear pixels still differ if the colours beneath them do.
    const QImage left = a.convertToFormat(QImage::Format_ARGB32);
    const QImage right = b.convertToFormat(QImage::Format_ARGB32);
    int count = 0;
    for (int y = 0; y < left.height(); ++y)
        for (int x = 0; x < left.width(); ++x)
            count += left.pixel(x, y) != right.pixel(x, y);
    return count;
}

// The first picture of a file as the system's ffmpeg decodes it, with its
// input format given.
QImage ReferenceDecode(const QString& path, const char* demuxer, QSize size)
{
    // A missing ffmpeg fails the test rather than skipping it, since some cases have no other
    // expected picture.
    const QString ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
    if (ffmpeg.isEmpty()) {
        ADD_FAILURE() << "ffmpeg is missing: run scripts/install-deps";
        return {};
    }
    QProcess process;
    process.start(ffmpeg, {"-v", "error", "-f", demuxer, "-i", path, "-frames:v", "1", "-f",
                           "rawvideo", "-pix_fmt", "rgba", "-"});
    // A run over 60 seconds is killed, and the second wait lets it end. The null image returned
    // then makes the caller's comparison fail.
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        return {};
    }
    const QByteArray pixels = process.readAllStandardOutput();
    // The exit code is not looked at; a failed decode shows as a wrong length. For 37 by 23 pixels
    // 3404 bytes are due, and the check also keeps QImage from reading past the array below.
    if (pixels.size() != qsizetype(size.width()) * size.height() * 4) {
        ADD_FAILURE() << demuxer << ": " << process.readAllStandardError().toStdString();
        return {};
    }
    // This QImage only borrows the bytes of pixels, which go away on return, so copy() gives the
    // result its own.
    return QImage(reinterpret_cast<const uchar*>(pixels.constData()), size.width(), size.height(),
                  size.width() * 4, QImage::Format_RGBA8888)
        .copy();
}

// An IFF file whose pixels of one value are clear.
QByteArray WithClearColour(QByteArray ilbm, quint8 value)
{
    constexpr qsizetype bmhd = 20; // after FORM, its size and type, and the chunk's header
    // Byte 9 of the header is the masking kind, and 2 means one colour is transparent. Bytes 12
    // and 13 name that colour, high byte first, so a quint8 leaves byte 12 at zero.
    ilbm[bmhd + 9] = 2;
    ilbm[bmhd + 12] = 0;
    ilbm[bmhd + 13] = static_cast<char>(value);
    return ilbm;
}

// GoogleTest makes a new fixture for each test, so each has a directory of its own, removed when
// dir_ is destroyed.
class RasterReadersTest : public ::testing::Test
{
protected:
    QString Write(const QString& name, const QByteArray& bytes)
    {
        const QString path = dir_.filePath(name);
        EXPECT_TRUE(WriteBytes(path, bytes));
        return path;
    }

    static DecodedPicture Decode(const QString& path)
    {
        DecodeRequest request;
        request.Path = path;
        return DecodePicture(request);
    }

    QTemporaryDir dir_;
};

} // namespace

TEST_F(RasterReadersTest, EachReaderShowsWhatTheFileHoldsAsTheReferenceDecoderDoes)
{
    const QSize size(37, 23); // rows that end inside a byte and a word
    const QImage mono = SampleValues(size.width(), size.height(), 2);
    const QImage four = SampleValues(size.width(), size.height(), 4);
    const QImage sixteen = SampleValues(size.width(), size.height(), 16);
    const QImage full = SampleValues(size.width(), size.height(), 256);
    const QImage thirtyTwo = SampleValues(size.width(), size.height(), 32);
    // Six planes hold values up to 63, but the table keeps 32 colours. A value from 32 up shows
    // the colour 32 places below it at half brightness, so 40 is a darker 8.
    QImage halfBrite = SampleValues(size.width(), size.height(), 64);
    halfBrite.setColorTable(thirtyTwo.colorTable()); // the upper half is derived
    const QImage hamSix = SampleValues(size.width(), size.height(), 64);
    // In this eight-plane mode two bits of a value say whether it picks a colour or changes one
    // channel of the pixel to its left. Six bits are left for the index, hence 64 colours.
    QImage hamEight = SampleValues(size.width(), size.height(), 256);
    hamEight.setColorTable(full.colorTable().mid(0, 64));
    const QImage colour = Coloured(full, full.colorTable());
    // The test's mask plane (01010101) shows every other pixel.
    QImage everyOther = colour.convertToFormat(QImage::Format_ARGB32);
    // The leftmost bit of the mask byte is 0, so column 0 and the other even columns are clear.
    // Only alpha is dropped; the colour stays, because DifferentPixels compares it too.
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); x += 2)
            everyOther.setPixel(x, y, everyOther.pixel(x, y) & 0xFFFFFF);
    QImage seeThrough = colour.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            seeThrough.setPixel(x, y,
                                (seeThrough.pixel(x, y) & 0xFFFFFF) | (uint((x * 7) & 0xFF) << 24));

    struct Case
    {
        const char* name;
        QByteArray bytes;
        const char* demuxer;
        PictureFormat format;
        // The depth reported, not the planes stored: two planes count as 4 bits, five or six as 8,
        // and the hold-and-modify files as 24.
        int bits;
        QImage expected; // null where only the reference decoder tells
    };
    // The two-colour cases differ in sense: in MSP a 0 bit is black, while in a GEM file without a
    // palette it is white. Where the last column is {}, ffmpeg alone judges the colours.
    const Case cases[] = {
        {"stored.msp", Msp(mono, false), "msp", PictureFormat::Msp, 1,
         Coloured(mono, {kBlack, kWhite})},
        {"packed.msp", Msp(mono, true), "msp", PictureFormat::Msp, 1,
         Coloured(mono, {kBlack, kWhite})},
        {"one.img", GemImg(mono, 1, false), "gem_pipe", PictureFormat::GemImg, 1,
         Coloured(mono, {kWhite, kBlack})},
        {"two.img", GemImg(four, 2, true), "gem_pipe", PictureFormat::GemImg, 4,
         Coloured(four, four.colorTable())},
        {"four.img", GemImg(sixteen, 4, true), "gem_pipe", PictureFormat::GemImg, 4,
         Coloured(sixteen, sixteen.colorTable())},
        {"eight.img", GemImg(full, 8, true), "gem_pipe", PictureFormat::GemImg, 8, colour},
        {"one.iff", Ilbm(mono, 1, false), "iff", PictureFormat::Iff, 1,
         Coloured(mono, mono.colorTable())},
        {"five.iff", Ilbm(thirtyTwo, 5, true), "iff", PictureFormat::Iff, 8,
         Coloured(thirtyTwo, thirtyTwo.colorTable())},
        {"masked.iff", Ilbm(full, 8, true, 0, true), "iff", PictureFormat::Iff, 8, everyOther},
        {"clear.iff", WithClearColour(Ilbm(sixteen, 4, true), 5), "iff", PictureFormat::Iff, 4, {}},
        {"halfbrite.iff", Ilbm(halfBrite, 6, true, 0x80), "iff", PictureFormat::Iff, 8, {}},
        {"ham6.iff", Ilbm(hamSix, 6, true, 0x800), "iff", PictureFormat::Iff, 24, {}},
        {"ham8.iff", Ilbm(hamEight, 8, false, 0x800), "iff", PictureFormat::Iff, 24, {}},
        {"deep.iff", IlbmTrueColour(colour, true), "iff", PictureFormat::Iff, 24, colour},
        {"alpha.iff", IlbmTrueColour(seeThrough, false, true), "iff", PictureFormat::Iff, 32,
         seeThrough},
        {"chunky.iff", IffChunky(full, true), "iff", PictureFormat::Iff, 8, colour},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = Write(c.name, c.bytes);
        const DecodedPicture decoded = Decode(path);
        ASSERT_EQ(decoded.Error, 0);
        EXPECT_EQ(decoded.Format, c.format);
        EXPECT_EQ(decoded.BitsPerPixel, c.bits);
        EXPECT_EQ(decoded.PageCount, 1);
        ASSERT_EQ(decoded.Image.size(), size);
        if (!c.expected.isNull()) {
            EXPECT_EQ(DifferentPixels(decoded.Image, c.expected), 0);
        }
        // Runs for each case, so a file built wrongly and misread in the same way is still caught.
        EXPECT_EQ(DifferentPixels(decoded.Image, ReferenceDecode(path, c.demuxer, size)), 0);
    }
}

// Without a palette, a GEM picture's value 0 is white and its last value
// black, as on the desktop it came from.
TEST_F(RasterReadersTest, AGemPictureWithoutAPaletteGoesFromWhiteToBlack)
{
    for (const int planes : {1, 2, 3, 4, 8}) {
        SCOPED_TRACE(planes);
        QImage values(16, 2, QImage::Format_Indexed8);
        // setPixel refuses an index outside the colour table, so the table is made large enough
        // for 255, the last value of eight planes.
        values.setColorCount(256);
        values.fill(0u);
        // The last value has a one in each plane: 7 for three planes, 255 for eight. With one
        // plane it equals the 1 set beside it, and both are black.
        values.setPixel(5, 1, (1u << planes) - 1);
        values.setPixel(6, 1, 1u);
        const DecodedPicture decoded = Decode(Write("a.img", GemImg(values, planes, false)));
        ASSERT_EQ(decoded.Error, 0);
        EXPECT_EQ(decoded.Image.pixel(0, 0), kWhite);
        EXPECT_EQ(decoded.Image.pixel(5, 1), kBlack);
        EXPECT_NE(decoded.Image.pixel(6, 1), kWhite);
    }
}

// A signature in the content outranks the extension; the extension counts only where a GEM header
// has no mark. The last argument of GemImg adds that mark, so the two .pic files differ in it
// alone.
TEST_F(RasterReadersTest, TheContentDecidesAndAGemPictureNeedsItsNameOrMark)
{
    const QImage values = SampleValues(20, 10, 16);
    EXPECT_EQ(Decode(Write("paint.img", Msp(values, true))).Format, PictureFormat::Msp);
    EXPECT_EQ(Decode(Write("amiga.bmp", Ilbm(values, 4, true))).Format, PictureFormat::Iff);
    // Without a signature, GEM pictures are taken only under their own name,
    // unless an "XIMG" header marks them.
    EXPECT_EQ(Decode(Write("plain.img", GemImg(values, 4, false))).Format, PictureFormat::GemImg);
    EXPECT_EQ(Decode(Write("plain.pic", GemImg(values, 4, false))).Error,
              ImagingError::InvalidFileFormat);
    EXPECT_EQ(Decode(Write("marked.pic", GemImg(values, 4, true))).Format, PictureFormat::GemImg);
    // A disk image of that name is no picture.
    EXPECT_EQ(
        Decode(Write("disk.img", QByteArray("\xEB\x3C\x90MSDOS5.0", 11) + QByteArray(500, '\0')))
            .Error,
        ImagingError::InvalidFileFormat);
}

// The error follows the kind of damage: data that ends too early is ErrorReadingFile, contents
// that contradict themselves InvalidFileFormat, an unknown depth or packing SubTypeNotSupported,
// and a size over the limits NotEnoughMemory.
TEST_F(RasterReadersTest, DamagedAndLyingFilesGiveErrorsWithoutAllocating)
{
    const QImage values = SampleValues(40, 30, 16);
    const QImage mono = SampleValues(40, 30, 2);
    // Works on a copy, and puts in as many bytes as it takes out, so the later offsets stay true
    // and patches can be nested.
    const auto patched = [](QByteArray bytes, qsizetype at, const QByteArray& with) {
        return bytes.replace(at, with.size(), with);
    };
    // MSP stores its numbers low byte first, GEM and IFF high byte first.
    const auto le16 = [](int v) {
        char raw[2];
        qToLittleEndian(quint16(v), raw);
        return QByteArray(raw, 2);
    };
    const auto be16 = [](int v) {
        char raw[2];
        qToBigEndian(quint16(v), raw);
        return QByteArray(raw, 2);
    };
    const auto be32 = [](quint32 v) {
        char raw[4];
        qToBigEndian(v, raw);
        return QByteArray(raw, 4);
    };
    const QByteArray stored = Msp(mono, false);
    const QByteArray packed = Msp(mono, true);
    const QByteArray gem = GemImg(values, 4, true);
    const QByteArray ilbm = Ilbm(values, 4, true);
    // The BMHD chunk's data starts after FORM, its size and type, and its own header.
    constexpr qsizetype bmhd = 20;
    // The four bytes after the tag are the chunk's length, which is why the 2 GiB case patches
    // body + 4. In BMHD, width is at 0, height at 2, planes at 8 and packing at 10.
    const qsizetype body = ilbm.indexOf("BODY");

    struct Case
    {
        const char* what;
        const char* name;
        QByteArray bytes;
        int error;
    };
    // A packed MSP file has a 32-byte header, then a two-byte length for each row, so with 30 rows
    // the first row's data starts at 32 + 60 = 92. The long literal sets that row's length to 2
    // and its bytes to 5 and 1: five bytes promised, one there. In a GEM file two zeros, 0xFF and
    // a count repeat a line; the broken repeat has 0x7F in place of 0xFF. The last FORM's size is
    // 32: 4 for ILBM, 8 for the chunk header and 20 for its data.
    const Case cases[] = {
        {"stored rows cut short", "a.msp", stored.left(stored.size() - 3),
         ImagingError::ErrorReadingFile},
        {"packed rows cut short", "a.msp", packed.left(packed.size() - 3),
         ImagingError::ErrorReadingFile},
        {"header cut short", "a.msp", stored.left(20), ImagingError::InvalidFileFormat},
        {"10000 by 10000 in a few bytes", "a.msp",
         patched(patched(packed, 4, le16(10000)), 6, le16(10000)), ImagingError::ErrorReadingFile},
        {"past the size limits", "a.msp", patched(patched(stored, 4, le16(65535)), 6, le16(65535)),
         ImagingError::NotEnoughMemory},
        {"a row longer than the file", "a.msp", patched(packed, 32, le16(60000)),
         ImagingError::ErrorReadingFile},
        {"a literal longer than its row", "a.msp",
         patched(patched(packed, 32, le16(2)), 32 + 2 * 30, QByteArray("\x05\x01", 2)),
         ImagingError::InvalidFileFormat},
        {"lines cut short", "a.img", gem.left(gem.size() - 5), ImagingError::ErrorReadingFile},
        {"header longer than the file", "a.img", patched(gem, 2, be16(4000)),
         ImagingError::ErrorReadingFile},
        {"10000 lines in a few bytes", "a.img", patched(gem, 14, be16(10000)),
         ImagingError::ErrorReadingFile},
        {"sixteen planes", "a.img", patched(gem, 4, be16(16)), ImagingError::SubTypeNotSupported},
        {"a broken repeat", "a.img",
         GemImg(values, 1, false).left(16) + QByteArray("\0\0\x7F\x02", 4),
         ImagingError::InvalidFileFormat},
        {"body cut short", "a.iff", ilbm.left(ilbm.size() - 7), ImagingError::ErrorReadingFile},
        {"body claims 2 GiB", "a.iff", patched(ilbm, body + 4, be32(0x7FFFFFF0)),
         ImagingError::ErrorReadingFile},
        {"cut inside the chunks", "a.iff", ilbm.left(30), ImagingError::ErrorReadingFile},
        {"10000 by 10000 in a few bytes", "a.iff",
         patched(patched(ilbm, bmhd, be16(10000)), bmhd + 2, be16(10000)),
         ImagingError::ErrorReadingFile},
        {"twelve planes", "a.iff", patched(ilbm, bmhd + 8, QByteArray(1, '\x0C')),
         ImagingError::SubTypeNotSupported},
        {"an unknown packing", "a.iff", patched(ilbm, bmhd + 10, QByteArray(1, '\x02')),
         ImagingError::SubTypeNotSupported},
        {"no body", "a.iff",
         QByteArray("FORM\0\0\0\x20ILBM", 12) + IffChunk("BMHD", ilbm.mid(bmhd, 20)),
         ImagingError::InvalidFileFormat},
    };
    // Earlier decodes may have raised the peak, so it starts afresh here. Even at one bit a pixel,
    // 10000 by 10000 would take 12,500,000 bytes, far over the 1 MiB allowed at the end, so a
    // claimed size has to be checked against the file before memory is taken for it.
    DecodingMemory().ResetPeak();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const DecodedPicture decoded = Decode(Write(c.name, c.bytes));
        EXPECT_EQ(decoded.Error, c.error);
        EXPECT_TRUE(decoded.Image.isNull());
    }
    // Nothing of the pictures the headers claim was ever asked for.
    EXPECT_LT(DecodingMemory().Peak(), 1 << 20);
}

TEST_F(RasterReadersTest, TheEngineLoadsConvertsAndDescribesThem)
{
    const QImage values = SampleValues(30, 20, 16);
    const struct
    {
        const char* name;
        QByteArray bytes;
        const char* format;
        int bits;
        // A default QSize is -1 by -1, the answer expected where no resolution is reported.
        QSize dpi;
    } cases[] = {
        {"a.msp", Msp(SampleValues(30, 20, 2), true), "MSP", 1, {}},
        {"a.img", GemImg(values, 4, true), "IMG", 4, {299, 299}},
        {"a.iff", Ilbm(values, 4, true), "IFF", 4, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = Write(c.name, c.bytes);
        PictureValue picture;
        int page = 0;
        ASSERT_EQ(LoadPictureFile(path, picture, 0, page), 0);
        EXPECT_EQ(picture.SourceFormat, QString::fromLatin1(c.format));
        EXPECT_EQ(picture.BitsPerPixel, c.bits);
        EXPECT_EQ(picture.Size(), QSize(30, 20));

        // Reads the file again, apart from the load above, and the two must report alike.
        const PictureFileInfo info = GetPictureFileInfo(path);
        EXPECT_EQ(info.Error, 0);
        EXPECT_EQ(info.FormatName, QString::fromLatin1(c.format));
        EXPECT_EQ(info.Size, QSize(30, 20));
        EXPECT_EQ(info.BitsPerPixel, c.bits);
        EXPECT_EQ(info.DotsPerInch, c.dpi);

        // Converted to a format the libraries write, the pixels stay.
        const QString png = path + QStringLiteral(".png");
        ASSERT_EQ(SavePictureFile(picture, png, SaveFormat::Png, 24, 9), 0);
        const DecodedPicture written = Decode(png);
        ASSERT_TRUE(written.Ok());
        EXPECT_EQ(DifferentPixels(written.Image, picture.Image()), 0);

        // A thumbnail's scaled decode fits its box.
        DecodeRequest scaled;
        scaled.Path = path;
        // The smaller of 15/30 and 15/20 is one half, so 30 by 20 becomes 15 by 10: the shape is
        // kept, and OriginalSize still tells the full size.
        scaled.ScaledTo = QSize(15, 15);
        const DecodedPicture small = DecodePicture(scaled);
        ASSERT_TRUE(small.Ok());
        EXPECT_EQ(small.Image.size(), QSize(15, 10));
        EXPECT_EQ(small.OriginalSize, QSize(30, 20));
    }
}

namespace {

constexpr int kMacWidth = 576;
constexpr int kMacHeight = 720;
constexpr int kMacLineBytes = kMacWidth / 8;

// A MacPaint picture whose every row differs: its number, then a run of a
// value of its own, so a row read in the wrong place shows.
QImage DistinctMacPaintRows()
{
    QImage image(kMacWidth, kMacHeight, QImage::Format_Mono);
    image.setColorTable({kWhite, kBlack});
    for (int y = 0; y < kMacHeight; ++y) {
        uchar* line = image.scanLine(y);
        // Row 300 starts 1, 44, 211. The number is needed because the fill repeats after 256 rows:
        // rows 0 and 256 are both filled with 0 and differ only here.
        line[0] = uchar(y >> 8);
        line[1] = uchar(y);
        line[2] = uchar(~y);
        line[3] = 0x55;
        std::memset(line + 4, (y * 37) & 0xFF, kMacLineBytes - 4);
    }
    return image;
}

// The rows packed one by one (a literal, then a run), or as one stream of
// 128-byte literals that run across the ends of rows.
QByteArray PackedMacPaintRows(const QImage& image, bool acrossRows)
{
    QByteArray packed;
    if (acrossRows) {
        QByteArray all;
        for (int y = 0; y < kMacHeight; ++y)
            all.append(reinterpret_cast<const char*>(image.constScanLine(y)), kMacLineBytes);
        // The 51,840 bytes make exactly 405 literals of 128, the longest the packing allows. Since
        // 128 is no multiple of 72, a reader that starts afresh at each row would lose its place.
        for (qsizetype at = 0; at < all.size(); at += 128) {
            const QByteArray chunk = all.mid(at, 128);
            packed.append(char(chunk.size() - 1));
            packed.append(chunk);
        }
        return packed;
    }
    for (int y = 0; y < kMacHeight; ++y) {
        const uchar* line = image.constScanLine(y);
        packed.append(char(3));
        packed.append(reinterpret_cast<const char*>(line), 4);
        // A count byte n above 128 repeats the next byte 257 - n times, so the 68 bytes left in
        // the row are written as 189. With the literal this makes 7 bytes a row, a figure the
        // damaged-file test counts on.
        packed.append(char(257 - (kMacLineBytes - 4)));
        packed.append(char(line[4]));
    }
    return packed;
}

QByteArray BareMacPaint(const QImage& image, bool acrossRows = false)
{
    QByteArray header(512, '\0');
    header[3] = 2; // version 2: the file holds its patterns
    std::memset(header.data() + 4, 0xAA, 38 * 8);
    return header + PackedMacPaintRows(image, acrossRows);
}

quint16 XmodemCrc(const QByteArray& bytes)
{
    quint32 crc = 0;
    for (const char c : bytes) {
        crc ^= quint32(quint8(c)) << 8;
        for (int bit = 0; bit < 8; ++bit) {
            crc <<= 1;
            // The constant includes bit 16, so the XOR also clears the bit just shifted out, and
            // crc stays within 16 bits.
            if (crc & 0x10000)
                crc ^= 0x11021;
        }
    }
    return quint16(crc);
}

// The MacBinary header a Macintosh file carries when copied off: its name,
// type and creator, the data fork's length, and for the second version the
// CRC of the header.
QByteArray InMacBinary(const QByteArray& file, const char* type, bool withCrc)
{
    QByteArray header(128, '\0');
    const QByteArray name("Harbour at dusk");
    header[1] = char(name.size());
    header.replace(2, name.size(), name);
    // The type must have exactly four characters; a longer or shorter one would move the fields
    // after it.
    header.replace(65, 4, type);
    header.replace(69, 4, "MPNT");
    qToBigEndian(quint32(file.size()), header.data() + 83);
    if (withCrc) {
        header[122] = char(0x81); // written by version II
        header[123] = char(0x81);
        // Comes last, because the CRC covers the first 124 bytes, the two version bytes included.
        qToBigEndian(XmodemCrc(header.left(124)), header.data() + 124);
    }
    QByteArray padded = file;
    // The file is padded to blocks of 128: 5552 bytes get 80 more. The outer remainder gives 0
    // instead of 128 when the length already fits.
    padded.append(QByteArray((128 - file.size() % 128) % 128, '\0'));
    return header + padded;
}

} // namespace

// MacPaint files come bare or behind a MacBinary header; either way each
// row lands where it belongs.
TEST_F(RasterReadersTest, AMacPaintPictureIsReadWithOrWithoutItsMacBinaryHeader)
{
    const QImage rows = DistinctMacPaintRows();
    const QByteArray bare = BareMacPaint(rows);
    // Two of the wrapped files lack one mark: one has an unknown type but a right CRC, the other
    // the type PNTG and no CRC. Either alone has to do.
    const struct
    {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"bare.mac", bare},
        {"runs-across-rows.mac", BareMacPaint(rows, true)},
        {"macbinary2.mac", InMacBinary(bare, "PNTG", true)},
        {"macbinary2-other-type.mac", InMacBinary(bare, "????", true)},
        {"macbinary1.mac", InMacBinary(bare, "PNTG", false)},
        {"macbinary-runs-across-rows.mac", InMacBinary(BareMacPaint(rows, true), "PNTG", true)},
    };
    // Both sides go to RGB32, so whole rows can be compared as bytes whatever format the decoder
    // chose.
    const QImage expected = rows.convertToFormat(QImage::Format_RGB32);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const DecodedPicture decoded = Decode(Write(c.name, c.bytes));
        ASSERT_EQ(decoded.Error, 0);
        EXPECT_EQ(decoded.Format, PictureFormat::MacPaint);
        EXPECT_EQ(decoded.BitsPerPixel, 1);
        ASSERT_EQ(decoded.Image.size(), QSize(kMacWidth, kMacHeight));
        const QImage shown = decoded.Image.convertToFormat(QImage::Format_RGB32);
        int wrongRows = 0;
        for (int y = 0; y < kMacHeight; ++y)
            wrongRows += std::memcmp(shown.constScanLine(y), expected.constScanLine(y),
                                     size_t(shown.bytesPerLine())) != 0;
        EXPECT_EQ(wrongRows, 0);
    }

    PictureValue picture;
    int page = 0;
    ASSERT_EQ(
        LoadPictureFile(Write("engine.mac", InMacBinary(bare, "PNTG", true)), picture, 0, page), 0);
    EXPECT_EQ(picture.SourceFormat, QStringLiteral("MAC"));
    EXPECT_EQ(picture.BitsPerPixel, 1);
    const PictureFileInfo info = GetPictureFileInfo(Write("info.mac", bare));
    EXPECT_EQ(info.Size, QSize(kMacWidth, kMacHeight));
    EXPECT_EQ(info.DotsPerInch, QSize(72, 72));
}

TEST_F(RasterReadersTest, ADamagedMacPaintPictureGivesAnError)
{
    const QByteArray bare = BareMacPaint(DistinctMacPaintRows());
    // Twenty whole rows end at 512 + 140; six bytes more give the next row its literal and the
    // run's count, but not the byte to repeat. 0x7F promises 128 bytes where three follow. The 700
    // bytes of the wrapped file are 128 and 512 of headers, eight rows and part of a ninth.
    const struct
    {
        const char* what;
        QByteArray bytes;
        int error;
    } cases[] = {
        {"rows cut short", bare.left(bare.size() - 3), ImagingError::ErrorReadingFile},
        // Each row packs into 7 bytes: a literal of 4, then a run.
        {"a run without its byte", bare.left(512 + 7 * 20 + 6), ImagingError::ErrorReadingFile},
        {"a literal longer than the file", bare.left(512 + 7 * 20) + QByteArray(1, '\x7F') + "abc",
         ImagingError::ErrorReadingFile},
        {"a MacBinary header and a few rows", InMacBinary(bare, "PNTG", true).left(700),
         ImagingError::ErrorReadingFile},
        {"a header alone", bare.left(512), ImagingError::InvalidFileFormat},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const DecodedPicture decoded = Decode(Write(QStringLiteral("a.mac"), c.bytes));
        EXPECT_EQ(decoded.Error, c.error);
        EXPECT_TRUE(decoded.Image.isNull());
    }
}
