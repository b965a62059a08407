/*
 * Builds the whole main window over temporary folders and follows the history window and the
 * favourite list windows through it. Files go in through Services.Frame.DisplayFile, tool clicks
 * through the Dispatcher, and the results are read from the HistoryAndFavorites object found among
 * the window's children and from the flags in State(). Form_Load has to run before any of this.
 * Message boxes get their answers from ScriptedMessages, so an answer must be queued before the
 * step that asks.
 */
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "components/files/ShellFileList.h"
#include "components/window/Toolbar.h"
#include "fakes/ScriptedMessages.h"
#include "finding/FindingPart.h"
#include "finding/HistoryAndFavorites.h"
#include "finding/SelFavorites1.h"
#include "finding/Select1.h"
#include "finding/SetFavList1.h"
#include "frame/CommandDispatcher.h"
#include "frame/Skarnel1.h"
#include "shared/SharedState.h"

// The history window and the favourite lists as the main window composes
// them: routing records every file shown, the tools open the windows, and
// closing the program asks about an unsaved list.
class HistoryAndFavoritesWiringTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const QDir dir(files_.path());
        QImage image(20, 20, QImage::Format_RGB32);
        image.fill(Qt::red);
        ASSERT_TRUE(image.save(dir.filePath("one.png")));
        // The two names differ only in the case of one letter, which lets the history test show
        // that they count as different files.
        ASSERT_TRUE(image.save(dir.filePath("One.png")));
    }

    QString File(const QString& name) const { return QDir(files_.path()).filePath(name); }

    // Each test makes its window as a local variable, so the window is destroyed before these
    // folders and the scripted messages are.
    QTemporaryDir programDir_;
    QTemporaryDir dataDir_;
    QTemporaryDir files_;
    ScriptedMessages messages_;
};

TEST_F(HistoryAndFavoritesWiringTest, FilesShownGoToTheHistoryAndTheToolsOpenTheWindows)
{
    Skarnel1 window({}, ProgramPlaces{programDir_.path(), dataDir_.path()});
    window.Form_Load();
    auto* windows = window.findChild<HistoryAndFavorites*>();
    ASSERT_NE(windows, nullptr);
    // There is no history window until a file is shown; the first DisplayFile below makes it.
    EXPECT_EQ(windows->History(), nullptr);

    for (const char* name : {"one.png", "one.png", "One.png"})
        window.Services.Frame.DisplayFile(File(name));
    ASSERT_NE(windows->History(), nullptr);
    EXPECT_TRUE(windows->History()->isHidden()); // loaded hidden
    // Three files were shown but two entries remain: the repeated one.png is not listed again,
    // while One.png gets an entry of its own.
    EXPECT_EQ(windows->History()->Entries(), (QStringList{File("one.png"), File("One.png")}));

    window.Dispatcher().ToolBarComp1_ToolClick("ID_Select");
    EXPECT_TRUE(windows->History()->isVisible());
    EXPECT_TRUE(State().HistoryWindowActive);

    window.Dispatcher().ToolBarComp1_ToolClick("ID_mnuSelectFavoriteList");
    ASSERT_NE(windows->Chooser(), nullptr);
    window.Dispatcher().ToolBarComp1_ToolClick("ID_mnuCreateandChangeFavoriteLists");
    ASSERT_NE(windows->Editor(), nullptr);
    EXPECT_TRUE(QDir(programDir_.path()).exists("FavoriteLists"));

    // The history closes for good: ID_Select is released, the list is lost.
    window.ToolBarComp1->SetState("ID_Select", 1);
    // The tool was set to 1 by hand just before, so the 0 read afterwards can only come from the
    // close.
    windows->History()->close();
    EXPECT_EQ(window.ToolBarComp1->State("ID_Select"), 0);
    EXPECT_EQ(windows->History(), nullptr);
    window.Services.Frame.DisplayFile(File("one.png"));
    // This is a new history window, so it holds the one file shown since the close and none of the
    // earlier entries.
    EXPECT_EQ(windows->History()->Entries(), QStringList{File("one.png")});
}

TEST_F(HistoryAndFavoritesWiringTest, ClosingTheProgramAsksAboutAnUnsavedList)
{
    Skarnel1 window({}, ProgramPlaces{programDir_.path(), dataDir_.path()});
    window.Form_Load();
    QDir(programDir_.path()).mkpath("FavoriteLists");
    QFile list(QDir(programDir_.path()).filePath("FavoriteLists/Trip.FLST"));
    ASSERT_TRUE(list.open(QIODevice::WriteOnly));
    // The list exists on disk with one entry before the editor opens, so the dropped file is a
    // change to a saved list.
    list.write("/old.jpg\r\n");
    list.close();
    window.Services.Finding.ShowFavoriteListEditor();
    auto* windows = window.findChild<HistoryAndFavorites*>();
    SetFavList1* editor = windows->Editor();
    ASSERT_NE(editor, nullptr);
    editor->Form_Activate();
    editor->DropPaths({File("one.png")});
    ASSERT_TRUE(editor->ListDirty);

    messages_.Clear();
    messages_.Answer(MessageAnswer::Cancel);
    // A new QCloseEvent starts out accepted, so finding it not accepted shows that Cancel made the
    // window refuse to close. The editor must still be open with its change, as the second attempt
    // saves it.
    QCloseEvent cancelled;
    QCoreApplication::sendEvent(&window, &cancelled);
    EXPECT_FALSE(cancelled.isAccepted());
    EXPECT_TRUE(State().FavoriteListWindowOpen);

    messages_.Answer(MessageAnswer::Yes);
    QCloseEvent saved;
    QCoreApplication::sendEvent(&window, &saved);
    EXPECT_TRUE(saved.isAccepted());
    EXPECT_FALSE(State().FavoriteListWindowOpen);
    EXPECT_TRUE(list.open(QIODevice::ReadOnly));
    // Yes writes the list before the close goes through: the old entry stays first and the dropped
    // path follows, each ended by CR LF.
    EXPECT_EQ(list.readAll(), "/old.jpg\r\n" + File("one.png").toUtf8() + "\r\n");
}

TEST_F(HistoryAndFavoritesWiringTest, TheChoosersOkMovesTheFindTabToTheEntrysFolder)
{
    Skarnel1 window({}, ProgramPlaces{programDir_.path(), dataDir_.path()});
    window.Form_Load();
    QDir(programDir_.path()).mkpath("FavoriteLists");
    QFile list(QDir(programDir_.path()).filePath("FavoriteLists/Trip.FLST"));
    ASSERT_TRUE(list.open(QIODevice::WriteOnly));
    list.write(File("one.png").toUtf8() + "\r\n");
    list.close();

    window.Services.Finding.ShowFavoriteChooser();
    SelFavorites1* chooser = window.findChild<HistoryAndFavorites*>()->Chooser();
    ASSERT_NE(chooser, nullptr);
    // No entry is picked first: the folder holds one list with one entry, and OK is expected to
    // act on that one.
    chooser->OKBtn_Click();
    EXPECT_EQ(window.Finding().PTxShList1->CurrentFolder(), files_.path());
    EXPECT_FALSE(State().FavoriteChooserOpen);
}
