/*
 * Saves a small three-page picture in several formats, then decodes the written files again and
 * compares what comes back. ThreePages gives each page its own solid colour, so the list from
 * PageColors tells which pages were written and in what order. Files go into a temporary directory
 * that lives as long as the test, and a result of 0 from SavePicturePages means success.
 */
#include <Magick++.h>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "components/pictures/PictureSaving.h"
#include "support/FileTestHelpers.h"

namespace {

PictureValue ThreePages()
{
    PictureValue picture;
    for (QColor color : {QColor(Qt::red), QColor(Qt::green), QColor(Qt::blue)}) {
        QImage page(48, 32, QImage::Format_RGB32);
        page.fill(color);
        picture.Pages << page;
    }
    picture.BitsPerPixel = 24;
    picture.FilePageCount = 3;
    return picture;
}

// Gives one colour for each decoded frame, in the order of the frames; the sample point (10, 10)
// lies well inside the 48 by 32 pages. A file that yields no frames gives an empty list, which
// matches none of the expected ones.
QList<QColor> PageColors(const QString& path)
{
    DecodeRequest request;
    request.Path = path;
    request.AllPages = true;
    const DecodedPicture decoded = DecodePicture(request);
    QList<QColor> colors;
    for (const QImage& frame : decoded.Frames)
        colors << frame.pixelColor(10, 10);
    return colors;
}

TEST(PictureSavingTest, EveryPageGoesIntoAFormatThatHoldsThemOnlyWhenAskedFor)
{
    QTemporaryDir dir;
    PictureValue picture = ThreePages();
    // Counts from zero, so 1 picks the green page, which the single-page saves below must contain.
    picture.CurrentPage = 1;

    const QString whole = dir.filePath(QStringLiteral("whole.tif"));
    ASSERT_EQ(SavePicturePages(picture, whole, SaveFormat::Tiff, 24, 9, true), 0);
    EXPECT_EQ(PageColors(whole),
              (QList<QColor>{QColor(Qt::red), QColor(Qt::green), QColor(Qt::blue)}));

    // Without multipage, the page shown alone.
    const QString one = dir.filePath(QStringLiteral("one.tif"));
    ASSERT_EQ(SavePicturePages(picture, one, SaveFormat::Tiff, 24, 9, false), 0);
    EXPECT_EQ(PageColors(one), QList<QColor>{QColor(Qt::green)});

    // A format without pages ignores the wish.
    const QString png = dir.filePath(QStringLiteral("page.png"));
    ASSERT_EQ(SavePicturePages(picture, png, SaveFormat::Png, 8, 9, true), 0);
    EXPECT_EQ(PageColors(png), QList<QColor>{QColor(Qt::green)});
    EXPECT_FALSE(FormatHoldsPages(SaveFormat::Png));
    EXPECT_TRUE(FormatHoldsPages(SaveFormat::Pcx, QStringLiteral("DCX")));
    EXPECT_FALSE(FormatHoldsPages(SaveFormat::Pcx, QStringLiteral("PCX")));
}

TEST(PictureSavingTest, TiffWithLzwIsCompressedAndGifHasItsOwnCode)
{
    QTemporaryDir dir;
    const PictureValue picture = ThreePages();
    const QString lzw = dir.filePath(QStringLiteral("lzw.tif"));
    ASSERT_EQ(SavePicturePages(picture, lzw, SaveFormat::TiffLzw, 24, 9, false), 0);
    Magick::Image written;
    written.read(lzw.toStdString());
    EXPECT_EQ(written.compressType(), Magick::LZWCompression);
    EXPECT_EQ(PageColors(lzw), QList<QColor>{QColor(Qt::red)});

    // The code decides, not the name: a GIF under another extension.
    const QString gif = dir.filePath(QStringLiteral("pic.dat"));
    ASSERT_EQ(SavePicturePages(picture, gif, SaveFormat::Gif, 24, 9, false), 0);
    EXPECT_TRUE(ReadBack(gif).startsWith("GIF8"));
    EXPECT_EQ(WritableDepths(SaveFormat::Gif), QList<int>{8});

    // A failed save leaves the old file as it was.
    EXPECT_NE(SavePicturePages(PictureValue(), lzw, SaveFormat::TiffLzw, 24, 9, false), 0);
    EXPECT_EQ(PageColors(lzw), QList<QColor>{QColor(Qt::red)});
}

} // namespace
