// The main window's picture tools reach the Pictures tab: the magnify tool
// starts the glass and the right button ends it and unticks the tool; the
// red-eye tool fills the region drawn on the picture.

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "MainWindowStart.h"
#include "components/pictures/PictureView.h"
#include "components/window/Toolbar.h"
#include "fakes/ScriptedColorDialogs.h"
#include "fakes/ScriptedMessages.h"
#include "frame/CommandDispatcher.h"
#include "frame/Skarnel1.h"
#include "shared/SharedState.h"

namespace {

// Loads an all-white picture into a main window, runs two tools through the dispatcher and drives
// the picture view with made-up mouse events, then reads the outcome from the view, the toolbar
// and the shared state. QApplication::sendEvent returns only once the event is handled, so the
// checks follow each step without waiting. The magnifier is started and ended before the red-eye
// tool takes over the mouse.
void SendMouse(QWidget* target, QEvent::Type type, QPoint at, Qt::MouseButton button,
               Qt::MouseButtons held)
{
    // button is the one that changed and held is what stays down afterwards: a release passes its
    // button with NoButton held, a drag's move passes NoButton with LeftButton held.
    QMouseEvent event(type, QPointF(at), target->mapToGlobal(QPointF(at)), button, held,
                      Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

} // namespace

TEST(Skarnel1PictureToolsTest, MagnifyAndRedEyeFromTheToolbar)
{
    QTemporaryDir programDir, dataDir, files;
    const QString picture =
        SavePlainPicture(files.path(), QStringLiteral("eye.png"), QSize(120, 90), Qt::white);
    ASSERT_FALSE(picture.isEmpty());
    ScriptedMessages messages;
    ScriptedColorDialogs colors;
    {
        Skarnel1 window({picture}, {programDir.path(), dataDir.path()});
        StartMainWindow(window);
        auto* view = window.findChild<PictureView*>(QStringLiteral("Image1"));
        ASSERT_TRUE(view && view->HasPicture());
        for (const char* id : {"ID_ViewMagnify", "ID_mnuRemoveRed-Eye", "ID_mnuBrightness",
                               "ID_mnuContrast", "ID_Resize"})
            EXPECT_TRUE(window.ToolBarComp1->Enabled(QString::fromLatin1(id))) << id;

        // The user's click on the magnify tool ticks it and runs it.
        window.Dispatcher().SetToolStateAndRun(QStringLiteral("ID_ViewMagnify"), 1);
        EXPECT_TRUE(view->MagGlassActive());
        SendMouse(view->viewport(), QEvent::MouseButtonPress, {10, 10}, Qt::RightButton,
                  Qt::RightButton);
        SendMouse(view->viewport(), QEvent::MouseButtonRelease, {10, 10}, Qt::RightButton,
                  Qt::NoButton);
        EXPECT_FALSE(view->MagGlassActive());
        EXPECT_EQ(window.ToolBarComp1->State(QStringLiteral("ID_ViewMagnify")), 0);

        window.Dispatcher().ToolBarComp1_ToolClick(QStringLiteral("ID_mnuRemoveRed-Eye"));
        // The drag from (5,5) to (25,15) marks a region 20 wide and 10 high, in viewport
        // coordinates.
        SendMouse(view->viewport(), QEvent::MouseButtonPress, {5, 5}, Qt::LeftButton,
                  Qt::LeftButton);
        SendMouse(view->viewport(), QEvent::MouseMove, {25, 15}, Qt::NoButton, Qt::LeftButton);
        SendMouse(view->viewport(), QEvent::MouseButtonRelease, {25, 15}, Qt::LeftButton,
                  Qt::NoButton);
        ASSERT_TRUE(view->HasRegion());
        // Queued before the click at (10,10), which lies inside the region and brings up the
        // colour question.
        colors.Answer(QColor(0, 0, 0));
        SendMouse(view->viewport(), QEvent::MouseButtonPress, {10, 10}, Qt::LeftButton,
                  Qt::LeftButton);
        SendMouse(view->viewport(), QEvent::MouseButtonRelease, {10, 10}, Qt::LeftButton,
                  Qt::NoButton);
        const QImage shown = view->Picture().Image();
        // (15,10) is the middle of the dragged region, turned into picture coordinates because
        // pixel() reads the image itself.
        const QPointF inside = view->ViewportToPicture(QPointF(15, 10));
        // The mask drops the alpha byte, so opaque black 0xFF000000 compares as 0.
        EXPECT_EQ(shown.pixel(inside.toPoint()) & 0xFFFFFF, 0u);
        // Far outside the region, this pixel must still be white: the fill stays within what was
        // drawn.
        EXPECT_EQ(shown.pixel(100, 80) & 0xFFFFFF, 0xFFFFFFu);
        EXPECT_TRUE(State().NEEDSAVE_FLG);
        messages.Answer(MessageAnswer::No); // closing asks to save the change
    }
}
