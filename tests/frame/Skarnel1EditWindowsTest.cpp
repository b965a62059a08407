// The Pictures tab's Edit Image and Edit Colors tools open the editing
// windows on the picture chosen in the viewed list, bring an open one to
// the front, and hand the edited picture back to the picture view.

#include <QDir>
#include <QImage>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "MainWindowStart.h"
#include "components/pictures/PictureView.h"
#include "components/window/Toolbar.h"
#include "fakes/ScriptedMessages.h"
#include "frame/CommandDispatcher.h"
#include "frame/Skarnel1.h"
#include "pictures/EdtColors1.h"
#include "pictures/EdtImage1.h"
#include "shared/SharedState.h"

// Takes both editors through one session: open, choose again, edit, apply, cancel, close. The
// inner block ends the main window while the message fake and the temporary folders still exist.
TEST(Skarnel1EditWindowsTest, TheEditToolsOpenTheWindowsOnTheViewedPicture)
{
    QTemporaryDir programDir, dataDir, files;
    // Plain white gives a known result after inverting: every pixel becomes black.
    const QString picture =
        SavePlainPicture(files.path(), QStringLiteral("photo.png"), QSize(40, 30), Qt::white);
    ASSERT_FALSE(picture.isEmpty());
    ScriptedMessages messages;
    {
        Skarnel1 window({picture}, {programDir.path(), dataDir.path()});
        StartMainWindow(window);
        auto* view = window.findChild<PictureView*>(QStringLiteral("Image1"));
        // The picture handed to the constructor must already be in the view, since the edit tools
        // work on the viewed picture.
        ASSERT_TRUE(view && view->HasPicture());
        for (const char* id : {"ID_EditImage", "ID_EditColors"})
            EXPECT_TRUE(window.ToolBarComp1->Enabled(QString::fromLatin1(id))) << id;

        window.Dispatcher().ToolBarComp1_ToolClick(QStringLiteral("ID_EditImage"));
        auto* effects = window.findChild<EdtImage1*>();
        ASSERT_TRUE(effects);
        EXPECT_TRUE(effects->isVisible());
        EXPECT_EQ(State().EditorPictureFile, picture);
        EXPECT_TRUE(State().ImageEditorOpen);
        // The tool's state follows the window: 1 while it is open, 0 once it is closed.
        EXPECT_EQ(window.ToolBarComp1->State(QStringLiteral("ID_EditImage")), 1);
        EXPECT_TRUE(effects->Session().HasPicture());
        // Chosen again while open: the same window.
        window.Dispatcher().ToolBarComp1_ToolClick(QStringLiteral("ID_EditImage"));
        // The editors are children of the main window, so a second instance would turn up in this
        // count.
        EXPECT_EQ(window.findChildren<EdtImage1*>().size(), 1);

        window.Dispatcher().ToolBarComp1_ToolClick(QStringLiteral("ID_EditColors"));
        auto* colours = window.findChild<EdtColors1*>();
        ASSERT_TRUE(colours);
        EXPECT_TRUE(State().ColorEditorOpen);
        colours->InvertBtn->click();
        colours->ApplyBtn->click();
        // Apply hands over the editor's current picture, so the view and the session must hold
        // equal images.
        EXPECT_EQ(view->Picture().Image(), colours->Session().Current().Image());
        // The mask drops the alpha byte, leaving only the colour: 0xFFFFFF inverted is 0x000000.
        EXPECT_EQ(view->Picture().Image().pixel(5, 5) & 0xFFFFFF, 0u); // white inverted
        // Applying marks the picture as unsaved, which is why closing the main window below asks a
        // question.
        EXPECT_TRUE(State().NEEDSAVE_FLG);

        // Cancel closes just this editor. The colour editor keeps its own open flag and stays.
        effects->CancelBtn->click();
        EXPECT_FALSE(State().ImageEditorOpen);
        EXPECT_EQ(window.ToolBarComp1->State(QStringLiteral("ID_EditImage")), 0);
        EXPECT_TRUE(State().ColorEditorOpen);
        // Set before the close, because the question is asked during it.
        messages.Answer(MessageAnswer::No); // closing asks to save the change
        window.close();
        EXPECT_FALSE(State().ColorEditorOpen);
    }
}

// There is no call to close here: the main window is simply destroyed with its editor still open.
TEST(Skarnel1EditWindowsTest, AnOpenWindowGoesWithTheMainWindow)
{
    QTemporaryDir programDir, dataDir, files;
    const QString picture =
        SavePlainPicture(files.path(), QStringLiteral("photo.png"), QSize(20, 20), Qt::gray);
    ASSERT_FALSE(picture.isEmpty());
    ScriptedMessages messages;
    {
        Skarnel1 window({picture}, {programDir.path(), dataDir.path()});
        StartMainWindow(window);
        window.Dispatcher().ToolBarComp1_ToolClick(QStringLiteral("ID_EditColors"));
        ASSERT_TRUE(State().ColorEditorOpen);
    }
    // Read after the block, because destroying the main window is what clears the flag.
    EXPECT_FALSE(State().ColorEditorOpen);
}

// The editor keeps working on the picture it was opened with. Applying after another file was
// displayed returns the view, the loaded file and the caption to that first picture.
TEST(Skarnel1EditWindowsTest, ApplyBringsItsPictureBackWhenTheViewHasMovedOn)
{
    QTemporaryDir programDir, dataDir, files;
    // White and gray are chosen so that the final pixel shows which picture was applied.
    const QString first =
        SavePlainPicture(files.path(), QStringLiteral("first.png"), QSize(20, 20), Qt::white);
    const QString second =
        SavePlainPicture(files.path(), QStringLiteral("second.png"), QSize(20, 20), Qt::gray);
    ASSERT_FALSE(first.isEmpty() || second.isEmpty());
    ScriptedMessages messages;
    {
        Skarnel1 window({first}, {programDir.path(), dataDir.path()});
        StartMainWindow(window);
        auto* view = window.findChild<PictureView*>(QStringLiteral("Image1"));
        window.Dispatcher().ToolBarComp1_ToolClick(QStringLiteral("ID_EditColors"));
        auto* colours = window.findChild<EdtColors1*>();
        ASSERT_TRUE(colours);
        // Inverted while the first picture is still shown, so the editor holds an unapplied change
        // when the view moves on.
        colours->InvertBtn->click();
        messages.Clear(); // what start-up said

        window.Services.Frame.DisplayFile(second);
        // Confirms that the view has really left the first picture; otherwise the checks after
        // Apply would prove nothing.
        ASSERT_EQ(State().LoadedPictureFile, second);
        ASSERT_EQ(window.windowTitle(), QStringLiteral("Lumivex 2.0 - ") + second);
        colours->ApplyBtn->click();
        EXPECT_EQ(State().LoadedPictureFile, first);
        // The caption names the picture brought back, as for any picture shown.
        EXPECT_EQ(window.windowTitle(), QStringLiteral("Lumivex 2.0 - ") + first);
        // Black can only be the inverted white picture; the gray one gives another colour,
        // inverted or not.
        EXPECT_EQ(view->Picture().Image().pixel(3, 3) & 0xFFFFFF, 0u);
        EXPECT_TRUE(State().NEEDSAVE_FLG);
        // Covers both the change of file and Apply: neither may ask or report anything.
        EXPECT_TRUE(messages.Shown().isEmpty());
        messages.Answer(MessageAnswer::No); // closing asks to save the change
        window.close();
    }
}
