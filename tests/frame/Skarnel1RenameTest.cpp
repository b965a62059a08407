// After File > Rename File the main window follows the file to its new
// name: the caption, the current file, the list of pictures viewed, the
// history window and the View menu's entry; the commands that act on the
// current file then find it.

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "MainWindowStart.h"
#include "components/window/Toolbar.h"
#include "fakes/ScriptedModalDialogs.h"
#include "finding/Select1.h"
#include "frame/CommandDispatcher.h"
#include "frame/CommandTable.h"
#include "frame/Skarnel1.h"
#include "pictures/PicturesPart.h"
#include "pictures/Rename1.h"
#include "shared/SharedState.h"
#include "support/EventLoopHelpers.h"

namespace {

class Skarnel1RenameTest : public MainWindowTest
{};

} // namespace

TEST_F(Skarnel1RenameTest, TheWindowFollowsTheRenamedFileAndDeleteThenFindsIt)
{
    QTemporaryDir files;
    const QString folder = files.path();
    const QString lily = SavePlainPicture(folder, QStringLiteral("lily.png"), {40, 30}, Qt::red);
    const QString calla = SavePlainPicture(folder, QStringLiteral("calla.png"), {40, 30}, Qt::blue);
    ASSERT_FALSE(lily.isEmpty() || calla.isEmpty());
    ActivateWindow();
    messages.Clear();
    CommandDispatcher& dispatcher = window->Dispatcher();
    window->Services.Frame.DisplayFile(lily);
    window->Services.Frame.DisplayFile(calla);
    // The history window was opened and names both files.
    dispatcher.ToolBarComp1_ToolClick(QStringLiteral("ID_Select"));
    Select1* history = window->findChild<Select1*>();
    ASSERT_NE(history, nullptr);
    ASSERT_EQ(history->Entries(), (QStringList{lily, calla}));

    ScriptedModalDialogs modal;
    modal.Then([](QDialog& dialog) {
        auto& rename = static_cast<Rename1&>(dialog);
        rename.Text1_1->setText(QStringLiteral("arum"));
        rename.OKBtn_Click();
    });
    dispatcher.ToolBarComp1_ToolClick(QStringLiteral("ID_mnuRenameFile"));
    const QString arum = QDir(folder).filePath(QStringLiteral("arum.PNG"));
    ASSERT_TRUE(QFile::exists(arum));
    EXPECT_EQ(messages.Texts().last(), QStringLiteral("File Rename Successful"));

    const SharedState& state = State();
    EXPECT_EQ(state.CurrentFile, arum);
    EXPECT_EQ(state.LoadedPictureFile, arum);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Lumivex 2.0 - ") + arum);
    EXPECT_EQ(window->Services.List3.Entries, (QStringList{lily, arum}));
    EXPECT_EQ(window->Services.List3.SelectedEntry(), arum);
    EXPECT_EQ(history->Entries(), (QStringList{lily, arum}));
    EXPECT_FALSE(window->ToolBarComp1->HasTool(calla));
    EXPECT_TRUE(window->ToolBarComp1->MenuEntries(kViewMenuId).contains(arum));

    // Back and Forward, the recent-file entry and Delete reach the new name.
    window->Services.Pictures.ShowPreviousPicture();
    ASSERT_TRUE(WaitFor([&] { return state.CurrentFile == lily; }));
    window->Services.Pictures.ShowNextPicture();
    ASSERT_TRUE(WaitFor([&] { return state.CurrentFile == arum; }));
    const qsizetype before = messages.Texts().size();
    messages.Answer(MessageAnswer::No);
    dispatcher.ToolBarComp1_ToolClick(QStringLiteral("ID_mnuDeleteFile"));
    ASSERT_EQ(messages.Texts().size(), before + 1);
    EXPECT_EQ(messages.Texts().last(),
              QStringLiteral("Do you want to Move this File to the Trash - ") + arum +
                  QStringLiteral(" ?"));
}
