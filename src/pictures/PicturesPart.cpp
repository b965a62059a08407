/*
 * Loads pictures from files and addresses into one view, steps through the list of pictures
 * viewed, switches the display modes and saves. A step selects a list entry and calls the
 * DisplayFile hook, which leads back to LoadImage; that fills the view, keeps a copy in image2_
 * for the image reset, sets the tools and has the neighbours read ahead. The flags in State() and
 * viewState_ tie the steps together, so their order matters. Setting a tool can run its command
 * before the call returns; a ToolStateGuard is held where only the tool's state is to change.
 */
#include "pictures/PicturesPart.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QUrl>
#include <QVBoxLayout>
#include <utility>

#include "components/dialogs/FileDialogs.h"
#include "components/dialogs/ModalDialogs.h"
#include "components/pictures/PictureView.h"
#include "pictures/NewValue1.h"
#include "pictures/PictureLayoutRules.h"
#include "pictures/SaveFormats.h"
#include "shared/ColorValues.h"
#include "shared/FileTypes.h"
#include "shared/MainWindowService.h"
#include "shared/Messages.h"
#include "shared/SharedState.h"
#include "shared/TabIndex.h"

namespace {

bool IsAddress(const QString& text)
{
    // Without regard to case, so an address typed in capitals is not taken for a file path.
    return text.startsWith(QLatin1StringView("http:"), Qt::CaseInsensitive) ||
           text.startsWith(QLatin1StringView("https:"), Qt::CaseInsensitive);
}

// Whether a picture is read ahead: animations are read whole when shown,
// EPS files only when the user opens them.
bool ReadAheadTakes(const QString& path)
{
    // These comparisons are case-sensitive, so they count on GetFileExt returning the extension in
    // capitals.
    const QString ext = GetFileExt(path);
    return !IsAddress(path) && ext != QLatin1StringView("ANI") && ext != QLatin1StringView("FLC") &&
           ext != QLatin1StringView("EPS");
}

int Wrapped(int index, int count)
{
    // The % operator keeps the sign of a negative index, so count is added and the remainder taken
    // again: -1 of 5 gives 4, 6 of 5 gives 1. count must be above zero.
    return (index % count + count) % count;
}

// The picture view's busy pointer while a save runs, put back on every way
// out.
class ViewerBusy
{
public:
    // The viewer must outlive this object. Release may be called early, before a message is shown;
    // the destructor then calls it again, which changes nothing.
    explicit ViewerBusy(QWidget* viewer) : viewer_(viewer) { viewer_->setCursor(Qt::WaitCursor); }
    ~ViewerBusy() { Release(); }
    void Release() { viewer_->unsetCursor(); }
    ViewerBusy(const ViewerBusy&) = delete;
    ViewerBusy& operator=(const ViewerBusy&) = delete;

private:
    QWidget* viewer_;
};

// The largest size the window can take keeping its left and top, on the
// screen it is on.
QSize MaximumWindowSize(const QWidget* window)
{
    const QScreen* screen = window->screen();
    if (!screen)
        return QSize(32767, 32767);
    const QRect available = screen->availableGeometry();
    const QRect frame = window->frameGeometry();
    // The title bar and borders, taken off because QWidget::resize sets the size without them. On
    // a 1920 x 1040 area, a frame at 100, 50 with decoration of 16 x 39 leaves 1804 x 951. The + 1
    // below is needed because QRect::right and bottom name the last pixel inside.
    const QSize decoration = frame.size() - window->size();
    return QSize(available.right() + 1 - frame.left(), available.bottom() + 1 - frame.top()) -
           decoration;
}

} // namespace

// A list passed in is shared with the caller and must outlive this object; with null the part
// works on its own list.
PicturesPart::PicturesPart(PicturesHooks hooks, ViewedFileList* list3, QObject* parent)
    : QObject(parent), hooks_(std::move(hooks)), page_(new QWidget),
      list3_(list3 ? list3 : &ownList3_)
{
    page_->setObjectName(QStringLiteral("Frame1_0"));
    image1_ = new PictureView(page_);
    image1_->setObjectName(QStringLiteral("Image1"));
    auto* layout = new QVBoxLayout(page_);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(image1_);

    connect(image1_, &PictureView::DoubleClicked, this, [this] { Image1_DblClick(); });
    connect(image1_, &PictureView::KeyDown, this,
            [this](int key, Qt::KeyboardModifiers modifiers) { Image1_KeyDown(key, modifiers); });
    // The paint notification ends a load from an address.
    connect(image1_, &PictureView::Painted, this, [this] { FinishInternetLoad(); });
    connect(image1_, &PictureView::PanWindowClosed, this, [this] { OnPanWindowClosed(); });
    connect(image1_, &PictureView::Clicked, this, [this] { Image1_Click(); });
    connect(image1_, &PictureView::MouseUp, this,
            [this](Qt::MouseButton button) { Image1_MouseUp(button); });
    // A read ahead ends on its own thread; the step it ends goes on here.
    prepared_.SetOnRead([this](const QString& path) {
        // Queued, so OnPictureRead runs on this object's thread, where widgets may be touched. The
        // path is copied into the call, and Qt drops the call if this object is destroyed first.
        QMetaObject::invokeMethod(
            this, [this, path] { OnPictureRead(path); }, Qt::QueuedConnection);
    });
}

PicturesPart::~PicturesPart()
{
    // The callback holds this, so it is taken away before anything else goes. Deleting page_ then
    // takes image1_ and the layout with it, as they are its children.
    prepared_.SetOnRead({});
    delete page_;
}

void PicturesPart::ProvideServices(PictureServices& services)
{
    // The functions set here hold this, so they must not be called once the part is destroyed.
    services.LoadImage = [this](const QString& path) { LoadImage(path); };
    // The false says that the user did not open this file himself; LoadImage passes it on to the
    // reader.
    services.LoadFolderPicture = [this](const QString& path) { LoadImage(path, false); };
    services.SaveFileAs = [this](const QString& path) { return SaveFileAs(path); };
    services.ShowPreviousPicture = [this] { ShowPreviousPicture(); };
    services.ShowNextPicture = [this] { ShowNextPicture(); };
    services.ViewFitImage = [this] { ViewFitImage(); };
    services.ViewNormal = [this] { ViewNormal(); };
    services.ViewPan = [this] { ViewPan(); };
    services.ViewSnap = [this] { ViewSnap(); };
    services.ViewStretch = [this] { ViewStretch(); };
    services.ViewZoom = [this] { ViewZoom(); };
    // This service runs ImageReset, which brings back the loaded picture, not the method
    // ResetPicture, which resets zoom, paint mode and glass.
    services.ResetPicture = [this] { ImageReset(); };
    services.ResizeImage = [this] { ResizeImage(); };
    services.ViewMagnify = [this] { ViewMagnify(); };
    services.RemoveRedEye = [this] { RemoveRedEye(); };
    services.AdjustBrightness = [this] { AdjustBrightness(); };
    services.AdjustContrast = [this] { AdjustContrast(); };
    services.ResizePicture = [this] { ResizePicture(); };
}

void PicturesPart::SetAddressLoader(std::function<void(const QString&)> loader,
                                    std::function<void()> cancel)
{
    // Without a loader LoadImage answers an address with a message. The cancel function is called
    // before each file load, whether or not a download is running.
    addressLoader_ = std::move(loader);
    addressCancel_ = std::move(cancel);
}

void PicturesPart::SetAddressShown(const QString& address)
{
    // The address is noted before its picture arrives: FinishInternetLoad later copies
    // LoadedPictureFile into CurrentFile. The view stays hidden until ShowDownloadedPicture fills
    // it.
    State().LoadedPictureFile = address;
    viewState_.AnimatedPicture = false;
    image1_->hide();
    loadPictureFile_ = address;
}

void PicturesPart::ShowDownloadedPicture(const PictureValue& picture)
{
    // Showing the view leads to a paint, and its Painted signal runs FinishInternetLoad, which
    // ends the load. The Fit mode set here therefore lasts until ResetPicture goes back to Normal.
    image1_->SetPicture(picture);
    image1_->SetPaintSizeMode(PaintSize::Fit);
    image1_->RefreshView();
    image1_->unsetCursor();
    image1_->show();
}

void PicturesPart::SetTool(const QString& toolId, int state)
{
    // Unless a ToolStateGuard is held, the hook may run the tool's command inside this call, so
    // members that the command reads must be set beforehand.
    if (hooks_.SetToolState)
        hooks_.SetToolState(toolId, state);
}

bool PicturesPart::IsMainWindowMinimized() const
{
    return image1_->window()->isMinimized();
}

// --- Loading ---------------------------------------------------------------

void PicturesPart::LoadImage(const QString& WrkPicturePath, bool openedByUser)
{
    // The order is: settle the changed picture, hand an address over or read the file, then fill
    // the view and bring list, names and tools into line. A failed read returns before the view is
    // touched, so the former picture stays on show.
    SharedState& state = State();
    if (state.NEEDSAVE_FLG) {
        const MessageAnswer answer =
            AskQuestion(QStringLiteral("Do you want to Save the Current Picture - ") +
                            state.LoadedPictureFile + QStringLiteral(" ? "),
                        MessageButtons::YesNo);
        // A changed picture is never dropped while its save failed or was
        // cancelled: the new picture is then not loaded.
        if (answer == MessageAnswer::Yes && !SaveFileAs(state.LoadedPictureFile))
            return;
    }
    // Cleared only after the question, so that a load given up there leaves the picture marked as
    // changed.
    state.NEEDSAVE_FLG = false;
    state.AcquiredPictureUnsaved = false;
    state.InternetPictureShown = false;
    // A picture shown otherwise ends a step still waiting for its picture.
    stepTarget_.clear();

    if (state.InternetPictureLoading) {
        // The address branch: the load from an address is handed over and
        // finishes in FinishInternetLoad.
        if (addressLoader_)
            addressLoader_(WrkPicturePath);
        else
            ShowMessage(QStringLiteral("Cannot Display this File - ") + WrkPicturePath);
        // InternetPictureLoading stays set; it is how FinishInternetLoad knows that the next paint
        // belongs to this load.
        return;
    }

    // The file branch; a download still running is not wanted any more.
    if (addressCancel_)
        addressCancel_();
    const QString ext = GetFileExt(WrkPicturePath);
    // Set before the read because ResetPicture looks at it further down to decide whether the
    // picture plays.
    viewState_.AnimatedPicture = ext == QLatin1StringView("ANI") || ext == QLatin1StringView("FLC");
    PictureValue loaded;
    int error = 0;
    if (viewState_.AnimatedPicture) {
        int firstPage = 0;
        // The -1 takes all frames, where the still pictures below ask for a single page with 1.
        error = LoadPictureFile(WrkPicturePath, loaded, 0, firstPage, -1, openedByUser);
    } else {
        // A copy, written back only when the read succeeds, so a failure leaves CurrentPageNumber
        // as it was.
        int page = state.CurrentPageNumber;
        // A first page comes through the read-ahead: a neighbour read ahead
        // shows at once. Another page is read now, and what was read ahead
        // gives its memory back first.
        if (page > 1) {
            prepared_.Clear();
            error = LoadPictureFile(WrkPicturePath, loaded, 0, page, 1, openedByUser);
        } else {
            error = prepared_.Load(WrkPicturePath, loaded, page, openedByUser);
        }
        if (error == 0)
            state.CurrentPageNumber = page;
    }
    if (error != 0) {
        // The position for Back and Forward is the file asked for, shown or
        // not: the next step goes past it instead of asking for it again.
        const int listed = static_cast<int>(list3_->Entries.indexOf(WrkPicturePath));
        if (listed >= 0)
            list3_->ListIndex = listed;
        ShowMessage(QStringLiteral("Cannot Display this File - ") + WrkPicturePath);
        return;
    }
    image1_->SetPicture(loaded);
    if (image1_->isHidden())
        image1_->show();
    // The image reset restores this copy; it follows every load.
    image2_ = loaded;
    ResetPicture();
    // Must follow ResetPicture, which paints the background white.
    image1_->SetBackColor(ToQColor(state.Colors.PictureBackColor));
    image1_->SetForeColor(ToQColor(state.Colors.PictureTextColor));
    state.LoadedPictureFile = WrkPicturePath;
    loadPictureFile_ = WrkPicturePath;
    // Must come before the tools are set: the entry selected here is what SelectedEntry returns
    // below and what PrepareNeighbours counts from.
    AddToPictureList(WrkPicturePath);
    state.CurrentFile = WrkPicturePath;
    {
        // Without the guard each change below could run its command, for instance ViewSnap or
        // ViewZoom, in the middle of the load.
        const ToolStateGuard guard;
        const QString selected = list3_->SelectedEntry();
        if (hooks_.AddRecentViewMenuItem)
            hooks_.AddRecentViewMenuItem(selected);
        SetTool(selected, 1);
        SetTool(PictureTools::ViewFitImage, 0);
        SetTool(PictureTools::ViewStretch, 0);
        SetTool(PictureTools::ViewSnap, 0);
        SetTool(PictureTools::ViewZoom, 0);
        SetTool(PictureTools::ViewNormal, 1);
    }
    if (!state.FirstActivationPending && state.Options.AutoShowPictures)
        MainWindow().SelectTab(PicturesTab);
    // Comes last because it starts from the list position of the picture now shown.
    PrepareNeighbours();
}

void PicturesPart::PrepareNeighbours()
{
    // The pictures Back and Forward step to from the one shown. While the
    // user steps on faster than pictures are read, the one after the next
    // in his direction is read as well, beside the next.
    const int count = list3_->ListCount();
    const int shown = list3_->ListIndex;
    // Taken and cleared in one go, so a waited step shapes one round of reading ahead. The load
    // after it reads both neighbours again unless it ends a waited step too.
    const int step = std::exchange(waitedStep_, 0);
    QStringList neighbours;
    if (count > 1 && shown >= 0 && shown < count) {
        QList<int> wanted = {1, -1};
        // In a list of 5 with entry 4 shown, a waited step of 1 asks for 0, 1 and 3; without a
        // step, 0 and 3 are asked for. The order of the list puts the likeliest picture first.
        if (step != 0)
            wanted = {step, 2 * step, -step};
        for (const int by : wanted) {
            const QString& path = list3_->Entries.at(Wrapped(shown + by, count));
            // In a list of two, forward and back meet at the same entry, which must be asked for
            // only once.
            if (ReadAheadTakes(path) && !neighbours.contains(path))
                neighbours.append(path);
        }
    }
    prepared_.Prepare(neighbours);
}

void PicturesPart::ShowAcquiredPicture(const PictureValue& picture)
{
    // Neither the list nor the file names change here. image2_ gets its copy all the same, so
    // ImageReset works for this picture too, and the colours again follow ResetPicture.
    image1_->SetPicture(picture);
    image2_ = picture;
    ResetPicture();
    image1_->SetBackColor(ToQColor(State().Colors.PictureBackColor));
    image1_->SetForeColor(ToQColor(State().Colors.PictureTextColor));
    image1_->show();
}

void PicturesPart::AddToPictureList(const QString& path)
{
    // A path is listed once. Showing it again moves the selection and leaves the order alone, so
    // with A, B, C listed, loading B again just sets the index to 1.
    const int found = static_cast<int>(list3_->Entries.indexOf(path));
    if (found >= 0) {
        list3_->ListIndex = found;
        return;
    }
    list3_->Entries.append(path);
    list3_->ListIndex = list3_->ListCount() - 1;
}

void PicturesPart::FinishInternetLoad()
{
    SharedState& state = State();
    // Called for each paint of the view, and by a double-click during a load; the flag lets only a
    // pending load pass.
    if (!state.InternetPictureLoading)
        return;
    image1_->window()->unsetCursor();
    image1_->unsetCursor();
    image1_->show();
    ResetPicture();
    // The copy for ImageReset, taken here because LoadImage left through its address branch before
    // making one.
    image2_ = image1_->Picture();
    state.CurrentFile = state.LoadedPictureFile;
    state.InternetPictureLoading = false;
    state.InternetPictureShown = true;
}

// --- The list of pictures viewed -------------------------------------------

void PicturesPart::FollowRenamedFile(const QString& from, const QString& to)
{
    list3_->Rename(from, to);
    if (stepTarget_ == from)
        stepTarget_ = to;
    if (loadPictureFile_ == from)
        loadPictureFile_ = to;
    SharedState& state = State();
    // The three names can stand for different files, so each is compared on its own and changed
    // only on an exact match.
    for (QString* name : {&state.CurrentFile, &state.LoadedPictureFile, &state.EditorPictureFile}) {
        if (*name == from)
            *name = to;
    }
}

bool PicturesPart::FindInPictureList(const QString& path) const
{
    // Exact comparison: paths differing in case are two files.
    return list3_->Entries.contains(path);
}

void PicturesPart::ShowPreviousPicture()
{
    Step(-1);
}

void PicturesPart::ShowNextPicture()
{
    Step(1);
}

void PicturesPart::Step(int direction)
{
    const int count = list3_->ListCount();
    // While a step waits for its picture, the next one goes on from there.
    int from = list3_->ListIndex;
    // With entry 2 shown and 3 still being read, another Next goes to 4, so quick presses add up.
    // A target no longer in the list gives -1, and the step starts from the entry shown.
    const int reached = static_cast<int>(list3_->Entries.indexOf(stepTarget_));
    if (!stepTarget_.isEmpty() && reached >= 0)
        from = reached;
    // No selection gives -1 and leaves nothing to step from. Wrapped also needs a count above
    // zero.
    if (count == 0 || from < 0 || from >= count)
        return;
    const int to = Wrapped(from + direction, count);
    const QString& path = list3_->Entries.at(to);
    // Shown at once if reading ahead is off, if the type is not read ahead, or if the picture is
    // ready. The 0 says that no step was waited for, so both neighbours are read next.
    if (!prepared_.Enabled() || !ReadAheadTakes(path) || prepared_.Ready(path)) {
        ShowListedPicture(to, 0);
        return;
    }
    // The picture is read off this thread; the one after it in the same
    // direction beside it, as the user is likely to step on.
    stepTarget_ = path;
    // Kept for OnPictureRead, which hands it on so that PrepareNeighbours reads further the same
    // way.
    stepDirection_ = direction;
    QStringList wanted = {path};
    const QString& further = list3_->Entries.at(Wrapped(to + direction, count));
    // In a list of one the step wraps round to the same path, which must not be asked for twice.
    if (further != path && ReadAheadTakes(further))
        wanted << further;
    prepared_.Prepare(wanted, true);
}

void PicturesPart::OnPictureRead(const QString& path)
{
    // Reads of mere neighbours are reported here as well, and so are targets that a later step has
    // replaced; neither may change the picture shown.
    if (stepTarget_.isEmpty() || path != stepTarget_)
        return;
    stepTarget_.clear();
    // Gone from the list meanwhile (closed, or the list cleared): the step
    // ends where it is.
    const int index = static_cast<int>(list3_->Entries.indexOf(path));
    if (index >= 0)
        ShowListedPicture(index, stepDirection_);
}

void PicturesPart::ShowListedPicture(int index, int waitedStep)
{
    stepTarget_.clear();
    waitedStep_ = waitedStep;
    // Set before the hook is called, because the hook is given the selected entry.
    list3_->ListIndex = index;
    // LoadImage, reached through DisplayFile, reads this flag; left set, it would send a listed
    // file down the address branch.
    State().InternetPictureLoading = false;
    // A picture shown from the list starts at its first page.
    State().CurrentPageNumber = 1;
    if (hooks_.DisplayFile)
        hooks_.DisplayFile(list3_->SelectedEntry());
}

// --- View state -------------------------------------------------------------

void PicturesPart::ResetPicture()
{
    if (viewState_.MagnifyOn) {
        StopMagnifier();
        const ToolStateGuard guard;
        SetTool(PictureTools::ViewMagnify, 0);
    }
    // A plain starting colour; LoadImage and ShowAcquiredPicture put the user's colours over it
    // afterwards.
    image1_->SetBackColor(Qt::white);
    // Held still first, so that the play and loop switches are in place before the last line of
    // the block below lets an animation run.
    image1_->SetStillPictureSetting(true);
    if (viewState_.AnimatedPicture) {
        image1_->SetAnimationSwitch(PictureView::AnimationPlaySwitch, true);
        image1_->SetAnimationSwitch(PictureView::AnimationLoopSwitch, true);
        image1_->SetStillPictureSetting(false);
    }
    image1_->SetPaintSizeMode(PaintSize::Normal);
    viewState_.ZoomPercent = 100;
    image1_->SetZoomFactor(100);
    ResizeImage();
}

void PicturesPart::ResizeImage()
{
    // Before the first activation nothing is redrawn, though the paint mode and zoom set by the
    // callers are kept.
    if (State().FirstActivationPending)
        return;
    image1_->RefreshView();
}

void PicturesPart::StopMagnifier()
{
    {
        // MagnifyOn is still set at this point, so without the guard the tool's command,
        // ViewMagnify, would call this method again.
        const ToolStateGuard guard;
        SetTool(PictureTools::ViewMagnify, 0);
    }
    image1_->StopMagGlass();
    // While a region is being drawn the mouse setting stays off; StartRegionSelection needs it so.
    if (image1_->RegionDrawMode() == 0)
        image1_->SetViewMouseSetting(true);
    viewState_.MagnifyOn = false;
}

void PicturesPart::ImageReset()
{
    // Changes to brightness, contrast or size made since the load are undone, as those tools
    // replace only the picture in image1_.
    image1_->SetPicture(image2_);
    // The animation as loaded plays again.
    if (viewState_.AnimatedPicture)
        image1_->SetStillPictureSetting(false);
    ResizeImage();
}

// --- Display modes ----------------------------------------------------------

void PicturesPart::ViewNormal()
{
    // A minimized window keeps its paint mode and its StretchMode flag.
    if (IsMainWindowMinimized())
        return;
    image1_->SetPaintSizeMode(PaintSize::Normal);
    viewState_.StretchMode = false;
    ResizeImage();
}

void PicturesPart::SetNormalPaintMode()
{
    if (IsMainWindowMinimized())
        return;
    // Unlike ViewNormal this leaves StretchMode alone, which ResizePicture counts on for the next
    // double-click.
    image1_->SetPaintSizeMode(PaintSize::Normal);
}

void PicturesPart::ViewStretch()
{
    {
        const ToolStateGuard guard;
        if (viewState_.MagnifyOn) {
            StopMagnifier();
            SetTool(PictureTools::ViewMagnify, 0);
        }
        image1_->SetPaintSizeMode(PaintSize::Stretch);
        image1_->ShowPanWindow(false);
        viewState_.PanWindowOn = false;
        // PanWindowOn is already false, so running the tool's command would open the pan window
        // again; the guard prevents that.
        SetTool(PictureTools::ViewPan, 0);
        SetTool(PictureTools::ViewNormal, 0);
        ResizeImage();
    }
    viewState_.StretchMode = true;
}

void PicturesPart::ViewFitImage()
{
    if (viewState_.MagnifyOn) {
        const ToolStateGuard guard;
        // The glass goes before the paint mode changes. The guard is nested with the one in
        // StopMagnifier.
        StopMagnifier();
        SetTool(PictureTools::ViewMagnify, 0);
    }
    image1_->SetPaintSizeMode(PaintSize::Fit);
}

void PicturesPart::ViewSnap()
{
    if (viewState_.MagnifyOn) {
        const ToolStateGuard guard;
        StopMagnifier();
        SetTool(PictureTools::ViewMagnify, 0);
    }
    SnapWindowToPicture();
}

void PicturesPart::SnapWindowToPicture()
{
    QWidget* window = image1_->window();
    // A minimized, maximized or full-screen window has its size set by that state, so it is not
    // resized; without a picture there is no size to fit.
    if (window->isMinimized() || window->isMaximized() || window->isFullScreen() ||
        !image1_->HasPicture())
        return;
    // maximumViewportSize is the view's inside as if no scroll bars were shown. Measuring with
    // visible bars would make the window too large by their width.
    window->resize(SnapWindowSize(window->size(), image1_->maximumViewportSize(),
                                  image1_->Picture().Size(), MaximumWindowSize(window)));
}

void PicturesPart::ViewZoom()
{
    NewValue1 dialog(image1_->window());
    // Taken from the view itself, so that the dialog opens on the zoom in effect. After Cancel the
    // member and the view still agree.
    viewState_.ZoomPercent = image1_->ZoomFactor();
    // A zoom above the dialog's range (from the keypad) starts at its top.
    const int start = viewState_.ZoomPercent > 0 ? viewState_.ZoomPercent : 100;
    // The range is 1 to 800 percent with steps of 100 and 10. A keypad zoom of 1200 opens at 800,
    // and Cancel leaves the view at 1200.
    dialog.InitTheForm(QStringLiteral("Zoom In/Out"), QStringLiteral("Whole Percent:"), 800, 1,
                       std::min(start, 800), 100, 10, false);
    ModalDialogs().Run(dialog);
    if (!dialog.UserResult())
        return;
    viewState_.ZoomPercent = dialog.GetAmount();
    image1_->SetZoomFactor(viewState_.ZoomPercent);
    // The zoom shows only in the normal view: asked for, it is shown.
    LeaveStretchForZoom();
    ResizeImage();
}

void PicturesPart::LeaveStretchForZoom()
{
    // Shared by the zoom dialog and the keypad, which both set the zoom factor first and refresh
    // the view afterwards.
    image1_->SetPaintSizeMode(PaintSize::Normal);
    // The stretch view is over, so the next double-click stretches again.
    viewState_.StretchMode = false;
}

void PicturesPart::ViewPan()
{
    // Works as a switch: the flag, not the tool's state, decides whether the pan window opens or
    // closes.
    if (!viewState_.PanWindowOn) {
        {
            const ToolStateGuard guard;
            if (viewState_.MagnifyOn)
                StopMagnifier();
            SetTool(PictureTools::ViewMagnify, 0);
            SetTool(PictureTools::ViewPan, 1);
        }
        QWidget* window = image1_->window();
        // A reference into the view's own settings, so the values must be filled in before
        // ShowPanWindow uses them.
        PanWindowSettings& pan = image1_->PanWindowSetup();
        pan.Left = window->x() + 100;
        pan.Top = window->y() + 100;
        pan.Width = 150;
        pan.Height = 200;
        pan.Icon = window->windowIcon();
        pan.Title = QStringLiteral("Pan Window");
        pan.FrameColor = QColor(255, 0, 0);
        // Zero means that the window is up. On any other result the flag stays false, and the next
        // call tries to open it again.
        if (image1_->ShowPanWindow(true) == 0)
            viewState_.PanWindowOn = true;
        return;
    }
    image1_->ShowPanWindow(false);
    viewState_.PanWindowOn = false;
    const ToolStateGuard guard;
    SetTool(PictureTools::ViewPan, 0);
}

void PicturesPart::OnPanWindowClosed()
{
    // Closed by its own button: the tool and the flag follow.
    viewState_.PanWindowOn = false;
    // Without the guard, turning the tool off could run ViewPan, which would find the flag false
    // and open the window just closed.
    const ToolStateGuard guard;
    SetTool(PictureTools::ViewPan, 0);
}

void PicturesPart::Image1_DblClick()
{
    SharedState& state = State();
    // Lets the tool changes below run their commands, which a count above zero would hold back.
    state.ToolStateUpdating = 0;
    if (viewState_.StretchMode) {
        SetTool(PictureTools::ViewNormal, 1);
        viewState_.StretchMode = false;
        return;
    }
    image1_->SetPaintSizeMode(PaintSize::Stretch);
    SetTool(PictureTools::ViewStretch, 1);
    viewState_.StretchMode = true;
    if (state.InternetPictureLoading) {
        FinishInternetLoad();
    } else {
        image1_->unsetCursor();
        image1_->window()->unsetCursor();
    }
    if (viewState_.MagnifyOn) {
        image1_->unsetCursor();
        image1_->window()->unsetCursor();
    } else {
        SetTool(PictureTools::ViewStretch, 1);
        SetTool(PictureTools::ViewPan, 0);
        viewState_.StretchMode = true;
    }
}

void PicturesPart::Image1_KeyDown(int key, Qt::KeyboardModifiers modifiers)
{
    const int zoom = KeypadZoom(viewState_.ZoomPercent, key, modifiers);
    // The zoom alone does not tell whether a key counted, since minus at 1 percent returns 1 as
    // well. The key is therefore tested again, and other keys change nothing.
    if (!(modifiers & Qt::KeypadModifier) || (key != Qt::Key_Plus && key != Qt::Key_Minus))
        return;
    viewState_.ZoomPercent = zoom;
    image1_->SetZoomFactor(zoom);
    LeaveStretchForZoom();
    // The window grows to show the zoomed picture whole, as far as the
    // screen allows.
    QWidget* window = image1_->window();
    const QSize zoomed = ZoomedSize(image1_->Picture().Size(), zoom);
    const QSize area = image1_->maximumViewportSize();
    if (image1_->HasPicture() && !window->isMaximized() && !window->isFullScreen() &&
        !window->isMinimized() &&
        (zoomed.height() > area.height() || zoomed.width() > area.width())) {
        // The last call keeps a side from shrinking: window 820 x 700, view 800 x 600 and zoomed
        // picture 1000 x 300 give 1020 x 400, which becomes 1020 x 700.
        window->resize(SnapWindowSize(window->size(), area, zoomed, MaximumWindowSize(window))
                           .expandedTo(window->size()));
    }
    ResizeImage();
}

// --- Save As ----------------------------------------------------------------

bool PicturesPart::SaveFileAs(const QString& WrkFileName)
{
    // Returns true only once a file has been written. Cancel and failure both give false, and
    // LoadImage and OfferToSaveChangedPicture then keep the changed picture.
    SharedState& state = State();
    const int quality = state.Options.JpegQuality;
    const bool address = IsAddress(WrkFileName);
    state.CurrentFileExt = address ? GetAddressExt(WrkFileName) : GetFileExt(WrkFileName);

    QString source = WrkFileName;
    QString folder;
    QString fileName;
    // A bare name has no folder of its own, so the current one is offered and the name field stays
    // empty.
    if (address || !WrkFileName.contains(QLatin1Char('/'))) {
        folder = QDir::currentPath();
    } else {
        const QFileInfo info(WrkFileName);
        folder = info.absolutePath();
        fileName = info.fileName();
    }
    if (!viewState_.LastSaveFolder.trimmed().isEmpty())
        folder = viewState_.LastSaveFolder;
    if (state.CurrentFileExt.trimmed().isEmpty())
        state.CurrentFileExt = QStringLiteral("JPG");
    if (address) {
        // A picture shown from an address is offered under its own name in
        // the current folder.
        fileName = QUrl(WrkFileName).fileName();
        // Set again on purpose: for an address the current folder wins over the folder of the last
        // save. An address ending in /cat.jpg?size=2 is offered as cat.jpg, as QUrl::fileName
        // leaves out the query.
        folder = QDir::currentPath();
        source = QDir(folder).filePath(fileName);
    }

    SaveFileRequest request;
    request.Title = QStringLiteral("Enter New File Name for - ") + source;
    request.Folder = folder;
    request.FileName = fileName;
    request.DefaultSuffix = state.CurrentFileExt;
    request.Patterns = {QStringLiteral("*.") + state.CurrentFileExt};
    const std::optional<QString> chosen = FileDialogs().GetSaveFileName(request);
    if (!chosen || chosen->isEmpty())
        return false;
    const QString target = *chosen;

    const auto fileWritten = [&] {
        if (hooks_.FileWritten)
            hooks_.FileWritten(target);
    };
    // Starts after the dialog has closed, so the busy pointer covers only the reading and writing.
    ViewerBusy busy(image1_);
    // The type comes from the source's extension, not from the name chosen. An unknown type gives
    // an index below zero and is saved as a picture.
    const int typeIndex = FindFileType(state.CurrentFileExt);
    const FileClass fileClass = FileClassOf(typeIndex);
    if (typeIndex >= 0 && fileClass != FileClass::Picture) {
        // Not a picture: a copy that never replaces a file.
        const QFileInfo from(source);
        const QFileInfo to(target);
        // Both files must exist before the paths are compared: canonicalFilePath is empty for a
        // missing file, so two missing ones would look the same. It also sees through links and
        // relative parts.
        if (from.exists() && to.exists() &&
            (target == source || from.canonicalFilePath() == to.canonicalFilePath())) {
            busy.Release();
            ShowMessage(QStringLiteral("Cannot Replace Same File if not a Picture - ") + target);
            return false;
        }
        // QFile::copy fails if the target exists, so choosing another existing file ends here too.
        if (!QFile::copy(source, target)) {
            busy.Release();
            ShowMessage(QStringLiteral("Error Copying File - ") + target);
            return false;
        }
        fileWritten();
        return true;
    }

    // The format is the one the target's name asks for; a name without an
    // extension keeps the source's format.
    const QString targetExt = GetFileExt(target);
    const int format = GetSaveFormat(targetExt.isEmpty() ? state.CurrentFileExt : targetExt);
    const auto addTarget = [&] {
        // For an address, source was replaced by a local path that target may equal although the
        // file is new to the list, hence the extra test.
        if ((target != source || address) && !FindInPictureList(target)) {
            list3_->Entries.append(target);
            list3_->ListIndex = list3_->ListCount() - 1;
        }
    };

    // True when the file to save is the one selected on the Find tab and not the picture on show.
    // It is then read into image3_, and the view keeps its picture.
    const bool fromFile = source != state.LoadedPictureFile &&
                          MainWindow().SelectedTab() == FindTab && hooks_.FileListSelectedPath &&
                          hooks_.FileListSelectedPath().trimmed() == source.trimmed();
    if (fromFile) {
        image3_.Clear();
        // Only the current page is read and written, at the depth it was read with.
        int page = state.CurrentPageNumber;
        if (LoadPictureFile(source, image3_, 0, page, 1, true) != 0)
            return false;
        if (SavePictureFile(image3_, target, format, image3_.BitmapBits(), quality) != 0) {
            busy.Release();
            ShowMessage(QStringLiteral("Error Saving File - ") + target);
            return false;
        }
        addTarget();
        fileWritten();
        // NEEDSAVE_FLG is left as it is, because the changes it stands for belong to the picture
        // on show, which was not written.
        state.AcquiredPictureUnsaved = false;
        state.InternetPictureShown = false;
        return true;
    }

    const PictureValue& shown = image1_->Picture();
    const int result = SavePictureFile(shown, target, format, shown.BitmapBits(), quality);
    // Released before a possible message, so the view does not show the busy pointer while the
    // user reads it.
    busy.Release();
    if (result != 0) {
        ShowMessage(QStringLiteral("Error Saving File - ") + target);
        return false;
    }
    // Remembered only after a successful save of the picture on show, and used as the starting
    // folder of the next one.
    if (target.contains(QLatin1Char('/')))
        viewState_.LastSaveFolder = QFileInfo(target).absolutePath();
    addTarget();
    fileWritten();
    // Cleared only now that the file is written; each failure above leaves the picture marked as
    // changed.
    state.NEEDSAVE_FLG = false;
    state.InternetPictureShown = false;
    state.AcquiredPictureUnsaved = false;
    return true;
}

bool PicturesPart::OfferToSaveChangedPicture()
{
    const SharedState& state = State();
    if (!state.NEEDSAVE_FLG)
        return true;
    const MessageAnswer answer =
        AskQuestion(QStringLiteral("Do you want to Save the Current Picture - ") +
                        state.LoadedPictureFile + QStringLiteral(" ? "),
                    MessageButtons::YesNoCancel);
    if (answer == MessageAnswer::Cancel)
        return false;
    // True means that the caller may go on. No gives true without saving, and Yes gives the result
    // of the save, so a failed or cancelled save holds the caller back.
    return answer != MessageAnswer::Yes || SaveFileAs(state.LoadedPictureFile);
}

void PicturesPart::PicturesTabSelected()
{
    SharedState& state = State();
    if (list3_->ListCount() > 0) {
        // During a load from an address the view stays as it is, since SetAddressShown hid it
        // until the picture arrives.
        if (!state.InternetPictureLoading) {
            image1_->setVisible(true);
            if (!state.LoadedPictureFile.trimmed().isEmpty())
                state.CurrentFile = state.LoadedPictureFile;
        }
    } else if (!state.AcquiredPictureUnsaved) {
        // An acquired picture is not in the list, so an empty list alone must not hide it while it
        // is unsaved.
        image1_->setVisible(false);
    }
}

void PicturesPart::FocusPictureView()
{
    // Qt remembers setFocus on a hidden widget and gives it the focus once it is shown, which
    // could then take it from another control.
    if (image1_->isVisible())
        image1_->setFocus();
}
