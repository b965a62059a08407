#include <Magick++.h>
#include <QBuffer>
#include <QColorSpace>
#include <QDir>
#include <QFile>
#include <QImageWriter>
#include <QPainter>
#include <QTemporaryDir>
#include <QtConcurrent>
#include <QtEndian>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "components/pictures/PictureDecoder.h"

namespace {

QImage TestPicture(int width, int height, QImage::Format format = QImage::Format_RGB32)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(x * 255 / width, y * 255 / height, 128));
    // A mark in the top-left corner, to tell orientation.
    QPainter(&image).fillRect(0, 0, width / 4, height / 4, Qt::red);
    return image.convertToFormat(format);
}

QByteArray QtBytes(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    EXPECT_TRUE(writer.write(image)) << format;
    return bytes;
}

Magick::Image MagickImageOf(const QImage& source)
{
    EnsureMagickInitialised();
    const QImage image = source.convertToFormat(QImage::Format_ARGB32);
    Magick::Image magick(static_cast<size_t>(image.width()), static_cast<size_t>(image.height()),
                         "BGRA", Magick::CharPixel, image.constBits());
    magick.matte(source.hasAlphaChannel());
    return magick;
}

QByteArray BytesOf(Magick::Image& image, const char* coder)
{
    Magick::Blob blob;
    image.write(&blob, coder);
    return QByteArray(static_cast<const char*>(blob.data()), static_cast<qsizetype>(blob.length()));
}

QByteArray MagickBytes(const QImage& source, const char* coder)
{
    Magick::Image magick = MagickImageOf(source.convertToFormat(QImage::Format_RGB32));
    return BytesOf(magick, coder);
}

DecodedPicture Decode(const QString& path, QSize scaledTo = {}, int page = 0)
{
    DecodeRequest request;
    request.Path = path;
    request.ScaledTo = scaledTo;
    request.Page = page;
    return DecodePicture(request);
}

// The checksum PNG chunks carry.
quint32 Crc32(const QByteArray& bytes)
{
    quint32 crc = 0xFFFFFFFFu;
    for (char c : bytes) {
        crc ^= static_cast<quint8>(c);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

class PictureDecoderTest : public ::testing::Test
{
protected:
    QString Write(const QString& name, const QByteArray& bytes)
    {
        const QString path = dir_.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    QTemporaryDir dir_;
};

// Inserts an EXIF block with the given orientation right after the start
// marker of a JPEG.
QByteArray WithExifOrientation(const QByteArray& jpeg, quint16 orientation)
{
    QByteArray tiff("MM\0*\0\0\0\x08", 8);
    tiff += QByteArray("\0\x01", 2);                   // one entry
    tiff += QByteArray("\x01\x12\0\x03\0\0\0\x01", 8); // orientation, SHORT, 1
    tiff += char(orientation >> 8);
    tiff += char(orientation & 0xFF);
    tiff += QByteArray(2, '\0');
    tiff += QByteArray(4, '\0'); // no next entry list
    QByteArray app1("Exif\0\0", 6);
    app1 += tiff;
    const int length = int(app1.size()) + 2;
    QByteArray segment("\xFF\xE1", 2);
    segment += char(length >> 8);
    segment += char(length & 0xFF);
    segment += app1;
    return jpeg.left(2) + segment + jpeg.mid(2);
}

// A picture of equal blocks, one colour each, in rows of `columns`.
QImage Blocks(QSize block, int columns, const QList<QColor>& colours)
{
    const int rows = int((colours.size() + columns - 1) / columns);
    QImage image(block.width() * columns, block.height() * rows, QImage::Format_ARGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    for (int i = 0; i < colours.size(); ++i)
        painter.fillRect(
            QRect(QPoint((i % columns) * block.width(), (i / columns) * block.height()), block),
            colours[i]);
    return image;
}

QByteArray Be16(quint16 value)
{
    char raw[2];
    qToBigEndian(value, raw);
    return QByteArray(raw, 2);
}

QByteArray Be32(quint32 value)
{
    char raw[4];
    qToBigEndian(value, raw);
    return QByteArray(raw, 4);
}

// A Lab PSD of the picture, made by hand: the library writes PSD in RGB or
// CMYK only. Its Lab pixels (L over 0 to 255, a and b around 128) are the
// library's own conversion of the picture.
QByteArray LabPsd(const QImage& picture)
{
    Magick::Image lab = MagickImageOf(picture);
    lab.matte(false);
    lab.colorSpace(Magick::LabColorspace);
    const int width = picture.width();
    const int height = picture.height();
    QByteArray pixels(qsizetype(width) * height * 3, '\0');
    lab.write(0, 0, static_cast<size_t>(width), static_cast<size_t>(height), "RGB",
              Magick::CharPixel, pixels.data());
    QByteArray psd("8BPS", 4);
    psd += Be16(1) + QByteArray(6, '\0') + Be16(3) + Be32(height) + Be32(width) + Be16(8);
    psd += Be16(9);                     // Lab
    psd += Be32(0) + Be32(0) + Be32(0); // no colour table, resources or layers
    psd += Be16(0);                     // raw channels, one after another
    for (int channel = 0; channel < 3; ++channel)
        for (qsizetype i = channel; i < pixels.size(); i += 3)
            psd += pixels[i];
    return psd;
}

// The CMYK profile Ghostscript installs; empty where it is not installed.
QByteArray InstalledCmykProfile()
{
    QFile file(QStringLiteral("/usr/share/color/icc/ghostscript/default_cmyk.icc"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

TEST_F(PictureDecoderTest, DecodesEachLibrarysFormatsByContent)
{
    const QImage picture = TestPicture(40, 30);
    struct Case
    {
        const char* name;
        QByteArray bytes;
        PictureFormat format;
    };
    const Case cases[] = {
        {"a.jpg", QtBytes(picture, "jpeg"), PictureFormat::Jpeg},
        {"a.png", QtBytes(picture, "png"), PictureFormat::Png},
        {"a.bmp", QtBytes(picture, "bmp"), PictureFormat::Bmp},
        {"a.tif", QtBytes(picture, "tiff"), PictureFormat::Tiff},
        {"a.xpm", QtBytes(picture.convertToFormat(QImage::Format_Indexed8), "xpm"),
         PictureFormat::Xpm},
        {"a.pbm", QtBytes(picture, "ppm"), PictureFormat::Ppm},
        {"a.ico", QtBytes(picture, "ico"), PictureFormat::Ico},
        {"a.tga", MagickBytes(picture, "TGA"), PictureFormat::Tga},
        {"a.pcx", MagickBytes(picture, "PCX"), PictureFormat::Pcx},
        {"a.dcx", MagickBytes(picture, "DCX"), PictureFormat::Dcx},
        {"a.psd", MagickBytes(picture, "PSD"), PictureFormat::Psd},
        {"a.sgi", MagickBytes(picture, "SGI"), PictureFormat::Sgi},
        {"a.ras", MagickBytes(picture, "SUN"), PictureFormat::SunRaster},
        {"a.xwd", MagickBytes(picture, "XWD"), PictureFormat::Xwd},
        {"a.pct", MagickBytes(picture, "PICT"), PictureFormat::Pict},
    };
    for (const Case& c : cases) {
        const DecodedPicture decoded = Decode(Write(c.name, c.bytes));
        EXPECT_EQ(decoded.Error, 0) << c.name;
        EXPECT_EQ(decoded.Format, c.format) << c.name;
        EXPECT_EQ(decoded.Image.size(), QSize(40, 30)) << c.name;
        EXPECT_EQ(decoded.PageCount, 1) << c.name;
        // The red mark stays in the top-left corner.
        const QRgb corner = decoded.Image.pixel(2, 2);
        EXPECT_GT(qRed(corner), 200) << c.name;
        EXPECT_LT(qGreen(corner), 60) << c.name;
    }
}

TEST_F(PictureDecoderTest, NamesAreLiteralPathsAndContentDecidesTheFormat)
{
    const QByteArray png = QtBytes(TestPicture(16, 12), "png");
    const QByteArray jpeg = QtBytes(TestPicture(16, 12), "jpeg");
    for (const char* name : {"gray:x", "msl:x", "photo.png[1]", "png:a.png", "-x.png"}) {
        const DecodedPicture decoded = Decode(Write(name, png));
        EXPECT_EQ(decoded.Error, 0) << name;
        EXPECT_EQ(decoded.Image.size(), QSize(16, 12)) << name;
    }
    // "[1]" is not a frame selector: the file with that exact name is read.
    EXPECT_EQ(Decode(dir_.filePath("photo.png")).Error, ImagingError::FileNotFound);

    const DecodedPicture misnamed = Decode(Write("jpeg.png", jpeg));
    EXPECT_EQ(misnamed.Error, 0);
    EXPECT_EQ(misnamed.Format, PictureFormat::Jpeg);

    // Scripts and formats outside the allow-list are refused, whatever their name.
    const QByteArray msl = "<?xml version=\"1.0\"?><image><read filename=\"/etc/passwd\"/></image>";
    const QByteArray svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\"/>";
    const QByteArray eps = "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 10 10\n";
    const QByteArray mvg = "viewbox 0 0 10 10\nimage over 0,0 0,0 'gray:/etc/passwd'\n";
    for (const auto& [name, bytes] :
         {std::pair{"msl:y", msl}, {"a.svg", svg}, {"a.eps", eps}, {"a.tga", mvg}, {"a.png", svg}})
        EXPECT_EQ(Decode(Write(name, bytes)).Error, ImagingError::InvalidFileFormat) << name;
}

// The picture types of the file-type table that nothing here reads give the
// error of an unknown format, whatever their content looks like.
TEST_F(PictureDecoderTest, TypesNoReaderTakesAreUnknownFormats)
{
    const QByteArray compound = QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) +
                                QByteArray(504, '\0'); // a compound document's header
    const QByteArray ioca("\x5A\x00\x10\xD3\xA8\xA8\x00\x00\x00", 9);
    for (const auto& [name, bytes] :
         {std::pair{"a.cmp", QByteArray("LEAD") + QByteArray(300, '\x11')},
          {"a.fpx", compound},
          {"a.awd", compound},
          {"a.ica", ioca + QByteArray(300, '\0')}}) {
        const DecodedPicture decoded = Decode(Write(name, bytes));
        EXPECT_EQ(decoded.Error, ImagingError::InvalidFileFormat) << name;
        EXPECT_TRUE(decoded.Image.isNull()) << name;
    }
}

TEST_F(PictureDecoderTest, BrokenAndMissingFilesGiveTheirCodes)
{
    const QByteArray jpeg = QtBytes(TestPicture(200, 150), "jpeg");
    const QByteArray png = QtBytes(TestPicture(200, 150), "png");
    const QByteArray tga = MagickBytes(TestPicture(200, 150), "TGA");
    EXPECT_EQ(Decode(Write("empty.jpg", {})).Error, ImagingError::InvalidFileFormat);
    EXPECT_EQ(Decode(Write("cut.jpg", jpeg.left(jpeg.size() / 2))).Error,
              ImagingError::ErrorReadingFile);
    EXPECT_EQ(Decode(Write("cut.png", png.left(png.size() / 2))).Error,
              ImagingError::ErrorReadingFile);
    EXPECT_EQ(Decode(Write("cut.tga", tga.left(tga.size() / 2))).Error,
              ImagingError::ErrorReadingFile);
    EXPECT_EQ(Decode(dir_.filePath("none.jpg")).Error, ImagingError::FileNotFound);
    EXPECT_EQ(Decode(dir_.path()).Error, ImagingError::CannotOpenFile);
    EXPECT_EQ(Decode(QString()).Error, ImagingError::InvalidFileName);

    // A whole JPEG with bytes after its end marker still reads.
    EXPECT_EQ(Decode(Write("tail.jpg", jpeg + QByteArray(100, '\0'))).Error, 0);
}

// The height field of a JPEG's frame header set to height, so the header
// claims more rows than the scan holds.
QByteArray WithJpegHeight(QByteArray jpeg, int height)
{
    for (qsizetype at = 2; at + 9 < jpeg.size();) {
        const quint8 marker = static_cast<quint8>(jpeg.at(at + 1));
        if (marker >= 0xC0 && marker <= 0xC2) {
            jpeg[at + 5] = char(height >> 8);
            jpeg[at + 6] = char(height & 0xFF);
            break;
        }
        at += 2 +
              ((static_cast<quint8>(jpeg.at(at + 2)) << 8) | static_cast<quint8>(jpeg.at(at + 3)));
    }
    return jpeg;
}

// Pictures whose data ends early used to show as a black or grey block:
// each one is a read error, with no picture, whichever library reads it.
TEST_F(PictureDecoderTest, PicturesWhoseDataEndsEarlyAreReadErrors)
{
    const QImage picture = TestPicture(200, 150);
    const QByteArray bmp = QtBytes(picture, "bmp");
    QByteArray tallBmp = bmp;
    tallBmp[22] = char(300 & 0xFF); // height 300 where the data holds 150 rows
    tallBmp[23] = char(300 >> 8);
    const QByteArray gif = MagickBytes(picture, "GIF");
    const QByteArray sgi = MagickBytes(picture, "SGI");
    const QByteArray jpeg = QtBytes(picture, "jpeg");
    // Written by Magick first: its TIFF coder once left libtiff reporting
    // into a stale exception, and the cut TIFF below crashed Qt's reader.
    const QByteArray tiff = MagickBytes(picture, "TIFF");
    const QByteArray psd = MagickBytes(picture, "PSD");
    const QByteArray pcx = MagickBytes(picture, "PCX");
    const struct
    {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"cut.bmp", bmp.left(256)},
        {"tall.bmp", tallBmp},
        {"cut.gif", gif.left(gif.size() / 2)},
        {"cut.sgi", sgi.left(sgi.size() / 2)},
        {"tall.jpg", WithJpegHeight(jpeg, 600)},
        {"cut.tif", tiff.left(tiff.size() / 2)},
        {"cut.psd", psd.left(psd.size() / 2)},
        {"cut.pcx", pcx.left(pcx.size() / 2)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const DecodedPicture decoded = Decode(Write(QString::fromLatin1(c.name), c.bytes));
        EXPECT_EQ(decoded.Error, ImagingError::ErrorReadingFile);
        EXPECT_TRUE(decoded.Image.isNull());
    }
    // The whole files still read.
    for (const auto& whole : {bmp, gif, sgi, jpeg, tiff, psd, pcx}) {
        const QString name = QStringLiteral("whole.%1").arg(qHash(whole));
        const DecodedPicture decoded = Decode(Write(name, whole));
        EXPECT_EQ(decoded.Error, 0) << whole.left(4).toHex().toStdString();
        EXPECT_EQ(decoded.Image.size(), QSize(200, 150));
    }
}

// A huge file that is no picture is refused from its first bytes, unread;
// a FIFO with a picture's name is refused without blocking.
TEST_F(PictureDecoderTest, OnlyTheLeadingBytesOfANonPictureAreRead)
{
    const QString huge = Write("huge.jpg", "not a picture at all");
    ASSERT_TRUE(QFile::resize(huge, 600LL << 20)); // sparse: takes no disk
    EXPECT_EQ(Decode(huge).Error, ImagingError::InvalidFileFormat);

    const QString fifo = dir_.filePath("pipe.jpg");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    EXPECT_EQ(Decode(fifo).Error, ImagingError::CannotOpenFile);
}

TEST_F(PictureDecoderTest, OversizedPicturesAreRefusedByTheLimits)
{
    // A PNG header that claims 100000 by 100000 pixels, with almost no data.
    QByteArray png("\x89PNG\r\n\x1A\n", 8);
    QByteArray ihdr("IHDR", 4);
    for (quint32 v : {100000u, 100000u}) {
        ihdr += char(v >> 24);
        ihdr += char((v >> 16) & 0xFF);
        ihdr += char((v >> 8) & 0xFF);
        ihdr += char(v & 0xFF);
    }
    ihdr += QByteArray("\x08\x02\0\0\0", 5);
    const quint32 crc = Crc32(ihdr);
    png += QByteArray("\0\0\0\x0D", 4) + ihdr;
    for (int shift : {24, 16, 8, 0})
        png += char((crc >> shift) & 0xFF);
    const QByteArray idat("IDAT", 4);
    const quint32 idatCrc = Crc32(idat);
    png += QByteArray(4, '\0') + idat;
    for (int shift : {24, 16, 8, 0})
        png += char((idatCrc >> shift) & 0xFF);
    EXPECT_EQ(Decode(Write("huge.png", png)).Error, ImagingError::NotEnoughMemory);

    // A TGA header that claims 60000 by 60000 pixels.
    QByteArray tga(18, '\0');
    tga[2] = 2;
    tga[12] = char(60000 & 0xFF);
    tga[13] = char(60000 >> 8);
    tga[14] = char(60000 & 0xFF);
    tga[15] = char(60000 >> 8);
    tga[16] = 24;
    tga += QByteArray(1024, '\x7F');
    EXPECT_EQ(Decode(Write("huge.tga", tga)).Error, ImagingError::NotEnoughMemory);
}

TEST_F(PictureDecoderTest, OrientationTagTurnsThePictureUpright)
{
    // Stored 40 by 20 with the tag "turn 90 degrees clockwise": shown 20 by 40.
    const QByteArray jpeg = WithExifOrientation(QtBytes(TestPicture(40, 20), "jpeg"), 6);
    const QString path = Write("portrait.jpg", jpeg);
    const DecodedPicture full = Decode(path);
    ASSERT_EQ(full.Error, 0);
    EXPECT_EQ(full.Image.size(), QSize(20, 40));
    EXPECT_EQ(full.OriginalSize, QSize(20, 40));
    // The stored top-left mark is now at the top right.
    EXPECT_GT(qRed(full.Image.pixel(18, 2)), 200);

    const DecodedPicture scaled = Decode(path, QSize(10, 10));
    ASSERT_EQ(scaled.Error, 0);
    EXPECT_EQ(scaled.Image.size(), QSize(5, 10));
}

TEST_F(PictureDecoderTest, ScaledDecodeFitsTheBoxAndNeverEnlarges)
{
    const QByteArray jpeg = QtBytes(TestPicture(400, 200), "jpeg");
    const QByteArray tga = MagickBytes(TestPicture(400, 200), "TGA");
    for (const auto& [name, bytes] : {std::pair{"s.jpg", jpeg}, {"s.tga", tga}}) {
        const QString path = Write(name, bytes);
        const DecodedPicture small = Decode(path, QSize(100, 100));
        EXPECT_EQ(small.Error, 0) << name;
        EXPECT_EQ(small.Image.size(), QSize(100, 50)) << name;
        EXPECT_EQ(small.OriginalSize, QSize(400, 200)) << name;
        EXPECT_EQ(Decode(path, QSize(1000, 1000)).Image.size(), QSize(400, 200)) << name;
    }
}

TEST_F(PictureDecoderTest, PagesOfMultiPageFiles)
{
    EnsureMagickInitialised();
    std::vector<Magick::Image> pages;
    for (int i = 0; i < 3; ++i) {
        const QImage page = TestPicture(20 + i * 10, 10);
        pages.emplace_back(static_cast<size_t>(page.width()), static_cast<size_t>(page.height()),
                           "BGRA", Magick::CharPixel, page.constBits());
        pages.back().matte(false);
    }
    for (const char* coder : {"TIFF", "DCX"}) {
        Magick::Blob blob;
        for (Magick::Image& page : pages)
            page.magick(coder);
        Magick::writeImages(pages.begin(), pages.end(), &blob, true);
        const QString path =
            Write(QStringLiteral("multi.") + QString::fromLatin1(coder).toLower(),
                  QByteArray(static_cast<const char*>(blob.data()), qsizetype(blob.length())));
        struct
        {
            int asked, page, width;
        } const cases[] = {{0, 1, 20}, {1, 1, 20}, {2, 2, 30}, {3, 3, 40}, {9, 3, 40}};
        for (const auto& c : cases) {
            const DecodedPicture decoded = Decode(path, {}, c.asked);
            ASSERT_EQ(decoded.Error, 0) << coder << c.asked;
            EXPECT_EQ(decoded.PageCount, 3) << coder;
            EXPECT_EQ(decoded.Page, c.page) << coder << c.asked;
            EXPECT_EQ(decoded.Image.width(), c.width) << coder << c.asked;
        }
        DecodeRequest all;
        all.Path = path;
        all.AllPages = true;
        const DecodedPicture every = DecodePicture(all);
        ASSERT_EQ(every.Error, 0) << coder;
        ASSERT_EQ(every.Frames.size(), 3) << coder;
        EXPECT_EQ(every.Frames[2].width(), 40) << coder;
    }
}

TEST_F(PictureDecoderTest, ReportsTheFilesDepth)
{
    const QImage color = TestPicture(16, 16);
    struct Case
    {
        const char* name;
        QByteArray bytes;
        int bits;
    } const cases[] = {
        {"c.jpg", QtBytes(color, "jpeg"), 24},
        {"g.jpg", QtBytes(color.convertToFormat(QImage::Format_Grayscale8), "jpeg"), 8},
        {"a.png", QtBytes(color.convertToFormat(QImage::Format_ARGB32), "png"), 32},
        {"m.png", QtBytes(color.convertToFormat(QImage::Format_Mono), "png"), 1},
        {"c.tga", MagickBytes(color, "TGA"), 24},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Decode(Write(c.name, c.bytes)).BitsPerPixel, c.bits) << c.name;
}

// The library hands pixels over in the picture's own colour space; each of
// these pictures must still show the colours it was made from.
TEST_F(PictureDecoderTest, PicturesInOtherColourSpacesShowTheirColours)
{
    // Colours inside what print inks reach, so a profile's round trip keeps them.
    const QImage muted = Blocks({16, 16}, 4,
                                {QColor(190, 70, 60), QColor(80, 150, 90), QColor(70, 90, 160),
                                 QColor(220, 200, 90), QColor(128, 128, 128), QColor(140, 90, 60),
                                 QColor(230, 230, 230), QColor(40, 40, 40)});
    const QImage greyAlpha =
        Blocks({16, 16}, 4,
               {QColor(0, 0, 0, 255), QColor(60, 60, 60, 200), QColor(128, 128, 128, 128),
                QColor(250, 250, 250, 60), QColor(200, 200, 200, 255), QColor(30, 30, 30, 100),
                QColor(90, 90, 90, 255), QColor(170, 170, 170, 10)});
    // Photo CD holds a 768 by 512 base picture. The library's own writer and
    // reader of it agree on these colours (not on a saturated red or blue).
    const QImage photoCdBase = Blocks({256, 256}, 3,
                                      {Qt::white, Qt::black, QColor(0, 255, 0), QColor(0, 255, 255),
                                       QColor(255, 0, 255), QColor(255, 255, 0)});

    Magick::Image cmyk = MagickImageOf(muted);
    cmyk.colorSpace(Magick::CMYKColorspace);
    Magick::Image cmyk16 = cmyk;
    cmyk16.depth(16);
    QByteArray cmykWithProfile;
    QByteArray cmykWithProfile16;
    if (const QByteArray profile = InstalledCmykProfile(); !profile.isEmpty()) {
        const QByteArray srgb = QColorSpace(QColorSpace::SRgb).iccProfile();
        Magick::Image printed = MagickImageOf(muted);
        printed.profile("ICC", Magick::Blob(srgb.constData(), size_t(srgb.size())));
        printed.profile("ICC", Magick::Blob(profile.constData(), size_t(profile.size())));
        EXPECT_EQ(printed.colorSpace(), Magick::CMYKColorspace);
        cmykWithProfile = BytesOf(printed, "PSD");
        printed.depth(16);
        cmykWithProfile16 = BytesOf(printed, "PSD");
    }
    Magick::Image greyPsd = MagickImageOf(greyAlpha);
    greyPsd.type(Magick::GrayscaleMatteType);
    Magick::Image greyPam = MagickImageOf(greyAlpha);
    greyPam.type(Magick::GrayscaleMatteType);
    Magick::Image photoCd = MagickImageOf(photoCdBase);
    photoCd.matte(false);

    struct Case
    {
        const char* name;
        QByteArray bytes;
        QImage base;
        int columns; // of its blocks
        int tolerance;
        bool deep = false; // 16 bits a channel, kept
    } const cases[] = {
        {"cmyk.psd", BytesOf(cmyk, "PSD"), muted, 4, 2},
        {"cmyk-profile.psd", cmykWithProfile, muted, 4, 6},
        {"cmyk-16.psd", BytesOf(cmyk16, "PSD"), muted, 4, 2, true},
        {"cmyk-profile-16.psd", cmykWithProfile16, muted, 4, 6, true},
        {"lab.psd", LabPsd(muted), muted, 4, 3},
        {"grey-alpha.psd", BytesOf(greyPsd, "PSD"), greyAlpha, 4, 1},
        {"grey-alpha.pam", BytesOf(greyPam, "PAM"), greyAlpha, 4, 1},
        {"base.pcd", BytesOf(photoCd, "PCD"), photoCdBase, 3, 16},
    };
    for (const Case& c : cases) {
        if (c.bytes.isEmpty())
            continue;
        const DecodedPicture decoded = Decode(Write(c.name, c.bytes));
        ASSERT_EQ(decoded.Error, 0) << c.name;
        EXPECT_EQ(decoded.Image.size(), c.base.size()) << c.name;
        EXPECT_EQ(decoded.OriginalSize, c.base.size()) << c.name;
        EXPECT_EQ(decoded.Image.depth(), c.deep ? 64 : 32) << c.name;
        if (decoded.Image.isNull())
            continue;
        // The middle of every block, found by proportion where the size is wrong.
        const int block = c.base.width() / c.columns;
        const QSize got = decoded.Image.size();
        for (int y = block / 2; y < c.base.height(); y += block)
            for (int x = block / 2; x < c.base.width(); x += block) {
                const QColor want = c.base.pixelColor(x, y);
                const QColor seen = decoded.Image.pixelColor(x * got.width() / c.base.width(),
                                                             y * got.height() / c.base.height());
                const int off = std::max(
                    {std::abs(seen.red() - want.red()), std::abs(seen.green() - want.green()),
                     std::abs(seen.blue() - want.blue()), std::abs(seen.alpha() - want.alpha())});
                EXPECT_LE(off, c.tolerance) << c.name << " at " << x << "," << y << ": "
                                            << qPrintable(seen.name(QColor::HexArgb)) << " for "
                                            << qPrintable(want.name(QColor::HexArgb));
            }
        // Only an RGB profile travels with the pixels; a CMYK one was used up.
        EXPECT_FALSE(decoded.Image.colorSpace().isValid()) << c.name;
    }
    if (cmykWithProfile.isEmpty())
        GTEST_SKIP()
            << "Ghostscript's CMYK profile is not installed: no CMYK picture with a profile";
}

TEST_F(PictureDecoderTest, DecodesFromManyThreadsAtOnce)
{
    const QString jpeg = Write("t.jpg", QtBytes(TestPicture(64, 48), "jpeg"));
    const QString tga = Write("t.tga", MagickBytes(TestPicture(64, 48), "TGA"));
    const QString pcx = Write("t.pcx", MagickBytes(TestPicture(64, 48), "PCX"));
    QStringList paths;
    for (int i = 0; i < 24; ++i)
        paths << (i % 3 == 0 ? jpeg : i % 3 == 1 ? tga : pcx);
    const QList<int> errors = QtConcurrent::blockingMapped(paths, [](const QString& path) {
        const DecodedPicture decoded = Decode(path, QSize(32, 32));
        return decoded.Image.size() == QSize(32, 24) ? decoded.Error : -1;
    });
    EXPECT_EQ(errors, QList<int>(24, 0));
}

// A decode no longer wanted stops where it stands, while the file is read
// or while Qt decodes its pixels, and gives no picture; one still wanted is
// asked along the way and reads as ever.
TEST_F(PictureDecoderTest, ADecodeStopsWhenItIsNoLongerWanted)
{
    const QString jpeg = Write("t.jpg", QtBytes(TestPicture(800, 600), "jpeg"));
    const QString png = Write("t.png", QtBytes(TestPicture(800, 600), "png"));
    for (const QString& path : {jpeg, png}) {
        SCOPED_TRACE(path.toStdString());
        int asked = 0;
        DecodeRequest wanted;
        wanted.Path = path;
        wanted.KeepGoing = [&asked] {
            ++asked;
            return true;
        };
        const DecodedPicture whole = DecodePicture(wanted);
        ASSERT_EQ(whole.Error, 0);
        EXPECT_EQ(whole.Image.size(), QSize(800, 600));
        // Asked at the file's read and at the pixels' reads.
        EXPECT_GT(asked, 2);

        // No longer wanted before the file is read, after its first bytes,
        // or half way through the pixels: stopped there.
        for (const int stopAfter : {0, 1, asked / 2}) {
            SCOPED_TRACE(stopAfter);
            int left = stopAfter;
            DecodeRequest abandoned;
            abandoned.Path = path;
            abandoned.KeepGoing = [&left] { return left-- > 0; };
            const DecodedPicture decoded = DecodePicture(abandoned);
            EXPECT_EQ(decoded.Error, ImagingError::GeneralFailure);
            EXPECT_TRUE(decoded.Image.isNull());
        }
    }
}
