#include <QBuffer>
#include <QColorSpace>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <string>

#include "components/pictures/ImagingEngine.h"
#include "components/pictures/PictureSaving.h"
#include "support/FileTestHelpers.h"

namespace {

// A picture of the given depth with enough colours that a palette or grey
// depth is really used.
PictureValue PictureOfDepth(int bits, int width = 48, int height = 40)
{
    QImage image(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const int v = (x * 7 + y * 5) % 256;
            switch (bits) {
            case 1:
                image.setPixel(x, y, ((x / 4 + y / 4) % 2) ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
                break;
            case 8:
                image.setPixel(x, y, qRgb(v, v, v));
                break;
            case 32:
                image.setPixel(x, y, qRgba(v, 255 - v, x * 5, 40 + y * 5));
                break;
            default:
                image.setPixel(x, y, qRgb(v, 255 - v, x * 5));
                break;
            }
        }
    PictureValue picture = PictureValue::FromImage(ConvertToBits(image, bits));
    picture.BitsPerPixel = bits;
    return picture;
}

struct SaveCase
{
    const char* ext;
    int code;
    std::vector<int> depths; // depths the format keeps
};

const SaveCase kWritable[] = {
    {"pcx", SaveFormat::Pcx, {1, 8, 24}},
    {"dcx", SaveFormat::Pcx, {1, 8, 24}},
    {"tif", SaveFormat::Tiff, {1, 8, 24, 32}},
    {"tiff", SaveFormat::Tiff, {1, 8, 24, 32}},
    {"mpt", SaveFormat::Tiff, {1, 8, 24, 32}},
    {"tga", SaveFormat::Tga, {8, 24, 32}},
    {"bmp", SaveFormat::Bmp, {1, 8, 24}},
    {"jpg", SaveFormat::Jpeg, {8, 24}},
    {"jpe", SaveFormat::Jpeg, {8, 24}},
    {"jpeg", SaveFormat::ByExtension, {8, 24}},
    {"gif", SaveFormat::ByExtension, {8}},
    {"ras", SaveFormat::SunRaster, {1, 8, 24}},
    {"pct", SaveFormat::Pict, {8, 24}},
    {"png", SaveFormat::Png, {1, 8, 24, 32}},
    {"psd", SaveFormat::Psd, {8, 24, 32}},
    {"ico", SaveFormat::Ico, {32}},
    {"cur", SaveFormat::Cur, {32}},
    {"pbm", SaveFormat::Pbm, {1}},
    {"xpm", SaveFormat::Xpm, {8}},
    {"xwd", SaveFormat::Xwd, {8, 24}},
    {"jbg", SaveFormat::Jbig, {1}},
    {"cal", SaveFormat::Cals, {1}},
    {"sgi", SaveFormat::Sgi, {8, 24, 32}},
    {"emf", SaveFormat::Emf, {1, 8, 24, 32}},
};

class ImagingEngineTest : public ::testing::Test
{
protected:
    QString PathOf(const QString& name) const { return dir_.filePath(name); }
    QTemporaryDir dir_;
};

} // namespace

TEST_F(ImagingEngineTest, EveryWritableFormatKeepsSizeAndDepth)
{
    for (const SaveCase& c : kWritable) {
        for (int bits : c.depths) {
            const QString name = QStringLiteral("out%1.%2").arg(bits).arg(QLatin1StringView(c.ext));
            const PictureValue picture = PictureOfDepth(bits);
            ASSERT_EQ(SavePictureFile(picture, PathOf(name), c.code, bits, 9), 0) << c.ext << bits;
            PictureValue back;
            int page = 1;
            ASSERT_EQ(LoadPictureFile(PathOf(name), back, 0, page), 0) << c.ext << bits;
            EXPECT_EQ(back.Size(), picture.Size()) << c.ext << bits;
            EXPECT_EQ(back.BitsPerPixel, bits) << c.ext << bits;
            if (bits == 1) { // black and white survive exactly
                EXPECT_EQ(back.Image().convertToFormat(QImage::Format_RGB32),
                          picture.Image().convertToFormat(QImage::Format_RGB32))
                    << c.ext;
            }
        }
    }
}

// A cursor is written as a cursor, not as an icon: its header says so and
// each directory entry holds a hotspot, the picture's top left corner. The
// program reads it back as a cursor with the picture and its depth; a
// large picture's entry holds a PNG.
TEST_F(ImagingEngineTest, ACursorIsWrittenWithItsHotspotAtTheTopLeft)
{
    for (const QSize size : {QSize(48, 40), QSize(256, 256)}) {
        SCOPED_TRACE(testing::Message() << size.width() << "x" << size.height());
        // Opaque, so that the colours come back exactly.
        const PictureValue picture = PictureOfDepth(24, size.width(), size.height());
        const QString path = PathOf(QStringLiteral("pointer%1.cur").arg(size.width()));
        ASSERT_EQ(SavePictureFile(picture, path, SaveFormat::Cur, 0, 9), 0);
        const QByteArray bytes = ReadBack(path);
        ASSERT_GE(bytes.size(), 22);
        EXPECT_EQ(bytes.left(6), QByteArray("\0\0\2\0\1\0", 6)) << "a cursor of one picture";
        EXPECT_EQ(bytes.mid(10, 4), QByteArray(4, '\0')) << "hotspot (0, 0)";

        DecodeRequest request;
        request.Path = path;
        const DecodedPicture back = DecodePicture(request);
        ASSERT_TRUE(back.Ok());
        EXPECT_EQ(back.Format, PictureFormat::Cur);
        EXPECT_EQ(back.BitsPerPixel, 32);
        EXPECT_EQ(back.Image.size(), size);
        EXPECT_EQ(back.Image.convertToFormat(QImage::Format_RGB32),
                  picture.Image().convertToFormat(QImage::Format_RGB32));
    }
}

// A picture of more colours than a palette holds keeps its resolution when
// saved through one, as a picture of few colours does.
TEST_F(ImagingEngineTest, APaletteSaveKeepsTheResolution)
{
    for (const bool manyColours : {true, false}) {
        SCOPED_TRACE(manyColours ? "many colours" : "few colours");
        QImage image(64, 48, QImage::Format_RGB32);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                image.setPixel(x, y,
                               manyColours ? qRgb(x * 4, y * 5, (x * y) % 256)
                                           : qRgb(x < 32 ? 200 : 20, 90, 40));
        PictureValue picture = PictureValue::FromImage(image);
        picture.DotsPerInch = QSize(300, 300);
        for (const auto& [ext, format] :
             {std::pair{"png", SaveFormat::Png}, {"bmp", SaveFormat::Bmp}}) {
            const QString path = PathOf(QStringLiteral("dpi.%1").arg(QLatin1StringView(ext)));
            ASSERT_EQ(SavePictureFile(picture, path, format, 8, 9), 0) << ext;
            PictureValue back;
            int page = 1;
            ASSERT_EQ(LoadPictureFile(path, back, 0, page), 0) << ext;
            EXPECT_EQ(back.BitsPerPixel, 8) << ext;
            EXPECT_EQ(back.DotsPerInch, QSize(300, 300)) << ext;
        }
    }
}

TEST_F(ImagingEngineTest, FormatsNoLibraryWritesAreRefusedAndTheTargetKept)
{
    const int refused[] = {SaveFormat::Cmp, SaveFormat::Dxf, SaveFormat::Cgm, SaveFormat::Awd,
                           SaveFormat::Dgn, SaveFormat::Drw, SaveFormat::Plt};
    const QString target = PathOf("kept.bin");
    {
        QFile file(target);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("old contents");
    }
    for (int code : refused) {
        EXPECT_FALSE(CanWriteFormat(code)) << code;
        EXPECT_EQ(SavePictureFile(PictureOfDepth(24), target, code, 0, 9),
                  ImagingError::FormatNotAvailable)
            << code;
    }
    // Code 0 writes only what the extension names.
    EXPECT_EQ(SavePictureFile(PictureOfDepth(24), target, SaveFormat::ByExtension, 0, 9),
              ImagingError::FormatNotAvailable);
    EXPECT_EQ(ReadBack(target), QByteArray("old contents"));
}

TEST_F(ImagingEngineTest, AFailedWriteLeavesTheOldFileWhole)
{
    const QString target = PathOf("photo.png");
    ASSERT_EQ(SavePictureFile(PictureOfDepth(24, 20, 20), target, SaveFormat::Png, 0, 9), 0);
    const QByteArray before = ReadBack(target);
    {
        FileSizeLimit limit(64);
        EXPECT_EQ(SavePictureFile(PictureOfDepth(24, 400, 400), target, SaveFormat::Png, 0, 9),
                  ImagingError::ErrorWritingFile);
    }
    EXPECT_EQ(ReadBack(target), before);
    EXPECT_EQ(SavePictureFile(PictureOfDepth(24), PathOf("none/x.png"), SaveFormat::Png, 0, 9),
              ImagingError::ErrorWritingFile);
    EXPECT_EQ(SavePictureFile(PictureValue(), PathOf("y.png"), SaveFormat::Png, 0, 9),
              ImagingError::InvalidParameter);
    EXPECT_FALSE(QFile::exists(PathOf("y.png")));
}

TEST_F(ImagingEngineTest, TargetNamesAreLiteralPaths)
{
    for (const char* name : {"gray:out.png", "png:x.png", "out.png[1]"}) {
        const QString target = PathOf(QString::fromLatin1(name));
        ASSERT_EQ(SavePictureFile(PictureOfDepth(24), target, SaveFormat::Png, 0, 9), 0) << name;
        EXPECT_TRUE(ReadBack(target).startsWith("\x89PNG")) << name;
    }
    // A Magick++ format too: the name is never handed to the library.
    const QString tga = PathOf("tga:picture.tga");
    ASSERT_EQ(SavePictureFile(PictureOfDepth(24), tga, SaveFormat::Tga, 0, 9), 0);
    EXPECT_TRUE(QFile::exists(tga));
}

TEST_F(ImagingEngineTest, StoredJpegQualityMapsOnceLowerMeaningBetter)
{
    struct
    {
        int stored, library;
    } const cases[] = {{9, 91}, {1, 99}, {99, 1}, {50, 50}, {0, 99}, {-5, 99}, {150, 1}};
    for (const auto& c : cases)
        EXPECT_EQ(LibraryJpegQuality(c.stored), c.library) << c.stored;

    const PictureValue picture = PictureOfDepth(24, 200, 200);
    ASSERT_EQ(SavePictureFile(picture, PathOf("best.jpg"), SaveFormat::Jpeg, 0, 1), 0);
    ASSERT_EQ(SavePictureFile(picture, PathOf("small.jpg"), SaveFormat::Jpeg, 0, 99), 0);
    EXPECT_GT(QFileInfo(PathOf("best.jpg")).size(), 2 * QFileInfo(PathOf("small.jpg")).size());
}

TEST_F(ImagingEngineTest, DepthsAFormatCannotHoldBecomeTheNearestItCan)
{
    // A black-and-white picture as JPEG is grey; a colour one as JBIG is
    // black and white; 32 bits as BMP drop the transparency.
    struct
    {
        int bits;
        const char* ext;
        int code;
        int expected;
    } const cases[] = {{1, "jpg", SaveFormat::Jpeg, 8},
                       {24, "jbg", SaveFormat::Jbig, 1},
                       {32, "bmp", SaveFormat::Bmp, 24},
                       {1, "ico", SaveFormat::Ico, 32},
                       // A portable bitmap holds one bit a pixel, whatever it is given.
                       {8, "pbm", SaveFormat::Pbm, 1},
                       {24, "pbm", SaveFormat::Pbm, 1},
                       {8, "gif", SaveFormat::ByExtension, 8}};
    for (const auto& c : cases) {
        const QString path = PathOf(QStringLiteral("d.") + QLatin1StringView(c.ext));
        ASSERT_EQ(SavePictureFile(PictureOfDepth(c.bits), path, c.code, 0, 9), 0) << c.ext;
        EXPECT_EQ(GetPictureFileInfo(path).BitsPerPixel, c.expected) << c.ext;
    }
}

TEST_F(ImagingEngineTest, ColourKeepsItsColourWhereAFormatsEightBitsAreGrey)
{
    // An 8-bit colour palette saved as JPEG is written in colour.
    PictureValue palette = PictureOfDepth(24);
    palette.SetImage(palette.Image().convertToFormat(QImage::Format_Indexed8));
    palette.BitsPerPixel = 8;
    ASSERT_EQ(SavePictureFile(palette, PathOf("p.jpg"), SaveFormat::Jpeg, 0, 9), 0);
    EXPECT_EQ(GetPictureFileInfo(PathOf("p.jpg")).BitsPerPixel, 24);

    // Icons are at most 256 pixels a side: a larger picture is fitted.
    EXPECT_EQ(
        SavePictureFile(PictureOfDepth(32, 300, 20), PathOf("big.ico"), SaveFormat::Ico, 0, 9), 0);
    EXPECT_EQ(GetPictureFileInfo(PathOf("big.ico")).Size, QSize(256, 17));
}

TEST_F(ImagingEngineTest, LoadKeepsThePictureOnFailureAndReadsAllPages)
{
    PictureValue picture = PictureOfDepth(24);
    int page = 1;
    EXPECT_EQ(LoadPictureFile(PathOf("missing.png"), picture, 0, page), ImagingError::FileNotFound);
    EXPECT_EQ(picture.Size(), QSize(48, 40));

    ASSERT_EQ(SavePictureFile(PictureOfDepth(24, 30, 20), PathOf("a.png"), SaveFormat::Png, 0, 9),
              0);
    page = 0;
    ASSERT_EQ(LoadPictureFile(PathOf("a.png"), picture, 8, page), 0);
    EXPECT_EQ(page, 1);
    EXPECT_EQ(picture.BitsPerPixel, 8);
    EXPECT_EQ(picture.SourceFormat, QStringLiteral("PNG"));
    EXPECT_EQ(picture.BitmapBits(), 8);
    EXPECT_EQ(PictureValue().BitmapBits(), 0);

    const PictureFileInfo info = GetPictureFileInfo(PathOf("a.png"));
    EXPECT_EQ(info.Error, 0);
    EXPECT_EQ(info.Size, QSize(30, 20));
    EXPECT_EQ(info.FormatName, QStringLiteral("PNG"));
    EXPECT_EQ(info.PageCount, 1);
    EXPECT_EQ(info.FileSize, QFileInfo(PathOf("a.png")).size());
}

namespace {

// A picture of 16 bits a channel whose low bytes matter: it cannot be told
// from its 8-bit reduction by the high bytes alone.
QImage DeepPicture(bool grey, bool alpha)
{
    QImage image(40, 30,
                 grey ? QImage::Format_Grayscale16
                      : (alpha ? QImage::Format_RGBA64 : QImage::Format_RGBX64));
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const quint16 v = static_cast<quint16>(x * 1500 + y * 37);
            image.setPixelColor(
                x, y,
                QColor::fromRgba64(v, static_cast<quint16>(65535 - v),
                                   static_cast<quint16>(y * 2000),
                                   alpha ? static_cast<quint16>(30000 + x * 800) : 65535));
            if (grey)
                reinterpret_cast<quint16*>(image.scanLine(y))[x] = v;
        }
    return image;
}

} // namespace

// Pictures of 16 bits a channel were refused by every format. They are
// written keeping 16 bits where the format holds them (PNG, TIFF, PSD, SGI)
// and reduced to 8 where not, and they read back as written.
TEST_F(ImagingEngineTest, SixteenBitPicturesSaveKeepingTheirDepthWhereTheFormatHoldsIt)
{
    struct Source
    {
        const char* name;
        QImage image;
    };
    const Source sources[] = {{"rgb48", DeepPicture(false, false)},
                              {"rgba64", DeepPicture(false, true)},
                              {"grey16", DeepPicture(true, false)}};
    struct Target
    {
        const char* ext;
        int code;
        bool deep;
    } const targets[] = {{"png", SaveFormat::Png, true},       {"tif", SaveFormat::Tiff, true},
                         {"psd", SaveFormat::Psd, true},       {"sgi", SaveFormat::Sgi, true},
                         {"jpg", SaveFormat::Jpeg, false},     {"bmp", SaveFormat::Bmp, false},
                         {"tga", SaveFormat::Tga, false},      {"pcx", SaveFormat::Pcx, false},
                         {"ras", SaveFormat::SunRaster, false}};
    for (const Source& source : sources) {
        // Through a file first, as the program meets such pictures.
        const QString original = PathOf(QStringLiteral("%1.png").arg(source.name));
        ASSERT_TRUE(source.image.save(original, "PNG"));
        PictureValue loaded;
        int page = 1;
        ASSERT_EQ(LoadPictureFile(original, loaded, 0, page), 0);
        const bool grey = source.image.format() == QImage::Format_Grayscale16;
        const bool alpha = source.image.hasAlphaChannel();
        EXPECT_EQ(loaded.BitsPerPixel, grey ? 16 : alpha ? 64 : 48) << source.name;

        for (const Target& target : targets) {
            SCOPED_TRACE(std::string(source.name) + " as " + target.ext);
            const QString path =
                PathOf(QStringLiteral("%1-out.%2").arg(source.name).arg(target.ext));
            ASSERT_EQ(SavePictureFile(loaded, path, target.code, loaded.BitmapBits(), 9), 0);
            PictureValue back;
            int backPage = 1;
            ASSERT_EQ(LoadPictureFile(path, back, 0, backPage), 0);
            ASSERT_EQ(back.Size(), loaded.Size());
            if (target.deep) {
                EXPECT_GE(back.BitsPerPixel, 16);
                // The low bytes survive: the same 16-bit values come back.
                const QImage want = loaded.Image().convertToFormat(QImage::Format_RGBA64);
                const QImage got = back.Image().convertToFormat(QImage::Format_RGBA64);
                // (The library reads a transparent PSD's colours back
                // changed at any depth; its transparency survives.)
                const bool colours = !(alpha && target.code == SaveFormat::Psd);
                for (const QPoint at : {QPoint(3, 2), QPoint(39, 29), QPoint(17, 11)}) {
                    const QRgba64 a = want.pixelColor(at).rgba64();
                    const QRgba64 b = got.pixelColor(at).rgba64();
                    if (colours) {
                        EXPECT_NEAR(a.red(), b.red(), 1) << at.x() << "," << at.y();
                        EXPECT_NEAR(a.green(), b.green(), 1);
                        EXPECT_NEAR(a.blue(), b.blue(), 1);
                    }
                    if (alpha) {
                        EXPECT_NEAR(a.alpha(), b.alpha(), 1);
                    }
                }
            } else {
                EXPECT_LE(back.BitsPerPixel, 32);
                const QColor a = loaded.Image().pixelColor(17, 11);
                const QColor b = back.Image().pixelColor(17, 11);
                EXPECT_NEAR(a.red(), b.red(), target.code == SaveFormat::Jpeg ? 12 : 2);
            }
        }
    }
}

// Every page of a 16-bit picture goes into one TIFF, at 8 bits a channel.
TEST_F(ImagingEngineTest, SixteenBitPagesSaveTogether)
{
    PictureValue pages;
    pages.Pages = {DeepPicture(false, false), DeepPicture(false, true)};
    pages.BitsPerPixel = 64;
    pages.FilePageCount = 2;
    const QString path = PathOf("pages.tif");
    ASSERT_EQ(SavePicturePages(pages, path, SaveFormat::Tiff, pages.BitmapBits(), 9, true), 0);
    EXPECT_EQ(GetPictureFileInfo(path).PageCount, 2);
}

// An 8-bit palette picture saved as PSD once gave a file nothing could
// read, reported as saved: it reads back with its colours.
TEST_F(ImagingEngineTest, APalettePictureSavedAsPsdReadsBack)
{
    PictureValue palette = PictureOfDepth(24);
    palette.SetImage(palette.Image().convertToFormat(QImage::Format_Indexed8));
    palette.BitsPerPixel = 8;
    ASSERT_EQ(SavePictureFile(palette, PathOf("palette.psd"), SaveFormat::Psd, 0, 9), 0);
    PictureValue back;
    int page = 1;
    ASSERT_EQ(LoadPictureFile(PathOf("palette.psd"), back, 0, page), 0);
    ASSERT_EQ(back.Size(), palette.Size());
    const QColor a = palette.Image().pixelColor(30, 20);
    const QColor b = back.Image().pixelColor(30, 20);
    EXPECT_NEAR(a.red(), b.red(), 8);
    EXPECT_NEAR(a.green(), b.green(), 8);
    EXPECT_NEAR(a.blue(), b.blue(), 8);
}

namespace {

// A JPEG taken "by a camera": a wide-gamut colour profile, and EXIF data
// naming the camera and saying the picture is to be turned a quarter.
QByteArray CameraJpeg()
{
    QImage image(60, 40, QImage::Format_RGB32);
    image.fill(QColor(200, 40, 30));
    image.setColorSpace(QColorSpace(QColorSpace::DisplayP3));
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(image.save(&buffer, "JPEG", 95));

    // Big-endian TIFF body: IFD0 with the model (ASCII, 8 bytes, held after
    // the entries) and the orientation 6.
    QByteArray tiff("MM\0*\0\0\0\x08", 8);
    tiff += QByteArray("\0\x02", 2);
    tiff += QByteArray("\x01\x10\0\x02\0\0\0\x08\0\0\0\x26", 12); // model at offset 38
    tiff += QByteArray("\x01\x12\0\x03\0\0\0\x01\0\x06\0\0", 12);
    tiff += QByteArray(4, '\0');
    tiff += QByteArray("Lumix10\0", 8);
    QByteArray segment("\xFF\xE1", 2);
    const int length = int(tiff.size()) + 8;
    segment += char(length >> 8);
    segment += char(length & 0xFF);
    segment += QByteArray("Exif\0\0", 6) + tiff;
    return jpeg.left(2) + segment + jpeg.mid(2);
}

} // namespace

// Save As once dropped a photo's camera data and colour profile, so a
// wide-gamut photo changed colour. Both are kept where the target holds
// them, the orientation set upright since the pixels already are.
TEST_F(ImagingEngineTest, CameraDataAndColourProfileSurviveSaveAs)
{
    const QString source = PathOf("camera.jpg");
    {
        QFile file(source);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(CameraJpeg());
    }
    PictureValue photo;
    int page = 1;
    ASSERT_EQ(LoadPictureFile(source, photo, 0, page), 0);
    ASSERT_EQ(photo.Size(), QSize(40, 60)); // turned upright on loading
    ASSERT_TRUE(photo.Exif.contains("Lumix10"));
    ASSERT_EQ(photo.Image().colorSpace(), QColorSpace(QColorSpace::DisplayP3));

    struct
    {
        const char* ext;
        int code;
        bool exif;
    } const targets[] = {{"jpg", SaveFormat::Jpeg, true},
                         {"png", SaveFormat::Png, true},
                         {"tif", SaveFormat::Tiff, false},
                         {"psd", SaveFormat::Psd, false}};
    for (const auto& target : targets) {
        SCOPED_TRACE(target.ext);
        const QString path = PathOf(QStringLiteral("saved.") + QLatin1StringView(target.ext));
        ASSERT_EQ(SavePictureFile(photo, path, target.code, 0, 9), 0);
        PictureValue back;
        int backPage = 1;
        ASSERT_EQ(LoadPictureFile(path, back, 0, backPage), 0);
        // Not turned a second time.
        EXPECT_EQ(back.Size(), QSize(40, 60));
        EXPECT_EQ(back.Image().colorSpace(), QColorSpace(QColorSpace::DisplayP3));
        if (target.exif) {
            EXPECT_TRUE(back.Exif.contains("Lumix10"));
            EXPECT_EQ(ExifUpright(back.Exif), back.Exif); // already upright
            EXPECT_NE(ExifUpright(photo.Exif), photo.Exif);
        }
    }
}

// A palette picture with a colour profile once failed to save as PICT: the
// library writes the profile there but cannot read such a file back. The
// picture saves all the same, and keeps its profile where the format does.
TEST_F(ImagingEngineTest, APalettePictureWithAColourProfileSavesKeepingItWhereTheFormatCan)
{
    QImage palette = PictureOfDepth(24).Image().convertToFormat(QImage::Format_Indexed8);
    palette.setColorSpace(QColorSpace(QColorSpace::DisplayP3));
    const QString source = PathOf(QStringLiteral("palette.png"));
    ASSERT_TRUE(palette.save(source, "PNG"));
    PictureValue picture;
    int page = 1;
    ASSERT_EQ(LoadPictureFile(source, picture, 0, page), 0);
    ASSERT_EQ(picture.BitsPerPixel, 8);
    ASSERT_EQ(picture.Image().colorSpace(), QColorSpace(QColorSpace::DisplayP3));

    struct
    {
        const char* ext;
        int code;
        int bits;
        bool keepsProfile;
    } const targets[] = {
        {"pct", SaveFormat::Pict, 0, false}, {"pct", SaveFormat::Pict, 24, false},
        {"png", SaveFormat::Png, 0, true},   {"tif", SaveFormat::Tiff, 0, true},
        {"jpg", SaveFormat::Jpeg, 0, true},  {"psd", SaveFormat::Psd, 0, true},
        {"psd", SaveFormat::Psd, 24, true},
    };
    for (const auto& target : targets) {
        SCOPED_TRACE(std::string(target.ext) + " at " + std::to_string(target.bits));
        const QString path =
            PathOf(QStringLiteral("saved%1.").arg(target.bits) + QLatin1StringView(target.ext));
        ASSERT_EQ(SavePictureFile(picture, path, target.code, target.bits, 9), 0);
        PictureValue back;
        int backPage = 1;
        ASSERT_EQ(LoadPictureFile(path, back, 0, backPage), 0);
        EXPECT_EQ(back.Size(), picture.Size());
        const QColor a = picture.Image().pixelColor(30, 20);
        const QColor b = back.Image().pixelColor(30, 20);
        EXPECT_NEAR(a.red(), b.red(), 12);
        EXPECT_NEAR(a.green(), b.green(), 12);
        EXPECT_NEAR(a.blue(), b.blue(), 12);
        if (target.keepsProfile) {
            EXPECT_EQ(back.Image().colorSpace(), QColorSpace(QColorSpace::DisplayP3));
        }
    }
}
