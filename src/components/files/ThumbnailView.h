#pragma once

#include <QAbstractListModel>
#include <QColor>
#include <QImage>
#include <QList>
#include <QListView>
#include <QPixmap>
#include <QPoint>
#include <QString>

class ThumbnailModel : public QAbstractListModel
{
    Q_OBJECT

public:
    struct Item
    {
        QPixmap Picture;
        QString Caption;
        QString Data;
    };

    using QAbstractListModel::QAbstractListModel;

    void Clear();
    // position is clamped to 0..count.
    void Insert(int position, Item item);
    bool Remove(int position);
    const QList<Item>& Items() const { return items_; }
    bool SetData(int position, const QString& data);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    QList<Item> items_;
};

// The Find tab's thumbnail view: one cell per picture, the thumbnail centred
// in it and its caption below, laid out in rows.
class ThumbnailView : public QListView
{
    Q_OBJECT

public:
    enum class DragMode { Manual, Automatic };

    explicit ThumbnailView(QWidget* parent = nullptr);

    void Clear();
    void InsertItem(const QImage& picture, const QString& caption, int position);
    // False outside the list.
    bool RemoveItem(int position);
    int Count() const { return static_cast<int>(model_->Items().size()); }
    // "" outside the list.
    QString ItemData(int position) const;
    bool SetItemData(int position, const QString& text);
    QString ItemCaption(int position) const;
    QPixmap ItemPicture(int position) const;

    // The cell a thumbnail sits in, in pixels, without its caption.
    void SetCellSize(int width, int height);
    int CellWidth() const { return cellWidth_; }
    int CellHeight() const { return cellHeight_; }

    // Called once when a build has ended: lays the cells out for good.
    void EndOfBuild();

    // Background of the view, caption text, the cell behind each thumbnail,
    // and the frame of the selected cell.
    void SetThumbnailColors(const QColor& back, const QColor& text, const QColor& thumbBack,
                            const QColor& windowText);
    QColor BackColor() const { return backColor_; }
    QColor TextColor() const { return textColor_; }
    QColor ThumbBackColor() const { return thumbBackColor_; }
    QColor WindowTextColor() const { return windowTextColor_; }

    // Automatic: pressing on a thumbnail and moving drags it out.
    void SetDragMode(DragMode mode) { dragMode_ = mode; }
    DragMode GetDragMode() const { return dragMode_; }

    ThumbnailModel* Model() const { return model_; }

signals:
    void itemClicked(int position);
    // A drag out of the view ended, dropped somewhere or not.
    void dragFinished(bool dropped);

protected:
    void changeEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void UpdateGrid();
    void StartDrag(int position);

    ThumbnailModel* model_ = nullptr;
    int cellWidth_ = 115;
    int cellHeight_ = 115;
    QColor backColor_ = QColor(0, 128, 0);
    QColor textColor_ = Qt::black;
    QColor thumbBackColor_ = QColor(128, 128, 255);
    QColor windowTextColor_ = Qt::black;
    DragMode dragMode_ = DragMode::Manual;
    QPoint pressPos_;
    int pressedRow_ = -1;
};
