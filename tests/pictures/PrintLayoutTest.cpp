// The print window's settings and the printed page's layout, without a
// printer: a letter page at 600 dpi and texts measured at 10 pixels a
// character.

#include <gtest/gtest.h>

#include "pictures/PrintLayout.h"
#include "pictures/PrintSettingsModel.h"

namespace {

double TenPerCharacter(const PrintText& text)
{
    return 10.0 * text.Text.size();
}

PrintLayoutInput LetterPage()
{
    PrintLayoutInput in;
    in.PageWidth = 5100;
    in.PageHeight = 6600;
    in.DotsPerInchX = in.DotsPerInchY = 600;
    in.Title = QStringLiteral("Holiday"); // 70 pixels wide
    in.Label = QStringLiteral("beach.jpg");
    in.MarginLeftText = QStringLiteral("180");
    in.MarginTopText = QStringLiteral("585");
    in.BitmapWidth = 1600;
    in.BitmapHeight = 1200;
    in.Now = QDateTime(QDate(2004, 3, 7), QTime(14, 5, 9));
    return in;
}

} // namespace

TEST(PrintSettingsModelTest, ThePreviewFitsThePictureAndTheBarsStartNearItsShare)
{
    struct Case
    {
        int BitmapWidth, BitmapHeight;
        double Width, Height;
        int HBar, VBar;
    };
    const Case cases[] = {
        {1600, 1200, 2040, 1530, 100, 63}, // wider: the width stays
        {1200, 1600, 1850, 2400, 96, 99},  // taller: the height stays, + 50
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.BitmapWidth);
        PrintSettingsModel model;
        model.Load(QStringLiteral("/photos/a.jpg"), c.BitmapWidth, c.BitmapHeight);
        EXPECT_TRUE(model.PictureVisible);
        EXPECT_DOUBLE_EQ(model.PictureWidth, c.Width);
        EXPECT_DOUBLE_EQ(model.PictureHeight, c.Height);
        EXPECT_EQ(model.HScrollValue, c.HBar);
        EXPECT_EQ(model.VScrollValue, c.VBar);
        EXPECT_EQ(model.TxtTop, QStringLiteral("585"));
        EXPECT_EQ(model.TxtLeft, QStringLiteral("180"));
        EXPECT_EQ(model.LabelCaption, QStringLiteral("a.jpg"));
        EXPECT_DOUBLE_EQ(model.LabelTop, 585 - 380);
    }

    // No picture: the preview stays hidden; a name without a folder keeps
    // the label's caption.
    PrintSettingsModel none;
    none.Load(QStringLiteral("TWAIN ACQUIRE IMAGE"), 0, 0);
    EXPECT_FALSE(none.PictureVisible);
    EXPECT_EQ(none.LabelCaption, QStringLiteral("Picture Label"));
    EXPECT_EQ(none.TxtTitle, QStringLiteral("TWAIN ACQUIRE IMAGE"));
}

TEST(PrintSettingsModelTest, BarsAndBoxesMoveThePreviewOnlyAfterLoading)
{
    PrintSettingsModel model;
    model.Load(QStringLiteral("/a.jpg"), 1600, 1200);
    model.VScroll1_Change(50);
    model.TxtTop_Change(QStringLiteral("900"));
    EXPECT_DOUBLE_EQ(model.PictureHeight, 1530); // the loading guard holds
    EXPECT_DOUBLE_EQ(model.PictureTop, 585);
    model.TxtLeft_Change(QStringLiteral(" 2 50 twips")); // the left box acts even then
    EXPECT_DOUBLE_EQ(model.PictureLeft, 250);

    model.FirstActivation();
    model.RDTITLEPOS_Click(1);
    EXPECT_DOUBLE_EQ(model.LabelTop, 585 + 1530 + 100);
    model.VScroll1_Change(50);
    EXPECT_DOUBLE_EQ(model.PictureHeight, 1200); // half the base, whatever the width
    EXPECT_DOUBLE_EQ(model.PictureWidth, 2040);
    EXPECT_DOUBLE_EQ(model.LabelTop, 585 + 1530 + 100); // the label waits
    model.TxtTop_Change(QStringLiteral("600"));
    EXPECT_DOUBLE_EQ(model.LabelTop, 600 + 1200 + 100);
    model.HScroll1_Change(25);
    EXPECT_DOUBLE_EQ(model.PictureWidth, 510);
    model.TxtTop_Change(QStringLiteral("abc"));
    EXPECT_DOUBLE_EQ(model.PictureTop, 0);
}

TEST(PrintLayoutTest, StampTitleAndPictureStandWhereThePreviewSays)
{
    PrintLayoutInput in = LetterPage();
    const PrintPage page = LayOutPrintPage(in, TenPerCharacter);
    EXPECT_EQ(page.PrintUnitY, 3);
    EXPECT_NEAR(page.PrintUnitX, 3.333, 0.001);
    EXPECT_DOUBLE_EQ(page.UsableWidth, 4743);
    EXPECT_DOUBLE_EQ(page.UsableHeight, 4620);
    EXPECT_DOUBLE_EQ(page.Stamp.X, 83);
    EXPECT_DOUBLE_EQ(page.Stamp.Y, 75);
    EXPECT_EQ(page.Stamp.Text, QStringLiteral("03-07-2004   14:05:09"));
    EXPECT_DOUBLE_EQ(page.Stamp.PointSize, 8);
    EXPECT_DOUBLE_EQ(page.TitleLine.Y, 240);
    EXPECT_DOUBLE_EQ(page.TitleLine.X, 2336);      // (4743 - 70) / 2, half to even
    EXPECT_DOUBLE_EQ(page.TitleLine.PointSize, 8); // no font chosen
    EXPECT_EQ(page.LabelLine.PointSize, 10);

    // The preview page stands for the whole sheet.
    ASSERT_TRUE(page.DrawsPicture);
    EXPECT_NEAR(page.Picture.left(), 5100.0 * 180 / 2400, 1e-9);
    EXPECT_NEAR(page.Picture.top(), 6600.0 * 585 / 3165, 1e-9);
    EXPECT_NEAR(page.Picture.width(), 5100.0 * 2040 / 2400, 1e-9);
    EXPECT_NEAR(page.Picture.height(), 6600.0 * 2400 / 3165, 1e-9);
}

TEST(PrintLayoutTest, APictureIsKeptOnTheSheet)
{
    struct Case
    {
        const char* Name;
        double PreviewWidth, PreviewHeight;
        const char* Left;
        const char* Top;
        QRectF Expected;
    };
    const double h3000 = 6600.0 * 3000 / 3165;
    const Case cases[] = {
        // The whole preview page: centred across, its top stays at 0.
        {"full page", 2400, 3165, "0", "0", QRectF(178.5, 0, 5100, 6600)},
        // Past 70 % of the page but within it: not moved.
        {"band", 1000, 1500, "0", "1000",
         QRectF(0, 6600.0 * 1000 / 3165, 5100.0 * 1000 / 2400, 6600.0 * 1500 / 3165)},
        // Past the bottom: re-centred, then kept from running off the sheet.
        {"tall", 1000, 3000, "0", "600", QRectF(0, 6600 - h3000, 5100.0 * 1000 / 2400, h3000)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        PrintLayoutInput in = LetterPage();
        in.PreviewWidth = c.PreviewWidth;
        in.PreviewHeight = c.PreviewHeight;
        in.MarginLeftText = QString::fromLatin1(c.Left);
        in.MarginTopText = QString::fromLatin1(c.Top);
        const PrintPage page = LayOutPrintPage(in, TenPerCharacter);
        EXPECT_NEAR(page.Picture.left(), c.Expected.left(), 1e-6);
        EXPECT_NEAR(page.Picture.top(), c.Expected.top(), 1e-6);
        EXPECT_NEAR(page.Picture.width(), c.Expected.width(), 1e-6);
        EXPECT_NEAR(page.Picture.height(), c.Expected.height(), 1e-6);
        EXPECT_LE(page.Picture.bottom(), 6600 + 1e-6);
    }
}

TEST(PrintLayoutTest, TheLabelIsCentredOnThePictureUnlessItIsWide)
{
    PrintLayoutInput in = LetterPage();
    const PrintPage narrow = LayOutPrintPage(in, TenPerCharacter);
    const QRectF picture = narrow.Picture;
    EXPECT_DOUBLE_EQ(narrow.LabelLine.X, picture.left() + picture.width() / 2 - 45);
    EXPECT_DOUBLE_EQ(narrow.LabelLine.Y, picture.top() - 60 - 180);

    in.LabelAbove = false;
    in.Label = QString(400, QLatin1Char('w')); // 4000 pixels, past 0.8 of the fit
    const PrintPage wide = LayOutPrintPage(in, TenPerCharacter);
    EXPECT_DOUBLE_EQ(wide.LabelLine.X, picture.left());
    EXPECT_DOUBLE_EQ(wide.LabelLine.Y, picture.top() + 60 + picture.height() + 180);
}

TEST(PrintLayoutTest, SmallPicturesAreEnlargedForTheFitOnly)
{
    PrintLayoutInput in = LetterPage();
    in.BitmapWidth = 100;
    in.BitmapHeight = 80;
    in.BitmapBits = 8;
    const PrintPage page = LayOutPrintPage(in, TenPerCharacter);
    // Both sides by 5 and the units; a picture of few colours is not
    // enlarged past that.
    EXPECT_NEAR(page.FitWidth, 100 * 5 * (8.0 * 600 / 1440), 1e-9);
    EXPECT_NEAR(page.Picture.width(), 5100.0 * 2040 / 2400, 1e-9);
}

TEST(PrintLayoutTest, WithoutAFileOnlyTheStampTitleAndLabelArePrinted)
{
    PrintLayoutInput in = LetterPage();
    in.HasFile = false;
    in.Title.clear();
    const PrintPage first = LayOutPrintPage(in, TenPerCharacter);
    EXPECT_FALSE(first.DrawsPicture);
    EXPECT_DOUBLE_EQ(first.LabelLine.X, 0); // 0.8 x no fit <= the label's width
    // After a print with a file, the fit it left places the label.
    const PrintPage later = LayOutPrintPage(in, TenPerCharacter, 4743);
    EXPECT_DOUBLE_EQ(later.LabelLine.X, -45);
    EXPECT_LT(later.LabelLine.Y, 0); // above the drawing area
}
