/*
 * Checks how a picture is laid out, painted, scrolled and panned, mostly by comparing rectangles
 * and reading pixels back from the painted view. The layout arithmetic is tested on its own
 * through LayoutPicture, while the other tests share a fixture that holds a shown view.
 * PositionPicture encodes the position in the colour, so ShownAt can tell which part of the
 * picture landed at a given view point. Input events are delivered synchronously, so their effect
 * can be checked on the next line. A QApplication must exist before the fixture is built, because
 * the fixture holds a widget.
 */
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <gtest/gtest.h>

#include "components/pictures/PictureView.h"

namespace {

// Every pixel tells its position: red is x, green is y (in steps of 8).
QImage PositionPicture(int width, int height)
{
    // The colour changes once every 8 pixels and wraps after 2048, so x = 1000 gives red 125. Blue
    // stays at 200, which tells the picture from the fixture's back colour, whose blue is 30.
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb((x / 8) % 256, (y / 8) % 256, 200));
    return image;
}

// Grabbing renders the viewport anew, so no wait for a pending paint is needed. The point is read
// in image pixels, which equal view coordinates at a device pixel ratio of 1.
QColor ShownAt(PictureView& view, QPoint p)
{
    return view.viewport()->grab().toImage().pixelColor(p);
}

void SendMouse(QWidget* widget, QEvent::Type type, QPoint at, quint64 timestamp = 0)
{
    // The buttons argument is the state after the event, so a release reports none held, while a
    // move still reports the left button as a drag does.
    QMouseEvent event(type, QPointF(at), widget->mapToGlobal(QPointF(at)), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                      Qt::NoModifier);
    event.setTimestamp(timestamp);
    QApplication::sendEvent(widget, &event);
}

} // namespace

// Worked numbers for the less plain rows: with a picture of 500 by 295, the horizontal bar leaves
// 300 - 15 = 285 rows, fewer than 295, so a vertical bar follows. Zoom 5 turns 50 rows into 2.5,
// rounded to 3, and zoom 1 turns 10 into 0.1, which is kept at 1. Fitting 800 by 400 halves it to
// 400 by 200 and leaves (300 - 200) / 2 = 50 above. Stretch fills the area even though its row
// asks for zoom 300.
TEST(PictureLayoutTest, TargetRectangleOfEachMode)
{
    const int bar = 15;
    struct Case
    {
        const char* what;
        QSize picture, area;
        int mode, zoom;
        QRect target;
        bool horizontal, vertical;
    } const cases[] = {
        {"normal, fits",
         {100, 50},
         {400, 300},
         PaintSize::Normal,
         100,
         {0, 0, 100, 50},
         false,
         false},
        {"normal, larger",
         {800, 600},
         {400, 300},
         PaintSize::Normal,
         100,
         {0, 0, 800, 600},
         true,
         true},
        {"normal, wider only",
         {500, 100},
         {400, 300},
         PaintSize::Normal,
         100,
         {0, 0, 500, 100},
         true,
         false},
        // Fits in height only while no horizontal bar takes room.
        {"normal, bar makes bar",
         {500, 295},
         {400, 300},
         PaintSize::Normal,
         100,
         {0, 0, 500, 295},
         true,
         true},
        {"zoom 200", {100, 50}, {400, 300}, PaintSize::Normal, 200, {0, 0, 200, 100}, false, false},
        {"zoom 5", {100, 50}, {400, 300}, PaintSize::Normal, 5, {0, 0, 5, 3}, false, false},
        {"zoom 1, tiny", {10, 10}, {400, 300}, PaintSize::Normal, 1, {0, 0, 1, 1}, false, false},
        {"stretch",
         {800, 100},
         {400, 300},
         PaintSize::Stretch,
         300,
         {0, 0, 400, 300},
         false,
         false},
        {"fit, wide", {800, 400}, {400, 300}, PaintSize::Fit, 100, {0, 50, 400, 200}, false, false},
        {"fit, tall",
         {100, 300},
         {400, 300},
         PaintSize::Fit,
         100,
         {150, 0, 100, 300},
         false,
         false},
        {"fit enlarges",
         {100, 50},
         {400, 300},
         PaintSize::Fit,
         100,
         {0, 50, 400, 200},
         false,
         false},
        {"no picture", {}, {400, 300}, PaintSize::Fit, 100, {}, false, false},
    };
    for (const Case& c : cases) {
        const PictureLayout layout = LayoutPicture(c.picture, c.area, c.mode, c.zoom, bar);
        EXPECT_EQ(layout.Target, c.target) << c.what;
        EXPECT_EQ(layout.HorizontalBar, c.horizontal) << c.what;
        EXPECT_EQ(layout.VerticalBar, c.vertical) << c.what;
    }
}

class PictureViewTest : public ::testing::Test
{
protected:
    // The back colour is one that PositionPicture cannot produce, as its blue differs. Tests ask
    // the viewport for its size instead of assuming 400 by 300, since scroll bars and a frame take
    // room from it.
    void SetUp() override
    {
        view_.resize(400, 300);
        view_.SetBackColor(QColor(10, 20, 30));
        view_.show();
    }

    PictureView view_;
};

TEST_F(PictureViewTest, NormalViewScrollsAndDrawsTheVisiblePart)
{
    view_.SetPicture(PictureValue::FromImage(PositionPicture(2000, 1500)));
    EXPECT_TRUE(view_.horizontalScrollBar()->isVisibleTo(&view_));
    // The largest scroll position is the content less what is visible, so at the maximum the last
    // column touches the right edge.
    EXPECT_EQ(view_.horizontalScrollBar()->maximum(), 2000 - view_.viewport()->width());
    EXPECT_EQ(view_.verticalScrollBar()->maximum(), 1500 - view_.viewport()->height());
    EXPECT_EQ(ShownAt(view_, {0, 0}), QColor(0, 0, 200));

    view_.ScrollContentTo({1000, 800});
    // Content point (1000, 800) is now at the view's origin, so the expected colour is (125, 100,
    // 200).
    EXPECT_EQ(ShownAt(view_, {0, 0}), QColor(1000 / 8 % 256, 800 / 8, 200));
    EXPECT_EQ(view_.VisibleContentRect().topLeft(), QPoint(1000, 800));

    // A picture that fits has no bars and the back colour beyond it.
    view_.SetPicture(PictureValue::FromImage(PositionPicture(100, 50)));
    EXPECT_FALSE(view_.horizontalScrollBar()->isVisibleTo(&view_));
    EXPECT_EQ(ShownAt(view_, {50, 20}), QColor(50 / 8, 20 / 8, 200));
    EXPECT_EQ(ShownAt(view_, {300, 200}), QColor(10, 20, 30));
}

TEST_F(PictureViewTest, ZoomEnlargesPixelsAndFitCentresWithProportionsKept)
{
    view_.SetPicture(PictureValue::FromImage(PositionPicture(64, 64)));
    view_.SetZoomFactor(400);
    // Picture pixel (8, 8) now covers view pixels 32 to 35.
    EXPECT_EQ(ShownAt(view_, {33, 33}), QColor(1, 1, 200));
    EXPECT_EQ(view_.Layout().Target.size(), QSize(256, 256));

    view_.SetPaintSizeMode(PaintSize::Fit);
    // The view is wider than it is high, so the height limits a square picture and bands of back
    // colour remain at the left and right. Stretch, tested below, must cover the same point (2, 2)
    // with picture pixels.
    const QRect target = view_.Layout().Target;
    EXPECT_EQ(target.height(), view_.viewport()->height());
    EXPECT_EQ(target.width(), target.height());
    EXPECT_EQ(ShownAt(view_, {2, 2}), QColor(10, 20, 30)); // left band
    EXPECT_EQ(ShownAt(view_, target.center()).blue(), 200);

    view_.SetPaintSizeMode(PaintSize::Stretch);
    EXPECT_EQ(view_.Layout().Target, QRect(QPoint(0, 0), view_.viewport()->size()));
    EXPECT_EQ(ShownAt(view_, {2, 2}).blue(), 200);
}

TEST_F(PictureViewTest, TransparentPixelsShowTheBackColourNotWhatWasThere)
{
    // A large opaque picture first, so the view's surface holds its pixels.
    QImage opaque(400, 300, QImage::Format_RGB32);
    opaque.fill(QColor(250, 250, 0));
    view_.SetPicture(PictureValue::FromImage(opaque));
    view_.viewport()->repaint();

    // Then a picture whose left half is clear and right half half-covered.
    QImage clear(200, 100, QImage::Format_ARGB32);
    clear.fill(Qt::transparent);
    // Alpha 128 is about half, so white over the back colour should come out near the mean of the
    // two.
    for (int y = 0; y < 100; ++y)
        for (int x = 100; x < 200; ++x)
            clear.setPixelColor(x, y, QColor(255, 255, 255, 128));
    view_.SetPicture(PictureValue::FromImage(clear));
    for (int mode : {PaintSize::Normal, PaintSize::Fit, PaintSize::Stretch}) {
        view_.SetPaintSizeMode(mode);
        const QRect target = view_.Layout().Target;
        const QImage shown = view_.viewport()->grab().toImage();
        // A quarter and three quarters of the width fall in the middle of the clear and the
        // half-covered part at any scale, away from the seam, where scaling may mix the two.
        const QPoint clearPart = target.topLeft() + QPoint(target.width() / 4, target.height() / 2);
        const QPoint halfPart =
            target.topLeft() + QPoint(target.width() * 3 / 4, target.height() / 2);
        EXPECT_EQ(shown.pixelColor(clearPart), QColor(10, 20, 30)) << mode;
        const QColor half = shown.pixelColor(halfPart);
        // The means are 132 for red and 142 for blue; the margin of 3 allows for rounding in the
        // blend.
        EXPECT_NEAR(half.red(), (10 + 255) / 2, 3) << mode;
        EXPECT_NEAR(half.blue(), (30 + 255) / 2, 3) << mode;
    }
}

TEST_F(PictureViewTest, FitCentresInTheWholeViewAfterAScrolledNormalView)
{
    // Large in the normal view: both bars. Then fit: no bars, and the
    // picture centred in the whole of the view.
    view_.SetPicture(PictureValue::FromImage(PositionPicture(2000, 1000)));
    ASSERT_TRUE(view_.horizontalScrollBar()->isVisibleTo(&view_));
    view_.SetPaintSizeMode(PaintSize::Fit);
    EXPECT_FALSE(view_.horizontalScrollBar()->isVisibleTo(&view_));
    EXPECT_FALSE(view_.verticalScrollBar()->isVisibleTo(&view_));
    const QSize inside = view_.viewport()->size();
    // The maximum viewport size is the one without scroll bars, so equality proves that the room
    // they took has been given back.
    EXPECT_EQ(inside, view_.maximumViewportSize());
    const QRect target = view_.Layout().Target;
    EXPECT_EQ(target.width(), inside.width());
    // QRect::bottom() is top + height - 1, hence the extra 1 in the space below the picture. An
    // odd number of spare rows cannot be split evenly, so the two bands may differ by one.
    EXPECT_NEAR(target.top(), inside.height() - target.bottom() - 1, 1);
    // Near the right edge, where a layout still reckoning with the vertical bar would leave back
    // colour.
    EXPECT_EQ(ShownAt(view_, {inside.width() - 2, inside.height() / 2}).blue(), 200);

    // And the same from a view created large before it was shown.
    PictureView other;
    other.SetPicture(PictureValue::FromImage(PositionPicture(3000, 2000)));
    other.resize(500, 300);
    other.show();
    other.SetPaintSizeMode(PaintSize::Fit);
    const QRect fitted = other.Layout().Target;
    EXPECT_EQ(fitted.height(), other.viewport()->height());
    EXPECT_NEAR(fitted.left(), other.viewport()->width() - fitted.right() - 1, 1);
}

TEST_F(PictureViewTest, PanWindowMovesTheViewAtEveryZoom)
{
    view_.SetPicture(PictureValue::FromImage(PositionPicture(4000, 3000)));
    view_.PanWindowSetup().Title = QStringLiteral("Pan Window");
    ASSERT_EQ(view_.ShowPanWindow(true), 0);
    PanWindow* window = view_.PanWindowWidget();
    // Even at 12 percent the content is 480 by 360, larger than the view, so there is something to
    // pan at each of these zooms.
    for (int zoom : {100, 50, 25, 12}) {
        view_.SetZoomFactor(zoom);
        // The drag of the previous round left the view at the far corner; without this the frame
        // could not move further right.
        view_.ScrollContentTo({0, 0});
        const QRect picture = window->PictureRect();
        const QRect before = window->FrameRect();
        // Press inside the frame and drag it to the lower right corner.
        SendMouse(window, QEvent::MouseButtonPress, before.center());
        // Putting the frame's centre this close to the corner asks for a position past the end, so
        // the view has to stop exactly at the last column and row.
        SendMouse(window, QEvent::MouseMove, picture.bottomRight() - QPoint(2, 2));
        SendMouse(window, QEvent::MouseButtonRelease, picture.bottomRight() - QPoint(2, 2));
        const QRect visible = view_.VisibleContentRect();
        const QSize content = view_.Layout().Target.size();
        EXPECT_EQ(visible.right(), content.width() - 1) << zoom;
        EXPECT_EQ(visible.bottom(), content.height() - 1) << zoom;
        EXPECT_GT(window->FrameRect().left(), before.left()) << zoom;
    }
}

TEST_F(PictureViewTest, PanWindowShowsTheVisibleFrameAndMovesTheView)
{
    view_.SetPicture(PictureValue::FromImage(PositionPicture(2000, 1000)));
    // A reference to the view's own settings, filled in before the window is shown so that the
    // title is there when it is checked.
    PanWindowSettings& pan = view_.PanWindowSetup();
    pan.Left = 110;
    pan.Top = 120;
    pan.Title = QStringLiteral("Pan Window");
    EXPECT_EQ(view_.ShowPanWindow(true), 0);
    ASSERT_TRUE(view_.PanWindowShown());
    PanWindow* window = view_.PanWindowWidget();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Pan Window"));
    EXPECT_EQ(window->size(), QSize(150, 200));

    // 2000 by 1000 in 150 by 200: 150 by 75, so the frame is a small part.
    const QRect picture = window->PictureRect();
    EXPECT_EQ(picture.size(), QSize(150, 75));
    const QRect frame = window->FrameRect();
    EXPECT_EQ(frame.topLeft(), picture.topLeft());
    // The scale is 150 / 2000 = 0.075, so a view about 400 wide gives a frame about 30 wide.
    EXPECT_LT(frame.width(), 40);

    // A click outside the frame, without a drag, centres the view on that point. One pixel here
    // stands for about 13 content pixels, which is why the checks below allow 20.
    SendMouse(window, QEvent::MouseButtonPress, picture.center());
    SendMouse(window, QEvent::MouseButtonRelease, picture.center());
    const QRect visible = view_.VisibleContentRect();
    EXPECT_NEAR(visible.center().x(), 1000, 20);
    EXPECT_NEAR(visible.center().y(), 500, 20);

    int closed = 0;
    QObject::connect(&view_, &PictureView::PanWindowClosed, [&] { ++closed; });
    window->close();
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(view_.PanWindowShown());

    // Showing must work again after the user has closed the window.
    EXPECT_EQ(view_.ShowPanWindow(true), 0);
    EXPECT_EQ(view_.ShowPanWindow(false), 0);
    EXPECT_FALSE(view_.PanWindowShown());
    EXPECT_EQ(closed, 1); // hiding is not the user closing it
}

TEST_F(PictureViewTest, ReportsPaintsDoubleClicksAndKeys)
{
    view_.SetPicture(PictureValue::FromImage(PositionPicture(50, 50)));
    int painted = 0;
    QObject::connect(&view_, &PictureView::Painted, [&] { ++painted; });
    // The image is thrown away; the grab is there to force a paint. The number of paints is not
    // fixed, so the check asks for at least one.
    view_.viewport()->grab();
    EXPECT_GE(painted, 1);

    // A double-click comes as a press and release, then the second press
    // as the double-click event.
    int doubleClicked = 0;
    QObject::connect(&view_, &PictureView::DoubleClicked, [&] { ++doubleClicked; });
    // Times are in milliseconds, and each release comes 50 after its press. They are passed in so
    // that the result does not depend on how fast the test runs.
    const auto doubleClick = [&](quint64 firstPress, quint64 secondPress) {
        SendMouse(view_.viewport(), QEvent::MouseButtonPress, {10, 10}, firstPress);
        SendMouse(view_.viewport(), QEvent::MouseButtonRelease, {10, 10}, firstPress + 50);
        SendMouse(view_.viewport(), QEvent::MouseButtonDblClick, {10, 10}, secondPress);
        SendMouse(view_.viewport(), QEvent::MouseButtonRelease, {10, 10}, secondPress + 50);
    };
    doubleClick(1000, 1150);
    EXPECT_EQ(doubleClicked, 1);
    // One whose first click went to another widget (that brought this view
    // up) is not the view's, however long ago the view's last press was.
    SendMouse(view_.viewport(), QEvent::MouseButtonDblClick, {10, 10}, 1300);
    EXPECT_EQ(doubleClicked, 1);
    SendMouse(view_.viewport(), QEvent::MouseButtonPress, {10, 10}, 20000);
    SendMouse(view_.viewport(), QEvent::MouseButtonRelease, {10, 10}, 20050);
    // Here the view did get a first click, but 40000 milliseconds earlier, too long ago to belong
    // to this one. The pair sent next shows that a refused double-click does not spoil a later
    // one.
    SendMouse(view_.viewport(), QEvent::MouseButtonDblClick, {10, 10}, 60000);
    EXPECT_EQ(doubleClicked, 1);
    doubleClick(70000, 70200);
    EXPECT_EQ(doubleClicked, 2);

    QList<std::pair<int, Qt::KeyboardModifiers>> keys;
    QObject::connect(&view_, &PictureView::KeyDown, [&](int key, Qt::KeyboardModifiers modifiers) {
        keys.append({key, modifiers});
    });
    QKeyEvent plus(QEvent::KeyPress, Qt::Key_Plus, Qt::KeypadModifier, QStringLiteral("+"));
    QApplication::sendEvent(&view_, &plus);
    // Stops the test here if no key arrived, since keys[0] would then be out of range.
    ASSERT_EQ(keys.size(), 1);
    EXPECT_EQ(keys[0].first, int(Qt::Key_Plus));
    EXPECT_TRUE(keys[0].second & Qt::KeypadModifier);
}
