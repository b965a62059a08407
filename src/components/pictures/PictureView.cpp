/*
 * Lays out and paints one picture in a scroll area, and draws a small pan window that shows where
 * the view is. A change of picture, mode, zoom or size runs through UpdateLayout, which calls
 * LayoutPicture and sets the scroll bars; painting and coordinate conversion then work from
 * layout_ and the bar values. display_ and scaled_ are caches built on first use, so code that
 * changes the picture or its page must clear both. Mouse events feed drag_, and a finished drag
 * can become region_, which is kept in picture pixels.
 */
#include "components/pictures/PictureView.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyleHints>
#include <algorithm>
#include <cmath>

#include "components/pictures/PictureAdjustments.h"

namespace {

// Content larger than this is clipped; QScrollBar ranges are ints and no
// one scrolls further.
constexpr qint64 kMaxContentSide = 1 << 24;

// The drawn size below which the whole scaled picture is kept, so repaints
// and scrolling only copy pixels.
constexpr qint64 kMaxScaledCachePixels = 40'000'000;

} // namespace

// Stretch and Fit leave Content equal to the area, so no bar is needed and the scroll ranges come
// out as zero. With an empty picture or area the target stays empty, which callers test before
// dividing by its size.
PictureLayout LayoutPicture(QSize picture, QSize area, int paintSizeMode, int zoomPercent,
                            int barExtent)
{
    PictureLayout layout;
    area = area.expandedTo(QSize(0, 0));
    layout.Content = area;
    if (picture.isEmpty() || area.isEmpty())
        return layout;
    switch (paintSizeMode) {
    case PaintSize::Stretch:
        layout.Target = QRect(QPoint(0, 0), area);
        return layout;
    case PaintSize::Fit: {
        // A very thin picture can scale to a side of 0: 1000x1 in a 100x100 area gives 100x0,
        // which is raised to 100x1 and placed at y = 49.
        const QSize size = picture.scaled(area, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
        layout.Target = QRect(
            QPoint((area.width() - size.width()) / 2, (area.height() - size.height()) / 2), size);
        return layout;
    }
    default: {
        const qint64 zoom = std::max(zoomPercent, 1);
        // Rounds to the nearest pixel in 64 bits: a side of 33 at 50 percent gives (1650 + 50) /
        // 100 = 17. A side of 1 at 10 percent would give 0, so the lower bound keeps one pixel.
        const auto zoomed = [zoom](int side) {
            return static_cast<int>(
                std::clamp<qint64>((side * zoom + 50) / 100, 1, kMaxContentSide));
        };
        const QSize size(zoomed(picture.width()), zoomed(picture.height()));
        // A bar takes room from the other direction, which may then need a
        // bar of its own.
        bool horizontal = size.width() > area.width();
        bool vertical = size.height() > area.height();
        vertical = size.height() > area.height() - (horizontal ? barExtent : 0);
        // With a 795x700 picture, an 800x600 area and bars of 16, the width fits at first but the
        // height does not, and 795 > 784 then brings the second bar. No further pass is needed: a
        // horizontal bar newly added here means the vertical one is already on.
        horizontal = size.width() > area.width() - (vertical ? barExtent : 0);
        layout.HorizontalBar = horizontal;
        layout.VerticalBar = vertical;
        layout.Target = QRect(QPoint(0, 0), size);
        layout.Content = size;
        return layout;
    }
    }
}

// Scales the piece's offset from the target by picture pixels per drawn pixel. For a picture 100
// wide drawn 400 wide from x = -200, a piece at x = 0 with width 200 maps to source x = 50 and
// width 50.
QRectF SourceRectFor(const QRect& piece, const QRect& target, QSize picture)
{
    if (target.isEmpty())
        return {};
    const double sx = double(picture.width()) / target.width();
    const double sy = double(picture.height()) / target.height();
    return QRectF((piece.left() - target.left()) * sx, (piece.top() - target.top()) * sy,
                  piece.width() * sx, piece.height() * sy);
}

PictureView::PictureView(QWidget* parent)
    : QAbstractScrollArea(parent), player_(new AnimationPlayer(this))
{
    connect(player_, &AnimationPlayer::FrameChanged, this, &PictureView::ShowFrame);
    setFocusPolicy(Qt::StrongFocus);
    // UpdateLayout switches the bars from here on; Qt's automatic policy would decide for itself
    // and could disagree with LayoutPicture.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Qt no longer clears the viewport before a paint, so paintEvent has to cover the exposed area
    // itself.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    horizontalScrollBar()->setSingleStep(20);
    verticalScrollBar()->setSingleStep(20);
}

PictureView::~PictureView()
{
    // The pan window's parent is the top-level window, not this view, so it could outlive the view
    // and keep a dangling view_. If that parent deleted it first, the QPointer is null and the
    // delete does nothing.
    delete panWindow_;
}

void PictureView::SetPicture(const PictureValue& picture)
{
    stillPicture_ = true;
    picture_ = picture;
    player_->SetFrames(picture_.FrameDelaysMs.size() == picture_.Pages.size()
                           ? picture_.FrameDelaysMs
                           : QList<int>(),
                       picture_.CurrentPage);
    // ScaledImage compares only sizes, so a stale scaled_ would be drawn for a new picture with
    // the same drawn size.
    display_ = QImage();
    scaled_ = QImage();
    region_ = region_.intersected(QRect(QPoint(0, 0), picture_.Size()));
    UpdateLayout();
    if (magGlass_)
        magGlass_->update();
}

void PictureView::SetStillPictureSetting(bool still)
{
    stillPicture_ = still;
    UpdateAnimation();
}

void PictureView::SetAnimationSwitch(int index, bool on)
{
    if (index != AnimationPlaySwitch && index != AnimationLoopSwitch)
        return;
    animationSwitches_[index] = on;
    UpdateAnimation();
}

bool PictureView::AnimationSwitch(int index) const
{
    return (index == AnimationPlaySwitch || index == AnimationLoopSwitch) &&
           animationSwitches_[index];
}

// Brings the player in line with the settings. Start is called only when nothing plays, so
// changing the loop switch does not restart a running animation.
void PictureView::UpdateAnimation()
{
    player_->SetLooping(animationSwitches_[AnimationLoopSwitch]);
    const bool play = !stillPicture_ && animationSwitches_[AnimationPlaySwitch];
    if (!play)
        player_->Stop();
    else if (!player_->Playing())
        player_->Start();
}

void PictureView::ShowFrame(int frame)
{
    if (frame < 0 || frame >= picture_.Pages.size())
        return;
    const QSize before = picture_.Size();
    picture_.CurrentPage = frame;
    display_ = QImage();
    scaled_ = QImage();
    // Frames of an animated cursor may differ in size.
    if (picture_.Size() != before)
        UpdateLayout();
    viewport()->update();
    if (panWindow_)
        panWindow_->update();
    if (magGlass_)
        magGlass_->update();
}

void PictureView::SetPaintSizeMode(int mode)
{
    mode_ = mode;
    UpdateLayout();
}

void PictureView::SetZoomFactor(int percent)
{
    zoom_ = std::max(percent, 1);
    UpdateLayout();
}

void PictureView::SetBackColor(const QColor& color)
{
    backColor_ = color;
    viewport()->update();
}

QRect PictureView::VisibleContentRect() const
{
    return QRect(QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value()),
                 viewport()->size());
}

void PictureView::ScrollContentTo(QPoint p)
{
    horizontalScrollBar()->setValue(p.x());
    verticalScrollBar()->setValue(p.y());
}

void PictureView::RefreshView()
{
    UpdateLayout();
}

void PictureView::UpdateLayout()
{
    // Switching a bar below can resize the viewport at once, and resizeEvent calls back here. The
    // flag stops that inner call, which would work with half-set policies.
    if (laying_)
        return;
    laying_ = true;
    // The bars' own extent, as the scroll area counts it.
    const int bar = verticalScrollBar()->sizeHint().width();
    // The room without bars: maximumViewportSize() leaves out the bars that
    // are switched on, and the new layout decides about those afresh.
    QSize area = maximumViewportSize();
    // With a horizontal bar of 16 on and a height of 584 reported, the room without it is 600.
    // LayoutPicture takes the bar off itself, so it must not be missing already.
    if (horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOn)
        area.rheight() += horizontalScrollBar()->sizeHint().height();
    if (verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn)
        area.rwidth() += verticalScrollBar()->sizeHint().width();
    layout_ = LayoutPicture(picture_.Size(), area, mode_, zoom_, bar);
    setHorizontalScrollBarPolicy(layout_.HorizontalBar ? Qt::ScrollBarAlwaysOn
                                                       : Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(layout_.VerticalBar ? Qt::ScrollBarAlwaysOn
                                                   : Qt::ScrollBarAlwaysOff);
    const QSize visible(area.width() - (layout_.VerticalBar ? bar : 0),
                        area.height() - (layout_.HorizontalBar ? bar : 0));
    // setRange also pulls the current value into the new range, which keeps the scroll position as
    // far as the new size allows. Content 1000 wide with 784 visible gives a range of 0 to 216.
    horizontalScrollBar()->setRange(0, std::max(0, layout_.Content.width() - visible.width()));
    horizontalScrollBar()->setPageStep(std::max(1, visible.width()));
    verticalScrollBar()->setRange(0, std::max(0, layout_.Content.height() - visible.height()));
    verticalScrollBar()->setPageStep(std::max(1, visible.height()));
    laying_ = false;
    viewport()->update();
    if (panWindow_)
        panWindow_->update();
    emit ViewChanged();
}

// Converts on the first call after display_ was cleared; without a picture the result is a null
// image. The conversion has to keep alpha, since paintEvent asks this image whether the back
// colour must go underneath.
const QImage& PictureView::DisplayImage()
{
    if (display_.isNull() && !picture_.IsNull()) {
        const QImage image = picture_.Image();
        if (image.format() == QImage::Format_RGB32 ||
            image.format() == QImage::Format_ARGB32_Premultiplied)
            display_ = image;
        else
            display_ =
                image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                              : QImage::Format_RGB32);
    }
    return display_;
}

// Holds one size only, so a new zoom or view size makes a new copy at the next paint. The aspect
// ratio is ignored because the layout has fixed the size, and the cache test needs it met exactly.
const QImage& PictureView::ScaledImage(QSize size)
{
    if (scaled_.size() != size)
        scaled_ = DisplayImage().scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return scaled_;
}

void PictureView::paintEvent(QPaintEvent* event)
{
    QPainter painter(viewport());
    const QRect exposed = event->rect();
    const QSize pictureSize = picture_.Size();
    const QRect target = TargetInViewport();
    const QRect piece = target.intersected(exposed);

    // Around the picture, and under it where it is transparent, the back
    // colour shows; nothing of what was painted before may show through.
    if (picture_.IsNull() || DisplayImage().hasAlphaChannel()) {
        painter.fillRect(exposed, backColor_);
    } else {
        const QRegion around = QRegion(exposed).subtracted(piece);
        for (const QRect& r : around)
            painter.fillRect(r, backColor_);
    }

    if (!picture_.IsNull() && !piece.isEmpty()) {
        const QSize drawn = target.size();
        const bool smaller =
            drawn.width() < pictureSize.width() || drawn.height() < pictureSize.height();
        // At full size the pixels are copied one to one. Scrolled 100 to the right, the target
        // starts at x = -100, so viewport x = 0 reads picture x = 100.
        if (drawn == pictureSize) {
            painter.drawImage(piece.topLeft(), DisplayImage(), piece.translated(-target.topLeft()));
        } else if (smaller && qint64(drawn.width()) * drawn.height() <= kMaxScaledCachePixels) {
            // Both display formats take 4 bytes a pixel, so a copy at the limit takes about 160
            // MB. A larger one is not kept and goes through the direct drawing below.
            painter.drawImage(piece.topLeft(), ScaledImage(drawn),
                              piece.translated(-target.topLeft()));
        } else {
            // Enlarged: the pixels under the visible piece, each a block.
            painter.drawImage(QRectF(piece), DisplayImage(),
                              SourceRectFor(piece, target, pictureSize));
        }
    }
    PaintRegion(painter);
    // The painter is closed before the signal so that a receiver can open its own on the viewport;
    // a paint device takes one painter at a time.
    painter.end();
    emit Painted();
}

QRect PictureView::TargetInViewport() const
{
    QRect target = layout_.Target;
    if (mode_ == PaintSize::Normal)
        target.translate(-horizontalScrollBar()->value(), -verticalScrollBar()->value());
    return target;
}

QPointF PictureView::ViewportToPicture(QPointF point) const
{
    const QRect target = TargetInViewport();
    const QSize picture = picture_.Size();
    if (target.isEmpty() || picture.isEmpty())
        return {};
    // The result is not clipped: a point beside the picture gives coordinates below 0 or beyond
    // its size, which SetRegion later cuts off. With a zoom of 200 percent and the target at x =
    // -100, viewport x = 50 gives picture x = 75.
    return QPointF((point.x() - target.left()) * picture.width() / target.width(),
                   (point.y() - target.top()) * picture.height() / target.height());
}

QRectF PictureView::PictureToViewport(const QRectF& rect) const
{
    const QRect target = TargetInViewport();
    const QSize picture = picture_.Size();
    if (target.isEmpty() || picture.isEmpty())
        return {};
    const double sx = double(target.width()) / picture.width();
    const double sy = double(target.height()) / picture.height();
    return QRectF(target.left() + rect.left() * sx, target.top() + rect.top() * sy,
                  rect.width() * sx, rect.height() * sy);
}

void PictureView::PaintRegion(QPainter& painter)
{
    QRectF outline;
    if (drag_.Dragging())
        outline = drag_.DraggedViewportRect();
    else if (HasRegion())
        outline = PictureToViewport(region_);
    else
        return;
    // Dashes in two colours show on any picture.
    painter.setBrush(Qt::NoBrush);
    // Half a pixel inward puts a line of width 1 on the centres of the outermost pixels, so the
    // outline stays inside the rectangle.
    const QRectF line = outline.adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(Qt::white, 1));
    painter.drawRect(line);
    painter.setPen(QPen(Qt::black, 1, Qt::DashLine));
    painter.drawRect(line);
}

// --- The glass and the regions -----------------------------------------------

void PictureView::StartMagGlass(const MagGlassSettings& settings)
{
    StopMagGlass();
    magGlass_ = new MagGlass(this, settings);
    // Without tracking, move events arrive only while a button is held, and the glass would not
    // follow the pointer.
    viewport()->setMouseTracking(true);
    const QPoint pointer = viewport()->mapFromGlobal(QCursor::pos());
    magGlass_->FollowPointer(pointer);
    magGlass_->setVisible(viewport()->rect().contains(pointer));
}

void PictureView::StopMagGlass()
{
    delete magGlass_;
    viewport()->setMouseTracking(false);
}

void PictureView::SetRegionDrawMode(int mode)
{
    regionDrawMode_ = mode;
    if (mode == RegionDrawRectangle)
        viewport()->setCursor(Qt::CrossCursor);
    else
        viewport()->unsetCursor();
}

void PictureView::SetRegion(const QRect& pictureRect)
{
    // A rectangle dragged backwards is turned round before clipping; one wholly off the picture
    // leaves no region.
    region_ = pictureRect.normalized().intersected(QRect(QPoint(0, 0), picture_.Size()));
    viewport()->update();
}

void PictureView::ReleaseRegion()
{
    region_ = QRect();
    viewport()->update();
}

// Works on a copy of the image and replaces the picture only when the fill succeeds. SetPicture
// drops the caches, but it also turns the still-picture setting on, so an animation has to be
// allowed again afterwards.
int PictureView::FillRegion(const QColor& color)
{
    if (picture_.IsNull())
        return ImagingError::InvalidParameter;
    if (!HasRegion())
        return 0;
    QImage image = picture_.Image();
    const int error = ::FillRegion(image, region_, color);
    if (error != 0)
        return error;
    PictureValue filled = picture_;
    filled.SetImage(image);
    SetPicture(filled);
    return 0;
}

void PictureView::mousePressEvent(QMouseEvent* event)
{
    lastPressTime_ = event->timestamp();
    if (event->button() == Qt::LeftButton)
        drag_.Press(event->position().toPoint());
    QAbstractScrollArea::mousePressEvent(event);
}

void PictureView::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    if (magGlass_) {
        magGlass_->show();
        magGlass_->FollowPointer(point);
    }
    // Move() stands first in the condition because it must record the position outside the region
    // mode too; the release needs it to tell a click from a drag.
    if (drag_.Move(point) && regionDrawMode_ == RegionDrawRectangle)
        viewport()->update();
    QAbstractScrollArea::mouseMoveEvent(event);
}

void PictureView::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    // The second release of a double-click fails this test, since mouseDoubleClickEvent does not
    // call Press(); it gives MouseUp but no second Clicked.
    if (event->button() == Qt::LeftButton && drag_.Pressed()) {
        const QRect dragged = drag_.DraggedViewportRect();
        const bool wasDrag = drag_.Release(point);
        if (!wasDrag) {
            emit Clicked();
        } else if (regionDrawMode_ == RegionDrawRectangle) {
            // The corners are pixel edges: the same picture pixels at any zoom.
            const QPointF from = ViewportToPicture(dragged.topLeft());
            // The far edge is the corner plus width and height; QRect's bottomRight() lies one
            // pixel short of it.
            const QPointF to =
                ViewportToPicture(dragged.topLeft() + QPoint(dragged.width(), dragged.height()));
            // Both edges are rounded and the width follows from them, so each edge lands on its
            // nearest pixel border. At 200 percent, unscrolled, a drag from 100 to 300 gives edges
            // 50 and 150 and a width of 100.
            const QPoint first(qRound(from.x()), qRound(from.y()));
            SetRegion(QRect(first, QSize(qRound(to.x()) - first.x(), qRound(to.y()) - first.y())));
        }
    }
    QAbstractScrollArea::mouseReleaseEvent(event);
    emit MouseUp(event->button());
}

bool PictureView::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::Leave && magGlass_)
        magGlass_->hide();
    return QAbstractScrollArea::viewportEvent(event);
}

void PictureView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    UpdateLayout();
}

// The distances are not needed, because TargetInViewport reads the new bar values at the next
// paint.
void PictureView::scrollContentsBy(int, int)
{
    viewport()->update();
    if (panWindow_)
        panWindow_->update();
}

void PictureView::mouseDoubleClickEvent(QMouseEvent* event)
{
    event->accept();
    // The second press of a double-click comes as this event alone; the
    // first one is the view's only when it came here within the interval.
    const quint64 interval = QGuiApplication::styleHints()->mouseDoubleClickInterval();
    // The timestamps are unsigned, so their order is checked before the subtraction, which could
    // otherwise wrap to a huge value. With an interval of 400 ms, a press at 1000 and a
    // double-click at 1300 count as the view's own.
    const bool own = lastPressTime_ && event->timestamp() >= *lastPressTime_ &&
                     event->timestamp() - *lastPressTime_ <= interval;
    lastPressTime_.reset();
    if (own)
        emit DoubleClicked();
}

void PictureView::keyPressEvent(QKeyEvent* event)
{
    emit KeyDown(event->key(), event->modifiers());
    QAbstractScrollArea::keyPressEvent(event);
}

// The window is made on first use and then reused, with the settings applied at each showing.
// hide() raises no close event, so hiding it here does not emit PanWindowClosed.
int PictureView::ShowPanWindow(bool show)
{
    if (!show) {
        if (panWindow_)
            panWindow_->hide();
        return 0;
    }
    if (!panWindow_) {
        panWindow_ = new PanWindow(this, window());
        connect(panWindow_, &PanWindow::Closed, this, &PictureView::PanWindowClosed);
    }
    panWindow_->setWindowTitle(panSettings_.Title);
    panWindow_->setWindowIcon(panSettings_.Icon);
    panWindow_->setGeometry(panSettings_.Left, panSettings_.Top, panSettings_.Width,
                            panSettings_.Height);
    panWindow_->show();
    panWindow_->update();
    return panWindow_->isVisible() ? 0 : ImagingError::GeneralFailure;
}

bool PictureView::PanWindowShown() const
{
    return panWindow_ && panWindow_->isVisible();
}

PanWindow::PanWindow(PictureView* view, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), view_(view)
{
    setObjectName(QStringLiteral("PanWindow"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    setCursor(Qt::OpenHandCursor);
}

QRect PanWindow::PictureRect() const
{
    const QSize picture = view_->Picture().Size();
    if (picture.isEmpty())
        return {};
    const QSize size = picture.scaled(this->size(), Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
    return QRect(QPoint((width() - size.width()) / 2, (height() - size.height()) / 2), size);
}

QRect PanWindow::FrameRect() const
{
    const QRect picture = PictureRect();
    const QRect target = view_->Layout().Target;
    if (picture.isEmpty() || target.isEmpty())
        return {};
    QRect visible = target;
    if (view_->PaintSizeMode() == PaintSize::Normal)
        visible = view_->VisibleContentRect().intersected(target);
    const double sx = double(picture.width()) / target.width();
    const double sy = double(picture.height()) / target.height();
    const int left = picture.left() + qRound((visible.left() - target.left()) * sx);
    const int top = picture.top() + qRound((visible.top() - target.top()) * sy);
    // right() is the last pixel inside, so 1 is added to scale the outer edge and taken off again
    // at the end. With a target 800 wide, a thumbnail 100 wide at x = 0 and pixels 200 to 599
    // visible, the frame covers 25 to 74.
    const int right = picture.left() + qRound((visible.right() + 1 - target.left()) * sx);
    const int bottom = picture.top() + qRound((visible.bottom() + 1 - target.top()) * sy);
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

void PanWindow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), view_->BackColor());
    const QRect picture = PictureRect();
    if (picture.isEmpty())
        return;
    const QImage image = view_->Picture().Image();
    // cacheKey() changes when the image's contents do, so a repaint with the same key and size
    // reuses the smoothly scaled copy.
    if (thumb_.size() != picture.size() || thumbKey_ != image.cacheKey()) {
        thumb_ = image.scaled(picture.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        thumbKey_ = image.cacheKey();
    }
    painter.drawImage(picture.topLeft(), thumb_);
    painter.setPen(QPen(view_->PanWindowSetup().FrameColor, 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(FrameRect().adjusted(1, 1, -1, -1));
}

// Puts the chosen point in the middle of the view: with a target 800 wide, a thumbnail 100 wide at
// x = 0 and 300 pixels visible, a click at x = 50 means content x = 400 and scrolls to 250. The
// bars clamp the result near the borders, and in Stretch and Fit their ranges are zero, so nothing
// moves.
void PanWindow::MoveViewTo(QPoint point)
{
    const QRect picture = PictureRect();
    const QRect target = view_->Layout().Target;
    if (picture.isEmpty() || target.isEmpty())
        return;
    const double sx = double(target.width()) / picture.width();
    const double sy = double(target.height()) / picture.height();
    const QSize visible = view_->viewport()->size();
    const QPoint centre(qRound((point.x() - picture.left()) * sx),
                        qRound((point.y() - picture.top()) * sy));
    view_->ScrollContentTo(centre - QPoint(visible.width() / 2, visible.height() / 2));
    update();
}

void PanWindow::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        MoveViewTo(event->position().toPoint());
}

void PanWindow::mouseMoveEvent(QMouseEvent* event)
{
    if (event->buttons() & Qt::LeftButton)
        MoveViewTo(event->position().toPoint());
}

// Closing only hides the window, as it is not set to delete itself, so ShowPanWindow can show it
// again.
void PanWindow::closeEvent(QCloseEvent* event)
{
    event->accept();
    emit Closed();
}
