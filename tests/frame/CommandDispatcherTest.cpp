/*
 * Clicks toolbar tools by identifier and checks which procedures of the program's parts the
 * dispatcher calls, in what order and with what shared state. The fixture fills the toolbar, and
 * RecordingParts puts a recording double into the service slots, so a click travels from the
 * identifier through CommandDispatcher to a line in Calls. Tests steer the outcome beforehand
 * through State(), the file lists, the selected tab and scripted answers. Most of them then
 * compare the joined calls, and also look at what a command must restore: the guard counter, the
 * flags and the mouse pointer.
 */
#include <QAction>
#include <QSet>
#include <QTemporaryDir>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>

#include "components/window/Toolbar.h"
#include <stdexcept>

#include "fakes/FakeMainWindow.h"
#include "fakes/ScriptedMessages.h"
#include "frame/CommandDispatcher.h"
#include "frame/CommandTable.h"
#include "frame/FilterTools.h"
#include "frame/RecentFiles.h"
#include "shared/FileFilters.h"
#include "shared/SharedState.h"
#include "support/LoggedWarnings.h"

namespace {

// Lists of calls print readably when they differ.
std::string Joined(const QStringList& calls)
{
    // An empty list gives an empty string, so a click that calls nothing compares equal to an
    // empty row.
    return calls.join(" | ").toStdString();
}

// Every slot of every part, and the main window, filled with a double that
// records its call, with its argument, and what the shared state looked like
// at that moment.
class RecordingParts
{
public:
    // Fills the slots with closures that hold this object's address, so it must stay where it is
    // for as long as a command can be clicked. Names without parentheses in Calls come from Proc;
    // entries with an argument or a state value have them, and the first test relies on that
    // difference.
    explicit RecordingParts(ProgramServices& services)
    {
        Window.OnSelectTab = [this](int tab) { Calls << QStringLiteral("SelectTab(%1)").arg(tab); };
        PictureServices& p = services.Pictures;
        p.LoadImage = Path("LoadImage");
        // SaveSucceeds is read when the call happens, so a test can switch between a working and a
        // failing save without filling the slot again.
        p.SaveFileAs = [this](const QString& path) {
            Calls << "SaveFileAs(" + path + ")";
            return SaveSucceeds;
        };
        p.ShowPreviousPicture = Proc("ShowPreviousPicture");
        p.ShowNextPicture = Proc("ShowNextPicture");
        p.ViewFitImage = Proc("ViewFitImage");
        p.ViewNormal = Proc("ViewNormal");
        p.ViewPan = Proc("ViewPan");
        p.ViewSnap = Proc("ViewSnap");
        p.ViewStretch = Proc("ViewStretch");
        p.ViewZoom = Proc("ViewZoom");
        p.ViewMagnify = Proc("ViewMagnify");
        p.ResetPicture = Proc("ResetPicture");
        p.ResizePicture = Proc("ResizePicture");
        p.RemoveRedEye = Proc("RemoveRedEye");
        p.AdjustBrightness = Proc("AdjustBrightness");
        p.AdjustContrast = Proc("AdjustContrast");
        p.ShowOpenFileDialog = Proc("ShowOpenFileDialog");
        p.CloseCurrentFile = Proc("CloseCurrentFile");
        p.ConvertFile = Path("ConvertFile");
        p.DeleteCurrentFile = Proc("DeleteCurrentFile");
        p.AcquireTwainPicture = Proc("AcquireTwainPicture");
        p.SelectTwainSource = Proc("SelectTwainSource");
        p.CreateNewFolder = Proc("CreateNewFolder");
        p.ResizeImage = Proc("ResizeImage");
        p.CheckInternetPictureTimeout = Proc("CheckInternetPictureTimeout");
        p.CopyPicture = Proc("CopyPicture");
        p.PrintPicture = Proc("PrintPicture");
        p.ShowProperties = Proc("ShowProperties");
        p.RenameFile = Proc("RenameFile");
        p.EditImage = Proc("EditImage");
        p.EditColors = Proc("EditColors");
        p.ShowPrinterSetup = Proc("ShowPrinterSetup");
        p.UnloadWindows = Proc("Pictures.UnloadWindows");

        MediaServices& m = services.Media;
        m.LoadMediaFile = Path("LoadMediaFile");
        m.StopCD = Proc("StopCD");
        m.LoadVideoPlayListNames = Proc("LoadVideoPlayListNames");
        m.LoadMusicPlayListNames = Proc("LoadMusicPlayListNames");
        m.MinVideoBtn_Click = Proc("MinVideoBtn_Click");
        // Player slots receive the index as a number, although the tests set
        // State().ActivePlayerIndex as text: "1" there is recorded as PlayBtn_Click(1).
        m.PlayBtn_Click = Player("PlayBtn_Click");
        m.PauseBtn_Click = Player("PauseBtn_Click");
        m.StopBtn_Click = Player("StopBtn_Click");
        m.ShowSoundControls = Proc("ShowSoundControls");
        m.ShowTracker = Proc("ShowTracker");
        m.ToggleStatusBar = Player("ToggleStatusBar");
        m.ListToggleBtn_Click = Proc("ListToggleBtn_Click");
        m.SaveModifiedPlayLists = Proc("SaveModifiedPlayLists");

        SlideShowServices& s = services.SlideShow;
        s.AddFile = Path("AddFile");
        s.ResetSlideShowSettings = Proc("ResetSlideShowSettings");
        s.LayoutSlideTab = Proc("LayoutSlideTab");
        s.SSFavoritesBtn_Click = Proc("SSFavoritesBtn_Click");
        // Notes the flag at the moment of the call, because the command turns it off again
        // afterwards and a later look would not show it.
        s.RunSlideShow = [this] {
            Calls << QStringLiteral("RunSlideShow(onFolder=%1)")
                         .arg(State().RunSlideShowOnFolder ? 1 : 0);
        };

        DocumentServices& d = services.Documents;
        d.AddToDocumentList = Path("AddToDocumentList");
        d.LoadDocument = Path("LoadDocument");
        d.LoadText = Path("LoadText");
        d.ShowPreviousDocument = Proc("ShowPreviousDocument");
        d.ShowNextDocument = Proc("ShowNextDocument");
        d.SaveCurrentDocument = Proc("SaveCurrentDocument");
        d.PrintCurrentDocument = Proc("PrintCurrentDocument");
        d.ShowDocumentProperties = Proc("ShowDocumentProperties");
        d.AddPageToInternetFavorites = Proc("AddPageToInternetFavorites");
        d.ShowVisitedPagesBand = Proc("ShowVisitedPagesBand");
        d.AddVisitedUrl = Path("AddVisitedUrl");
        d.NavigateTo = Path("NavigateTo");
        d.BrowserBack = Proc("BrowserBack");
        d.BrowserForward = Proc("BrowserForward");
        d.BrowserHome = Proc("BrowserHome");
        d.BrowserStop = Proc("BrowserStop");
        d.BrowserRefresh = Proc("BrowserRefresh");
        d.BrowserPrint = Proc("BrowserPrint");
        d.BrowserSaveAs = Proc("BrowserSaveAs");
        d.BrowserProperties = Proc("BrowserProperties");
        d.ShowPictureAddressWindow = Proc("ShowPictureAddressWindow");
        // The mode is recorded here to show that the command sets it before it opens the
        // favourites.
        d.ShowInternetFavorites = [this] {
            Calls << "ShowInternetFavorites(mode=" + State().FavoritesMode + ")";
        };
        d.CopyDocumentText = Proc("CopyDocumentText");
        d.UnloadWindows = Proc("Documents.UnloadWindows");

        FindingServices& f = services.Finding;
        f.FindFileRoutine = Proc("FindFileRoutine");
        f.FindNext = Proc("FindNext");
        f.ShowHistoryWindow = Proc("ShowHistoryWindow");
        f.CollapseFolderTree = Proc("CollapseFolderTree");
        f.GoUpOneFolder = Proc("GoUpOneFolder");
        f.ToggleThumbnails = Proc("ToggleThumbnails");
        f.ShowListLargeIcons = Proc("ShowListLargeIcons");
        f.ShowListSmallIcons = Proc("ShowListSmallIcons");
        f.ShowListIconList = Proc("ShowListIconList");
        f.ShowListDetails = Proc("ShowListDetails");
        f.SetFileListPattern = Path("SetFileListPattern");
        f.ShowFavoriteListDialog = Proc("ShowFavoriteListDialog");
        f.ShowFavoriteListEditor = Proc("ShowFavoriteListEditor");
        f.ShowFavoriteChooser = Proc("ShowFavoriteChooser");
        // Records the option as the callee sees it; the command has to turn it on before this
        // call.
        f.ChooseComputerName = [this] {
            Calls << QStringLiteral("ChooseComputerName(ask=%1)")
                         .arg(State().Options.AskComputerName ? 1 : 0);
        };
        f.UnloadWindows = Proc("Finding.UnloadWindows");

        FrameServices& fr = services.Frame;
        fr.DisplayFile = Path("DisplayFile");
        fr.OpenWithAssociatedProgram = Proc("OpenWithAssociatedProgram");
        fr.GoBackToPreviousTab = Proc("GoBackToPreviousTab");
        fr.UnloadMainWindow = Proc("UnloadMainWindow");
        fr.ShowHelpContents = Proc("ShowHelpContents");
        fr.ShowHelpSearch = Proc("ShowHelpSearch");
        fr.ShowMainWindowHelp = [this](int context) {
            Calls << QStringLiteral("ShowMainWindowHelp(%1)").arg(context);
        };
        fr.ShowQuickTips = Proc("ShowQuickTips");
        fr.ShowAbout = Proc("ShowAbout");
        fr.AddRecentViewMenuItem = Path("AddRecentViewMenuItem");
        fr.ClearViewedFiles = Proc("ClearViewedFiles");
        fr.SetToolStateAndRun = [this](const QString& id, int state) {
            Calls << QStringLiteral("SetToolStateAndRun(%1,%2)").arg(id).arg(state);
        };
    }

    // Runs while every recorded procedure runs, to look at what it sees.
    std::function<void()> During;
    // In the order of the calls, over all parts together. Tests clear it before a click whose
    // calls they compare.
    QStringList Calls;
    // What the SaveFileAs double returns; false plays a save that failed or was given up.
    bool SaveSucceeds = true;
    FakeMainWindow Window;
    // Another name for the fake window's own field, so that writing to it changes the tab the
    // dispatcher finds selected. It is declared after Window, which must exist before the
    // reference is bound.
    int& SelectedTab = Window.Selected;

private:
    // Records first and then runs During, so a test can look at the program from inside a command.
    // The doubles made by Path and Player, and those written out in the constructor, do not run
    // it. The name is captured by value because the double outlives this call.
    Procedure Proc(const QString& name)
    {
        return [this, name] {
            Calls << name;
            if (During)
                During();
        };
    }
    PathProcedure Path(const QString& name)
    {
        return [this, name](const QString& path) { Calls << name + "(" + path + ")"; };
    }
    PlayerProcedure Player(const QString& name)
    {
        return [this, name](int index) { Calls << QStringLiteral("%1(%2)").arg(name).arg(index); };
    }
};

// The order of the members matters: parts writes into services, and dispatcher takes toolbar,
// services and window, so they have to be constructed before it. In the reverse order of
// destruction the dispatcher goes first, before anything it was given.
class CommandDispatcherTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The dispatcher was constructed while the toolbar was still empty; the tools are added
        // only now and can be clicked all the same.
        BuildCommandTable(toolbar);
        AddFilterTools(toolbar, folder.path());
    }

    // Goes straight to the click handler, without a real toolbar event. SetToolStateAndRun is the
    // other way in, used by the tests that set a tool's state as well.
    void Click(const QString& id) { dispatcher.ToolBarComp1_ToolClick(id); }

    QTemporaryDir folder;
    ScriptedMessages messages;
    ToolBarComponent toolbar;
    // Changed by tests after the dispatcher was built. The dispatcher looks at the current
    // contents when a command runs, so replaced slots and new list selections take effect at the
    // next click.
    ProgramServices services;
    RecordingParts parts{services};
    QWidget window;
    CommandDispatcher dispatcher{toolbar, services, &window};
};

// One row per command of the table: the calls a click makes.
struct CommandRow
{
    const char* id;
    // Expected in this order. An empty list means that the click must reach no part at all.
    QStringList calls;
};

// The rows hold only for the state that the first test prepares before each click. ID_SaveImage,
// for example, expects /pics/b.jpg because List3 selects index 1, and ID_PlayBtn expects 1 because
// that is the active player. A new command of the dispatcher needs a row here, or that test
// reports it as missing.
const QList<CommandRow>& CommandRows()
{
    static const QList<CommandRow> rows = {
        // Find tab.
        {"ID_Find", {"FindFileRoutine"}},
        {"ID_FindNext", {"FindNext"}},
        {"ID_Select", {"ShowHistoryWindow"}},
        {"ID_Print", {"PrintPicture"}},
        {"ID_Collapse", {"CollapseFolderTree"}},
        {"ID_UpFolder", {"GoUpOneFolder"}},
        {"ID_ThumbNails", {"ToggleThumbnails"}},
        {"ID_Stop", {"ToggleThumbnails"}},
        {"ID_HelpOpen", {"ShowHelpContents"}},
        {"ID_LargeIcons", {"ShowListLargeIcons"}},
        {"ID_SmallIcons", {"ShowListSmallIcons"}},
        {"ID_ListIcons", {"ShowListIconList"}},
        {"ID_Details", {"ShowListDetails"}},
        // Pictures tab (no picture changed, List3 selects /pics/b.jpg).
        {"ID_Back", {"ShowPreviousPicture"}},
        {"ID_Forward", {"ShowNextPicture"}},
        {"ID_PrintImage", {"PrintPicture"}},
        {"ID_SaveImage", {"SaveFileAs(/pics/b.jpg)"}},
        {"ID_Resize", {"ResizePicture"}},
        {"ID_EditImage", {"EditImage"}},
        {"ID_EditColors", {"EditColors"}},
        {"ID_PicFavorites", {"ShowFavoriteListDialog"}},
        {"ID_HelpImage", {"ShowMainWindowHelp(0)"}},
        {"ID_ViewFitImage", {"ViewFitImage"}},
        {"ID_ViewMagnify", {"ViewMagnify"}},
        {"ID_ViewNormal", {"ViewNormal"}},
        {"ID_ViewPan", {"ViewPan"}},
        {"ID_ViewSnap", {"ViewSnap"}},
        {"ID_ViewStretch", {"ViewStretch"}},
        {"ID_ViewZoom", {"ViewZoom"}},
        // Players, with the music player active.
        {"ID_PlayBtn", {"PlayBtn_Click(1)"}},
        {"ID_Pause", {"PauseBtn_Click(1)"}},
        {"ID_StopVideo", {"StopBtn_Click(1)"}},
        {"ID_Sound", {"ShowSoundControls"}},
        {"ID_Tracker", {"ShowTracker"}},
        {"ID_Status", {"ToggleStatusBar(1)"}},
        {"ID_ListToggle", {"ListToggleBtn_Click"}},
        {"ID_PlayHelp", {"ShowMainWindowHelp(0)"}},
        // Documents tab.
        {"ID_TxtBack", {"ShowPreviousDocument"}},
        {"ID_TxtForward", {"ShowNextDocument"}},
        {"ID_TxtPrint", {"PrintCurrentDocument"}},
        {"ID_TxtSave", {"SaveCurrentDocument"}},
        {"ID_TxtProperties", {"ShowDocumentProperties"}},
        {"ID_TxtHelp", {"ShowMainWindowHelp(0)"}},
        // Internet tab (the address box holds "www.example.org").
        {"ID_IntBack", {"BrowserBack"}},
        {"ID_IntForward", {"BrowserForward"}},
        {"ID_IntHome", {"BrowserHome"}},
        {"ID_IntStop", {"BrowserStop"}},
        {"ID_IntRefresh", {"BrowserRefresh"}},
        {"ID_IntPrint", {"BrowserPrint"}},
        {"ID_IntSave", {"BrowserSaveAs"}},
        {"ID_IntProperties", {"BrowserProperties"}},
        {"ID_IntFavorites", {"ShowInternetFavorites(mode=)"}},
        {"ID_IntAddFavorite", {"AddPageToInternetFavorites"}},
        {"ID_IntVisited", {"ShowVisitedPagesBand"}},
        {"ID_IntURLEnter", {"NavigateTo(www.example.org)"}},
        {"ID_IntGo", {"NavigateTo(www.example.org)"}},
        {"ID_IntHelp", {"ShowMainWindowHelp(0)"}},
        // File menu (CurrentFile is /pics/current.jpg).
        {"ID_mnuOpenFile", {"ShowOpenFileDialog"}},
        {"ID_mnuOpenFilelnterent", {"ShowPictureAddressWindow"}},
        {"ID_mnuOpenOLE", {"OpenWithAssociatedProgram"}},
        {"ID_mnuCloseFile", {"CloseCurrentFile"}},
        {"ID_mnuSelectFiles", {"ShowHistoryWindow"}},
        {"ID_mnuSelectFavoriteList", {"ShowFavoriteChooser"}},
        {"ID_mnuCreateFavoriteList", {"ShowFavoriteListDialog"}},
        {"ID_mnuFileBackPrevious", {"GoBackToPreviousTab"}},
        {"ID_mnuFindFiles", {"FindFileRoutine"}},
        {"ID_mnuFindNextFolderwithFiles", {"FindNext"}},
        {"ID_mnuTwainAcquirePicture", {"AcquireTwainPicture"}},
        {"ID_mnuTwainSelectSource", {"SelectTwainSource"}},
        {"ID_mnuFileCreateNewFolder", {"CreateNewFolder"}},
        {"ID_mnuSaveFileAs", {"SaveFileAs(/pics/current.jpg)"}},
        {"ID_mnuRenameFile", {"RenameFile"}},
        {"ID_mnuDeleteFile", {"DeleteCurrentFile"}},
        {"ID_mnuConvertFiles", {"ConvertFile(/pics/current.jpg)"}},
        {"ID_mnuProperties", {"ShowProperties"}},
        {"ID_mnuPrintFiles", {"PrintPicture"}},
        {"ID_mnuSetUpPrinter", {"ShowPrinterSetup"}},
        {"ID_mnuExit", {"UnloadMainWindow"}},
        // Edit and View menus (the Find tab selected: nothing to copy).
        {"ID_mnuCopy", {}},
        {"ID_mnuImageReset", {"ResetPicture", "ResizeImage"}},
        {"ID_mnuRemoveRed-Eye", {"RemoveRedEye"}},
        {"ID_mnuBrightness", {"AdjustBrightness"}},
        {"ID_mnuContrast", {"AdjustContrast"}},
        {"ID_mnuCollapseExplorerTreeList", {"CollapseFolderTree"}},
        // Slide Show, Utilities and Help menus.
        {"ID_mnuRunSlideShow", {"RunSlideShow(onFolder=0)"}},
        {"ID_mnuCreateSlideShow", {"SelectTab(5)"}},
        {"ID_mnuRunSlideShowonCurrentFolder", {"RunSlideShow(onFolder=1)"}},
        {"ID_mnuCreateandChangeFavoriteLists", {"ShowFavoriteListEditor"}},
        {"ID_mnuSetColorsforSkarnel", {"SelectTab(8)"}},
        {"ID_mnuSetSkarnelOptions", {"SelectTab(8)"}},
        {"ID_mnuUtilitiesSetComputer", {"ChooseComputerName(ask=1)"}},
        {"ID_mnuHelpTableofContents", {"ShowHelpContents"}},
        {"ID_mnuHelpSearch", {"ShowHelpSearch"}},
        {"ID_mnuViewQuickTips", {"ShowQuickTips"}},
        {"ID_mnuHelpAbout", {"ShowAbout"}},
        // No command.
        {"ID_mnuFile", {}},
        {"ID_mnuView", {}},
        {"ID_mnuViewDropDownMenu", {}},
        {"ID_Separator", {}},
        {"ID_Separator2", {}},
        {"ID_Date", {}},
        {"ID_Time", {}},
        {"ID_FilterName", {}},
        {"ID_mnuPaste", {}},
        {"ID_mnuCut", {}},
        {"ID_ViewBtn", {}},
        {"ID_FilterBtn", {}},
        {"ID_ViewImage", {}},
    };
    return rows;
}

TEST_F(CommandDispatcherTest, EveryIdentifierOfTheTableMakesItsCallAndLeavesTheGuardOff)
{
    // Every command of the dispatcher has its row.
    QSet<QString> rowIds;
    // Checked in one direction only: each command needs a row, but a row need not be a command,
    // since menus, separators and the like are listed with no calls.
    for (const CommandRow& row : CommandRows())
        rowIds.insert(row.id);
    for (const QString& id : dispatcher.CommandIds())
        EXPECT_TRUE(rowIds.contains(id)) << "no row for " << id.toStdString();

    for (const CommandRow& row : CommandRows()) {
        SCOPED_TRACE(row.id);
        // Must come before the assignments below, which it would otherwise undo. Each row starts
        // from the same state, whatever the command before it changed.
        ResetSharedState();
        SharedState& state = State();
        state.ActivePlayerIndex = "1";
        state.CurrentFile = "/pics/current.jpg";
        // The next values are the opposite of what the commands should leave for their callee.
        // ID_IntFavorites must blank the mode, giving "mode=", and ID_mnuUtilitiesSetComputer must
        // turn the question on, giving "ask=1". With matching values here a command that set
        // nothing would pass.
        state.FavoritesMode = "A";
        state.Options.AskComputerName = false;
        services.List3 = {{"/pics/a.jpg", "/pics/b.jpg"}, 1};
        toolbar.SetComboText("ID_IntURLEnter", "www.example.org");
        parts.Calls.clear();
        // The previous row ended with the cross pointer, which would otherwise be the one
        // restored.
        window.unsetCursor();

        // The hourglass shows while the command runs.
        Qt::CursorShape during = Qt::ArrowCursor;
        // Refers to a variable of this pass, so it has to be set again in each pass before the
        // click.
        parts.During = [&] { during = window.cursor().shape(); };
        Click(row.id);
        EXPECT_EQ(Joined(parts.Calls), Joined(row.calls));
        // Back at zero, or later clicks would be ignored as if the guard were still set.
        EXPECT_EQ(state.ToolStateUpdating, 0);
        EXPECT_EQ(state.RunSlideShowOnFolder, false);
        // Only doubles made by Proc run During, and their entries have no parenthesis. For rows
        // like "NavigateTo(...)" the variable still holds the arrow and says nothing about the
        // pointer.
        if (!row.calls.isEmpty() && !row.calls.first().contains('(')) {
            EXPECT_EQ(during, Qt::WaitCursor);
        }
        // Exit does not put the pointer back when the window is hidden afterwards, as it is in
        // this test.
        if (QString(row.id) != "ID_mnuExit") { // the window is not shown here
            EXPECT_EQ(window.cursor().shape(), Qt::ArrowCursor);
        }

        // With the guard set a click does nothing, pointer included.
        parts.Calls.clear();
        // Neither the arrow nor the hourglass, so either change by the dispatcher would be seen.
        window.setCursor(Qt::CrossCursor);
        {
            // Lives only for the click; the next row needs the guard off again.
            ToolStateGuard guard;
            Click(row.id);
        }
        EXPECT_TRUE(parts.Calls.isEmpty());
        EXPECT_EQ(window.cursor().shape(), Qt::CrossCursor);
    }
}

TEST_F(CommandDispatcherTest, EveryToolOfTheTableEitherRunsACommandOrIsOneOfThoseThatDoNot)
{
    // Kept in a variable because both iterators given to the set must come from the same list.
    const QStringList commandIds = dispatcher.CommandIds();
    const QSet<QString> commands(commandIds.begin(), commandIds.end());
    // Tools that are not menus and still run nothing. A tool that gains a command has to leave
    // this set.
    const QSet<QString> noCommand = {"ID_Separator",  "ID_Separator2", "ID_Date",   "ID_Time",
                                     "ID_FilterName", "ID_mnuPaste",   "ID_mnuCut", "ID_ViewBtn",
                                     "ID_FilterBtn",  "ID_ViewImage"};
    for (const ToolDefinition& tool : DefinedTools()) {
        const QString id = tool.Id;
        const bool isMenu = tool.Kind == ToolKind::Menu;
        // Exactly one of the two sides must be true. ID_Find is a command and not in the set,
        // ID_Date the reverse; a tool that is in both or in neither fails.
        EXPECT_NE(commands.contains(id), isMenu || noCommand.contains(id)) << id.toStdString();
    }
    // 114 - 9 - 10 = 95, which is also the number of rows in CommandRows above its "No command"
    // group. Adding a tool or a command means adjusting this sum.
    EXPECT_EQ(commands.size(), 114 - 9 - noCommand.size());
}

// Two dispatchers work on the same toolbar: one with almost no procedures, then the fixture's with
// all of them. It shows that disabling for want of a part can be undone without losing a flag that
// other code has set.
TEST_F(CommandDispatcherTest, ToolsOfPartsNotBuiltAreDisabledAndTheOthersKeepTheirFlags)
{
    ProgramServices none;
    // An empty procedure is enough: the slot is filled, so ID_mnuExit stays enabled.
    none.Frame.UnloadMainWindow = [] {};
    CommandDispatcher bare(toolbar, none);
    // Plays other code that turned the tool off. It has no command, so no update may turn it on
    // again.
    toolbar.SetEnabled("ID_mnuPaste", false);
    bare.UpdateToolAvailability();

    QStringList enabled;
    for (const QString& id : toolbar.ToolIds()) {
        // Menus are left out of the comparison, which is about the tools a user can run or see.
        if (toolbar.Enabled(id) && toolbar.Kind(id) != ToolKind::Menu)
            enabled << id;
    }
    enabled.sort();
    // Besides Exit, these are tools without a command and the three that select a tab: that goes
    // through the main window and needs no procedure of a part. ID_mnuPaste is absent because it
    // was disabled above.
    QStringList expected = {"ID_Date",
                            "ID_FilterBtn",
                            "ID_FilterName",
                            "ID_Separator",
                            "ID_Separator2",
                            "ID_Time",
                            "ID_ViewBtn",
                            "ID_ViewImage",
                            "ID_mnuCreateSlideShow",
                            "ID_mnuCut",
                            "ID_mnuExit",
                            "ID_mnuSetColorsforSkarnel",
                            "ID_mnuSetSkarnelOptions"};
    // Both lists are sorted, so the order in which the toolbar returns its tools does not matter.
    expected.sort();
    EXPECT_EQ(enabled, expected);
    // The filter tools wait for the file list.
    EXPECT_FALSE(toolbar.Enabled(FileFilters().FilterNames[0]));

    // Once the parts are built, every tool is back, Paste still as code left it.
    dispatcher.UpdateToolAvailability();
    EXPECT_TRUE(toolbar.Enabled("ID_Find"));
    EXPECT_TRUE(toolbar.Enabled(FileFilters().FilterNames[0]));
    EXPECT_FALSE(toolbar.Enabled("ID_mnuPaste"));
}

// The answer decides whether SaveFileAs is called, and its result decides whether the flag goes.
// The print or edit step follows in each case, even after a save that failed.
TEST_F(CommandDispatcherTest, PrintAndEditAskToSaveAChangedPictureAndClearTheFlagOnlyWhenSaved)
{
    struct Case
    {
        const char* tool;
        MessageAnswer answer;
        // What the save returns. It has no effect in the rows answered with No, where no save is
        // called.
        bool saves;
        QStringList calls;
        // Looked at only for ID_PrintImage; the value in the edit rows is not compared.
        bool stillChanged;
    };
    const QList<Case> cases = {
        {"ID_PrintImage",
         MessageAnswer::Yes,
         true,
         {"SaveFileAs(/pics/b.jpg)", "PrintPicture"},
         false},
        {"ID_PrintImage",
         MessageAnswer::Yes,
         false,
         {"SaveFileAs(/pics/b.jpg)", "PrintPicture"},
         true},
        {"ID_PrintImage", MessageAnswer::No, true, {"PrintPicture"}, true},
        {"ID_EditImage", MessageAnswer::Yes, false, {"SaveFileAs(/pics/b.jpg)", "EditImage"}, true},
        {"ID_EditColors", MessageAnswer::No, true, {"EditColors"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tool) + (c.saves ? " saves" : " fails"));
        State().NEEDSAVE_FLG = true;
        // Both the question and the save take their path from here: List3 has no entries in this
        // test.
        State().LoadedPictureFile = "/pics/b.jpg";
        parts.SaveSucceeds = c.saves;
        parts.Calls.clear();
        messages.Clear();
        // Has to be in place before the click, because the question is asked and answered within
        // it.
        messages.Answer(c.answer);
        Click(c.tool);
        // Fatal on a mismatch, since the next lines take the first message and need one to be
        // there. The blank at the end belongs to the text.
        ASSERT_EQ(messages.Texts(),
                  QStringList{"Do you want to Save the Current Picture - /pics/b.jpg ? "});
        EXPECT_EQ(messages.Shown().first().Buttons, MessageButtons::YesNo);
        EXPECT_EQ(messages.Shown().first().Title, "Lumivex 2.0");
        EXPECT_EQ(Joined(parts.Calls), Joined(c.calls));
        if (QString(c.tool) == "ID_PrintImage") {
            EXPECT_EQ(State().NEEDSAVE_FLG, c.stillChanged);
        }
    }

    // Nothing changed: no question.
    State().NEEDSAVE_FLG = false;
    // Removes the question of the last case, so an empty list now means that nothing was asked.
    messages.Clear();
    Click("ID_PrintImage");
    EXPECT_TRUE(messages.Texts().isEmpty());
}

// With no selection the editor still opens, but with an empty file name. The second click also
// shows that the name from the first one does not linger.
TEST_F(CommandDispatcherTest, TheEditorTakesTheSelectedPictureOrNone)
{
    services.List3 = {{"/pics/a.jpg", "/pics/b.jpg"}, 0};
    Click("ID_EditImage");
    EXPECT_EQ(State().EditorPictureFile, "/pics/a.jpg");
    services.List3.ListIndex = -1;
    Click("ID_EditColors");
    EXPECT_EQ(State().EditorPictureFile, "");
    EXPECT_EQ(Joined(parts.Calls), Joined((QStringList{"EditImage", "EditColors"})));
}

// An acquired picture or one from the Internet is saved under CurrentFile; otherwise the selected
// List3 entry is used, and without a selection nothing is called.
TEST_F(CommandDispatcherTest, SavingTheShownPictureClearsItsUnsavedFlagOnlyAfterASave)
{
    struct Case
    {
        bool acquired;
        bool internet;
        ViewedFileList list;
        bool saves;
        QStringList calls;
        bool acquiredAfter;
        bool internetAfter;
    };
    // In the first row both flags are set, and one save clears only the acquired one, so that flag
    // is dealt with first. In the second and fourth rows the save fails and the flag stays. An
    // index of -1 calls nothing even though the list has an entry.
    const QList<Case> cases = {
        {true, true, {}, true, {"SaveFileAs(/scan/new.bmp)"}, false, true},
        {true, false, {}, false, {"SaveFileAs(/scan/new.bmp)"}, true, false},
        {false, true, {}, true, {"SaveFileAs(/scan/new.bmp)"}, false, false},
        {false, true, {}, false, {"SaveFileAs(/scan/new.bmp)"}, false, true},
        {false, false, {{"/pics/a.jpg"}, 0}, true, {"SaveFileAs(/pics/a.jpg)"}, false, false},
        {false, false, {{"/pics/a.jpg"}, -1}, true, {}, false, false},
        {false, false, {}, true, {}, false, false},
    };
    int number = 0;
    for (const Case& c : cases) {
        // The cases have no names, so a failure is reported with the position of its row, counted
        // from 0.
        SCOPED_TRACE(number++);
        State().CurrentFile = "/scan/new.bmp";
        State().AcquiredPictureUnsaved = c.acquired;
        State().InternetPictureShown = c.internet;
        services.List3 = c.list;
        parts.SaveSucceeds = c.saves;
        parts.Calls.clear();
        Click("ID_SaveImage");
        EXPECT_EQ(Joined(parts.Calls), Joined(c.calls));
        EXPECT_EQ(State().AcquiredPictureUnsaved, c.acquiredAfter);
        EXPECT_EQ(State().InternetPictureShown, c.internetAfter);
    }
}

// Needs no fixture, because the function takes the typed text and returns the address to play, or
// an empty string if it is not to be played.
TEST(TypedAddressTest, OnlySoundAndVideoAddressesByTheirPathArePlayed)
{
    const QList<QPair<QString, QString>> cases = {
        {"www.abc.net.au", ""}, // a host that ends like a sound type is a page
        {"http://www.abc.net.au/", ""},
        {"http://radio.example/live/song.mp3", "http://radio.example/live/song.mp3"},
        {"radio.example/clips/intro.WAV", "http://radio.example/clips/intro.WAV"},
        {"https://a.example/v.avi?x=1#t", "https://a.example/v.avi?x=1#t"},
        {"http://a.example/page.html", ""},
        {"/home/me/Music/track.mid", "/home/me/Music/track.mid"},
        {"file:///home/me/clip.mpg", "/home/me/clip.mpg"},
        {"ftp://files.example/a.mp3", ""},
        {"javascript:alert('a.mp3')", ""},
        {"", ""},
    };
    for (const auto& [typed, played] : cases)
        EXPECT_EQ(PlayableMediaAddress(typed), played) << typed.toStdString();
}

// Blanks around the address are cut off before it is used. Media goes to the player and is entered
// among the visited addresses by a separate call, while a page goes to NavigateTo.
TEST_F(CommandDispatcherTest, TheAddressBoxPlaysMediaBrowsesPagesAndIgnoresBlanks)
{
    const QList<QPair<QString, QStringList>> cases = {
        {"   ", {}},
        {"  www.abc.net.au  ", {"NavigateTo(www.abc.net.au)"}},
        {"http://radio.example/song.mp3",
         {"LoadMediaFile(http://radio.example/song.mp3)",
          "AddVisitedUrl(http://radio.example/song.mp3)"}},
    };
    for (const auto& [typed, calls] : cases) {
        SCOPED_TRACE(typed.toStdString());
        // A marker: text made only of blanks must leave it alone, whereas any other address
        // replaces it with the trimmed text.
        State().CurrentURL = "unchanged";
        parts.Calls.clear();
        toolbar.SetComboText("ID_IntURLEnter", typed);
        Click("ID_IntGo");
        EXPECT_EQ(Joined(parts.Calls), Joined(calls));
        EXPECT_EQ(State().CurrentURL, calls.isEmpty() ? "unchanged" : typed.trimmed());
    }
}

TEST_F(CommandDispatcherTest, AFilterToolNarrowsTheFileListAndNamesTheFilter)
{
    const FileFilterTable& filters = FileFilters();
    struct Case
    {
        // Position in both tables: the name at this index is the tool's identifier, and the
        // pattern at the same index goes to the file list.
        int index;
        bool spacersShown;
    };
    // "Raw Fax Format (FAX)" has 20 characters, "MIDI Files (MID, RMI)" 21.
    for (const Case& c : {Case{9, true}, Case{27, false}, Case{30, false}, Case{33, true}}) {
        // The click needs the name exactly as the table has it, while the caption shows it
        // trimmed.
        const QString name = filters.FilterNames[size_t(c.index)];
        SCOPED_TRACE(name.toStdString());
        parts.Calls.clear();
        Click(name);
        EXPECT_EQ(Joined(parts.Calls),
                  Joined(QStringList{"SetFileListPattern(" +
                                     filters.FilterSpecs[size_t(c.index)].trimmed() + ")"}));
        EXPECT_EQ(State().CurrentFilterIndex, c.index);
        EXPECT_EQ(toolbar.Caption("ID_FilterName"), name.trimmed());
        // Follows the length of the name: index 9 with 20 characters keeps the separator visible,
        // index 27 with 21 hides it.
        EXPECT_EQ(toolbar.Visible("ID_Separator2"), c.spacersShown);
        EXPECT_EQ(State().ToolStateUpdating, 0);
    }
    // Pins the lengths that the two border cases depend on; if the table changes, this fails and
    // shows that they no longer test the border.
    EXPECT_EQ(filters.FilterNames[9].size(), 20);
    EXPECT_EQ(filters.FilterNames[27].size(), 21);

    // A screen 640 pixels wide has no room for the name.
    dispatcher.SetScreenWidthTwips(9600);
    // 9600 twips at 15 to a pixel are the 640 pixels. Only the caption is given up; the filter
    // itself is still applied.
    Click(filters.FilterNames[2]);
    EXPECT_FALSE(toolbar.Visible("ID_FilterName"));
    EXPECT_EQ(State().CurrentFilterIndex, 2);
}

TEST_F(CommandDispatcherTest, CodeThatMustRunACommandSetsTheStateThroughTheDispatcher)
{
    const QString jpeg = FileFilters().FilterNames[0];
    // Starts from 0, so the 1 found afterwards must come from the dispatcher's call.
    toolbar.SetState(jpeg, 0);
    dispatcher.SetToolStateAndRun(jpeg, 1);
    EXPECT_EQ(toolbar.State(jpeg), 1);
    EXPECT_EQ(State().CurrentFilterIndex, 0);

    // Under the guard only the state changes.
    parts.Calls.clear();
    {
        ToolStateGuard guard;
        dispatcher.SetToolStateAndRun("ID_ViewStretch", 1);
    }
    EXPECT_EQ(toolbar.State("ID_ViewStretch"), 1);
    // ID_ViewNormal stands at 0 here, so the call below changes its state besides running its
    // command.
    EXPECT_EQ(toolbar.State("ID_ViewNormal"), 0);
    EXPECT_TRUE(parts.Calls.isEmpty());
    dispatcher.SetToolStateAndRun("ID_ViewNormal", 1);
    EXPECT_EQ(Joined(parts.Calls), Joined(QStringList{"ViewNormal"}));
}

// The path itself is the tool's identifier. A click looks it up in the file lists, selects the
// entry it finds and shows the file; a path that is in neither list calls nothing.
TEST_F(CommandDispatcherTest, ARecentFileToolShowsItsFileAgainWhileItIsInTheLists)
{
    // Two of the paths differ only in a blank at the end, which makes them two different files.
    for (const char* path : {"/pics/a.jpg", "/pics/a.jpg ", "/docs/b.txt"})
        AddRecentViewMenuItem(toolbar, folder.path(), path);
    // The name with the blank comes first. If blanks were trimmed in the comparison, the click
    // would select index 0 instead of 1.
    services.List3 = {{"/pics/a.jpg ", "/pics/a.jpg"}, 0};
    services.List6 = {{"/docs/b.txt"}, -1};
    // Set so that the check after the click shows that displaying a recent file ends this state.
    State().InternetPictureLoading = true;

    Click("/pics/a.jpg");
    EXPECT_EQ(Joined(parts.Calls), Joined(QStringList{"DisplayFile(/pics/a.jpg)"}));
    EXPECT_EQ(services.List3.ListIndex, 1);
    EXPECT_FALSE(State().InternetPictureLoading);

    parts.Calls.clear();
    Click("/docs/b.txt");
    EXPECT_EQ(Joined(parts.Calls), Joined(QStringList{"DisplayFile(/docs/b.txt)"}));
    // The document was not selected before (-1), so the click itself moved the selection.
    EXPECT_EQ(services.List6.ListIndex, 0);
    EXPECT_EQ(State().ToolStateUpdating, 0);

    // After the history window cleared the lists, the entry does nothing.
    services.List3.Clear();
    services.List6.Clear();
    parts.Calls.clear();
    Click("/pics/a.jpg");
    EXPECT_TRUE(parts.Calls.isEmpty());
    // The early way out, with nothing found, must release the guard as well.
    EXPECT_EQ(State().ToolStateUpdating, 0);
}

TEST_F(CommandDispatcherTest, TabHelpToolsOpenTheHelpOfTheirTabWithTheHelpMenuToolsDisabled)
{
    struct Case
    {
        const char* tool;
        int tab;
        int context;
        // Whether the search tool is off too while help opens; of these tools only ID_HelpImage
        // does that. The contents tool is off in each case.
        bool searchDisabled;
    };
    // The context depends on the selected tab as well as on the tool: ID_PlayHelp gives 19 on tab
    // 3 and 20 on tab 4. Where a tool has no context for the tab, it is 0.
    const QList<Case> cases = {
        {"ID_HelpImage", 2, 21, true}, {"ID_HelpImage", 1, 0, true}, {"ID_PlayHelp", 3, 19, false},
        {"ID_PlayHelp", 4, 20, false}, {"ID_TxtHelp", 6, 24, false}, {"ID_TxtHelp", 7, 0, false},
        {"ID_IntHelp", 7, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tool) + " on tab " + std::to_string(c.tab));
        parts.SelectedTab = c.tab;
        // Starts as true, so the check for false fails if the help procedure never ran.
        bool contentsEnabled = true;
        bool searchEnabled = true;
        // Takes the place of the recorder's double, to read the two flags while the help is being
        // opened. It refers to variables of this pass and is therefore set anew in each one.
        services.Frame.ShowMainWindowHelp = [&](int context) {
            parts.Calls << QStringLiteral("ShowMainWindowHelp(%1)").arg(context);
            contentsEnabled = toolbar.Enabled("ID_mnuHelpTableofContents");
            searchEnabled = toolbar.Enabled("ID_mnuHelpSearch");
        };
        parts.Calls.clear();
        Click(c.tool);
        EXPECT_EQ(Joined(parts.Calls),
                  Joined(QStringList{QStringLiteral("ShowMainWindowHelp(%1)").arg(c.context)}));
        EXPECT_FALSE(contentsEnabled);
        EXPECT_EQ(searchEnabled, !c.searchDisabled);
        // Both tools must be enabled again once the help call has returned.
        EXPECT_TRUE(toolbar.Enabled("ID_mnuHelpTableofContents"));
        EXPECT_TRUE(toolbar.Enabled("ID_mnuHelpSearch"));
    }
}

// The selected tab decides: 2 copies the picture and 6 the text, while the command does nothing on
// tabs 1 and 7.
TEST_F(CommandDispatcherTest, CopyTakesThePictureOrTheTextOfTheTabShown)
{
    for (const auto& [tab, calls] : QList<QPair<int, QStringList>>{
             {2, {"CopyPicture"}}, {6, {"CopyDocumentText"}}, {1, {}}, {7, {}}}) {
        parts.SelectedTab = tab;
        parts.Calls.clear();
        Click("ID_mnuCopy");
        EXPECT_EQ(Joined(parts.Calls), Joined(calls)) << tab;
    }
}

TEST_F(CommandDispatcherTest, AFailingStepIsSkippedAndTheCommandGoesOn)
{
    // The throwing procedures record nothing, so ResizeImage is the only call left to expect. It
    // follows ResetPicture in the same command and shows that the exception ended just that one
    // step.
    services.Pictures.ResetPicture = [] { throw std::runtime_error("General failure"); };
    services.Pictures.ResizeImage = [this] { parts.Calls << "ResizeImage"; };
    services.SlideShow.RunSlideShow = [] { throw std::runtime_error("window failed"); };
    Click("ID_mnuImageReset");
    Click("ID_mnuRunSlideShowonCurrentFolder");
    EXPECT_EQ(Joined(parts.Calls), Joined(QStringList{"ResizeImage"}));
    // The flag was turned on for a slide show that then failed; it has to be turned off all the
    // same, or the next show would run on the folder.
    EXPECT_FALSE(State().RunSlideShowOnFolder);
    EXPECT_EQ(window.cursor().shape(), Qt::ArrowCursor);
}

TEST_F(CommandDispatcherTest, AFailingStepIsLoggedWithItsCommandAndReason)
{
    services.Pictures.ResetPicture = [] { throw std::runtime_error("reset failed"); };
    services.Pictures.ResizeImage = [this] { parts.Calls << "ResizeImage"; };
    // A command run from within another is named while it runs, and the
    // outer one again after it.
    services.Pictures.PrintPicture = [this] {
        // Runs a whole command inside a step of ID_Print. That works only because the guard is not
        // set while the step runs: under the guard this call would change the state and run
        // nothing.
        dispatcher.SetToolStateAndRun("ID_mnuRunSlideShowonCurrentFolder", 0);
        // Thrown after the inner command has ended, so the warning names ID_Print only if the
        // outer name was put back.
        throw std::runtime_error("print failed");
    };
    services.SlideShow.RunSlideShow = [] { throw std::runtime_error("window failed"); };

    // Created before the first click, so that the warnings of both clicks are collected.
    const LoggedWarnings logged;
    Click("ID_mnuImageReset");
    // One warning for the step that failed, none for ResizeImage. The check is fatal because the
    // lines below index into the list.
    ASSERT_EQ(LoggedWarnings::Lines().size(), 1);
    EXPECT_TRUE(LoggedWarnings::Lines()[0].contains("ID_mnuImageReset"));
    EXPECT_TRUE(LoggedWarnings::Lines()[0].contains("reset failed"));
    EXPECT_EQ(Joined(parts.Calls), Joined(QStringList{"ResizeImage"}));

    // Emptied so that the positions for the next click start at 0 again.
    LoggedWarnings::Lines().clear();
    Click("ID_Print");
    // The inner failure is logged first, since it happens while the outer step is still running.
    ASSERT_EQ(LoggedWarnings::Lines().size(), 2) << Joined(LoggedWarnings::Lines());
    EXPECT_TRUE(LoggedWarnings::Lines()[0].contains("ID_mnuRunSlideShowonCurrentFolder"));
    EXPECT_TRUE(LoggedWarnings::Lines()[0].contains("window failed"));
    EXPECT_TRUE(LoggedWarnings::Lines()[1].contains("ID_Print"));
    EXPECT_TRUE(LoggedWarnings::Lines()[1].contains("print failed"));
}

// The recording double does not close the window, so it is the visibility after the command that
// tells the two cases apart.
TEST_F(CommandDispatcherTest, ExitLeavesThePointerOfAWindowThatIsGoneButNotOfOneThatStays)
{
    Click("ID_mnuExit"); // the window is not shown: it is gone
    EXPECT_EQ(window.cursor().shape(), Qt::WaitCursor);

    window.show();
    // The first click left the hourglass on the window, and it would otherwise still be there when
    // the second one starts.
    window.unsetCursor();
    Click("ID_mnuExit"); // the shutdown was cancelled: the window stays
    EXPECT_EQ(window.cursor().shape(), Qt::ArrowCursor);
}

} // namespace
