/*
 * Shows captioned thumbnails in a wrapping grid and lets them be dragged out. The view's item
 * methods pass through to a flat list model holding picture, caption and a data string; the
 * delegate paints each item from the model, taking colours and cell size from the view. That data
 * string serves as the tool tip and as the path a drag carries, so it should be set before an item
 * is dragged. The grid size depends on cell size, spacing and font, and is worked out anew when
 * the cell size or font changes.
 */
#include "components/files/ThumbnailView.h"

#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <algorithm>

#include "shared/DragTypes.h"
#include "shared/PlainToolTips.h"

void ThumbnailModel::Clear()
{
    if (items_.isEmpty())
        return;
    beginResetModel();
    items_.clear();
    endResetModel();
}

void ThumbnailModel::Insert(int position, Item item)
{
    // With 3 items, 10 becomes 3 and appends, and -1 becomes 0. This must come before
    // beginInsertRows, which has to name the row really used.
    position = std::clamp(position, 0, static_cast<int>(items_.size()));
    beginInsertRows({}, position, position);
    items_.insert(position, std::move(item));
    endInsertRows();
}

bool ThumbnailModel::Remove(int position)
{
    if (position < 0 || position >= items_.size())
        return false;
    beginRemoveRows({}, position, position);
    items_.removeAt(position);
    endRemoveRows();
    return true;
}

bool ThumbnailModel::SetData(int position, const QString& data)
{
    if (position < 0 || position >= items_.size())
        return false;
    // Views are not notified: the string is no part of what is painted, and the tool tip reads it
    // when it is asked for.
    items_[position].Data = data;
    return true;
}

int ThumbnailModel::rowCount(const QModelIndex& parent) const
{
    // The list is flat, so an item has no rows below it; the count belongs to the invalid root
    // index.
    return parent.isValid() ? 0 : static_cast<int>(items_.size());
}

QVariant ThumbnailModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= items_.size())
        return {};
    const Item& item = items_[index.row()];
    switch (role) {
    case Qt::DisplayRole:
        return item.Caption;
    case Qt::DecorationRole:
        return item.Picture;
    case Qt::ToolTipRole:
        return PlainToolTip(item.Data);
    default:
        return {};
    }
}

// ---------------------------------------------------------------------------

namespace {

// Paints one item: the filled cell, the thumbnail centred in it, a frame when selected, and the
// caption below. It is a child of the view it points to and reads sizes and colours from it at
// each paint, so a change there needs just a repaint or a new layout.
class ThumbnailDelegate : public QStyledItemDelegate
{
public:
    explicit ThumbnailDelegate(ThumbnailView* view) : QStyledItemDelegate(view), view_(view) {}

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override
    {
        return QSize(view_->CellWidth(), view_->CellHeight() + CaptionHeight(option));
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override
    {
        painter->save();
        // The cell is the upper part of the item's rectangle; the caption strip lies below it.
        const QRect cell(option.rect.topLeft(), QSize(view_->CellWidth(), view_->CellHeight()));
        const QRect inner = cell.adjusted(2, 2, -2, -2);
        painter->fillRect(inner, view_->ThumbBackColor());

        const QPixmap picture = index.data(Qt::DecorationRole).value<QPixmap>();
        if (!picture.isNull()) {
            // The size in logical pixels, so a high-density pixmap is centred as it appears. A 105
            // x 79 picture in a 115 x 115 cell lands 5 pixels in and 18 down.
            const QSize size = picture.deviceIndependentSize().toSize();
            const QPoint at(cell.x() + (cell.width() - size.width()) / 2,
                            cell.y() + (cell.height() - size.height()) / 2);
            painter->drawPixmap(at, picture);
        }
        if (option.state & QStyle::State_Selected) {
            QPen pen(view_->WindowTextColor());
            pen.setWidth(2);
            painter->setPen(pen);
            // Drawn after the picture so that it stays on top. The 2-pixel pen reaches one pixel
            // to each side of the line, so pulling the rectangle in by 1 keeps the frame within
            // the filled area.
            painter->drawRect(inner.adjusted(1, 1, -1, -1));
        }

        // QRect's bottom is the last row inside the cell, hence the + 1 for the first row of the
        // caption.
        const QRect captionRect(option.rect.left(), cell.bottom() + 1, option.rect.width(),
                                CaptionHeight(option));
        painter->setPen(view_->TextColor());
        painter->setFont(option.font);
        // Shortened in the middle, which keeps the start and end of a long caption readable; the 4
        // leaves 2 pixels free on each side.
        const QString caption = option.fontMetrics.elidedText(
            index.data(Qt::DisplayRole).toString(), Qt::ElideMiddle, captionRect.width() - 4);
        painter->drawText(captionRect, Qt::AlignHCenter | Qt::AlignTop, caption);
        painter->restore();
    }

private:
    static int CaptionHeight(const QStyleOptionViewItem& option)
    {
        // UpdateGrid adds the same 4 pixels to the font height; the two must agree, or the
        // captions no longer fit the grid.
        return option.fontMetrics.height() + 4;
    }

    ThumbnailView* view_;
};

} // namespace

ThumbnailView::ThumbnailView(QWidget* parent) : QListView(parent), model_(new ThumbnailModel(this))
{
    setModel(model_);
    setItemDelegate(new ThumbnailDelegate(this));
    setViewMode(QListView::IconMode);
    setFlow(QListView::LeftToRight);
    setWrapping(true);
    setMovement(QListView::Static);
    setResizeMode(QListView::Adjust);
    // Lets the view take one size hint for all items, which holds because the hint does not depend
    // on the index.
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setDragEnabled(false); // drags are started here, only in automatic mode
    setSpacing(4);
    // Has to follow setSpacing, as the grid size is built from spacing().
    UpdateGrid();
    // Brings the default colours of the members into the palette.
    SetThumbnailColors(backColor_, textColor_, thumbBackColor_, windowTextColor_);
    connect(this, &QAbstractItemView::clicked, this,
            [this](const QModelIndex& index) { emit itemClicked(index.row()); });
}

void ThumbnailView::Clear()
{
    model_->Clear();
}

void ThumbnailView::InsertItem(const QImage& picture, const QString& caption, int position)
{
    // The data string starts empty and is filled in later through SetItemData.
    model_->Insert(position, {QPixmap::fromImage(picture), caption, QString()});
}

bool ThumbnailView::RemoveItem(int position)
{
    return model_->Remove(position);
}

QString ThumbnailView::ItemData(int position) const
{
    const auto& items = model_->Items();
    return position >= 0 && position < items.size() ? items[position].Data : QString();
}

bool ThumbnailView::SetItemData(int position, const QString& text)
{
    return model_->SetData(position, text);
}

QString ThumbnailView::ItemCaption(int position) const
{
    const auto& items = model_->Items();
    return position >= 0 && position < items.size() ? items[position].Caption : QString();
}

QPixmap ThumbnailView::ItemPicture(int position) const
{
    const auto& items = model_->Items();
    return position >= 0 && position < items.size() ? items[position].Picture : QPixmap();
}

void ThumbnailView::SetCellSize(int width, int height)
{
    // At least 8 pixels, so that a filled area of 4 is left after the delegate's 2-pixel inset on
    // each side.
    cellWidth_ = std::max(width, 8);
    cellHeight_ = std::max(height, 8);
    UpdateGrid();
}

void ThumbnailView::UpdateGrid()
{
    const int caption = fontMetrics().height() + 4;
    // With the default cell of 115, spacing 4 and a font 16 high, this gives 123 x 143: 115 + 8
    // wide, 115 + 20 + 8 high.
    setGridSize(QSize(cellWidth_ + 2 * spacing(), cellHeight_ + caption + 2 * spacing()));
    doItemsLayout();
}

void ThumbnailView::EndOfBuild()
{
    doItemsLayout();
    viewport()->update();
}

void ThumbnailView::SetThumbnailColors(const QColor& back, const QColor& text,
                                       const QColor& thumbBack, const QColor& windowText)
{
    // Kept as members as well as in the palette, because the delegate asks the view for its
    // colours.
    backColor_ = back;
    textColor_ = text;
    thumbBackColor_ = thumbBack;
    windowTextColor_ = windowText;
    QPalette palette = this->palette();
    palette.setColor(QPalette::Base, back);
    palette.setColor(QPalette::Window, back);
    palette.setColor(QPalette::Text, text);
    setPalette(palette);
    viewport()->update();
}

void ThumbnailView::changeEvent(QEvent* event)
{
    QListView::changeEvent(event);
    // The captions' height is part of each cell (a bold font, for one).
    if (event->type() == QEvent::FontChange)
        UpdateGrid();
}

void ThumbnailView::mousePressEvent(QMouseEvent* event)
{
    pressPos_ = event->position().toPoint();
    const QModelIndex index = indexAt(pressPos_);
    // Another button, or a press on empty space, leaves -1, and then no move can start a drag.
    pressedRow_ = event->button() == Qt::LeftButton && index.isValid() ? index.row() : -1;
    QListView::mousePressEvent(event);
}

void ThumbnailView::mouseMoveEvent(QMouseEvent* event)
{
    if (dragMode_ == DragMode::Automatic && pressedRow_ >= 0 &&
        (event->buttons() & Qt::LeftButton) &&
        (event->position().toPoint() - pressPos_).manhattanLength() >=
            QApplication::startDragDistance()) {
        // Cleared before the drag starts, so one press gives at most one drag and the moves that
        // follow need a new press.
        const int row = std::exchange(pressedRow_, -1);
        StartDrag(row);
        return;
    }
    QListView::mouseMoveEvent(event);
}

void ThumbnailView::StartDrag(int position)
{
    // The drag carries the picture's path (shared/DragTypes.h).
    QMimeData* mime = MakeThumbnailDrag(ItemData(position));
    auto* drag = new QDrag(this);
    // The drag takes ownership of the MIME data.
    drag->setMimeData(mime);
    const QPixmap picture = ItemPicture(position);
    if (!picture.isNull()) {
        drag->setPixmap(picture);
        drag->setHotSpot(QPoint(picture.width() / 2, picture.height() / 2));
    }
    // Returns when the drag is over, so dragFinished comes after the drop; IgnoreAction means that
    // no target accepted it.
    const Qt::DropAction action = drag->exec(Qt::CopyAction);
    emit dragFinished(action != Qt::IgnoreAction);
}
