#include <Magick++.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "components/imagelib/MagickImageLibrary.h"
#include "components/pictures/ImageLibrary.h"
#include "components/pictures/ImagingEngine.h"
#include "components/pictures/PictureDecoder.h"
#include "components/pictures/PictureEffects.h"

namespace {

QByteArray TgaBytes(const QImage& source)
{
    EnsureMagickInitialised();
    const QImage image = source.convertToFormat(QImage::Format_ARGB32);
    Magick::Image magick(static_cast<size_t>(image.width()), static_cast<size_t>(image.height()),
                         "BGRA", Magick::CharPixel, image.constBits());
    Magick::Blob blob;
    magick.write(&blob, "TGA");
    return QByteArray(static_cast<const char*>(blob.data()), static_cast<qsizetype>(blob.length()));
}

bool WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The program as shipped without its image library's module: each use of
// the library fails with its code and the reason names the missing file.
class WithoutTheModule : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        UseImageLibrary(nullptr);
        UseImageLibraryModule(dir.filePath(QString::fromLatin1(kImageLibraryModule)));
    }
    void TearDown() override { UseImageLibrary(&LinkedImageLibrary()); }

    QTemporaryDir dir;
};

TEST_F(WithoutTheModule, PicturesThatNeedTheLibraryFailWithTheReasonAndQtsFormatsStillRead)
{
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    // Made while the linked library is still in place.
    UseImageLibrary(&LinkedImageLibrary());
    const QByteArray tga = TgaBytes(picture);
    UseImageLibrary(nullptr);
    const QString tgaPath = dir.filePath(QStringLiteral("needs.tga"));
    const QString pngPath = dir.filePath(QStringLiteral("qt.png"));
    ASSERT_TRUE(WriteFile(tgaPath, tga));
    ASSERT_TRUE(picture.save(pngPath, "PNG"));

    DecodeRequest request;
    request.Path = tgaPath;
    const DecodedPicture needing = DecodePicture(request);
    EXPECT_EQ(needing.Error, ImagingError::FormatNotAvailable);
    EXPECT_TRUE(needing.Image.isNull());

    request.Path = pngPath;
    const DecodedPicture byQt = DecodePicture(request);
    ASSERT_TRUE(byQt.Ok()) << byQt.Error;
    EXPECT_EQ(byQt.Image.size(), QSize(40, 30));

    // Writing a format only the library writes fails and writes nothing.
    const QString gifPath = dir.filePath(QStringLiteral("kept.gif"));
    EXPECT_EQ(SavePictureFile(PictureValue::FromImage(picture), gifPath, 0, 0, 0),
              ImagingError::FormatNotAvailable);
    EXPECT_FALSE(QFile::exists(gifPath));

    // An effect the library runs leaves the picture as it was.
    QImage sharpened = picture;
    EXPECT_EQ(SharpenPicture(sharpened, 500), ImagingError::FormatNotAvailable);
    EXPECT_EQ(sharpened, picture);

    QString why;
    EXPECT_EQ(ImagingLibrary(&why), nullptr);
    EXPECT_TRUE(why.contains(QString::fromLatin1(kImageLibraryModule))) << why.toStdString();
}

} // namespace
