// Save As into the formats written by our own writers or through the image
// library at a fixed size: each picture read back by our decoder and, where
// this machine has one, by an outside reader.
#include <Magick++.h>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

#include "PictureDistance.h"
#include "components/pictures/ImagingEngine.h"
#include "shared/TextFiles.h"
#include "support/FileTestHelpers.h"

namespace {

// A photo-like picture: smooth colour gradients with some detail on them.
QImage PhotoLike(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            const double wave = 30 * std::sin(x / 9.0) * std::cos(y / 13.0);
            const auto clamp = [](double v) { return std::clamp(int(v), 0, 255); };
            row[x] = qRgb(clamp(40 + 180.0 * x / size.width() + wave),
                          clamp(60 + 150.0 * y / size.height() - wave),
                          clamp(200 - 120.0 * (x + y) / (size.width() + size.height())));
        }
    }
    return image;
}

// Half the picture see-through, with a soft edge between.
QImage SeeThrough(QSize size)
{
    QImage image = PhotoLike(size).convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < size.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            const int alpha = std::clamp((x - size.width() / 2) * 8, 0, 255);
            row[x] = qRgba(qRed(row[x]), qGreen(row[x]), qBlue(row[x]), alpha);
        }
    }
    return image;
}

// A black-and-white drawing: a frame, diagonals and a filled box.
QImage Drawing(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.setPen(Qt::black);
        painter.drawRect(0, 0, size.width() - 1, size.height() - 1);
        painter.drawLine(0, 0, size.width() - 1, size.height() - 1);
        painter.drawLine(0, size.height() - 1, size.width() - 1, 0);
        painter.fillRect(size.width() / 5, size.height() / 4, 17, 9, Qt::black);
    }
    return image.convertToFormat(QImage::Format_Mono);
}

QImage Opaque(const QImage& image)
{
    QImage flat(image.size(), QImage::Format_RGB32);
    flat.fill(Qt::white);
    QPainter(&flat).drawImage(0, 0, image);
    return flat;
}

// Peak signal-to-noise ratio over red, green and blue.
QImage Rgb(const QImage& image)
{
    return image.convertToFormat(QImage::Format_RGB32);
}

// Equal pixels, whatever the formats and colour spaces of the two.
bool SamePixels(const QImage& a, const QImage& b)
{
    return a.size() == b.size() && Psnr(a, b) == 99;
}

PictureValue Loaded(const QString& path, int& error)
{
    PictureValue back;
    int page = 1;
    error = LoadPictureFile(path, back, 0, page, 1, true);
    return back;
}

class OwnFormatWritersTest : public ::testing::Test
{
protected:
    QString PathOf(const QString& name) const { return dir_.filePath(name); }
    // Saves the picture at its own depth and reads it back.
    QImage RoundTrip(const QImage& image, const QString& name, int code)
    {
        const PictureValue picture = PictureValue::FromImage(image);
        EXPECT_EQ(SavePictureFile(picture, PathOf(name), code, 0, 9), 0) << name.toStdString();
        int error = 0;
        const PictureValue back = Loaded(PathOf(name), error);
        EXPECT_EQ(error, 0) << name.toStdString();
        return back.Image();
    }
    QTemporaryDir dir_;
};

const QSize kPhotoSize(640, 480);
const QSize kDrawingSize(203, 97);

} // namespace

// EPS and DICOM are written exactly: the pictures come back as they were,
// see-through parts on white, the drawing as black and white.
TEST_F(OwnFormatWritersTest, LosslessFormatsGiveThePicturesBack)
{
    struct Case
    {
        const char* ext;
        int code;
    };
    for (const Case c : {Case{"eps", SaveFormat::Eps}, Case{"dic", SaveFormat::Dicom}}) {
        SCOPED_TRACE(c.ext);
        const QString ext = QLatin1StringView(c.ext);
        const QImage photo = PhotoLike(kPhotoSize);
        EXPECT_TRUE(SamePixels(RoundTrip(photo, "photo." + ext, c.code), photo));
        const QImage seeThrough = SeeThrough(QSize(120, 90));
        EXPECT_TRUE(SamePixels(RoundTrip(seeThrough, "clear." + ext, c.code), Opaque(seeThrough)));
        const QImage drawing = Drawing(kDrawingSize);
        EXPECT_TRUE(SamePixels(RoundTrip(drawing, "drawing." + ext, c.code), drawing));
    }
}

// Photo CD holds its fixed resolutions: any picture comes back at the base
// size, 768 by 512, the picture fitted inside it on white; a picture taller
// than wide is stored on its side and comes back upright, 512 by 768. (The
// image library's Photo CD colours do not survive its own round trip
// exactly, so only the layout and the direction of the colours are
// checked.)
TEST_F(OwnFormatWritersTest, PhotoCdComesBackUprightAtItsBaseSize)
{
    const struct
    {
        QSize Size;
        QSize Back;
    } cases[] = {{{640, 480}, {768, 512}}, {{300, 900}, {512, 768}}, {{300, 400}, {512, 768}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Size.width() << "x" << c.Size.height());
        // Red at the top and blue at the bottom, green at the right.
        QImage picture(c.Size, QImage::Format_RGB32);
        for (int y = 0; y < c.Size.height(); ++y)
            for (int x = 0; x < c.Size.width(); ++x)
                picture.setPixel(x, y,
                                 qRgb(255 - 255 * y / c.Size.height(), 200 * x / c.Size.width(),
                                      255 * y / c.Size.height()));
        const QImage back = RoundTrip(picture, QStringLiteral("photo.pcd"), SaveFormat::PhotoCd);
        ASSERT_EQ(back.size(), c.Back);
        // The picture sits in the middle (a smaller one at its own size).
        const QPoint middle(back.width() / 2, back.height() / 2);
        EXPECT_EQ(back.pixel(4, middle.y()), qRgb(245, 245, 245) | 0xFF000000u) << "margin";
        const QRgb top = back.pixel(middle - QPoint(0, 150));
        const QRgb bottom = back.pixel(middle + QPoint(0, 150));
        EXPECT_GT(qRed(top), qRed(bottom) + 100);
        EXPECT_GT(qBlue(bottom), qBlue(top) + 100);
        const QRgb left = back.pixel(middle - QPoint(100, 0));
        const QRgb right = back.pixel(middle + QPoint(100, 0));
        EXPECT_GT(qGreen(right), qGreen(left) + 60);
    }
}

// A fax is one bit deep and its rows at least the fax width: the picture's
// rows come back with the picture on their left, white beyond it.
TEST_F(OwnFormatWritersTest, FaxKeepsTheRowsOfTheDrawing)
{
    const QImage drawing = Drawing(kDrawingSize);
    const QImage back = RoundTrip(drawing, QStringLiteral("drawing.fax"), SaveFormat::Fax);
    ASSERT_EQ(back.height(), drawing.height());
    ASSERT_GE(back.width(), 1728);
    EXPECT_TRUE(SamePixels(back.copy(QRect(QPoint(0, 0), drawing.size())), drawing));
    const QImage beyond = Rgb(back.copy(drawing.width(), 0, 64, drawing.height()));
    EXPECT_TRUE(beyond.allGray() && beyond.pixel(10, 10) == qRgb(255, 255, 255));
    // A photo becomes black and white of its own size, not an error.
    const QImage photo = RoundTrip(PhotoLike(QSize(300, 200)), "photo.fax", SaveFormat::Fax);
    EXPECT_EQ(photo.height(), 200);
}

// A raw fax states no width: it is read at the width its rows are coded
// with (never the image library's own default), in the view, the
// thumbnails and the properties alike. The files are written by the image
// library, as the program's own saves and other programs write them.
TEST_F(OwnFormatWritersTest, RawFaxIsReadAtTheWidthItsRowsAreCodedWith)
{
    EnsureMagickInitialised();
    const auto libraryFax = [](const QImage& image) {
        const QImage pixels = image.convertToFormat(QImage::Format_RGB32);
        Magick::Image magick(size_t(pixels.width()), size_t(pixels.height()), "BGRA",
                             Magick::CharPixel, pixels.constBits());
        magick.matte(false);
        magick.type(Magick::BilevelType);
        Magick::Blob blob;
        magick.write(&blob, "FAX");
        return QByteArray(static_cast<const char*>(blob.data()), qsizetype(blob.length()));
    };
    QImage black(1728, 600, QImage::Format_RGB32);
    black.fill(Qt::black);
    const QImage wide = Drawing(QSize(2000, 90));
    const QImage narrow = Drawing(QSize(300, 80));
    struct Case
    {
        const char* Name;
        QImage Picture;
        bool SavedHere; // through the program's own save, else the library's writer
        QSize Coded;    // rows are at least the fax width, 1728
    } cases[] = {
        {"black.fax", black, false, {1728, 600}},
        {"wide.fax", wide, true, {2000, 90}},
        {"narrow.fax", narrow, true, {1728, 80}},
        {"narrow-library.fax", narrow, false, {1728, 80}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const QString path = PathOf(QString::fromLatin1(c.Name));
        if (c.SavedHere)
            ASSERT_EQ(
                SavePictureFile(PictureValue::FromImage(c.Picture), path, SaveFormat::Fax, 0, 9),
                0);
        else
            ASSERT_FALSE(WriteFileAtomically(path, libraryFax(c.Picture)));
        int error = 0;
        const QImage back = Loaded(path, error).Image();
        ASSERT_EQ(error, 0);
        ASSERT_EQ(back.size(), c.Coded);
        EXPECT_TRUE(SamePixels(back.copy(QRect(QPoint(0, 0), c.Picture.size())), c.Picture));
        if (c.Coded.width() > c.Picture.width()) {
            const QImage beyond = Rgb(back.copy(
                c.Picture.width(), 0, c.Coded.width() - c.Picture.width(), c.Coded.height()));
            EXPECT_EQ(beyond.pixel(beyond.width() - 1, 0), qRgb(255, 255, 255));
        }
        EXPECT_EQ(GetPictureFileInfo(path).Size, c.Coded);
        DecodeRequest thumbnail;
        thumbnail.Path = path;
        thumbnail.ScaledTo = QSize(96, 96);
        const DecodedPicture small = DecodePicture(thumbnail);
        ASSERT_TRUE(small.Ok());
        EXPECT_EQ(small.OriginalSize, c.Coded);
        EXPECT_EQ(small.Image.size(), c.Coded.scaled(96, 96, Qt::KeepAspectRatio));
    }
}

// Icons and cursors hold at most 256 pixels a side: a larger picture is
// written fitted into that, keeping its proportions, and so is each frame
// of an animated cursor.
TEST_F(OwnFormatWritersTest, LargePicturesAreFittedIntoTheLargestIcon)
{
    const struct
    {
        const char* Ext;
        int Code;
        QSize Size;
        QSize Fitted;
    } cases[] = {
        {"ico", SaveFormat::Ico, {600, 300}, {256, 128}},
        {"cur", SaveFormat::Cur, {300, 900}, {85, 256}},
        {"ani", SaveFormat::Ani, {512, 384}, {256, 192}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Ext);
        const QImage picture = SeeThrough(c.Size);
        const QImage back = RoundTrip(picture, QStringLiteral("large.") + c.Ext, c.Code);
        ASSERT_EQ(back.size(), c.Fitted);
        const QImage fitted =
            picture.scaled(c.Fitted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        EXPECT_GT(Psnr(Opaque(back), Opaque(fitted)), 40);
    }

    PictureValue animation;
    for (const QColor colour : {QColor(Qt::red), QColor(Qt::blue)}) {
        QImage frame(400, 300, QImage::Format_ARGB32);
        frame.fill(colour);
        animation.Pages.append(frame);
        animation.FrameDelaysMs.append(100);
    }
    animation.BitsPerPixel = 32;
    const QString path = PathOf(QStringLiteral("frames.ani"));
    ASSERT_EQ(SavePictureFile(animation, path, SaveFormat::Ani, 0, 9), 0);
    PictureValue back;
    int page = 1;
    ASSERT_EQ(LoadPictureFile(path, back, 0, page, -1, true), 0);
    ASSERT_EQ(back.Pages.size(), 2);
    EXPECT_EQ(back.Pages[0].size(), QSize(256, 192));
    EXPECT_EQ(back.Pages[1].size(), QSize(256, 192));
    EXPECT_EQ(back.Pages[1].pixelColor(100, 100), QColor(Qt::blue));
}

// DICOM files are read by the DICOM toolkit, where installed.
TEST_F(OwnFormatWritersTest, TheDicomToolkitReadsOurFiles)
{
    const QString dcm2pnm = QStandardPaths::findExecutable(QStringLiteral("dcm2pnm"));
    if (dcm2pnm.isEmpty())
        GTEST_SKIP() << "dcmtk is not installed";
    const QImage photo = PhotoLike(QSize(96, 64));
    const QImage grey = photo.convertToFormat(QImage::Format_Grayscale8);
    for (const QImage& picture : {photo, grey}) {
        const QString path = PathOf(QStringLiteral("toolkit.dic"));
        ASSERT_EQ(SavePictureFile(PictureValue::FromImage(picture), path, SaveFormat::Dicom, 0, 9),
                  0);
        QProcess process;
        const QString out = PathOf(QStringLiteral("toolkit.pnm"));
        process.start(dcm2pnm, {QStringLiteral("--write-raw-pnm"), path, out});
        ASSERT_TRUE(process.waitForFinished(-1));
        ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
        QImage written(out);
        ASSERT_FALSE(written.isNull());
        EXPECT_TRUE(SamePixels(written, picture));
    }
}

// FlashPix: a photo through JPEG tiles with shared tables, a see-through
// picture and a drawing stored plainly, exactly.
TEST_F(OwnFormatWritersTest, FlashPixKeepsPhotosCloseAndDrawingsExact)
{
    const QImage photo = PhotoLike(kPhotoSize);
    const QImage back = RoundTrip(photo, QStringLiteral("photo.fpx"), SaveFormat::Fpx);
    ASSERT_EQ(back.size(), photo.size());
    EXPECT_GE(Psnr(back, photo), 35);

    const QImage seeThrough = SeeThrough(QSize(150, 70));
    const QImage clear = RoundTrip(seeThrough, QStringLiteral("clear.fpx"), SaveFormat::Fpx);
    ASSERT_TRUE(clear.hasAlphaChannel());
    EXPECT_EQ(clear.convertToFormat(QImage::Format_ARGB32_Premultiplied),
              seeThrough.convertToFormat(QImage::Format_ARGB32_Premultiplied));

    const QImage drawing = Drawing(kDrawingSize);
    EXPECT_TRUE(
        SamePixels(RoundTrip(drawing, QStringLiteral("drawing.fpx"), SaveFormat::Fpx), drawing));
}

// Damaged files of our own formats give an error, never a picture or a
// crash: cut short, or with their sizes and offsets overwritten.
TEST_F(OwnFormatWritersTest, DamagedFilesGiveAnError)
{
    const QImage photo = PhotoLike(QSize(150, 100));
    for (const auto& [ext, code] :
         {std::pair{"fpx", SaveFormat::Fpx}, std::pair{"dic", SaveFormat::Dicom}}) {
        SCOPED_TRACE(ext);
        const QString path = PathOf(QStringLiteral("whole.") + QLatin1StringView(ext));
        ASSERT_EQ(SavePictureFile(PictureValue::FromImage(photo), path, code, 0, 9), 0);
        const QByteArray whole = ReadBack(path);
        const QString damaged = PathOf(QStringLiteral("damaged.") + QLatin1StringView(ext));
        const auto loadFails = [&](const QByteArray& bytes) {
            QFile file(damaged);
            EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(bytes);
            file.close();
            int error = 0;
            Loaded(damaged, error);
            return error != 0;
        };
        EXPECT_TRUE(loadFails(whole.left(whole.size() / 2)));
        EXPECT_TRUE(loadFails(whole.left(600)));
        // Every 4-byte field in turn set to a huge value: an error or the
        // picture, never more.
        for (qsizetype at = 0; at + 4 <= std::min<qsizetype>(whole.size(), 8192); at += 4) {
            QByteArray bytes = whole;
            bytes.replace(at, 4, QByteArray("\xF0\xFF\xFF\x7F", 4));
            QFile file(damaged);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(bytes);
            file.close();
            int error = 0;
            const PictureValue back = Loaded(damaged, error);
            if (error == 0) {
                EXPECT_LE(back.Size().width() * qint64(back.Size().height()), 30000 * 30000LL);
            }
        }
    }
}

// ICA holds one bit a pixel: a drawing comes back exactly, a photo as black
// and white of its own size, its shades dithered (a light grey as about a
// quarter of its dots black), see-through parts white.
TEST_F(OwnFormatWritersTest, IcaKeepsDrawingsAndMakesPhotosBlackAndWhite)
{
    const QImage drawing = Drawing(kDrawingSize);
    EXPECT_TRUE(
        SamePixels(RoundTrip(drawing, QStringLiteral("drawing.ica"), SaveFormat::Ica), drawing));
    const QImage photo =
        RoundTrip(PhotoLike(kPhotoSize), QStringLiteral("photo.ica"), SaveFormat::Ica);
    EXPECT_EQ(photo.size(), kPhotoSize);
    QImage grey(100, 80, QImage::Format_RGB32);
    grey.fill(QColor(191, 191, 191));
    const QImage dots = Rgb(RoundTrip(grey, QStringLiteral("grey.ica"), SaveFormat::Ica));
    int black = 0;
    for (int y = 0; y < dots.height(); ++y)
        for (int x = 0; x < dots.width(); ++x)
            black += dots.pixel(x, y) == qRgb(0, 0, 0);
    EXPECT_NEAR(black / 8000.0, 0.25, 0.05);
    const QImage clear = Rgb(RoundTrip(SeeThrough(QSize(120, 90)), "clear.ica", SaveFormat::Ica));
    EXPECT_EQ(clear.pixel(10, 45), qRgb(255, 255, 255));
}

namespace {

void AppendBe16(QByteArray& bytes, int value)
{
    bytes += char(value >> 8);
    bytes += char(value & 0xFF);
}

// A bare image segment of the given size holding data coded as named.
QByteArray IocaSegment(QSize size, char compression, const QByteArray& data)
{
    QByteArray s("\x70\x00\x91\x01\xFF\x94\x09\x00", 8);
    AppendBe16(s, 2000);
    AppendBe16(s, 2000);
    AppendBe16(s, size.width());
    AppendBe16(s, size.height());
    s += QByteArray("\x95\x02", 2) + compression + '\x01';
    s += QByteArray("\x96\x01\x01", 3);
    for (qsizetype at = 0; at < data.size(); at += 1000) {
        const QByteArray part = data.mid(at, 1000);
        s += QByteArray("\xFE\x92", 2);
        AppendBe16(s, int(part.size()));
        s += part;
    }
    return s + QByteArray("\x93\x00\x71\x00", 4);
}

} // namespace

// ICA is written the way document systems keep black and white pages, as a
// G4 fax: far smaller than the rows stored plainly, and read back exactly.
// A dithered photo, which G4 would make larger, is stored plainly.
TEST_F(OwnFormatWritersTest, IcaIsWrittenAsAG4FaxWhereThatIsSmaller)
{
    const QImage drawing = Drawing(kDrawingSize);
    ASSERT_TRUE(SamePixels(RoundTrip(drawing, QStringLiteral("g4.ica"), SaveFormat::Ica), drawing));
    const QByteArray file = ReadBack(PathOf(QStringLiteral("g4.ica")));
    EXPECT_TRUE(file.contains(QByteArray("\x95\x02\x82\x01", 4))) << "no G4 coding named";
    const qint64 plain = (kDrawingSize.width() + 7) / 8 * kDrawingSize.height();
    EXPECT_LT(file.size(), plain / 3);

    QImage dots(kPhotoSize, QImage::Format_RGB32);
    for (int y = 0; y < dots.height(); ++y)
        for (int x = 0; x < dots.width(); ++x)
            dots.setPixel(x, y, (x * 7 + y * 13) % 5 < 2 ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
    ASSERT_TRUE(SamePixels(RoundTrip(dots, QStringLiteral("dots.ica"), SaveFormat::Ica), dots));
    const QByteArray dotted = ReadBack(PathOf(QStringLiteral("dots.ica")));
    EXPECT_TRUE(dotted.contains(QByteArray("\x95\x02\x03\x01", 4))) << "not stored plainly";
    EXPECT_LT(dotted.size(), (kPhotoSize.width() + 7) / 8 * kPhotoSize.height() + 400);
}

namespace {

// A document field: 0x5A, its length counting from there, the identifier,
// a flag byte and two reserved bytes, then its data.
QByteArray IocaField(const char* id, const QByteArray& data)
{
    QByteArray field(1, '\x5A');
    AppendBe16(field, int(8 + data.size()));
    field.append(id, 3);
    field.append(3, '\0');
    return field + data;
}

// An image object: begin, descriptor, the segment in picture data fields,
// end.
QByteArray IocaObject(QSize size, const QByteArray& segment)
{
    QByteArray descriptor(1, '\0');
    for (const int value : {2000, 2000, size.width(), size.height()})
        AppendBe16(descriptor, value);
    QByteArray object = IocaField("\xD3\xA8\xFB", QByteArray(8, '\x40'));
    object += IocaField("\xD3\xA6\xFB", descriptor);
    for (qsizetype at = 0; at < segment.size(); at += 300)
        object += IocaField("\xD3\xEE\xFB", segment.mid(at, 300));
    return object + IocaField("\xD3\xA9\xFB", QByteArray(8, '\x40'));
}

// The one strip of a little-endian TIFF and the value of a tag held in its
// entry (0 when absent).
struct TiffStrip
{
    QByteArray Data;
    quint32 Photometric = 0;
};

TiffStrip StripOf(const QByteArray& tiff)
{
    const auto u16 = [&](qint64 at) { return qFromLittleEndian<quint16>(tiff.constData() + at); };
    const auto u32 = [&](qint64 at) { return qFromLittleEndian<quint32>(tiff.constData() + at); };
    TiffStrip strip;
    if (!tiff.startsWith("II*"))
        return strip;
    const quint32 ifd = u32(4);
    quint32 offset = 0;
    quint32 count = 0;
    for (int i = 0; i < u16(ifd); ++i) {
        const qint64 entry = ifd + 2 + 12 * i;
        const quint32 value = u16(entry + 2) == 3 ? u16(entry + 8) : u32(entry + 8);
        if (u16(entry) == 262)
            strip.Photometric = value;
        if (u16(entry) == 273)
            offset = value;
        if (u16(entry) == 279)
            count = value;
    }
    strip.Data = tiff.mid(offset, count);
    return strip;
}

} // namespace

// G4 rows coded by another program, put in an image object, read right.
TEST_F(OwnFormatWritersTest, IcaReadsG4RowsCodedByAnotherProgram)
{
    const QString convert = QStandardPaths::findExecutable(QStringLiteral("convert"));
    if (convert.isEmpty())
        GTEST_SKIP() << "ImageMagick is not installed";
    const QImage drawing = Drawing(kDrawingSize);
    ASSERT_TRUE(drawing.save(PathOf(QStringLiteral("drawing.pbm"))));
    QProcess process;
    process.start(convert, {PathOf(QStringLiteral("drawing.pbm")), QStringLiteral("-compress"),
                            QStringLiteral("Group4"), QStringLiteral("-define"),
                            QStringLiteral("tiff:rows-per-strip=%1").arg(kDrawingSize.height()),
                            PathOf(QStringLiteral("drawing.tif"))});
    ASSERT_TRUE(process.waitForFinished(60'000) && process.exitCode() == 0)
        << process.readAllStandardError().toStdString();
    const TiffStrip strip = StripOf(ReadBack(PathOf(QStringLiteral("drawing.tif"))));
    ASSERT_FALSE(strip.Data.isEmpty());
    ASSERT_EQ(strip.Photometric, 0u) << "white is not zero: the rows would come out inverted";

    for (const bool wrapped : {true, false}) {
        const QByteArray segment = IocaSegment(kDrawingSize, '\x82', strip.Data);
        const DecodedPicture back =
            DecodePictureBytes(wrapped ? IocaObject(kDrawingSize, segment) : segment,
                               QStringLiteral("outside.ica"), DecodeRequest());
        ASSERT_TRUE(back.Ok()) << wrapped << " " << back.Error;
        EXPECT_EQ(back.BitsPerPixel, 1);
        EXPECT_TRUE(SamePixels(back.Image, drawing)) << wrapped;
    }
}

// An ICA segment whose rows end early is an error, not a picture.
TEST_F(OwnFormatWritersTest, IcaDataEndingEarlyIsAnError)
{
    const QSize size = kDrawingSize;
    const QByteArray rows((size.width() + 7) / 8 * 10, '\0');
    EXPECT_EQ(DecodePictureBytes(IocaSegment(size, '\x03', rows), "cut.ica", DecodeRequest()).Error,
              ImagingError::ErrorReadingFile);
    const QByteArray all((size.width() + 7) / 8 * size.height(), '\0');
    const DecodedPicture whole =
        DecodePictureBytes(IocaSegment(size, '\x03', all), "bare.ica", DecodeRequest());
    EXPECT_TRUE(whole.Ok());
    EXPECT_EQ(whole.OriginalSize, size);
    // Fax rows stated far beyond the decode limits are refused undecoded.
    EXPECT_EQ(DecodePictureBytes(IocaSegment(QSize(30000, 30000), '\x82', QByteArray(10, '\0')),
                                 "huge.ica", DecodeRequest())
                  .Error,
              ImagingError::NotEnoughMemory);
}
