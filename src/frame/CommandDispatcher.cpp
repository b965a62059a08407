/*
 * Turns tool clicks into calls of the procedures that the program's parts have put into the
 * service slots. The constructor fills a table that gives each fixed tool id an action and a test
 * whether that action's procedure is present. A click looks there first; ids not in the table are
 * judged by their toolbar category, as filters or recent files. Actions run as steps that log an
 * exception and go on, under a busy pointer and a recorded command name. Shared state carries the
 * current file, address and flags between the actions and the procedures.
 */
#include "frame/CommandDispatcher.h"

#include <QDebug>
#include <QUrl>
#include <QWidget>
#include <algorithm>
#include <exception>
#include <utility>

#include "components/window/Toolbar.h"
#include "frame/CommandTable.h"
#include "frame/MainTabs.h"
#include "shared/FileFilters.h"
#include "shared/FileTypes.h"
#include "shared/HelpPage.h"
#include "shared/MainWindowService.h"
#include "shared/Messages.h"
#include "shared/SharedState.h"

namespace {

const QString kAddressTool = QStringLiteral("ID_IntURLEnter");
const QString kExitTool = QStringLiteral("ID_mnuExit");
constexpr int kFilterNameMaxLength = 20; // longer names leave no room for the spacers

// The command a click runs, for the log line of a step that fails.
QString runningCommand;

// Names the command that runs while it lives; a command run from within
// another (SetToolStateAndRun) is named until it ends.
class RunningCommand
{
public:
    // Remembers the name it replaces, so that nested commands put it back in reverse order: while
    // B runs inside A the log names B, and afterwards A again.
    explicit RunningCommand(const QString& toolId) : outer_(std::exchange(runningCommand, toolId))
    {}
    ~RunningCommand() { runningCommand = outer_; }
    RunningCommand(const RunningCommand&) = delete;
    RunningCommand& operator=(const RunningCommand&) = delete;

private:
    QString outer_;
};

// One step of a command: a step that fails is skipped and the command goes
// on with its next step. The procedures tell the user of their own failures;
// what escapes them goes to the log.
template <typename Function> void Step(Function&& function)
{
    // Only exceptions derived from std::exception stop here; others pass on to the caller.
    try {
        function();
    } catch (const std::exception& error) {
        qWarning("Command %s: a step failed and was skipped: %s", qUtf8Printable(runningCommand),
                 error.what());
    }
}

// The lambda captures by reference, which holds because Step runs it before this call returns.
template <typename Slot, typename... Args> void CallStep(const Slot& slot, Args&&... args)
{
    Step([&] { CallIfProvided(slot, std::forward<Args>(args)...); });
}

// Puts the main window's pointer back when a command ends, on every way out.
class BusyPointer
{
public:
    // A null window is allowed; the pointer is then left alone.
    explicit BusyPointer(QWidget* window) : window_(window)
    {
        if (window_)
            window_->setCursor(Qt::WaitCursor);
    }
    ~BusyPointer()
    {
        // The window may be destroyed while the command runs. The guarded pointer is null then, so
        // the cursor of a deleted window is not touched.
        if (window_ && !kept_)
            window_->unsetCursor();
    }
    BusyPointer(const BusyPointer&) = delete;
    BusyPointer& operator=(const BusyPointer&) = delete;
    // The main window is gone: its pointer is no longer ours to restore.
    void Keep() { kept_ = true; }

private:
    QPointer<QWidget> window_;
    bool kept_ = false;
};

} // namespace

// Gives the address to play, or an empty text when the typed text is not playable media. The typed
// "/music/a.mp3" becomes a file address and is returned as the plain local path, provided that
// IsMediaFile accepts it.
QString PlayableMediaAddress(const QString& typed)
{
    // What the browser would make of the text: "www.abc.net.au" is an http
    // address with an empty path, "/music/a.mp3" a local file.
    const QUrl address = QUrl::fromUserInput(typed.trimmed());
    if (!address.isValid())
        return QString();
    const QString scheme = address.scheme();
    // An address with another scheme gives an empty text, whatever its extension.
    const bool playable = scheme == QLatin1String("http") || scheme == QLatin1String("https") ||
                          scheme == QLatin1String("file");
    if (!playable)
        return QString();
    const QString resolved = address.isLocalFile() ? address.toLocalFile() : address.toString();
    // A remote address is tested in its encoded form but returned in the readable one; a local
    // path is tested just as it is returned.
    const bool media = address.isLocalFile() ? IsMediaFile(resolved)
                                             : IsMediaFile(address.toString(QUrl::FullyEncoded));
    return media ? resolved : QString();
}

CommandDispatcher::CommandDispatcher(ToolBarComponent& toolbar, ProgramServices& services,
                                     QWidget* window)
    : toolbar_(toolbar), services_(services), window_(window)
{
    // The routes keep this and references into the services, so the dispatcher must stay at its
    // address and the services must live as long as it does.
    BuildRoutes();
}

void CommandDispatcher::Add(const char* id, std::function<void()> run, std::function<bool()> built)
{
    routes_.insert(QString::fromLatin1(id), Route{std::move(run), std::move(built)});
}

// The slot is held by reference, not copied: a procedure put in or taken out after the table was
// built counts at the next click or availability check. The argument must therefore be a lasting
// slot, never a temporary.
void CommandDispatcher::AddCall(const char* id, const Procedure& slot)
{
    Add(
        id, [&slot] { CallStep(slot); }, [&slot] { return static_cast<bool>(slot); });
}

// An id given here has to match the toolbar's id letter for letter, since the lookup compares the
// text. Actions read the shared state and the selected tab when they run, not when the table is
// built.
void CommandDispatcher::BuildRoutes()
{
    PictureServices& pictures = services_.Pictures;
    MediaServices& media = services_.Media;
    SlideShowServices& slides = services_.SlideShow;
    DocumentServices& documents = services_.Documents;
    FindingServices& finding = services_.Finding;
    FrameServices& frame = services_.Frame;
    // Makes the test for a route whose action is more than a bare call. It looks at the slot each
    // time it is asked, as AddCall's test does.
    const auto has = [](const auto& slot) { return [&slot] { return static_cast<bool>(slot); }; };
    // The main window's own tabs are there whichever parts are built.
    const auto selects = [](int tab) {
        return [tab] { Step([tab] { MainWindow().SelectTab(tab); }); };
    };
    const auto always = [] { return true; };

    // Find tab.
    AddCall("ID_Find", finding.FindFileRoutine);
    AddCall("ID_FindNext", finding.FindNext);
    AddCall("ID_Select", finding.ShowHistoryWindow);
    AddCall("ID_Print", pictures.PrintPicture);
    AddCall("ID_Collapse", finding.CollapseFolderTree);
    AddCall("ID_UpFolder", finding.GoUpOneFolder);
    // Both tools run the same toggle without an argument, so the procedure itself has to know
    // whether it starts or stops.
    AddCall("ID_ThumbNails", finding.ToggleThumbnails);
    AddCall("ID_Stop", finding.ToggleThumbnails);
    AddCall("ID_HelpOpen", frame.ShowHelpContents);
    AddCall("ID_LargeIcons", finding.ShowListLargeIcons);
    AddCall("ID_SmallIcons", finding.ShowListSmallIcons);
    AddCall("ID_ListIcons", finding.ShowListIconList);
    AddCall("ID_Details", finding.ShowListDetails);

    // Pictures tab.
    AddCall("ID_Back", pictures.ShowPreviousPicture);
    AddCall("ID_Forward", pictures.ShowNextPicture);
    Add(
        "ID_PrintImage",
        [this, &pictures] {
            // The flag goes only after a save that succeeded. Printing follows in each case, also
            // when the user declined or the save failed.
            if (AskToSavePicture())
                State().NEEDSAVE_FLG = false;
            CallStep(pictures.PrintPicture);
        },
        has(pictures.PrintPicture));
    Add(
        "ID_SaveImage", [this] { SaveShownPicture(); }, has(pictures.SaveFileAs));
    AddCall("ID_Resize", pictures.ResizePicture);
    Add(
        "ID_EditImage", [this, &pictures] { EditPicture(pictures.EditImage); },
        has(pictures.EditImage));
    Add(
        "ID_EditColors", [this, &pictures] { EditPicture(pictures.EditColors); },
        has(pictures.EditColors));
    AddCall("ID_PicFavorites", finding.ShowFavoriteListDialog);
    Add(
        "ID_HelpImage",
        [this] { ContextHelp(SelectedTab() == PicturesTab ? HelpPictures : HelpMainWindow, true); },
        has(frame.ShowMainWindowHelp));
    AddCall("ID_ViewFitImage", pictures.ViewFitImage);
    AddCall("ID_ViewMagnify", pictures.ViewMagnify);
    AddCall("ID_ViewNormal", pictures.ViewNormal);
    AddCall("ID_ViewPan", pictures.ViewPan);
    AddCall("ID_ViewSnap", pictures.ViewSnap);
    AddCall("ID_ViewStretch", pictures.ViewStretch);
    AddCall("ID_ViewZoom", pictures.ViewZoom);

    // Videos and Music tabs.
    Add(
        "ID_PlayBtn", [this, &media] { CallStep(media.PlayBtn_Click, PlayerIndex()); },
        has(media.PlayBtn_Click));
    Add(
        "ID_Pause", [this, &media] { CallStep(media.PauseBtn_Click, PlayerIndex()); },
        has(media.PauseBtn_Click));
    Add(
        "ID_StopVideo", [this, &media] { CallStep(media.StopBtn_Click, PlayerIndex()); },
        has(media.StopBtn_Click));
    // These two take no player index, unlike play, pause, stop and status, which act on the player
    // that is active at the time of the click.
    AddCall("ID_Sound", media.ShowSoundControls);
    AddCall("ID_Tracker", media.ShowTracker);
    Add(
        "ID_Status", [this, &media] { CallStep(media.ToggleStatusBar, PlayerIndex()); },
        has(media.ToggleStatusBar));
    AddCall("ID_ListToggle", media.ListToggleBtn_Click);
    Add(
        "ID_PlayHelp",
        [this] {
            // The same help tool serves the Videos and the Music tab, so the selected tab decides
            // the page; on another tab the main window's help is shown.
            const int tab = SelectedTab();
            ContextHelp(tab == VideosTab  ? HelpVideos
                        : tab == MusicTab ? HelpMusic
                                          : HelpMainWindow,
                        false);
        },
        has(frame.ShowMainWindowHelp));

    // Documents tab.
    AddCall("ID_TxtBack", documents.ShowPreviousDocument);
    AddCall("ID_TxtForward", documents.ShowNextDocument);
    AddCall("ID_TxtPrint", documents.PrintCurrentDocument);
    AddCall("ID_TxtSave", documents.SaveCurrentDocument);
    AddCall("ID_TxtProperties", documents.ShowDocumentProperties);
    Add(
        "ID_TxtHelp",
        [this] {
            ContextHelp(SelectedTab() == DocumentsTab ? HelpDocuments : HelpMainWindow, false);
        },
        has(frame.ShowMainWindowHelp));

    // Internet tab.
    AddCall("ID_IntBack", documents.BrowserBack);
    AddCall("ID_IntForward", documents.BrowserForward);
    AddCall("ID_IntHome", documents.BrowserHome);
    AddCall("ID_IntStop", documents.BrowserStop);
    AddCall("ID_IntRefresh", documents.BrowserRefresh);
    AddCall("ID_IntPrint", documents.BrowserPrint);
    AddCall("ID_IntSave", documents.BrowserSaveAs);
    AddCall("ID_IntProperties", documents.BrowserProperties);
    Add(
        "ID_IntFavorites",
        [&documents] {
            // Must come before the call, or a mode left from an earlier use would still hold when
            // the favourites open.
            State().FavoritesMode.clear(); // browse, not add
            CallStep(documents.ShowInternetFavorites);
        },
        has(documents.ShowInternetFavorites));
    AddCall("ID_IntAddFavorite", documents.AddPageToInternetFavorites);
    AddCall("ID_IntVisited", documents.ShowVisitedPagesBand);
    Add(
        "ID_IntURLEnter", [this] { GoToTypedAddress(); }, has(documents.NavigateTo));
    Add(
        "ID_IntGo", [this] { GoToTypedAddress(); }, has(documents.NavigateTo));
    // The browser view carries no help context of its own.
    Add(
        "ID_IntHelp", [this] { ContextHelp(HelpMainWindow, false); },
        has(frame.ShowMainWindowHelp));

    // File menu.
    AddCall("ID_mnuOpenFile", pictures.ShowOpenFileDialog);
    AddCall("ID_mnuOpenFilelnterent", documents.ShowPictureAddressWindow);
    AddCall("ID_mnuOpenOLE", frame.OpenWithAssociatedProgram);
    AddCall("ID_mnuCloseFile", pictures.CloseCurrentFile);
    AddCall("ID_mnuSelectFiles", finding.ShowHistoryWindow);
    AddCall("ID_mnuSelectFavoriteList", finding.ShowFavoriteChooser);
    AddCall("ID_mnuCreateFavoriteList", finding.ShowFavoriteListDialog);
    AddCall("ID_mnuFileBackPrevious", frame.GoBackToPreviousTab);
    AddCall("ID_mnuFindFiles", finding.FindFileRoutine);
    AddCall("ID_mnuFindNextFolderwithFiles", finding.FindNext);
    AddCall("ID_mnuTwainAcquirePicture", pictures.AcquireTwainPicture);
    AddCall("ID_mnuTwainSelectSource", pictures.SelectTwainSource);
    AddCall("ID_mnuFileCreateNewFolder", pictures.CreateNewFolder);
    Add(
        "ID_mnuSaveFileAs", [this] { SavePictureAs(State().CurrentFile); },
        has(pictures.SaveFileAs));
    AddCall("ID_mnuRenameFile", pictures.RenameFile);
    AddCall("ID_mnuDeleteFile", pictures.DeleteCurrentFile);
    Add(
        "ID_mnuConvertFiles", [&pictures] { CallStep(pictures.ConvertFile, State().CurrentFile); },
        has(pictures.ConvertFile));
    AddCall("ID_mnuProperties", pictures.ShowProperties);
    AddCall("ID_mnuPrintFiles", pictures.PrintPicture);
    AddCall("ID_mnuSetUpPrinter", pictures.ShowPrinterSetup);
    AddCall("ID_mnuExit", frame.UnloadMainWindow);

    // Edit and View menus.
    Add(
        "ID_mnuCopy", [this] { CopyShownItem(); },
        [&pictures, &documents] { return pictures.CopyPicture || documents.CopyDocumentText; });
    // Two separate steps: the resize runs even when the reset throws. The tool's availability
    // depends on the reset alone.
    Add(
        "ID_mnuImageReset",
        [&pictures] {
            CallStep(pictures.ResetPicture);
            CallStep(pictures.ResizeImage);
        },
        has(pictures.ResetPicture));
    AddCall("ID_mnuRemoveRed-Eye", pictures.RemoveRedEye);
    AddCall("ID_mnuBrightness", pictures.AdjustBrightness);
    AddCall("ID_mnuContrast", pictures.AdjustContrast);
    AddCall("ID_mnuCollapseExplorerTreeList", finding.CollapseFolderTree);

    // Slide Show, Utilities and Help menus.
    AddCall("ID_mnuRunSlideShow", slides.RunSlideShow);
    // Needs no service slot, so the tool is available at all times; the step only selects a tab of
    // the main window.
    Add("ID_mnuCreateSlideShow", selects(SlideTab), always);
    Add(
        "ID_mnuRunSlideShowonCurrentFolder", [this] { RunSlideShowOnFolder(); },
        has(slides.RunSlideShow));
    AddCall("ID_mnuCreateandChangeFavoriteLists", finding.ShowFavoriteListEditor);
    Add("ID_mnuSetColorsforSkarnel", selects(ToolsTab), always);
    Add("ID_mnuSetSkarnelOptions", selects(ToolsTab), always);
    Add(
        "ID_mnuUtilitiesSetComputer",
        [&finding] {
            State().Options.AskComputerName = true;
            CallStep(finding.ChooseComputerName);
        },
        has(finding.ChooseComputerName));
    AddCall("ID_mnuHelpTableofContents", frame.ShowHelpContents);
    AddCall("ID_mnuHelpSearch", frame.ShowHelpSearch);
    AddCall("ID_mnuViewQuickTips", frame.ShowQuickTips);
    AddCall("ID_mnuHelpAbout", frame.ShowAbout);
}

void CommandDispatcher::ToolBarComp1_ToolClick(const QString& toolId)
{
    // A click that arrives while tool states are being updated is ignored before the pointer or
    // the command name changes.
    if (State().ToolStateUpdating)
        return;
    // This and the next object must be named variables: a temporary would end at once, and the
    // pointer and the log name would be back before the command ran.
    BusyPointer pointer(window_);
    const RunningCommand running(toolId);

    const auto route = routes_.constFind(toolId);
    if (route != routes_.cend()) {
        route->Run();
        // Exit leaves the pointer of a window that is gone; a window that
        // stays open (the shutdown was cancelled) gets its pointer back.
        if (toolId == kExitTool && !(window_ && window_->isVisible()))
            pointer.Keep();
        return;
    }
    // Reached only by tools without a route. Filters and recent files are told apart by category,
    // and the caption carries what they need: the filter's name or the file's path. A tool of
    // another category does nothing.
    const QString category = toolbar_.Category(toolId);
    if (category == kFilterListCategory)
        ApplyFilterTool(toolbar_.Caption(toolId));
    if (category == kMenuViewListCategory)
        ShowRecentFile(toolbar_.Caption(toolId));
}

// Sets the state first, so that the command finds the tool as if the user had already switched it,
// then runs the command directly instead of waiting for a click from the toolbar.
void CommandDispatcher::SetToolStateAndRun(const QString& toolId, int state)
{
    toolbar_.SetState(toolId, state);
    ToolBarComp1_ToolClick(toolId);
}

// Lists the ids with a fixed route only; filter and recent-file tools are known by category and do
// not appear.
QStringList CommandDispatcher::CommandIds() const
{
    return routes_.keys();
}

// Decides in the same order as ToolBarComp1_ToolClick, first by route and then by category. A new
// kind of tool has to be added in both places, or its availability will not match what a click
// does.
bool CommandDispatcher::CommandBuilt(const QString& toolId) const
{
    const auto route = routes_.constFind(toolId);
    if (route != routes_.cend())
        return route->Built();
    const QString category = toolbar_.Category(toolId);
    if (category == kFilterListCategory)
        return static_cast<bool>(services_.Finding.SetFileListPattern);
    if (category == kMenuViewListCategory)
        return static_cast<bool>(services_.Frame.DisplayFile);
    return true; // no command: nothing to build
}

void CommandDispatcher::UpdateToolAvailability(const QString& toolId)
{
    toolbar_.SetAvailable(toolId, CommandBuilt(toolId));
}

// Goes through the tools the toolbar has at this moment. Tools added or slots filled later need
// another call.
void CommandDispatcher::UpdateToolAvailability()
{
    const QStringList ids = toolbar_.ToolIds();
    for (const QString& id : ids)
        UpdateToolAvailability(id);
}

// ---------------------------------------------------------------- pictures

bool CommandDispatcher::SavePictureAs(const QString& path)
{
    // Stays false when the save procedure is absent, throws or itself returns false, so callers
    // can clear a flag on true alone.
    bool saved = false;
    Step([&] {
        if (services_.Pictures.SaveFileAs)
            saved = services_.Pictures.SaveFileAs(path);
    });
    return saved;
}

// True means that the user agreed and the save succeeded. False covers three cases: nothing to
// save, the user declined, or the save failed; it must not be read as "nothing left to save".
// NEEDSAVE_FLG is not changed here, so each caller decides about it.
bool CommandDispatcher::AskToSavePicture()
{
    SharedState& state = State();
    if (!state.NEEDSAVE_FLG)
        return false;
    const QString question = QStringLiteral("Do you want to Save the Current Picture - ") +
                             state.LoadedPictureFile + QStringLiteral(" ? ");
    if (AskQuestion(question, MessageButtons::YesNo) != MessageAnswer::Yes)
        return false;
    return SavePictureAs(state.LoadedPictureFile);
}

void CommandDispatcher::SaveShownPicture()
{
    SharedState& state = State();
    // A flag says the picture still needs saving: it goes only once the
    // save succeeded, not when it failed or was cancelled.
    if (state.AcquiredPictureUnsaved) {
        if (SavePictureAs(state.CurrentFile))
            state.AcquiredPictureUnsaved = false;
    } else if (state.InternetPictureShown) {
        if (SavePictureAs(state.CurrentFile))
            state.InternetPictureShown = false;
    } else if (services_.List3.ListCount() > 0 && services_.List3.ListIndex >= 0) {
        SavePictureAs(services_.List3.SelectedEntry());
    }
}

void CommandDispatcher::EditPicture(const Procedure& showWindow)
{
    AskToSavePicture(); // NEEDSAVE_FLG stays as the save leaves it
    // Set before the window opens, so that the window can find the picture's path in the shared
    // state. It opens whatever the answer to the question was.
    State().EditorPictureFile = services_.List3.SelectedEntry();
    CallStep(showWindow);
}

// Goes by the selected tab and does nothing on tabs other than Pictures and Documents. The tool
// counts as built when either copy procedure is present.
void CommandDispatcher::CopyShownItem()
{
    const int tab = SelectedTab();
    if (tab == PicturesTab)
        CallStep(services_.Pictures.CopyPicture);
    if (tab == DocumentsTab)
        CallStep(services_.Documents.CopyDocumentText);
}

// ---------------------------------------------------------------- help

void CommandDispatcher::ContextHelp(int helpContext, bool alsoSearchTool)
{
    const QString contents = QStringLiteral("ID_mnuHelpTableofContents");
    const QString search = QStringLiteral("ID_mnuHelpSearch");
    // The help tools are off while the help call runs and come back on after it. CallStep logs a
    // standard exception instead of passing it on, so a failing help call still reaches the lines
    // that enable them.
    toolbar_.SetEnabled(contents, false);
    if (alsoSearchTool)
        toolbar_.SetEnabled(search, false);
    CallStep(services_.Frame.ShowMainWindowHelp, helpContext);
    toolbar_.SetEnabled(contents, true);
    if (alsoSearchTool)
        toolbar_.SetEnabled(search, true);
}

int CommandDispatcher::SelectedTab() const
{
    // Zero is the answer when asking the main window throws.
    int tab = 0;
    Step([&] { tab = MainWindow().SelectedTab(); });
    return tab;
}

int CommandDispatcher::PlayerIndex() const
{
    // toInt gives 0 for an empty or non-numeric value, so player 0 is used when none is recorded.
    return State().ActivePlayerIndex.toInt();
}

// ---------------------------------------------------------------- Internet

void CommandDispatcher::GoToTypedAddress()
{
    // Spaces around the address are dropped, and a field holding nothing else leaves the current
    // address as it was.
    const QString typed = toolbar_.ComboText(kAddressTool).trimmed();
    if (typed.isEmpty())
        return;
    // Keeps the address as typed, even when the media player is then given a resolved form of it.
    State().CurrentURL = typed;
    const QString mediaAddress = PlayableMediaAddress(typed);
    if (!mediaAddress.isEmpty()) {
        // The player gets the resolved address, the list of visited pages the typed one. As they
        // are separate steps, the address is recorded even when loading throws. An address sent to
        // the browser is not recorded here.
        CallStep(services_.Media.LoadMediaFile, mediaAddress);
        CallStep(services_.Documents.AddVisitedUrl, typed);
    } else {
        CallStep(services_.Documents.NavigateTo, typed);
    }
}

// ---------------------------------------------------------------- slide show

void CommandDispatcher::RunSlideShowOnFolder()
{
    // The destructor lowers the flag on every way out, also for an exception that Step does not
    // catch. The flag is up only during the call, so the procedure must read it before it returns.
    struct FolderShow
    {
        FolderShow() { State().RunSlideShowOnFolder = true; }
        ~FolderShow() { State().RunSlideShowOnFolder = false; }
    } folderShow;
    CallStep(services_.SlideShow.RunSlideShow);
}

// ---------------------------------------------------------------- run-time tools

void CommandDispatcher::ApplyFilterTool(const QString& caption)
{
    // Lives to the end of the function, so that all the toolbar changes below fall within it.
    ToolStateGuard guard;
    const FileFilterTable& filters = FileFilters();
    for (int i = 0; i < kFilterCount; ++i) {
        const QString& name = filters.FilterNames[static_cast<size_t>(i)];
        // Names are compared with the caption exactly, spaces included; trimming happens only for
        // the pattern and for what is displayed.
        if (name != caption)
            continue;
        CallStep(services_.Finding.SetFileListPattern,
                 filters.FilterSpecs[static_cast<size_t>(i)].trimmed());
        // Follows the pattern call, so during that call the index still names the previous filter.
        State().CurrentFilterIndex = i;
        // A trimmed name of 20 characters keeps the separator visible, one of 21 hides it.
        toolbar_.SetVisible(QStringLiteral("ID_Separator2"),
                            name.trimmed().size() <= kFilterNameMaxLength);
        if (screenWidthTwips_ == kNarrowScreenTwips) {
            toolbar_.SetVisible(QStringLiteral("ID_FilterName"), false);
            continue;
        }
        toolbar_.SetCaption(QStringLiteral("ID_FilterName"), name.trimmed());
        break;
    }
}

void CommandDispatcher::ShowRecentFile(const QString& caption)
{
    ToolStateGuard guard;
    ViewedFileList& pictures = services_.List3;
    ViewedFileList& documents = services_.List6;
    // One index walks both lists, so the limit has to reach the end of the longer one. With 5
    // pictures and 3 documents it is 4 + 2 = 6; the count tests below skip positions past either
    // end. With both lists empty the loop runs once and finds nothing.
    const int last = std::max(pictures.ListCount() - 1, 0) + std::max(documents.ListCount() - 1, 0);
    // Paths are compared exactly: "a.jpg " and "a.jpg" are two files.
    for (int j = 0; j <= last; ++j) {
        // At the same position the picture list is asked first, but a lower position wins overall:
        // a path that is document 1 and picture 3 is shown as a document.
        if (j < pictures.ListCount() && pictures.EntryAt(j) == caption) {
            // The selection, the flag and the page number are set before DisplayFile, so that it
            // runs with the state of the new picture and not of the previous one.
            pictures.ListIndex = j;
            State().InternetPictureLoading = false;
            // A picture shown from a list starts at its first page.
            State().CurrentPageNumber = 1;
            CallStep(services_.Frame.DisplayFile, pictures.EntryAt(j));
            break;
        }
        if (j < documents.ListCount() && documents.EntryAt(j) == caption) {
            // A document only moves its own list's selection; the picture list, the page number
            // and the loading flag stay as they are.
            documents.ListIndex = j;
            CallStep(services_.Frame.DisplayFile, documents.EntryAt(j));
            break;
        }
    }
}
