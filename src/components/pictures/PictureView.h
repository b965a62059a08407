#pragma once

#include <QAbstractScrollArea>
#include <QColor>
#include <QIcon>
#include <QImage>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <optional>

#include "components/pictures/AnimationPlayer.h"
#include "components/pictures/ImagingEngine.h"
#include "components/pictures/PictureViewTools.h"

// The picture control: shows one picture in a display mode, with scroll
// bars when it is larger than the view, and an optional pan window. It
// draws only the part of the picture that is visible, so a large picture
// zoomed in costs no more than the window it fills.

// Paint size modes.
namespace PaintSize {
constexpr int Normal = 0;  // the picture's own size times the zoom, from the top left
constexpr int Stretch = 1; // the whole view, proportions not kept
constexpr int Fit = 3;     // as large as the view allows, proportions kept, centred
} // namespace PaintSize

// Where a picture goes in a view; a pure function of the sizes.
struct PictureLayout
{
    QRect Target;  // the whole picture as drawn, in content coordinates
    QSize Content; // size of the scrollable content
    bool HorizontalBar = false;
    bool VerticalBar = false;
};

// area: the view's inside without scroll bars; barExtent: the room a scroll
// bar takes when it is shown. The zoom counts only in the normal mode.
PictureLayout LayoutPicture(QSize picture, QSize area, int paintSizeMode, int zoomPercent,
                            int barExtent);

// The part of the picture's pixels that a rectangle of the drawn target
// covers (both rectangles in the same coordinates as target).
QRectF SourceRectFor(const QRect& piece, const QRect& target, QSize picture);

class PanWindow;

// Settings of the pan window, in screen pixels.
struct PanWindowSettings
{
    int Left = 0;
    int Top = 0;
    int Width = 150;
    int Height = 200;
    QIcon Icon;
    QString Title;
    QColor FrameColor = Qt::red;
};

class PictureView : public QAbstractScrollArea
{
    Q_OBJECT

public:
    explicit PictureView(QWidget* parent = nullptr);
    ~PictureView() override;

    // The bitmap shown. Setting it keeps the mode, zoom and scroll position
    // (within the new size); a picture set is still until the animation
    // settings let it move (an animation playing stops).
    void SetPicture(const PictureValue& picture);
    const PictureValue& Picture() const { return picture_; }
    void ClearPicture() { SetPicture(PictureValue()); }
    bool HasPicture() const { return !picture_.IsNull(); }

    void SetPaintSizeMode(int mode);
    int PaintSizeMode() const { return mode_; }
    // Percent, 1 and up.
    void SetZoomFactor(int percent);
    int ZoomFactor() const { return zoom_; }

    void SetBackColor(const QColor& color);
    QColor BackColor() const { return backColor_; }
    void SetForeColor(const QColor& color) { foreColor_ = color; }
    QColor ForeColor() const { return foreColor_; }

    // The current layout and the visible part of the content.
    PictureLayout Layout() const { return layout_; }
    QRect VisibleContentRect() const;
    // Scrolls so that content point p is at the top left of the view.
    void ScrollContentTo(QPoint p);

    // The view's own mouse handling; off while the glass or the region
    // drawing has the mouse.
    void SetViewMouseSetting(bool on) { viewMouse_ = on; }
    bool ViewMouseSetting() const { return viewMouse_; }

    // The magnifying glass; StopMagGlass ends it.
    void StartMagGlass(const MagGlassSettings& settings);
    void StopMagGlass();
    bool MagGlassActive() const { return magGlass_ != nullptr; }
    MagGlass* MagGlassWidget() const { return magGlass_; }

    // Region drawing: mode 3 lets the user drag a rectangle under a cross
    // pointer, 0 ends that. The region is in picture pixels and lies on the
    // picture; it goes with ReleaseRegion or a picture it does not fit.
    static constexpr int RegionDrawRectangle = 3;
    void SetRegionDrawMode(int mode);
    int RegionDrawMode() const { return regionDrawMode_; }
    bool HasRegion() const { return !region_.isEmpty(); }
    QRect Region() const { return region_; }
    int RegionWidth() const { return region_.width(); }
    int RegionHeight() const { return region_.height(); }
    void SetRegion(const QRect& pictureRect);
    void ReleaseRegion();
    // Fills the region with the colour; without a region nothing changes.
    // 0 or an ImagingError code.
    int FillRegion(const QColor& color);

    // Where a viewport point lies on the picture, in picture pixels, and
    // the reverse for a rectangle of picture pixels.
    QPointF ViewportToPicture(QPointF point) const;
    QRectF PictureToViewport(const QRectF& rect) const;

    // The pan window: settings apply the next time it is shown. Showing
    // returns 0, or an error code when it cannot be shown.
    PanWindowSettings& PanWindowSetup() { return panSettings_; }
    int ShowPanWindow(bool show);
    bool PanWindowShown() const;
    PanWindow* PanWindowWidget() const { return panWindow_; }

    // Lays the picture out again for the view's current size.
    void RefreshView();

    // Animation: a picture whose pages have delays (PictureValue's
    // FrameDelaysMs) plays while the still-picture setting is off and
    // switch 0 is on; switch 1 makes it loop. SetPicture sets the
    // still-picture setting.
    void SetStillPictureSetting(bool still);
    bool StillPictureSetting() const { return stillPicture_; }
    static constexpr int AnimationPlaySwitch = 0;
    static constexpr int AnimationLoopSwitch = 1;
    void SetAnimationSwitch(int index, bool on);
    bool AnimationSwitch(int index) const;
    bool Animating() const { return player_->Playing(); }
    AnimationPlayer* Animation() const { return player_; }

signals:
    // A double-click whose first click came down on the view too: one
    // that began on another widget (a click there that brought this view
    // up) is not the view's.
    void DoubleClicked();
    // A press and release of the left button without a drag.
    void Clicked();
    // Every release of a mouse button over the view.
    void MouseUp(Qt::MouseButton button);
    void KeyDown(int key, Qt::KeyboardModifiers modifiers);
    // After every paint of the view (the paint notification).
    void Painted();
    // The user closed the pan window with its own close button.
    void PanWindowClosed();
    void ViewChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    friend class MagGlass;
    void UpdateLayout();
    void UpdateAnimation();
    void ShowFrame(int frame);
    void PaintRegion(QPainter& painter);
    QRect TargetInViewport() const;
    const QImage& DisplayImage();
    const QImage& ScaledImage(QSize size);

    PictureValue picture_;
    QImage display_; // the picture in a format that paints fast
    QImage scaled_;  // the picture at the drawn size, when that is smaller
    int mode_ = PaintSize::Normal;
    int zoom_ = 100;
    QColor backColor_ = Qt::white;
    QColor foreColor_ = Qt::black;
    PictureLayout layout_;
    QPointer<MagGlass> magGlass_;
    bool viewMouse_ = true;
    int regionDrawMode_ = 0;
    QRect region_;
    RegionDrag drag_;
    std::optional<quint64> lastPressTime_; // of the last press on the view
    bool laying_ = false;
    PanWindowSettings panSettings_;
    QPointer<PanWindow> panWindow_;
    AnimationPlayer* player_;
    bool stillPicture_ = true;
    bool animationSwitches_[2] = {false, false};
};

// A small window that shows the whole picture with a frame around the part
// the view shows; dragging inside it moves the view.
class PanWindow : public QWidget
{
    Q_OBJECT

public:
    PanWindow(PictureView* view, QWidget* parent);

    // The frame, in the window's coordinates.
    QRect FrameRect() const;
    QRect PictureRect() const;

signals:
    void Closed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void MoveViewTo(QPoint point);

    PictureView* view_;
    QImage thumb_;
    qint64 thumbKey_ = 0;
};
