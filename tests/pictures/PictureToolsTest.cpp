// The picture tools of the Pictures tab on the real view: the glass, the
// red-eye fill, brightness and contrast, and the resize command.

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>

#include "PicturesFixture.h"
#include "fakes/ScriptedColorDialogs.h"
#include "pictures/ChangeDialog.h"
#include "pictures/NewSize1.h"
#include "shared/ColorValues.h"

namespace {

// Delivers one mouse event directly to the widget, so its handler has run by the time this
// returns. button is the one that caused the event and held the ones down after it: a press names
// the same button twice, a move names none as its cause, and a release no longer counts its button
// as held.
void SendMouse(QWidget* target, QEvent::Type type, QPoint at, Qt::MouseButton button,
               Qt::MouseButtons held)
{
    QMouseEvent event(type, QPointF(at), target->mapToGlobal(QPointF(at)), button, held,
                      Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

// Gives the tests mouse actions in viewport coordinates, which depend on the zoom, and pictures
// with known pixels to check against.
class PictureToolsTest : public PicturesFixture
{
protected:
    QWidget* Viewport() const { return part_->Image1()->viewport(); }

    void Drag(QPoint from, QPoint to)
    {
        SendMouse(Viewport(), QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
        // A halfway move comes before the final one, so the view sees a movement in progress as in
        // a real drag and not just a jump to the end.
        SendMouse(Viewport(), QEvent::MouseMove, (from + to) / 2, Qt::NoButton, Qt::LeftButton);
        SendMouse(Viewport(), QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
        SendMouse(Viewport(), QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
    }

    // Press and release at the same point with no move between them, which is what sets a click
    // apart from a drag for the view.
    void Click(QPoint at, Qt::MouseButton button = Qt::LeftButton)
    {
        SendMouse(Viewport(), QEvent::MouseButtonPress, at, button, button);
        SendMouse(Viewport(), QEvent::MouseButtonRelease, at, button, Qt::NoButton);
    }

    // The picture held by the view, not what is painted on screen, so pixel checks do not depend
    // on zoom or scrolling.
    QImage Shown() const { return part_->Image1()->Picture().Image(); }

    // The picture as the tab shows it after a load: a white picture with a
    // grey level of 100 in its left half.
    void LoadGreyAndWhite(QSize size = {100, 80})
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::white);
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width() / 2; ++x)
                image.setPixel(x, y, qRgb(100, 100, 100));
        const QString path = dir_.filePath(QStringLiteral("grey.png"));
        // A failed ASSERT leaves only this helper; the test that called it carries on.
        ASSERT_TRUE(image.save(path));
        part_->LoadImage(path);
        ASSERT_TRUE(part_->Image1()->HasPicture());
    }

    // Neighbouring pixels alternate between black and white. That makes the way of scaling
    // visible: averaging gives a middle grey, while picking single pixels keeps pure black or
    // white.
    void LoadCheckerboard(QSize size)
    {
        QImage image(size, QImage::Format_RGB32);
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x)
                image.setPixel(x, y, (x + y) % 2 ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
        const QString path = dir_.filePath(QStringLiteral("check.png"));
        ASSERT_TRUE(image.save(path));
        part_->LoadImage(path);
    }

    // Answers the colour dialog in place of a user and records the title and first colour it was
    // opened with.
    ScriptedColorDialogs colors_;
};

// --- The glass ---------------------------------------------------------------

TEST_F(PictureToolsTest, GlassLeavesTheStretchViewAndHidesThePanWindowFirst)
{
    part_->LoadImage(MakePicture(QStringLiteral("a.png"), {300, 200}, Qt::red));
    services_.ViewStretch();
    services_.ViewPan();
    ASSERT_TRUE(part_->ViewState().StretchMode);
    ASSERT_TRUE(part_->ViewState().PanWindowOn);
    // Forgets the commands that set up the view, so the list below holds only what starting the
    // glass dispatched.
    dispatched_.clear();

    services_.ViewMagnify();
    // Both commands ran through their tools, before the glass started.
    EXPECT_EQ(dispatched_, (QStringList{PictureTools::ViewPan, PictureTools::ViewNormal}));
    EXPECT_FALSE(part_->ViewState().PanWindowOn);
    EXPECT_FALSE(part_->Image1()->PanWindowShown());
    EXPECT_FALSE(part_->ViewState().StretchMode);
    EXPECT_EQ(part_->Image1()->PaintSizeMode(), PaintSize::Normal);
    EXPECT_TRUE(part_->ViewState().MagnifyOn);
    ASSERT_TRUE(part_->Image1()->MagGlassActive());
    // The view's own mouse handling is off while the glass is on, so the two do not compete for
    // the same events. It comes back when the glass ends.
    EXPECT_FALSE(part_->Image1()->ViewMouseSetting());
    const MagGlassSettings& glass = part_->Image1()->MagGlassWidget()->Settings();
    EXPECT_EQ(QSize(glass.Width, glass.Height), QSize(150, 100));
    EXPECT_EQ(glass.ZoomPercent, 200);
    EXPECT_EQ(glass.BackColor, ToQColor(State().Colors.PictureBackColor));

    // The command is a switch: called a second time, it ends the glass.
    services_.ViewMagnify();
    EXPECT_FALSE(part_->Image1()->MagGlassActive());
    EXPECT_TRUE(part_->Image1()->ViewMouseSetting());
}

TEST_F(PictureToolsTest, RightButtonEndsTheGlassUnlessTheTabButtonIsHeld)
{
    part_->LoadImage(MakePicture(QStringLiteral("a.png"), {300, 200}, Qt::red));
    // The command is called directly and not through its tool, so the pressed state is put in by
    // hand. The check further down can then see it fall back to 0.
    toolStates_[PictureTools::ViewMagnify] = 1; // the user's click on the tool
    services_.ViewMagnify();

    // While this flag is set, a right click belongs to the tab button and must leave the glass
    // alone. A left click leaves it alone even with the flag cleared.
    State().ToggleBtnDragArmed = true;
    Click({20, 20}, Qt::RightButton);
    EXPECT_TRUE(part_->Image1()->MagGlassActive());
    State().ToggleBtnDragArmed = false;
    Click({20, 20}, Qt::LeftButton);
    EXPECT_TRUE(part_->Image1()->MagGlassActive());

    // Only the tool calls caused by the click that ends the glass are to be looked at.
    toolCalls_.clear();
    Click({20, 20}, Qt::RightButton);
    EXPECT_FALSE(part_->Image1()->MagGlassActive());
    EXPECT_FALSE(part_->ViewState().MagnifyOn);
    EXPECT_EQ(toolStates_.value(PictureTools::ViewMagnify), 0);
    for (const ToolCall& call : toolCalls_)
        EXPECT_TRUE(call.Guarded) << call.Id.toStdString();
}

TEST_F(PictureToolsTest, ALoadEndsTheGlass)
{
    part_->LoadImage(MakePicture(QStringLiteral("a.png"), {300, 200}, Qt::red));
    services_.ViewMagnify();
    ASSERT_TRUE(part_->Image1()->MagGlassActive());
    // Loading another picture has to end the glass in full: the widget, the recorded state and the
    // view's mouse setting, just as switching it off by hand does.
    part_->LoadImage(MakePicture(QStringLiteral("b.png"), {300, 200}, Qt::blue));
    EXPECT_FALSE(part_->Image1()->MagGlassActive());
    EXPECT_FALSE(part_->ViewState().MagnifyOn);
    EXPECT_TRUE(part_->Image1()->ViewMouseSetting());
}

TEST_F(PictureToolsTest, GlassShowsWhatLiesUnderThePointerTwiceAsLarge)
{
    // Left half black, right half white; the glass centred on the border
    // shows black on its left and white on its right.
    QImage image(200, 100, QImage::Format_RGB32);
    image.fill(Qt::white);
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x)
            image.setPixel(x, y, qRgb(0, 0, 0));
    const QString path = dir_.filePath(QStringLiteral("half.png"));
    ASSERT_TRUE(image.save(path));
    part_->LoadImage(path);
    services_.ViewMagnify();
    MagGlass* glass = part_->Image1()->MagGlassWidget();
    ASSERT_TRUE(glass);
    for (const int zoom : {100, 50}) {
        SCOPED_TRACE(zoom);
        // The pointer is given in view coordinates, so picture point (100, 10) becomes (50, 5) at
        // a zoom of 50. The same picture point is under the glass both times.
        part_->Image1()->SetZoomFactor(zoom);
        // On the border, 10 picture rows below the top.
        glass->FollowPointer(QPoint(100, 10) * zoom / 100);
        // The frame has the size of the glass, 150 by 100, which puts the point under the pointer
        // at (75, 50).
        QImage frame(150, 100, QImage::Format_RGB32);
        QPainter painter(&frame);
        glass->PaintGlass(painter);
        painter.end();
        // Five pixels to either side of the centre column 75: black on the left of the border and
        // white on the right.
        EXPECT_EQ(frame.pixel(70, 50), qRgb(0, 0, 0));
        EXPECT_EQ(frame.pixel(80, 50), qRgb(255, 255, 255));
        // Twice the view's size: the picture's top is 10 x 2 x zoom glass
        // pixels above the centre; above it lies the back colour.
        const int top = 50 - 20 * zoom / 100;
        // At zoom 100 the top edge lies in row 30, and rows 27 and 33 are checked; at zoom 50 it
        // lies in row 40, and 37 and 43 are checked. Three pixels of distance keep the checks off
        // the edge itself.
        EXPECT_EQ(frame.pixel(70, top - 3), ToQColor(State().Colors.PictureBackColor).rgb());
        EXPECT_EQ(frame.pixel(70, top + 3), qRgb(0, 0, 0));
    }
}

// --- Red-eye -------------------------------------------------------------------

TEST_F(PictureToolsTest, RedEyeFillsExactlyTheDrawnRectangleAtTwoZooms)
{
    // Mouse points are scaled with the zoom while the region is expected in picture pixels, so
    // both rounds must end with the same rectangle. A mix-up of the two systems would pass at 100
    // but not at 200.
    for (const int zoom : {100, 200}) {
        SCOPED_TRACE(zoom);
        part_->LoadImage(MakePicture(QStringLiteral("eye%1.png").arg(zoom), {100, 80}, Qt::white));
        part_->Image1()->SetZoomFactor(zoom);
        services_.ViewMagnify(); // picking red-eye stops the glass first
        State().NEEDSAVE_FLG = false;

        services_.RemoveRedEye();
        EXPECT_FALSE(part_->Image1()->MagGlassActive());
        EXPECT_TRUE(part_->ViewState().RedEyeMode);
        EXPECT_EQ(part_->Image1()->RegionDrawMode(), PictureView::RegionDrawRectangle);
        EXPECT_EQ(Viewport()->cursor().shape(), Qt::CrossCursor);
        EXPECT_FALSE(part_->Image1()->ViewMouseSetting());

        // Picture pixels 10..29 across and 20..34 down, dragged bottom-up.
        const double scale = zoom / 100.0;
        // At zoom 200 this drags from (60, 70) to (20, 40). The region must come out with its
        // corner at (10, 20) and a size of 20 by 15, whichever way it was drawn; the pixels at x =
        // 30 and y = 35 lie just outside.
        Drag(QPoint(30 * scale, 35 * scale), QPoint(10 * scale, 20 * scale));
        ASSERT_TRUE(part_->Image1()->HasRegion());
        EXPECT_EQ(part_->Image1()->Region(), QRect(10, 20, 20, 15));
        EXPECT_TRUE(part_->ViewState().RedEyeMode) << "a drag is not the click";

        // The answer is queued before the click, because the colour dialog opens while the click
        // is being handled.
        colors_.Answer(QColor(200, 0, 0));
        // Taken after the drag and before the click, so that only the fill can make a difference.
        const QImage before = Shown();
        Click(QPoint(15 * scale, 25 * scale));
        const QImage shown = Shown();
        for (int y = 0; y < 80; ++y)
            for (int x = 0; x < 100; ++x) {
                const bool inside = x >= 10 && x < 30 && y >= 20 && y < 35;
                // The mask removes the top byte, which holds alpha or is unused depending on the
                // image format, and leaves red, green and blue to compare.
                ASSERT_EQ(shown.pixel(x, y) & 0xFFFFFF,
                          (inside ? qRgb(200, 0, 0) : before.pixel(x, y)) & 0xFFFFFF)
                    << x << "," << y;
            }
        EXPECT_TRUE(State().NEEDSAVE_FLG);
        // One click uses up the mode: region, draw mode, cursor and mouse setting all return to
        // normal, and the command must be chosen again for another fill.
        EXPECT_FALSE(part_->ViewState().RedEyeMode);
        EXPECT_FALSE(part_->Image1()->HasRegion());
        EXPECT_EQ(part_->Image1()->RegionDrawMode(), 0);
        EXPECT_TRUE(part_->Image1()->ViewMouseSetting());
        EXPECT_NE(Viewport()->cursor().shape(), Qt::CrossCursor);
        State().NEEDSAVE_FLG = false;
    }
}

TEST_F(PictureToolsTest, ColourDialogOpensOnTheLastColourAndCancelStillMarksThePicture)
{
    part_->LoadImage(MakePicture(QStringLiteral("a.png"), {100, 80}, Qt::white));
    const QImage before = Shown();
    // The colour is kept in the program's own number form, so it is converted here and compared as
    // a QColor when the dialog opens.
    part_->ViewState().CommonDialogColor = FromQColor(QColor(0, 0, 255));

    services_.RemoveRedEye();
    Drag({10, 10}, {40, 40});
    // An answer without a colour stands for Cancel in the colour dialog.
    colors_.Answer(std::nullopt);
    Click({20, 20});
    ASSERT_EQ(colors_.Shown().size(), 1);
    EXPECT_EQ(colors_.Shown()[0].Title, QStringLiteral("Fill Color"));
    EXPECT_EQ(colors_.Shown()[0].Initial, QColor(0, 0, 255));
    EXPECT_EQ(Shown(), before);
    // No pixel changed, yet the picture counts as changed and the mode ends: the click itself sets
    // the flag, whatever the dialog answers.
    EXPECT_TRUE(State().NEEDSAVE_FLG);
    EXPECT_FALSE(part_->ViewState().RedEyeMode);
    EXPECT_FALSE(part_->Image1()->HasRegion());

    // A click without a region asks the colour and changes no pixel; the
    // colour chosen is where the next dialog opens.
    services_.RemoveRedEye();
    colors_.Answer(QColor(0, 255, 0));
    Click({20, 20});
    EXPECT_EQ(Shown(), before);
    EXPECT_EQ(part_->ViewState().CommonDialogColor, FromQColor(QColor(0, 255, 0)));

    // Outside red-eye mode a click does nothing.
    Click({20, 20});
    // Still two dialogs in all: the last click found the mode already ended and asked for nothing.
    EXPECT_EQ(colors_.Shown().size(), 2);
}

// --- Brightness and contrast -----------------------------------------------------

TEST_F(PictureToolsTest, BrightnessAndContrastFromTheDialog)
{
    LoadGreyAndWhite();
    struct Case
    {
        const char* Name;
        PictureServices* Services;
        // A pointer to member, so one loop can run either command through the same code.
        Procedure PictureServices::*Command;
        bool Confirmed;
        int Value;
        int Grey; // the grey half after the command
    };
    // The cases build on each other, as the picture is loaded only once. Brightness 25 turns the
    // grey from 100 to 104, the cancelled change must leave it at 104, and contrast then starts
    // from that 104. The order of the rows therefore matters.
    const Case cases[] = {
        {"brightness 25", &services_, &PictureServices::AdjustBrightness, true, 25, 104},
        {"brightness cancelled", &services_, &PictureServices::AdjustBrightness, false, 500, 104},
        {"contrast -1000", &services_, &PictureServices::AdjustContrast, true, -1000, 128},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        State().NEEDSAVE_FLG = false;
        QImage preview;
        QString title;
        // The handler runs while the command waits in its modal dialog. Its ASSERT leaves only the
        // handler, not the test.
        modal_.Always([&](QDialog& dialog) {
            auto* change = qobject_cast<ChangeDialog*>(&dialog);
            ASSERT_TRUE(change);
            title = change->windowTitle();
            EXPECT_EQ(change->ValueBox->value(), 0);
            change->ValueBox->setValue(c.Value);
            // Copied before the button is clicked, since the dialog may not outlive the command.
            preview = change->PreviewImage();
            (c.Confirmed ? change->OKBtn : change->CancelBtn)->click();
        });
        (c.Services->*c.Command)();
        EXPECT_EQ(qRed(Shown().pixel(5, 5)), c.Grey);
        EXPECT_EQ(State().NEEDSAVE_FLG, c.Confirmed);
        EXPECT_TRUE(messages_.Shown().isEmpty());
        if (c.Confirmed) {
            // The preview is a reduced copy with the value applied.
            ASSERT_FALSE(preview.isNull());
            // The preview may be smaller than the limit, as a reduced copy only has to fit into
            // it. Column 2 at half height lies in the grey left half at any such size.
            EXPECT_LE(preview.width(), ChangeDialog::PreviewSize.width());
            EXPECT_LE(preview.height(), ChangeDialog::PreviewSize.height());
            EXPECT_EQ(qRed(preview.pixel(2, preview.height() / 2)), c.Grey);
        }
    }
}

TEST_F(PictureToolsTest, ContrastKeepsTheBoldSwitchTheLastBrightnessGave)
{
    LoadGreyAndWhite();
    QList<bool> bold;
    modal_.Always([&](QDialog& dialog) {
        bold << dialog.font().bold();
        // The cast relies on both commands opening a ChangeDialog. Cancel keeps the picture as it
        // was, since only the font matters here.
        static_cast<ChangeDialog&>(dialog).CancelBtn->click();
    });
    State().Options.BoldWindowFonts = true;
    services_.AdjustContrast();
    services_.AdjustBrightness();
    State().Options.BoldWindowFonts = false;
    services_.AdjustContrast();
    services_.AdjustBrightness();
    // In calling order: contrast is plain although bold is on, as no brightness dialog has taken
    // up the option yet; brightness takes it and is bold. With the option off, contrast is still
    // bold from that brightness, and only the next brightness dialog turns plain. Contrast never
    // reads the option itself.
    EXPECT_EQ(bold, (QList<bool>{false, true, true, false}));
}

// --- Resize ------------------------------------------------------------------------

TEST_F(PictureToolsTest, ResizeWithAndWithoutResampling)
{
    for (const bool resample : {false, true}) {
        SCOPED_TRACE(resample);
        LoadCheckerboard({640, 480});
        // Starts in the stretched view, so that the return to the normal paint size further down
        // can be seen.
        services_.ViewStretch();
        State().NEEDSAVE_FLG = false;
        modal_.Always([&](QDialog& dialog) {
            auto* size = qobject_cast<NewSize1*>(&dialog);
            ASSERT_TRUE(size);
            EXPECT_EQ(size->TxtWidth1->text(), QStringLiteral("640"));
            EXPECT_EQ(size->TxtHeight1->text(), QStringLiteral("480"));
            size->TxtWidth1->setText(QStringLiteral("320"));
            // setText does not count as typing, so the handler that works out the matching height
            // is called directly: 320 x 480 / 640 = 240.
            size->TxtWidth1_Change();
            if (resample)
                size->CHKRESAMPLE->click();
            size->OKBtn->click();
        });
        services_.ResizePicture();
        const QImage shown = Shown();
        ASSERT_EQ(shown.size(), QSize(320, 240));
        // Halving takes in blocks of two by two pixels. Resampling averages two black and two
        // white ones to about 128, with 8 allowed for rounding. Without it, one pixel in two is
        // kept each way, which always hits the same colour of the board, so neighbours become
        // equal.
        if (resample)
            EXPECT_NEAR(qRed(shown.pixel(100, 100)), 128, 8);
        else
            EXPECT_EQ(shown.pixel(100, 100), shown.pixel(101, 100));
        EXPECT_TRUE(State().NEEDSAVE_FLG);
        // Only the view goes back to its normal paint size; the recorded StretchMode stays true.
        // Code that reads one of them cannot take the other for granted.
        EXPECT_EQ(part_->Image1()->PaintSizeMode(), PaintSize::Normal);
        EXPECT_TRUE(part_->ViewState().StretchMode);
        State().NEEDSAVE_FLG = false;
    }
}

TEST_F(PictureToolsTest, ResizeThatAppliesNothing)
{
    // Queues a dialog answer that types a width and then presses OK or Cancel.
    const auto typeAndOk = [this](const QString& width, bool ok) {
        // The values are captured by copy because the handler runs later, inside ResizePicture,
        // when the parameters of this lambda no longer exist.
        modal_.Always([=](QDialog& dialog) {
            auto& size = static_cast<NewSize1&>(dialog);
            size.TxtWidth1->setText(width);
            size.TxtWidth1_Change();
            (ok ? size.OKBtn : size.CancelBtn)->click();
        });
    };

    // No picture: no dialog.
    bool shown = false;
    modal_.Always([&](QDialog&) { shown = true; });
    services_.ResizePicture();
    EXPECT_FALSE(shown);

    // Twice as high as wide, so the height follows at double the width. The limit case below
    // depends on that: a width of 16384 asks for a height of 32768, one more than the 32767 it is
    // held to.
    LoadCheckerboard({100, 200});
    const QImage before = Shown();
    State().NEEDSAVE_FLG = false;

    // Cancel.
    typeAndOk(QStringLiteral("50"), false);
    services_.ResizePicture();
    EXPECT_EQ(Shown(), before);
    EXPECT_FALSE(State().NEEDSAVE_FLG);
    EXPECT_TRUE(messages_.Shown().isEmpty());

    // Past the limits: 16384 x 32767 is refused before it is allocated.
    typeAndOk(QStringLiteral("16384"), true);
    services_.ResizePicture();
    EXPECT_EQ(Shown(), before);
    EXPECT_FALSE(State().NEEDSAVE_FLG);
    // The refusal reaches the user as a message with code 20001, while picture and flag stay
    // untouched.
    EXPECT_EQ(messages_.Texts(), QStringList{QStringLiteral(
                                     "Error '20001, Not enough memory available' was generated.")});

    // A region: the dialog starts from it, and nothing is applied.
    part_->Image1()->SetRegion(QRect(0, 0, 30, 20));
    QString start;
    // Replaces the answer queued before. The start values are read before OK closes the dialog.
    modal_.Always([&](QDialog& dialog) {
        auto& size = static_cast<NewSize1&>(dialog);
        start = size.TxtWidth1->text() + QLatin1Char('x') + size.TxtHeight1->text();
        size.OKBtn->click();
    });
    services_.ResizePicture();
    // The size of the region, not the 100 by 200 of the picture. OK was pressed this time, so the
    // unchanged picture comes from the region and not from a cancelled dialog.
    EXPECT_EQ(start, QStringLiteral("30x20"));
    EXPECT_EQ(Shown(), before);
    EXPECT_FALSE(State().NEEDSAVE_FLG);
}

} // namespace
