/*
 * Checks the Find dialog and the table behind it, which maps an option to its file patterns and to
 * the filter that shows them. The first tests call the table and the choice function directly; the
 * others work the dialog's controls and read the outcome from the shared state. Opening turns
 * USEFIND_FLG off, OK stores option, patterns and filter and turns it on, and destroying the
 * dialog calls back to release the Find tool.
 */
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

#include "components/window/HelpWindow.h"
#include "finding/FindFle1.h"
#include "finding/FindOptions.h"
#include "shared/FileFilters.h"
#include "shared/SharedState.h"

namespace {

// sendEvent delivers the key before it returns and needs no keyboard focus, so results can be
// checked on the next line.
void PressKey(QWidget* widget, Qt::Key key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
}

void Type(QLineEdit* box, const QString& text)
{
    for (const QChar c : text) {
        // The key code is 0 because the line edit inserts the event's text, which lets any
        // character be typed without a key for it.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(box, &press);
    }
}

TEST(FindOptionsTest, EachOptionGivesItsPatternsAndTheFilterThatShowsThem)
{
    // Options 0 to 31 have the filter of the same number, as the loop below checks; after that
    // they part, with 32 giving filter 34 and 33 giving 35.
    const struct
    {
        int option;
        const char* patterns;
        int filter;
    } rows[] = {
        {0, "*.JPG;*.JPE;*.JPEG;*.CMP", 0},
        {1, "*.TIFF;*.TIF", 1},
        {7, "*.TIFF;*.JPG", 7},
        {28, "*.AVI;*.MPG;*.MPEG;*.MOV;*.MP2;*.ASF;*.ASX;*.WMV", 28},
        {29, "*.MP3;*.M3U;*.WMA", 29},
        {32,
         "*.TXT;*.RTF;*.INI;*.LOG;*.BAT;*.BAK;*.DOS;*.SYS;*.DOC;*.WPS;*.WDB;*.WRI;*.LST;*.HTM;"
         "*.HTML;*.SHTM;*.SHTML;*.ASP;*.URL;*.MSG",
         34},
        {33, "", 35},
    };
    for (const auto& row : rows) {
        const FindOption& option = FindOptions()[static_cast<size_t>(row.option)];
        EXPECT_EQ(option.Patterns, row.patterns) << row.option;
        EXPECT_EQ(option.Filter, row.filter) << row.option;
    }
    for (int i = 0; i <= 31; ++i)
        EXPECT_EQ(FindOptions()[static_cast<size_t>(i)].Filter, i);

    // Every picture type, with JPEG after JPE; FAX stands twice.
    const QStringList all = FindOptions()[31].Patterns.split(';');
    EXPECT_EQ(all.size(), 42);
    EXPECT_EQ(all.mid(0, 4), (QStringList{"*.JPG", "*.JPE", "*.JPEG", "*.CMP"}));
    EXPECT_EQ(all.count("*.FAX"), 2);
    EXPECT_EQ(all.last(), "*.AWD");
}

TEST(FindOptionsTest, OkTakesTypedTextOverTheOptionButNotASingleBlank)
{
    // Option 33 stands for typed text. One blank counts as nothing typed, so row 3 keeps its ICO
    // and CUR patterns, while two blanks already replace them. A null fileType means the long
    // pattern list of option 32, read from the table instead of being repeated.
    const struct
    {
        int selected;
        const char* typed;
        int option;
        const char* fileType;
        int filter;
    } rows[] = {
        {3, "*.xyz", 33, "*.xyz", 35},
        {3, "", 3, "*.ICO;*.CUR", 3},
        {3, " ", 3, "*.ICO;*.CUR", 3},
        {3, "  ", 33, "  ", 35},           // two blanks are typed text, kept as typed
        {5, " a.jpg ", 33, " a.jpg ", 35}, // blanks included
        {32, "", 32, nullptr, 34},
        {33, "", 33, "", 35}, // an empty pattern list: Find Next makes it *.JPG
    };
    for (const auto& row : rows) {
        const FindChoice choice = ChooseFindPatterns(row.selected, row.typed);
        EXPECT_EQ(choice.Option, row.option) << row.selected << " '" << row.typed << "'";
        EXPECT_EQ(choice.Filter, row.filter) << row.selected << " '" << row.typed << "'";
        const QString expected =
            row.fileType ? QString::fromLatin1(row.fileType) : FindOptions()[32].Patterns;
        EXPECT_EQ(choice.FileType, expected) << row.selected << " '" << row.typed << "'";
    }
}

class FindFle1Test : public ::testing::Test
{
protected:
    // The help test's handler refers to a list local to that test, so it must not outlive it.
    void TearDown() override { SetContextHelpHandler({}); }

    std::unique_ptr<FindFle1> Open()
    {
        auto dialog = std::make_unique<FindFle1>([this] {
            // The guard's value is noted at the moment of the call, since it is back to 0 by the
            // time a test could look at it.
            releases << State().ToolStateUpdating; // must not run the Find command again
        });
        dialog->show();
        return dialog;
    }

    QList<int> releases;
};

TEST_F(FindFle1Test, OpeningDisarmsTheSearchAndShowsTheLastChoice)
{
    State().FindOptionIndex = 5;
    auto dialog = Open();
    EXPECT_FALSE(State().USEFIND_FLG);
    EXPECT_TRUE(dialog->RDSELECT[5]->isChecked());
    EXPECT_EQ(dialog->SelectedOption, 5);
    EXPECT_TRUE(State().FindDialogOpen);
    EXPECT_EQ(dialog->windowTitle(), "Enter File to Locate");
    EXPECT_EQ(dialog->RDSELECT[32]->text(), "Text Files (TXT,HTML, etc.)");
    EXPECT_EQ(dialog->Text1->toolTip(), "Enter File or Global Variable to Locate");

    // Closing it puts the Find tool up, under the guard, once.
    dialog.reset();
    // One entry shows that the callback ran once, and -1 that the guard was set during it.
    EXPECT_EQ(releases, QList<int>{-1});
    EXPECT_EQ(State().ToolStateUpdating, 0);
    EXPECT_FALSE(State().FindDialogOpen);

    State().FindOptionIndex = 40; // not an option: the first one
    dialog = Open();
    EXPECT_TRUE(dialog->RDSELECT[0]->isChecked());
    // The bad index is corrected in the shared state too, not just on screen.
    EXPECT_EQ(State().FindOptionIndex, 0);
}

TEST_F(FindFle1Test, EnterInTheTextBoxRunsOkOnceWithTheTypedPatterns)
{
    auto dialog = Open();
    int accepted = 0;
    QObject::connect(dialog.get(), &QDialog::accepted, [&accepted] { ++accepted; });
    // An option is chosen first to show that the typed patterns win over it.
    dialog->RDSELECT[3]->click();
    Type(dialog->Text1, "*.xyz");
    PressKey(dialog->Text1, Qt::Key_Return);
    // A second Enter, now to the dialog itself, must not accept again; the buttons checked below
    // are already disabled by then.
    PressKey(dialog.get(), Qt::Key_Enter);

    EXPECT_EQ(accepted, 1);
    EXPECT_EQ(State().FILE_TYPE, "*.xyz");
    EXPECT_EQ(State().FindOptionIndex, 33);
    EXPECT_EQ(State().FindFileType, 35);
    EXPECT_TRUE(State().USEFIND_FLG);
    EXPECT_FALSE(dialog->OKBtn->isEnabled());
    EXPECT_FALSE(dialog->CancelBtn->isEnabled());

    // Opened again: the typed option is chosen, the box is empty.
    dialog = Open();
    EXPECT_TRUE(dialog->RDSELECT[33]->isChecked());
    EXPECT_EQ(dialog->Text1->text(), "");
}

TEST_F(FindFle1Test, ChoosingAnOptionHandsOverItsPatternsAndFilter)
{
    auto dialog = Open();
    dialog->RDSELECT[32]->click();
    dialog->OKBtn->click();
    EXPECT_EQ(State().FindOptionIndex, 32);
    EXPECT_EQ(State().FindFileType, 34);
    EXPECT_EQ(State().FILE_TYPE, FindOptions()[32].Patterns);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
}

TEST_F(FindFle1Test, CancelAndTheCloseBoxChangeNothing)
{
    State().FILE_TYPE = "*.PNG";
    State().FindOptionIndex = 15;
    State().FindFileType = 15;
    for (const bool closeBox : {false, true}) {
        auto dialog = Open();
        // The option and the text are changed first, so that leaving the dialog has something to
        // throw away.
        dialog->RDSELECT[2]->click();
        Type(dialog->Text1, "*.abc");
        if (closeBox)
            dialog->close();
        else
            dialog->CancelBtn->click();
        EXPECT_EQ(dialog->result(), QDialog::Rejected);
        // Still off from opening the dialog: neither way out turns it on again, unlike OK.
        EXPECT_FALSE(State().USEFIND_FLG) << closeBox;
        EXPECT_EQ(State().FILE_TYPE, "*.PNG");
        EXPECT_EQ(State().FindOptionIndex, 15);
        EXPECT_EQ(State().FindFileType, 15);
    }
}

TEST_F(FindFle1Test, HelpOpensTheMainHelp)
{
    QList<int> contexts;
    SetContextHelpHandler([&contexts](int context) { contexts << context; });
    auto dialog = Open();
    dialog->HelpBtn->click();
    EXPECT_EQ(contexts, QList<int>{0});
    // Help leaves the dialog open, so the choice can go on afterwards.
    EXPECT_TRUE(dialog->isVisible());
}

} // namespace
