/*
 * Shows the shortcuts below a root folder as a tree and lets the user open, add and delete them.
 * LoadFavoriteNodes supplies the nodes; each tree item then carries its kind, relative path and
 * picture, and the handlers turn that path back into a file. currentFolder_ is where a new page
 * goes and selected_ is what a double-click opens, so both must be reset before their items are
 * deleted. PageTitle, PageURL and FavoritesMode in the shared state must be set before
 * Form_Activate runs, since it starts add mode from them. Closing clears IntFavoritesOpen and then
 * deletes the window.
 */
#include "web/IntFavorites1.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QIcon>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

#include "components/files/Trash.h"
#include "components/window/DialogColors.h"
#include "components/window/WaitCursor.h"
#include "shared/ColorValues.h"
#include "shared/MainWindowService.h"
#include "shared/Messages.h"
#include "shared/SharedState.h"
#include "shared/Twips.h"
#include "web/FavoritesFolders.h"
#include "web/InternetShortcut.h"

namespace {

// Data kept in column 0 of each item: whether it is a favourite, its path relative to the root
// folder, and its Picture number.
constexpr int kFavoriteRole = Qt::UserRole;
constexpr int kPathRole = Qt::UserRole + 1;
constexpr int kPictureRole = Qt::UserRole + 2;

const QString kAddTip = QStringLiteral("Click on Favorite Window to Add to Open Favorite Folder");
const QString kBrowseTip = QStringLiteral(" Click on a Favorite to go to Web Page");

// Window size and left edge in twips.
constexpr int kWindowWidth = 8940;
constexpr int kWindowHeight = 7530;
constexpr int kWindowLeft = 2800;

// Globe leaves the switch for the last return, so a value outside the enum gets the globe too.
QIcon PictureIcon(IntFavorites1::Picture picture)
{
    switch (picture) {
    case IntFavorites1::Closed:
        return QIcon(QStringLiteral(":/favoriteicons/closed.svg"));
    case IntFavorites1::Open:
        return QIcon(QStringLiteral(":/favoriteicons/open.svg"));
    case IntFavorites1::Globe:
        break;
    }
    return QIcon(QStringLiteral(":/favoriteicons/globe.svg"));
}

// The description goes in last, so a "%1" inside it is not taken for a place marker.
QString ErrorText(int number, const QString& description)
{
    return QStringLiteral("Error - %1 - %2").arg(number).arg(description);
}

// "News/Daily.url" has its slash at 4 and gives "Daily.url". Without a slash lastIndexOf is -1, so
// the text is taken from 0, whole.
QString LastComponent(const QString& path)
{
    return path.mid(path.lastIndexOf(u'/') + 1);
}

} // namespace

// Q_INIT_RESOURCE declares a function and must not be used inside a namespace, so this stands
// outside the unnamed one.
static void InitFavoriteIcons()
{
    Q_INIT_RESOURCE(favoriteicons);
}

IntFavorites1::IntFavorites1(Hooks hooks, QWidget* parent)
    : DialogBase(parent), hooks_(std::move(hooks))
{
    // The icons must be registered before LoadFavoritesTree asks for them.
    InitFavoriteIcons();
    setWindowTitle(QStringLiteral("Favorite Web Sites and Web Pages"));
    setModal(false);
    // closeEvent deletes the window itself, with deleteLater.
    setAttribute(Qt::WA_DeleteOnClose, false);

    Frame1 = new QFrame(this);
    TreeView1 = new QTreeWidget(Frame1);
    TreeView1->setHeaderHidden(true);
    TreeView1->setColumnCount(1);
    TreeView1->setRootIsDecorated(true);
    TreeView1->setIndentation(19);
    TreeView1->setUniformRowHeights(true);
    TreeView1->setToolTip(kBrowseTip);
    ToggleBtn = MakeButton(this, QStringLiteral("ToggleBtn"),
                           QStringLiteral("Toggle between Favorites and Browser"), QString());
    ExitBtn = MakeButton(this, QStringLiteral("ExitBtn"), QStringLiteral("Close Favorite Window"),
                         QString());
    // Without a window manager the window may never be activated, so the
    // colours go on when it shows as well.
    SetActivation(Activation::OnEveryActivation);

    auto* frameLayout = new QVBoxLayout(Frame1);
    frameLayout->addWidget(TreeView1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ToggleBtn);
    buttons->addStretch(1);
    buttons->addWidget(ExitBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Frame1, 1);
    layout->addLayout(buttons);

    // Covers choice by mouse and by keyboard. The current item is null when the tree has none.
    connect(TreeView1, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* current) {
        if (current)
            SelectFavoriteFolder(current);
    });
    // A click on the node that is already current chooses it again.
    connect(TreeView1, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* node) {
        // By the time of the click, the press has already made the node current, so comparing
        // nodes alone would be true for a newly chosen folder as well. That folder would be chosen
        // twice, and the second choice would put the top back as current. The flag tells what was
        // current before the press.
        if (pressOnCurrent_ && node == TreeView1->currentItem())
            SelectFavoriteFolder(node);
        pressOnCurrent_ = false;
    });
    // A double-click on a folder gets here too; OpenSelectedFavorite ignores it.
    connect(TreeView1, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* node) {
        selected_ = node;
        OpenSelectedFavorite();
    });
    connect(TreeView1, &QTreeWidget::itemExpanded, this,
            [this](QTreeWidgetItem* node) { ShowOpenFolderImage(node); });
    connect(TreeView1, &QTreeWidget::itemCollapsed, this,
            [this](QTreeWidgetItem* node) { ShowClosedFolderImage(node); });
    connect(ToggleBtn, &QPushButton::clicked, this, [this] { ToggleBtn_Click(); });
    connect(ExitBtn, &QPushButton::clicked, this, [this] { ExitBtn_Click(); });
    // Mouse events arrive at the viewport and keys at the tree itself, so both are watched.
    TreeView1->viewport()->installEventFilter(this);
    TreeView1->installEventFilter(this);

    // Form_Load.
    const qreal dpi = logicalDpiY();
    // A twip is 1/1440 inch: at 96 dpi 8940 x 7530 twips make 596 x 502 pixels.
    resize(TwipsToPixels(kWindowWidth, dpi), TwipsToPixels(kWindowHeight, dpi));
    move(TwipsToPixels(kWindowLeft, dpi), parent ? parent->geometry().top() : 0);
    LoadFavoritesTree();
    State().IntFavoritesOpen = true;
}

IntFavorites1::~IntFavorites1()
{
    // For a window destroyed without having been closed, for example by its parent. After a close
    // this does nothing.
    Unload();
}

// Rebuilds the tree from disk. A parent folder has to come before its contents in the list, as
// each node looks up its parent among the folders already added.
void IntFavorites1::LoadFavoritesTree()
{
    const WaitCursor busy;
    // Keeps the clearing and filling from running the choice handlers on half-built contents.
    const QSignalBlocker blocker(TreeView1);
    TreeView1->clear();
    // The clear has deleted the items these pointed to.
    currentFolder_ = nullptr;
    selected_ = nullptr;
    QHash<QString, QTreeWidgetItem*> folders;
    for (const FavoriteNode& node : LoadFavoriteNodes(hooks_.RootFolder)) {
        // An empty Parent means the top of the tree. A node that names a parent not yet added is
        // left out rather than put at the top.
        QTreeWidgetItem* parent = folders.value(node.Parent);
        if (!node.Parent.isEmpty() && !parent)
            continue;
        const bool favorite = node.NodeKind == FavoriteNode::Kind::Favorite;
        QTreeWidgetItem* item = AddTreeNode(parent, node.Text, favorite, node.Path);
        if (!favorite)
            folders.insert(node.Path, item);
    }
    // The view would otherwise make its first node current when it takes
    // the focus, which would choose that folder as if clicked.
    if (QTreeWidgetItem* first = TreeView1->topLevelItem(0))
        TreeView1->setCurrentItem(first, 0, QItemSelectionModel::NoUpdate);
}

// The node belongs to no tree yet; the caller must insert it, which hands over its ownership.
QTreeWidgetItem* IntFavorites1::MakeTreeNode(const QString& text, bool favorite,
                                             const QString& relativePath)
{
    auto* node = new QTreeWidgetItem;
    node->setText(0, text);
    node->setData(0, kFavoriteRole, favorite);
    node->setData(0, kPathRole, relativePath);
    node->setForeground(0, ToQColor(State().Colors.ListTextColor, TreeView1->palette()));
    SetPicture(node, favorite ? Globe : Closed);
    return node;
}

QTreeWidgetItem* IntFavorites1::AddTreeNode(QTreeWidgetItem* parent, const QString& text,
                                            bool favorite, const QString& relativePath)
{
    QTreeWidgetItem* node = MakeTreeNode(text, favorite, relativePath);
    if (parent)
        parent->addChild(node);
    else
        TreeView1->addTopLevelItem(node);
    return node;
}

// The number is stored beside the icon because icons cannot be compared; NodePicture reads it
// back.
void IntFavorites1::SetPicture(QTreeWidgetItem* node, Picture picture)
{
    node->setData(0, kPictureRole, int(picture));
    node->setIcon(0, PictureIcon(picture));
}

// Null counts as no favourite, so callers can pass a current item or a clicked item unchecked.
bool IntFavorites1::IsFavorite(const QTreeWidgetItem* node)
{
    return node && node->data(0, kFavoriteRole).toBool();
}

// Null gives 0, which equals no Picture, as those start at 1.
int IntFavorites1::NodePicture(const QTreeWidgetItem* node)
{
    return node ? node->data(0, kPictureRole).toInt() : 0;
}

// Climbs from the node to the top, putting each text in front. The result is for messages; the
// file is found by NodeFile from the stored path.
QString IntFavorites1::NodePath(const QTreeWidgetItem* node)
{
    QStringList texts;
    for (; node; node = node->parent())
        texts.prepend(node->text(0));
    return texts.join(u'/');
}

// The node must not be null.
QString IntFavorites1::NodeFile(const QTreeWidgetItem* node) const
{
    return QDir(hooks_.RootFolder).filePath(node->data(0, kPathRole).toString());
}

// Walks the whole tree, collapsed folders included. Kind and path must both match, so a folder is
// never returned for a favourite of the same path.
QTreeWidgetItem* IntFavorites1::FindNode(bool favorite, const QString& relativePath) const
{
    for (QTreeWidgetItemIterator it(TreeView1); *it; ++it) {
        if (IsFavorite(*it) == favorite && (*it)->data(0, kPathRole).toString() == relativePath)
            return *it;
    }
    return nullptr;
}

QString IntFavorites1::NewFolderPath() const
{
    if (!currentFolder_)
        return hooks_.RootFolder;
    return QDir(hooks_.RootFolder).filePath(currentFolder_->data(0, kPathRole).toString());
}

// Runs on every activation and is also called directly, so all but the first-activation block must
// bear repeating.
void IntFavorites1::Form_Activate()
{
    const ColorScheme& colors = State().Colors;
    SetWidgetColors(this, ColorRoleKind::Surface, colors.SelectionBackColor,
                    colors.SelectionTextColor);
    SetWidgetColors(Frame1, ColorRoleKind::Surface, colors.SelectionBackColor,
                    colors.SelectionTextColor);
    SetWidgetColors(TreeView1, ColorRoleKind::List, colors.ListBackColor, colors.ListTextColor);
    // The branch arrows are drawn in the window text colour, which the
    // tree would otherwise take from the window's selection pair.
    QPalette treeColors = TreeView1->palette();
    SetTextRole(treeColors, QPalette::WindowText, ToQColor(colors.ListTextColor),
                ToQColor(colors.ListBackColor));
    TreeView1->setPalette(treeColors);

    if (firstActivation_) {
        firstActivation_ = false;
        // Only a folder can be where new favourites go.
        QTreeWidgetItem* first = TreeView1->topLevelItem(0);
        if (first && !IsFavorite(first)) {
            first->setExpanded(true);
            // Expanding can switch the picture to Open through itemExpanded, so Closed is set
            // after it: the first folder starts expanded but with the closed picture.
            SetPicture(first, Closed);
            currentFolder_ = first;
        }
    }

    // The mode stays "A" until LeaveAddMode clears it, so further activations in between keep add
    // mode on.
    if (State().FavoritesMode == QLatin1StringView("A"))
        EnterAddMode();
    else if (addMode_)
        LeaveAddMode();
    else
        TreeView1->setToolTip(kBrowseTip);
}

void IntFavorites1::EnterAddMode()
{
    addMode_ = true;
    // The viewport is the widget under the mouse, so the cursor is set there and not on the tree.
    TreeView1->viewport()->setCursor(Qt::DragCopyCursor);
    TreeView1->setToolTip(kAddTip);
}

void IntFavorites1::LeaveAddMode()
{
    addMode_ = false;
    // Left at "A", the mode would start add mode again on the next activation.
    State().FavoritesMode.clear();
    TreeView1->viewport()->unsetCursor();
    TreeView1->setToolTip(kBrowseTip);
}

// Makes a folder the place for new favourites; a favourite only becomes the selected node and
// leaves that place as it was. Choosing A and then B closes A's picture and opens B's. Choosing B
// again opens its picture and then closes it as the previous one, and currentFolder_ becomes null,
// the top.
void IntFavorites1::SelectFavoriteFolder(QTreeWidgetItem* node)
{
    if (!node)
        return;
    selected_ = node;
    if (IsFavorite(node))
        return;
    SetPicture(node, Open);
    // Only ever expands: choosing an expanded folder again does not collapse it.
    node->setExpanded(true);
    TreeView1->scrollToItem(node);
    QTreeWidgetItem* previous = currentFolder_;
    if (previous)
        SetPicture(previous, Closed);
    // The current folder chosen again: the top is current again.
    currentFolder_ = previous == node ? nullptr : node;
}

// Changes only a closed folder picture, so a globe stays a globe. ShowClosedFolderImage does the
// reverse.
void IntFavorites1::ShowOpenFolderImage(QTreeWidgetItem* node)
{
    if (NodePicture(node) == Closed)
        SetPicture(node, Open);
}

void IntFavorites1::ShowClosedFolderImage(QTreeWidgetItem* node)
{
    if (NodePicture(node) == Open)
        SetPicture(node, Closed);
}

// A point below the last row has no item; the null passed on then means the top of the tree.
void IntFavorites1::SavePageOnDrop(const QPoint& point)
{
    if (addMode_)
        SavePageInto(TreeView1->itemAt(point));
}

// A null node and a favourite at the top, whose parent is null, both lead to a null folder, the
// top. currentFolder_ must be set before AddPageToFavorites, which takes the target from it.
void IntFavorites1::SavePageInto(QTreeWidgetItem* node)
{
    if (!addMode_)
        return;
    // A favourite stands for the folder it is in.
    QTreeWidgetItem* folder = IsFavorite(node) ? node->parent() : node;
    if (currentFolder_ && currentFolder_ != folder)
        SetPicture(currentFolder_, Closed);
    if (folder)
        SetPicture(folder, Open);
    currentFolder_ = folder;
    // Add mode ends before the messages, so that the window's activation
    // after them does not start it again.
    LeaveAddMode();
    AddPageToFavorites();
}

// Writes the shortcut file first and touches the tree only when that succeeded, so a failed or
// refused save leaves the nodes as they were.
bool IntFavorites1::AddPageToFavorites()
{
    const SharedState& state = State();
    // The replace question shows the path relative to the root with its symbolic links resolved.
    const QString canonicalRoot = QFileInfo(hooks_.RootFolder).canonicalFilePath();
    const ShortcutWriteResult result = WriteInternetShortcut(
        hooks_.RootFolder, NewFolderPath(), state.PageTitle, state.PageURL,
        [&canonicalRoot](const QString& path) {
            const QString shown = QDir(canonicalRoot).relativeFilePath(path);
            return AskQuestion(QStringLiteral("Do you want to Replace - ") + shown,
                               MessageButtons::YesNo) == MessageAnswer::Yes;
        });
    if (!result.Written) {
        ShowMessage(QStringLiteral("Web Site Page was Not Successfully Saved to Favorites"));
        return false;
    }
    AddSavedFavoriteToTree(result.FileName);
    ShowMessage(QStringLiteral("Web Site Page Successfully Saved to Favorites"));
    return true;
}

// Relies on currentFolder_ still being the folder the file was written to. If the file replaced an
// older one, its node is found and reused, so no second one appears.
QTreeWidgetItem* IntFavorites1::AddSavedFavoriteToTree(const QString& fileName)
{
    const QString folder =
        currentFolder_ ? currentFolder_->data(0, kPathRole).toString() : QString();
    const FavoriteNode made = MakeFavoriteNode(folder, fileName);
    QTreeWidgetItem* node = FindNode(true, made.Path);
    if (!node) {
        const QSignalBlocker blocker(TreeView1);
        node = MakeTreeNode(made.Text, true, made.Path);
        // Where the tree's load puts it: a folder lists its favourites
        // before its subfolders, the top its favourites after the folders.
        auto before = [&fileName](const QTreeWidgetItem* other) {
            return IsFavorite(other) &&
                   FavoriteNameLess(fileName, LastComponent(other->data(0, kPathRole).toString()));
        };
        const int count =
            currentFolder_ ? currentFolder_->childCount() : TreeView1->topLevelItemCount();
        // Stops at the first node the new one must precede; with none, index ends as count and the
        // node is appended. In a folder holding favourites a and c and then a subfolder, a name
        // between them stops at 1 and one after c stops at the subfolder, 2. At the top, folders
        // are passed over: with one folder before a and c, the name between them goes to 2.
        int index = 0;
        for (; index < count; ++index) {
            const QTreeWidgetItem* other =
                currentFolder_ ? currentFolder_->child(index) : TreeView1->topLevelItem(index);
            const bool folderPlace = currentFolder_ && !IsFavorite(other);
            if (folderPlace || before(other))
                break;
        }
        if (currentFolder_)
            currentFolder_->insertChild(index, node);
        else
            TreeView1->insertTopLevelItem(index, node);
    }
    TreeView1->scrollToItem(node);
    return node;
}

// Works on selected_, not on the tree's current item. A null or folder selection does nothing, and
// a shortcut that cannot be read or holds no web address is reported without being marked as
// visited.
void IntFavorites1::OpenSelectedFavorite()
{
    QTreeWidgetItem* node = selected_;
    if (!IsFavorite(node))
        return;
    const ShortcutReadResult read = ReadInternetShortcut(NodeFile(node));
    if (read.Error) {
        ShowMessage(ErrorText(read.Error->Number, read.Error->Description));
        return;
    }
    if (!read.Address) {
        ShowMessage(QStringLiteral("This Favorite does not hold a Web Page Address (http or "
                                   "https) - ") +
                    NodePath(node));
        return;
    }
    // Marked as visited: it stands apart from the other nodes. The
    // selection's text colour goes with its back colour, as on the list's
    // own back it may not show at all.
    const ColorScheme& colors = State().Colors;
    node->setForeground(0, ToQColor(colors.SelectionTextColor, TreeView1->palette()));
    node->setBackground(0, ToQColor(colors.SelectionBackColor, TreeView1->palette()));
    QFont font = node->font(0);
    // The opposite of the window's bold setting, so a visited node differs in weight whichever way
    // that is set.
    font.setBold(!State().Options.BoldWindowFonts);
    node->setFont(0, font);

    const QString address = read.Address->toString(QUrl::FullyEncoded);
    // Set before the hook runs, so that code called by it finds the new address.
    State().CurrentURL = address;
    if (hooks_.NavigateTo)
        hooks_.NavigateTo(address);
    MainWindow().BringToFront();
}

// The file goes first and the node only after it, so a refusal or a failure leaves the tree
// matching the disk.
bool IntFavorites1::ConfirmDeleteFavorite(QTreeWidgetItem* node)
{
    if (!IsFavorite(node))
        return false;
    selected_ = node;
    if (AskQuestion(QStringLiteral("Do you want to Delete - ") + NodePath(node),
                    MessageButtons::YesNo) != MessageAnswer::Yes)
        return false;
    const QString file = NodeFile(node);
    const TrashResult trashed = MoveToTrash(file);
    if (!trashed.Moved) {
        const QFileInfo info(file);
        // exists() follows links and is false for one whose target is gone; isSymLink() keeps such
        // a link from being reported as not found.
        const int number = info.exists() || info.isSymLink() ? ErrorNumber::PathFileAccessError
                                                             : ErrorNumber::FileNotFound;
        ShowMessage(ErrorText(number, number == ErrorNumber::FileNotFound ? ErrorDescription(number)
                                                                          : trashed.Reason));
        return false;
    }
    // After a deletion the top is the current folder again, whichever folder was current before.
    if (currentFolder_)
        SetPicture(currentFolder_, Closed);
    currentFolder_ = nullptr;
    // This is the node about to be deleted.
    selected_ = nullptr;
    // Deleting the current node makes another one current, which would choose that node as if
    // clicked.
    const QSignalBlocker blocker(TreeView1);
    delete node;
    return true;
}

// The first click brings up the browser, the next one this window, and so on in turn. Clicks
// before the first activation are ignored.
void IntFavorites1::ToggleBtn_Click()
{
    if (firstActivation_)
        return;
    toggleShowsBrowser_ = !toggleShowsBrowser_;
    if (toggleShowsBrowser_) {
        MainWindow().BringToFront();
    } else {
        raise();
        activateWindow();
    }
}

void IntFavorites1::ExitBtn_Click()
{
    close();
}

// Returning true keeps an event from the tree; other events go on to it.
bool IntFavorites1::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == TreeView1->viewport()) {
        if (event->type() == QEvent::MouseButtonPress ||
            event->type() == QEvent::MouseButtonDblClick) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            const QPoint point = mouse->position().toPoint();
            if (addMode_) {
                if (mouse->button() == Qt::LeftButton)
                    SavePageOnDrop(point);
                // In add mode the tree gets no press of any button, so saving a page does not also
                // choose or expand a node.
                return true;
            }
            QTreeWidgetItem* node = TreeView1->itemAt(point);
            // Must be taken here, before the view handles the press and moves the current item.
            pressOnCurrent_ = node && node == TreeView1->currentItem();
        }
    } else if (watched == TreeView1 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Delete) {
            // On a folder this does nothing, but the key is still used up.
            ConfirmDeleteFavorite(TreeView1->currentItem());
            return true;
        }
        if (key == Qt::Key_Escape) {
            if (addMode_)
                LeaveAddMode();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void IntFavorites1::keyPressEvent(QKeyEvent* event)
{
    // Esc leaves add mode; neither Esc nor Enter closes the window.
    switch (event->key()) {
    case Qt::Key_Escape:
        if (addMode_)
            LeaveAddMode();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return;
    default:
        // QDialog's handler is passed over, as it closes on Esc and presses the default button on
        // Enter.
        QWidget::keyPressEvent(event);
    }
}

// Deletion waits until control is back in the event loop, so code still running in this window can
// finish. A closed window is not shown again; a new one is made.
void IntFavorites1::closeEvent(QCloseEvent* event)
{
    Unload();
    QDialog::closeEvent(event);
    deleteLater();
}

// Must act only once. The destructor runs some time after the close, when a new window may already
// have set IntFavoritesOpen, and a second run would clear the flag under it.
void IntFavorites1::Unload()
{
    if (unloaded_)
        return;
    unloaded_ = true;
    State().IntFavoritesOpen = false;
}
