// How the main window composes its tabs, its toolbar and the parts of the
// program, and fills the slots through which they reach one another.

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QSplitter>
#include <QStatusBar>
#include <QSysInfo>
#include <QTimer>
#include <QVBoxLayout>

#include "components/cd/CdDisc.h"
#include "components/devices/PrintSurface.h"
#include "components/devices/SaneScanner.h"
#include "components/files/ShellFileList.h"
#include "components/files/ThumbnailView.h"
#include "components/media/MediaPlayer.h"
#include "components/net/NetworkPictureSource.h"
#include "components/pictures/PictureView.h"
#include "components/web/DocumentTextView.h"
#include "components/web/WebBrowserView.h"
#include "components/window/DialogColors.h"
#include "components/window/HelpWindow.h"
#include "components/window/TabStrip.h"
#include "components/window/Toolbar.h"
#include "finding/ComputerName.h"
#include "finding/FileSearch.h"
#include "finding/FindingPart.h"
#include "finding/HistoryAndFavorites.h"
#include "frame/About1.h"
#include "frame/CommandDispatcher.h"
#include "frame/CommandTable.h"
#include "frame/FileRouting.h"
#include "frame/HelpContexts.h"
#include "frame/MainTabs.h"
#include "frame/MainWindowColors.h"
#include "frame/QuikTip1.h"
#include "frame/RecentFiles.h"
#include "frame/Skarnel1.h"
#include "frame/TabChange.h"
#include "frame/ToggleBtn.h"
#include "frame/ToolbarDropDowns.h"
#include "frame/ToolsTabPage.h"
#include "media/MediaPart.h"
#include "pictures/EditWindows.h"
#include "pictures/FileCommands.h"
#include "pictures/ImagingErrorTexts.h"
#include "pictures/InternetPictureLoad.h"
#include "pictures/PicturesPart.h"
#include "pictures/PrintCommands.h"
#include "pictures/Scanning.h"
#include "shared/ColorValues.h"
#include "shared/Messages.h"
#include "shared/SharedState.h"
#include "shared/Twips.h"
#include "slideshow/SlideShowPart.h"
#include "web/DocumentsPart.h"
#include "web/GetURL1.h"
#include "web/InternetFavorites.h"
#include "web/InternetPart.h"

namespace {

// Gives page a vertical layout without margins, so that what is added to it reaches the page's
// edges. The layout installs itself on page, which owns it from then on and must not have another
// layout yet.
QVBoxLayout* PageLayout(QWidget* page)
{
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    return layout;
}

// Puts the page's controls into the scroll area when it first shows.
// Putting them in measures every control on the page, which start-up need
// not wait for on a tab not shown; till then they sit hidden in the area.
class ScrollingPageFiller : public QObject
{
public:
    // The scroll area is the parent of this object, so a filler whose page never shows is
    // destroyed together with it.
    ScrollingPageFiller(QScrollArea* scroller, QWidget* content)
        : QObject(scroller), scroller_(scroller), content_(content)
    {
        // The viewport owns the content from here on, so it does not leak when its tab is never
        // opened.
        content->setParent(scroller->viewport());
        content->hide();
        scroller->installEventFilter(this);
    }

    // Waits for the first Show event of the scroll area, moves the content in and then retires.
    // Events of other kinds pass through untouched.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == scroller_ && event->type() == QEvent::Show) {
            // Taken off before the content goes in, so the move happens once even if the area is
            // shown again before this object is gone.
            scroller_->removeEventFilter(this);
            if (content_)
                scroller_->setWidget(content_);
            // Not a plain delete: the object is still inside its own event handler here.
            deleteLater();
        }
        // False lets the scroll area handle the event itself as usual.
        return false;
    }

private:
    // A plain pointer is enough, since the scroll area is the parent and outlives this object.
    QScrollArea* scroller_;
    // Turns null if the content is destroyed before the page first shows; the filler then has
    // nothing to move in.
    QPointer<QWidget> content_;
};

// A page whose controls need more room than a small window gives scrolls
// instead of holding the whole window at its size.
void AddScrollingPage(QWidget* tabPanel, QWidget* content)
{
    auto* scroller = new QScrollArea(tabPanel);
    scroller->setFrameShape(QFrame::NoFrame);
    // The content grows with the area and scrolls only where the area is smaller than the
    // content's minimum size.
    scroller->setWidgetResizable(true);
    // No pointer is kept, because the filler belongs to the scroll area and deletes itself after
    // the first showing.
    new ScrollingPageFiller(scroller, content);
    PageLayout(tabPanel)->addWidget(scroller);
}

} // namespace

// The service is installed with the window's members, before the constructor's body has made the
// tab strip. A request that comes that early does nothing.
void Skarnel1::PartsWindowService::SelectTab(int tab)
{
    if (window_.TabStrip1)
        window_.TabStrip1->Select(tab);
}

// Gives 0 while there is no tab strip. That cannot be mistaken for a tab, since the tabs' own
// numbers start at 1.
int Skarnel1::PartsWindowService::SelectedTab() const
{
    return window_.TabStrip1 ? window_.TabStrip1->SelectedIndex() : 0;
}

void Skarnel1::PartsWindowService::SetCaption(const QString& caption)
{
    window_.setWindowTitle(caption);
}

QString Skarnel1::PartsWindowService::Caption() const
{
    return window_.windowTitle();
}

void Skarnel1::PartsWindowService::BringToFront()
{
    // Raising only puts the window above the others; activating it also asks for the keyboard
    // focus.
    window_.raise();
    window_.activateWindow();
}

// A step still waiting when the window goes is dropped with it.
void Skarnel1::PartsWindowService::Later(std::function<void()> step)
{
    // With a delay of zero the step runs from the event loop, after the code that asked for it has
    // returned.
    QTimer::singleShot(0, &window_, std::move(step));
}

// Makes an empty page for each entry of MainTabs. The Compose steps put their controls into these
// pages through TabPanels, so this has to run before them.
void Skarnel1::CreateTabs()
{
    TabStrip1 = new TabStrip(this);
    TabStrip1->setObjectName(QStringLiteral("TabStrip1"));
    for (const MainTab& tab : MainTabs()) {
        auto* page = new QWidget(TabStrip1);
        page->setObjectName(QStringLiteral("TabPanel%1").arg(tab.Index));
        // Tab numbers count from 1 and the array from 0: tab 3 is named TabPanel3 and sits in
        // TabPanels[2]. MainTabs must therefore give numbers from 1 to 8 only.
        TabPanels[static_cast<size_t>(tab.Index - 1)] = page;
        TabStrip1->AddTab(tab.Key, tab.Caption, tab.ToolTip, page);
    }
    setCentralWidget(TabStrip1);
}

// Builds the toolbar, the dispatcher and the tab-change handler before the parts they call exist.
// The hooks capture only the window and look up finding_, pictures_ or media_ when they run. The
// parts may therefore be made later, but none of these hooks may run until they are.
void Skarnel1::CreateToolbar()
{
    toolbar_ = std::make_unique<ToolBarComponent>();
    ToolBarComp1 = toolbar_.get();
    BuildCommandTable(*toolbar_);
    // The address band gets a row of its own under the tab bands.
    toolbar_->AttachTo(this, {AddressBand});

    // The parts fill their slots in Services only later; ServicesChanged at the end of the
    // constructor then has the dispatcher bring the tools up to date.
    dispatcher_ = std::make_unique<CommandDispatcher>(*toolbar_, Services, this);
    connect(toolbar_.get(), &ToolBarComponent::toolClick, this,
            [this](const QString& id) { dispatcher_->ToolBarComp1_ToolClick(id); });
    connect(toolbar_.get(), &ToolBarComponent::toolDropDown, this,
            [this](const QString& id) { ToolBarComp1_ToolDropDown(*toolbar_, id); });

    TabChangeHooks tabHooks;
    tabHooks.Form_Resize = [this] { Form_Resize(); };
    tabHooks.FindSelectedPath = [this] { return finding_->SelectedItemPath(); };
    tabHooks.PictureFile = [this] { return pictures_->LOADPICTURE_FILE(); };
    tabHooks.PicturesTabSelected = [this] { pictures_->PicturesTabSelected(); };
    tabHooks.FocusPictureView = [this] { pictures_->FocusPictureView(); };
    // The slide show is one of the last parts to be composed, hence the test; without it no file
    // is named.
    tabHooks.SlideShowFile = [this] {
        return slideShow_ ? slideShow_->CURSLIDESHOW_FILE : QString();
    };
    // Hands the folder of the Find tab's list to the slide show, so that its list follows what was
    // last browsed there.
    tabHooks.SlideTabSelected = [this] {
        CallIfProvided(Services.SlideShow.SetSlideListFolder,
                       finding_->PTxShList1->CurrentFolder());
    };
    tabHooks.VideoFile = [this] { return media_->MediaPlayer1()->MediaFileName(); };
    tabHooks.MusicFile = [this] { return media_->MediaPlayer2()->MediaFileName(); };
    tabHooks.DocumentTitle = [this] { return documents_->CaptionText(); };
    tabHooks.InternetPageTitle = [this] { return internet_->WebBrowser2()->Title(); };
    tabChange_ = std::make_unique<TabChange>(*toolbar_, Services, std::move(tabHooks));
    // This function runs before the change and also passes on the index selected at that moment;
    // the one below runs after it and needs only the key. The window's destructor clears both, so
    // that no tab change reaches a part that is already gone.
    TabStrip1->SetBeforeChange([this](int, const QString& key) {
        tabChange_->TabStrip1_TabChange(key, TabStrip1->SelectedIndex());
    });
    TabStrip1->SetAfterChange(
        [this](int, const QString& key) { tabChange_->TabStrip1_Click(key); });
}

// Composes the Find tab in stages: the hooks by which the part reaches the window, the part
// itself, the slots by which the rest of the program reaches it, and then the file search and the
// history and favourites windows, which build on the part.
void Skarnel1::ComposeFindTab()
{
    FindingHooks hooks;
    hooks.DisplayFile = [this](const QString& path) { router_->DisplayFile(path); };
    hooks.LoadImage = [this](const QString& path) {
        CallIfProvided(Services.Pictures.LoadFolderPicture, path);
    };
    // The pictures are listed in Services.List3, which the Pictures part is given as well, so both
    // work on one list and one current entry.
    hooks.PictureListCount = [this] { return Services.List3.ListCount(); };
    hooks.PictureListEntry = [this](int index) { return Services.List3.EntryAt(index); };
    hooks.AddPictureListEntry = [this](const QString& path) {
        Services.List3.Entries.append(path);
    };
    hooks.SelectPictureListEntry = [this](int index) { Services.List3.ListIndex = index; };
    hooks.SetToolEnabled = [this](const QString& id, bool enabled) {
        toolbar_->SetEnabled(id, enabled);
    };
    hooks.SetToolVisible = [this](const QString& id, bool visible) {
        toolbar_->SetVisible(id, visible);
    };
    hooks.SetToolCaption = [this](const QString& id, const QString& caption) {
        toolbar_->SetCaption(id, caption);
    };
    hooks.SetToolPicture = [this](const QString& id, const QIcon& picture) {
        toolbar_->SetPicture(id, picture);
    };
    // The media part is composed after this one, so media_ can still be null here. That counts as
    // having no play lists.
    hooks.VideoPlayListCount = [this] {
        return media_ ? static_cast<int>(media_->Procedures().Video.Lists.Entries.size()) : 0;
    };
    hooks.SetListToggleBtnEnabled = [this](bool enabled) {
        if (media_)
            media_->ListToggleBtn->setEnabled(enabled);
    };
    // QMainWindow makes a status bar at the first call if it has none yet.
    hooks.SetStatusText = [this](const QString& text) { statusBar()->showMessage(text); };

    finding_ = std::make_unique<FindingPart>(std::move(hooks), this);
    finding_->PTxShTree1->SetCdDrives(CdDriveList);
    finding_->PTxShList1->SetCdTrackSource(CdAudioTrackNumbers);
    PageLayout(TabPanels[FindTab - 1])->addWidget(finding_->Page());
    // Qt raises this signal when the handle is dragged, not for setSizes. The ratio that
    // ApplySplitterRatio sets is therefore not recorded again as if the user had chosen it.
    connect(finding_->Splitter1, &QSplitter::splitterMoved, this,
            [this] { RecordSplitterRatio(); });
    // Lets Skarnel1::eventFilter see the splitter's resizes, where the stored ratio is applied
    // during start-up.
    finding_->Splitter1->installEventFilter(this);

    FindingServices& find = Services.Finding;
    // The slots below keep this plain pointer, so finding_ must not be replaced while they can
    // still be called.
    FindingPart* part = finding_.get();
    find.CollapseFolderTree = [part] { part->CollapseFolderTree(); };
    find.GoUpOneFolder = [part] { part->GoUpOneFolder(); };
    find.ToggleThumbnails = [part] { part->ToggleThumbnails(); };
    find.ShowListLargeIcons = [part] { part->ShowListLargeIcons(); };
    find.ShowListSmallIcons = [part] { part->ShowListSmallIcons(); };
    find.ShowListIconList = [part] { part->ShowListIconList(); };
    find.ShowListDetails = [part] { part->ShowListDetails(); };
    find.SetFileListPattern = [part](const QString& patterns) {
        part->PTxShList1->SetFilterMask(patterns);
    };
    find.ShowWrittenFile = [part](const QString& path) { part->ShowWrittenFile(path); };

    FileSearchHooks search;
    search.SetToolEnabled = [this](const QString& id, bool on) { toolbar_->SetEnabled(id, on); };
    search.SetToolState = [this](const QString& id, int state) { toolbar_->SetState(id, state); };
    // Goes through the dispatcher, so that the tool's command runs too; the hook above only sets
    // the state on the toolbar.
    search.SetToolStateAndRun = [this](const QString& id, int state) {
        dispatcher_->SetToolStateAndRun(id, state);
    };
    // Unlike update, repaint draws at once, so the window is redrawn even while the caller keeps
    // the event loop waiting.
    search.Repaint = [this] { repaint(); };
    search_ = std::make_unique<FileSearch>(*part, std::move(search));
    find.FindFileRoutine = [this] { search_->FindFileRoutine(); };
    find.FindNext = [this] { search_->FindNext(); };
    find.GetLocalComputerName = [] {
        GetLocalComputerName(State().Options, QSysInfo::machineHostName());
    };
    find.ChooseComputerName = [this, part] {
        ChooseComputerName(State().Options, [this, part] {
            // The mounts are read when the user is about to choose, not when the slot is filled. A
            // tree without a mount source gives an empty list instead of calling an unset
            // function.
            const MountSource& mounts = part->PTxShTree1->TreeModel()->Mounts();
            return BrowseForComputerName(State().Options, QSysInfo::machineHostName(),
                                         mounts ? mounts() : QList<MountEntry>{}, this);
        });
    };
    ComposeHistoryAndFavorites();
}

// Composes the windows for viewed files and favourites and adds their slots to Services.Finding.
// Their hooks look up the router, the slide show and the frame's slots at the time of the call,
// because all of these are made later.
void Skarnel1::ComposeHistoryAndFavorites()
{
    HistoryAndFavoritesHooks hooks;
    hooks.DisplayFile = [this](const QString& path) { router_->DisplayFile(path); };
    hooks.AddFile = [this](const QString& path) {
        CallIfProvided(Services.SlideShow.AddFile, path);
    };
    // The AddFile hook above is set in any case, so it cannot tell whether there is a slide show
    // to add to. The slot behind it can.
    hooks.SlideShowBuilt = [this] { return static_cast<bool>(Services.SlideShow.AddFile); };
    // Called without a test, as calling an unset function would throw: ComposeFrameServices fills
    // this slot before the constructor ends.
    hooks.ClearViewedFiles = [this] { Services.Frame.ClearViewedFiles(); };
    hooks.SetToolState = [this](const QString& id, int state) { toolbar_->SetState(id, state); };
    hooks.MainListFolder = [this] { return finding_->PTxShList1->CurrentFolder(); };
    hooks.SetMainListFolder = [this](const QString& folder) { finding_->ChangeListFolder(folder); };
    hooks.SetSlideListFolder = [this](const QString& folder) {
        CallIfProvided(Services.SlideShow.SetSlideListFolder, folder);
    };
    hooks.ImagingErrorText = [](int code) { return GetLeadErrorText(code); };
    auto* windows = new HistoryAndFavorites(std::move(hooks), this);
    windows->ProvideServices(Services.Finding);
}

// Composes what works on the picture: the Pictures part, scanning, printing, loading by address,
// the editing windows, the go-back button and the file commands. The Find tab must be composed
// first, as its file list is used here directly. Within the method pictures_ comes first, since
// the later steps take references to it, and its ProvideServices has to run before UnloadWindows
// is extended.
void Skarnel1::ComposePicturesTab()
{
    PicturesHooks hooks;
    hooks.DisplayFile = [this](const QString& path) { router_->DisplayFile(path); };
    hooks.AddRecentViewMenuItem = [this](const QString& path) {
        Services.Frame.AddRecentViewMenuItem(path);
    };
    // Outside the guard a tool that already has the wanted state is left alone, so asking for the
    // same state twice does not run the command twice.
    hooks.SetToolState = [this](const QString& id, int state) {
        // Under the guard only the state changes; otherwise a change runs the
        // tool's command, as the picture's double-click relies on.
        if (State().ToolStateUpdating != 0)
            toolbar_->SetState(id, state);
        else if (toolbar_->State(id) != state)
            dispatcher_->SetToolStateAndRun(id, state);
    };
    hooks.FileListSelectedPath = [this] { return finding_->SelectedItemPath(); };
    hooks.FileWritten = [this](const QString& path) {
        CallIfProvided(Services.Finding.ShowWrittenFile, path);
    };
    pictures_ = std::make_unique<PicturesPart>(std::move(hooks), &Services.List3, this);
    PageLayout(TabPanels[PicturesTab - 1])->addWidget(pictures_->Page());
    pictures_->ProvideServices(Services.Pictures);

    // Takes a function that makes the scanner, not a scanner, so the SaneScanner need not be made
    // during start-up.
    scanner_ = std::make_unique<ScannerOnFirstUse>([] { return std::make_unique<SaneScanner>(); });
    scanning_ = std::make_unique<ScanningCommands>(*scanner_, *pictures_, ScanningWindows(this));
    Services.Pictures.AcquireTwainPicture = [this] { scanning_->AcquireTwainPicture(); };
    Services.Pictures.SelectTwainSource = [this] { scanning_->SelectTwainSource(); };

    PrintWindowHooks print;
    print.PictureShownAs = [this](const QString& name) -> std::optional<PictureValue> {
        // A downloaded or scanned picture goes by a name that is no file.
        const SharedState& state = State();
        // Both tests are needed: the flags say that the picture on view has no file of its own,
        // the name says that it is the one being asked for. In the other cases nullopt tells the
        // print window that no picture in memory goes by this name.
        if (name == state.LoadedPictureFile &&
            (state.InternetPictureShown || state.AcquiredPictureUnsaved))
            return pictures_->Image1()->Picture();
        return std::nullopt;
    };
    printing_ = std::make_unique<PrintCommands>(std::move(print), this);
    Services.Pictures.PrintPicture = [this] { printing_->PrintPicture(); };
    Services.Pictures.ShowPrinterSetup = [this] { printing_->ShowPrinterSetup(); };

    // Pictures by address, and the window that keeps the addresses.
    netSource_ = std::make_unique<NetworkPictureSource>();
    InternetLoadHooks internet;
    internet.SetWindowBusy = [this](bool busy) {
        if (busy)
            setCursor(Qt::WaitCursor);
        else
            unsetCursor();
    };
    // The window pointer is null when no address window exists, so the function called must accept
    // that.
    internet.RemoveFailedAddress = [this](const QString& address) {
        RemoveFailedPictureAddress(address, urlWindow_);
    };
    internetLoad_ = std::make_unique<InternetPictureLoad>(*pictures_, *netSource_, internet);
    Services.Pictures.CheckInternetPictureTimeout = [this] {
        internetLoad_->CheckInternetPictureTimeout();
    };
    Services.Documents.ShowPictureAddressWindow = [this] {
        // Only one address window is kept. The flag tells that it is open and the pointer that the
        // object still exists; when either fails, a new window is made below.
        if (State().PictListWindowOpen && urlWindow_) {
            urlWindow_->raise();
            urlWindow_->activateWindow();
            return;
        }
        GetURL1::Hooks urlHooks;
        urlHooks.DisplayFile = [this](const QString& path) { router_->DisplayFile(path); };
        urlHooks.AddressLoadCount = [this] { return internetLoad_->LoadCount(); };
        // The member is a QPointer, so it turns null by itself once the window is destroyed.
        urlWindow_ = new GetURL1(std::move(urlHooks), this);
        urlWindow_->show();
    };

    // Extends the slot that the Pictures part has filled. The capture copies the old function
    // before the assignment replaces it, so calling before runs the part's own step and not this
    // function again.
    Services.Pictures.UnloadWindows = [this, before = Services.Pictures.UnloadWindows] {
        CallIfProvided(before);
        printing_->UnloadWindow();
        if (urlWindow_)
            urlWindow_->close();
    };

    // The editing windows work on a copy of the picture the command was
    // chosen for and hand it back to the picture view.
    EditWindowHooks edit;
    // Without a picture on view the name is empty, even if LoadedPictureFile still holds one.
    edit.Session.ViewedFile = [this] {
        return pictures_->Image1()->HasPicture() ? State().LoadedPictureFile : QString();
    };
    // Shown as Back and Forward show a viewed picture, so the caption and
    // the history name it too.
    edit.Session.LoadIntoView = [this](const QString& path) {
        State().InternetPictureLoading = false;
        router_->DisplayFile(path);
    };
    // The edited picture may have another size than the one it replaces, so the view is laid out
    // again after it is set.
    edit.Session.SetViewPicture = [this](const PictureValue& picture) {
        pictures_->Image1()->SetPicture(picture);
        pictures_->ResizeImage();
    };
    edit.Session.ResetPicture = [this] { pictures_->ResetPicture(); };
    edit.Session.FileWritten = [this](const QString& path) {
        CallIfProvided(Services.Finding.ShowWrittenFile, path);
    };
    edit.SetToolState = [this](const QString& id, int state) { toolbar_->SetState(id, state); };
    auto* editing = new EditWindows(std::move(edit), ImagingEditOperations(), this);
    Services.Pictures.EditImage = [editing] { editing->EditImage(); };
    Services.Pictures.EditColors = [editing] { editing->EditColors(); };
    // Extended a second time: at closing the Pictures part's own step runs first, then the print
    // and address windows are closed, then the editing windows. A plain assignment without before
    // would drop the first two.
    Services.Pictures.UnloadWindows = [editing, before = Services.Pictures.UnloadWindows] {
        CallIfProvided(before);
        editing->UnloadWindows();
    };

    // The go-back button floats over the picture at the page's top left.
    auto* toggle = new ToggleBtn(TabPanels[PicturesTab - 1]);
    toggle->setIcon(QIcon(QStringLiteral(":/tools/previous-tab.svg")));
    // No layout manages this button, so its size and place are set by hand. Raising it keeps it
    // above the picture page, which fills the same panel.
    toggle->adjustSize();
    toggle->move(4, 4);
    toggle->raise();
    toggle->AcceptDropsOn(pictures_->Image1()->viewport());
    connect(toggle, &QToolButton::clicked, this, [this] { GoBackToPreviousTab(); });

    // The File menu's commands on files.
    FileCommandHooks files;
    // The list belongs to the Find part, which is composed before this step; the hooks below keep
    // the plain pointer.
    ShellFileList* list = finding_->PTxShList1;
    files.FileListFolder = [list] { return list->CurrentFolder(); };
    files.RefreshFileList = [list] { list->Refresh(); };
    files.FileListItemCount = [list] { return list->ItemCount(); };
    files.FileListItemPath = [list](int index) { return list->ItemPath(index); };
    files.SelectFileListItem = [list](int index) {
        list->SetCurrentItem(index);
        list->setFocus();
    };
    files.DisplayFile = [this](const QString& path) { router_->DisplayFile(path); };
    // The pictures part follows a renamed file itself; the names the window
    // and the other parts keep follow here.
    files.FileRenamed = [this](const QString& from, const QString& to) {
        // The title changes only if it names exactly the renamed file. A title that shows another
        // file or a web page stays.
        if (windowTitle() == kProgramTitle + QStringLiteral(" - ") + from)
            setWindowTitle(kProgramTitle + QStringLiteral(" - ") + to);
        Services.List6.Rename(from, to);
        CallIfProvided(Services.Finding.FileRenamed, from, to);
        // The menu entry moves to the new path first, and only then is the dispatcher asked about
        // that path, in the same order as when an entry is added.
        RenameRecentViewMenuItem(*toolbar_, State().ProgramFolder, from, to);
        dispatcher_->UpdateToolAvailability(to);
    };
    auto* commands = new FileCommands(std::move(files), *pictures_, this);
    commands->setObjectName(QStringLiteral("FileCommands"));
    commands->ProvideServices(Services.Pictures);
}

// Composes the slide show after the Find, Pictures, media and web parts. Hooks made before this
// step test slideShow_ or the slots in Services.SlideShow, since they could be called without a
// slide show.
void Skarnel1::ComposeSlideShow()
{
    SlideShowHooks hooks;
    hooks.MainWindow = this;
    hooks.SetToolEnabled = [this](const QString& id, bool enabled) {
        toolbar_->SetEnabled(id, enabled);
    };
    hooks.FindFolderFiles = [this] {
        // The whole folder ("*.*"), whatever the Find list's own filter.
        QStringList files;
        const QString folder = finding_->PTxShList1->CurrentFolder();
        for (const ShellFileItem& item :
             ListFolder(folder, FilterMask(QStringLiteral("*.*")), false)) {
            // Subfolders are left out; the files keep the order in which ListFolder gives them.
            if (!item.IsFolder)
                files << item.Path;
        }
        return files;
    };
    hooks.Tab.DisplayFile = [this](const QString& path) { router_->DisplayFile(path); };
    hooks.Tab.ShowFavoriteChooser = [this] {
        CallIfProvided(Services.Finding.ShowFavoriteChooser);
    };
    hooks.Tab.ImagingErrorText = [](int code) { return GetLeadErrorText(code); };
    slideShow_ = std::make_unique<SlideShowPart>(std::move(hooks));
    slideShow_->ProvideServices(Services.SlideShow);
    AddScrollingPage(TabPanels[SlideTab - 1], slideShow_->Page());
}

// Composes one media part that serves two tabs, its video page and its music page each going into
// a panel of its own. The part measures the window in twips, so these hooks convert between twips
// and pixels with the screen's dots per inch.
void Skarnel1::ComposeMediaTabs()
{
    MediaHooks hooks;
    hooks.ToolState = [this](const QString& id) { return toolbar_->State(id); };
    // The guard marks the change as the program's own, so that setting the state does not run the
    // tool's command.
    hooks.SetToolState = [this](const QString& id, int state) {
        ToolStateGuard guard;
        toolbar_->SetState(id, state);
    };
    hooks.SetToolCaption = [this](const QString& id, const QString& caption) {
        toolbar_->SetCaption(id, caption);
    };
    hooks.WindowSizeTwips = [this] {
        return QSize(PixelsToTwips(width(), DotsPerInch()), PixelsToTwips(height(), DotsPerInch()));
    };
    // The two amounts are twips, 1440 to the inch. At 96 dots per inch that is 15 twips to a
    // pixel, so a dw of 1500 widens the window by 100 pixels.
    hooks.GrowWindow = [this](int dw, int dh) {
        // The window grows no further than the screen's free area.
        QSize grown =
            size() + QSize(TwipsToPixels(dw, DotsPerInch()), TwipsToPixels(dh, DotsPerInch()));
        // Width and height are limited separately: a wish for 2000 by 900 on a free area of 1920
        // by 1040 gives 1920 by 900. If the window has no screen, the wish stands as it is.
        if (const QScreen* shown = screen())
            grown = grown.boundedTo(shown->availableSize());
        resize(grown);
    };
    // Only the top edge moves; the left one keeps its place.
    hooks.SetWindowTop = [this](int top) { move(x(), TwipsToPixels(top, DotsPerInch())); };
    media_ = std::make_unique<MediaPart>(std::move(hooks), nullptr, this);
    PageLayout(TabPanels[VideosTab - 1])->addWidget(media_->VideoPage());
    PageLayout(TabPanels[MusicTab - 1])->addWidget(media_->MusicPage());
    media_->ProvideServices(Services.Media);
}

// Null until the address window is first opened, and again once it has been destroyed, so callers
// must test it.
GetURL1* Skarnel1::UrlWindow() const
{
    return urlWindow_;
}

// Composes the Documents tab. The part works on Services.List6, the same list that a rename
// updates and that ClearViewedFiles empties.
void Skarnel1::ComposeDocumentsTab()
{
    DocumentsHooks hooks;
    hooks.DisplayFile = [this](const QString& path) { router_->DisplayFile(path); };
    hooks.AddRecentViewMenuItem = [this](const QString& path) {
        Services.Frame.AddRecentViewMenuItem(path);
    };
    hooks.SetToolState = [this](const QString& id, int state) { toolbar_->SetState(id, state); };
    // The slot is looked up at each call; if it is not set, the answer is false, as for a save
    // that failed.
    hooks.SaveFileAs = [this](const QString& path) {
        return Services.Pictures.SaveFileAs && Services.Pictures.SaveFileAs(path);
    };
    // Null means that no printer is available. ProgramPrinter is called only after that test.
    hooks.Printer = []() -> QPrinter* {
        return ProgramPrinterAvailable() ? &ProgramPrinter() : nullptr;
    };
    documents_ = std::make_unique<DocumentsPart>(std::move(hooks), &Services.List6);
    PageLayout(TabPanels[DocumentsTab - 1])->addWidget(documents_->Page());
    documents_->ProvideServices(Services.Documents);
    // The key of the selected tab goes along, so the handler can tell which tab the window shows
    // when the caption changes.
    connect(documents_.get(), &DocumentsPart::CaptionTextChanged, this,
            [this] { tabChange_->DocumentCaptionChanged(TabStrip1->SelectedKey()); });
}

// Composes the browser page and the Internet favourites. Both put their slots into
// Services.Documents beside those of the Documents part, which is why NavigateTo is called from
// there.
void Skarnel1::ComposeInternetTab()
{
    InternetHooks hooks;
    hooks.Toolbar = toolbar_.get();
    hooks.AddressBand = AddressBand;
    // A null result has two causes, and printerMissing tells them apart: it is true when there is
    // no printer at all, and false when the setup dialog was shown but not confirmed.
    hooks.ChoosePrinter = [this](bool& printerMissing) -> QPrinter* {
        printerMissing = !ProgramPrinterAvailable();
        if (printerMissing || !ShowPrinterSetupDialog(this))
            return nullptr;
        return &ProgramPrinter();
    };
    internet_ = std::make_unique<InternetPart>(std::move(hooks));
    PageLayout(TabPanels[InternetTab - 1])->addWidget(internet_->Page());
    internet_->ProvideServices(Services.Documents);

    InternetFavoritesHooks favorites;
    favorites.Parent = this;
    favorites.PageAddress = [this] { return internet_->WebBrowser2()->Address(); };
    favorites.PageTitle = [this] { return internet_->WebBrowser2()->Title(); };
    favorites.NavigateTo = [this](const QString& address) {
        CallIfProvided(Services.Documents.NavigateTo, address);
    };
    favorites_ = std::make_unique<InternetFavorites>(std::move(favorites));
    favorites_->ProvideServices(Services.Documents);
}

void Skarnel1::ComposeToolsTab()
{
    // Made without a parent; AddScrollingPage hands it to the scroll area. The page exists in full
    // although its tab has not been shown, so the load step can already write the settings into
    // it.
    ToolsPage = new ToolsTabPage;
    AddScrollingPage(TabPanels[ToolsTab - 1], ToolsPage);
    ToolsTabPage::Hooks hooks;
    hooks.Page.ToolsTabSelected = [this] { return TabStrip1->SelectedIndex() == ToolsTab; };
    hooks.OptionsFilePath = [this] { return OptionsFilePath(); };
    hooks.ColorsFilePath = [this] { return ColorsFilePath(); };
    hooks.ApplyWindowColors = [this] { ApplyWindowColors(); };
    // The tick is kept in the media part's own state, so the video page has to be laid out again
    // to follow it. The music hook below works the same way.
    hooks.Page.SetVideoLoopBox = [this](bool on) {
        media_->Procedures().Video.CHKVIDEOLOOP.Ticked = on;
        media_->LayoutVideoPage();
    };
    hooks.Page.SetMusicLoopBox = [this](bool on) {
        media_->Procedures().Music.CHKMUSICLOOP.Ticked = on;
        media_->LayoutMusicPage();
    };
    ToolsPage->SetHooks(std::move(hooks));

    // Has no page of its own. It must exist before a help command runs, and closeEvent calls it
    // without a test.
    help_ = std::make_unique<ProgramHelp>();
}

// The last composition step. It makes the router that the DisplayFile hooks of the other parts go
// through, and fills the slots in Services.Frame. Those hooks look up router_ when they run, so
// making it last works as long as no part displays a file while it is being composed.
void Skarnel1::ComposeFrameServices()
{
    RoutingHooks routing;
    routing.EnableFileTools = [this] { finding_->EnableFileTools(); };
    routing.AddToHistory = [this](const QString& path) {
        CallIfProvided(Services.Finding.AddToHistory, path);
    };
    router_ = std::make_unique<FileRouter>(Services, std::move(routing));

    FrameServices& frame = Services.Frame;
    frame.DisplayFile = [this](const QString& path) { router_->DisplayFile(path); };
    frame.OpenWithAssociatedProgram = [this] { router_->OpenWithAssociatedProgram(); };
    frame.GoBackToPreviousTab = [this] { GoBackToPreviousTab(); };
    // Closing raises closeEvent, so this way out passes the same save questions and shutdown steps
    // as the window's own close button.
    frame.UnloadMainWindow = [this] { close(); };
    frame.ShowHelpContents = [this] { help_->ShowHelpContents(); };
    frame.ShowHelpSearch = [this] { help_->ShowHelpSearch(); };
    // Context 0 asks for the help of the tab on view; any other number is passed on as a help
    // context.
    frame.ShowMainWindowHelp = [this](int context) {
        if (context == 0)
            help_->ShowHelpForTab(TabStrip1->SelectedIndex());
        else
            help_->ShowHelpContext(context);
    };
    frame.ShowQuickTips = [this] { ShowQuickTips(this); };
    frame.ShowAbout = [this] {
        AboutHooks about;
        about.NavigateInternet = [this](const QString& address) {
            // Stored before the navigation starts, so code that reads CurrentURL during it finds
            // the new address.
            State().CurrentURL = address;
            CallIfProvided(Services.Documents.NavigateTo, address);
        };
        ShowAboutBox(std::move(about), this);
    };
    frame.AddRecentViewMenuItem = [this](const QString& path) {
        ::AddRecentViewMenuItem(*toolbar_, State().ProgramFolder, path);
        // Runs even when the path already had an entry and the menu did not change.
        dispatcher_->UpdateToolAvailability(path);
    };
    // The menu entries and the two lists of pictures and documents are emptied together, so that
    // no entry stays behind for a file the lists have dropped.
    frame.ClearViewedFiles = [this] {
        RemoveRecentViewMenuItems(*toolbar_);
        Services.List3.Clear();
        Services.List6.Clear();
    };
    frame.SetToolStateAndRun = [this](const QString& id, int state) {
        dispatcher_->SetToolStateAndRun(id, state);
    };
}

// Collects the widgets that take the window's colours, anew at each call. The parts are used
// without tests for null, so this may run only after all Compose steps are done.
MainWindowColorTargets Skarnel1::ColorTargets() const
{
    MainWindowColorTargets targets;
    // In a const method this points to a const window, while the target takes one that can be
    // changed, hence the cast.
    targets.Skarnel1 = const_cast<Skarnel1*>(this);
    targets.TabStrip1 = TabStrip1;
    targets.ToolBarComp1 = toolbar_->Widgets();
    targets.Splitter1 = finding_->Splitter1;
    targets.PTxShTree1 = finding_->PTxShTree1;
    targets.PTxShList1 = finding_->PTxShList1;
    ThumbnailView* thumbnails = finding_->ImagList1;
    // The thumbnails' look is read and written as one set of values through this pair of
    // functions, which convert between the program's colour values and Qt's.
    targets.ThumbnailLook = [thumbnails] {
        return ThumbnailViewLook{
            FromQColor(thumbnails->BackColor()), FromQColor(thumbnails->TextColor()),
            FromQColor(thumbnails->ThumbBackColor()), FromQColor(thumbnails->WindowTextColor()),
            thumbnails->font().bold()};
    };
    targets.SetThumbnailLook = [thumbnails](const ThumbnailViewLook& look) {
        thumbnails->SetThumbnailColors(ToQColor(look.BackColor), ToQColor(look.TextColor),
                                       ToQColor(look.ThumbBackColor),
                                       ToQColor(look.WindowTextColor));
        SetWidgetBold(thumbnails, look.Bold);
    };
    // Each viewer page's panel: the Pictures part's own, and the tab pages
    // themselves for the pages whose parts are not composed here.
    targets.Frame1[0] = pictures_->Page();
    // Entry 0 is the Pictures page, so a tab's entry is its number less 2, while its panel is its
    // number less 1: tab 5 puts TabPanels[4] into Frame1[3].
    for (int tab : {VideosTab, MusicTab, SlideTab, DocumentsTab, InternetTab})
        targets.Frame1[static_cast<size_t>(tab - 2)] = TabPanels[static_cast<size_t>(tab - 1)];
    ShellFileList* list = finding_->PTxShList1;
    targets.SetFileListOption = [list](bool on) { list->SetShowHidden(on); };
    targets.Text1 = documents_->Text1();
    ToolsPage->AddColorTargets(targets);
    const SlideShowTab* slides = slideShow_->Page();
    targets.PTxShList2 = slides->PTxShList2;
    targets.Frame6 = slides->Frame6;
    targets.Label3 = slides->Label3;
    // Added to the list rather than assigned, so labels already in it stay.
    for (QWidget* label : slides->Label2)
        targets.Label2 << label;
    targets.List7 = {slides->List7[0], slides->List7[1]};
    targets.CHKFRAME = slides->CHKFRAME;
    targets.RDEFFECT = {slides->RDEFFECT[0], slides->RDEFFECT[1]};
    targets.CMBFILTER = slides->CMBFILTER;
    targets.CMBSSPASS = slides->CMBSSPASS;
    targets.CMBSSTIME = slides->CMBSSTIME;
    targets.SSPaintBtn = slides->SSPaintBtn;
    targets.SSTransitionEffectBtn = slides->SSTransitionEffectBtn;
    const MediaPart& media = *media_;
    // By the rule above, entries 1 and 2 belong to tabs 3 and 4. These lines have to follow the
    // loop, so that the media part's own pages end up there and not the panels around them.
    targets.Frame1[1] = media.VideoPage();
    targets.Frame1[2] = media.MusicPage();
    targets.Frame2 = media.Frame2;
    targets.Frame3 = {media.Frame3[0], media.Frame3[1]};
    targets.Frame4 = media.Frame4;
    targets.MusicLabel1 = media.MusicLabel1;
    targets.List4 = {media.List4[0], media.List4[1]};
    targets.List5 = {media.List5[0], media.List5[1]};
    targets.CHKVIDEOLOOP = media.CHKVIDEOLOOP;
    targets.CHKVIDEOPLAYLIST = media.CHKVIDEOPLAYLIST;
    targets.CHKMUSICLOOP = media.CHKMUSICLOOP;
    targets.CHKMUSICPLAYLIST = media.CHKMUSICPLAYLIST;
    return targets;
}

// Runs at load and again when the Tools page asks for it. The leading colons call the free
// function of the same name; without them the name would mean this method.
void Skarnel1::ApplyWindowColors()
{
    ::ApplyWindowColors(ColorTargets(), State().Colors, State().Options);
}
