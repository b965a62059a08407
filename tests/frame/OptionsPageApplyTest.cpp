// Apply and Cancel of the Tools tab, which act on the colour page and the
// options page together.

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QLocale>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "fakes/ScriptedColorDialogs.h"
#include "fakes/ScriptedMessages.h"
#include "frame/ColorPage.h"
#include "frame/ColorsFile.h"
#include "frame/OptionsFile.h"
#include "frame/ToolsTabPage.h"
#include "shared/SharedState.h"
#include "support/FileTestHelpers.h"

namespace {

// Sets up a Tools tab whose files live in a temporary folder and whose repaint hook just counts.
// SetUp fixes the locale and the conversion factors before the pages are filled, because the size
// boxes get their text from both.
class ToolsTabApplyTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        QLocale::setDefault(QLocale::c());
        optionsPath_ = dir_.filePath(QStringLiteral("Options.INI"));
        colorsPath_ = dir_.filePath(QStringLiteral("Colors.INI"));
        SetDefaultOptions(State().Options, dir_.path());
        // 115 pixels x 15 / 761.964 gives 2.26 cm of width and 115 x 15 / 710.374 gives 2.43 cm of
        // height, the texts the size boxes then show.
        tab_.Options->SetThumbCmFactors(1.4 * 544.26, 1.4 * 507.41);
        ToolsTabPage::Hooks hooks;
        // The path hooks read the members when they are called, not when they are set, so a test
        // can redirect later writes by assigning optionsPath_ or colorsPath_.
        hooks.OptionsFilePath = [this] { return optionsPath_; };
        hooks.ColorsFilePath = [this] { return colorsPath_; };
        hooks.ApplyWindowColors = [this] { ++repaints_; };
        tab_.SetHooks(hooks);
        tab_.ShowSettingsOnPages();
    }
    void TearDown() override { QLocale::setDefault(QLocale::system()); }

    OptionsRecord ReadOptionsBack()
    {
        // Starts from defaults for an empty folder instead of a copy of State().Options, so a
        // value that never reached the file can show up as a difference.
        OptionsRecord read;
        SetDefaultOptions(read, QString());
        ReadOptionsFile(read, optionsPath_);
        return read;
    }
    ColorScheme ReadColorsBack()
    {
        ColorScheme read;
        ReadColorsFile(read, colorsPath_);
        return read;
    }

    QTemporaryDir dir_;
    QString optionsPath_;
    QString colorsPath_;
    ToolsTabPage tab_;
    int repaints_ = 0;
};

} // namespace

TEST_F(ToolsTabApplyTest, ApplyTakesBothPagesWritesBothFilesAndRepaints)
{
    ScriptedMessages messages;
    ScriptedColorDialogs dialogs;
    dialogs.Answer(QColor(0x11, 0x22, 0x33));
    tab_.Colors->Text3_DblClick(3); // Selection Window background
    tab_.Options->CHKBOLD->setChecked(true);
    tab_.Options->Text4[2]->setText("8000");

    tab_.OptApplyBtn_Click();

    EXPECT_TRUE(messages.Texts().isEmpty());
    // Colours are held with red in the low byte: 0x11 + 0x22 x 256 + 0x33 x 65536 is 0x332211.
    EXPECT_EQ(State().Colors.SelectionBackColor, 0x332211);
    EXPECT_TRUE(State().Options.BoldWindowFonts);
    EXPECT_EQ(State().Options.InitialSearchCount, 8000);
    EXPECT_EQ(ReadColorsBack(), State().Colors);
    EXPECT_EQ(ReadOptionsBack(), State().Options);
    EXPECT_EQ(repaints_, 1);
}

TEST_F(ToolsTabApplyTest, ApplyWithoutChangesStoresTheValuesAsTheyWere)
{
    ScriptedMessages messages;
    const OptionsRecord before = State().Options;
    tab_.OptApplyBtn_Click();
    // A second Apply would expose drift: read back from its text, 2.26 cm is 114.8 pixels, cut to
    // 114, so an unchanged box must leave the stored 115 alone.
    tab_.OptApplyBtn_Click();
    EXPECT_EQ(State().Options, before);
    EXPECT_EQ(ReadOptionsBack().ThumbWidthPixels, 115);
    EXPECT_EQ(ReadOptionsBack().ThumbHeightPixels, 115);
    EXPECT_EQ(ReadColorsBack(), ColorScheme{});
}

TEST_F(ToolsTabApplyTest, RefusedOptionsStillStoreTheColours)
{
    ScriptedMessages messages;
    ScriptedColorDialogs dialogs;
    dialogs.Answer(QColor(Qt::blue));
    tab_.Colors->Text3_DblClick(18); // List Boxes text
    // 499 is one below the lowest count accepted, so the options are refused as a whole: the valid
    // CHKBOLD change is not taken either.
    tab_.Options->Text4[3]->setText("499");
    tab_.Options->CHKBOLD->setChecked(true);

    tab_.OptApplyBtn_Click();

    EXPECT_EQ(messages.Texts(),
              QStringList{"Enter a Number between 500 and 2500 of Files to Search Next"});
    EXPECT_EQ(State().Colors.ListTextColor, 0xFF0000);
    EXPECT_EQ(ReadColorsBack().ListTextColor, 0xFF0000);
    EXPECT_FALSE(QFile::exists(optionsPath_));
    EXPECT_FALSE(State().Options.BoldWindowFonts);
    EXPECT_EQ(repaints_, 0);

    // Cancel then shows the record: the colour taken, the options not.
    tab_.OptCancelBtn_Click();
    EXPECT_EQ(tab_.Colors->Text3(18)->Color(), 0xFF0000);
    EXPECT_EQ(tab_.Options->Text4[3]->text(), "500");
    EXPECT_FALSE(tab_.Options->CHKBOLD->isChecked());
}

TEST_F(ToolsTabApplyTest, CancelPutsBothPagesBackAndWritesNothing)
{
    ScriptedColorDialogs dialogs;
    dialogs.Answer(QColor(Qt::green));
    tab_.Colors->Text3_DblClick(0);
    tab_.Options->CHKAUTOPICT->setChecked(false);
    tab_.Options->Text4[0]->setText("5");

    tab_.OptCancelBtn_Click();

    EXPECT_EQ(tab_.Colors->Text3(0)->Color(), State().Colors.ServiceBackColor);
    EXPECT_TRUE(tab_.Options->CHKAUTOPICT->isChecked());
    EXPECT_EQ(tab_.Options->Text4[0]->text(), "2.43");
    EXPECT_FALSE(QFile::exists(optionsPath_));
    EXPECT_FALSE(QFile::exists(colorsPath_));
}

TEST_F(ToolsTabApplyTest, AFailedWriteIsReportedAndThePageKeepsTheEdits)
{
    // Both files already hold the defaults; then their folder goes away.
    {
        // Its own block ends this recorder before the next one is made, so the two messages
        // counted below come from the failing Apply alone.
        ScriptedMessages quiet;
        tab_.OptApplyBtn_Click();
    }
    const QByteArray oldColors = ReadBack(colorsPath_);
    // The files written above stay in place; the hooks now return paths in a subfolder that is
    // never created, so opening either file fails.
    optionsPath_ = dir_.filePath(QStringLiteral("gone/Options.INI"));
    colorsPath_ = dir_.filePath(QStringLiteral("gone/Colors.INI"));

    ScriptedMessages messages;
    ScriptedColorDialogs dialogs;
    dialogs.Answer(QColor(Qt::yellow));
    tab_.Colors->Text3_DblClick(2);
    tab_.Options->Text4[2]->setText("9000");
    tab_.OptApplyBtn_Click();

    // One message for each file: a failure of one write does not keep the other from being tried.
    ASSERT_EQ(messages.Texts().size(), 2);
    EXPECT_TRUE(messages.Texts().at(0).startsWith("Error: 76 - "));
    EXPECT_TRUE(messages.Texts().at(1).startsWith("Error: 76 - "));
    EXPECT_EQ(tab_.Colors->Text3(2)->Color(), 0x00FFFF);
    EXPECT_EQ(tab_.Options->Text4[2]->text(), "9000");
    EXPECT_EQ(ReadBack(dir_.filePath(QStringLiteral("Colors.INI"))), oldColors);
}
