#pragma once

#include <QAbstractItemModel>
#include <QIcon>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTreeView>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "components/files/Places.h"

// A node of the tree as the program reads it.
struct ShellNodeInfo
{
    int Index = -1; // in the flat node list
    QString Name;
    QString FolderPath;   // "" for a place that is no folder (the Network node)
    int ParentIndex = -1; // -1 for a root
    bool HasSubFolders = false;
    // A place without a folder that may be expanded without asking; clear for
    // network places.
    bool IsLocalPlace = false;
    bool Expanded = false;
};

// The folder tree's own model. Sub-folders are read synchronously when a
// node is expanded, so that they follow their node in the flat node list as
// soon as the expand returns.
class ShellTreeModel : public QAbstractItemModel
{
    Q_OBJECT

public:
    ShellTreeModel(MountSource mounts, QString homeFolder, QObject* parent = nullptr);
    ~ShellTreeModel() override;

    // The nodes in display order: the roots, and after each expanded node
    // its sub-folders.
    int NodeCount() const;
    std::optional<ShellNodeInfo> Node(int index) const;

    // False only when index is outside the node list. Expanding a node
    // without sub-folders changes nothing.
    bool Expand(int index);
    bool Collapse(int index);

    // The index in the node list of the model index, or -1.
    int NodeIndexOf(const QModelIndex& index) const;
    QModelIndex ModelIndexOf(int nodeIndex) const;

    // The first node of the list whose folder is path, expanding the nearest
    // shown node above it down to it when it is not shown yet; -1 when no
    // root holds the path.
    int RevealFolder(const QString& path);

    // Reads the roots and every expanded folder again, keeping what is
    // expanded where it still exists.
    void Refresh();

    // Hidden folders are left out unless asked for.
    void SetShowHidden(bool show);
    bool ShowHidden() const { return showHidden_; }

    // The roots in display order (the Network node last), and where the
    // mounts they come from are read (reading may stat every mount: keep it
    // off the UI thread where a network mount may hang).
    QList<ShellNodeInfo> RootNodes() const;
    const MountSource& Mounts() const { return mounts_; }

    // The CD drives, each shown as a place "Audio CD (sr0)" whose folder
    // path is its CD place path (shared/CdTrackPaths.h). Takes effect at the
    // next Refresh.
    void SetCdDrives(std::function<QStringList()> drives) { cdDrives_ = std::move(drives); }

    // QAbstractItemModel
    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool hasChildren(const QModelIndex& parent = {}) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

signals:
    // The node at the model index was expanded or collapsed by the model
    // itself; the view follows.
    void expandRequested(const QModelIndex& index);
    void collapseRequested(const QModelIndex& index);

public:
    // The view reports its own expands and collapses here.
    void NoteExpanded(const QModelIndex& index, bool expanded);

    struct TreeNode;

private:
    void BuildRoots();
    void LoadChildren(TreeNode* node);
    void ClearExpanded(TreeNode* node);
    QModelIndex IndexOf(const TreeNode* node) const;
    // The node list is kept up to date at each expand and collapse, so that
    // a walk over a large tree does not rebuild it at every step.
    static void AppendShown(const TreeNode* node, std::vector<TreeNode*>& out);
    void RebuildFlat();
    void ShowChildrenAt(std::size_t position);
    void HideChildrenAt(std::size_t position);
    bool IsPseudoPath(const QString& path) const;
    bool IsUnderNetworkMount(const QString& path) const;
    std::unique_ptr<TreeNode> MakeFolderNode(const QString& name, const QString& path,
                                             TreeNode* parent, bool network) const;

    QIcon KindIcon(int kind) const;

    MountSource mounts_;
    std::function<QStringList()> cdDrives_;
    QString home_;
    bool showHidden_ = false;
    QStringList pseudoRoots_;
    QStringList networkRoots_;
    std::vector<std::unique_ptr<TreeNode>> roots_;
    std::vector<TreeNode*> flat_;
};

// The Find tab's folder tree. A selection made by the user is reported by
// nodeSelected; selections and expands made by code report nothing.
class ShellTree : public QTreeView
{
    Q_OBJECT

public:
    explicit ShellTree(QWidget* parent = nullptr);
    ShellTree(MountSource mounts, QString homeFolder, QWidget* parent = nullptr);

    int NodeCount() const { return model_->NodeCount(); }
    std::optional<ShellNodeInfo> Node(int index) const { return model_->Node(index); }
    bool ExpandNode(int index) { return model_->Expand(index); }
    bool CollapseNode(int index) { return model_->Collapse(index); }

    // The selected node's index in the node list, or -1.
    int SelectedNodeIndex() const;
    // The selected node's folder path and name; "" without a selection.
    QString CurrentFolderPath() const;
    QString CurrentFolderName() const;

    bool SelectNode(int index);
    // Shows and selects the node of the folder (see RevealFolder); without
    // one, the selection is cleared.
    bool SelectFolder(const QString& path);

    void Refresh();
    void SetShowHidden(bool show) { model_->SetShowHidden(show); }
    // Shows the CD drives as places (see ShellTreeModel::SetCdDrives).
    void SetCdDrives(std::function<QStringList()> drives);

    ShellTreeModel* TreeModel() const { return model_; }

signals:
    void nodeSelected(int index);

private:
    void Setup();

    ShellTreeModel* model_ = nullptr;
    bool selectingByCode_ = false;
};
