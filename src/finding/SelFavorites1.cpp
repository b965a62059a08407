/*
 * Lets the user pick a favourite list and an entry of it, and hands entries on. Selecting a name
 * in List2 reads that list's file into List1; selecting an entry in List1 previews it if it is a
 * picture. SharedState decides where entries go: to the history window while one is in use,
 * otherwise to the slide show or, by folder, to a file list. A drag needs an armed press, then a
 * move after a delay, and mouse events on the lists count only once Form_Activate has cleared
 * EventsLocked.
 */
#include "finding/SelFavorites1.h"

#include <QCloseEvent>
#include <QDrag>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "components/pictures/PictureDecoder.h"
#include "components/window/DialogColors.h"
#include "components/window/HelpWindow.h"
#include "components/window/WaitCursor.h"
#include "finding/FavoriteListFiles.h"
#include "finding/Select1.h"
#include "finding/WindowControls.h"
#include "shared/DragTypes.h"
#include "shared/FileTypes.h"
#include "shared/HelpPage.h"
#include "shared/Messages.h"
#include "shared/PlainToolTips.h"
#include "shared/SharedState.h"

namespace {

constexpr int kHelpContext = HelpChooseFavorites;
const QSize kPreviewSize(240, 180);

// The folder of an entry: the text before its last "/"; nothing for an
// entry without one.
std::optional<QString> FolderOfEntry(const QString& entry)
{
    // For "/a/b.jpg" the last slash is at 2 and the folder is "/a". For "/b.jpg" it is at 0, where
    // left(0) would be empty, so the root is returned instead.
    const qsizetype slash = entry.lastIndexOf(QLatin1Char('/'));
    if (slash < 0)
        return std::nullopt;
    return slash == 0 ? QStringLiteral("/") : entry.left(slash);
}

qint64 MonotonicMs()
{
    static QElapsedTimer timer;
    if (!timer.isValid())
        timer.start();
    return timer.elapsed();
}

} // namespace

// ---------------------------------------------------------------------------

void ChooserList::mousePressEvent(QMouseEvent* event)
{
    // The list selects first, as its click comes before the drag is armed.
    QListWidget::mousePressEvent(event);
    if (MouseDown)
        MouseDown(event->button());
}

void ChooserList::mouseMoveEvent(QMouseEvent* event)
{
    // True means a drag has just run from this move, so the list must not handle it as well.
    if (MouseMove && MouseMove())
        return;
    // No rubber band or drag of the list's own.
    if (!(event->buttons() & Qt::LeftButton))
        QListWidget::mouseMoveEvent(event);
}

void ChooserList::mouseReleaseEvent(QMouseEvent* event)
{
    QListWidget::mouseReleaseEvent(event);
    if (MouseUp)
        MouseUp();
}

void ChooserList::keyPressEvent(QKeyEvent* event)
{
    if (KeyPress)
        KeyPress(event->key());
    QListWidget::keyPressEvent(event);
}

// ---------------------------------------------------------------------------

SelFavorites1::SelFavorites1(ChooserHooks hooks, QWidget* parent)
    : DialogWindowBase(parent, Qt::Window), hooks_(std::move(hooks))
{
    setObjectName(QStringLiteral("SelFavorites1"));
    setWindowTitle(QStringLiteral("Select Favorite List"));
    setAttribute(Qt::WA_DeleteOnClose);
    SetHelpContext(this, kHelpContext);

    Frame1 = new QFrame(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setAutoFillBackground(true);
    List2 = new ChooserList(Frame1);
    List2->setObjectName(QStringLiteral("List2"));
    List1 = new ChooserList(Frame1);
    List1->setObjectName(QStringLiteral("List1"));
    Image1 = new QLabel(Frame1);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setFixedSize(kPreviewSize);
    Image1->setScaledContents(true);
    Image1->hide();
    // The fixed-size holder keeps its place while Image1 is hidden, so the layout does not shift
    // as previews come and go.
    auto* previewArea = new QWidget(Frame1);
    previewArea->setFixedSize(kPreviewSize);
    auto* previewLayout = new QVBoxLayout(previewArea);
    previewLayout->setContentsMargins(0, 0, 0, 0);
    Image1->setParent(previewArea);
    previewLayout->addWidget(Image1);
    MakeStandardButtons(Frame1, {});
    SetHelp([] { ShowContextHelp(kHelpContext); });
    SetActivation(Activation::OnEveryActivation);

    auto* lists = new QVBoxLayout;
    lists->addWidget(List2, 1);
    lists->addWidget(List1, 2);
    auto* side = new QVBoxLayout;
    side->addWidget(previewArea);
    side->addStretch();
    side->addWidget(OKBtn);
    side->addWidget(CancelBtn);
    side->addWidget(HelpBtn);
    auto* columns = new QHBoxLayout(Frame1);
    columns->addLayout(lists, 1);
    columns->addLayout(side);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Frame1);
    resize(640, 400);
    Frame1->installEventFilter(this);
    Image1->installEventFilter(this);

    for (ChooserList* list : {List1, List2}) {
        list->MouseDown = [this, list](Qt::MouseButton button) { List_MouseDown(list, button); };
        list->MouseMove = [this, list] { return List_MouseMove(list); };
        list->MouseUp = [this, list] { List_MouseUp(list); };
        list->KeyPress = [this, list](int key) { List_KeyPress(list, key); };
    }
    // The user's own actions; code that changes a control calls the handler
    // itself.
    connect(List2, &QListWidget::currentRowChanged, this, [this] { List2_Click(); });
    connect(List2, &QListWidget::itemDoubleClicked, this, [this] { List2_DblClick(); });
    connect(List1, &QListWidget::currentRowChanged, this, [this] { List1_Click(); });
    connect(List1, &QListWidget::itemDoubleClicked, this, [this] { List1_DblClick(); });

    // Must come last: it selects the first list and its first entry, and the click handlers this
    // runs use the widgets and hooks set up above.
    Form_Load();
}

SelFavorites1::~SelFavorites1()
{
    hooks_ = {};
    // After a normal close, closeEvent has already unloaded. The deletion follows later, so a
    // second Form_Unload could clear the shared flags of a chooser opened meanwhile.
    if (!unloaded_)
        Form_Unload();
}

qint64 SelFavorites1::Now() const
{
    return hooks_.Clock ? hooks_.Clock() : MonotonicMs();
}

void SelFavorites1::Form_Load()
{
    EventsLocked = true;
    List1DragArmed = false;
    List2DragArmed = false;
    LoadChooserListNames();
    LIST1_INDEX = 0;
    LIST2_INDEX = 0;
    State().FavoriteChooserOpen = true;
}

void SelFavorites1::Form_Unload()
{
    unloaded_ = true;
    SharedState& state = State();
    // The mode flags go with the window, so the next chooser does not inherit them.
    state.FavoritesFromHistory = false;
    state.FavoritesForSlideShow = false;
    state.FavoriteChooserOpen = false;
}

void SelFavorites1::closeEvent(QCloseEvent* event)
{
    CancelDrag(List1);
    CancelDrag(List2);
    Form_Unload();
    event->accept();
}

void SelFavorites1::Form_Activate()
{
    const SharedState& state = State();
    ApplyDialogColorScheme({this, {Frame1}, {}, {}, {List1, List2}, {OKBtn, CancelBtn, HelpBtn}},
                           state.Colors, state.Options);
    EventsLocked = false;
}

void SelFavorites1::LoadChooserListNames()
{
    {
        const QSignalBlocker blocker(List2);
        for (const FavoriteListFile& list :
             ListFavoriteLists(FavoriteListsFolder(State().ProgramFolder)))
            List2->addItem(list.Name);
    }
    if (List2->count() > 0)
        SelectListName(0);
}

QStringList SelFavorites1::Entries() const
{
    return ListTexts(List1);
}

// Blocking the signal and calling the handler directly makes List2_Click run exactly once, also
// when row is already current and currentRowChanged would not fire.
void SelFavorites1::SelectListName(int row)
{
    {
        const QSignalBlocker blocker(List2);
        List2->setCurrentRow(row);
    }
    List2_Click();
}

void SelFavorites1::SelectEntry(int row)
{
    {
        const QSignalBlocker blocker(List1);
        List1->setCurrentRow(row);
    }
    List1_Click();
}

void SelFavorites1::List2_Click()
{
    const QListWidgetItem* item = List2->currentItem();
    if (!item)
        return;
    ChooserListPath =
        FavoriteListFilePath(FavoriteListsFolder(State().ProgramFolder), item->text());
    ReadChooserFavList(ChooserListPath);
    CancelDrag(List2);
    // A press that changes the row gets here from the list's own press handling, before
    // List_MouseDown, which then arms the drag anew.
    List2DragArmed = false;
    LIST2_INDEX = List2->currentRow();
}

void SelFavorites1::ReadChooserFavList(const QString& filePath)
{
    const FavoriteListContents contents = ReadFavoriteList(filePath);
    {
        const QSignalBlocker blocker(List1);
        List1->clear();
        List1->addItems(contents.Entries);
    }
    // An empty list never gets to List1_Click, so the old preview is hidden here.
    Image1->hide();
    if (contents.Error)
        ShowMessage(QStringLiteral("Error Reading File - ") + filePath);
    if (List1->count() > 0)
        SelectEntry(0);
}

void SelFavorites1::List1_Click()
{
    // Hidden first, so that an entry that is no picture does not keep the preview of the one
    // before.
    Image1->hide();
    const QListWidgetItem* item = List1->currentItem();
    if (!item)
        return;
    CancelDrag(List1);
    List1DragArmed = false;
    LIST1_INDEX = List1->currentRow();
    const QString entry = item->text();
    if (FileClassOf(FindFileType(GetFileExt(entry))) == FileClass::Picture)
        ShowPreview(entry);
    List1->setToolTip(PlainToolTip(entry));
}

void SelFavorites1::ShowPreview(const QString& path)
{
    WaitCursor busy;
    DecodeRequest request;
    request.Path = path;
    // Asks the decoder for the preview's size, 240 by 180; setScaledContents fits whatever comes
    // back to the label.
    request.ScaledTo = Image1->size();
    request.Page = 1;
    const DecodedPicture picture = DecodePicture(request);
    if (!picture.Ok()) {
        Image1->hide();
        // A missing file or one that is no picture shows nothing.
        if (picture.Error == ImagingError::FileNotFound ||
            picture.Error == ImagingError::InvalidFileFormat)
            return;
        const QString description =
            hooks_.ImagingErrorText ? hooks_.ImagingErrorText(picture.Error) : QString();
        ShowMessage(QStringLiteral("Error - %1 - %2").arg(picture.Error).arg(description));
        return;
    }
    Image1->setPixmap(QPixmap::fromImage(picture.Image));
    Image1->show();
}

void SelFavorites1::List1_DblClick()
{
    CancelDrag(List1);
    List1DragArmed = false;
    Image1_DblClick();
}

void SelFavorites1::Image1_DblClick()
{
    const QListWidgetItem* item = List1->currentItem();
    if (item && hooks_.DisplayFile)
        hooks_.DisplayFile(item->text());
}

Select1* SelFavorites1::HistoryInUse() const
{
    // Both the flag and the hook are needed, and the hook may still return null when the window is
    // not loaded. Callers take null to mean that history mode is off.
    if (!State().HistoryWindowActive || !hooks_.HistoryWindow)
        return nullptr;
    return hooks_.HistoryWindow();
}

// In history mode each OK hands on one entry, moves down a row and leaves the window open. With
// three entries and row 0 selected, three OKs append all three; row 2 then stays selected, and the
// check on the last entry stops a fourth. Otherwise only the entry's folder is used.
void SelFavorites1::OKBtn_Click()
{
    const int row = List1->currentRow();
    if (row < 0)
        return;
    const QString entry = List1->item(row)->text();
    const bool last = row == List1->count() - 1;
    if (Select1* history = HistoryInUse()) {
        // Handed on to its end already.
        if (last && history->EntryCount() > 0 && history->Entry(history->EntryCount() - 1) == entry)
            return;
        history->AppendEntry(entry);
        history->SelectEntry(history->EntryCount() - 1);
        if (!last)
            SelectEntry(row + 1);
        return;
    }
    const auto folder = FolderOfEntry(entry);
    if (!folder)
        return;
    if (State().FavoritesForSlideShow) {
        if (!hooks_.SetSlideListFolder)
            return;
        hooks_.SetSlideListFolder(*folder);
    } else {
        if (!hooks_.SetMainListFolder)
            return;
        hooks_.SetMainListFolder(*folder);
    }
    // Reached only when a folder was handed over; without a folder or a hook the window stays
    // open.
    close();
}

// Hands on the whole of List1 in order, whichever entry is selected, and leaves the window open. A
// selected row is still required, so an empty list does nothing.
void SelFavorites1::List2_DblClick()
{
    CancelDrag(List2);
    List2DragArmed = false;
    const int row = List1->currentRow();
    if (row < 0)
        return;
    const QString entry = List1->item(row)->text();
    if (Select1* history = HistoryInUse()) {
        const bool last = row == List1->count() - 1;
        // Stops a repeat when the last row is selected and the history already ends with it, as
        // after OKBtn_Click has passed on the last entry.
        if (last && history->EntryCount() > 0 && history->Entry(history->EntryCount() - 1) == entry)
            return;
        for (const QString& each : Entries())
            history->AppendEntry(each);
        return;
    }
    if (State().FavoritesForSlideShow && hooks_.AddFile) {
        for (const QString& each : Entries())
            hooks_.AddFile(each);
    }
}

// ---------------------------------------------------------------------------
// Dragging an entry or a whole list

bool& SelFavorites1::Armed(ChooserList* list)
{
    // Returned by reference, so callers can set the flag as well as read it.
    return list == List1 ? List1DragArmed : List2DragArmed;
}

qint64& SelFavorites1::DownTime(ChooserList* list)
{
    return list == List1 ? List1DownTime : List2DownTime;
}

void SelFavorites1::CancelDrag(ChooserList* list)
{
    // Only the list that the running drag came from can end it. A drag run by the StartDrag hook
    // is not a QDrag started here, so only the mark is cleared.
    if (dragging_ && dragging_ == list) {
        dragging_ = nullptr;
        if (!hooks_.StartDrag)
            QDrag::cancel();
    }
}

void SelFavorites1::List_MouseDown(ChooserList* list, Qt::MouseButton button)
{
    if (EventsLocked)
        return;
    if (button == Qt::RightButton) {
        Armed(list) = false;
        CancelDrag(list);
        return;
    }
    Armed(list) = true;
    DownTime(list) = Now();
}

bool SelFavorites1::List_MouseMove(ChooserList* list)
{
    // The delay must be exceeded: after a press at 1000 ms, a move at 1350 ms starts nothing, as
    // 350 is still within kDragDelayMs, but one at 1351 ms does.
    if (EventsLocked || !Armed(list) || Now() - DownTime(list) <= kDragDelayMs)
        return false;
    // Disarmed before the drag runs, so one press starts at most one drag.
    Armed(list) = false;
    QMimeData* mime = nullptr;
    if (list == List1) {
        const QListWidgetItem* item = List1->currentItem();
        if (!item)
            return false;
        mime = MakeFavoriteEntryDrag(item->text());
    } else {
        mime = MakeFavoriteListDrag(Entries());
    }
    dragging_ = list;
    if (hooks_.StartDrag) {
        hooks_.StartDrag(list, mime);
    } else {
        auto* drag = new QDrag(list);
        drag->setMimeData(mime);
        // exec runs its own event loop until the drop or a cancel, so closeEvent or another
        // handler can run meanwhile and find the drag through dragging_. The QDrag owns the data.
        drag->exec(Qt::CopyAction);
    }
    dragging_ = nullptr;
    return true;
}

void SelFavorites1::List_MouseUp(ChooserList* list)
{
    if (EventsLocked)
        return;
    CancelDrag(list);
    // A release within the delay leaves nothing armed for a later move.
    Armed(list) = false;
}

void SelFavorites1::List_KeyPress(ChooserList* list, int key)
{
    // Covers the time between press and drag; once a drag starts, List_MouseMove has already
    // cleared the flag.
    if (key == Qt::Key_Escape && Armed(list)) {
        Armed(list) = false;
        CancelDrag(list);
    }
}

void SelFavorites1::CancelListDragsOnRightButton()
{
    List1DragArmed = false;
    List2DragArmed = false;
    CancelDrag(List1);
    CancelDrag(List2);
}

bool SelFavorites1::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Frame1 && event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(event)->button() == Qt::RightButton)
        CancelListDragsOnRightButton();
    if (watched == Image1 && event->type() == QEvent::MouseButtonDblClick) {
        Image1_DblClick();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
