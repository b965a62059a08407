/*
 * Lets the user build named lists of media files: paths are picked from a folder view or dropped
 * into List1, and a list is stored as a file in the favorites folder. List2 holds the names;
 * selecting another one saves the changed list before the next is read. ListDirty, CurrentListPath
 * and currentUnreadable_ together decide whether SaveCurrentList writes, asks for a name or
 * refuses. Edit handlers change List1 and set ListDirty, and entries reach a file only through
 * SaveCurrentList.
 */
#include "finding/SetFavList1.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QShortcut>
#include <QSignalBlocker>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "components/dialogs/ModalDialogs.h"
#include "components/files/ShellFileList.h"
#include "components/window/DialogColors.h"
#include "components/window/HelpWindow.h"
#include "finding/FavoriteListFiles.h"
#include "finding/SetFavNew1.h"
#include "finding/WindowControls.h"
#include "shared/DragTypes.h"
#include "shared/FileTypes.h"
#include "shared/HelpPage.h"
#include "shared/Messages.h"
#include "shared/PlainToolTips.h"
#include "shared/SharedState.h"
#include "shared/TextFiles.h"

namespace {

constexpr int kHelpContext = HelpFavoriteLists;
// A filter mask this long or longer is not handed to the folder listing of
// Add all; the default pattern list serves instead.
constexpr int kMaxMaskLength = 256;
// Items of the folder view looked at for the picture shown.
constexpr int kPictureSearchItems = 1001;

} // namespace

// Controls are built first, signals connected next and Form_Load run last, because it fills the
// lists and calls handlers that need the finished controls.
SetFavList1::SetFavList1(FavoriteEditorHooks hooks, QWidget* parent)
    : DialogWindowBase(parent, Qt::Window), hooks_(std::move(hooks))
{
    setObjectName(QStringLiteral("SetFavList1"));
    setWindowTitle(QStringLiteral("Create List of Preset Favorites for Quick Location"));
    // An accepted close deletes the window, so it has to be created with new and not on the stack.
    setAttribute(Qt::WA_DeleteOnClose);
    SetHelpContext(this, kHelpContext);

    Frame1 = new QFrame(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setAutoFillBackground(true);
    Label1[0] = new QLabel(QStringLiteral("Select Files for Current List"), Frame1);
    Label1[1] = new QLabel(QStringLiteral("Select Favorite List Names"), Frame1);
    Label1[2] = new QLabel(QStringLiteral("List of Selected Files"), Frame1);
    for (int i = 0; i < 3; ++i)
        Label1[i]->setObjectName(QStringLiteral("Label1_%1").arg(i));

    PTxShList1 = new ShellFileList(Frame1);
    PTxShList1->setObjectName(QStringLiteral("PTxShList1"));
    PTxShList1->SetViewStyle(ShellFileList::Details);
    CMBFILTER = new QComboBox(Frame1);
    CMBFILTER->setObjectName(QStringLiteral("CMBFILTER"));
    CMBFILTER->setToolTip(QStringLiteral("Filter Files on Folder/File List"));
    GoUpBtn = IconButton(QStyle::SP_FileDialogToParent, QStringLiteral("GoUpBtn"),
                         QStringLiteral("Move up one Folder Level"), Frame1);
    RightBtn = IconButton(QStyle::SP_ArrowRight, QStringLiteral("RightBtn"),
                          QStringLiteral("Select Folder to List for Quick Location"), Frame1);
    AllBtn = IconButton(QStyle::SP_MediaSeekForward, QStringLiteral("AllBtn"),
                        QStringLiteral("Move all Multimedia Files to Favorite List"), Frame1);
    List2 = new QListWidget(Frame1);
    List2->setObjectName(QStringLiteral("List2"));
    NewBtn = IconButton(QStyle::SP_FileDialogNewFolder, QStringLiteral("NewBtn"),
                        QStringLiteral("Create a New Favorite List"), Frame1);
    DeleteBtn = IconButton(QStyle::SP_TrashIcon, QStringLiteral("DeleteBtn"),
                           QStringLiteral("Delete Highlighted List"), Frame1);
    List1 = new QListWidget(Frame1);
    List1->setObjectName(QStringLiteral("List1"));
    List1->setToolTip(QStringLiteral("Folders and Filter Selected"));
    // Qt delivers the drag and drop events of a scrolling view to its viewport, so drops are
    // enabled and filtered there and not on List1 itself.
    List1->viewport()->setAcceptDrops(true);
    List1->viewport()->installEventFilter(this);
    LefttBtn = IconButton(QStyle::SP_ArrowLeft, QStringLiteral("LefttBtn"),
                          QStringLiteral("Remove Folder from Quick Folder Location List"), Frame1);
    UpBtn = IconButton(QStyle::SP_ArrowUp, QStringLiteral("UpBtn"),
                       QStringLiteral("Move Highlighted Folder Up one Position"), Frame1);
    DownBtn = IconButton(QStyle::SP_ArrowDown, QStringLiteral("DownBtn"),
                         QStringLiteral("Move Highlighted Folder Down one Position"), Frame1);
    ClearBtn = IconButton(QStyle::SP_DialogResetButton, QStringLiteral("ClearBtn"),
                          QStringLiteral("Clear all Selected Files From Favorite List"), Frame1);
    MakeStandardButtons(Frame1,
                        {QStringLiteral("Click OK to Save all the Selected Favorite List"),
                         QStringLiteral("Click Cancel to Close the Create Favorites Window"),
                         QStringLiteral("Help with the Favorite List Viewing Window Setup")});
    SetHelp([] { ShowContextHelp(kHelpContext); });
    SetActivation(Activation::OnEveryActivation);

    auto* filterRow = new QHBoxLayout;
    filterRow->addWidget(CMBFILTER, 1);
    filterRow->addWidget(GoUpBtn);
    auto* left = new QVBoxLayout;
    left->addWidget(Label1[0]);
    left->addLayout(filterRow);
    left->addWidget(PTxShList1, 1);
    auto* middle = new QVBoxLayout;
    middle->addStretch();
    middle->addWidget(RightBtn);
    middle->addWidget(AllBtn);
    middle->addStretch();
    auto* nameButtons = new QVBoxLayout;
    nameButtons->addWidget(NewBtn);
    nameButtons->addWidget(DeleteBtn);
    nameButtons->addStretch();
    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(List2, 1);
    nameRow->addLayout(nameButtons);
    auto* entryButtons = new QVBoxLayout;
    entryButtons->addWidget(LefttBtn);
    entryButtons->addWidget(UpBtn);
    entryButtons->addWidget(DownBtn);
    entryButtons->addWidget(ClearBtn);
    entryButtons->addStretch();
    auto* entryRow = new QHBoxLayout;
    entryRow->addWidget(List1, 1);
    entryRow->addLayout(entryButtons);
    auto* right = new QVBoxLayout;
    right->addWidget(Label1[1]);
    right->addLayout(nameRow, 1);
    right->addWidget(Label1[2]);
    right->addLayout(entryRow, 2);
    auto* columns = new QHBoxLayout;
    // The folder view gets the room its four columns need.
    columns->addLayout(left, 3);
    columns->addLayout(middle);
    columns->addLayout(right, 2);
    auto* frameLayout = new QVBoxLayout(Frame1);
    frameLayout->addLayout(columns, 1);
    frameLayout->addLayout(StandardButtonRow());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Frame1);
    resize(1060, 540);

    // The user's own actions; code that changes a control calls the handler
    // itself.
    connect(CMBFILTER, &QComboBox::activated, this, [this] { CMBFILTER_Click(); });
    connect(GoUpBtn, &QToolButton::clicked, this, [this] { GoUpBtn_Click(); });
    connect(RightBtn, &QToolButton::clicked, this, [this] { RightBtn_Click(); });
    connect(AllBtn, &QToolButton::clicked, this, [this] { AllBtn_Click(); });
    // currentRowChanged also fires when code moves the row. Code that must not save or open a list
    // on the way blocks List2's signals first.
    connect(List2, &QListWidget::currentRowChanged, this, [this] { List2_Click(); });
    connect(NewBtn, &QToolButton::clicked, this, [this] { NewBtn_Click(); });
    connect(DeleteBtn, &QToolButton::clicked, this, [this] { DeleteBtn_Click(); });
    connect(List1, &QListWidget::currentRowChanged, this, [this] { List1_Click(); });
    connect(LefttBtn, &QToolButton::clicked, this, [this] { LefttBtn_Click(); });
    connect(UpBtn, &QToolButton::clicked, this, [this] { UpBtn_Click(); });
    connect(DownBtn, &QToolButton::clicked, this, [this] { DownBtn_Click(); });
    connect(ClearBtn, &QToolButton::clicked, this, [this] { ClearBtn_Click(); });
    // Enter runs OK whichever control has the focus.
    for (const int key : {Qt::Key_Return, Qt::Key_Enter}) {
        auto* shortcut = new QShortcut(QKeySequence(key), this);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, [this] { OKBtn_Click(); });
    }

    Form_Load();
}

// Covers a window destroyed without a close event, for example together with its parent: the
// shared flags are still reset. After a normal close unloaded_ is set, and flags that a newer
// editor may have set are left alone.
SetFavList1::~SetFavList1()
{
    hooks_ = {};
    if (!unloaded_)
        Form_Unload();
}

QString SetFavList1::ListsFolder() const
{
    return FavoriteListsFolder(State().ProgramFolder);
}

// The lists folder is created here so that later saves have a place to write to. ListDirty must be
// off before the first name is selected, or List2_Click would try to save.
void SetFavList1::Form_Load()
{
    DefaultMediaPattern = QStringLiteral(
        "*.JPG;*.JPE;*.JPEG;*.CMP;*.TIFF;*.TIF;*.MPT;*.BMP;*.ICO;*.CUR;*.PCX;*.DCX;*.PCD;*.FPX;"
        "*.AWD;*.WMF;*.EMF;*.FAX;*.XPM;*.IFF;*.PBM;*.CUT;*.PSD;*.PNG;*.TGA;*.EPS;*.JBG;*.RAS;"
        "*.WPG;*.PCT;*.CLP;*.XWD;*.FLC;*.ANI;*.SGI;*.WAV;*.MID;*.RMI;*.AVI;*.MPG;*.MPEG;*.MOV;"
        "*.MP3");
    SharedState& state = State();
    // For a request from the Pictures tab the folder is left to Form_Activate, which goes to the
    // picture's own. An unset hook must be skipped, as calling an empty std::function throws.
    if (!state.FavoriteListFromPictures && hooks_.MainListFolder)
        PTxShList1->SetCurrentFolder(hooks_.MainListFolder());
    const QString folder = ListsFolder();
    if (!folder.isEmpty())
        QDir().mkpath(folder);
    ListDirty = false;
    LoadFavListNames();
    // The request for a first list name waits for the first Form_Activate; asked here, it would
    // come up before the window is shown.
    editorActivationPending_ = true;
    if (List2->count() > 0)
        SelectNameRow(0);
    FillFilterCombo();
    state.FavoriteListWindowOpen = true;
}

void SetFavList1::Form_Unload()
{
    unloaded_ = true;
    SharedState& state = State();
    state.FavoriteListFromPictures = false;
    state.FavoriteListWindowOpen = false;
}

// The zero timer runs Form_Activate from the event loop, after the show. With this as its context,
// the call is dropped if the window is destroyed first.
void SetFavList1::ActivateOnShow()
{
    QTimer::singleShot(0, this, [this] { Form_Activate(); });
}

void SetFavList1::Form_Activate()
{
    SharedState& state = State();
    ApplyDialogColorScheme({this,
                            {Frame1},
                            {Label1[0], Label1[1], Label1[2]},
                            {CMBFILTER},
                            {PTxShList1, List1, List2},
                            {OKBtn, CancelBtn, HelpBtn}},
                           state.Colors, state.Options);
    if (editorActivationPending_) {
        // Cleared before NewBtn_Click: closing its modal dialog can activate this window again,
        // and a flag still set would ask for a name a second time.
        editorActivationPending_ = false;
        PTxShList1->SetCurrentItem(0);
        if (List2->count() == 0)
            NewBtn_Click();
    }
    if (state.FavoriteListFromPictures) {
        const QString picture = state.LoadedPictureFile;
        if (picture.contains(QLatin1Char('/'))) {
            PTxShList1->SetCurrentFolder(QFileInfo(picture).absolutePath());
            // Bounds the search in a large folder: of 5000 items only 0 to 1000 are compared, and
            // a picture further down is not selected.
            const int count = std::min(PTxShList1->ItemCount(), kPictureSearchItems);
            for (int i = 0; i < count; ++i) {
                if (PTxShList1->ItemPath(i) == picture) {
                    PTxShList1->SetCurrentItem(i);
                    break;
                }
            }
        }
        // A request is served once; left on, each later activation would pull the view back to the
        // picture's folder.
        state.FavoriteListFromPictures = false;
    }
}

// Rows of the combo box and of both arrays must keep the same order, since CMBFILTER_Click uses
// the current row directly as the array index.
void SetFavList1::FillFilterCombo()
{
    const FileFilterTable& filters = FileFilters();
    for (int i = 0; i < kFilterCount; ++i) {
        FavFilterNames[i] = filters.FilterNames[i];
        FavFilterPatterns[i] = filters.FilterSpecs[i].trimmed();
    }
    // Texts changed for this window only; the shared table is not touched. Row 0 gets a new name,
    // row 34 a new pattern, rows 28 and 29 both. The positions are fixed, so inserting a filter
    // before them in the table means changing these numbers too.
    FavFilterNames[0] = QStringLiteral("JPEG and LEAD Compressed (JPG, JPEG and CMP)");
    FavFilterNames[28] = QStringLiteral("Audio-Video (AVI, MPG, MPEG, MOV)");
    FavFilterPatterns[28] = QStringLiteral("*.AVI;*.MPG;*.MPEG;*.MOV;*.MP2;*.ASF;*.ASX");
    FavFilterNames[29] = QStringLiteral("Music Files (MP3)");
    FavFilterPatterns[29] = QStringLiteral("*.MID;*.RMI;*.MP3;*.M3U");
    FavFilterPatterns[34] =
        QStringLiteral("*.TXT;*.RTF;*.INI;*.LOG;*.BAT;*.BAK;*.DOS;*.SYS;*.DOC;*.WPS;*.WDB;*.WRI;"
                       "*.LST;*.HTM;*.HTML;*.SHTM;*.SHTML;*.ASP;*.URL;*.MSG;*.PDF;*.PHP");
    {
        const QSignalBlocker blocker(CMBFILTER);
        for (const QString& name : FavFilterNames)
            CMBFILTER->addItem(name);
        CMBFILTER->setCurrentIndex(kAllMultiMediaFilter);
    }
    CMBFILTER_Click();
}

void SetFavList1::LoadFavListNames()
{
    const QSignalBlocker blocker(List2);
    for (const FavoriteListFile& list : ListFavoriteLists(ListsFolder()))
        List2->addItem(list.Name);
}

QStringList SetFavList1::Entries() const
{
    return ListTexts(List1);
}

// A list just created has a row but perhaps no file yet, and a file may have appeared since the
// rows were loaded, so both sources are joined. Names found in both occur twice, which does not
// matter to a lookup.
QStringList SetFavList1::KnownListNames() const
{
    QStringList names;
    for (int i = 0; i < List2->count(); ++i)
        names << List2->item(i)->text();
    for (const FavoriteListFile& list : ListFavoriteLists(ListsFolder()))
        names << list.Name;
    return names;
}

// The folder check is needed because a folder may be called Trip.jpg, and its ending alone could
// pass for a supported type.
bool SetFavList1::IsSupportedFile(const QString& path)
{
    const QString ext = GetFileExt(path);
    if (ext.isEmpty() || QFileInfo(path).isDir())
        return false;
    return FindFileType(ext) >= 0;
}

// ---------------------------------------------------------------------------
// Picking files

void SetFavList1::CMBFILTER_Click()
{
    const int row = CMBFILTER->currentIndex();
    if (row < 0 || row >= kFilterCount)
        return;
    PTxShList1->SetFilterMask(FavFilterPatterns[row].trimmed());
}

void SetFavList1::GoUpBtn_Click()
{
    PTxShList1->GoUp(1);
}

namespace {

// A list file holds one entry per line: a path with a line break in it
// cannot be stored and is refused.
bool CanStoreEntry(const QString& path)
{
    if (FitsOnOneLine(path))
        return true;
    ShowMessage(QStringLiteral("A File Name holding a Line Break cannot be put in a Favorite "
                               "List - ") +
                path);
    return false;
}

} // namespace

// Adds the view's current file and moves the view on, so repeated presses take files in order:
// with item 4 of 10 current, 4 is added and 5 selected. At the last item the selection stays.
// Files already listed are not looked for, so a path can occur twice.
void SetFavList1::RightBtn_Click()
{
    const int index = PTxShList1->CurrentItemIndex();
    const QString path = index >= 0 ? PTxShList1->ItemPath(index) : QString();
    if (path.trimmed().isEmpty())
        return;
    if (!IsSupportedFile(path)) {
        ShowMessage(QStringLiteral("You must select a supported Picture or Multimedia File"));
        return;
    }
    if (!CanStoreEntry(path))
        return;
    List1->addItem(path);
    SelectEntry(List1->count() - 1);
    ListDirty = true;
    if (index + 1 < PTxShList1->ItemCount())
        PTxShList1->SetCurrentItem(index + 1);
}

// Lists the folder afresh and appends to the entries already there. The mask narrows the choice
// first; IsSupportedFile then drops files of unknown type, which matters for a mask such as *.*.
void SetFavList1::AllBtn_Click()
{
    const QString folder = PTxShList1->CurrentFolder();
    if (folder.isEmpty())
        return;
    const QString mask = PTxShList1->FilterMaskText().trimmed();
    // A mask of 255 characters is still used; an empty one or one of 256 gives way to
    // DefaultMediaPattern.
    const QString pattern =
        !mask.isEmpty() && mask.size() < kMaxMaskLength ? mask : DefaultMediaPattern;
    for (const ShellFileItem& item : ListFolder(folder, FilterMask(pattern), false)) {
        if (!item.IsFolder && IsSupportedFile(item.Path) && CanStoreEntry(item.Path))
            List1->addItem(item.Path);
    }
    ListDirty = true;
}

// A dropped folder becomes the view's folder and goes through Add all, so the mask and the type
// check apply to its files. A file dropped by itself is added whatever its type.
void SetFavList1::DropPaths(const QStringList& paths)
{
    for (const QString& path : paths) {
        // The file system says what is a folder, not the name.
        if (QFileInfo(path).isDir()) {
            // Add all works on the folder shown, so after a failed move it would add the files of
            // the previous folder.
            if (PTxShList1->SetCurrentFolder(path))
                AllBtn_Click();
        } else if (CanStoreEntry(path)) {
            List1->addItem(path);
        }
        ListDirty = true;
    }
    if (List1->count() > 0)
        SelectEntry(0);
}

bool SetFavList1::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == List1->viewport()) {
        switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            auto* drag = static_cast<QDragMoveEvent*>(event);
            if (!ReadDroppedLocalPaths(drag->mimeData()).isEmpty()) {
                activateWindow();
                drag->acceptProposedAction();
            } else {
                drag->ignore();
            }
            // Returning true keeps the event from List1's own drag handling, which could answer it
            // differently.
            return true;
        }
        case QEvent::Drop: {
            auto* drop = static_cast<QDropEvent*>(event);
            const QStringList paths = ReadDroppedLocalPaths(drop->mimeData());
            if (paths.isEmpty()) {
                drop->ignore();
                return true;
            }
            drop->acceptProposedAction();
            DropPaths(paths);
            return true;
        }
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------
// The entry list

void SetFavList1::SelectEntry(int row)
{
    {
        // Without the blocker List1_Click would run twice for a new row; without the call below it
        // would not run at all when the row is already current.
        const QSignalBlocker blocker(List1);
        List1->setCurrentRow(row);
    }
    List1_Click();
}

void SetFavList1::List1_Click()
{
    if (QListWidgetItem* item = List1->currentItem())
        List1->setToolTip(PlainToolTip(item->text()));
}

// The entry above the removed one is selected next: removing row 3 selects row 2. Removing row 0
// selects the entry that moves up into its place, if there is one.
void SetFavList1::LefttBtn_Click()
{
    const int row = List1->currentRow();
    if (row < 0)
        return;
    // takeItem hands the item over to the caller, who has to delete it.
    delete List1->takeItem(row);
    if (row == 0) {
        if (List1->count() > 0)
            SelectEntry(0);
    } else {
        SelectEntry(row - 1);
    }
    ListDirty = true;
}

void SetFavList1::UpBtn_Click()
{
    const int row = List1->currentRow();
    if (row <= 0)
        return;
    const QSignalBlocker blocker(List1);
    // With A, B, C and row 2, C is taken out first and inserted at 1, which gives A, C, B.
    List1->insertItem(row - 1, List1->takeItem(row));
    SelectEntry(row - 1);
    ListDirty = true;
}

void SetFavList1::DownBtn_Click()
{
    const int row = List1->currentRow();
    if (row < 0 || row >= List1->count() - 1)
        return;
    const QSignalBlocker blocker(List1);
    // The target row counts in the shortened list: with A, B, C and row 0, taking A leaves B, C,
    // and inserting at 1 gives B, A, C.
    List1->insertItem(row + 1, List1->takeItem(row));
    SelectEntry(row + 1);
    ListDirty = true;
}

void SetFavList1::ClearBtn_Click()
{
    List1->clear();
    ListDirty = true;
}

// ---------------------------------------------------------------------------
// Lists

void SetFavList1::SelectNameRow(int row)
{
    {
        const QSignalBlocker blocker(List2);
        List2->setCurrentRow(row);
    }
    List2_Click();
}

// The list being left must be saved before OpenList runs, because that replaces List1 and the
// current name and path the save depends on.
void SetFavList1::List2_Click()
{
    const QListWidgetItem* item = List2->currentItem();
    if (!item)
        return;
    const QString name = item->text();
    if (ListDirty && !SaveCurrentList()) {
        // The changed list stays current, its name selected.
        const QList<QListWidgetItem*> current =
            List2->findItems(CurrentListName, Qt::MatchExactly | Qt::MatchCaseSensitive);
        // With signals on, putting the old row back would call List2_Click again and repeat the
        // save that has just failed.
        const QSignalBlocker blocker(List2);
        if (!CurrentListName.isEmpty() && !current.isEmpty())
            List2->setCurrentItem(current.first());
        else
            List2->setCurrentRow(-1);
        return;
    }
    OpenList(name);
}

void SetFavList1::OpenList(const QString& name)
{
    CurrentListName = name;
    CurrentListPath = FavoriteListFilePath(ListsFolder(), name);
    const FavoriteListContents contents = ReadFavoriteList(CurrentListPath);
    List1->clear();
    // An unreadable file leaves List1 empty; the flag makes SaveCurrentList refuse, so the empty
    // view cannot replace the file's content.
    currentUnreadable_ = contents.Error.has_value();
    if (contents.Error) {
        ShowMessage(QStringLiteral("Error Reading File - ") + CurrentListPath);
    } else {
        List1->addItems(contents.Entries);
    }
    ListDirty = false;
}

QString SetFavList1::AskNewListName()
{
    SetFavNew1 dialog(KnownListNames(), this);
    ModalDialogs().Run(dialog);
    // Both tests are needed: Cancel sets the flag, while closing the dialog another way leaves it
    // off and the name empty.
    if (dialog.CANCEL_FLG || dialog.NEWFAVORITELIST.trimmed().isEmpty())
        return QString();
    return dialog.NEWFAVORITELIST;
}

// ListDirty is cleared only once the file is written. After a failure it stays on, so a later
// switch or closing question still sees the changes.
bool SetFavList1::SaveCurrentList()
{
    if (CurrentListPath.isEmpty()) {
        // No list yet: the entries shown get the name the user gives them.
        const QString name = AskNewListName();
        if (name.isEmpty())
            return false;
        // Name and path are kept even if the write below fails, so the next attempt uses them and
        // does not ask again.
        CurrentListName = name;
        CurrentListPath = FavoriteListFilePath(ListsFolder(), name);
        currentUnreadable_ = false;
        const QSignalBlocker blocker(List2);
        List2->addItem(name);
    }
    if (currentUnreadable_) {
        ShowMessage(SaveErrorMessage(CurrentListPath));
        return false;
    }
    if (WriteFavoriteList(CurrentListPath, Entries())) {
        ShowMessage(SaveErrorMessage(CurrentListPath));
        return false;
    }
    ListDirty = false;
    return true;
}

// The name is asked for before anything changes, so giving up has no effect. A failed save of the
// old list also ends the step before the new name is added.
void SetFavList1::NewBtn_Click()
{
    const QString name = AskNewListName();
    if (name.isEmpty())
        return;
    // Unsaved entries without a list become the new list's entries.
    const bool adopt = ListDirty && CurrentListPath.isEmpty();
    if (ListDirty && !adopt && !SaveCurrentList())
        return;
    // With signals on, selecting the new row would run List2_Click, which saves or opens lists
    // itself and would replace the entries being adopted.
    List2->blockSignals(true);
    List2->addItem(name);
    List2->setCurrentRow(List2->count() - 1);
    List2->blockSignals(false);
    CurrentListName = name;
    CurrentListPath = FavoriteListFilePath(ListsFolder(), name);
    currentUnreadable_ = false;
    if (!adopt)
        List1->clear();
    // No file is written here; the mark makes a later switch to another list write it, even
    // without entries.
    ListDirty = true;
}

void SetFavList1::DeleteBtn_Click()
{
    const int row = List2->currentRow();
    if (row < 0)
        return;
    const QString name = List2->item(row)->text();
    if (AskQuestion(QStringLiteral("Are you sure you want to Delete - ") + name,
                    MessageButtons::YesNo) != MessageAnswer::Yes)
        return;
    const QString path = FavoriteListFilePath(ListsFolder(), name);
    const QFileInfo file(path);
    // exists() follows links and is false when the target is gone, so isSymLink catches that case.
    // A list never saved has no file, and only its row is removed.
    if ((file.exists() || file.isSymLink()) && !QFile::remove(path)) {
        ShowMessage(QStringLiteral("Error Deleting File - ") + path);
        return;
    }
    if (name == CurrentListName) {
        // Nothing may write the deleted list back.
        CurrentListName.clear();
        CurrentListPath.clear();
        currentUnreadable_ = false;
        List1->clear();
    }
    // Must come before SelectNameRow: with the path cleared and the mark still on, List2_Click
    // would ask for a name to save under.
    ListDirty = false;
    {
        const QSignalBlocker blocker(List2);
        delete List2->takeItem(row);
        List2->setCurrentRow(-1);
    }
    // After deleting row 2 of three, min(2, 1) opens row 1, the new last one; after deleting row
    // 0, the name that moved up to 0 is opened.
    if (List2->count() > 0)
        SelectNameRow(std::min(row, List2->count() - 1));
}

void SetFavList1::OKBtn_Click()
{
    // An empty entry list is not written: the list's file keeps its entries.
    if (List1->count() > 0 && !SaveCurrentList())
        return;
    Unload();
}

// Closes without the question of QueryUnload, so unsaved changes are dropped.
void SetFavList1::CancelBtn_Click()
{
    Unload();
}

bool SetFavList1::QueryUnload()
{
    if (!ListDirty)
        return true;
    // For a list called Trips the question ends in "List - Trips ?", without a name in "List - ?".
    const QString name = CurrentListName.isEmpty() ? QString() : CurrentListName + QLatin1Char(' ');
    switch (AskQuestion(QStringLiteral("Do you want to Save the Changes to the Favorite List - ") +
                            name + QStringLiteral("?"),
                        MessageButtons::YesNoCancel)) {
    case MessageAnswer::Yes:
        return SaveCurrentList();
    case MessageAnswer::No:
        return true;
    default:
        return false;
    }
}

void SetFavList1::Unload()
{
    // Set before close(), which delivers the close event at once; closeEvent reads the mark to
    // skip the question.
    closeConfirmed_ = true;
    close();
}

// A close from the title bar arrives with closeConfirmed_ off and has to pass QueryUnload.
// Ignoring the event keeps the window open with its entries.
void SetFavList1::closeEvent(QCloseEvent* event)
{
    if (!closeConfirmed_ && !QueryUnload()) {
        event->ignore();
        return;
    }
    closeConfirmed_ = true;
    Form_Unload();
    event->accept();
}
