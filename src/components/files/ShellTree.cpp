/*
 * Builds the folder tree shown beside a file list: a Qt item model over lazily read folders, and
 * the QTreeView that displays it. The model keeps two pictures of the same nodes: the owned tree
 * under roots_, which answers Qt's index calls, and flat_, the shown nodes from top to bottom,
 * whose positions are the node indexes callers use. Both change together whenever a node opens or
 * closes. Opening and closing travel both ways between view and model by signals, and a node's
 * Expanded flag stops the echo. A refresh frees all nodes and builds them anew, so node pointers
 * and indexes do not outlive it.
 */
#include "components/files/ShellTree.h"

#include "components/files/FileClassIcons.h"
#include "shared/CdTrackPaths.h"
#include "shared/PlainToolTips.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QHeaderView>
#include <QSet>
#include <algorithm>

namespace {

// Only the icon depends on the kind; how a node behaves comes from its path and flags.
enum class NodeKind { Home, FileSystemRoot, Volume, CdPlace, Network, NetworkPlace, Folder };

QString ChildPath(const QString& parent, const QString& name)
{
    // Keeps children of the root folder at "/usr" rather than "//usr", since RevealFolder compares
    // these paths as text with cleaned ones.
    return parent.endsWith(QLatin1Char('/')) ? parent + name : parent + QLatin1Char('/') + name;
}

QString LastComponent(const QString& path)
{
    // "/mnt/data" gives "data"; "/" has no file name and stands for itself.
    const QString name = QFileInfo(path).fileName();
    return name.isEmpty() ? path : name;
}

} // namespace

// One place or folder of the tree. A node owns its children, while Parent is a plain pointer back,
// null for a root. Model indexes carry the address of a node, so a node must stay where it is
// until the model is reset.
struct ShellTreeModel::TreeNode
{
    NodeKind Kind = NodeKind::Folder;
    QString Name;
    // Empty only for the Network heading, which stands for no folder; code that compares or reads
    // paths has to skip it.
    QString Path;
    TreeNode* Parent = nullptr;
    int Depth = 0; // 0 for a root
    std::vector<std::unique_ptr<TreeNode>> Children;
    // Until Loaded is set this is a forecast that decides whether the row can be opened;
    // LoadChildren corrects it when the folder turns out empty.
    bool HasSubFolders = false;
    bool IsLocalPlace = true;
    // Handed down from parent to child, so everything below a network place is treated as slow to
    // ask.
    bool InNetwork = false;
    // Set once the children were asked for, also when there were none; the folder is then not read
    // again until a refresh.
    bool Loaded = false;
    // Set only when Children is not empty. It may stay set below a closed node, so it does not
    // mean that the children are on screen.
    bool Expanded = false;

    // The position among the siblings, found by a linear search. Roots have no parent to search
    // and give -1; IndexOf looks those up in roots_ instead.
    int Row() const
    {
        if (!Parent)
            return -1;
        for (std::size_t i = 0; i < Parent->Children.size(); ++i) {
            if (Parent->Children[i].get() == this)
                return static_cast<int>(i);
        }
        return -1;
    }
};

// The home folder is cleaned because later checks compare it as text with cleaned mount paths. The
// roots can be built without a model reset here, as no view is attached yet.
ShellTreeModel::ShellTreeModel(MountSource mounts, QString homeFolder, QObject* parent)
    : QAbstractItemModel(parent), mounts_(std::move(mounts)),
      home_(QDir::cleanPath(std::move(homeFolder)))
{
    BuildRoots();
}

// Defined here because TreeNode is complete only in this source file, and destroying the owning
// pointers needs the complete type.
ShellTreeModel::~ShellTreeModel() = default;

bool ShellTreeModel::IsPseudoPath(const QString& path) const
{
    return std::any_of(pseudoRoots_.begin(), pseudoRoots_.end(),
                       [&path](const QString& root) { return IsAtOrBelow(path, root); });
}

bool ShellTreeModel::IsUnderNetworkMount(const QString& path) const
{
    return std::any_of(networkRoots_.begin(), networkRoots_.end(),
                       [&path](const QString& root) { return IsAtOrBelow(path, root); });
}

// Makes a node and settles whether it can be opened, without reading its children. Each early
// return before the network check leaves HasSubFolders false, which makes the folder a leaf:
// hasChildren, canFetchMore and LoadChildren all go by that flag. Callers that need another kind
// set it afterwards.
std::unique_ptr<ShellTreeModel::TreeNode> ShellTreeModel::MakeFolderNode(const QString& name,
                                                                         const QString& path,
                                                                         TreeNode* parent,
                                                                         bool network) const
{
    auto node = std::make_unique<TreeNode>();
    node->Kind = NodeKind::Folder;
    node->Name = name;
    node->Path = path;
    node->Parent = parent;
    node->Depth = parent ? parent->Depth + 1 : 0;
    node->InNetwork = network;
    node->IsLocalPlace = !network;

    if (IsPseudoPath(path))
        return node; // shown, never walked into

    const QFileInfo info(path);
    if (info.isSymLink()) {
        // A link back to the folder that holds it, or to one above it, would
        // make the walk go round for ever.
        const QString target = info.canonicalFilePath();
        // An empty canonical path means that the link's target does not exist.
        if (target.isEmpty())
            return node;
        // Example: /home/me/a/up links to /home/me. The parent /home/me/a lies below that target,
        // so the link becomes a leaf. A link to /home/me/b passes, as no folder above it lies at
        // or below b. The ancestors are resolved too, because they may have been reached through
        // links themselves.
        for (const TreeNode* up = parent; up; up = up->Parent) {
            if (up->Path.isEmpty())
                continue;
            const QString upCanonical = QFileInfo(up->Path).canonicalFilePath();
            if (!upCanonical.isEmpty() && IsAtOrBelow(upCanonical, target))
                return node;
        }
        if (IsPseudoPath(target))
            return node;
    }

    if (network) {
        // Asking a network folder for its sub-folders costs a round trip per
        // folder; the expand finds out.
        node->HasSubFolders = true;
        return node;
    }
    // These filters must match those in LoadChildren. With hidden folders off, a folder holding
    // only ".git" then gets no expander, and would list nothing either.
    QDir::Filters filters = QDir::Dirs | QDir::NoDotAndDotDot;
    if (showHidden_)
        filters |= QDir::Hidden;
    QDirIterator it(path, filters);
    // Finding one entry is enough; the folder is not listed in full just to draw an expander.
    node->HasSubFolders = it.hasNext();
    return node;
}

// Builds the roots in their shown order: Home, File System, volumes, CD drives, Network. It frees
// the old nodes, so once views are attached it must run between beginResetModel and endResetModel,
// as Refresh does.
void ShellTreeModel::BuildRoots()
{
    roots_.clear();
    flat_.clear();

    const QList<MountEntry> mounts = mounts_ ? mounts_() : QList<MountEntry>{};
    // Must be filled before the first node is made, since MakeFolderNode asks IsPseudoPath about
    // every path.
    pseudoRoots_ = PseudoFolders(mounts);
    networkRoots_.clear();
    for (const MountEntry& mount : mounts) {
        if (ClassifyMount(mount) == MountKind::Network)
            networkRoots_.append(QDir::cleanPath(mount.RootPath));
    }

    auto addRoot = [this](NodeKind kind, const QString& name, const QString& path) {
        std::unique_ptr<TreeNode> node = MakeFolderNode(name, path, nullptr, false);
        node->Kind = kind;
        roots_.push_back(std::move(node));
    };

    addRoot(NodeKind::Home, QStringLiteral("Home"), home_);
    addRoot(NodeKind::FileSystemRoot, QStringLiteral("File System"), QStringLiteral("/"));

    // Volumes of their own: a block device mounted on a folder that a person
    // would open, not the system's own places.
    static const QStringList systemPlaces = {
        QStringLiteral("/proc"), QStringLiteral("/sys"),  QStringLiteral("/dev"),
        QStringLiteral("/boot"), QStringLiteral("/snap"), QStringLiteral("/etc"),
        QStringLiteral("/usr"),  QStringLiteral("/var"),  QStringLiteral("/run")};
    QSet<QString> seen;
    for (const MountEntry& mount : mounts) {
        const QString root = QDir::cleanPath(mount.RootPath);
        // Home and "/" already have roots of their own, and a folder that appears twice in the
        // mount table is added once, under its first entry.
        if (ClassifyMount(mount) != MountKind::Local || root == QLatin1String("/") ||
            root == home_ || seen.contains(root) ||
            !mount.Device.startsWith(QLatin1String("/dev/")) || !QFileInfo(root).isDir())
            continue;
        const bool systemPlace =
            std::any_of(systemPlaces.begin(), systemPlaces.end(),
                        [&root](const QString& place) { return IsAtOrBelow(root, place); });
        // /run is a system place, but removable disks are commonly mounted below /run/media. So
        // /run/media/me/STICK becomes a volume, while /boot/efi is left out.
        if (systemPlace && !IsAtOrBelow(root, QStringLiteral("/run/media")))
            continue;
        seen.insert(root);
        addRoot(NodeKind::Volume, mount.Label.isEmpty() ? LastComponent(root) : mount.Label, root);
    }

    // Each CD drive is a place whose list holds the tracks of its disc.
    for (const QString& drive : cdDrives_ ? cdDrives_() : QStringList{}) {
        auto place = std::make_unique<TreeNode>();
        place->Kind = NodeKind::CdPlace;
        place->Name = QStringLiteral("Audio CD (%1)").arg(LastComponent(drive));
        place->Path = CdPlacePath(drive);
        // Marked as loaded with no children, so the place never shows an expander and is never
        // read as a folder.
        place->Loaded = true;
        roots_.push_back(std::move(place));
    }

    // The network: one place per mounted network file system, and one per
    // mount inside a gvfs folder.
    auto network = std::make_unique<TreeNode>();
    network->Kind = NodeKind::Network;
    network->Name = QStringLiteral("Network");
    network->IsLocalPlace = false;
    network->InNetwork = true;
    // Its children are added right here; with an empty path there would be nothing for
    // LoadChildren to read.
    network->Loaded = true;
    for (const NetworkPlace& found : NetworkPlacesOf(mounts)) {
        std::unique_ptr<TreeNode> place =
            MakeFolderNode(found.Name, found.Path, network.get(), true);
        place->Kind = NodeKind::NetworkPlace;
        network->Children.push_back(std::move(place));
    }
    network->HasSubFolders = !network->Children.empty();
    roots_.push_back(std::move(network));
    // All roots start closed, so flat_ now holds just the roots.
    RebuildFlat();
}

// Reads a folder's children once, when it is first opened or the view fetches it. It changes the
// tree but not flat_; whoever marks the node as expanded adds the children there.
void ShellTreeModel::LoadChildren(TreeNode* node)
{
    if (node->Loaded)
        return;
    // Set before any signal goes out, so a view that calls canFetchMore in response does not start
    // a second read.
    node->Loaded = true;
    if (!node->HasSubFolders || node->Path.isEmpty())
        return;

    QDir::Filters filters = QDir::Dirs | QDir::NoDotAndDotDot;
    if (showHidden_)
        filters |= QDir::Hidden;
    QStringList names = QDir(node->Path).entryList(filters, QDir::NoSort);
    SortFolderNames(names);

    std::vector<std::unique_ptr<TreeNode>> children;
    children.reserve(static_cast<std::size_t>(names.size()));
    for (const QString& name : names)
        children.push_back(
            MakeFolderNode(name, ChildPath(node->Path, name), node, node->InNetwork));

    // The nodes are finished before the insert is announced, because beginInsertRows needs the
    // final row count and must not be called for an empty range.
    const QModelIndex parentIndex = IndexOf(node);
    if (children.empty()) {
        // Found out on opening it (a network folder, or one emptied since).
        node->HasSubFolders = false;
        if (parentIndex.isValid())
            emit dataChanged(parentIndex, parentIndex);
        return;
    }
    beginInsertRows(parentIndex, 0, static_cast<int>(children.size()) - 1);
    node->Children = std::move(children);
    endInsertRows();
}

// Adds the shown descendants of node in display order, each child followed at once by its own open
// subtree. The node itself is not added, and its own flag is not looked at.
void ShellTreeModel::AppendShown(const TreeNode* node, std::vector<TreeNode*>& out)
{
    for (const auto& child : node->Children) {
        out.push_back(child.get());
        if (child->Expanded)
            AppendShown(child.get(), out);
    }
}

void ShellTreeModel::RebuildFlat()
{
    flat_.clear();
    for (const auto& root : roots_) {
        flat_.push_back(root.get());
        if (root->Expanded)
            AppendShown(root.get(), flat_);
    }
}

// The node at position must not have its children in flat_ yet, or they would appear twice.
// Folders below it that were left open come back with it.
void ShellTreeModel::ShowChildrenAt(std::size_t position)
{
    std::vector<TreeNode*> shown;
    AppendShown(flat_[position], shown);
    flat_.insert(flat_.begin() + static_cast<std::ptrdiff_t>(position) + 1, shown.begin(),
                 shown.end());
}

void ShellTreeModel::HideChildrenAt(std::size_t position)
{
    const int depth = flat_[position]->Depth;
    std::size_t end = position + 1;
    // A subtree is the run of deeper entries after its node. With depths 0, 1, 2, 1, 0 and
    // position 0, end stops at 4 and entries 1 to 3 are erased.
    while (end < flat_.size() && flat_[end]->Depth > depth)
        ++end;
    flat_.erase(flat_.begin() + static_cast<std::ptrdiff_t>(position) + 1,
                flat_.begin() + static_cast<std::ptrdiff_t>(end));
}

int ShellTreeModel::NodeCount() const
{
    return static_cast<int>(flat_.size());
}

std::optional<ShellNodeInfo> ShellTreeModel::Node(int index) const
{
    if (index < 0 || index >= static_cast<int>(flat_.size()))
        return std::nullopt;
    const TreeNode* node = flat_[static_cast<std::size_t>(index)];
    ShellNodeInfo info;
    info.Index = index;
    info.Name = node->Name;
    info.FolderPath = node->Path;
    info.HasSubFolders = node->HasSubFolders;
    info.IsLocalPlace = node->IsLocalPlace;
    info.Expanded = node->Expanded;
    // ParentIndex is filled in only for nodes below a root.
    if (node->Parent) {
        // The parent stands above its children, usually close by.
        for (int i = index - 1; i >= 0; --i) {
            if (flat_[static_cast<std::size_t>(i)] == node->Parent) {
                info.ParentIndex = i;
                break;
            }
        }
    }
    return info;
}

// Opens a node by its index in flat_. False means only that the index is out of range; a folder
// with nothing to show, or one already open, gives true.
bool ShellTreeModel::Expand(int index)
{
    if (index < 0 || index >= static_cast<int>(flat_.size()))
        return false;
    const auto position = static_cast<std::size_t>(index);
    TreeNode* node = flat_[position];
    LoadChildren(node);
    if (node->Children.empty() || node->Expanded)
        return true;
    // Flag and flat_ are brought up to date before the signal. The view answers by expanding the
    // row, which comes back to NoteExpanded; that finds the flag already set and stops, so the
    // children are not inserted twice.
    node->Expanded = true;
    ShowChildrenAt(position);
    emit expandRequested(IndexOf(node));
    return true;
}

// Closes the whole subtree, children before their parent. The flag is cleared before the signal
// for the same reason as in Expand.
void ShellTreeModel::ClearExpanded(TreeNode* node)
{
    for (const auto& child : node->Children)
        ClearExpanded(child.get());
    if (node->Expanded) {
        node->Expanded = false;
        emit collapseRequested(IndexOf(node));
    }
}

bool ShellTreeModel::Collapse(int index)
{
    if (index < 0 || index >= static_cast<int>(flat_.size()))
        return false;
    const auto position = static_cast<std::size_t>(index);
    // flat_ is corrected first, so whoever receives collapseRequested sees matching indexes.
    // Unlike a collapse by the user in the view, this also forgets which folders below were open.
    // On a node already closed nothing is erased, but flags left below are still cleared.
    HideChildrenAt(position);
    ClearExpanded(flat_[position]);
    return true;
}

// Takes over what the user opened or closed in the view. Closing leaves the flags of the folders
// below alone, so opening the node again shows them as they were.
void ShellTreeModel::NoteExpanded(const QModelIndex& index, bool expanded)
{
    auto* node = static_cast<TreeNode*>(index.internalPointer());
    if (!node || node->Expanded == expanded)
        return;
    if (expanded) {
        LoadChildren(node);
        if (node->Children.empty())
            return;
    }
    node->Expanded = expanded;
    const auto it = std::find(flat_.begin(), flat_.end(), node);
    if (it == flat_.end())
        return; // under a collapsed node: shown when that one opens
    const auto position = static_cast<std::size_t>(it - flat_.begin());
    if (expanded)
        ShowChildrenAt(position);
    else
        HideChildrenAt(position);
}

int ShellTreeModel::NodeIndexOf(const QModelIndex& index) const
{
    // An invalid index carries a null pointer and gives -1, as does a node hidden below a closed
    // one.
    const auto* node = static_cast<const TreeNode*>(index.internalPointer());
    if (!node)
        return -1;
    const auto& flat = flat_;
    const auto it = std::find(flat.begin(), flat.end(), node);
    return it == flat.end() ? -1 : static_cast<int>(it - flat.begin());
}

QModelIndex ShellTreeModel::ModelIndexOf(int nodeIndex) const
{
    const auto& flat = flat_;
    if (nodeIndex < 0 || nodeIndex >= static_cast<int>(flat.size()))
        return {};
    return IndexOf(flat[static_cast<std::size_t>(nodeIndex)]);
}

// Opens folders step by step until rawPath is shown, and gives its index in flat_ or -1. What was
// opened on the way stays open when the search fails.
int ShellTreeModel::RevealFolder(const QString& rawPath)
{
    if (rawPath.isEmpty())
        return -1;
    if (IsCdPlacePath(rawPath)) {
        for (const auto& root : roots_) {
            if (root->Path == rawPath)
                return NodeIndexOf(IndexOf(root.get()));
        }
        return -1;
    }
    const QString path = QDir::cleanPath(rawPath);
    for (;;) {
        const auto& flat = flat_;
        TreeNode* nearest = nullptr;
        for (TreeNode* node : flat) {
            if (node->Path.isEmpty())
                continue;
            if (node->Path == path)
                return NodeIndexOf(IndexOf(node));
            // The longest path covering the target wins, and the upper node on a tie. For
            // /home/me/Music/Jazz with home /home/me, the first round prefers Home (8 characters)
            // to "/" (1) and opens it; the next opens /home/me/Music (14), and the third finds
            // Jazz itself.
            if (IsAtOrBelow(path, node->Path) &&
                (!nearest || node->Path.size() > nearest->Path.size()))
                nearest = node;
        }
        if (!nearest || nearest->Expanded || !nearest->HasSubFolders)
            return -1; // the next folder down is not in the tree (hidden, say)
        const int before = NodeCount();
        Expand(NodeIndexOf(IndexOf(nearest)));
        // Every round must show more nodes, or the loop would never end. No growth means that the
        // folder turned out to be empty.
        if (NodeCount() == before)
            return -1;
    }
}

void ShellTreeModel::Refresh()
{
    // What is expanded, by root and path, so the same places open again.
    QSet<QString> expanded;
    std::function<void(const TreeNode*, const QString&)> note = [&](const TreeNode* node,
                                                                    const QString& root) {
        // The root's name is part of the key because one folder can be shown twice: /home/me/Music
        // open under Home must not open its twin under File System.
        if (node->Expanded)
            expanded.insert(root + QLatin1Char('\n') + node->Path);
        for (const auto& child : node->Children)
            note(child.get(), root);
    };
    for (const auto& root : roots_)
        note(root.get(), root->Name);

    // Indexes held by views point at nodes that BuildRoots is about to free; the reset makes the
    // views drop them.
    beginResetModel();
    BuildRoots();
    endResetModel();

    // Runs after the reset has ended, as it inserts rows and sends indexes of the new nodes. It
    // goes from the top down and stops at a folder that was closed or is now empty, so folders
    // left open below a closed one are not restored.
    std::function<void(TreeNode*, const QString&)> reopen = [&](TreeNode* node,
                                                                const QString& root) {
        if (!expanded.contains(root + QLatin1Char('\n') + node->Path))
            return;
        LoadChildren(node);
        if (node->Children.empty())
            return;
        node->Expanded = true;
        emit expandRequested(IndexOf(node));
        for (const auto& child : node->Children)
            reopen(child.get(), root);
    };
    for (const auto& root : roots_)
        reopen(root.get(), root->Name);
    // While the folders were reopened flat_ still held only the roots, because NoteExpanded
    // returns early for flags already set.
    RebuildFlat();
}

QList<ShellNodeInfo> ShellTreeModel::RootNodes() const
{
    QList<ShellNodeInfo> roots;
    for (const auto& root : roots_) {
        // A root's row is not its node index: with Home open and showing three folders, File
        // System is row 1 but index 4.
        const auto it = std::find(flat_.begin(), flat_.end(), root.get());
        if (it != flat_.end())
            roots.append(*Node(static_cast<int>(it - flat_.begin())));
    }
    return roots;
}

void ShellTreeModel::SetShowHidden(bool show)
{
    if (showHidden_ == show)
        return;
    showHidden_ = show;
    Refresh();
}

// Turns a node into its model index. Null gives the invalid index, which is how parent() reports
// that a root has no parent.
QModelIndex ShellTreeModel::IndexOf(const TreeNode* node) const
{
    if (!node)
        return {};
    if (!node->Parent) {
        for (std::size_t i = 0; i < roots_.size(); ++i) {
            if (roots_[i].get() == node)
                return createIndex(static_cast<int>(i), 0, const_cast<TreeNode*>(node));
        }
        return {};
    }
    return createIndex(node->Row(), 0, const_cast<TreeNode*>(node));
}

QModelIndex ShellTreeModel::index(int row, int column, const QModelIndex& parent) const
{
    if (column != 0 || row < 0)
        return {};
    if (!parent.isValid()) {
        if (row >= static_cast<int>(roots_.size()))
            return {};
        return createIndex(row, 0, roots_[static_cast<std::size_t>(row)].get());
    }
    const auto* node = static_cast<const TreeNode*>(parent.internalPointer());
    if (row >= static_cast<int>(node->Children.size()))
        return {};
    return createIndex(row, 0, node->Children[static_cast<std::size_t>(row)].get());
}

QModelIndex ShellTreeModel::parent(const QModelIndex& child) const
{
    if (!child.isValid())
        return {};
    const auto* node = static_cast<const TreeNode*>(child.internalPointer());
    return IndexOf(node->Parent);
}

int ShellTreeModel::rowCount(const QModelIndex& parent) const
{
    if (!parent.isValid())
        return static_cast<int>(roots_.size());
    if (parent.column() != 0)
        return 0;
    return static_cast<int>(
        static_cast<const TreeNode*>(parent.internalPointer())->Children.size());
}

int ShellTreeModel::columnCount(const QModelIndex&) const
{
    return 1;
}

// Takes an int because NodeKind is local to this source file and cannot be named in the class
// declaration.
QIcon ShellTreeModel::KindIcon(int kind) const
{
    // Drawn from the program's own pictures like the file list's, not the
    // style's: the tree shows at start, and reading any picture file then
    // would make Qt open all its picture plugins before the window first
    // paints. Both network kinds share one picture; a folder looks as in the
    // file list.
    switch (static_cast<NodeKind>(kind)) {
    case NodeKind::Home:
        return PlaceIcon(PlaceIconKind::Home);
    case NodeKind::FileSystemRoot:
        return PlaceIcon(PlaceIconKind::Computer);
    case NodeKind::Volume:
        return PlaceIcon(PlaceIconKind::Drive);
    case NodeKind::CdPlace:
        return PlaceIcon(PlaceIconKind::CdDrive);
    case NodeKind::Network:
    case NodeKind::NetworkPlace:
        return PlaceIcon(PlaceIconKind::Network);
    case NodeKind::Folder:
        break;
    }
    return FileClassIcon(FileIconClass::Folder);
}

QVariant ShellTreeModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const auto* node = static_cast<const TreeNode*>(index.internalPointer());
    switch (role) {
    case Qt::DisplayRole:
        return node->Name;
    case Qt::ToolTipRole:
        return PlainToolTip(node->Path.isEmpty() ? node->Name : node->Path);
    case Qt::DecorationRole:
        return KindIcon(static_cast<int>(node->Kind));
    default:
        return {};
    }
}

bool ShellTreeModel::hasChildren(const QModelIndex& parent) const
{
    if (!parent.isValid())
        return !roots_.empty();
    const auto* node = static_cast<const TreeNode*>(parent.internalPointer());
    // rowCount counts only loaded children, so an unread folder has 0 rows; this answer is what
    // still gives it an expander.
    return node->Loaded ? !node->Children.empty() : node->HasSubFolders;
}

bool ShellTreeModel::canFetchMore(const QModelIndex& parent) const
{
    if (!parent.isValid())
        return false;
    const auto* node = static_cast<const TreeNode*>(parent.internalPointer());
    return !node->Loaded && node->HasSubFolders;
}

// Reading ahead for the view leaves flat_ correct: a node that is not loaded cannot be expanded,
// so its new children are not shown yet.
void ShellTreeModel::fetchMore(const QModelIndex& parent)
{
    if (parent.isValid())
        LoadChildren(static_cast<TreeNode*>(parent.internalPointer()));
}

// ---------------------------------------------------------------------------

ShellTree::ShellTree(QWidget* parent) : ShellTree(SystemMounts(), QDir::homePath(), parent) {}

ShellTree::ShellTree(MountSource mounts, QString homeFolder, QWidget* parent)
    : QTreeView(parent), model_(new ShellTreeModel(std::move(mounts), std::move(homeFolder), this))
{
    Setup();
}

void ShellTree::Setup()
{
    // Has to come before the connections below, since setModel gives the view a new selection
    // model and currentChanged is connected to that one.
    setModel(model_);
    setHeaderHidden(true);
    setUniformRowHeights(true);
    setAnimated(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);

    connect(this, &QTreeView::expanded, model_,
            [this](const QModelIndex& index) { model_->NoteExpanded(index, true); });
    connect(this, &QTreeView::collapsed, model_,
            [this](const QModelIndex& index) { model_->NoteExpanded(index, false); });
    connect(model_, &ShellTreeModel::expandRequested, this,
            [this](const QModelIndex& index) { expand(index); });
    connect(model_, &ShellTreeModel::collapseRequested, this,
            [this](const QModelIndex& index) { collapse(index); });
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) {
                // Selections made by SelectNode, SelectFolder and Refresh stay silent;
                // nodeSelected reports the remaining changes to a valid item.
                if (selectingByCode_ || !current.isValid())
                    return;
                emit nodeSelected(model_->NodeIndexOf(current));
            });
}

int ShellTree::SelectedNodeIndex() const
{
    return model_->NodeIndexOf(currentIndex());
}

QString ShellTree::CurrentFolderPath() const
{
    // Without a current item the index is -1, Node gives nothing and the result is an empty
    // string.
    const auto node = model_->Node(SelectedNodeIndex());
    return node ? node->FolderPath : QString();
}

QString ShellTree::CurrentFolderName() const
{
    const auto node = model_->Node(SelectedNodeIndex());
    return node ? node->Name : QString();
}

bool ShellTree::SelectNode(int index)
{
    const QModelIndex modelIndex = model_->ModelIndexOf(index);
    if (!modelIndex.isValid())
        return false;
    // The old value is put back rather than false, so that a call made inside Refresh does not end
    // the silence of the outer call early.
    const bool wasSelecting = std::exchange(selectingByCode_, true);
    setCurrentIndex(modelIndex);
    scrollTo(modelIndex);
    selectingByCode_ = wasSelecting;
    return true;
}

bool ShellTree::SelectFolder(const QString& path)
{
    const bool wasSelecting = std::exchange(selectingByCode_, true);
    const int index = model_->RevealFolder(path);
    // A folder that cannot be shown leaves no item current, rather than the former one.
    if (index < 0)
        setCurrentIndex(QModelIndex());
    selectingByCode_ = wasSelecting;
    return index >= 0 && SelectNode(index);
}

void ShellTree::Refresh()
{
    // Both are read before the model refresh, which frees the node they come from.
    const QString selected = CurrentFolderPath();
    const QString selectedName = CurrentFolderName();
    const bool wasSelecting = std::exchange(selectingByCode_, true);
    model_->Refresh();
    if (!selected.isEmpty()) {
        SelectFolder(selected);
    } else if (!selectedName.isEmpty()) {
        // The Network heading has no path to search by, so it is found again by its name.
        for (int i = 0; i < NodeCount(); ++i) {
            if (Node(i)->Name == selectedName) {
                SelectNode(i);
                break;
            }
        }
    }
    selectingByCode_ = wasSelecting;
}

void ShellTree::SetCdDrives(std::function<QStringList()> drives)
{
    model_->SetCdDrives(std::move(drives));
    // CD places are made only while the roots are built, so the new source takes effect through a
    // refresh.
    Refresh();
}
