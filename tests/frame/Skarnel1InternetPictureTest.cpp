// The main window opens a picture by its address: the address window, the
// download from a server on 127.0.0.1, the Pictures tab.

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include "components/window/TabStrip.h"
#include "components/window/Toolbar.h"
#include "fakes/ScriptedMessages.h"
#include "frame/CommandDispatcher.h"
#include "frame/MainTabs.h"
#include "frame/Skarnel1.h"
#include "pictures/InternetPictureLoad.h"
#include "shared/ColorValues.h"
#include "shared/SharedState.h"
#include "support/EventLoopHelpers.h"
#include "support/FileTestHelpers.h"
#include "support/LocalHttpServer.h"
#include "web/GetURL1.h"

// Follows one address from the key press to the shown picture, checking the state before the
// download can finish and again after it.
TEST(Skarnel1InternetPictureTest, AnAddressOpenedInItsWindowShowsThePictureUnsaved)
{
    QTemporaryDir programDir, dataDir;
    ScriptedMessages messages;
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(Qt::magenta);
    QByteArray png;
    // The picture is encoded into memory; the buffer must be open for writing before save(), and
    // png then holds the bytes the server answers with.
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "png");
    LocalHttpServer server;
    server.Serve(QStringLiteral("/shot.png"), LocalHttpServer::Answer(200, "image/png", png));
    const QString address = server.Url(QStringLiteral("/shot.png"));
    {
        // The inner block ends the window while the server, the scripted messages and the folders
        // still exist.
        Skarnel1 window({}, {programDir.path(), dataDir.path()});
        window.Form_Load();
        State().Options.ShowTipsAtStartup = false;
        State().Options.AutoShowPictures = true;
        window.show();
        window.Form_Activate();
        messages.Clear(); // the first start's own messages

        window.Services.Documents.ShowPictureAddressWindow();
        GetURL1* url = window.UrlWindow();
        ASSERT_NE(url, nullptr);
        // Blanks typed around the address are no part of it.
        url->Text1->setText(QStringLiteral("  ") + address + QStringLiteral(" "));
        QTest::keyClick(url->Text1, Qt::Key_Return);
        // Checked before any wait: the key press itself switches the tab and starts the load, and
        // the picture arrives only once events run.
        EXPECT_EQ(window.TabStrip1->SelectedIndex(), PicturesTab);
        EXPECT_TRUE(window.InternetLoad().InternetLoadPending());

        ASSERT_TRUE(WaitFor([] { return State().InternetPictureShown; }));
        // The current file is the web address itself, without the blanks typed around it.
        EXPECT_EQ(State().CurrentFile, address);
        EXPECT_TRUE(State().NEEDSAVE_FLG);
        EXPECT_FALSE(window.InternetLoad().InternetLoadPending());
        EXPECT_FALSE(window.Services.List3.Entries.contains(address));
        EXPECT_TRUE(messages.Shown().isEmpty())
            << messages.Texts().join(QLatin1Char('\n')).toStdString();
        // The address is kept for next time.
        QFile list(QDir(programDir.path()).filePath(QStringLiteral("PictList.INI")));
        ASSERT_TRUE(list.open(QIODevice::ReadOnly));
        // One line ended by CR LF, again without the blanks.
        EXPECT_EQ(list.readAll(), address.toUtf8() + "\r\n");
        messages.Answer(MessageAnswer::No); // closing asks to save the download
    }
}

// Starts from a list file with two addresses and leaves the window twice with Esc, once after an
// edit and once without one, reading the file back each time.
TEST(Skarnel1InternetPictureTest, TheAddressWindowEndsAndWritesItsListHoweverItIsLeft)
{
    QTemporaryDir programDir, dataDir;
    ScriptedMessages messages;
    QFile list(QDir(programDir.path()).filePath(QStringLiteral("PictList.INI")));
    ASSERT_TRUE(list.open(QIODevice::WriteOnly));
    list.write("http://a/1.jpg\r\nhttp://b/2.jpg\r\n");
    // Closed so that the lines are on disk before the window reads them; afterwards the object
    // only supplies the file name.
    list.close();
    auto listed = [&list] { return ReadBack(list.fileName()); };
    {
        Skarnel1 window({}, {programDir.path(), dataDir.path()});
        window.Form_Load();
        State().Options.ShowTipsAtStartup = false;
        window.show();
        window.Form_Activate();
        messages.Clear();
        // Gives null both when there is no address window and when it is hidden, so one check by
        // the caller covers both.
        auto openWindow = [&window] {
            window.Dispatcher().ToolBarComp1_ToolClick(QStringLiteral("ID_mnuOpenFilelnterent"));
            GetURL1* url = window.UrlWindow();
            return url && url->isVisible() ? url : nullptr;
        };

        // Esc after an edit: the window goes, the edit reaches the file, and
        // the command opens the window again.
        QPointer<GetURL1> url = openWindow();
        ASSERT_NE(url, nullptr);
        url->DeleteBtn_Click();
        QTest::keyClick(url, Qt::Key_Escape);
        EXPECT_FALSE(State().PictListWindowOpen);
        EXPECT_EQ(listed(), QByteArray("http://b/2.jpg\r\n"));
        // The window is deleted only once events run. Without the wait, openWindow() could be
        // handed the window that is going away.
        ASSERT_TRUE(WaitFor([&window] { return window.UrlWindow() == nullptr; }));
        url = openWindow();
        ASSERT_NE(url, nullptr);
        EXPECT_EQ(url->Text1->text(), QStringLiteral("http://b/2.jpg"));

        // A box of blanks opens nothing and adds nothing.
        url->Text1->setText(QStringLiteral("   "));
        QTest::keyClick(url->Text1, Qt::Key_Return);
        ASSERT_TRUE(url && url->isVisible());
        EXPECT_TRUE(messages.Shown().isEmpty())
            << messages.Texts().join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(url->List1->count(), 1);

        // The colour scheme is taken on every activation, not just the first.
        ASSERT_TRUE(WaitFor([url] { return url->isActiveWindow(); }));
        const QColor before = url->List1->palette().color(QPalette::Base);
        // The wanted colour always differs from the present one, so the check cannot pass by
        // chance: a base of #123456 gives #654321, any other base gives #123456.
        const QColor wanted = before == QColor(0x12, 0x34, 0x56) ? QColor(0x65, 0x43, 0x21)
                                                                 : QColor(0x12, 0x34, 0x56);
        State().Colors.ListBackColor = FromQColor(wanted);
        // The address window is already active, so it must lose the activation to the main window
        // before it can be activated again. Each step is waited for, since activateWindow() is
        // only a request to the window system.
        window.activateWindow();
        ASSERT_TRUE(WaitFor([&window] { return window.isActiveWindow(); }));
        url->activateWindow();
        ASSERT_TRUE(WaitFor([url] { return url->isActiveWindow(); }));
        // name() compares the colours as #rrggbb text, so a different internal form of the same
        // colour does not matter.
        EXPECT_EQ(url->List1->palette().color(QPalette::Base).name(), wanted.name());

        QTest::keyClick(url, Qt::Key_Escape);
        // Nothing was edited this time, so the file keeps its single line; the box of blanks has
        // left no trace in it.
        EXPECT_EQ(listed(), QByteArray("http://b/2.jpg\r\n"));
        EXPECT_FALSE(State().PictListWindowOpen);
    }
}
