/*
 * Builds animated cursors, FLIC clips and EPS drawings in the test itself, loads them through the
 * picture part and checks what its view shows. One test sends a cursor, a FLIC and a still picture
 * through the same view, so each load must replace the state of the one before. The other loads
 * one EPS file in two ways, refused as a folder's picture and shown when the user opens it.
 */
#include <QFile>

#include "PicturesFixture.h"
#include "support/AnimationFiles.h"
#include "support/EventLoopHelpers.h"

namespace {

class AnimatedPicturesTest : public PicturesFixture
{
protected:
    // Returns the path even if the file could not be opened, after recording the failure. The file
    // is closed on return, so it is complete before it is loaded.
    QString Write(const QString& name, const QByteArray& bytes)
    {
        const QString path = dir_.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
};

QImage Filled(QColor colour)
{
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

} // namespace

TEST_F(AnimatedPicturesTest, AnAnimationPlaysAfterItsLoadAndStopsForTheNextPicture)
{
    const QString cursor =
        Write("spin.Ani", AnimatedCursorFile({Filled(Qt::red), Filled(Qt::blue)}, 1));
    part_->LoadImage(cursor);
    PictureView* view = part_->Image1();
    ASSERT_TRUE(part_->ViewState().AnimatedPicture);
    EXPECT_EQ(view->Picture().Pages.size(), 2);
    EXPECT_FALSE(view->StillPictureSetting());
    EXPECT_TRUE(view->AnimationSwitch(PictureView::AnimationPlaySwitch));
    EXPECT_TRUE(view->AnimationSwitch(PictureView::AnimationLoopSwitch));
    EXPECT_TRUE(view->Animating());
    // Page 1 can be reached only by the animation advancing, as loading alone does not turn pages.
    ASSERT_TRUE(WaitFor([&] { return view->Picture().CurrentPage == 1; }));
    // The image reset brings back the animation as loaded, playing.
    EXPECT_EQ(part_->Image2().Pages.size(), 2);
    // Gives the reset something to undo.
    view->SetStillPictureSetting(true);
    part_->ImageReset();
    EXPECT_TRUE(view->Animating());

    // The clip is 4 by 2, so its first frame copies 8 pixels, all with index 1, which the palette
    // makes green.
    const QString flic =
        Write("clip.flc", FlicFile(4, 2, 20,
                                   {FlicFrame({FlicPalette({qRgb(0, 0, 0), qRgb(0, 255, 0)}),
                                               FlicCopy(QByteArray(8, '\1'))}),
                                    FlicFrame({FlicChunk(13, {})})}));
    part_->LoadImage(flic);
    ASSERT_TRUE(view->Animating());
    EXPECT_EQ(view->Picture().Pages.size(), 2);
    EXPECT_EQ(view->Picture().Image().pixelColor(0, 0), QColor(Qt::green));

    const QString still = MakePicture(QStringLiteral("still.png"), {20, 20}, Qt::yellow);
    part_->LoadImage(still);
    EXPECT_FALSE(part_->ViewState().AnimatedPicture);
    EXPECT_FALSE(view->Animating());
    EXPECT_TRUE(view->StillPictureSetting());
    EXPECT_EQ(ShownColor(), QColor(Qt::yellow));
}

TEST_F(AnimatedPicturesTest, AnEpsFileShowsOnlyWhenTheUserOpensIt)
{
    // The preview is green and the drawing a red box, so the colour shown tells which was used.
    QImage preview(20, 10, QImage::Format_RGB32);
    preview.fill(Qt::darkGreen);
    const QString eps = Write("drawing.eps", EpsWithPreview(RedBoxEps(40, 20), preview));
    const QString other = MakePicture(QStringLiteral("a.png"), {8, 8}, Qt::red);
    part_->LoadImage(other);

    // A folder's first picture is not opened by the user: not read.
    services_.LoadFolderPicture(eps);
    EXPECT_EQ(messages_.Texts().last(), QStringLiteral("Cannot Display this File - ") + eps);
    EXPECT_EQ(State().LoadedPictureFile, other);

    services_.LoadImage(eps);
    EXPECT_EQ(State().LoadedPictureFile, eps);
    EXPECT_EQ(part_->Image1()->Picture().Image().pixelColor(2, 2), QColor(Qt::darkGreen));
    // Never read ahead as a neighbour either.
    part_->ReadAhead().WaitForAll();
    // The wait above matters: before the read-ahead has finished, the path could be missing merely
    // because its turn had not come.
    EXPECT_FALSE(part_->ReadAhead().PreparedPaths().contains(eps));
}
