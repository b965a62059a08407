/*
 * Drives the slide-show commands through a real main window, with file dialogs and messages
 * scripted. Files go in through the AddFile service and must come out in the slide lists, both in
 * the part that owns them and on the Slide Show page. The run test starts a real modal show, so
 * its readings come from a timer that fires while the command is still blocked. The remaining
 * tests cover a cancelled file dialog and how the page takes over its folder, filter and help
 * context.
 */
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <QComboBox>
#include <QListWidget>
#include <QPushButton>

#include "MainWindowStart.h"
#include "components/files/ShellFileList.h"
#include "components/window/HelpWindow.h"
#include "components/window/TabStrip.h"
#include "components/window/Toolbar.h"
#include "fakes/ScriptedFileDialogs.h"
#include "fakes/ScriptedMessages.h"
#include "finding/FindingPart.h"
#include "frame/CommandDispatcher.h"
#include "frame/MainTabs.h"
#include "frame/Skarnel1.h"
#include "shared/FileFilters.h"
#include "shared/SharedState.h"
#include "slideshow/SLSRun1.h"
#include "slideshow/SlideShowPart.h"

namespace {

// The run test expects these off while a show plays and on again once it has ended.
const QStringList kSlideShowTools = {"ID_mnuRunSlideShow", "ID_mnuCreateSlideShow",
                                     "ID_mnuRunSlideShowonCurrentFolder"};

class SlideShowWiringTest : public MainWindowTest
{
protected:
    void SetUp() override
    {
        // A fatal failure in the base SetUp does not stop the caller by itself; the wrapper makes
        // it return here, before a window that may not exist is used.
        ASSERT_NO_FATAL_FAILURE(MainWindowTest::SetUp());
        messages.Clear(); // the first start's advice
    }
    // True when all the listed tools are enabled. False means that at least one is off, not that
    // all of them are.
    bool ToolsEnabled() const
    {
        for (const QString& id : kSlideShowTools)
            if (!window->ToolBarComp1->Enabled(id))
                return false;
        return true;
    }

    ScriptedFileDialogs dialogs;
};

} // namespace

TEST_F(SlideShowWiringTest, AddFileFillsTheSlideListsByType)
{
    ProgramServices& services = window->Services;
    // The service is a slot that the window has to fill; the test stops here if it is empty,
    // before calling it.
    ASSERT_TRUE(services.SlideShow.AddFile);
    // The upper-case extension must still count as a picture. The text file belongs to neither
    // list, which the exact comparisons below prove.
    services.SlideShow.AddFile("/p/Beach.JPG");
    services.SlideShow.AddFile("/m/Song.mp3");
    services.SlideShow.AddFile("/d/notes.txt");
    EXPECT_EQ(window->SlideShow().List7.Pictures, QStringList{"/p/Beach.JPG"});
    EXPECT_EQ(window->SlideShow().List7.Music, QStringList{"/m/Song.mp3"});
}

TEST_F(SlideShowWiringTest, RunOnCurrentFolderShowsItsPicturesFullScreenUntilStopped)
{
    QTemporaryDir folder;
    // Both pictures are the same green, so the colour check holds whichever slide comes first.
    for (const char* name : {"one.png", "two.png"}) {
        QImage picture(64, 48, QImage::Format_RGB32);
        picture.fill(Qt::green);
        ASSERT_TRUE(picture.save(QDir(folder.path()).filePath(name)));
    }
    ASSERT_TRUE(window->Finding().PTxShList1->SetCurrentFolder(folder.path()));

    // Filled in by the poll below while the show runs and checked after it. The starting values
    // are the failing ones, so a poll that never reaches the show fails the test.
    bool sawShow = false;
    bool toolsWhileRunning = true;
    bool folderFlagWhileRunning = false;
    QColor centre;
    QTimer poll;
    // Until the first slide holds; the limit only ends a show that never
    // gets there.
    QElapsedTimer waited;
    waited.start();
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* runner = qobject_cast<SLSRun1*>(QApplication::activeModalWidget());
        // The show's window or its runner may not be there yet; the next timeout tries again.
        if (!runner || !runner->Runner())
            return;
        const bool holding = runner->Runner()->CurrentPhase() == SlideShowRunner::Phase::Holding;
        if (!holding && waited.elapsed() < 60000)
            return;
        // False when the time limit ended the wait, so a show that never held a slide fails here
        // instead of hanging the test.
        sawShow = holding;
        toolsWhileRunning = ToolsEnabled();
        folderFlagWhileRunning = State().RunSlideShowOnFolder;
        const QImage& screen = runner->Runner()->Screen();
        centre = screen.pixelColor(screen.width() / 2, screen.height() / 2);
        // Shift+E ends the show, which lets the blocked command below return.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_E, Qt::ShiftModifier, "E");
        QApplication::sendEvent(runner, &press);
    });
    // Has to start before the command, which does not return until the show is over.
    poll.start(20);

    window->Dispatcher().ToolBarComp1_ToolClick("ID_mnuRunSlideShowonCurrentFolder");
    EXPECT_TRUE(sawShow);
    EXPECT_EQ(centre, QColor(Qt::green));
    EXPECT_FALSE(toolsWhileRunning);
    EXPECT_TRUE(folderFlagWhileRunning);
    // The folder flag belongs to the one run and must be cleared when it ends.
    EXPECT_FALSE(State().RunSlideShowOnFolder);
    EXPECT_TRUE(ToolsEnabled());
    EXPECT_TRUE(messages.Texts().isEmpty());
}

TEST_F(SlideShowWiringTest, RunSlideShowAsksForAFileAndACancelEndsAtOnce)
{
    // Scripted before the click, because the command asks for its file during the click.
    dialogs.Cancel();
    window->Dispatcher().ToolBarComp1_ToolClick("ID_mnuRunSlideShow");
    ASSERT_EQ(dialogs.OpenRequests().size(), 1);
    EXPECT_EQ(dialogs.OpenRequests()[0].Title, "Open File to Run Slide Show");
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(ToolsEnabled());
}

TEST_F(SlideShowWiringTest, TheSlideShowTabIsComposedAndFollowsTheFindFolder)
{
    SlideShowTab* tab = window->SlideShow().Page();
    ASSERT_TRUE(tab);
    // Tab numbers start at 1 and the panels at 0, hence the step down by one.
    EXPECT_TRUE(window->TabPanels[SlideTab - 1]->isAncestorOf(tab));

    // The history's and the chooser's AddFile show in the tab's lists.
    window->Services.SlideShow.AddFile("/p/a.jpg");
    window->Services.SlideShow.AddFile("/m/b.mp3");
    ASSERT_EQ(tab->List7[0]->count(), 1);
    EXPECT_EQ(tab->List7[0]->item(0)->text(), "/p/a.jpg");
    EXPECT_EQ(tab->List7[1]->count(), 1);

    // Entering the tab lists the Find tab's folder; the chooser's OK in
    // slide mode sets it directly.
    QTemporaryDir folder;
    ASSERT_TRUE(window->Finding().ChangeListFolder(folder.path()));
    window->TabStrip1->Select(SlideTab);
    EXPECT_EQ(tab->PTxShList2->CurrentFolder(), folder.path());
    window->Services.SlideShow.SetSlideListFolder(programDir.path());
    EXPECT_EQ(tab->PTxShList2->CurrentFolder(), programDir.path());

    // The filter box starts on the slide-show patterns.
    EXPECT_EQ(tab->CMBFILTER->currentIndex(), 33);
    EXPECT_EQ(tab->PTxShList2->FilterMaskText(), FileFilters().SlideFilterSpec);

    // Help opens context 26, the slide-show page.
    int context = -1;
    SetContextHelpHandler([&](int c) { context = c; });
    tab->SSHelpBtn->click();
    EXPECT_EQ(context, 26);
}
