/*
 * Keeps a history of files as the rows of a list and lets the user show them in turn, delete them
 * or pass them to the slide show. The row texts are the only store of the entries, and files
 * shown, dropped or found in a folder all come in through AppendEntry. Drags arrive in
 * eventFilter, which asks an Accepts method while the drag moves and the matching DragDrop method
 * when it lands. HistoryWindowOpen is set from loading to unloading; HistoryWindowActive is set at
 * the first activation and cleared by Close or the unload.
 */
#include "finding/Select1.h"

#include <QCloseEvent>
#include <QDir>
#include <QDragEnterEvent>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include "components/files/ShellFileList.h"
#include "components/window/DialogColors.h"
#include "components/window/HelpWindow.h"
#include "finding/WindowControls.h"
#include "shared/DragTypes.h"
#include "shared/FileTypes.h"
#include "shared/HelpPage.h"
#include "shared/MainWindowService.h"
#include "shared/Messages.h"
#include "shared/PlainToolTips.h"
#include "shared/SharedState.h"
#include "shared/TabIndex.h"

namespace {

constexpr int kHelpContext = HelpHistory;
// An index, not a count: entries 0 to 39 of FileTypeTable give the 40 picture patterns, so the
// table must keep its picture types in that range.
constexpr int kLastPictureType = 39;

} // namespace

Select1::Select1(HistoryHooks hooks, QWidget* parent)
    : DialogWindowBase(parent, Qt::Window), hooks_(std::move(hooks))
{
    setObjectName(QStringLiteral("Select1"));
    setWindowTitle(QStringLiteral("Select Files to View or Play"));
    setAttribute(Qt::WA_DeleteOnClose);
    SetHelpContext(this, kHelpContext);

    Frame1 = new QFrame(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setAutoFillBackground(true);
    Frame1->setAcceptDrops(true);
    Label1 = new QLabel(QStringLiteral("Files Selected to View or Play"), Frame1);
    Label1->setObjectName(QStringLiteral("Label1"));
    List1 = new QListWidget(Frame1);
    List1->setObjectName(QStringLiteral("List1"));
    List1->setToolTip(QStringLiteral("Files you have selected to View or Play"));
    // A list view gets its drag events on the viewport, so the viewport must accept drops and,
    // below, carry the event filter.
    List1->viewport()->setAcceptDrops(true);
    OKBtn = TextButton(QStringLiteral("OK"), QStringLiteral("OKBtn"),
                       QStringLiteral("View or Play the Highlighted File"), Frame1);
    CancelBtn = TextButton(QStringLiteral("Close"), QStringLiteral("CancelBtn"),
                           QStringLiteral("Close and Exit the Selection Window"), Frame1);
    DeleteBtn =
        IconButton(QStyle::SP_TrashIcon, QStringLiteral("DeleteBtn"),
                   QStringLiteral("Delete Highlighted Selection from the Selection List"), Frame1);
    ClearBtn = IconButton(QStyle::SP_DialogResetButton, QStringLiteral("ClearBtn"),
                          QStringLiteral("Clear All Selections from the Selection List"), Frame1);
    FavoriteBtn = TextButton(
        QStringLiteral("Favorites"), QStringLiteral("FavoriteBtn"),
        QStringLiteral("View and Add Favorite Pictures and Multimedia Files to the Selection List"),
        Frame1);
    HelpBtn = TextButton(QStringLiteral("Help"), QStringLiteral("HelpBtn"),
                         QStringLiteral("Help with the Selection Window"), Frame1);
    SlideShowBtn =
        IconButton(QStyle::SP_MediaPlay, QStringLiteral("SlideShowBtn"),
                   QStringLiteral("Add all Selections to the current Slide Show"), Frame1);
    // Nothing to hand the entries to until the slide show is there.
    SlideShowBtn->setEnabled(static_cast<bool>(hooks_.AddFile));

    auto* tools = new QHBoxLayout;
    tools->addWidget(DeleteBtn);
    tools->addWidget(ClearBtn);
    tools->addWidget(SlideShowBtn);
    tools->addStretch();
    tools->addWidget(FavoriteBtn);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    buttons->addStretch();
    buttons->addWidget(HelpBtn);
    auto* frameLayout = new QVBoxLayout(Frame1);
    frameLayout->addWidget(Label1);
    frameLayout->addWidget(List1, 1);
    frameLayout->addLayout(tools);
    frameLayout->addLayout(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Frame1);
    resize(460, 360);
    // List1 must exist by now, as eventFilter looks up its viewport for each event it sees.
    Frame1->installEventFilter(this);
    List1->viewport()->installEventFilter(this);

    // The user's own actions; code that changes a control calls the handler
    // itself.
    connect(List1, &QListWidget::currentRowChanged, this, [this] { List1_Click(); });
    connect(List1, &QListWidget::itemDoubleClicked, this, [this] { OKBtn_Click(); });
    connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtn_Click(); });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { CancelBtn_Click(); });
    connect(DeleteBtn, &QToolButton::clicked, this, [this] { DeleteBtn_Click(); });
    connect(ClearBtn, &QToolButton::clicked, this, [this] { ClearBtn_Click(); });
    connect(SlideShowBtn, &QToolButton::clicked, this, [this] { SlideShowBtn_Click(); });
    connect(FavoriteBtn, &QPushButton::clicked, this, [this] { FavoriteBtn_Click(); });
    connect(HelpBtn, &QPushButton::clicked, this, [this] { HelpBtn_Click(); });
    SetHelp([] { ShowContextHelp(kHelpContext); });
    SetActivation(Activation::OnEveryActivation);

    Form_Load();
}

Select1::~Select1()
{
    // Destroyed with the main window: only the flags are left to clear, the
    // windows and tools the hooks reach may be gone already.
    hooks_ = {};
    // After a close, closeEvent has already done this with the hooks in place; a second run could
    // clear the flags of a newer history window.
    if (!unloaded_)
        Form_Unload();
}

void Select1::Form_Load()
{
    QStringList patterns;
    for (int i = 0; i <= kLastPictureType; ++i)
        patterns << QStringLiteral("*.") + FileTypeTable[static_cast<size_t>(i)];
    PicturePattern = patterns.join(QLatin1Char(';'));
    SharedState& state = State();
    state.FavoritesFromHistory = false;
    state.HistoryWindowOpen = true;
    firstActivation_ = true;
}

void Select1::Form_Unload()
{
    unloaded_ = true;
    if (hooks_.ReleaseSelectTool)
        hooks_.ReleaseSelectTool();
    SharedState& state = State();
    // The chooser is taken down too only if FavoriteBtn_Click asked for it; otherwise it stays
    // open.
    if (state.FavoritesFromHistory && state.FavoriteChooserOpen && hooks_.UnloadFavoriteChooser)
        hooks_.UnloadFavoriteChooser();
    state.HistoryWindowActive = false;
    state.HistoryWindowOpen = false;
}

void Select1::closeEvent(QCloseEvent* event)
{
    Form_Unload();
    event->accept();
}

void Select1::Form_Activate()
{
    const SharedState& state = State();
    const ColorScheme& scheme = state.Colors;
    ApplyDialogColorScheme({this,
                            {},
                            {Label1},
                            {},
                            {List1},
                            {OKBtn, DeleteBtn, ClearBtn, FavoriteBtn, CancelBtn, HelpBtn}},
                           scheme, state.Options);
    // The panel takes the selection background only.
    SetWidgetColors(Frame1, ColorRoleKind::Surface, scheme.SelectionBackColor);
    // Colours are applied at each activation, but the flag is set only at the first. Once
    // CancelBtn_Click has cleared it, a later activation does not set it again here.
    if (firstActivation_) {
        State().HistoryWindowActive = true;
        firstActivation_ = false;
    }
}

// ---------------------------------------------------------------------------
// The list

void Select1::AddShownFile(const QString& path)
{
    if (path.trimmed().isEmpty())
        return;
    // Paths are compared exactly: two names that differ in case are two files.
    for (int i = 0; i < List1->count(); ++i) {
        if (List1->item(i)->text() == path)
            return;
    }
    AppendEntry(path);
}

void Select1::AppendEntry(const QString& path)
{
    // Duplicates are not checked, so drops and favourites can list a path twice; AddShownFile
    // looks first. The blocker keeps List1_Click from running.
    const QSignalBlocker blocker(List1);
    List1->addItem(path);
}

int Select1::EntryCount() const
{
    return List1->count();
}

QString Select1::Entry(int row) const
{
    // item() gives null for a row outside the list, so Entry(-1) returns an empty string.
    const QListWidgetItem* item = List1->item(row);
    return item ? item->text() : QString();
}

void Select1::RenameEntry(const QString& from, const QString& to)
{
    // Looked up once, before rows change. If the new path is already listed, rows with the old one
    // are removed: renaming A to B in the list A, B leaves only B. Otherwise they take the new
    // text in place.
    const bool listed = Entries().contains(to);
    // Goes from the end, as takeItem moves later rows up and a forward loop would skip one.
    for (int i = List1->count() - 1; i >= 0; --i) {
        if (List1->item(i)->text() != from)
            continue;
        // takeItem gives up ownership of the item, so it must be deleted here.
        if (listed)
            delete List1->takeItem(i);
        else
            List1->item(i)->setText(to);
    }
}

QStringList Select1::Entries() const
{
    return ListTexts(List1);
}

void Select1::SelectEntry(int row)
{
    {
        const QSignalBlocker blocker(List1);
        // With signals blocked, List1_Click runs once through the call below, also when row is
        // already current.
        List1->setCurrentRow(row);
    }
    List1_Click();
}

void Select1::List1_Click()
{
    if (const QListWidgetItem* item = List1->currentItem())
        List1->setToolTip(PlainToolTip(item->text()));
}

void Select1::OKBtn_Click()
{
    const int row = List1->currentRow();
    if (row < 0)
        return;
    const QString path = Entry(row);
    if (hooks_.DisplayFile)
        hooks_.DisplayFile(path);
    // Moving down lets repeated OKs show the list file by file; on the last row the selection
    // stays.
    if (row < List1->count() - 1)
        SelectEntry(row + 1);
}

void Select1::DeleteBtn_Click()
{
    const int row = List1->currentRow();
    if (row < 0)
        return;
    {
        const QSignalBlocker blocker(List1);
        delete List1->takeItem(row);
    }
    // The entry that moves up is selected. Of three, deleting row 0 selects min(0, 1) = 0, the
    // former row 1; deleting row 2 selects min(2, 1) = 1, the new last row.
    if (List1->count() > 0)
        SelectEntry(std::min(row, List1->count() - 1));
    else
        SelectEntry(-1);
}

void Select1::ClearBtn_Click()
{
    // Asked first: No leaves the history as it is.
    if (AskQuestion(
            QStringLiteral("Do you want to Clear all History of Pictures Viewed this Session?"),
            MessageButtons::YesNo) != MessageAnswer::Yes)
        return;
    {
        const QSignalBlocker blocker(List1);
        List1->clear();
    }
    if (hooks_.ClearViewedFiles)
        hooks_.ClearViewedFiles();
}

void Select1::SlideShowBtn_Click()
{
    if (!hooks_.AddFile)
        return;
    for (const QString& entry : Entries())
        hooks_.AddFile(entry);
    MainWindow().SelectTab(SlideTab);
    // Closing deletes the window and its list, so the entries must be handed over before this.
    close();
}

void Select1::FavoriteBtn_Click()
{
    // Set before the chooser shows; Form_Unload reads it to decide whether to unload the chooser.
    State().FavoritesFromHistory = true;
    if (hooks_.ShowFavoriteChooser)
        hooks_.ShowFavoriteChooser();
}

void Select1::CancelBtn_Click()
{
    // Hiding sends no close event, so the entries are kept. With HistoryWindowActive off, the
    // favourites chooser gets null from HistoryInUse and stops adding entries here.
    hide();
    State().HistoryWindowActive = false;
}

// Appends the picture files of a folder once the user agrees. Subfolders are passed over, and
// files already listed are added again.
void Select1::AddFolderFiles(const QString& folder)
{
    if (AskQuestion(QStringLiteral("Do you want to Add Folder - ") + folder,
                    MessageButtons::YesNo) != MessageAnswer::Yes)
        return;
    for (const ShellFileItem& item : ListFolder(folder, FilterMask(PicturePattern), false)) {
        if (!item.IsFolder)
            AppendEntry(item.Path);
    }
}

// ---------------------------------------------------------------------------
// Drops

void Select1::AddDroppedPath(const QString& path)
{
    // The file system tells a folder, not the name's extension.
    if (QFileInfo(path).isDir())
        AddFolderFiles(path);
    else
        AppendEntry(path);
    // This also happens after a No to the folder question, if the list has entries.
    if (List1->count() > 0)
        SelectEntry(0);
}

// Tells during a drag what List1_DragDrop would do, so both must test the kinds in the same order.
// For a thumbnail, ThumbnailMode alone decides and the later tests are not tried.
bool Select1::List1_Accepts(const QMimeData* mime) const
{
    if (ReadThumbnailDrop(mime))
        return State().ThumbnailMode;
    if (ReadFavoriteDrop(mime))
        return true;
    // Another drag of the program itself is refused, even if local paths could be read from it.
    return !IsProgramDrag(mime) && !ReadDroppedLocalPaths(mime).isEmpty();
}

bool Select1::Frame1_Accepts(const QMimeData* mime) const
{
    return ReadThumbnailDrop(mime) && State().ThumbnailMode;
}

bool Select1::List1_DragDrop(const QMimeData* mime)
{
    if (const auto thumbnail = ReadThumbnailDrop(mime)) {
        if (!State().ThumbnailMode)
            return false;
        // Leaves the selection alone, unlike a thumbnail dropped on the panel, which goes through
        // AddDroppedPath and selects the first entry.
        AppendEntry(*thumbnail);
        return true;
    }
    if (const auto favorites = ReadFavoriteDrop(mime)) {
        for (const QString& entry : favorites->Entries)
            AppendEntry(entry);
        return true;
    }
    if (IsProgramDrag(mime))
        return false;
    // Files from outside: the first one only.
    const QStringList paths = ReadDroppedLocalPaths(mime);
    if (paths.isEmpty())
        return false;
    AddDroppedPath(paths.first());
    return true;
}

bool Select1::Frame1_DragDrop(const QMimeData* mime)
{
    if (!Frame1_Accepts(mime))
        return false;
    // Frame1_Accepts has just read the same data, so the optional holds a path.
    AddDroppedPath(*ReadThumbnailDrop(mime));
    return true;
}

bool Select1::eventFilter(QObject* watched, QEvent* event)
{
    const bool onList = watched == List1->viewport();
    const bool onPanel = watched == Frame1;
    if (!onList && !onPanel)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        // QDragEnterEvent derives from QDragMoveEvent, so one cast serves both events.
        auto* drag = static_cast<QDragMoveEvent*>(event);
        activateWindow();
        const bool accepts =
            onList ? List1_Accepts(drag->mimeData()) : Frame1_Accepts(drag->mimeData());
        if (accepts)
            drag->acceptProposedAction();
        else
            drag->ignore();
        // Used up whether accepted or not, so the list's own drag handling cannot overrule the
        // answer.
        return true;
    }
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        const bool taken =
            onList ? List1_DragDrop(drop->mimeData()) : Frame1_DragDrop(drop->mimeData());
        if (taken)
            drop->acceptProposedAction();
        else
            drop->ignore();
        return true;
    }
    default:
        return QWidget::eventFilter(watched, event);
    }
}
