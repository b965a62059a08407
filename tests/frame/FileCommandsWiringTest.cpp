/*
 * Drives a real main window through its dispatcher to show that the File menu tools reach the code
 * that does the work. Messages and imaging dialogs are scripted, while the files and folders are
 * real ones in temporary directories. The steps build on each other: the picture opened first is
 * the one whose properties are shown and which is closed at the end. The folder set in the Find
 * tab also serves as the open dialog's starting folder and as the place for the new folder.
 */
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "components/files/ShellFileList.h"
#include "components/pictures/PictureSaving.h"
#include "components/pictures/PictureView.h"
#include "components/window/TabStrip.h"
#include "fakes/ScriptedImagingDialogs.h"
#include "fakes/ScriptedMessages.h"
#include "finding/FindingPart.h"
#include "frame/CommandDispatcher.h"
#include "frame/MainTabs.h"
#include "frame/Skarnel1.h"
#include "pictures/ProPert1.h"
#include "shared/SharedState.h"

namespace {

TEST(FileCommandsWiringTest, TheFileMenuReachesTheFileCommands)
{
    // Locals are destroyed in reverse order, so the window declared further down goes before the
    // folders and the scripted dialogs it uses.
    QTemporaryDir programDir;
    QTemporaryDir dataDir;
    QTemporaryDir files;
    ScriptedMessages messages;
    ScriptedImagingDialogs imaging;

    PictureValue pages;
    // Each page has its own colour, so a single pixel tells later which page was loaded.
    for (QColor color : {QColor(Qt::red), QColor(Qt::green), QColor(Qt::blue)}) {
        QImage page(30, 20, QImage::Format_RGB32);
        page.fill(color);
        pages.Pages << page;
    }
    pages.BitsPerPixel = 24;
    const QString tiff = QDir(files.path()).filePath(QStringLiteral("pages.tif"));
    ASSERT_EQ(SavePicturePages(pages, tiff, SaveFormat::Tiff, 24, 9, true), 0);

    Skarnel1 window({}, {programDir.path(), dataDir.path()});
    window.Form_Load();
    State().Options.ShowTipsAtStartup = false;
    window.Form_Activate();
    messages.Clear(); // the first start's notes
    ASSERT_TRUE(window.Finding().ChangeListFolder(files.path()));
    CommandDispatcher& dispatcher = window.Dispatcher();

    // The scripted dialog answers with page 3. Pages count from 1, so the view must show the blue
    // one.
    imaging.Open(tiff, 3);
    dispatcher.ToolBarComp1_ToolClick(QStringLiteral("ID_mnuOpenFile"));
    ASSERT_EQ(imaging.OpenRequests().size(), 1);
    EXPECT_EQ(imaging.OpenRequests()[0].InitialFolder, files.path());
    EXPECT_EQ(State().LoadedPictureFile, tiff);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Lumivex 2.0 - ") + tiff);
    auto* view = window.findChild<PictureView*>(QStringLiteral("Image1"));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->Picture().Image().pixelColor(3, 3), QColor(Qt::blue));

    State().CurrentFile = tiff;
    dispatcher.ToolBarComp1_ToolClick(QStringLiteral("ID_mnuProperties"));
    auto* properties = window.findChild<ProPert1*>();
    ASSERT_NE(properties, nullptr);
    // The expected text is the page width of 30 pixels; the height is 20, so the two cannot be
    // confused.
    EXPECT_EQ(properties->Label2[4]->text(), QStringLiteral("30"));
    // The shutdown's step closes it with the other picture windows.
    const QPointer<ProPert1> open = properties;
    window.Services.Pictures.UnloadWindows();
    // Objects given to deleteLater wait for an event loop, and none runs in this test. Delivering
    // the deferred deletions by hand lets the QPointer turn null before it is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(open.isNull());

    // From the Pictures tab, the new folder is made in the Find tab's folder
    // and selected there.
    window.TabStrip1->Select(PicturesTab);
    dispatcher.ToolBarComp1_ToolClick(QStringLiteral("ID_mnuFileCreateNewFolder"));
    EXPECT_EQ(window.TabStrip1->SelectedIndex(), FindTab);
    ShellFileList* list = window.Finding().PTxShList1;
    EXPECT_EQ(list->ItemPath(list->CurrentItemIndex()),
              QDir(files.path()).filePath(QStringLiteral("New Folder")));

    // Closing must clear the view and also take the file out of List3, where opening it could have
    // left an entry.
    window.TabStrip1->Select(PicturesTab);
    dispatcher.ToolBarComp1_ToolClick(QStringLiteral("ID_mnuCloseFile"));
    EXPECT_FALSE(view->HasPicture());
    EXPECT_FALSE(window.Services.List3.Entries.contains(tiff));
    EXPECT_TRUE(messages.Texts().isEmpty()) << messages.Texts().join('\n').toStdString();
}

} // namespace
