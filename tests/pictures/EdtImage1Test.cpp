/*
 * Checks the image editing window: effect sliders, rotation, flipping, accept, undo, restore, and
 * the tool state around opening and cancelling. An effect slider edits the current picture as it
 * stands, so previews stack until Undo drops them. Accept runs the effect once more and makes the
 * result the undo point. Free rotation differs: its previews and its Accept both start from the
 * undo point. Image2 shows the current picture and Image3 the snapshot, so the panes can be
 * compared with the session.
 */
#include <QCoreApplication>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>

#include "EditWindowsFixture.h"
#include "components/pictures/PictureView.h"
#include "fakes/ScriptedColorDialogs.h"
#include "pictures/EdtImage1.h"

namespace {

using EdtImage1Test = EditWindowsFixture;

// The key code is 0, so the receiver has to go by the text. sendEvent delivers before it returns
// and does not take over the event, so the event can live on the stack and the result can be
// checked at once.
void PressKey(QWidget* target, const QString& text)
{
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, text);
    QCoreApplication::sendEvent(target, &press);
}

TEST_F(EdtImage1Test, LoadPressesTheToolAndCancelReleasesItAskingNothing)
{
    EdtImage1* window = Open<EdtImage1>();
    EXPECT_EQ(window->windowTitle(), "Picture Image Editor");
    EXPECT_EQ(window->Label1[2]->text(), "  Image: /pics/a.png");
    EXPECT_TRUE(State().ImageEditorOpen);
    ASSERT_EQ(tools_.size(), 1);
    EXPECT_EQ(tools_[0].Id, "ID_EditImage");
    EXPECT_EQ(tools_[0].State, 1);
    EXPECT_TRUE(tools_[0].Guarded);
    EXPECT_EQ(Tag(window->Session().Current()), "a.png");
    EXPECT_EQ(window->Image2->PaintSizeMode(), PaintSize::Stretch);

    // Leaves an edit that was never accepted, so Cancel has something it could ask about or hand
    // to the view.
    window->Slider(u"Sharpen:")->setValue(100);
    window->CancelBtn_Click();
    EXPECT_FALSE(State().ImageEditorOpen);
    ASSERT_EQ(tools_.size(), 2);
    EXPECT_EQ(tools_[1].State, 0);
    // ToolStateUpdating must be raised around the release just as around the press.
    EXPECT_TRUE(tools_[1].Guarded);
    EXPECT_TRUE(messages_.Shown().isEmpty());
    EXPECT_TRUE(view_.isEmpty());
}

TEST_F(EdtImage1Test, SliderPreviewsPileUpAndOneUndoDropsThemAll)
{
    EdtImage1* window = Open<EdtImage1>();
    window->Slider(u"Sharpen:")->setValue(100);
    // This step sharpens the result of the first one, so both stay in the tag.
    window->Slider(u"Sharpen:")->setValue(200);
    EXPECT_EQ(ops_.Calls, QStringList({"Sharpen(100)", "Sharpen(200)"}));
    EXPECT_EQ(Tag(window->Session().Current()), "a.png | Sharpen(100) | Sharpen(200)");
    EXPECT_EQ(window->Label3[3]->text(), "200");
    EXPECT_TRUE(window->ImageModified());
    EXPECT_EQ(Tag(window->Image2->Picture()), Tag(window->Session().Current()));

    window->UndoBtn_Click();
    EXPECT_EQ(Tag(window->Session().Current()), "a.png");
    EXPECT_FALSE(window->ImageModified());
}

TEST_F(EdtImage1Test, AcceptAppliesTheEffectOnceMoreAndMakesItTheUndoPoint)
{
    EdtImage1* window = Open<EdtImage1>();
    window->Slider(u"Sharpen:")->setValue(200);
    // Button 3 belongs to the sharpen row. The preview has already put one Sharpen(200) on the
    // picture and the Accept adds a second, so the accepted picture carries both.
    window->AcceptBtn[3]->click();
    EXPECT_EQ(ops_.Calls, QStringList({"Sharpen(200)", "Sharpen(200)"}));
    const QString accepted = "a.png | Sharpen(200) | Sharpen(200)";
    EXPECT_EQ(Tag(window->Session().Snapshot()), accepted);
    EXPECT_EQ(Tag(window->Image3->Picture()), accepted);
    EXPECT_TRUE(window->ImageModified());

    // Never accepted, so Undo drops it and stops at the accepted sharpening.
    window->Slider(u"Posterize:")->setValue(8);
    window->UndoBtn_Click();
    EXPECT_EQ(Tag(window->Session().Current()), accepted);
}

TEST_F(EdtImage1Test, EachEffectRowHasItsScaleAndItsAcceptRunsItsEffectOnceMore)
{
    EdtImage1* window = Open<EdtImage1>();
    struct Case
    {
        const char* Caption;
        int Minimum, Maximum, SmallChange, LargeChange, Start;
        int Set;
        const char* Call;
    };
    // Top to bottom, as the window shows them.
    const Case cases[] = {
        {"Posterize:", 2, 64, 1, 4, 2, 5, "Posterize(5)"},
        {"Mosiac:", 2, 64, 1, 2, 2, 6, "Mosaic(6)"},
        {"Median:", 3, 11, 1, 1, 3, 7, "Median(7)"},
        {"Sharpen:", -1000, 1000, 10, 100, 0, -300, "Sharpen(-300)"},
        {"Noise:", 0, 1000, 10, 100, 500, 200, "Noise(200,0)"},
        {"Emboss:", 0, 1000, 10, 100, 500, 700, "Emboss(0,700)"},
    };
    int previousRow = -1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Caption);
        const SliderRow row = RowOf(window, QString::fromLatin1(c.Caption));
        ASSERT_TRUE(row.Slider && row.Value && row.Accept);
        EXPECT_GT(row.Row, previousRow);
        previousRow = row.Row;
        EXPECT_EQ(row.Slider->minimum(), c.Minimum);
        EXPECT_EQ(row.Slider->maximum(), c.Maximum);
        EXPECT_EQ(row.Slider->singleStep(), c.SmallChange);
        EXPECT_EQ(row.Slider->pageStep(), c.LargeChange);
        EXPECT_EQ(row.Slider->value(), c.Start);
        EXPECT_EQ(row.Value->text(), QString::number(c.Start));

        ops_.Calls.clear();
        // What earlier rows accepted stays in the picture, so a row is compared with the tag it
        // found.
        const QString before = Tag(window->Session().Current());
        // The value set must differ from the start: an unchanged slider emits nothing, and the
        // preview call would be missing.
        row.Slider->setValue(c.Set);
        EXPECT_EQ(row.Value->text(), QString::number(c.Set));
        row.Accept->click();
        EXPECT_EQ(ops_.Calls, QStringList({c.Call, c.Call}));
        const QString accepted = before + " | " + c.Call + " | " + c.Call;
        EXPECT_EQ(Tag(window->Session().Snapshot()), accepted);
        EXPECT_EQ(Tag(window->Image2->Picture()), accepted);
    }
}

TEST_F(EdtImage1Test, FreeRotationPreviewsTheWholeAngleAndAcceptTurnsTheUndoPointOnce)
{
    EdtImage1* window = Open<EdtImage1>();
    window->Slider(u"Sharpen:")->setValue(100); // not accepted: the rotation drops it
    // A page step is 10 degrees and the operation takes hundredths, so the three previews ask for
    // 1000, 2000 and 3000. The "+" key then adds one degree, which makes 3100.
    for (int i = 0; i < 3; ++i)
        window->SCRotateFree->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(window->Text1->text(), "30");
    EXPECT_EQ(window->RotateAngleTotal, 30);
    PressKey(window->SCRotateFree, QStringLiteral("+"));
    // Each preview starts from the undo point, so the picture is turned
    // once, never by a pile of steps that each grow its canvas.
    EXPECT_EQ(ops_.Calls,
              QStringList({"Sharpen(100)", "Rotate(1000,0,#FFFFFF)", "Rotate(2000,0,#FFFFFF)",
                           "Rotate(3000,0,#FFFFFF)", "Rotate(3100,0,#FFFFFF)"}));
    EXPECT_EQ(Tag(window->Session().Current()), "a.png | Rotate(3100,0,#FFFFFF)");
    PressKey(window->SCRotateFree, QStringLiteral("-"));
    EXPECT_EQ(window->Text1->text(), "30");
    for (int i = 0; i < 3; ++i)
        window->SCRotateFree->triggerAction(QAbstractSlider::SliderPageStepSub);
    // At angle 0 the preview is the undo point itself, without a Rotate(0) in the tag.
    EXPECT_EQ(Tag(window->Session().Current()), "a.png");
    for (int i = 0; i < 3; ++i)
        window->SCRotateFree->triggerAction(QAbstractSlider::SliderPageStepAdd);
    PressKey(window->SCRotateFree, QStringLiteral("+"));

    ops_.Calls.clear();
    // The preview already shows 31 degrees. Accept turns the undo point and not the preview, so
    // there is one Rotate(3100); turning the preview again would give 62 degrees.
    window->AcceptBtn[6]->click();
    EXPECT_EQ(ops_.Calls, QStringList({"Rotate(3100,0,#FFFFFF)"}));
    EXPECT_EQ(Tag(window->Session().Current()), "a.png | Rotate(3100,0,#FFFFFF)");
    EXPECT_EQ(Tag(window->Session().Snapshot()), Tag(window->Session().Current()));
    // Slider, text and totals go back to 0 for the next rotation. This must not start another
    // preview, and the call list above holds the accepted turn alone.
    EXPECT_EQ(window->SCRotateFree->value(), 0);
    EXPECT_EQ(window->Text1->text(), "0");
    EXPECT_EQ(window->RotateAngleTotal, 0);
    EXPECT_EQ(window->LastRotateValue, 0);
    EXPECT_TRUE(window->ImageModified());
}

TEST_F(EdtImage1Test, PlusAndMinusStepWithinTheRangeOnly)
{
    EdtImage1* window = Open<EdtImage1>();
    struct Case
    {
        QScrollBar* Slider;
        int Start;
        const char* Key;
        int Expected;
    };
    // A step that would leave the range is dropped, not cut to fit: Emboss steps by 10, so "+"
    // does nothing at 995, where it would reach 1005, but takes 990 to exactly 1000. Median steps
    // by 1 and stops at 11. Any key but plus and minus, here "x", moves nothing.
    const Case cases[] = {
        {window->Slider(u"Emboss:"), 995, "+", 995}, {window->Slider(u"Emboss:"), 990, "+", 1000},
        {window->Slider(u"Emboss:"), 0, "-", 0},     {window->Slider(u"Median:"), 11, "+", 11},
        {window->Slider(u"Median:"), 11, "-", 10},   {window->Slider(u"Posterize:"), 2, "x", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Slider->value());
        EXPECT_TRUE(c.Slider->focusPolicy() & Qt::TabFocus); // the keys can reach it
        {
            // Blocked so that placing the slider runs no effect. The block must end with this
            // scope, because the key press below relies on the slider's signals.
            const QSignalBlocker blocker(c.Slider);
            c.Slider->setValue(c.Start);
        }
        ops_.Calls.clear();
        PressKey(c.Slider, QString::fromLatin1(c.Key));
        EXPECT_EQ(c.Slider->value(), c.Expected);
        // A slider that stays put runs nothing, and one that moves runs its effect once.
        EXPECT_EQ(ops_.Calls.size(), c.Expected == c.Start ? 0 : 1);
    }
    EXPECT_TRUE(messages_.Shown().isEmpty());
}

TEST_F(EdtImage1Test, TheFirstActivationSelectsNorthWithoutEmbossing)
{
    EdtImage1* window = Open<EdtImage1>(); // shown: the first activation ran
    EXPECT_EQ(window->List1->currentRow(), 0);
    EXPECT_FALSE(window->EditorFirstActivation);
    EXPECT_TRUE(ops_.Calls.isEmpty());
    EXPECT_FALSE(window->ImageModified());

    // Choosing a direction embosses at once, with the row as the first number and the slider's
    // value, still its start of 500, as the second.
    window->List1->setCurrentRow(2); // the user chooses "East"
    EXPECT_EQ(ops_.Calls, QStringList{"Emboss(2,500)"});
    EXPECT_EQ(static_cast<int>(window->EmbossDirection), 2);
    // The slider in turn uses the direction chosen last, so the 2 stays.
    window->Slider(u"Emboss:")->setValue(700);
    EXPECT_EQ(ops_.Calls.last(), "Emboss(2,700)");
}

TEST_F(EdtImage1Test, FixedRotationUsesTheChosenColourAndIsUndoneAlone)
{
    ScriptedColorDialogs colors;
    EdtImage1* window = Open<EdtImage1>();
    // An empty answer is a cancelled dialog, which leaves the white background as it was.
    colors.Answer(std::nullopt);
    window->RColorBtn_Click();
    EXPECT_EQ(window->RotateBackColor, QColor(Qt::white));
    colors.Answer(QColor(Qt::red));
    window->RColorBtn_Click();
    EXPECT_EQ(colors.Shown().last().Title, "Select Color for Rotate Image Background");
    EXPECT_EQ(window->Text1->palette().color(QPalette::Base), QColor(Qt::red));

    window->Slider(u"Mosiac:")->setValue(4);
    // The first button turns by 90 degrees, 9000 in hundredths, and fills the corners with the red
    // chosen above.
    window->RotateAngle[0]->click();
    EXPECT_EQ(ops_.Calls.last(), "Rotate(9000,0,#FF0000)");
    // The mosaic was never accepted and still stays, so the rotation must have made the picture
    // before it the undo point.
    window->UndoBtn_Click();
    EXPECT_EQ(Tag(window->Session().Current()), "a.png | Mosaic(4)");
    window->FlipBtn->click();
    window->ReverseBtn->click();
    // Reverse likewise moved the undo point to the flipped picture, so Flip remains.
    window->UndoBtn_Click();
    EXPECT_EQ(Tag(window->Session().Current()), "a.png | Mosaic(4) | Flip");
}

TEST_F(EdtImage1Test, RestoreResetsTheSlidersInItsOrderAndGoesBackToTheOriginal)
{
    EdtImage1* window = Open<EdtImage1>();
    window->Slider(u"Posterize:")->setValue(5);
    window->Slider(u"Mosiac:")->setValue(4);
    window->Slider(u"Median:")->setValue(5);
    window->Slider(u"Sharpen:")->setValue(100);
    window->Slider(u"Noise:")->setValue(300);
    window->Slider(u"Emboss:")->setValue(600);
    window->SCRotateFree->setValue(10);
    ops_.Calls.clear();

    window->RestoreBtn->click();
    // The effect sliders are all off their start, so each reset runs its effect once, in the
    // window's own order and not from the top row down. The rotation slider goes back without a
    // Rotate call. The calls leave nothing behind, because the original is put back after them.
    EXPECT_EQ(ops_.Calls, QStringList({"Emboss(0,500)", "Median(3)", "Mosaic(2)", "Noise(500,0)",
                                       "Posterize(2)", "Sharpen(0)"}));
    EXPECT_EQ(Tag(window->Session().Current()), "a.png");
    EXPECT_EQ(Tag(window->Session().Snapshot()), "a.png");
    EXPECT_EQ(Tag(window->Image2->Picture()), "a.png");
    EXPECT_EQ(window->Text1->text(), "0");
    EXPECT_EQ(window->Label3[0]->text(), "2");
    EXPECT_FALSE(window->ImageModified());
}

TEST_F(EdtImage1Test, WithEmptyPanesTheToolsAreOffAndFailingOperationsKeepTheWindow)
{
    // Set before Open, because the window loads its picture while it opens. This code is one the
    // session keeps quiet about.
    loadError_ = ImagingError::FileNotFound;
    EdtImage1* window = Open<EdtImage1>();
    EXPECT_TRUE(messages_.Shown().isEmpty());
    EXPECT_FALSE(window->ToolArea->isEnabled());
    EXPECT_FALSE(window->ApplyBtn->isEnabled());
    EXPECT_FALSE(window->SaveBtn->isEnabled());
    EXPECT_TRUE(window->UndoBtn->isEnabled());

    // Reached from code all the same, the operations fail quietly.
    window->Slider(u"Sharpen:")->setValue(100);
    // The handlers are called directly, since click() does nothing on a disabled button.
    window->FlipBtn_Click();
    // Row 6 is the free rotation, which starts from the undo point, here an empty one.
    window->AcceptBtn_Click(6);
    window->RestoreBtn_Click();
    window->ApplyBtn_Click();
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(view_.isEmpty());
    EXPECT_TRUE(messages_.Shown().isEmpty());
}

TEST_F(EdtImage1Test, DoubleClicksSwitchThePanesAndHelpOpensItsPage)
{
    EdtImage1* window = Open<EdtImage1>();
    window->Image2_DblClick();
    EXPECT_EQ(window->Image2->PaintSizeMode(), PaintSize::Normal);
    // CurrentStretched follows Image2, the pane with the current picture.
    EXPECT_FALSE(window->CurrentStretched);
    window->Image2_DblClick();
    EXPECT_EQ(window->Image2->PaintSizeMode(), PaintSize::Stretch);
    window->Image1_DblClick();
    EXPECT_EQ(window->Image1->PaintSizeMode(), PaintSize::Normal);
    // Image1 has a paint mode of its own, so switching it leaves the flag for Image2 alone.
    EXPECT_TRUE(window->CurrentStretched);
    window->HelpBtn->click();
    // The number arrives at the handler registered in SetUp.
    EXPECT_EQ(help_, QList<int>{22});
}

} // namespace
