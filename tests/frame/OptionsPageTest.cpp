/*
 * Checks how the options page moves settings between State().Options and its controls.
 * ShowOptionsOnPage fills the controls from the record, ValidateOptions judges the four text boxes
 * and reports the first bad value, and ReadOptionsFromPage turns the controls back into the
 * record. Tests that read back show the record first, because a size box or slider left alone must
 * keep the stored value. The page reaches its surroundings through three hooks, which the fixture
 * answers from plain members. A last test covers LeadingNumber, which takes a number from the
 * start of a text.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QScrollBar>
#include <gtest/gtest.h>

#include "fakes/ScriptedMessages.h"
#include "frame/OptionsPage.h"
#include "shared/SharedState.h"

namespace {

// The factors of a 640 x 480 screen, on which 115 pixels show as 2.43 cm
// high and 2.26 cm wide.
constexpr double kFactorX = 9600 / 9600.0 * 1.4 * 544.26;
constexpr double kFactorY = 7200 / 7200.0 * 1.4 * 507.41;

const QString kBadSizes = QStringLiteral("Invalid Sizes for ThumbNail Images");
// The texts are compared whole, including the thousands commas that this message has and the next
// one lacks.
const QString kBadInitial =
    QStringLiteral("Enter a Number between 2,500 and 10,000 of Files to Initially Search");
const QString kBadNext =
    QStringLiteral("Enter a Number between 500 and 2500 of Files to Search Next");

class OptionsPageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QLocale::setDefault(QLocale::c());
        page_.SetThumbCmFactors(kFactorX, kFactorY);
        // Order matters in this list: whether the Tools tab is selected, then the receivers of the
        // music and the video loop setting.
        page_.SetHooks({[this] { return toolsTabSelected_; }, [this](bool on) { musicLoop_ = on; },
                        [this](bool on) { videoLoop_ = on; }});
    }
    void TearDown() override { QLocale::setDefault(QLocale::system()); }

    void Fill(const char* height, const char* width, const char* initial, const char* next)
    {
        page_.Text4[0]->setText(QString::fromLatin1(height));
        page_.Text4[1]->setText(QString::fromLatin1(width));
        page_.Text4[2]->setText(QString::fromLatin1(initial));
        page_.Text4[3]->setText(QString::fromLatin1(next));
    }

    OptionsPage page_;
    bool toolsTabSelected_ = true;
    bool musicLoop_ = false;
    bool videoLoop_ = false;
};

} // namespace

TEST_F(OptionsPageTest, ShowsTheRecordInItsControls)
{
    OptionsRecord& options = State().Options;
    options.MenuStyle = 1;
    options.MenuFontType = 3;
    options.LabelTextStyle = 4;
    options.BoldWindowFonts = true;
    options.AutoPlayMusic = false;
    options.MusicLoopOption = true;
    options.VideoLoopOption = false;
    options.DocumentsAsText = true;
    options.ThumbResolutionIndex = 7;
    options.InitialSearchCount = 7500;
    options.NextSearchCount = 1200;
    options.JpegQuality = 30;
    // Starts opposite to the option, so the false expected at the end proves that the hook was
    // called.
    videoLoop_ = true;

    page_.ShowOptionsOnPage();

    EXPECT_EQ(page_.CMBMENU->currentText(), "Windows 2000");
    EXPECT_EQ(page_.CMBMENUTYPE->currentText(), "Light Inset");
    EXPECT_EQ(page_.CMBFONTTYPE->currentText(), "Lowered Heavy");
    EXPECT_TRUE(page_.CHKBOLD->isChecked());
    EXPECT_FALSE(page_.CHKAUTOMUSIC->isChecked());
    EXPECT_TRUE(page_.CHKAUTOVIDEO->isChecked());
    EXPECT_TRUE(page_.CHKDOCUMENTTEXT->isChecked());
    EXPECT_TRUE(page_.CHKOPTMUSICLOOP->isChecked());
    EXPECT_EQ(page_.CMBTHUMBRESL->currentText(), "4 Bits/Bitmap");
    EXPECT_EQ(page_.Text4[0]->text(), "2.43");
    EXPECT_EQ(page_.Text4[1]->text(), "2.26");
    EXPECT_EQ(page_.Text4[2]->text(), "7500");
    EXPECT_EQ(page_.Text4[3]->text(), "1200");
    // The stored quality shows beside the slider, which stays where it was.
    EXPECT_EQ(page_.Label4[20]->text(), "30");
    EXPECT_EQ(page_.SCOPTJPEGQ->value(), 10);
    // The players' loop boxes follow the presets.
    EXPECT_TRUE(musicLoop_);
    EXPECT_FALSE(videoLoop_);
}

TEST_F(OptionsPageTest, AnIndexNoListHoldsLeavesThatListAlone)
{
    // Index 0 is chosen first so that a list left alone can be told from one cleared to -1. The
    // count of 3000 shows that the rest of the page is still filled.
    page_.CMBMENU->setCurrentIndex(0);
    State().Options.MenuStyle = 7;
    State().Options.InitialSearchCount = 3000;
    page_.ShowOptionsOnPage();
    EXPECT_EQ(page_.CMBMENU->currentIndex(), 0);
    EXPECT_EQ(page_.Text4[2]->text(), "3000");
}

TEST_F(OptionsPageTest, ValidationNamesTheFirstBadValue)
{
    struct Case
    {
        const char* Height;
        const char* Width;
        const char* Initial;
        const char* Next;
        QString Message; // empty: accepted
    };
    // Both ends of each range are accepted: 0.5 to 5.5 cm, 2500 to 10000 and 500 to 2500. Text
    // after a number is ignored, so "5000 files" passes, while an empty box, "nan" and a count too
    // large for an integer are refused. With several bad values, as in the last two rows, just the
    // first in the order sizes, initial count, next count is reported.
    const Case cases[] = {
        {"0.5", "5.5", "2500", "500", {}},
        {"2.43", "2.26", "10000", "2500", {}},
        {"2.43", "2.26", "5000 files", "500", {}},
        {"0.4", "2.26", "5000", "500", kBadSizes},
        {"2.43", "5.51", "5000", "500", kBadSizes},
        {"", "2.26", "5000", "500", kBadSizes},
        {"-3", "2.26", "5000", "500", kBadSizes},
        {"nan", "2.26", "5000", "500", kBadSizes},
        {"2.43", "2.26", "2499", "500", kBadInitial},
        {"2.43", "2.26", "10001", "500", kBadInitial},
        {"2.43", "2.26", "", "500", kBadInitial},
        {"2.43", "2.26", "99999999999999999999", "500", kBadInitial},
        {"2.43", "2.26", "5000", "499", kBadNext},
        {"2.43", "2.26", "5000", "2501", kBadNext},
        {"2.43", "2.26", "abc", "499", kBadInitial}, // stops at the first
        {"9", "2.26", "abc", "499", kBadSizes},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Height) + " " + c.Width + " " + c.Initial + " " + c.Next);
        // Made anew in each round, so Texts() holds the messages of this case alone and the
        // comparison also catches a second one.
        ScriptedMessages messages;
        Fill(c.Height, c.Width, c.Initial, c.Next);
        EXPECT_EQ(page_.ValidateOptions(), c.Message.isEmpty());
        EXPECT_EQ(messages.Texts(), c.Message.isEmpty() ? QStringList() : QStringList{c.Message});
    }
}

TEST_F(OptionsPageTest, FocusGoesToTheBadBoxOnlyWhenItsSubPageShows)
{
    page_.show();
    ScriptedMessages messages;

    // General showing: the message, no focus moves.
    Fill("0.4", "2.26", "5000", "500");
    // focusWidget() gives the child that last had setFocus called on it, so the check box serves
    // as a marker and the window need not be active.
    page_.CHKBOLD->setFocus();
    EXPECT_FALSE(page_.ValidateOptions());
    EXPECT_EQ(page_.focusWidget(), page_.CHKBOLD);

    // ThumbNails showing: the height box takes the focus, also for a bad
    // width.
    page_.OptThumbsBtn_Click();
    Fill("2.43", "9", "5000", "500");
    EXPECT_FALSE(page_.ValidateOptions());
    EXPECT_EQ(page_.focusWidget(), page_.Text4[0]);

    // ThumbNails, then Search: a bad size moves no focus.
    page_.OptSearchBtn_Click();
    page_.CHKBOLD->setFocus();
    EXPECT_FALSE(page_.ValidateOptions());
    EXPECT_EQ(page_.focusWidget(), page_.CHKBOLD);

    Fill("2.43", "2.26", "5000", "100");
    EXPECT_FALSE(page_.ValidateOptions());
    EXPECT_EQ(page_.focusWidget(), page_.Text4[3]);

    // Another tab selected: no focus moves.
    toolsTabSelected_ = false;
    page_.CHKBOLD->setFocus();
    // 100 is too low for the initial count and the Search page is still the one chosen, so
    // toolsTabSelected_ alone decides here.
    Fill("2.43", "2.26", "100", "500");
    EXPECT_FALSE(page_.ValidateOptions());
    EXPECT_EQ(page_.focusWidget(), page_.CHKBOLD);
    EXPECT_EQ(messages.Texts().size(), 5);
}

TEST_F(OptionsPageTest, SubPageButtonsShowOneFrameAndSetTheFlags)
{
    struct Case
    {
        void (OptionsPage::*Click)();
        int Shown;
        bool Search;
        bool Thumbs;
    };
    // General comes last because it already shows at the start; this way each click changes the
    // frame that shows.
    const Case cases[] = {
        {&OptionsPage::OptThumbsBtn_Click, 4, false, true},
        {&OptionsPage::OptSearchBtn_Click, 3, true, false},
        {&OptionsPage::OptGeneralsBtn_Click, 2, false, false},
    };
    // isHidden() tells the frame's own state. isVisible() would be false for all three, as the
    // page itself is never shown in this test.
    EXPECT_FALSE(page_.SSFrame1[2]->isHidden());
    EXPECT_TRUE(page_.SSFrame1[3]->isHidden());
    EXPECT_TRUE(page_.SSFrame1[4]->isHidden());
    for (const Case& c : cases) {
        (page_.*c.Click)();
        for (int frame = 2; frame <= 4; ++frame)
            EXPECT_EQ(page_.SSFrame1.at(static_cast<size_t>(frame))->isHidden(), frame != c.Shown);
        EXPECT_EQ(page_.SearchPageShown, c.Search);
        EXPECT_EQ(page_.ThumbsPageShown, c.Thumbs);
    }
}

TEST_F(OptionsPageTest, ReadingKeepsWhatTheUserDidNotChange)
{
    OptionsRecord& options = State().Options;
    options.JpegQuality = 30;
    page_.ShowOptionsOnPage();

    page_.ReadOptionsFromPage();
    // 2.26 cm would give back 114 pixels; the unchanged box keeps 115.
    EXPECT_EQ(options.ThumbWidthPixels, 115);
    EXPECT_EQ(options.ThumbHeightPixels, 115);
    // The slider stands at 10, so reading it without a user's move would replace the stored 30.
    EXPECT_EQ(options.JpegQuality, 30);
    page_.ReadOptionsFromPage();
    EXPECT_EQ(options.ThumbWidthPixels, 115);

    // What the user types is converted; one step of the slider replaces
    // the stored quality by the slider's.
    page_.Text4[1]->setText("3.00");
    page_.Text4[0]->setText("2");
    page_.SCOPTJPEGQ->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(page_.Label4[20]->text(), "11");
    page_.ReadOptionsFromPage();
    EXPECT_EQ(options.ThumbWidthPixels, 152); // 3 x 761.964 / 15 = 152.4
    EXPECT_EQ(options.ThumbHeightPixels, 94); // 2 x 710.374 / 15 = 94.7
    EXPECT_EQ(options.JpegQuality, 11);
}

TEST_F(OptionsPageTest, ReadsEveryControlIntoTheRecord)
{
    page_.ShowOptionsOnPage();
    page_.CMBMENU->setCurrentIndex(0);
    page_.CMBMENUTYPE->setCurrentIndex(2);
    page_.CMBFONTTYPE->setCurrentIndex(1);
    page_.CMBTHUMBRESL->setCurrentIndex(10);
    for (QWidget* box : page_.CheckBoxes())
        static_cast<QCheckBox*>(box)->toggle();
    page_.Text4[2]->setText("6000 or so");
    page_.Text4[3]->setText(" 700");

    page_.ReadOptionsFromPage();

    // Fields not assigned here keep the record's defaults, so the comparison also fails if reading
    // disturbs the thumbnail size or the JPEG quality.
    OptionsRecord expected;
    expected.LastFolder = State().Options.LastFolder;
    expected.MenuStyle = 0;
    expected.MenuFontType = 2;
    expected.LabelTextStyle = 1;
    expected.ThumbResolutionIndex = 10;
    expected.BoldWindowFonts = true;
    expected.AutoShowPictures = false;
    expected.AutoPlayVideo = false;
    expected.AutoPlayMusic = false;
    expected.MusicLoopOption = true;
    expected.VideoLoopOption = true;
    expected.ShowVideoListAtStartup = false;
    expected.SaveLastFolder = false;
    expected.DocumentsAsText = true;
    expected.InitialSearchCount = 6000;
    expected.NextSearchCount = 700;
    EXPECT_EQ(State().Options, expected);
    EXPECT_TRUE(musicLoop_);
    EXPECT_TRUE(videoLoop_);
}

TEST_F(OptionsPageTest, CentimetresUseTheRegionalNotation)
{
    // Replaces the C locale of SetUp before the page is filled, since the size texts are formed at
    // that moment.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    page_.ShowOptionsOnPage();
    EXPECT_EQ(page_.Text4[0]->text(), "2,43");
    page_.Text4[1]->setText("3,00");
    ScriptedMessages messages;
    EXPECT_TRUE(page_.ValidateOptions());
    page_.ReadOptionsFromPage();
    EXPECT_EQ(State().Options.ThumbWidthPixels, 152);
}

TEST(LeadingNumber, TakesTheNumberAtTheStartOfTheText)
{
    struct Case
    {
        const char* Text;
        const char* DecimalPoint;
        double Expected;
    };
    // An empty DecimalPoint reads whole numbers, so "2.5" stops at 2; with "." it gives 2.5. A
    // thousands comma is not skipped: "1,500" gives 1. Text without a number gives 0, not an
    // error, and 0 lies below what any of the four boxes accepts.
    const Case cases[] = {
        {"5000", "", 5000}, {"5000 files", "", 5000}, {"  42", "", 42}, {"abc", "", 0},
        {"", "", 0},        {"-12x", "", -12},        {"2.5", "", 2},   {"2.5", ".", 2.5},
        {"2,5", ",", 2.5},  {".5", ".", 0.5},         {"3.", ".", 3},   {"1,500", "", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        EXPECT_DOUBLE_EQ(
            LeadingNumber(QString::fromLatin1(c.Text), QString::fromLatin1(c.DecimalPoint)),
            c.Expected);
    }
}
