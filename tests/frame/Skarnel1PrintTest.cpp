// The main window's print commands open one print window, on the picture
// shown, and shutdown closes it.

#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "MainWindowStart.h"
#include "components/window/Toolbar.h"
#include "fakes/ScriptedMessages.h"
#include "frame/CommandDispatcher.h"
#include "frame/Skarnel1.h"
#include "pictures/PrintCommands.h"
#include "shared/SharedState.h"

// Starts the main window on a 120 by 90 picture, opens the print window with one command and keeps
// its pointer, then runs a second command and compares pointers to show that the same window
// served both. The shared PrintWindowOpen flag is followed from opening to shutdown.
TEST(Skarnel1PrintTest, PrintCommandsShareOneWindowThatShutdownCloses)
{
    QTemporaryDir programDir, dataDir, files;
    const QString picture =
        SavePlainPicture(files.path(), QStringLiteral("shore.png"), QSize(120, 90), Qt::darkGreen);
    ASSERT_FALSE(picture.isEmpty());
    ScriptedMessages messages;
    {
        Skarnel1 window({picture}, {programDir.path(), dataDir.path()});
        StartMainWindow(window);
        // The print window is later compared with this path, so the picture must already be the
        // current file.
        ASSERT_EQ(State().CurrentFile, picture);

        ASSERT_TRUE(window.ToolBarComp1->Enabled(QStringLiteral("ID_mnuPrintFiles")));
        window.Dispatcher().ToolBarComp1_ToolClick(QStringLiteral("ID_mnuPrintFiles"));
        PrntPict1* print = window.Printing().Window();
        ASSERT_NE(print, nullptr);
        EXPECT_TRUE(State().PrintWindowOpen);
        EXPECT_EQ(print->PrintFile(), picture);
        EXPECT_EQ(print->PreviewPicture().Size(), QSize(120, 90));

        window.Dispatcher().ToolBarComp1_ToolClick(QStringLiteral("ID_PrintImage"));
        EXPECT_EQ(window.Printing().Window(), print); // brought to the front, not made again

        // Closed explicitly inside the block, so the flag is checked while the main window object
        // still exists, not after its destructor.
        window.close();
        EXPECT_FALSE(State().PrintWindowOpen);
    }
}
