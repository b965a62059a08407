/*
 * Draws the magnifying glass that floats over the view, and tells a click from a drag of the
 * mouse. The view feeds both from its mouse events: the glass reads the view's target and picture
 * anew at each paint, while the drag keeps its points and flags from Press through Move to
 * Release.
 */
#include "components/pictures/PictureViewTools.h"

#include <QApplication>
#include <QPainter>

#include "components/pictures/PictureView.h"

// --- The glass ----------------------------------------------------------------

MagGlass::MagGlass(PictureView* view, const MagGlassSettings& settings)
    : QWidget(view->viewport()), view_(view), settings_(settings)
{
    setObjectName(QStringLiteral("MagGlass"));
    // Mouse events pass through to the viewport below, whose moves drive FollowPointer.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_OpaquePaintEvent);
    resize(settings_.Width, settings_.Height);
}

void MagGlass::FollowPointer(QPoint viewportPoint)
{
    pointer_ = viewportPoint;
    move(viewportPoint - QPoint(width() / 2, height() / 2));
    update();
}

void MagGlass::PaintGlass(QPainter& painter)
{
    const QRect area(0, 0, settings_.Width, settings_.Height);
    painter.fillRect(area, settings_.BackColor);
    const QSize picture = view_->picture_.Size();
    const QRect target = view_->TargetInViewport();
    if (!picture.isEmpty() && !target.isEmpty()) {
        // Glass pixels per picture pixel: the view's scale times the zoom.
        const double zoom = settings_.ZoomPercent / 100.0;
        const double sx = double(target.width()) / picture.width() * zoom;
        const double sy = double(target.height()) / picture.height() * zoom;
        const QPointF centre = view_->ViewportToPicture(pointer_);
        // With the view at 50 percent and a glass zoom of 200, sx is 1, so a glass 100 wide around
        // picture x = 10 wants -40 to 60.
        const QRectF wanted(centre.x() - area.width() / (2 * sx),
                            centre.y() - area.height() / (2 * sy), area.width() / sx,
                            area.height() / sy);
        const QRectF source = wanted.intersected(QRectF(QPointF(0, 0), QSizeF(picture)));
        if (!source.isEmpty()) {
            // In that example the picture starts at 0, so it is drawn from glass x = 40 and the
            // strip before it keeps the back colour.
            const QRectF drawn((source.left() - wanted.left()) * sx,
                               (source.top() - wanted.top()) * sy, source.width() * sx,
                               source.height() * sy);
            painter.drawImage(drawn, view_->DisplayImage(), source);
        }
    }
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(area.adjusted(0, 0, -1, -1));
}

void MagGlass::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    PaintGlass(painter);
}

// --- Region drag ----------------------------------------------------------------

void RegionDrag::Press(QPoint viewportPoint)
{
    start_ = current_ = viewportPoint;
    pressed_ = true;
    dragged_ = false;
}

bool RegionDrag::Move(QPoint viewportPoint)
{
    if (!pressed_)
        return false;
    current_ = viewportPoint;
    // The flag stays set when the pointer returns to its start, so that is still a drag. With a
    // start distance of 10, a move by 6 across and 4 down counts.
    if ((current_ - start_).manhattanLength() >= QApplication::startDragDistance())
        dragged_ = true;
    return dragged_;
}

bool RegionDrag::Release(QPoint viewportPoint)
{
    // The release point is tested too, in case the pointer got there without a move event.
    Move(viewportPoint);
    const bool dragged = pressed_ && dragged_;
    pressed_ = false;
    dragged_ = false;
    return dragged;
}
