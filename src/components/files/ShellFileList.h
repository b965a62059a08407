#pragma once

#include <QAbstractTableModel>
#include <QCollator>
#include <QDateTime>
#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QStyledItemDelegate>
#include <QWidget>
#include <functional>

#include "shared/FileNameOrder.h"

class QFileSystemWatcher;
class QListView;
class QStackedLayout;
class QTimer;
class QTreeView;

// One entry of a folder listing.
struct ShellFileItem
{
    QString Name;
    QString Path;
    bool IsFolder = false;
    qint64 Size = 0;
    QDateTime Modified; // read when first shown; empty until then
};

// A ";"-separated list of wildcard patterns ("*.JPG;*.JPE"), matched
// against file names without regard to case. "*.*" and "*" match every
// file, also one without a dot; an empty mask matches every file too.
class FilterMask
{
public:
    FilterMask() = default;
    explicit FilterMask(const QString& mask);

    bool Matches(const QString& fileName) const;
    const QString& Text() const { return text_; }

private:
    QString text_;
    bool matchesAll_ = true;
    QList<QRegularExpression> patterns_;
};

// Folders first, then files; each by name as a file manager orders them
// (numbers by value, case ignored).
void SortLikeFileManager(QList<ShellFileItem>& items);

// The items of folder: its folders and the files that mask lets through,
// sorted; hidden entries only when asked for.
QList<ShellFileItem> ListFolder(const QString& folder, const FilterMask& mask, bool showHidden);

class ShellFileListModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    using QAbstractTableModel::QAbstractTableModel;

    void SetItems(QList<ShellFileItem> items);
    const QList<ShellFileItem>& Items() const { return items_; }

    enum class Update { None, Rows, Reset };
    // Brings the items to fresh, a listing of the same folder in the same
    // order: rows that went are removed and new ones inserted, so the views
    // keep their current item and scroll position. Many scattered changes
    // reset the model instead (Reset); None when nothing changed.
    Update UpdateItems(QList<ShellFileItem> fresh);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    // Mutable: a date is read the first time it is shown.
    mutable QList<ShellFileItem> items_;
};

// Gives every entry of a view one cell size while one is set, so a view
// of thousands of entries is laid out without measuring each.
class FixedCellDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void SetCellSize(QSize size) { cell_ = size; }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    QSize cell_;
};

// The Find tab's file list: the items of one folder through a filter mask,
// in one of four view styles. Changes made by code (folder, mask, current
// item, view style) report nothing; what the user does is reported by the
// signals. The folder shown is watched: changes made to it by any program
// are gathered for a moment and then shown by one Refresh.
class ShellFileList : public QWidget
{
    Q_OBJECT

public:
    enum ViewStyle { LargeIcons = 0, SmallIcons = 1, IconList = 2, Details = 3 };

    explicit ShellFileList(QWidget* parent = nullptr);

    QString CurrentFolder() const { return folder_; }
    // Lists path. "" empties the list (a place that is no folder); a path
    // that is not a folder changes nothing and gives false. A CD place
    // ("cdda://" and its device) lists the disc's tracks, TrackNN.cda, once
    // the CD track source has read them on a worker thread.
    bool SetCurrentFolder(const QString& path);
    // One folder up per level; false at the top or without a folder.
    bool GoUp(int levels);
    // Lists the folder again, keeping the current item where it still is
    // and the scroll position.
    void Refresh();

    QString FilterMaskText() const { return mask_.Text(); }
    void SetFilterMask(const QString& mask);

    int ViewStyleIndex() const { return style_; }
    // 0 large icons, 1 small icons, 2 list, 3 details; others are ignored.
    void SetViewStyle(int style);

    // Hidden files and folders are listed only while this is on.
    void SetShowHidden(bool show);
    bool ShowHidden() const { return showHidden_; }

    int ItemCount() const { return static_cast<int>(model_->Items().size()); }
    // The item's full path; "" outside the list.
    QString ItemPath(int index) const;
    bool ItemIsFolder(int index) const;
    // The current item's index, or -1.
    int CurrentItemIndex() const;
    bool SetCurrentItem(int index);

    // "Open" on a file is handed to this (never to the desktop); without
    // one it does nothing. "Open" on a folder enters it.
    void SetOpenRoute(std::function<void(const QString& path)> route);
    // Asked before a double-click enters a folder; the folder is entered
    // when the answer is yes. Without one the answer is yes.
    void SetRequestHandler(std::function<void(bool& answer)> handler);

    // Reads the audio track numbers of a CD device; it runs on a worker
    // thread. Without one a CD place lists nothing.
    void SetCdTrackSource(std::function<QList<int>(const QString& device)> source)
    {
        cdTracks_ = std::move(source);
    }

    // Enters the item's folder, or hands the file to the open route.
    void OpenItem(int index);

    // The two views, for colours and fonts.
    QListView* IconView() const { return iconView_; }
    QTreeView* DetailsView() const { return detailsView_; }

signals:
    void itemSelected(int index);
    void clicked();
    void doubleClicked();
    void folderChanged(const QString& path);
    // The tracks of a CD place arrived in the list.
    void cdTracksListed();
    // A refresh found items added, removed or changed in the folder.
    void itemsChanged();

private:
    void List(const QString& folder);
    void WatchFolder();
    void OnFolderWritten();
    void ListCdTracks(const QString& place);
    void ApplyViewStyle();
    void FitListColumns();
    void SizeCellsToGrid();
    void OnDoubleClicked(const QModelIndex& index);
    void EnterFolderByUser(const QString& path);
    bool eventFilter(QObject* watched, QEvent* event) override;

    ShellFileListModel* model_ = nullptr;
    QStackedLayout* stack_ = nullptr;
    QListView* iconView_ = nullptr;
    QTreeView* detailsView_ = nullptr;
    FixedCellDelegate* cells_ = nullptr;
    QString folder_;
    FilterMask mask_;
    int style_ = LargeIcons;
    bool showHidden_ = false;
    bool changingByCode_ = false;
    std::function<void(const QString&)> openRoute_;
    std::function<void(bool&)> requestHandler_;
    std::function<QList<int>(const QString&)> cdTracks_;
    quint64 listing_ = 0; // one more for every listing started
    QFileSystemWatcher* watcher_ = nullptr;
    QTimer* refreshTimer_ = nullptr;
    qint64 changesPendingSince_ = 0; // ms on the monotonic clock
};
