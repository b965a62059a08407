// The Find tab's thumbnails in the composed window: a click on one opens
// its picture on the Pictures tab, so the second click of a double-click
// lands on the picture view that the first one brought up.

#include <QApplication>
#include <QDir>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

#include "MainWindowStart.h"
#include "components/files/ThumbnailView.h"
#include "components/pictures/PictureView.h"
#include "components/window/TabStrip.h"
#include "finding/FindingPart.h"
#include "frame/CommandDispatcher.h"
#include "frame/Skarnel1.h"
#include "shared/SharedState.h"
#include "shared/TabIndex.h"
#include "support/EventLoopHelpers.h"

namespace {

// A double-click of the left button at `at` in target, as the window
// system delivers it: two presses close in time at one place. The second
// press waits until the first click's work is done (opened), as a user's
// second click comes after the program has answered the first.
void DoubleClick(QWidget* target, QPoint at, const std::function<bool()>& opened)
{
    QWindow* handle = target->window()->windowHandle();
    ASSERT_TRUE(handle);
    const QPointF global = target->mapToGlobal(QPointF(at));
    const QPointF local = handle->mapFromGlobal(global);
    // Well past any earlier click, which must not pair with this one.
    const int start = QTest::lastMouseTimestamp + 5000;
    const auto send = [&](QEvent::Type type, Qt::MouseButtons held, int time) {
        qt_handleMouseEvent(handle, local, global, held, Qt::LeftButton, type, Qt::NoModifier,
                            time);
    };
    send(QEvent::MouseButtonPress, Qt::LeftButton, start);
    send(QEvent::MouseButtonRelease, Qt::NoButton, start + 40);
    ASSERT_TRUE(WaitFor(opened));
    send(QEvent::MouseButtonPress, Qt::LeftButton, start + 120);
    send(QEvent::MouseButtonRelease, Qt::NoButton, start + 160);
    QTest::lastMouseTimestamp = start + 5000;
    QCoreApplication::processEvents();
}

} // namespace

// Each picture opened from the thumbnails shows as the view's mode says
// (normal), the first as the next: the double-click that opens a picture
// is not the picture view's own double-click, which switches to stretch.
TEST(Skarnel1ThumbnailsTest, ADoubleClickedThumbnailOpensItsPictureWithoutStretchingIt)
{
    QTemporaryDir programDir, dataDir, files;
    const QString start =
        SavePlainPicture(files.path(), QStringLiteral("a-start.png"), {200, 150}, Qt::white);
    const QString first =
        SavePlainPicture(files.path(), QStringLiteral("b-first.png"), {200, 150}, Qt::red);
    const QString second =
        SavePlainPicture(files.path(), QStringLiteral("c-second.png"), {200, 150}, Qt::blue);
    ASSERT_FALSE(start.isEmpty() || first.isEmpty() || second.isEmpty());
    ScriptedMessages messages;
    Skarnel1 window({start}, {programDir.path(), dataDir.path()});
    StartMainWindow(window);
    window.resize(1000, 700);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    auto* view = window.findChild<PictureView*>(QStringLiteral("Image1"));
    ASSERT_TRUE(view);
    ASSERT_EQ(view->PaintSizeMode(), PaintSize::Normal);

    FindingPart& finding = window.Finding();
    ThumbnailView* thumbnails = finding.ImagList1;
    window.TabStrip1->Select(FindTab);
    window.Dispatcher().ToolBarComp1_ToolClick(QStringLiteral("ID_ThumbNails"));
    ASSERT_TRUE(WaitFor([&] {
        return thumbnails->isVisible() && thumbnails->Count() == 3 &&
               !finding.ThumbnailBuildRunning();
    }));

    for (const QString& path : {first, second}) {
        SCOPED_TRACE(path.toStdString());
        int row = -1;
        for (int i = 0; i < thumbnails->Count(); ++i)
            if (thumbnails->ItemData(i) == path)
                row = i;
        ASSERT_GE(row, 0);
        const QModelIndex item = thumbnails->model()->index(row, 0);
        ASSERT_TRUE(WaitFor([&] { return thumbnails->visualRect(item).isValid(); }));
        const QPoint at = thumbnails->visualRect(item).center();
        QWidget* surface = thumbnails->viewport();
        DoubleClick(surface, at, [&] {
            return State().LoadedPictureFile == path &&
                   window.TabStrip1->SelectedIndex() == PicturesTab && view->isVisible();
        });
        // The second click came down on the picture view.
        ASSERT_EQ(QApplication::widgetAt(surface->mapToGlobal(at)), view->viewport());
        EXPECT_EQ(view->PaintSizeMode(), PaintSize::Normal);

        window.TabStrip1->Select(FindTab);
        ASSERT_TRUE(WaitFor([&] { return thumbnails->isVisible(); }));
    }

    // A double-click on the picture itself still stretches it.
    window.TabStrip1->Select(PicturesTab);
    ASSERT_TRUE(WaitFor([&] { return view->isVisible(); }));
    DoubleClick(view->viewport(), view->viewport()->rect().center(), [] { return true; });
    EXPECT_EQ(view->PaintSizeMode(), PaintSize::Stretch);
}
