/*
 * Checks the quick tips window against a real tip file in a temporary folder. The fixture points
 * the shared program folder there, and a test that wants tips writes its file before building the
 * window, because the window loads its tips during construction. Most of the checks build the
 * window directly, while the start-up choice is tested through ShowQuickTips, which hands out one
 * instance and tracks it in the shared state. The scripted messages record what is reported, so a
 * silent load can be told from a failed one.
 */
#include <QCheckBox>
#include <QCoreApplication>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "fakes/ScriptedMessages.h"
#include "frame/QuikTip1.h"
#include "shared/ColorValues.h"
#include "shared/SharedState.h"

namespace {

class QuikTip1Test : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so no test goes on without a
        // usable folder.
        ASSERT_TRUE(dir_.isValid());
        State().ProgramFolder = dir_.path();
    }
    // Runs after failed tests too, and after tests that never called ShowQuickTips, so the call
    // has to cope with no window being open.
    void TearDown() override { CloseQuickTips(); }

    // The file is opened without QIODevice::Text, so the line ends reach the disk exactly as a
    // test spells them. QFile closes on return, so the content is complete before a window reads
    // it.
    void WriteTips(const QByteArray& bytes, const QString& name = QStringLiteral("TIPHELP.TXT"))
    {
        QFile file(dir_.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    QTemporaryDir dir_;
    ScriptedMessages messages_;
};

} // namespace

TEST_F(QuikTip1Test, AOneLineFileShowsThatTipEveryTime)
{
    WriteTips("Press F1 for help.\r\n");
    QuikTip1 tips;
    EXPECT_EQ(tips.TipTexts, QStringList{"Press F1 for help."});
    EXPECT_EQ(tips.lblTipText->text(), "Press F1 for help.");
    tips.NextTipBtn_Click();
    // TipIndex counts from 1. With a single tip the draw has only one possible result, so index
    // and text stay as they were.
    EXPECT_EQ(tips.TipIndex, 1);
    EXPECT_EQ(tips.lblTipText->text(), "Press F1 for help.");
    EXPECT_TRUE(messages_.Texts().isEmpty());
}

TEST_F(QuikTip1Test, EveryLineIsATipBlankOnesAndALastOneWithoutLineEndIncluded)
{
    // The name is found whatever its case.
    WriteTips("First tip\r\n\rThird tip", QStringLiteral("TipHelp.txt"));
    QuikTip1 tips;
    // A lone \r ends a line just as \r\n does: "First tip" ends at \r\n, the next \r closes an
    // empty line, and "Third tip" runs to the end of the file.
    EXPECT_EQ(tips.TipTexts, (QStringList{"First tip", "", "Third tip"}));
    QSet<int> drawn;
    // Enough clicks for every index to come up: with an even random draw, the chance of missing
    // one of three tips is about 3 * (2/3)^200.
    for (int i = 0; i < 200; ++i) {
        tips.NextTipBtn_Click();
        ASSERT_GE(tips.TipIndex, 1);
        ASSERT_LE(tips.TipIndex, 3);
        drawn.insert(tips.TipIndex);
        // The index is 1-based and the list 0-based, so index 3 shows TipTexts.at(2).
        EXPECT_EQ(tips.lblTipText->text(), tips.TipTexts.at(tips.TipIndex - 1));
    }
    EXPECT_EQ(drawn.size(), 3);
}

TEST_F(QuikTip1Test, AMissingFileIsReportedAndExplained)
{
    // No file was written, so the load in the constructor fails: it reports once and puts the
    // instructions where the tip would be.
    QuikTip1 tips;
    EXPECT_EQ(messages_.Texts(), QStringList{"       Error Loading Quick Tips File"});
    EXPECT_EQ(tips.lblTipText->text(),
              "That the TIPHELP.TXT file was not found? \r\n\r\nCreate a text file named "
              "TIPHELP.TXT using NotePad with 1 tip per line. Then place it in the same "
              "directory as the application. ");
    // Next Tip changes nothing.
    tips.NextTipBtn_Click();
    EXPECT_TRUE(tips.lblTipText->text().startsWith("That the TIPHELP.TXT"));

    messages_.Clear();
    // An empty path fails in the same way, but its message differs in the leading spaces, so the
    // exact text tells the two cases apart.
    EXPECT_FALSE(tips.LoadTips(QString()));
    EXPECT_EQ(messages_.Texts(), QStringList{"         Error Loading Quick Tips File"});
}

TEST_F(QuikTip1Test, AnEmptyFileShowsNoTipAndNoMessage)
{
    WriteTips("");
    // An empty file still counts as loaded. It gives zero tips, not one blank tip, and the
    // explanation for a missing file must not appear.
    QuikTip1 tips;
    EXPECT_TRUE(tips.TipTexts.isEmpty());
    EXPECT_TRUE(tips.lblTipText->text().isEmpty());
    EXPECT_TRUE(messages_.Texts().isEmpty());
}

TEST_F(QuikTip1Test, OnlyOKStoresTheStartupChoice)
{
    WriteTips("A tip\r\n");
    State().Options.ShowTipsAtStartup = true;
    {
        // The window deletes itself after closing. QPointer turns null at that moment, where a
        // plain pointer would dangle.
        QPointer<QuikTip1> tips = ShowQuickTips();
        EXPECT_TRUE(State().QuickTipsOpen);
        // The box shows the opposite of the option: with the option on it opens unticked, and
        // ticking it before OK stores false.
        EXPECT_FALSE(tips->chkLoadTipsAtStartup->isChecked());
        tips->chkLoadTipsAtStartup->setChecked(true);
        tips->OKBtn_Click();
        // No event loop runs here, so the posted deletion has to be delivered by hand. A null
        // receiver means the events of all objects.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(tips.isNull()); // unloaded
    }
    EXPECT_FALSE(State().Options.ShowTipsAtStartup);
    EXPECT_FALSE(State().QuickTipsOpen);

    // From the Help menu with the option off: the box is ticked, and
    // closing without OK keeps the option whatever the box says.
    QPointer<QuikTip1> tips = ShowQuickTips();
    EXPECT_TRUE(tips->chkLoadTipsAtStartup->isChecked());
    EXPECT_EQ(ShowQuickTips(), tips.data()); // one instance
    tips->chkLoadTipsAtStartup->setChecked(false);
    tips->close();
    // The flag is cleared by the closing itself, before the deletion is delivered.
    EXPECT_FALSE(State().QuickTipsOpen);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(tips.isNull());
    EXPECT_FALSE(State().Options.ShowTipsAtStartup);
}

TEST_F(QuikTip1Test, ActivationPaintsTheTipAreaWithTheTipsPair)
{
    WriteTips("A tip\r\n");
    // Three different values, so a widget painted from the wrong setting fails its check.
    State().Colors.TipBackColor = 0x010203;
    State().Colors.TipTextColor = 0x040506;
    State().Colors.SelectionBackColor = 0x070809;
    State().Options.BoldWindowFonts = true;
    QuikTip1 tips;
    tips.Form_Activate();
    // The expectation uses the same conversion as the window's setting, so this test fixes which
    // colour is used, not the channel order of the number.
    EXPECT_EQ(tips.Picture1->palette().color(QPalette::Window), ToQColor(0x010203));
    EXPECT_EQ(tips.lblTipText->palette().color(QPalette::WindowText), ToQColor(0x040506));
    // The frame and the check box take the selection background, not the tip pair.
    EXPECT_EQ(tips.Frame1->palette().color(QPalette::Window), ToQColor(0x070809));
    EXPECT_EQ(tips.chkLoadTipsAtStartup->palette().color(QPalette::Window), ToQColor(0x070809));
    EXPECT_TRUE(tips.lblTipText->font().bold());
    EXPECT_TRUE(tips.OKBtn->font().bold());
}
