/*
 * Shows one folder, or the tracks of a CD place, in an icon view and a details view over one model
 * and one selection. ListFolder filters and sorts the entries; List then replaces the model's rows
 * outright, while Refresh merges them in so that selection and scrolling survive. The folder
 * watcher starts a timer that ends in Refresh. changingByCode_ is raised while code changes the
 * rows, which keeps itemSelected quiet then, and listing_ numbers the listings so that a late disc
 * read can tell that it is out of date.
 */
#include "components/files/ShellFileList.h"

#include <QApplication>
#include <QCollator>
#include <QContextMenuEvent>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QFontMetrics>
#include <QHash>
#include <QHeaderView>
#include <QKeyEvent>
#include <QListView>
#include <QLocale>
#include <QMenu>
#include <QPersistentModelIndex>
#include <QScrollBar>
#include <QStackedLayout>
#include <QStyle>
#include <QThread>
#include <QTimer>
#include <QTreeView>
#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "components/files/FileClassIcons.h"
#include "shared/CdTrackPaths.h"
#include "shared/PlainToolTips.h"

// Splits a mask such as "*.jpg; *.png" at the semicolons and trims each part, giving two patterns.
// Empty and blank parts are skipped; if nothing else is left, matchesAll_ keeps its initial value.
FilterMask::FilterMask(const QString& mask) : text_(mask)
{
    const QStringList parts = mask.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (const QString& part : parts) {
        const QString pattern = part.trimmed();
        if (pattern.isEmpty())
            continue;
        // One such part settles the whole mask, so "*.jpg;*.*" matches everything. It also takes
        // in names without a dot, which "*.*" read as a plain wildcard would miss.
        if (pattern == QLatin1String("*.*") || pattern == QLatin1String("*")) {
            matchesAll_ = true;
            patterns_.clear();
            return;
        }
        // The expression is anchored at both ends, so "*.jp" does not match "a.jpg"; case is
        // ignored, so "*.jpg" matches "A.JPG".
        patterns_.append(
            QRegularExpression(QRegularExpression::wildcardToRegularExpression(pattern),
                               QRegularExpression::CaseInsensitiveOption));
        matchesAll_ = false;
    }
}

bool FilterMask::Matches(const QString& fileName) const
{
    if (matchesAll_)
        return true;
    return std::any_of(patterns_.begin(), patterns_.end(), [&fileName](const auto& pattern) {
        return pattern.match(fileName).hasMatch();
    });
}

void SortLikeFileManager(QList<ShellFileItem>& items)
{
    // Each name's collation key is made once; comparing two keys is then a
    // byte comparison, which makes large folders sort several times faster.
    const QCollator collator = FileNameCollator();
    // The sort moves these small records about while the items stay in place, so Index remains
    // valid until the items are moved out at the end.
    struct Keyed
    {
        QCollatorSortKey Key;
        qsizetype Index;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(static_cast<size_t>(items.size()));
    for (qsizetype i = 0; i < items.size(); ++i)
        keyed.push_back({collator.sortKey(items[i].Name), i});
    std::stable_sort(keyed.begin(), keyed.end(), [&items](const Keyed& a, const Keyed& b) {
        const ShellFileItem& x = items[a.Index];
        const ShellFileItem& y = items[b.Index];
        // Folders come before files: when just one of the two is a folder, x goes first exactly if
        // it is that one.
        if (x.IsFolder != y.IsFolder)
            return x.IsFolder;
        const int order = a.Key.compare(b.Key);
        // Names equal but for case keep one order every time.
        return order != 0 ? order < 0 : x.Name < y.Name;
    });
    QList<ShellFileItem> sorted;
    sorted.reserve(items.size());
    // Each index occurs once in keyed, so no item is moved out twice.
    for (const Keyed& k : keyed)
        sorted.append(std::move(items[k.Index]));
    items = std::move(sorted);
}

QList<ShellFileItem> ListFolder(const QString& folder, const FilterMask& mask, bool showHidden)
{
    QList<ShellFileItem> items;
    if (folder.isEmpty())
        return items;
    // The mask is not given to QDir, since folders must be listed whether or not their names match
    // it.
    QDir::Filters filters = QDir::AllEntries | QDir::NoDotAndDotDot;
    if (showHidden)
        filters |= QDir::Hidden;
    // Sorting here would be wasted, as SortLikeFileManager puts the entries in order below.
    const QFileInfoList entries = QDir(folder).entryInfoList(filters, QDir::NoSort);
    items.reserve(entries.size());
    for (const QFileInfo& entry : entries) {
        // isDir follows symbolic links, so a link to a folder is listed as a folder and escapes
        // the mask.
        const bool isFolder = entry.isDir();
        if (!isFolder && !mask.Matches(entry.fileName()))
            continue;
        // The date is read when the details view first shows it: turning
        // every file's time into local time costs more than the listing.
        items.append({entry.fileName(), entry.filePath(), isFolder, isFolder ? 0 : entry.size(),
                      QDateTime()});
    }
    SortLikeFileManager(items);
    return items;
}

// ---------------------------------------------------------------------------

namespace {

// Changes to the watched folder are shown once they have paused this long,
// and at the latest after the longer time, however long they go on.
constexpr int kQuietMs = 150;
constexpr qint64 kLongestWaitMs = 1000;

// The values are the model's column numbers, and ColumnCount must stay last because columnCount
// returns it.
enum Column { NameColumn, SizeColumn, TypeColumn, ModifiedColumn, ColumnCount };

QString SizeText(qint64 bytes)
{
    // Rounds up to whole kilobytes: 1 byte gives 1024 / 1024 = 1, 1025 bytes give 2048 / 1024 = 2,
    // and an empty file stays at 0.
    const qint64 kb = (bytes + 1023) / 1024;
    return QLocale().toString(kb) + QStringLiteral(" KB");
}

QString TypeText(const ShellFileItem& item)
{
    if (item.IsFolder)
        return QStringLiteral("File Folder");
    // Just the last suffix counts, so "a.tar.gz" is a "GZ File".
    const QString suffix = QFileInfo(item.Name).suffix().toUpper();
    return suffix.isEmpty() ? QStringLiteral("File") : suffix + QStringLiteral(" File");
}

} // namespace

void ShellFileListModel::SetItems(QList<ShellFileItem> items)
{
    // A reset drops the selection, the current item and the persistent indexes; UpdateItems exists
    // to avoid that.
    beginResetModel();
    items_ = std::move(items);
    endResetModel();
}

// Turns the rows into fresh while the rows kept hold on to their selection and persistent indexes.
// Both lists must be in the order of SortLikeFileManager, with each path once. The result tells
// Refresh how much to repair: Reset when all rows were replaced, Rows when rows came, went or
// changed size, None otherwise.
ShellFileListModel::Update ShellFileListModel::UpdateItems(QList<ShellFileItem> fresh)
{
    // Both lists are in the same order, so the items kept appear in it in
    // both: removing what went and inserting what came, run by run, turns
    // one into the other.
    QHash<QString, qsizetype> freshRow;
    freshRow.reserve(fresh.size());
    for (qsizetype j = 0; j < fresh.size(); ++j)
        freshRow.insert(fresh[j].Path, j);
    std::vector<char> oldKept(static_cast<size_t>(items_.size()), 0);
    std::vector<char> freshKept(static_cast<size_t>(fresh.size()), 0);
    for (qsizetype i = 0; i < items_.size(); ++i) {
        const auto found = freshRow.constFind(items_[i].Path);
        // An item is matched by path and kind. A file replaced by a folder of the same name counts
        // as removed and inserted, since folders sort ahead of files and its row would be in the
        // wrong place.
        if (found != freshRow.cend() && fresh[*found].IsFolder == items_[i].IsFolder) {
            oldKept[static_cast<size_t>(i)] = 1;
            freshKept[static_cast<size_t>(*found)] = 1;
        }
    }
    // Counts the unbroken stretches of rows not kept: the flags 1, 0, 0, 1, 0 hold two. A run
    // starts where a 0 is first or follows a 1.
    const auto runs = [](const std::vector<char>& kept) {
        int count = 0;
        for (size_t i = 0; i < kept.size(); ++i)
            count += !kept[i] && (i == 0 || kept[i - 1]);
        return count;
    };
    const int changes = runs(oldKept) + runs(freshKept);
    // Each run moves the rows after it; past this many a reset is cheaper.
    constexpr int kMaxRuns = 64;
    if (changes > kMaxRuns) {
        SetItems(std::move(fresh));
        return Update::Reset;
    }

    // Goes from the end to the start, so a removal does not shift the rows still to be visited and
    // oldKept keeps fitting them. With the flags 1, 0, 0, 1, end steps from 4 to 3, first moves
    // back to 1, and rows 1 to 2 go in one step.
    for (qsizetype end = items_.size(); end > 0;) {
        if (oldKept[static_cast<size_t>(end - 1)]) {
            --end;
            continue;
        }
        qsizetype first = end - 1;
        while (first > 0 && !oldKept[static_cast<size_t>(first - 1)])
            --first;
        beginRemoveRows({}, static_cast<int>(first), static_cast<int>(end - 1));
        items_.remove(first, end - first);
        endRemoveRows();
        end = first;
    }
    // Goes from the start to the end: all rows before first already stand as in fresh, so a row
    // number in fresh is also the place to insert at. Afterwards both lists have the same length.
    for (qsizetype first = 0; first < fresh.size();) {
        if (freshKept[static_cast<size_t>(first)]) {
            ++first;
            continue;
        }
        qsizetype end = first + 1;
        while (end < fresh.size() && !freshKept[static_cast<size_t>(end)])
            ++end;
        beginInsertRows({}, static_cast<int>(first), static_cast<int>(end - 1));
        // Makes room for the whole run at once with empty items, then fills them before
        // endInsertRows lets the views read the rows.
        items_.insert(first, end - first, ShellFileItem());
        for (qsizetype j = first; j < end; ++j)
            items_[j] = std::move(fresh[j]);
        endInsertRows();
        first = end;
    }

    // A file written again shows its new size; every date is read again
    // when next shown.
    bool resized = false;
    for (qsizetype j = 0; j < items_.size(); ++j) {
        // The inserted rows were moved out of fresh above and already hold their new values, so
        // just the kept rows are compared.
        if (!freshKept[static_cast<size_t>(j)])
            continue;
        resized = resized || items_[j].Size != fresh[j].Size;
        items_[j].Size = fresh[j].Size;
        items_[j].Modified = QDateTime();
    }
    // Sent even when None is returned: the dates were cleared, and the views have to ask for them
    // again.
    if (!items_.isEmpty())
        emit dataChanged(index(0, SizeColumn),
                         index(static_cast<int>(items_.size()) - 1, ModifiedColumn));
    return changes > 0 || resized ? Update::Rows : Update::None;
}

int ShellFileListModel::rowCount(const QModelIndex& parent) const
{
    // The list is flat, so a valid parent, which is one of the rows, has no children.
    return parent.isValid() ? 0 : static_cast<int>(items_.size());
}

int ShellFileListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant ShellFileListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= items_.size())
        return {};
    ShellFileItem& item = items_[index.row()];
    if (role == Qt::DisplayRole) {
        switch (index.column()) {
        case NameColumn:
            return item.Name;
        case SizeColumn:
            return item.IsFolder ? QString() : SizeText(item.Size);
        case TypeColumn:
            return TypeText(item);
        case ModifiedColumn:
            // The date is fetched at the first display and stored in the item, from inside a const
            // method. If the file has gone it stays invalid and is asked for again next time.
            if (!item.Modified.isValid())
                item.Modified = QFileInfo(item.Path).lastModified();
            return QLocale().toString(item.Modified, QLocale::ShortFormat);
        default:
            return {};
        }
    }
    if (role == Qt::DecorationRole && index.column() == NameColumn) {
        return FileClassIcon(FileIconClassOf(item.Name, item.IsFolder));
    }
    if (role == Qt::ToolTipRole)
        return PlainToolTip(item.Path);
    if (role == Qt::TextAlignmentRole && index.column() == SizeColumn)
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

QVariant ShellFileListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case NameColumn:
        return QStringLiteral("Name");
    case SizeColumn:
        return QStringLiteral("Size");
    case TypeColumn:
        return QStringLiteral("Type");
    case ModifiedColumn:
        return QStringLiteral("Modified");
    default:
        return {};
    }
}

// ---------------------------------------------------------------------------

QSize FixedCellDelegate::sizeHint(const QStyleOptionViewItem& option,
                                  const QModelIndex& index) const
{
    // An invalid cell size, as SizeCellsToGrid sets for the details style, brings back the usual
    // measuring.
    return cell_.isValid() ? cell_ : QStyledItemDelegate::sizeHint(option, index);
}

// ---------------------------------------------------------------------------

ShellFileList::ShellFileList(QWidget* parent)
    : QWidget(parent), model_(new ShellFileListModel(this)), mask_(QStringLiteral("*.*"))
{
    iconView_ = new QListView(this);
    iconView_->setObjectName(QStringLiteral("IconView"));
    cells_ = new FixedCellDelegate(iconView_);
    iconView_->setItemDelegate(cells_);
    iconView_->setModel(model_);
    iconView_->setModelColumn(NameColumn);
    iconView_->setMovement(QListView::Static);
    iconView_->setResizeMode(QListView::Adjust);
    iconView_->setTextElideMode(Qt::ElideMiddle);
    iconView_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    iconView_->setSelectionMode(QAbstractItemView::SingleSelection);

    detailsView_ = new QTreeView(this);
    detailsView_->setObjectName(QStringLiteral("DetailsView"));
    detailsView_->setModel(model_);
    // One selection model for both views keeps the current item across a change of style and lets
    // the rest of the class ask iconView_ alone. It has to follow setModel, which gives a view a
    // new selection model of its own.
    detailsView_->setSelectionModel(iconView_->selectionModel());
    detailsView_->setRootIsDecorated(false);
    detailsView_->setItemsExpandable(false);
    // Lets the tree view measure one row instead of each, which matters in large folders.
    detailsView_->setUniformRowHeights(true);
    detailsView_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    detailsView_->setSelectionMode(QAbstractItemView::SingleSelection);
    detailsView_->header()->setStretchLastSection(false);
    detailsView_->header()->setSectionResizeMode(NameColumn, QHeaderView::Stretch);
    detailsView_->setColumnWidth(SizeColumn, 90);
    detailsView_->setColumnWidth(TypeColumn, 110);
    detailsView_->setColumnWidth(ModifiedColumn, 170);

    stack_ = new QStackedLayout(this);
    stack_->setContentsMargins(0, 0, 0, 0);
    stack_->addWidget(iconView_);
    stack_->addWidget(detailsView_);

    // Keys arrive at the view, which holds the focus, and mouse events at its viewport, so the
    // filter is installed on both.
    for (QAbstractItemView* view : {static_cast<QAbstractItemView*>(iconView_),
                                    static_cast<QAbstractItemView*>(detailsView_)}) {
        view->setContextMenuPolicy(Qt::DefaultContextMenu);
        view->installEventFilter(this);
        view->viewport()->installEventFilter(this);
        connect(view, &QAbstractItemView::clicked, this, [this] { emit clicked(); });
        connect(view, &QAbstractItemView::doubleClicked, this,
                [this](const QModelIndex& index) { OnDoubleClicked(index); });
    }
    // Connected once, since the views share the selection model. Changes made under
    // changingByCode_ are not reported as selections.
    connect(iconView_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) {
                if (!changingByCode_ && current.isValid())
                    emit itemSelected(current.row());
            });
    // Needs the views, the delegate and the stack, all made above.
    ApplyViewStyle();

    watcher_ = new QFileSystemWatcher(this);
    refreshTimer_ = new QTimer(this);
    refreshTimer_->setSingleShot(true);
    refreshTimer_->setInterval(kQuietMs);
    connect(watcher_, &QFileSystemWatcher::directoryChanged, this, [this] { OnFolderWritten(); });
    connect(refreshTimer_, &QTimer::timeout, this, [this] { Refresh(); });
}

void ShellFileList::WatchFolder()
{
    // Only the folder shown; a folder removed and made again is watched anew.
    const QStringList watched = watcher_->directories();
    // A CD place is a made-up path with no folder on disk to watch.
    const bool watchable = !folder_.isEmpty() && !IsCdPlacePath(folder_);
    if (watchable && watched.size() == 1 && watched.front() == folder_)
        return;
    if (!watched.isEmpty())
        watcher_->removePaths(watched);
    // A folder that is missing now stays unwatched until a later call finds it again.
    if (watchable && QFileInfo(folder_).isDir())
        watcher_->addPath(folder_);
}

void ShellFileList::OnFolderWritten()
{
    // A burst of changes is shown by one listing: the timer starts again at
    // each change, but not past the longest wait, so a folder written to
    // without pause still shows its changes.
    const qint64 now = QDeadlineTimer::current().deadline();
    // With changes every 100 ms from 0 on, each one up to 900 restarts the 150 ms timer. The
    // change at 1000 finds the limit reached and returns, so the timer fires at 1050.
    if (!refreshTimer_->isActive())
        changesPendingSince_ = now;
    else if (now - changesPendingSince_ >= kLongestWaitMs)
        return;
    refreshTimer_->start();
}

void ShellFileList::List(const QString& folder)
{
    const bool was = std::exchange(changingByCode_, true);
    folder_ = folder;
    // Makes a disc read still running for an earlier listing out of date, even if the same place
    // is listed again.
    ++listing_;
    refreshTimer_->stop(); // changes of the folder left
    // Reads folder_, so it must come after the assignment.
    WatchFolder();
    if (IsCdPlacePath(folder)) {
        // The list is emptied at once; the tracks follow when the reader thread has finished.
        model_->SetItems({});
        ListCdTracks(folder);
    } else {
        model_->SetItems(ListFolder(folder, mask_, showHidden_));
    }
    FitListColumns();
    changingByCode_ = was;
}

// Lists path and returns true, or returns false and leaves the present listing alone if it is no
// folder. An empty path and a CD place skip the disk check. It emits no folderChanged;
// EnterFolderByUser does that.
bool ShellFileList::SetCurrentFolder(const QString& path)
{
    if (path.isEmpty() || IsCdPlacePath(path)) {
        List(path);
        return true;
    }
    const QFileInfo info(path);
    if (!info.isDir())
        return false;
    // folder_ is kept absolute and cleaned, without a trailing slash, which WatchFolder's
    // comparison and GoUp's steps rely on.
    List(QDir::cleanPath(info.absoluteFilePath()));
    return true;
}

void ShellFileList::ListCdTracks(const QString& place)
{
    if (!cdTracks_)
        return;
    // Reading a disc's contents waits for the drive to spin up: off the
    // user-interface thread, and a listing the user has left is dropped.
    const quint64 listing = listing_;
    const QString device = place.mid(kCdPlaceScheme.size());
    // Shared by the thread and the handler below, so the list lives as long as either needs it.
    // The thread writes it before finished is emitted and the handler reads it after, so no lock
    // is needed.
    auto tracks = std::make_shared<QList<int>>();
    // The thread gets copies of the device name and of the read function and does not touch the
    // widget.
    QThread* reader =
        QThread::create([tracks, device, read = cdTracks_] { *tracks = read(device); });
    connect(reader, &QThread::finished, reader, &QObject::deleteLater);
    // With this as the receiver, the handler runs on the widget's thread, and it is dropped if the
    // widget is destroyed first.
    connect(reader, &QThread::finished, this, [this, tracks, device, listing] {
        if (listing != listing_)
            return;
        QList<ShellFileItem> items;
        for (const int track : *tracks) {
            ShellFileItem item;
            item.Name = CdTrackName(track);
            item.Path = CdTrackPath(device, track);
            if (mask_.Matches(item.Name))
                items.append(item);
        }
        const bool was = std::exchange(changingByCode_, true);
        model_->SetItems(items);
        FitListColumns();
        changingByCode_ = was;
        emit cdTracksListed();
    });
    reader->start();
}

// Climbs up to levels folders and stops at the root: from "/home/me", one level lists "/home" and
// five list "/". Returns false when there is nowhere to go, as at "/".
bool ShellFileList::GoUp(int levels)
{
    if (folder_.isEmpty() || IsCdPlacePath(folder_) || levels < 1)
        return false;
    QString folder = folder_;
    for (int i = 0; i < levels; ++i) {
        if (folder == QLatin1String("/"))
            break;
        // For a path without a trailing slash absolutePath gives the parent, as it takes the last
        // part for a file name.
        folder = QFileInfo(folder).absolutePath();
    }
    if (folder == folder_)
        return false;
    return SetCurrentFolder(folder);
}

void ShellFileList::Refresh()
{
    // The current item is remembered by path because its row number may change. If its row is
    // removed, the selection model picks a neighbour, which the comparison of paths further down
    // detects.
    const QString current = ItemPath(CurrentItemIndex());
    // These have no folder on disk to compare with, so they are listed anew; for a CD place that
    // reads the disc again.
    if (folder_.isEmpty() || IsCdPlacePath(folder_)) {
        List(folder_);
        return;
    }
    refreshTimer_->stop();
    WatchFolder();
    const bool was = std::exchange(changingByCode_, true);
    QAbstractItemView* shown = style_ == Details ? static_cast<QAbstractItemView*>(detailsView_)
                                                 : static_cast<QAbstractItemView*>(iconView_);
    // Taken before the update, since a reset loses the scroll position.
    const QPoint scrolled(shown->horizontalScrollBar()->value(),
                          shown->verticalScrollBar()->value());
    const ShellFileListModel::Update update =
        model_->UpdateItems(ListFolder(folder_, mask_, showHidden_));
    if (update != ShellFileListModel::Update::None)
        FitListColumns();
    if (update == ShellFileListModel::Update::Reset) {
        // The reset has cleared the current item, so it is looked for by its path. If it is not
        // found, nothing is current afterwards.
        const auto& items = model_->Items();
        for (int i = 0; i < items.size(); ++i) {
            if (items[i].Path == current) {
                SetCurrentItem(i);
                break;
            }
        }
        // The reset view lays itself out later; laid out now, it can be
        // scrolled back to where it was.
        shown->doItemsLayout();
        shown->horizontalScrollBar()->setValue(scrolled.x());
        shown->verticalScrollBar()->setValue(scrolled.y());
    } else if (!current.isEmpty() && ItemPath(CurrentItemIndex()) != current) {
        // The current item went: no other item takes its place unasked.
        iconView_->selectionModel()->clear();
    }
    changingByCode_ = was;
    // Comes last, when rows, selection and scrolling are settled. Row numbers noted before this
    // signal may now mean other items.
    if (update != ShellFileListModel::Update::None)
        emit itemsChanged();
}

void ShellFileList::SetFilterMask(const QString& mask)
{
    mask_ = FilterMask(mask);
    // Lists afresh, so a new mask loses the current item, unlike SetShowHidden, which goes through
    // Refresh.
    List(folder_);
}

void ShellFileList::SetViewStyle(int style)
{
    // Styles outside the range are ignored, so LargeIcons must stay the lowest value and Details
    // the highest.
    if (style < LargeIcons || style > Details)
        return;
    style_ = style;
    ApplyViewStyle();
}

void ShellFileList::ApplyViewStyle()
{
    const int small = style()->pixelMetric(QStyle::PM_SmallIconSize);
    switch (style_) {
    case LargeIcons:
        iconView_->setViewMode(QListView::IconMode);
        iconView_->setFlow(QListView::LeftToRight);
        iconView_->setWrapping(true);
        iconView_->setWordWrap(true);
        iconView_->setIconSize(QSize(32, 32));
        iconView_->setGridSize(QSize(104, 84));
        iconView_->setSpacing(0);
        break;
    case SmallIcons:
        iconView_->setViewMode(QListView::ListMode);
        iconView_->setFlow(QListView::LeftToRight);
        iconView_->setWrapping(true);
        iconView_->setWordWrap(false);
        iconView_->setIconSize(QSize(small, small));
        iconView_->setGridSize(QSize(180, small + 6));
        iconView_->setSpacing(0);
        break;
    case IconList:
        // Filling from top to bottom with wrapping makes columns. Their width depends on the
        // names, so FitListColumns sets the grid here instead of a fixed size.
        iconView_->setViewMode(QListView::ListMode);
        iconView_->setFlow(QListView::TopToBottom);
        iconView_->setWrapping(true);
        iconView_->setWordWrap(false);
        iconView_->setIconSize(QSize(small, small));
        iconView_->setSpacing(0);
        FitListColumns();
        break;
    case Details:
        break;
    }
    // Has to follow the switch, because the cell size is taken from the grid set there.
    SizeCellsToGrid();
    // The list view settles its layout with the model column it shows.
    iconView_->setResizeMode(QListView::Adjust);
    QWidget* shown = style_ == Details ? static_cast<QWidget*>(detailsView_) : iconView_;
    // Asked before the page changes, as the view that gets hidden loses the focus.
    const bool hadFocus = stack_->currentWidget() && stack_->currentWidget()->hasFocus();
    stack_->setCurrentWidget(shown);
    if (hadFocus)
        shown->setFocus();
}

void ShellFileList::FitListColumns()
{
    // The other styles have a fixed grid or none, so callers need not check the style before
    // calling.
    if (style_ != IconList)
        return;
    // The columns are as wide as the longest names; measuring the longest
    // few by their length is as good as measuring them all, and cheaper.
    QList<const QString*> names;
    names.reserve(model_->Items().size());
    for (const ShellFileItem& item : model_->Items())
        names.append(&item.Name);
    // A folder with fewer than 24 entries has all its names measured, and an empty one none.
    const qsizetype measured = std::min<qsizetype>(names.size(), 24);
    std::partial_sort(names.begin(), names.begin() + measured, names.end(),
                      [](const QString* a, const QString* b) { return a->size() > b->size(); });
    const QFontMetrics metrics = iconView_->fontMetrics();
    // The least width of the text, so a folder of very short names, or an empty one, still gets
    // usable columns.
    int text = metrics.horizontalAdvance(QStringLiteral("MMMMMMMM"));
    for (qsizetype i = 0; i < measured; ++i)
        text = std::max(text, metrics.horizontalAdvance(*names[i]));
    const int small = style()->pixelMetric(QStyle::PM_SmallIconSize);
    constexpr int kMaxColumnText = 400; // longer names are cut in the middle
    // With icons of 16, a longest name of 120 and a text height of 15 pixels, the grid is 16 + 14
    // + 120 = 150 wide and 16 + 6 = 22 high. A name of 900 counts as 400, giving a width of 430.
    iconView_->setGridSize(
        QSize(small + 14 + std::min(text, kMaxColumnText), std::max(small, metrics.height()) + 6));
    SizeCellsToGrid();
}

// The cell is a little smaller than the grid, which leaves a gap between neighbours: a grid of 104
// by 84 gives cells of 100 by 82. It must be called after each change of the grid or the style.
void ShellFileList::SizeCellsToGrid()
{
    // Every entry takes its grid cell, so laying out thousands of entries
    // measures none of their names.
    cells_->SetCellSize(style_ == Details ? QSize() : iconView_->gridSize() - QSize(4, 2));
}

void ShellFileList::SetShowHidden(bool show)
{
    if (showHidden_ == show)
        return;
    // Set before Refresh, which passes it on to ListFolder.
    showHidden_ = show;
    Refresh();
}

// An index out of range gives an empty path, so the -1 that CurrentItemIndex returns for no
// current item can be passed straight in.
QString ShellFileList::ItemPath(int index) const
{
    const auto& items = model_->Items();
    if (index < 0 || index >= items.size())
        return QString();
    return items[index].Path;
}

bool ShellFileList::ItemIsFolder(int index) const
{
    const auto& items = model_->Items();
    return index >= 0 && index < items.size() && items[index].IsFolder;
}

int ShellFileList::CurrentItemIndex() const
{
    const QModelIndex current = iconView_->selectionModel()->currentIndex();
    return current.isValid() ? current.row() : -1;
}

bool ShellFileList::SetCurrentItem(int index)
{
    if (index < 0 || index >= ItemCount())
        return false;
    // Refresh calls this with the flag already raised. Putting back the old value instead of false
    // keeps the flag up for the rest of its work.
    const bool was = std::exchange(changingByCode_, true);
    const QModelIndex modelIndex = model_->index(index, NameColumn);
    // Selecting by rows marks the whole line in the details view, not just the name.
    iconView_->selectionModel()->setCurrentIndex(modelIndex, QItemSelectionModel::ClearAndSelect |
                                                                 QItemSelectionModel::Rows);
    changingByCode_ = was;
    return true;
}

void ShellFileList::SetOpenRoute(std::function<void(const QString&)> route)
{
    openRoute_ = std::move(route);
}

void ShellFileList::SetRequestHandler(std::function<void(bool&)> handler)
{
    requestHandler_ = std::move(handler);
}

// Reports the folder only if it could be listed, and passes on the cleaned folder_ rather than the
// path given.
void ShellFileList::EnterFolderByUser(const QString& path)
{
    if (SetCurrentFolder(path))
        emit folderChanged(folder_);
}

void ShellFileList::OpenItem(int index)
{
    if (index < 0 || index >= ItemCount())
        return;
    // A copy, since entering the folder replaces the items the path came from.
    const QString path = ItemPath(index);
    if (ItemIsFolder(index)) {
        EnterFolderByUser(path);
        return;
    }
    // Without a route set, opening a file does nothing.
    if (openRoute_)
        openRoute_(path);
}

void ShellFileList::OnDoubleClicked(const QModelIndex& index)
{
    if (!index.isValid())
        return;
    const int row = index.row();
    // Path and kind are read before the signal goes out: a handler may list another folder, after
    // which the row would mean something else.
    const QString path = ItemPath(row);
    const bool folder = ItemIsFolder(row);
    // The owner sees the double-click while the item is still current.
    emit doubleClicked();
    if (!folder)
        return;
    // Without a handler the folder is entered. With one the answer starts as false, so the handler
    // must set it to true to let the user in.
    bool answer = true;
    if (requestHandler_) {
        answer = false;
        requestHandler_(answer);
    }
    if (answer)
        EnterFolderByUser(path);
}

bool ShellFileList::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            key->modifiers() == Qt::NoModifier) {
            // The key is used up even when no item is current, in which case OpenItem gets -1 and
            // returns.
            OpenItem(CurrentItemIndex());
            return true;
        }
    } else if (event->type() == QEvent::ContextMenu) {
        // The event may come from the view or from its viewport, whose parent is the view.
        auto* view = qobject_cast<QAbstractItemView*>(watched);
        if (!view)
            view = qobject_cast<QAbstractItemView*>(watched->parent());
        if (!view)
            return false;
        const auto* menuEvent = static_cast<QContextMenuEvent*>(event);
        // The folder's watch may refresh the list while the menu is open:
        // the item is followed to its new row, or dropped when it went.
        const QPersistentModelIndex index =
            view->indexAt(view->viewport()->mapFromGlobal(menuEvent->globalPos()));
        // Away from an item no menu is shown, and the event goes on to its usual handling.
        if (!index.isValid())
            return false;
        QMenu menu(this);
        QAction* open = menu.addAction(QStringLiteral("Open"));
        // exec runs its own event loop, so the refresh timer can fire meanwhile; hence the second
        // check of the index. A refresh that resets the model also makes the index invalid, and
        // then nothing is opened.
        if (menu.exec(menuEvent->globalPos()) == open && index.isValid())
            OpenItem(index.row());
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
