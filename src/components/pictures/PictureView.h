#pragma once

#include <QAbstractScrollArea>
#include <QColor>
#include <QIcon>
#include <QImage>
#include <QPointer>
#include <QRect>
#include <QSize>

#include "components/pictures/ImagingEngine.h"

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
    // (within the new size).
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

    // The magnifying glass of the view; StopMagGlass ends it.
    bool MagGlassActive() const { return magGlass_; }
    void StopMagGlass() { magGlass_ = false; }

    // The pan window: settings apply the next time it is shown. Showing
    // returns 0, or an error code when it cannot be shown.
    PanWindowSettings& PanWindowSetup() { return panSettings_; }
    int ShowPanWindow(bool show);
    bool PanWindowShown() const;
    PanWindow* PanWindowWidget() const { return panWindow_; }

    // Lays the picture out again for the view's current size.
    void RefreshView();

signals:
    void DoubleClicked();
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
    void keyPressEvent(QKeyEvent* event) override;

private:
    void UpdateLayout();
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
    bool magGlass_ = false;
    bool laying_ = false;
    PanWindowSettings panSettings_;
    QPointer<PanWindow> panWindow_;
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
