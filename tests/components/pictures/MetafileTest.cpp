/*
 * Checks how pictures travel into and out of EMF and WMF files, both through the program's save
 * and load calls and through the metafile reader and writers directly. One group of tests saves
 * generated images, loads them back and counts differing pixels, with ImageMagick as a second
 * reader for WMF. Another assembles EMF bytes record by record, rasterises them and probes chosen
 * pixels, so the expected positions follow from the numbers in the records. Damaged variants are
 * made by patching header and record fields at fixed byte offsets, which ties those tests to the
 * 88-byte header the builder writes.
 */
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtEndian>
#include <cstring>
#include <gtest/gtest.h>
#include <initializer_list>
#include <utility>

#include "components/pictures/ImagingEngine.h"
#include "components/pictures/MetafileReader.h"
#include "components/pictures/MetafileWriters.h"
#include "components/pictures/PictureDecoder.h"

namespace {

// These are 0xAARRGGBB, as QImage::pixel returns them, whereas colours inside the metafile records
// are 0x00BBGGRR. Red is therefore 0x0000FF when given to SolidBrush.
constexpr QRgb kRed = 0xFFFF0000;
constexpr QRgb kBlue = 0xFF0000FF;
constexpr QRgb kClear = 0x00000000;

// An enhanced metafile put together record by record, as the format lays
// it out: the header (its bounds the picture), the records, the end.
class EmfBuilder
{
public:
    // The size is exclusive: a width of 100 means pixels 0 to 99, and Bytes() subtracts one where
    // the header wants inclusive edges.
    EmfBuilder(int width, int height) : width_(width), height_(height) {}

    // A record of 32-bit values.
    EmfBuilder& Add(quint32 type, const QList<qint32>& values)
    {
        // Negative values keep their bit pattern through the cast to unsigned, so -1 is stored as
        // FF FF FF FF.
        QByteArray body;
        for (const qint32 v : values)
            body += Le32(quint32(v));
        return AddRaw(type, body);
    }
    // Takes the body by value because it pads it. Record sizes in an EMF must be multiples of four
    // and include the 8 bytes of type and size, so a one-value body of 4 bytes gives a record of
    // size 12.
    EmfBuilder& AddRaw(quint32 type, QByteArray body)
    {
        while (body.size() % 4)
            body += '\0';
        records_ += Le32(type) + Le32(quint32(body.size() + 8)) + body;
        ++count_;
        return *this;
    }
    QByteArray Bytes() const
    {
        // The end record is 20 bytes: type, size, no palette entries, the offset 16, and the size
        // once more as its last word. Tests that cut the file or look for data just before its end
        // rely on this length.
        const QByteArray end = Le32(14) + Le32(20) + Le32(0) + Le32(16) + Le32(20);
        const quint32 total = quint32(88 + records_.size() + end.size());
        // Bounds fill bytes 8 to 23 and the frame bytes 24 to 39, both with inclusive edges. For a
        // width of 300 the bounds end at 299 and the frame at 300 * 2540 / 96 - 1 = 7936. The
        // division drops the fraction.
        QByteArray header = Le32(1) + Le32(88);
        // The frame in hundredths of a millimetre at 96 dots per inch.
        for (const qint32 v :
             {0, 0, width_ - 1, height_ - 1, 0, 0, width_ * 2540 / 96 - 1, height_ * 2540 / 96 - 1})
            header += Le32(quint32(v));
        // The signature lands at offset 40 and the total size at 48, the places the damage test
        // patches. The record count adds two because count_ leaves out the header and the end
        // record.
        header += Le32(0x464D4520) + Le32(0x10000) + Le32(total) + Le32(quint32(count_ + 2));
        header += Le32(16); // handles
        // No description text, neither length nor offset, and no palette entries.
        header += Le32(0) + Le32(0) + Le32(0);
        // The reference device in pixels, then in millimetres: 1920 pixels over 508 mm is 96 dots
        // per inch, which agrees with the 96 used for the frame above.
        for (const qint32 v : {1920, 1440, 508, 381})
            header += Le32(quint32(v));
        return header + records_ + end;
    }
    static QByteArray Le32(quint32 v)
    {
        char b[4];
        qToLittleEndian(v, b);
        return QByteArray(b, 4);
    }
    static QByteArray Le16(quint16 v)
    {
        char b[2];
        qToLittleEndian(v, b);
        return QByteArray(b, 2);
    }
    static QByteArray Float(float f)
    {
        // Copies the bits of the float and does not convert its value: 0.5f becomes 0x3F000000,
        // the form a transform record holds.
        quint32 bits = 0;
        std::memcpy(&bits, &f, 4);
        return Le32(bits);
    }

private:
    int width_;
    int height_;
    QByteArray records_;
    // Raised once for each record added, which is why records must go in through Add or AddRaw.
    int count_ = 0;
};

// Record types used below.
enum : quint32 {
    Polygon16 = 86,
    SetWindowExt = 9,
    SetViewportExt = 11,
    SetMapMode = 17,
    SetBkMode = 18,
    SetTextColor = 24,
    IntersectClipRect = 30,
    SaveDc = 33,
    RestoreDc = 34,
    SetWorldTransform = 35,
    SelectObject = 37,
    CreatePen = 38,
    CreateBrush = 39,
    Ellipse = 42,
    Rectangle = 43,
    BeginPath = 59,
    EndPath = 60,
    FillPath = 62,
    SelectClipPath = 67,
    StretchDiBits = 81,
    ExtCreateFontW = 82,
    ExtTextOutW = 84,
};

// A solid brush of colour (0x00BBGGRR) at index, selected; and a null pen.
void SolidBrush(EmfBuilder& emf, quint32 index, quint32 colour)
{
    // The fields are the handle index, style 0 for solid, the colour and an unused hatch. Creating
    // a brush does not make it current, so the select has to follow. The null pen keeps an outline
    // from colouring pixels at a shape's edge.
    emf.Add(CreateBrush, {qint32(index), 0, qint32(colour), 0})
        .Add(SelectObject, {qint32(index)})
        .Add(SelectObject, {qint32(0x80000008)}); // NULL_PEN
}

// Converts to unpremultiplied ARGB so that probes can compare whole pixel values whatever format
// the reader produced. A failed read is returned as it came, for the caller to check its error.
RasterPicture Read(const QByteArray& bytes)
{
    RasterPicture picture = ReadEmfPicture(bytes);
    if (picture.Ok())
        picture.Image = picture.Image.convertToFormat(QImage::Format_ARGB32);
    return picture;
}

// The expected colour must match exactly, alpha included, so probes belong well inside or outside
// a shape and not on an edge that may be blended.
struct Probe
{
    int x;
    int y;
    QRgb expected;
};

void ExpectPixels(const QImage& image, const QList<Probe>& probes, const char* what)
{
    for (const Probe& p : probes)
        EXPECT_EQ(image.pixel(p.x, p.y), p.expected) << what << " at " << p.x << "," << p.y;
}

// The picture saved by the program, kept in memory as loaded back.
class MetafileTest : public ::testing::Test
{
protected:
    QString PathOf(const QString& name) const { return dir_.filePath(name); }

    // A large photo-like picture: smooth gradients with fine detail.
    static QImage Photo()
    {
        // Red climbs to 255 and gains up to 6 of detail, so it can pass a byte: at (1023, 6) it is
        // 255 + 6 = 261, which the mask turns into 5. Green ends at exactly 255 on the last row
        // and needs no mask.
        QImage image(1024, 768, QImage::Format_RGB32);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                image.setPixel(x, y,
                               qRgb((x * 255 / 1023 + (x * y) % 7) & 0xFF, y * 255 / 767,
                                    ((x ^ y) * 3) & 0xFF));
        return image;
    }
    static QImage Transparent()
    {
        // Alpha runs through its whole range, 0 at (0, 0) and 255 at (63, 3), so both fully clear
        // and fully opaque pixels occur. The colours stay in range: red ends at 190 and green goes
        // no lower than 66.
        QImage image(96, 64, QImage::Format_ARGB32);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                image.setPixel(x, y, qRgba(x * 2, 255 - y * 3, 90, (x * 4 + y) % 256));
        return image;
    }
    static QImage Drawing()
    {
        // A width of 203 is 25 whole bytes and 3 bits, so each row ends in a partly used byte. The
        // line on the bottom row alone would show up rows stored upside down.
        QImage image(203, 101, QImage::Format_Mono);
        image.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
        image.fill(0);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (x == y || (x - 100) * (x - 100) + (y - 50) * (y - 50) < 900 || y == 100)
                    image.setPixel(x, y, 1);
        return image;
    }

    // Saves with depth 0 and loads page 1, handing back the loaded depth through bits. The checks
    // are EXPECT because gtest's fatal ones cannot be used in a function that returns a value.
    QImage SaveAndLoad(const QImage& image, const QString& name, int code, int& bits)
    {
        const PictureValue picture = PictureValue::FromImage(image);
        EXPECT_EQ(SavePictureFile(picture, PathOf(name), code, 0, 9), 0) << name.toStdString();
        PictureValue back;
        int page = 1;
        EXPECT_EQ(LoadPictureFile(PathOf(name), back, 0, page), 0) << name.toStdString();
        bits = back.BitsPerPixel;
        return back.Image();
    }

    QTemporaryDir dir_;
};

// The picture a program outside reads from the file, as PNG.
QImage OutsideRead(const QString& path)
{
    // A missing tool is a test failure, not a skip. On any failure the result is a null image,
    // which the caller's size comparison then reports.
    const QString convert = QStringLiteral("/usr/bin/convert");
    if (!QFile::exists(convert)) {
        ADD_FAILURE() << "ImageMagick is missing: run scripts/install-deps";
        return {};
    }
    QProcess process;
    process.start(convert, {path, QStringLiteral("png:-")});
    // Waits up to two minutes. Also false when the process could not be started; a process that is
    // still running is killed and waited for before the QProcess goes out of scope.
    if (!process.waitForFinished(120000)) {
        process.kill();
        process.waitForFinished();
        return {};
    }
    return QImage::fromData(process.readAllStandardOutput(), "png");
}

// How many pixels differ, compared premultiplied: under alpha 0 a pixel
// has no colour. The colour space (a PNG's sRGB mark) is not compared.
int DifferentPixels(const QImage& a, const QImage& b)
{
    // -1 can't be mistaken for a count, so a wrong size also fails a comparison with 0.
    if (a.size() != b.size())
        return -1;
    // A source pixel of (0, 255, 90) at alpha 0 becomes plain 0 here, the same as a clear pixel
    // that lost its colour in the file.
    const QImage left = a.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage right = b.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    int count = 0;
    for (int y = 0; y < left.height(); ++y)
        for (int x = 0; x < left.width(); ++x)
            count += left.pixel(x, y) != right.pixel(x, y);
    return count;
}

} // namespace

TEST_F(MetafileTest, SavedPicturesReadBackWithTheirPixels)
{
    struct Case
    {
        const char* name;
        QImage picture;
        // The depth the EMF must load back with: 24 without alpha, 32 with it, 1 for black and
        // white.
        int emfBits;
    };
    const Case cases[] = {
        {"photo", Photo(), 24},
        {"clear", Transparent(), 32},
        {"drawing", Drawing(), 1},
    };
    for (const Case& c : cases) {
        int bits = 0;
        const QImage emf =
            SaveAndLoad(c.picture, QString::fromLatin1(c.name) + ".emf", SaveFormat::Emf, bits);
        ASSERT_EQ(emf.size(), c.picture.size()) << c.name;
        // Must be checked before the WMF is saved below, since that call overwrites bits.
        EXPECT_EQ(bits, c.emfBits) << c.name;
        EXPECT_EQ(DifferentPixels(emf, c.picture), 0) << c.name;

        // WMF keeps no transparency: clear parts show white.
        QImage opaque(c.picture.size(), QImage::Format_RGB32);
        opaque.fill(Qt::white);
        {
            // The painter has its own scope so that it has finished with the image before the
            // image is compared.
            QPainter painter(&opaque);
            painter.drawImage(0, 0, c.picture);
        }
        const QString wmfPath = PathOf(QString::fromLatin1(c.name) + ".wmf");
        const QImage wmf =
            SaveAndLoad(c.picture, QString::fromLatin1(c.name) + ".wmf", SaveFormat::Wmf, bits);
        ASSERT_EQ(wmf.size(), c.picture.size()) << c.name;
        EXPECT_EQ(DifferentPixels(wmf, opaque), 0) << c.name;
        // A second reader catches a mistake that the program's own writer and reader might share
        // and so cancel out.
        const QImage outside = OutsideRead(wmfPath);
        ASSERT_EQ(outside.size(), c.picture.size()) << c.name;
        EXPECT_EQ(DifferentPixels(outside, opaque), 0) << c.name;
    }
}

TEST_F(MetafileTest, AMetafileTooLargeForItsSizesIsRefusedAndTheTargetKept)
{
    const QString target = PathOf("wide.wmf");
    {
        QFile file(target);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("old");
    }
    // WMF coordinates are signed 16-bit numbers, at most 32767, so 40000 doesn't fit. Two rows
    // keep the picture small in memory, leaving the width as the reason to refuse it.
    QImage wide(40000, 2, QImage::Format_RGB32);
    wide.fill(Qt::white);
    EXPECT_NE(SavePictureFile(PictureValue::FromImage(wide), target, SaveFormat::Wmf, 0, 9), 0);
    QFile file(target);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("old"));
}

// A picture's rows in memory run on past its last pixel with whatever was
// there; the file keeps only the picture's own bits, the rest zero, so
// that one picture always gives the same file.
TEST(MetafileWriters, BitmapRowsHoldNothingPastThePicture)
{
    struct Case
    {
        const char* what;
        QImage::Format format;
        int width;
        QByteArray row; // one stored row, padded to 4 bytes
    };
    // Seven one-bit pixels fill the top bits of a byte, 1111 1110 or FE, and the row is padded
    // from 1 byte to 4. Five palette pixels take five bytes, padded to 8. The explicit lengths
    // keep the embedded zero bytes.
    const Case cases[] = {
        {"one bit", QImage::Format_Mono, 7, QByteArray("\xFE\0\0\0", 4)},
        {"palette", QImage::Format_Indexed8, 5, QByteArray("\1\1\1\1\1\0\0\0", 8)},
    };
    for (const Case& c : cases) {
        QImage picture(c.width, 3, c.format);
        // The table must be set before the pixels, since setPixel on a palette image rejects an
        // index the table lacks.
        picture.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
        // Every byte set, past the picture's width too; then its pixels 1.
        std::memset(picture.bits(), 0xFF, size_t(picture.sizeInBytes()));
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                picture.setPixel(x, y, 1);
        // All rows are alike, so the check doesn't depend on whether the file stores them from the
        // top or the bottom.
        const QByteArray rows = c.row.repeated(picture.height());
        // The bitmap ends the one record before the end record: 20 bytes
        // in an EMF, 6 in a WMF.
        const QByteArray emf = EmfOfPicture(picture);
        const QByteArray wmf = WmfOfPicture(picture);
        EXPECT_EQ(emf.mid(emf.size() - 20 - rows.size(), rows.size()), rows) << c.what;
        EXPECT_EQ(wmf.mid(wmf.size() - 6 - rows.size(), rows.size()), rows) << c.what;
    }
}

TEST(MetafileReader, ShapesLandWhereTheTransformsAndClipPutThem)
{
    struct Case
    {
        const char* what;
        QByteArray file;
        QList<Probe> probes;
    };
    QList<Case> cases;
    {
        // A clip rectangle: the left half of a rectangle over everything.
        EmfBuilder emf(100, 60);
        SolidBrush(emf, 1, 0x0000FF);
        emf.Add(IntersectClipRect, {0, 0, 50, 60}).Add(Rectangle, {0, 0, 100, 60});
        cases.append({"clip", emf.Bytes(), {{10, 30, kRed}, {45, 5, kRed}, {60, 30, kClear}}});
    }
    {
        // The world transform: halved, then moved 50 across.
        EmfBuilder emf(100, 60);
        SolidBrush(emf, 1, 0xFF0000);
        QByteArray xform;
        // The order is the four matrix terms, then the two shifts, so x becomes 0.5x + 50 and y
        // becomes 0.5y. The 40 by 40 rectangle lands on 50 to 70 across and 0 to 20 down.
        for (const float f : {0.5f, 0.0f, 0.0f, 0.5f, 50.0f, 0.0f})
            xform += EmfBuilder::Float(f);
        emf.AddRaw(SetWorldTransform, xform).Add(Rectangle, {0, 0, 40, 40});
        cases.append({"world transform",
                      emf.Bytes(),
                      {{55, 5, kBlue}, {68, 18, kBlue}, {45, 5, kClear}, {75, 25, kClear}}});
    }
    {
        // An anisotropic mapping: 1000 logical units across 100 pixels, y
        // turned up; saved and restored around the drawing.
        EmfBuilder emf(100, 100);
        SolidBrush(emf, 1, 0x0000FF);
        // The mode is set before the extents, which fixed modes ignore. The point (500, -300) maps
        // to 500 * 100 / 1000 = 50 and -300 * 100 / -1000 = 30. The last rectangle is in plain
        // pixels again, so the probe at (95, 95) is red only if the restore brought the old
        // mapping back.
        emf.Add(SaveDc, {})
            .Add(SetMapMode, {8})
            .Add(SetWindowExt, {1000, -1000})
            .Add(SetViewportExt, {100, 100})
            .Add(Rectangle, {0, 0, 500, -300})
            .Add(RestoreDc, {-1})
            .Add(Rectangle, {90, 90, 100, 100});
        cases.append(
            {"map mode",
             emf.Bytes(),
             {{10, 10, kRed}, {45, 25, kRed}, {60, 10, kClear}, {10, 40, kClear}, {95, 95, kRed}}});
    }
    {
        // A path filled: a triangle of 16-bit points.
        EmfBuilder emf(100, 100);
        SolidBrush(emf, 1, 0xFF0000);
        // Four words of bounds, then the point count 3. The points follow as 16-bit pairs.
        QByteArray triangle = EmfBuilder::Le32(0) + EmfBuilder::Le32(0) + EmfBuilder::Le32(100) +
                              EmfBuilder::Le32(100) + EmfBuilder::Le32(3);
        for (const int v : {0, 0, 100, 0, 0, 100})
            triangle += EmfBuilder::Le16(quint16(v));
        // Between the begin and end records the polygon only adds to the path; the blue comes from
        // the fill that follows.
        emf.Add(BeginPath, {}).AddRaw(Polygon16, triangle).Add(EndPath, {});
        emf.Add(FillPath, {0, 0, 100, 100});
        cases.append({"path", emf.Bytes(), {{20, 20, kBlue}, {80, 80, kClear}, {60, 20, kBlue}}});
    }
    {
        // A path as the clip: an ellipse's inside only.
        EmfBuilder emf(100, 100);
        SolidBrush(emf, 1, 0x0000FF);
        emf.Add(BeginPath, {}).Add(Ellipse, {0, 0, 100, 100}).Add(EndPath, {});
        // Mode 5 replaces the clip with the path. The circle has radius 50 about (50, 50), and (3,
        // 3) is about 66 away, hence outside.
        emf.Add(SelectClipPath, {5}).Add(Rectangle, {0, 0, 100, 100});
        cases.append(
            {"clip path", emf.Bytes(), {{50, 50, kRed}, {3, 3, kClear}, {97, 97, kClear}}});
    }
    {
        // A bitmap of 2 by 2 pixels (bottom row first: blue, red; then
        // red, blue) stretched over 40 by 40 pixels at (20, 20).
        EmfBuilder emf(80, 80);
        // A 40-byte bitmap header: 2 by 2 pixels, one plane, 24 bits, the rest zero. The positive
        // height means the bottom row comes first.
        QByteArray info = EmfBuilder::Le32(40) + EmfBuilder::Le32(2) + EmfBuilder::Le32(2) +
                          EmfBuilder::Le16(1) + EmfBuilder::Le16(24) + QByteArray(24, '\0');
        // Pixels are stored blue, green, red. Two take 6 bytes, and each row is padded to 8.
        const QByteArray rows = QByteArray("\xFF\x00\x00\x00\x00\xFF\x00\x00", 8) +
                                QByteArray("\x00\x00\xFF\xFF\x00\x00\x00\x00", 8);
        QByteArray record;
        // Offsets count from the start of the record, its type and size included: 8 + 18 * 4 = 80
        // for the bitmap header, and 80 + 40 = 120 for the 16 bytes of pixels. The target size, 40
        // by 40, comes last.
        for (const qint32 v :
             {20, 20, 59, 59, 20, 20, 0, 0, 2, 2, 80, 40, 120, 16, 0, 0xCC0020, 40, 40})
            record += EmfBuilder::Le32(quint32(v));
        emf.AddRaw(StretchDiBits, record + info + rows);
        cases.append({"bitmap",
                      emf.Bytes(),
                      {{25, 25, kRed},
                       {55, 25, kBlue},
                       {25, 55, kBlue},
                       {55, 55, kRed},
                       {10, 10, kClear},
                       {70, 70, kClear}}});
    }
    for (const Case& c : cases) {
        const RasterPicture picture = Read(c.file);
        ASSERT_TRUE(picture.Ok()) << c.what << " " << picture.Error;
        ExpectPixels(picture.Image, c.probes, c.what);
    }
}

TEST(MetafileReader, TextIsDrawnWithItsFontAtItsPlace)
{
    // A 40-pixel font, black text "HH" at (20, 20) on a transparent
    // background, top-aligned.
    EmfBuilder emf(200, 100);
    QByteArray font = EmfBuilder::Le32(1);
    // Height, width, two angles and weight. A negative height asks for the character height
    // without the extra leading a positive one includes; 700 is bold.
    for (const qint32 v : {-40, 0, 0, 0, 700})
        font += EmfBuilder::Le32(quint32(v));
    font += QByteArray(8, '\0');
    const QString face = QStringLiteral("DejaVu Sans");
    // The face name is a fixed field of 32 UTF-16 units; the zeros left after the name end it.
    QByteArray name(64, '\0');
    for (qsizetype i = 0; i < face.size(); ++i)
        name.replace(2 * i, 2, EmfBuilder::Le16(face.at(i).unicode()));
    emf.AddRaw(ExtCreateFontW, font + name + QByteArray(256, '\0'));
    // Background mode 1 is transparent, so only the letters themselves leave opaque pixels to
    // count below.
    emf.Add(SelectObject, {1}).Add(SetBkMode, {1}).Add(SetTextColor, {0});
    QByteArray text;
    // Seventeen words after the 8 bytes of type and size put the string at 8 + 68 = 76, the offset
    // given. The two characters are 4 bytes, and the final 0 means no spacing array.
    for (const qint32 v : {0, 0, 0, 0, 1, 0, 0, 20, 20, 2, 76, 0, 0, 0, 0, 0, 0})
        text += EmfBuilder::Le32(quint32(v));
    text += EmfBuilder::Le16('H') + EmfBuilder::Le16('H');
    emf.AddRaw(ExtTextOutW, text);

    const RasterPicture picture = Read(emf.Bytes());
    ASSERT_TRUE(picture.Ok());
    int inked = 0;
    QRect box;
    // Pixels that are only faintly covered at a letter's edge are left out. The box starts null,
    // and uniting a null rectangle with another gives the other, so no first-pixel case is needed.
    for (int y = 0; y < picture.Image.height(); ++y)
        for (int x = 0; x < picture.Image.width(); ++x)
            if (qAlpha(picture.Image.pixel(x, y)) > 128) {
                ++inked;
                box |= QRect(x, y, 1, 1);
            }
    // Fatal, because the limits below mean nothing for an empty box.
    ASSERT_GT(inked, 100);
    // Two capitals of a 40-pixel font: about 30 pixels high, 50 to 70 wide,
    // from the reference point down and to the right.
    EXPECT_GE(box.left(), 20);
    EXPECT_GE(box.top(), 20);
    EXPECT_LT(box.left(), 30);
    EXPECT_GT(box.height(), 20);
    EXPECT_LT(box.bottom(), 65);
    // Two letters of roughly 25 to 35 pixels each: a width over 40 needs both of them.
    EXPECT_GT(box.width(), 40);
    EXPECT_LT(box.right(), 110);
}

TEST(MetafileReader, DamagedFilesGiveAnErrorAndLyingRecordsDrawNothing)
{
    EmfBuilder base(50, 50);
    SolidBrush(base, 1, 0x0000FF);
    base.Add(Rectangle, {0, 0, 50, 50});
    const QByteArray good = base.Bytes();
    // Shows that the unpatched file reads, so each error below comes from the change made to it.
    ASSERT_TRUE(ReadEmfPicture(good).Ok());

    // Overwrites four bytes at each offset and leaves the length alone. In the header, 4 is its
    // size, 16 the right bound, 32 the right edge of the frame, 40 the signature and 48 the total
    // size.
    const auto with = [&](std::initializer_list<std::pair<qsizetype, quint32>> changes) {
        QByteArray bytes = good;
        for (const auto& [at, value] : changes)
            bytes.replace(at, 4, EmfBuilder::Le32(value));
        return bytes;
    };
    // The first record starts right after the header, and its size field is 4 bytes further on.
    const qsizetype firstRecord = 88;
    struct Case
    {
        const char* what;
        QByteArray bytes;
        int error;
    };
    // The frame decides the size and the bounds stand in when it is unusable, so the bounds cases
    // also make the frame negative. A right edge of 0x7FFFFFF0 hundredths of a millimetre would be
    // about 81 million pixels across.
    const Case refused[] = {
        {"cut in a record", good.left(good.size() - 10), ImagingError::ErrorReadingFile},
        {"no end record", good.left(good.size() - 20), ImagingError::ErrorReadingFile},
        {"record of size 0", with({{firstRecord + 4, 0}}), ImagingError::ErrorReadingFile},
        {"record size not whole words", with({{firstRecord + 4, 30}}),
         ImagingError::ErrorReadingFile},
        {"record past the end", with({{firstRecord + 4, 0x7FFFFFF0}}),
         ImagingError::ErrorReadingFile},
        {"header past the end", with({{4, 0xFFFFFF00}}), ImagingError::ErrorReadingFile},
        {"total past the end", with({{48, 0x7FFFFFFF}}), ImagingError::ErrorReadingFile},
        {"frame beyond the limits", with({{32, 0x7FFFFFF0}}), ImagingError::NotEnoughMemory},
        {"bounds beyond the limits, no frame", with({{16, 0x7FFFFFF0}, {32, quint32(-5)}}),
         ImagingError::NotEnoughMemory},
        {"neither frame nor bounds", with({{16, quint32(-5)}, {32, quint32(-5)}}),
         ImagingError::InvalidFileFormat},
        {"no signature", with({{40, 0x20202020}}), ImagingError::InvalidFileFormat},
    };
    for (const Case& c : refused) {
        const RasterPicture picture = ReadEmfPicture(c.bytes);
        EXPECT_EQ(picture.Error, c.error) << c.what;
        // An error must come without a partly drawn picture.
        EXPECT_TRUE(picture.Image.isNull()) << c.what;
    }

    // Records whose counts and offsets point outside themselves are passed
    // over: the picture stays clear.
    QList<QByteArray> lying;
    {
        EmfBuilder emf(50, 50);
        // A red brush is selected so that anything drawn by mistake would show against the clear
        // background.
        SolidBrush(emf, 1, 0x0000FF);
        emf.Add(Polygon16, {0, 0, 50, 50, -1, 0}); // count beyond the record
        // The record is 80 bytes long, so even the bitmap header at offset 80 begins just past its
        // end.
        emf.Add(StretchDiBits, {0, 0, 49, 49, 0, 0, 0, 0, 8, 8, 80, 40, 1 << 30, 256, 0, 0xCC0020,
                                50, 50}); // bitmap outside
        emf.Add(ExtTextOutW,
                {0, 0, 0, 0, 1, 0, 0, 5, 5, 0x3FFFFFFF, 76, 0, 0, 0, 0, 0, 0}); // text outside
        emf.Add(SetWorldTransform, {0x7F800000, 0, 0, 0x7F800000, 0, 0});       // infinite scale
        // Handle 500 was never created, nothing was saved to restore, and no path exists to fill.
        emf.Add(SelectObject, {500}).Add(RestoreDc, {-100}).Add(FillPath, {0, 0, 1, 1});
        lying.append(emf.Bytes());
    }
    for (const QByteArray& bytes : lying) {
        const RasterPicture picture = Read(bytes);
        ASSERT_TRUE(picture.Ok());
        for (int y = 0; y < 50; ++y)
            for (int x = 0; x < 50; ++x)
                ASSERT_EQ(picture.Image.pixel(x, y), kClear) << x << "," << y;
    }
}

TEST_F(MetafileTest, EmfFilesReachEveryDecodeWithTheirSize)
{
    EmfBuilder emf(300, 200);
    SolidBrush(emf, 1, 0x00FF00);
    emf.Add(Rectangle, {0, 0, 300, 200});
    const QString path = PathOf(QStringLiteral("named wrongly.jpg"));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(emf.Bytes());
    }
    // Found by its content; a thumbnail's decode is scaled.
    DecodeRequest request;
    request.Path = path;
    // The picture is fitted inside the box with its proportions kept: 300 by 200 becomes 60 by 40,
    // while OriginalSize still reports the full size.
    request.ScaledTo = QSize(60, 60);
    const DecodedPicture thumbnail = DecodePicture(request);
    ASSERT_TRUE(thumbnail.Ok()) << thumbnail.Error;
    EXPECT_EQ(thumbnail.Format, PictureFormat::Emf);
    EXPECT_EQ(thumbnail.OriginalSize, QSize(300, 200));
    EXPECT_EQ(thumbnail.Image.size(), QSize(60, 40));
    EXPECT_EQ(PictureFormatName(thumbnail.Format), QStringLiteral("EMF"));
    EXPECT_EQ(thumbnail.DotsPerInch, QSize(96, 96));

    // Cleared so that the second decode is full size; (150, 100) would lie outside the 60 by 40
    // thumbnail.
    request.ScaledTo = QSize();
    request.AllPages = true;
    const DecodedPicture all = DecodePicture(request);
    ASSERT_TRUE(all.Ok());
    ASSERT_EQ(all.Frames.size(), 1);
    EXPECT_EQ(all.Frames.first().pixel(150, 100), 0xFF00FF00);
}

// A drawing an outside program exported (data/drawing.svg, saved as EMF by
// a vector editor at its reference device of 1200 dots per inch): a circle
// clipping a red rectangle, a blue triangle, a rectangle turned a quarter,
// a 2 by 2 bitmap stretched, and bold text.
TEST(MetafileReader, ADrawingFromAnotherProgramShowsItsParts)
{
    QFile file(QStringLiteral(LUMIVEX_PICTURE_DATA "/drawing.emf"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const RasterPicture picture = Read(file.readAll());
    ASSERT_TRUE(picture.Ok()) << picture.Error;
    // 53 by 40 millimetres at 96 dots per inch.
    ASSERT_EQ(picture.Image.size(), QSize(200, 151));
    // Unlike in the files built above, empty spots here are expected to be opaque white, not
    // clear.
    constexpr QRgb kWhite = 0xFFFFFFFF;
    ExpectPixels(picture.Image,
                 {{50, 40, kRed},
                  {25, 12, kWhite}, // clipped by the circle
                  {150, 25, kBlue},
                  {150, 60, kBlue},
                  {115, 60, kWhite}, // the triangle
                  {40, 100, 0xFF00AA00},
                  {25, 115, kWhite}, // turned upright
                  {125, 95, kRed},
                  {155, 95, 0xFF00FF00},
                  {125, 125, kBlue},
                  {155, 125, kWhite}},
                 "drawing");
    // Dark pixels are counted apart above and below row 118, so the text must be present and must
    // also sit at its proper height. A clear pixel would count as dark too, since its grey value
    // is 0.
    int ink = 0;
    int inkAbove = 0;
    // The conditional picks which counter to add to, and the comparison adds 1 or 0.
    for (int y = 100; y < 142; ++y)
        for (int x = 70; x < 100; ++x)
            (y < 118 ? inkAbove : ink) += qGray(picture.Image.pixel(x, y)) < 64;
    EXPECT_GT(ink, 60);
    EXPECT_EQ(inkAbove, 0);
}
