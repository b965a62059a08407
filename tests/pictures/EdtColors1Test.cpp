/*
 * Checks the colour editing window: its sliders, its direct changes such as Invert and the edge
 * filters, and the colour resolution dialog. Moving an adjustment slider rebuilds the picture from
 * the session's base through the pending adjustments, those off their neutral value, in an order
 * that does not depend on which slider moved first. Direct changes go into the base, so later
 * rebuilds keep them. The tags show what a picture is made of, while ops_.Calls shows what was run
 * to get there, which can be more.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

#include "EditWindowsFixture.h"
#include "fakes/ScriptedModalDialogs.h"
#include "pictures/ColorResolutionDialog.h"
#include "pictures/EdtColors1.h"

namespace {

using EdtColors1Test = EditWindowsFixture;

TEST_F(EdtColors1Test, PendingAdjustmentsAreRebuiltInTheirFixedOrder)
{
    EdtColors1* window = Open<EdtColors1>();
    EXPECT_EQ(window->windowTitle(), "Picture Image Color Editor");
    // Brightness moves first, yet contrast stands first in the tag: the window sets the order, not
    // the user.
    window->Slider(u"Brightness:")->setValue(100);
    window->Slider(u"Contrast:")->setValue(200);
    EXPECT_EQ(Tag(window->Session().Current()), "a.png | Contrast(200) | Intensity(100)");
    EXPECT_TRUE(window->AdjustmentPending(u"Contrast:") &&
                window->AdjustmentPending(u"Brightness:"));
    // Label3 is indexed by slider row: 0 is contrast, 2 half tone and 6 gamma.
    EXPECT_EQ(window->Label3[0]->text(), "200");
    EXPECT_TRUE(window->ImageModified());

    window->Slider(u"Gamma:")->setValue(150);
    window->Slider(u"Hue:")->setValue(40);
    EXPECT_EQ(Tag(window->Session().Current()),
              "a.png | Contrast(200) | Intensity(100) | Hue(40) | Gamma(150)");

    // Back to neutral: applied once more with 0, then left out.
    window->Slider(u"Contrast:")->setValue(0);
    EXPECT_EQ(Tag(window->Session().Current()),
              "a.png | Contrast(0) | Intensity(100) | Hue(40) | Gamma(150)");
    EXPECT_FALSE(window->AdjustmentPending(u"Contrast:"));
    // The first rebuild after contrast became neutral, so Contrast(0) drops out of the tag.
    // Saturation goes between hue and gamma although it moved last.
    window->Slider(u"Saturation:")->setValue(-300);
    EXPECT_EQ(Tag(window->Session().Current()),
              "a.png | Intensity(100) | Hue(40) | Saturation(-300) | Gamma(150)");
}

TEST_F(EdtColors1Test, EachSliderRowHasItsScaleItsOperationAndAnAcceptThatKeepsIt)
{
    EdtColors1* window = Open<EdtColors1>();
    struct Case
    {
        const char* Caption;
        int Minimum, Maximum, SmallChange, LargeChange, Start;
        const char* StartLabel;
        int Set;
        const char* Call;
        const char* Label;
    };
    // Top to bottom, as the window shows them.
    const Case cases[] = {
        {"Contrast:", -1000, 1000, 10, 100, 0, "0", 300, "Contrast(300)", "300"},
        {"Brightness:", -1000, 1000, 10, 100, 0, "0", -200, "Intensity(-200)", "-200"},
        {"Half Tone:", -360, 360, 2, 45, 0, "0", 30, "Halftone(0,30,0)", "30"},
        {"Histogram Contrast:", -1000, 1000, 10, 100, 0, "0", 400, "HistContrast(400)", "400"},
        {"Hue:", -360, 360, 4, 45, 0, "0", -40, "Hue(-40)", "-40"},
        {"Saturation:", -1000, 1000, 10, 100, 0, "0", 500, "Saturation(500)", "500"},
        {"Gamma:", 1, 499, 1, 10, 100, "1.00", 250, "Gamma(250)", " 2.5"},
    };
    int previousRow = -1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Caption);
        const SliderRow row = RowOf(window, QString::fromLatin1(c.Caption));
        ASSERT_TRUE(row.Slider && row.Value && row.Accept);
        // The rows must come in the order of the table, so a caption placed out of turn fails
        // here.
        EXPECT_GT(row.Row, previousRow);
        previousRow = row.Row;
        EXPECT_EQ(row.Slider->minimum(), c.Minimum);
        EXPECT_EQ(row.Slider->maximum(), c.Maximum);
        EXPECT_EQ(row.Slider->singleStep(), c.SmallChange);
        EXPECT_EQ(row.Slider->pageStep(), c.LargeChange);
        EXPECT_EQ(row.Slider->value(), c.Start);
        EXPECT_EQ(row.Value->text(), QString::fromLatin1(c.StartLabel));

        // Alone off its start, the slider's operation is all that runs (a
        // direct change runs on the base too once a rebuild has parted the
        // two); its Accept keeps the result through Undo.
        ops_.Calls.clear();
        row.Slider->setValue(c.Set);
        ASSERT_FALSE(ops_.Calls.isEmpty());
        for (const QString& call : ops_.Calls)
            EXPECT_EQ(call, c.Call);
        EXPECT_EQ(row.Value->text(), QString::fromLatin1(c.Label));
        row.Accept->click();
        const QString accepted = Tag(window->Session().Current());
        // The tag can begin with what earlier rows left, half tone's direct change for one, so
        // just its end is compared.
        EXPECT_TRUE(accepted.endsWith(QStringLiteral(" | ") + c.Call)) << accepted.toStdString();
        EXPECT_EQ(Tag(window->Session().Snapshot()), accepted);
        // A change after the Accept gives Undo something to drop, which shows that it stops at the
        // accepted picture.
        window->InvertBtn->click();
        window->UndoBtn_Click();
        EXPECT_EQ(Tag(window->Session().Current()), accepted);
        // Back at its start the slider is no longer pending, so the next row's operation can run
        // alone.
        row.Slider->setValue(c.Start);
    }
}

TEST_F(EdtColors1Test, DirectChangesSurviveRebuildsAndUndoTakesThemBack)
{
    EdtColors1* window = Open<EdtColors1>();
    window->InvertBtn->click();
    window->Slider(u"Half Tone:")->setValue(30);
    // Half tone is a direct change in spite of its slider: 30 and 60 both go into the base and
    // pile up, and the rebuilt hue follows them.
    window->Slider(u"Half Tone:")->setValue(60);
    window->Slider(u"Hue:")->setValue(40);
    EXPECT_EQ(Tag(window->Session().Current()),
              "a.png | Invert | Halftone(0,30,0) | Halftone(0,60,0) | Hue(40)");
    EXPECT_EQ(window->Label3[2]->text(), "60");

    // Nothing was accepted: Undo goes back to the loaded picture, and the
    // next rebuild starts from it.
    window->UndoBtn_Click();
    window->Slider(u"Hue:")->setValue(80);
    EXPECT_EQ(Tag(window->Session().Current()), "a.png | Hue(80)");

    // An accepted filter stays through Undo; the pending flags are kept.
    window->RDOPTION[1]->click();
    window->SorbelBtn->click();
    // Button 4 belongs to the hue row. The Accept keeps the filter in the base but leaves hue
    // pending, so moving hue to 90 replaces Hue(80) instead of adding to it. Gray comes after the
    // Accept and is lost by Undo.
    window->AcceptBtn[4]->click();
    EXPECT_TRUE(window->AdjustmentPending(u"Hue:"));
    window->GrayBtn->click();
    window->UndoBtn_Click();
    window->Slider(u"Hue:")->setValue(90);
    EXPECT_EQ(Tag(window->Session().Current()), "a.png | EdgeFilter(22) | Hue(90)");
}

TEST_F(EdtColors1Test, FilterCodesFollowTheDirection)
{
    EdtColors1* window = Open<EdtColors1>();
    struct Case
    {
        QPushButton* Button;
        int Direction;
        int Code;
    };
    // For each filter the second direction gives the code one below the first, such as 25 and 24
    // for Prewitt. The direction is clicked first because the filter button runs the operation at
    // once.
    const Case cases[] = {
        {window->PrewittBtn, 0, 25}, {window->PrewittBtn, 1, 24}, {window->SorbelBtn, 0, 23},
        {window->SorbelBtn, 1, 22},  {window->ShiftBtn, 0, 28},   {window->ShiftBtn, 1, 27},
    };
    EXPECT_TRUE(window->RDOPTION[0]->isChecked());
    // 25 is Prewitt with the direction checked at the start, so code and options agree before the
    // first click.
    EXPECT_EQ(static_cast<int>(window->EdgeFilterCode), 25);
    for (const Case& c : cases) {
        window->RDOPTION[c.Direction]->click();
        c.Button->click();
        EXPECT_EQ(ops_.Calls.last(), QStringLiteral("EdgeFilter(%1)").arg(c.Code));
        EXPECT_EQ(static_cast<int>(window->EdgeFilterCode), c.Code);
    }
}

TEST_F(EdtColors1Test, GammaLabelIgnoresTheLocale)
{
    // A default-built QLocale holds the default of this moment. It is put back at the end because
    // the default applies to the whole process.
    const QLocale previous;
    // German writes a decimal comma, so a label that followed the locale would read "1,5".
    QLocale::setDefault(QLocale(QLocale::German));
    struct Case
    {
        int Value;
        const char* Text;
    };
    // The slider counts in hundredths. The text has a leading space, no zero before the point and
    // no zeros at the end: 25 gives " .25", 210 gives " 2.1" and 300 gives " 3".
    for (const Case c : {Case{100, " 1"}, Case{150, " 1.5"}, Case{25, " .25"}, Case{1, " .01"},
                         Case{499, " 4.99"}, Case{210, " 2.1"}, Case{300, " 3"}})
        EXPECT_EQ(GammaLabelText(c.Value), QString::fromLatin1(c.Text)) << c.Value;

    EdtColors1* window = Open<EdtColors1>();
    // The opening label is a fixed "1.00". Once the slider has moved, the text comes from
    // GammaLabelText, which gives " 1" for the same value of 100.
    EXPECT_EQ(window->Label3[6]->text(), "1.00");
    window->Slider(u"Gamma:")->setValue(150);
    EXPECT_EQ(window->Label3[6]->text(), " 1.5");
    QLocale::setDefault(previous);
}

TEST_F(EdtColors1Test, ColourResolutionRunsTheDialogAndItsCancelChangesNothing)
{
    ScriptedModalDialogs dialogs;
    EdtColors1* window = Open<EdtColors1>();
    // The step has to be queued before the click, because the click runs the dialog and returns
    // after it has closed.
    dialogs.Then(
        [](QDialog& dialog) { static_cast<ColorResolutionDialog&>(dialog).CancelBtn->click(); });
    window->ResolutionBtn->click();
    EXPECT_TRUE(ops_.Calls.isEmpty());
    EXPECT_TRUE(messages_.Shown().isEmpty());
    EXPECT_EQ(Tag(window->Session().Current()), "a.png");
    EXPECT_FALSE(window->ImageModified());

    dialogs.Then([](QDialog& dialog) {
        auto& resolution = static_cast<ColorResolutionDialog&>(dialog);
        // The entry is found by its data, not its position; the 4 comes back as the first number
        // of the recorded Reduce call.
        resolution.BitsBox->setCurrentIndex(resolution.BitsBox->findData(4));
        resolution.FixedOption->click();
        resolution.DitherBox->click();
        resolution.OKBtn->click();
    });
    window->ResolutionBtn->click();
    EXPECT_EQ(dialogs.Titles().last(), "Color Resolution");
    EXPECT_EQ(ops_.Calls, QStringList{"Reduce(4,1,0,0)"});
    EXPECT_TRUE(window->ImageModified());

    // A failing reduction says so and leaves the picture.
    ops_.FailWith(QStringLiteral("Reduce"), ImagingError::InvalidBitsPerPixel);
    dialogs.Then([](QDialog& dialog) { static_cast<ColorResolutionDialog&>(dialog).accept(); });
    window->ResolutionBtn->click();
    ASSERT_EQ(messages_.Shown().size(), 1);
    EXPECT_TRUE(messages_.Texts().first().startsWith("ReduceColorResolution 20027\n"));
    // One Reduce in the tag, although the operation was asked for twice: the failed run left no
    // trace in the picture.
    EXPECT_EQ(Tag(window->Session().Current()), "a.png | Reduce(4,1,0,0)");
}

TEST_F(EdtColors1Test, RestoreSetsEverySliderBackAndShowsTheOriginal)
{
    EdtColors1* window = Open<EdtColors1>();
    window->Slider(u"Contrast:")->setValue(200);
    window->Slider(u"Gamma:")->setValue(150);
    window->Slider(u"Half Tone:")->setValue(20);
    window->InvertBtn->click();
    ops_.Calls.clear();

    window->RestoreBtn->click();
    // Each slider that is off its start runs its handler as it is reset; those already there emit
    // nothing. Contrast goes first, with gamma still pending at 150, then gamma is rebuilt alone
    // at 100. Half tone runs twice, once for the current picture and once for the base, which had
    // parted. None of this lasts, as the original is put back at the end.
    EXPECT_EQ(ops_.Calls, QStringList({"Contrast(0)", "Gamma(150)", "Gamma(100)", "Halftone(0,0,0)",
                                       "Halftone(0,0,0)"}));
    for (QScrollBar* slider :
         {window->Slider(u"Contrast:"), window->Slider(u"Brightness:"),
          window->Slider(u"Half Tone:"), window->Slider(u"Histogram Contrast:"),
          window->Slider(u"Hue:"), window->Slider(u"Saturation:")})
        EXPECT_EQ(slider->value(), 0);
    EXPECT_EQ(window->Slider(u"Gamma:")->value(), 100);
    EXPECT_EQ(window->Label3[0]->text(), "0");
    EXPECT_EQ(window->Label3[6]->text(), " 1");
    EXPECT_FALSE(window->AdjustmentPending(u"Contrast:") || window->AdjustmentPending(u"Gamma:"));
    EXPECT_EQ(Tag(window->Session().Current()), "a.png");
    EXPECT_EQ(Tag(window->Session().Snapshot()), "a.png");
    EXPECT_FALSE(window->ImageModified());
}

} // namespace
