/*
 * Runs the Find tab: a folder tree and file list side by side, and a thumbnail view that takes
 * their place. Setup wires the widgets' signals to the handlers, which keep tree and list on the
 * same folder, put the chosen file into the shared state and call the main window through hooks_.
 * ToggleThumbnails starts a build; builder_ delivers pictures to ReceiveThumbnail and FinishBuild
 * closes it. After a whole build, changes to the folder go through FollowFolder and
 * followBuilder_. State().ThumbnailMode tells which view is in charge, and LastThumbFolder whether
 * the hidden view can be shown again without a build.
 */
#include "finding/FindingPart.h"

#include "shared/CdTrackPaths.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QIcon>
#include <QPixmap>
#include <QSplitter>
#include <QVBoxLayout>
#include <QWidget>
#include <algorithm>

#include "components/files/ShellFileList.h"
#include "components/files/ThumbnailBuilder.h"
#include "components/files/ThumbnailView.h"
#include "finding/ThumbnailTypes.h"
#include "shared/FileTypes.h"
#include "shared/MainWindowService.h"
#include "shared/Messages.h"
#include "shared/ProgramFiles.h"
#include "shared/SharedState.h"

namespace {

const QString kIdStop = QStringLiteral("ID_Stop");
const QString kIdThumbNails = QStringLiteral("ID_ThumbNails");
const QString kIdFind = QStringLiteral("ID_Find");
const QString kIdFindNext = QStringLiteral("ID_FindNext");
const QString kIdListToggle = QStringLiteral("ID_ListToggle");

// The file tools, in the order both procedures treat them.
const std::array<QString, 9>& FileTools()
{
    static const std::array<QString, 9> tools = {
        QStringLiteral("ID_mnuCloseFile"),    QStringLiteral("ID_mnuSaveFileAs"),
        QStringLiteral("ID_mnuRenameFile"),   QStringLiteral("ID_mnuDeleteFile"),
        QStringLiteral("ID_mnuConvertFiles"), QStringLiteral("ID_mnuProperties"),
        QStringLiteral("ID_mnuPrintFiles"),   QStringLiteral("ID_Print"),
        QStringLiteral("ID_mnuOpenOLE")};
    return tools;
}

const QString kStopPicture = QStringLiteral("\\Bmps\\Stop.bmp");
const QString kThumbTogglePicture = QStringLiteral("\\Bmps\\ThumbToggle.Bmp");

QString CaptionWith(const QString& text)
{
    return kProgramTitle + QStringLiteral(" - ") + text;
}

template <typename Hook, typename... Args> void Call(const Hook& hook, Args&&... args)
{
    if (hook)
        hook(std::forward<Args>(args)...);
}

} // namespace

FindingPart::FindingPart(FindingHooks hooks, QObject* parent)
    : FindingPart(std::move(hooks), SystemMounts(), QDir::homePath(), parent)
{}

FindingPart::FindingPart(FindingHooks hooks, MountSource mounts, QString homeFolder,
                         QObject* parent)
    : QObject(parent), hooks_(std::move(hooks))
{
    // Made without a parent; the destructor deletes it only while it still has none, since a
    // parent widget deletes its children itself.
    page_ = new QWidget;
    page_->setObjectName(QStringLiteral("FindPage"));
    Splitter1 = new QSplitter(Qt::Horizontal, page_);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    PTxShTree1 = new ShellTree(std::move(mounts), std::move(homeFolder), Splitter1);
    PTxShTree1->setObjectName(QStringLiteral("PTxShTree1"));
    PTxShList1 = new ShellFileList(Splitter1);
    PTxShList1->setObjectName(QStringLiteral("PTxShList1"));
    Splitter1->addWidget(PTxShTree1);
    Splitter1->addWidget(PTxShList1);
    Splitter1->setStretchFactor(1, 1);
    ImagList1 = new ThumbnailView(page_);
    ImagList1->setObjectName(QStringLiteral("ImagList1"));
    ImagList1->hide();

    auto* layout = new QVBoxLayout(page_);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Splitter1);
    layout->addWidget(ImagList1);

    // builder_ makes the thumbnails of a whole folder, followBuilder_ those of files added
    // afterwards; their results reach different handlers, and the second kind leaves the tools and
    // the status text alone.
    builder_ = new ThumbnailBuilder(this);
    followBuilder_ = new ThumbnailBuilder(this);
    Setup();
}

FindingPart::~FindingPart()
{
    // Disconnected before Cancel, so no signal from a stopping build reaches an object that is
    // being destroyed.
    builder_->disconnect(this);
    builder_->Cancel();
    followBuilder_->disconnect(this);
    followBuilder_->Cancel();
    // Override cursors are a stack for the whole application; one left behind would outlive the
    // tab.
    if (busy_)
        QGuiApplication::restoreOverrideCursor();
    if (page_ && !page_->parent())
        delete page_;
}

void FindingPart::Setup()
{
    connect(PTxShTree1, &ShellTree::nodeSelected, this,
            [this](int index) { OnTreeNodeSelected(index); });
    connect(PTxShList1, &ShellFileList::itemSelected, this, [this] { SelectListItem(); });
    connect(PTxShList1, &ShellFileList::clicked, this, [this] { SelectClickedListItem(); });
    connect(PTxShList1, &ShellFileList::doubleClicked, this, [this] { OpenListItem(); });
    connect(PTxShList1, &ShellFileList::folderChanged, this,
            [this](const QString& folder) { OnListFolderChanged(folder); });
    connect(PTxShList1, &ShellFileList::itemsChanged, this, [this] { OnListItemsChanged(); });
    PTxShList1->SetRequestHandler([this](bool& answer) { AcceptListRequest(answer); });
    PTxShList1->SetOpenRoute([this](const QString& path) { OpenRoutedFile(path); });

    connect(ImagList1, &ThumbnailView::itemClicked, this,
            [this](int position) { OpenClickedThumbnail(position); });
    connect(ImagList1, &ThumbnailView::dragFinished, this, [this](bool dropped) {
        if (dropped)
            ResetThumbDragMode();
        else
            ResetThumbDragModeAlt();
    });

    connect(builder_, &ThumbnailBuilder::thumbnailReady, this,
            [this](int, const QString& path, const QImage& image, int status) {
                ReceiveThumbnail(image, path, status);
            });
    connect(builder_, &ThumbnailBuilder::finished, this, [this] { FinishBuild(); });
    connect(followBuilder_, &ThumbnailBuilder::thumbnailReady, this,
            [this](int, const QString& path, const QImage& image, int status) {
                ReceiveFollowingThumbnail(path, image, status);
            });
    connect(followBuilder_, &ThumbnailBuilder::finished, this, [this] {
        ImagList1->EndOfBuild();
        emit thumbnailsFollowed();
    });
}

void FindingPart::SetThumbnailThreads(int threads)
{
    builder_->SetThreadCount(threads);
}

bool FindingPart::ThumbnailBuildRunning() const
{
    return builder_->IsRunning();
}

// ---------------------------------------------------------------------------
// Folder tree and file list

void FindingPart::OnTreeNodeSelected(int index)
{
    const auto node = PTxShTree1->Node(index);
    // A folder the list already shows is not set again, which ends the round trip when the list
    // moved first and then selected its node in the tree. A failed SetCurrentFolder skips the
    // refresh too.
    if (node && node->FolderPath != PTxShList1->CurrentFolder() &&
        PTxShList1->SetCurrentFolder(node->FolderPath))
        RefreshForNewFolder();
    ShowSelectedFolderCaption();
}

void FindingPart::OnListFolderChanged(const QString& folder)
{
    PTxShTree1->SelectFolder(folder);
    RefreshForNewFolder();
}

bool FindingPart::ChangeListFolder(const QString& folder)
{
    if (!PTxShList1->SetCurrentFolder(folder))
        return false;
    OnListFolderChanged(PTxShList1->CurrentFolder());
    return true;
}

void FindingPart::ShowWrittenFile(const QString& path)
{
    const QString folder = PTxShList1->CurrentFolder();
    // Compared after cleaning: a file written as /a/b/../c/x.png belongs to /a/c and refreshes a
    // list showing /a/c.
    if (!folder.isEmpty() && QDir::cleanPath(QFileInfo(path).absolutePath()) == folder)
        PTxShList1->Refresh();
}

// What a change means depends on the view. With the list showing, thumbnails kept for this folder
// may no longer be reused. In thumbnail mode a change during a build is remembered for
// FinishBuild, one after a whole build is followed at once, and one after a stopped build is left
// alone.
void FindingPart::OnListItemsChanged()
{
    SharedState& state = State();
    if (!state.ThumbnailMode) {
        // Thumbnails kept for this folder no longer show all of it.
        if (state.LastThumbFolder == PTxShList1->CurrentFolder())
            state.LastThumbFolder.clear();
        return;
    }
    if (buildFolder_ != PTxShList1->CurrentFolder())
        return;
    if (builder_->IsRunning())
        followPending_ = true; // the build may have listed the folder before
    else if (thumbsWhole_)
        FollowFolder();
}

void FindingPart::GoUpOneFolder()
{
    State().LastThumbFolder.clear();
    // Left before the folder changes: in thumbnail mode OnListFolderChanged would start a build
    // for the parent folder.
    if (State().ThumbnailMode)
        ShowExplorerView();
    if (PTxShList1->GoUp(1))
        OnListFolderChanged(PTxShList1->CurrentFolder());
    PTxShTree1->Refresh();
}

// The four view commands work alike: the style is applied, kept in the options, and brought into
// sight by leaving the thumbnail view if it is up.
void FindingPart::ShowListLargeIcons()
{
    PTxShList1->SetViewStyle(ShellFileList::LargeIcons);
    State().Options.FileListViewStyle = ShellFileList::LargeIcons;
    if (State().ThumbnailMode)
        ShowExplorerView();
}

void FindingPart::ShowListSmallIcons()
{
    PTxShList1->SetViewStyle(ShellFileList::SmallIcons);
    State().Options.FileListViewStyle = ShellFileList::SmallIcons;
    if (State().ThumbnailMode)
        ShowExplorerView();
}

void FindingPart::ShowListIconList()
{
    PTxShList1->SetViewStyle(ShellFileList::IconList);
    State().Options.FileListViewStyle = ShellFileList::IconList;
    if (State().ThumbnailMode)
        ShowExplorerView();
}

void FindingPart::ShowListDetails()
{
    PTxShList1->SetViewStyle(ShellFileList::Details);
    State().Options.FileListViewStyle = ShellFileList::Details;
    if (State().ThumbnailMode)
        ShowExplorerView();
}

void FindingPart::CollapseFolderTree()
{
    const int count = PTxShTree1->NodeCount();
    for (int i = 0; i < count; ++i) {
        if (!PTxShTree1->CollapseNode(i))
            return; // collapsing shortened the list: the rest is collapsed
    }
}

// The next search starts at the selected node: its folder, taken at its
// first place in the tree, or the Network node, the one place without one.
void FindingPart::NodeSearch()
{
    const auto selected = PTxShTree1->Node(PTxShTree1->SelectedNodeIndex());
    if (!selected)
        return;
    State().TreeTopNode = selected->FolderPath.isEmpty()
                              ? SearchStart::Network()
                              : SearchStart::Folder(selected->FolderPath);
}

void FindingPart::ShowSelectedFolderCaption()
{
    if (PTxShTree1->SelectedNodeIndex() < 0)
        return;
    if (PTxShTree1->CurrentFolderPath().trimmed().isEmpty())
        MainWindow().SetCaption(kProgramTitle);
    else
        MainWindow().SetCaption(CaptionWith(PTxShTree1->CurrentFolderName()));
    NodeSearch();
}

void FindingPart::RefreshForNewFolder()
{
    // Until the first activation is over, a folder change neither fills the picture list nor
    // starts a build.
    if (State().FirstActivationPending)
        return;
    FillPictureListFromFolder();
    if (State().ThumbnailMode)
        BuildThumbnails();
}

bool FindingPart::IsFolderPath(const QString& path)
{
    // Answers true for whatever is not to be opened as a file: an empty path, a missing file and a
    // name starting with a dot count as folders. An existing file /a/x.jpg gives false, /a/.x.jpg
    // gives true.
    if (path.isEmpty())
        return true;
    if (IsCdPlacePath(path)) // a CD track is a file; the drive's place is not
        return !ParseCdTrackPath(path);
    const QFileInfo info(path);
    const bool plainFile = info.isFile() && !info.fileName().startsWith(QLatin1Char('.'));
    return !plainFile;
}

void FindingPart::FillPictureListFromFolder()
{
    if (!hooks_.PictureListCount || !hooks_.AddPictureListEntry)
        return;
    // Only an empty list is filled, so pictures gathered from an earlier folder stay and no
    // picture is loaded by moving on.
    if (hooks_.PictureListCount() > 0)
        return;
    const int count = PTxShList1->ItemCount();
    for (int i = 0; i < count; ++i) {
        const QString path = PTxShList1->ItemPath(i);
        if (path.trimmed().isEmpty() || IsFolderPath(path))
            continue;
        const FileClass kind = FileClassOf(FindFileType(GetFileExt(path)));
        if (kind == FileClass::Picture)
            hooks_.AddPictureListEntry(path);
    }
    if (hooks_.PictureListCount() > 0) {
        Call(hooks_.SelectPictureListEntry, 0);
        // A local file: the loader must not take it for an address, and it
        // starts at its first page.
        State().InternetPictureLoading = false;
        State().CurrentPageNumber = 1;
        if (hooks_.PictureListEntry)
            Call(hooks_.LoadImage, hooks_.PictureListEntry(0));
    }
}

QString FindingPart::SelectedItemPath() const
{
    const int index = PTxShList1->CurrentItemIndex();
    return index >= 0 ? PTxShList1->ItemPath(index) : QString();
}

void FindingPart::SelectItemSteps()
{
    const int index = PTxShList1->CurrentItemIndex();
    if (index < 0)
        return;
    // The path exactly as the file system has it: blanks at its ends are
    // part of the name.
    State().CurrentFile = PTxShList1->ItemPath(index);
    State().CurrentFileExt = GetFileExt(State().CurrentFile);
    // Switched off first, so the early return below leaves them off; they come back only for a
    // file, not a folder, whose extension is a known type.
    DisableFileTools();
    if (State().CurrentFileExt.trimmed().isEmpty()) {
        State().CurrentFile.clear();
        return;
    }
    // A folder whose name has a dot is still no file to act on.
    if (!PTxShList1->ItemIsFolder(index) && FindFileType(State().CurrentFileExt) >= 0)
        EnableFileTools();
}

void FindingPart::SelectListItem()
{
    SelectItemSteps();
}

void FindingPart::SelectClickedListItem()
{
    // A click also sets the start of the next search back to the selected tree node, replacing the
    // place a walk left there; itemSelected alone does not.
    NodeSearch();
    SelectItemSteps();
}

void FindingPart::OpenListItem()
{
    State().CurrentPageNumber = 1;
    const QString path = PTxShList1->ItemPath(PTxShList1->CurrentItemIndex());
    State().InternetPictureLoading = false;
    if (!IsFolderPath(path))
        Call(hooks_.DisplayFile, path);
    MainWindow().SetCaption(path.trimmed().isEmpty() ? kProgramTitle : CaptionWith(path));
}

void FindingPart::OpenRoutedFile(const QString& path)
{
    State().CurrentPageNumber = 1;
    State().InternetPictureLoading = false;
    if (!IsFolderPath(path))
        Call(hooks_.DisplayFile, path);
    MainWindow().SetCaption(path.trimmed().isEmpty() ? kProgramTitle : CaptionWith(path));
}

void FindingPart::AcceptListRequest(bool& answer)
{
    answer = true;
}

// ---------------------------------------------------------------------------
// File tools

void FindingPart::EnableFileTools()
{
    for (const QString& tool : FileTools())
        Call(hooks_.SetToolEnabled, tool, true);
    const int entries = hooks_.VideoPlayListCount ? hooks_.VideoPlayListCount() : 0;
    if (entries > 0) {
        Call(hooks_.SetToolEnabled, kIdListToggle, true);
        Call(hooks_.SetListToggleBtnEnabled, true);
    }
}

void FindingPart::DisableFileTools()
{
    for (const QString& tool : FileTools())
        Call(hooks_.SetToolEnabled, tool, false);
    const int entries = hooks_.VideoPlayListCount ? hooks_.VideoPlayListCount() : 0;
    // The list tools follow the play list, not the file: with 3 entries they stay enabled when a
    // file without tools is selected, and they go off here only when the list is empty.
    if (entries == 0) {
        Call(hooks_.SetToolEnabled, kIdListToggle, false);
        Call(hooks_.SetListToggleBtnEnabled, false);
    }
}

// ---------------------------------------------------------------------------
// Thumbnails

void FindingPart::SetBusy(bool busy)
{
    // Repeated calls must do nothing: each setOverrideCursor needs exactly one
    // restoreOverrideCursor, and several paths call SetBusy(false) for the same build.
    if (busy == busy_)
        return;
    busy_ = busy;
    if (busy) {
        QGuiApplication::setOverrideCursor(Qt::BusyCursor);
        ImagList1->setCursor(Qt::BusyCursor);
    } else {
        QGuiApplication::restoreOverrideCursor();
        ImagList1->unsetCursor();
    }
}

void FindingPart::SetStopToolPicture(const QString& file)
{
    if (!hooks_.SetToolPicture)
        return;
    const QString path = ProgramFile(State().ProgramFolder, file);
    const QPixmap picture(path);
    // A missing or unreadable picture file leaves the tool with the picture it has.
    if (!path.isEmpty() && !picture.isNull())
        hooks_.SetToolPicture(kIdStop, QIcon(picture));
}

// In thumbnail mode the command stops a running build, or goes back to the tree and list when the
// thumbnails are complete. Otherwise it enters thumbnail mode, showing the kept thumbnails if they
// still fit and building them if not.
void FindingPart::ToggleThumbnails()
{
    SharedState& state = State();
    if (state.ThumbnailMode) {
        ThumbStopRequested = true;
        state.CANCEL_FLG = false;
        SetBusy(false);
        if (builder_->IsRunning()) {
            // Stop: the build ends with the thumbnails made so far.
            builder_->Cancel();
            // If some thumbnails were made, this press keeps the partial view, which FinishBuild
            // marks complete; the next press then leaves it.
            FinishBuild();
            return;
        }
        if (ThumbnailsComplete)
            ShowExplorerView();
        return;
    }

    if (PTxShList1->ItemCount() == 0)
        return;
    state.ThumbnailMode = true;
    // Bits per pixel by ThumbResolutionIndex: index 0 gives 32, index 2 gives 16, index 10 gives
    // 1.
    ThumbBitsTable = {32, 24, 16, 8, 7, 6, 5, 4, 3, 2, 1};
    const QString folder = PTxShList1->CurrentFolder();
    // The kept thumbnails are reused only for the same folder and the same filter; an empty
    // LastThumbFolder means there are none to reuse.
    if (!state.LastThumbFolder.isEmpty() && folder == state.LastThumbFolder &&
        state.CurrentFilterIndex == lastThumbFilter_) {
        ShowThumbnailView();
        // ShowThumbnailView sets the tool up for stopping a build and clears ThumbnailsComplete,
        // so the settings for a finished view have to come after it.
        SetStopToolPicture(kThumbTogglePicture);
        Call(hooks_.SetToolCaption, kIdStop, QStringLiteral("Explore Files"));
        ThumbnailsComplete = true;
        state.LastThumbFolder = folder;
        return;
    }
    // The rest of the command runs when the build ends (FinishBuild).
    BuildThumbnails();
}

void FindingPart::CancelRunningBuild()
{
    if (!builder_->IsRunning())
        return;
    builder_->Cancel();
    // FinishBuild is not used here, since it would record the partial thumbnails as this folder's;
    // LastThumbFolder was emptied when the build began and stays so.
    EndBuildSteps();
}

bool FindingPart::BuildThumbnails()
{
    SharedState& state = State();
    // Both flags together refuse a build; FinishBuild clears them when a stop came before the
    // first thumbnail.
    if (state.CANCEL_FLG && ThumbStopRequested)
        return false;
    // One build at a time: the running one ends before anything of this one.
    if (builder_->IsRunning())
        builder_->Cancel();
    followBuilder_->Cancel();
    thumbsFailed_.clear();
    thumbsWhole_ = false;
    followPending_ = false;
    state.CANCEL_FLG = false;
    ThumbStopRequested = false;

    Call(hooks_.SetToolEnabled, kIdFind, false);
    Call(hooks_.SetToolEnabled, kIdFindNext, false);
    ImagList1->Clear();
    // The view now holds no folder's thumbnails: nothing to reuse until this
    // build completes.
    state.LastThumbFolder.clear();
    SetBusy(true);
    ThumbCount = 0;
    thumbsSkipped_ = 0;
    // Kept for the whole build, because the list's folder and the filter can change before it
    // ends.
    buildFolder_ = PTxShList1->CurrentFolder();
    buildFilter_ = state.CurrentFilterIndex;

    const QList<int> types = PictureTypesOfFilter(state.CurrentFilterIndex);
    if (types.isEmpty()) {
        ShowExplorerView();
        EndBuildSteps();
        return true;
    }
    StartGeneration(types);
    // With no build left running, the result is known now and comes from FinishBuild; otherwise
    // true only means that the build is under way.
    if (builder_->IsRunning())
        return true;
    return FinishBuild();
}

ThumbnailJob FindingPart::ThumbnailJobSettings() const
{
    const OptionsRecord& options = State().Options;
    // Sizes are kept at 1 or more. A cell of 120 by 80 pixels loses 10 and 7, the 9 % cut down to
    // whole pixels, and gives a box of 110 by 73.
    const int cellHeight = std::max(1, options.ThumbHeightPixels);
    const int cellWidth = std::max(1, options.ThumbWidthPixels);
    // The thumbnail takes about 91 % of its cell.
    const QSize box(std::max(1, cellWidth - static_cast<int>(cellWidth * 0.09)),
                    std::max(1, cellHeight - static_cast<int>(cellHeight * 0.09)));
    const int resolution = options.ThumbResolutionIndex;
    const int bits = resolution >= 0 && resolution < static_cast<int>(ThumbBitsTable.size())
                         ? ThumbBitsTable[static_cast<std::size_t>(resolution)]
                         : 16;

    ThumbnailJob job;
    job.Box = box;
    job.BitsPerPixel = bits;
    job.Background = ImagList1->ThumbBackColor();
    return job;
}

void FindingPart::StartGeneration(const QList<int>& types)
{
    const OptionsRecord& options = State().Options;
    ImagList1->SetCellSize(std::max(1, options.ThumbWidthPixels),
                           std::max(1, options.ThumbHeightPixels));
    ThumbnailJob job = ThumbnailJobSettings();
    job.Files = ThumbnailCandidates(buildFolder_, types, PTxShList1->ShowHidden());
    if (!job.Files.isEmpty())
        Call(hooks_.SetStatusText, QStringLiteral("0 of %1 ThumbNails").arg(job.Files.size()));
    builder_->Start(std::move(job));
}

// The thumbnail view shows the folder as it is now: thumbnails of files
// that went are taken out, those of new files made and put in their place,
// without decoding again what the view holds.
void FindingPart::FollowFolder()
{
    followPending_ = false;
    const QStringList files = ThumbnailCandidates(buildFolder_, PictureTypesOfFilter(buildFilter_),
                                                  PTxShList1->ShowHidden());
    thumbOrder_.clear();
    thumbOrder_.reserve(files.size());
    // A file's rank is its place in the candidate list; it decides both whether a thumbnail stays
    // and where a new one goes.
    for (int i = 0; i < files.size(); ++i)
        thumbOrder_.insert(files[i], i);
    QSet<QString> shown;
    // Backwards, because removing an item moves only those after it, which have been visited
    // already.
    for (int i = ImagList1->Count() - 1; i >= 0; --i) {
        const QString path = ImagList1->ItemData(i);
        if (thumbOrder_.contains(path))
            shown.insert(path);
        else
            ImagList1->RemoveItem(i);
    }
    ThumbCount = ImagList1->Count();
    // If the view holds a, b and d and the folder now has a, c and d, then b has just been removed
    // and only c is built.
    QStringList added;
    for (const QString& file : files)
        if (!shown.contains(file) && !thumbsFailed_.contains(file))
            added << file;
    // A file that failed and went may come back as another picture.
    thumbsFailed_.removeIf([this](const QString& path) { return !thumbOrder_.contains(path); });
    // No build will run, so the end is announced here rather than by followBuilder_.
    if (added.isEmpty()) {
        emit thumbnailsFollowed();
        return;
    }
    ThumbnailJob job = ThumbnailJobSettings();
    job.Files = added;
    followBuilder_->Start(std::move(job));
}

void FindingPart::ReceiveFollowingThumbnail(const QString& path, const QImage& image, int status)
{
    if (status != 0) {
        thumbsFailed_.insert(path);
        return;
    }
    const auto rank = thumbOrder_.constFind(path);
    // The view may have been left, or a later FollowFolder may have dropped the file from the
    // ranks.
    if (!State().ThumbnailMode || rank == thumbOrder_.cend())
        return;
    // Each thumbnail is placed by its rank, whatever the order of arrival: with ranks 0, 2 and 4
    // in the view, rank 3 passes two items and goes to position 2. This needs the view to be in
    // rank order already; an item without a rank counts as -1 and is passed.
    int position = 0;
    while (position < ImagList1->Count() &&
           thumbOrder_.value(ImagList1->ItemData(position), -1) < *rank)
        ++position;
    ImagList1->InsertItem(image, QFileInfo(path).fileName(), position);
    ImagList1->SetItemData(position, path);
    ThumbCount = ImagList1->Count();
}

void FindingPart::ReceiveThumbnail(const QImage& image, const QString& path, int status)
{
    if (status == 0 && State().ThumbnailMode) {
        AddThumbnailItem(path, image);
        ++ThumbCount;
    } else if (status != 0) {
        // Lowers the total in the status text: of 10 files with 2 failed and 5 shown it reads "5
        // of 8 ThumbNails".
        ++thumbsSkipped_;
        thumbsFailed_.insert(path);
    }
    // The cells shown, of those that can still be: a file that gave no
    // thumbnail is not counted.
    Call(hooks_.SetStatusText, QStringLiteral("%1 of %2 ThumbNails")
                                   .arg(ThumbCount)
                                   .arg(builder_->Total() - thumbsSkipped_));
}

void FindingPart::AddThumbnailItem(const QString& path, const QImage& image)
{
    // ThumbCount is the index of the new item, so ReceiveThumbnail raises it only after this call;
    // raised earlier, it would no longer point at the end of the view.
    ImagList1->InsertItem(image, QFileInfo(path).fileName(), ThumbCount);
    ImagList1->SetItemData(ThumbCount, path);
    // A build started from the tree and list leaves them visible until its first thumbnail is
    // there.
    if (ImagList1->Count() == 1)
        ShowThumbnailView();
}

bool FindingPart::FinishBuild()
{
    SharedState& state = State();
    bool result = true;
    if (ImagList1->Count() == 0) {
        if (ThumbStopRequested || state.CANCEL_FLG) {
            // Stopped before the first thumbnail: back to the tree and list,
            // ready for the next build.
            ShowExplorerView();
            ThumbStopRequested = false;
            state.CANCEL_FLG = false;
        } else {
            ShowMessage(QStringLiteral("      No Thumbnails to Display"));
            result = false;
            ShowExplorerView();
        }
    } else {
        SetStopToolPicture(kThumbTogglePicture);
        Call(hooks_.SetToolCaption, kIdStop, QStringLiteral("Explore Files"));
        ThumbnailsComplete = true;
        state.LastThumbFolder = buildFolder_;
        lastThumbFilter_ = buildFilter_;
        // A stopped build shows only part of the folder: it is not followed.
        thumbsWhole_ = !ThumbStopRequested && !state.CANCEL_FLG;
    }
    EndBuildSteps();
    // Waits for EndBuildSteps, then takes in changes seen during the build; FollowFolder works out
    // the difference, so files the build already covered are not decoded again.
    if (thumbsWhole_ && followPending_)
        FollowFolder();
    return result;
}

// Undoes what BuildThumbnails set: the Find tools, the pointer and the status text. Reached from
// FinishBuild, from CancelRunningBuild and from a filter without picture types.
void FindingPart::EndBuildSteps()
{
    Call(hooks_.SetToolEnabled, kIdFind, true);
    Call(hooks_.SetToolEnabled, kIdFindNext, true);
    ImagList1->EndOfBuild();
    SetBusy(false);
    Call(hooks_.SetStatusText, QString());
    emit thumbnailBuildEnded();
}

void FindingPart::ShowThumbnailView()
{
    Call(hooks_.SetToolVisible, kIdStop, true);
    Call(hooks_.SetToolVisible, kIdThumbNails, false);
    SetStopToolPicture(kStopPicture);
    Call(hooks_.SetToolCaption, kIdStop, QStringLiteral("ThumbNails"));
    // The Stop tool now stops the build; ToggleThumbnails leaves the view by it only once this is
    // true again.
    ThumbnailsComplete = false;
    Call(hooks_.SetToolEnabled, kIdStop, true);
    Call(hooks_.SetToolEnabled, kIdThumbNails, false);
    ImagList1->show();
    Splitter1->hide();
}

void FindingPart::ShowExplorerView()
{
    // Leaving the view ends a build that is still running.
    CancelRunningBuild();
    if (followBuilder_->IsRunning()) {
        // The view kept would lack the new files' thumbnails.
        followBuilder_->Cancel();
        State().LastThumbFolder.clear();
    }
    Call(hooks_.SetToolVisible, kIdStop, false);
    Call(hooks_.SetToolVisible, kIdThumbNails, true);
    Call(hooks_.SetToolEnabled, kIdStop, false);
    Call(hooks_.SetToolEnabled, kIdThumbNails, true);
    State().ThumbnailMode = false;
    // Hidden, not cleared: ToggleThumbnails can show the same thumbnails again while
    // LastThumbFolder and the filter match.
    ImagList1->hide();
    Splitter1->show();
    PTxShTree1->setFocus();
    Call(hooks_.SetToolEnabled, kIdFind, true);
    Call(hooks_.SetToolEnabled, kIdFindNext, true);
    SetStopToolPicture(kStopPicture);
    Call(hooks_.SetToolCaption, kIdStop, QStringLiteral("ThumbNails"));
    ThumbnailsComplete = false;
    SetBusy(false);
}

void FindingPart::OpenClickedThumbnail(int position)
{
    const QString path = ImagList1->ItemData(position);
    SharedState& state = State();
    // With the history window active, a click in thumbnail mode prepares a drag instead of opening
    // the file; dragFinished later sets the mode back to Manual.
    if (state.HistoryWindowActive) {
        if (state.ThumbnailMode) {
            state.CurrentFile = path;
            ImagList1->SetDragMode(ThumbnailView::DragMode::Automatic);
        }
        return;
    }
    state.CurrentPageNumber = 1;
    state.InternetPictureLoading = false;
    if (!path.isEmpty())
        Call(hooks_.DisplayFile, path);
}

// Together with ResetThumbDragModeAlt this handles dragFinished, one for a drop and the other for
// a drag that ended without one; both return to Manual.
void FindingPart::ResetThumbDragMode()
{
    ImagList1->SetDragMode(ThumbnailView::DragMode::Manual);
}

void FindingPart::ResetThumbDragModeAlt()
{
    ImagList1->SetDragMode(ThumbnailView::DragMode::Manual);
}
