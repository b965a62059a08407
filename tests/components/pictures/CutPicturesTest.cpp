// A CUT picture takes its colours from the palette file beside it; a
// palette file that is missing, misnamed or hostile leaves the grey reading.
#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "components/pictures/ImagingEngine.h"
#include "components/pictures/PictureDecoder.h"
#include "support/FileTestHelpers.h"

namespace {

void PutLe16(QByteArray& out, int value)
{
    out += char(value & 0xFF);
    out += char((value >> 8) & 0xFF);
}

// A CUT file as its published layout gives it: width, height, a reserved
// word, then each row's coded length and its runs (here literal runs),
// ended by a zero.
QByteArray CutFile(const QList<QByteArray>& rows, int width)
{
    QByteArray out;
    PutLe16(out, width);
    PutLe16(out, int(rows.size()));
    PutLe16(out, 0);
    for (const QByteArray& row : rows) {
        QByteArray coded;
        for (qsizetype at = 0; at < row.size(); at += 100) {
            const QByteArray part = row.mid(at, 100);
            coded += char(part.size());
            coded += part;
        }
        coded += '\0';
        PutLe16(out, int(coded.size()));
        out += coded;
    }
    return out;
}

// A palette file as its published layout gives it: a 40-byte header, then
// 16-bit red, green, blue for each index, in 512-byte blocks that no
// colour straddles. Values up to `largest` (63 as a VGA board gives them).
QByteArray PaletteFile(const QList<QList<int>>& colours, int largest, char subtype = 0)
{
    QByteArray out("AH");
    PutLe16(out, 0);
    PutLe16(out, 0);
    out += char(0x0A);
    out += subtype;
    PutLe16(out, 0);
    PutLe16(out, 0);
    PutLe16(out, int(colours.size()) - 1);
    for (int i = 0; i < 3; ++i)
        PutLe16(out, largest);
    out += "Dr. Halo";
    out.append(12, '\0');
    for (const QList<int>& rgb : colours) {
        if (512 - out.size() % 512 < 6)
            out.append(512 - out.size() % 512, '\0');
        for (const int value : rgb)
            PutLe16(out, value);
    }
    return out;
}

// The colours of a palette file read as its published layout says,
// scaled to 0..255.
QList<QRgb> PublishedColours(const QByteArray& bytes)
{
    const auto word = [&](qsizetype at) {
        return int(quint8(bytes.at(at))) | int(quint8(bytes.at(at + 1))) << 8;
    };
    QList<QRgb> colours;
    qsizetype at = 40;
    for (int i = 0; i <= word(12); ++i) {
        if (512 - at % 512 < 6)
            at += 512 - at % 512;
        colours.append(qRgb(word(at) * 255 / word(14), word(at + 2) * 255 / word(16),
                            word(at + 4) * 255 / word(18)));
        at += 6;
    }
    return colours;
}

// 100 colours, each index on a palette entry of its own; index 78 and
// beyond lie in the second block.
QList<QList<int>> VgaColours()
{
    QList<QList<int>> colours;
    for (int i = 0; i < 100; ++i)
        colours.append({i % 64, (i * 7) % 64, 63 - i % 64});
    return colours;
}

// A value of 0 to 63 on 0 to 255, to the nearest.
QRgb FromVga(const QList<int>& rgb)
{
    const auto scaled = [&](int i) { return (rgb.at(i) * 255 + 31) / 63; };
    return qRgb(scaled(0), scaled(1), scaled(2));
}

// Every index 0 to 99 once, over two rows.
QByteArray HundredIndexes()
{
    QList<QByteArray> rows(2);
    for (int i = 0; i < 100; ++i)
        rows[i / 50] += char(i);
    return CutFile(rows, 50);
}

class CutPicturesTest : public ::testing::Test
{
protected:
    QString PathOf(const QString& name) const { return dir_.filePath(name); }
    void Write(const QString& name, const QByteArray& bytes) const
    {
        QFile file(PathOf(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }
    QImage Load(const QString& name) const
    {
        DecodeRequest request;
        request.Path = PathOf(name);
        const DecodedPicture decoded = DecodePicture(request);
        EXPECT_TRUE(decoded.Ok()) << name.toStdString() << " " << decoded.Error;
        return decoded.Image.convertToFormat(QImage::Format_RGB32);
    }
    // The picture as read with no palette file beside it.
    QImage GreyReading(const QByteArray& cut)
    {
        QTemporaryDir alone;
        QFile file(alone.filePath(QStringLiteral("alone.cut")));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(cut);
        file.close();
        DecodeRequest request;
        request.Path = file.fileName();
        return DecodePicture(request).Image.convertToFormat(QImage::Format_RGB32);
    }
    QTemporaryDir dir_;
};

} // namespace

// The palette's extension is matched in any case, its base name exactly;
// its values are scaled by the largest it states.
TEST_F(CutPicturesTest, ThePaletteBesideThePictureGivesItsColours)
{
    const QByteArray cut = HundredIndexes();
    const QImage grey = GreyReading(cut);
    ASSERT_FALSE(grey.isNull());
    const QList<QList<int>> vga = VgaColours();
    struct Case
    {
        const char* picture;
        const char* palette;
        bool coloured;
    };
    const Case cases[] = {
        {"a.cut", "a.pal", true},      {"b.CUT", "b.PAL", true},  {"c.cut", "c.PAL", true},
        {"d.Cut", "d.pAl", true},      {"e.cut", "E.pal", false}, {"f.cut", "f.pal.old", false},
        {"g.cut", "g.cut.pal", false},
    };
    for (const Case& c : cases) {
        Write(QString::fromLatin1(c.picture), cut);
        Write(QString::fromLatin1(c.palette), PaletteFile(vga, 63));
        const QImage image = Load(QString::fromLatin1(c.picture));
        ASSERT_EQ(image.size(), QSize(50, 2)) << c.picture;
        if (!c.coloured) {
            EXPECT_EQ(image, grey) << c.picture;
            continue;
        }
        for (const int i : {0, 1, 49, 50, 77, 78, 79, 99})
            EXPECT_EQ(image.pixel(i % 50, i / 50), FromVga(vga.at(i))) << c.picture << " " << i;
    }
}

// A palette file that is not one, or one that cannot be read safely, is
// passed over: the picture is read in grey, and nothing hangs.
TEST_F(CutPicturesTest, AHostilePaletteFileLeavesTheGreyReading)
{
    const QByteArray cut = HundredIndexes();
    const QImage grey = GreyReading(cut);
    ASSERT_FALSE(grey.isNull());
    const QByteArray good = PaletteFile(VgaColours(), 63);
    QByteArray noLargest = good;
    noLargest[16] = noLargest[17] = '\0'; // the largest green is 0
    QByteArray huge = good;
    huge.append(1 << 20, '\0');
    struct Case
    {
        const char* what;
        QByteArray bytes; // empty: made below
    };
    const Case cases[] = {
        {"short", good.left(30)},
        {"wrong mark", QByteArray("HA") + good.mid(2)},
        {"ends before its last colour", good.left(600)},
        {"a board's own layout", PaletteFile(VgaColours(), 63, 1)},
        {"no largest value", noLargest},
        {"huge", huge},
        {"fifo", {}},
        {"device", {}},
        {"proc", {}},
    };
    int n = 0;
    for (const Case& c : cases) {
        const QString base = QStringLiteral("p%1").arg(n++);
        Write(base + QStringLiteral(".cut"), cut);
        const QString palette = PathOf(base + QStringLiteral(".pal"));
        const std::string what = c.what;
        if (what == "fifo") {
            ASSERT_EQ(::mkfifo(QFile::encodeName(palette).constData(), 0600), 0);
        } else if (what == "device") {
            ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), palette));
        } else if (what == "proc") {
            ASSERT_TRUE(QFile::link(QStringLiteral("/proc/self/status"), palette));
        } else {
            Write(base + QStringLiteral(".pal"), c.bytes);
        }
        EXPECT_EQ(Load(base + QStringLiteral(".cut")), grey) << what;
    }
}

// The palette written beside a picture keeps to the published layout: an
// outside reading of it gives the picture's colours.
TEST_F(CutPicturesTest, TheWrittenPaletteFollowsThePublishedLayout)
{
    // 100 colours in blocks of 4 by 4.
    QImage picture(40, 40, QImage::Format_RGB32);
    QSet<QRgb> used;
    for (int i = 0; i < 100; ++i) {
        const QRgb colour = qRgb(i * 2, 255 - i, (i * 37) % 256);
        used.insert(colour);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
                picture.setPixel(i % 10 * 4 + x, i / 10 * 4 + y, colour);
    }
    ASSERT_EQ(SavePictureFile(PictureValue::FromImage(picture), PathOf("grid.CUT"), SaveFormat::Cut,
                              0, 9),
              0);
    const QByteArray palette = ReadBack(PathOf("grid.PAL"));
    ASSERT_GE(palette.size(), 40);
    EXPECT_TRUE(palette.startsWith("AH"));
    EXPECT_EQ(palette.at(6), '\x0A');
    EXPECT_EQ(palette.at(7), '\0');
    EXPECT_EQ(palette.mid(20, 20), QByteArray("Dr. Halo") + QByteArray(12, '\0'));
    EXPECT_EQ(quint8(palette.at(4)) | quint8(palette.at(5)) << 8, palette.size());
    const QList<QRgb> colours = PublishedColours(palette);
    ASSERT_EQ(colours.size(), 256);
    EXPECT_EQ(QSet<QRgb>(colours.begin(), colours.end()).intersect(used), used);

    EXPECT_EQ(Load(QStringLiteral("grid.CUT")), picture);
}
