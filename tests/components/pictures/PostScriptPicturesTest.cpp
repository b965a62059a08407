/*
 * Loads EPS files built in memory and checks which picture, if any, comes out: the embedded
 * preview, a drawing by Ghostscript, or an error. The fixture's Write puts the bytes into a
 * temporary folder and Load reads them through LoadPictureFile, where 0 means success. Whether the
 * user opened the file decides if it is read at all. The tests that need Ghostscript skip
 * themselves when GhostscriptProgram finds none.
 */
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "components/pictures/ImagingEngine.h"
#include "components/pictures/PostScriptPictures.h"
#include "support/AnimationFiles.h"

namespace {

class PostScriptPicturesTest : public ::testing::Test
{
protected:
    QString Write(const QString& name, const QByteArray& bytes)
    {
        // An existing file of that name is replaced. The QFile closes as it goes out of scope, so
        // the bytes are on disk before the caller uses the path.
        const QString path = folder_.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    static int Load(const QString& path, PictureValue& into, bool openedByUser)
    {
        int page = 1;
        return LoadPictureFile(path, into, 0, page, 1, openedByUser);
    }

    QTemporaryDir folder_;
};

QImage Filled(QColor colour, QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

} // namespace

TEST_F(PostScriptPicturesTest, ThePreviewIsShownWhenTheUserOpensTheFileAndNeverOtherwise)
{
    // The preview is green and 20 by 10, the PostScript a box of 40 by 20, so size and colour both
    // tell which one was shown.
    const QString path =
        Write("drawing.eps", EpsWithPreview(RedBoxEps(40, 20), Filled(Qt::green, {20, 10})));
    PictureValue picture;
    ASSERT_EQ(Load(path, picture, true), 0);
    EXPECT_EQ(picture.Size(), QSize(20, 10));
    EXPECT_EQ(picture.Image().pixelColor(3, 3), QColor(Qt::green));
    EXPECT_EQ(picture.SourceFormat, QStringLiteral("EPS"));

    // Thumbnails, previews, a folder's first picture: not read at all.
    PictureValue untouched;
    EXPECT_EQ(Load(path, untouched, false), ImagingError::InvalidFileFormat);
    EXPECT_TRUE(untouched.IsNull());
    DecodeRequest thumbnail;
    thumbnail.Path = path;
    thumbnail.ScaledTo = QSize(64, 64);
    EXPECT_EQ(DecodePicture(thumbnail).Error, ImagingError::InvalidFileFormat);
    // Asked a second time, because a repeated request must be refused just as the first was.
    EXPECT_EQ(DecodePicture(thumbnail).Error, ImagingError::InvalidFileFormat);
}

TEST_F(PostScriptPicturesTest, DamagedHeadersGiveAnErrorNotACrash)
{
    QByteArray lying = EpsWithPreview(QByteArray(), Filled(Qt::green, {20, 10}));
    lying.replace(20, 4, LeBytes32(0x7FFFFFF0)); // the preview past the end
    lying.replace(4, 4, LeBytes32(0x7FFFFFF0));  // and the PostScript too
    // A "TIFF preview" that is itself an EPS file, and no PostScript.
    const QByteArray inner = EpsWithPreview(RedBoxEps(10, 10), QImage());
    // The header is 4 + 16 + 4 + 4 + 2 = 30 bytes long, so the offset of 30 points straight at the
    // inner file.
    const QByteArray nested = QByteArray("\xC5\xD0\xD3\xC6", 4) + QByteArray(16, '\0') +
                              LeBytes32(30) + LeBytes32(static_cast<quint32>(inner.size())) +
                              LeBytes16(0xFFFF) + inner;
    const struct
    {
        const char* Name;
        QByteArray File;
    } cases[] = {
        {"header cut short", EpsWithPreview(RedBoxEps(40, 20), QImage()).left(20)},
        {"parts past the end", lying},
        {"an EPS as its own preview", nested},
    };
    for (const auto& c : cases) {
        PictureValue picture;
        EXPECT_NE(Load(Write("bad.eps", c.File), picture, true), 0) << c.Name;
        EXPECT_TRUE(picture.IsNull()) << c.Name;
    }
}

TEST_F(PostScriptPicturesTest, GhostscriptDrawsAFileWithoutAPreview)
{
    if (GhostscriptProgram().isEmpty())
        GTEST_SKIP() << "Ghostscript is not installed";
    PictureValue picture;
    ASSERT_EQ(Load(Write("box.eps", RedBoxEps(200, 100)), picture, true), 0);
    // Cropped to the bounding box at 72 dots an inch; PostScript counts
    // upwards, so the blue corner is at the lower left.
    ASSERT_EQ(picture.Size(), QSize(200, 100));
    // Image rows count downwards, so row 80 of 100 is in the lower part.
    EXPECT_EQ(picture.Image().pixelColor(20, 80), QColor(Qt::blue));
    EXPECT_EQ(picture.Image().pixelColor(150, 20), QColor(Qt::red));
    EXPECT_EQ(picture.SourceFormat, QStringLiteral("EPS"));

    // A box larger than the limit is drawn smaller, proportions kept.
    PictureValue large;
    ASSERT_EQ(Load(Write("large.eps", RedBoxEps(20000, 10000)), large, true), 0);
    EXPECT_EQ(large.Size().width(), PostScriptLimits::MaxSide);
    EXPECT_NEAR(large.Size().height(), PostScriptLimits::MaxSide / 2, 2);
}

TEST_F(PostScriptPicturesTest, GhostscriptRunsWithoutRightsWhateverTheEnvironmentSays)
{
    if (GhostscriptProgram().isEmpty())
        GTEST_SKIP() << "Ghostscript is not installed";
    // Options from the environment would switch the safety off.
    qputenv("GS_OPTIONS", "-dNOSAFER");
    const QByteArray reader = "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 10 10\n"
                              "(/etc/hostname) (r) file pop\n0 0 10 10 rectfill showpage\n";
    PictureValue picture;
    // EXPECT rather than ASSERT, so that a failure still reaches the line that clears the variable
    // for later tests in this process. If the file operator were allowed, the program would go on
    // to draw its box and the load could succeed.
    EXPECT_EQ(Load(Write("reader.eps", reader), picture, true), ImagingError::ErrorReadingFile);
    qunsetenv("GS_OPTIONS");
}
