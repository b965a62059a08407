#pragma once

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QWidget>
#include <algorithm>
#include <cstdlib>

class PictureView;

// The magnifying glass of the picture view: a small window on the view
// that follows the pointer and shows what lies under it larger. It draws
// only its own area from the source picture, so a frame costs the same on
// any picture size.
struct MagGlassSettings
{
    int Width = 150; // pixels on the screen
    int Height = 100;
    int ZoomPercent = 200; // of the size the view shows the picture at
    QColor BackColor = Qt::white;
};

class MagGlass : public QWidget
{
    Q_OBJECT

public:
    MagGlass(PictureView* view, const MagGlassSettings& settings);

    const MagGlassSettings& Settings() const { return settings_; }
    // Centres the glass on a point of the view's viewport.
    void FollowPointer(QPoint viewportPoint);
    QPoint PointerPosition() const { return pointer_; }
    // Paints one frame of the glass, size Settings().Width x Height, at the
    // painter's origin.
    void PaintGlass(QPainter& painter);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    PictureView* view_;
    MagGlassSettings settings_;
    QPoint pointer_;
};

// The rectangle dragged on the view for the region drawing, held in picture
// pixels so it stays on the same pixels at any zoom.
class RegionDrag
{
public:
    // A press of the left button at a viewport point.
    void Press(QPoint viewportPoint);
    // The pointer moved with the button held; true once it is a drag.
    bool Move(QPoint viewportPoint);
    // The button released: true when it was a drag, false for a click.
    bool Release(QPoint viewportPoint);
    bool Pressed() const { return pressed_; }
    bool Dragging() const { return pressed_ && dragged_; }
    // From the press to the pointer, both taken as pixel edges.
    QRect DraggedViewportRect() const
    {
        return QRect(
            QPoint(std::min(start_.x(), current_.x()), std::min(start_.y(), current_.y())),
            QSize(std::abs(current_.x() - start_.x()), std::abs(current_.y() - start_.y())));
    }

private:
    QPoint start_;
    QPoint current_;
    bool pressed_ = false;
    bool dragged_ = false;
};
