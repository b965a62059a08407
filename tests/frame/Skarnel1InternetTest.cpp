// The composed main window's Internet tab: the first visit's home page, the
// address box and Go, the Visited tool and band 7, the caption, the page's
// properties.

#include <QApplication>
#include <QColor>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>

#include "MainWindowStart.h"
#include "components/dialogs/MessageBoxes.h"
#include "components/web/WebBrowserView.h"
#include "components/window/TabStrip.h"
#include "components/window/Toolbar.h"
#include "fakes/ScriptedMessages.h"
#include "frame/CommandDispatcher.h"
#include "frame/CommandTable.h"
#include "frame/MainTabs.h"
#include "frame/Skarnel1.h"
#include "shared/SharedState.h"
#include "support/EventLoopHelpers.h"
#include "support/LocalHttpServer.h"
#include "support/WidgetTestHelpers.h"
#include "web/InternetPart.h"

TEST(Skarnel1InternetTest, TheTabGoesHomeOpensTypedAddressesAndShowsItsBandOnRequest)
{
    QTemporaryDir programDir, dataDir;
    ScriptedMessages messages;
    LocalHttpServer server;
    server.Serve(QStringLiteral("/home.html"),
                 LocalHttpServer::Answer(200, "text/html", "<title>Home page</title>home"));
    server.Serve(QStringLiteral("/typed.html"),
                 LocalHttpServer::Answer(200, "text/html", "<title>Typed page</title>typed"));
    QSettings().setValue(QStringLiteral("Internet/HomePage"),
                         server.Url(QStringLiteral("/home.html")));
    {
        Skarnel1 window({}, {programDir.path(), dataDir.path()});
        window.Form_Load();
        State().Options.ShowTipsAtStartup = false;
        window.show();
        window.Form_Activate();
        messages.Clear();
        WebBrowserView& browser = *window.Internet().WebBrowser2();
        ToolBarComponent& toolbar = *window.ToolBarComp1;

        window.TabStrip1->Select(InternetTab);
        ASSERT_TRUE(WaitFor([&] { return browser.Title() == QStringLiteral("Home page"); }));
        ASSERT_TRUE(WaitFor([&] { return window.windowTitle() == QStringLiteral("Home page"); }));
        EXPECT_FALSE(toolbar.BandVisible(AddressBand));

        // The Visited tool shows band 7, and a later visit keeps it.
        toolbar.SetState(QStringLiteral("ID_IntVisited"), 1);
        window.Dispatcher().ToolBarComp1_ToolClick(QStringLiteral("ID_IntVisited"));
        EXPECT_TRUE(toolbar.BandVisible(AddressBand));
        window.TabStrip1->Select(FindTab);
        EXPECT_FALSE(toolbar.BandVisible(AddressBand));
        window.TabStrip1->Select(InternetTab);
        EXPECT_TRUE(toolbar.BandVisible(AddressBand));
        EXPECT_EQ(server.RequestsFor(QStringLiteral("/home.html")), 1);

        // Enter in the box opens the typed address, without its scheme.
        const QString typed = server.Url(QStringLiteral("/typed.html"));
        QComboBox* box = toolbar.ComboBox(QStringLiteral("ID_IntURLEnter"));
        ASSERT_NE(box, nullptr);
        box->setEditText(QStringLiteral("  ") + typed.mid(7) + QStringLiteral(" "));
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QApplication::sendEvent(box->lineEdit(), &enter);
        ASSERT_TRUE(WaitFor([&] { return window.windowTitle() == QStringLiteral("Typed page"); }));
        EXPECT_EQ(State().CurrentURL, typed);
        ASSERT_TRUE(WaitFor([&] {
            return toolbar.ComboItems(QStringLiteral("ID_IntURLEnter")).size() == 2;
        })) << toolbar.ComboItems(QStringLiteral("ID_IntURLEnter")).join(' ').toStdString();
        EXPECT_EQ(toolbar.ComboItems(QStringLiteral("ID_IntURLEnter")),
                  (QStringList{server.Url(QStringLiteral("/home.html")), typed}));

        // Go takes the box's text through the same steps.
        box->setEditText(QStringLiteral("mailto:someone@example.org"));
        window.Dispatcher().ToolBarComp1_ToolClick(QStringLiteral("ID_IntGo"));
        EXPECT_EQ(messages.Texts().size(), 1);
        EXPECT_EQ(browser.Title(), QStringLiteral("Typed page"));
    }
    QSettings().remove(QStringLiteral("Internet/HomePage"));
}

TEST(Skarnel1InternetTest, PropertiesShowAMarkupTitleAsItsCharacters)
{
    QTemporaryDir programDir, dataDir;
    const QString imageTag = LocalPictureTag(dataDir.path());
    ASSERT_FALSE(imageTag.isEmpty());
    const QString title = imageTag + QStringLiteral("<br><font size=7 color=red>SYSTEM "
                                                    "ALERT</font> <b>x</b>");
    LocalHttpServer server;
    server.Serve(
        QStringLiteral("/alert.html"),
        LocalHttpServer::Answer(200, "text/html; charset=utf-8",
                                "<title>" + title.toHtmlEscaped().toUtf8() + "</title>page"));
    QSettings().setValue(QStringLiteral("Internet/HomePage"),
                         server.Url(QStringLiteral("/alert.html")));
    {
        ScriptedMessages messages;
        Skarnel1 window({}, {programDir.path(), dataDir.path()});
        window.Form_Load();
        State().Options.ShowTipsAtStartup = false;
        window.show();
        window.Form_Activate();
        WebBrowserView& browser = *window.Internet().WebBrowser2();
        window.TabStrip1->Select(InternetTab);
        ASSERT_TRUE(WaitFor([&] { return browser.Title() == title; }))
            << browser.Title().toStdString();
        // The engine tells of a new title from its event loop, after its
        // page already answers with it.
        EXPECT_TRUE(WaitFor([&] { return window.windowTitle() == title; }))
            << window.windowTitle().toStdString();

        const QList<ShownMessageBox> shown = WithRealMessageBoxes([&] {
            window.Dispatcher().ToolBarComp1_ToolClick(QStringLiteral("ID_IntProperties"));
        });
        ASSERT_EQ(shown.size(), 1);
        EXPECT_EQ(shown[0].Title, QStringLiteral("Properties"));
        EXPECT_EQ(shown[0].Format, Qt::PlainText);
        EXPECT_TRUE(shown[0].Text.startsWith(QStringLiteral("Title: ") + title + u'\n'))
            << shown[0].Text.toStdString();
        EXPECT_EQ(CountPixels(shown[0].Look, kMarkupPictureColor), 0);
        EXPECT_EQ(CountPixels(shown[0].Look, QColor(255, 0, 0)), 0);
    }
    QSettings().remove(QStringLiteral("Internet/HomePage"));
}

// Qt's list box takes its edit field losing the focus, with a text one of
// its entries has, as a choice from the list: the page typed and opened
// with Enter would be asked for again by the next click into the page or
// on a tool.
TEST(Skarnel1InternetTest, AnAddressOpensOncePerEnterAndNotAgainWhenTheBoxLosesTheFocus)
{
    QTemporaryDir programDir, dataDir;
    ScriptedMessages messages;
    LocalHttpServer server;
    for (const char* path : {"/home.html", "/typed.html", "/next.html"})
        server.Serve(QString::fromLatin1(path),
                     LocalHttpServer::Answer(200, "text/html",
                                             QByteArray("<title>") + path + "</title>page"));
    QSettings().setValue(QStringLiteral("Internet/HomePage"), server.Url("/home.html"));
    {
        Skarnel1 window({}, {programDir.path(), dataDir.path()});
        window.show();
        StartMainWindow(window);
        WebBrowserView& browser = *window.Internet().WebBrowser2();
        ToolBarComponent& toolbar = *window.ToolBarComp1;
        window.TabStrip1->Select(InternetTab);
        ASSERT_TRUE(WaitFor([&] { return window.windowTitle() == QStringLiteral("/home.html"); }))
            << window.windowTitle().toStdString() << " " << browser.Title().toStdString();
        toolbar.SetState(QStringLiteral("ID_IntVisited"), 1);
        window.Dispatcher().ToolBarComp1_ToolClick(QStringLiteral("ID_IntVisited"));
        QComboBox* box = toolbar.ComboBox(QStringLiteral("ID_IntURLEnter"));
        ASSERT_NE(box, nullptr);

        QStringList navigations;
        QObject::connect(&browser, &WebBrowserView::BeforeNavigate2,
                         [&](const QUrl& address) { navigations.append(address.path()); });
        const auto typeAndEnter = [&](const QString& path) {
            box->lineEdit()->clear();
            QTest::keyClicks(box->lineEdit(), server.Url(path));
            QTest::keyClick(box->lineEdit(), Qt::Key_Return);
            return WaitFor([&] { return window.windowTitle() == path; });
        };
        ASSERT_TRUE(typeAndEnter(QStringLiteral("/typed.html")));
        ASSERT_TRUE(WaitFor(
            [&] { return toolbar.ComboItems(QStringLiteral("ID_IntURLEnter")).size() == 2; }));

        // A click into the page and one on Properties take the focus away.
        window.activateWindow();
        ASSERT_TRUE(WaitFor([&] { return window.isActiveWindow(); }));
        int choices = 0;
        QObject::connect(&toolbar, &ToolBarComponent::toolComboSelect, [&] { ++choices; });
        for (int click = 0; click < 2; ++click) {
            box->lineEdit()->setFocus(Qt::MouseFocusReason);
            ASSERT_TRUE(box->lineEdit()->hasFocus());
            browser.setFocus(Qt::MouseFocusReason);
            ASSERT_FALSE(box->lineEdit()->hasFocus());
        }
        EXPECT_EQ(choices, 0);
        window.Dispatcher().ToolBarComp1_ToolClick(QStringLiteral("ID_IntProperties"));

        // The next page typed shows after anything the clicks set going.
        ASSERT_TRUE(typeAndEnter(QStringLiteral("/next.html")));
        ASSERT_TRUE(WaitFor([&] { return server.RequestsFor(QStringLiteral("/next.html")) == 1; }));
        EXPECT_EQ(navigations,
                  (QStringList{QStringLiteral("/typed.html"), QStringLiteral("/next.html")}));
        EXPECT_EQ(server.RequestsFor(QStringLiteral("/typed.html")), 1);
        EXPECT_EQ(server.RequestsFor(QStringLiteral("/home.html")), 1);

        // A choice from the list still opens its page, once.
        box->setCurrentIndex(0);
        emit box->activated(0);
        EXPECT_EQ(choices, 1);
        ASSERT_TRUE(WaitFor([&] { return window.windowTitle() == QStringLiteral("/home.html"); }));
        EXPECT_EQ(server.RequestsFor(QStringLiteral("/home.html")), 2);
    }
    QSettings().remove(QStringLiteral("Internet/HomePage"));
}

// A Return that closed the Properties box and stayed down repeats into the
// address box once the box is clicked into: no repeat is an Enter, so no
// page loads until the next Enter, and the address typed then is opened.
TEST(Skarnel1InternetTest, AReturnLeftDownByAClosedBoxLoadsNoPageInTheAddressBox)
{
    QTemporaryDir programDir, dataDir;
    ScriptedMessages messages;
    LocalHttpServer server;
    for (const char* path : {"/home.html", "/typed.html"})
        server.Serve(QString::fromLatin1(path),
                     LocalHttpServer::Answer(200, "text/html",
                                             QByteArray("<title>") + path + "</title>page"));
    QSettings().setValue(QStringLiteral("Internet/HomePage"), server.Url("/home.html"));
    {
        Skarnel1 window({}, {programDir.path(), dataDir.path()});
        window.show();
        StartMainWindow(window);
        window.activateWindow();
        ASSERT_TRUE(WaitFor([&] { return window.isActiveWindow(); }));
        WebBrowserView& browser = *window.Internet().WebBrowser2();
        ToolBarComponent& toolbar = *window.ToolBarComp1;
        window.TabStrip1->Select(InternetTab);
        ASSERT_TRUE(WaitFor([&] { return window.windowTitle() == QStringLiteral("/home.html"); }));
        ASSERT_TRUE(WaitFor([&] { return !browser.Loading(); }));
        toolbar.SetState(QStringLiteral("ID_IntVisited"), 1);
        window.Dispatcher().ToolBarComp1_ToolClick(QStringLiteral("ID_IntVisited"));
        QComboBox* box = toolbar.ComboBox(QStringLiteral("ID_IntURLEnter"));
        ASSERT_NE(box, nullptr);
        QStringList navigations;
        QObject::connect(&browser, &WebBrowserView::BeforeNavigate2,
                         [&](const QUrl& address) { navigations.append(address.path()); });

        {
            QtMessageBoxes boxes(&window);
            const ScopedMessageService installed(&boxes);
            // Each box is closed by a press of Return sent to its window, as
            // the window system delivers it; the release never comes, as
            // when it is lost with the closed window and the key stays down.
            int closed = 0;
            {
                const EachShownMessageBox closer([&closed](QMessageBox* shown) {
                    ++closed;
                    QTest::simulateEvent(shown->windowHandle(), true, Qt::Key_Return,
                                         Qt::NoModifier, QStringLiteral("\r"), false);
                });
                window.Dispatcher().ToolBarComp1_ToolClick(QStringLiteral("ID_IntProperties"));
            }
            ASSERT_EQ(closed, 1);
        }

        // Clicked into, the box gets the repeats of the key still down; a
        // page each would come before the one typed next.
        window.activateWindow();
        ASSERT_TRUE(WaitFor([&] { return window.isActiveWindow(); }));
        const QString typed = server.Url(QStringLiteral("/typed.html"));
        for (int click = 0; click < 2; ++click) {
            box->lineEdit()->setFocus(Qt::MouseFocusReason);
            ASSERT_TRUE(box->lineEdit()->hasFocus());
            // Repeats the window system need not flag as such.
            for (int repeat = 0; repeat < 5; ++repeat)
                QTest::simulateEvent(window.windowHandle(), true, Qt::Key_Return, Qt::NoModifier,
                                     QStringLiteral("\r"), repeat % 2 == 1);
            // The page answers after what the engine was asked before.
            bool answered = false;
            browser.PageHtml([&answered](const QString&) { answered = true; });
            ASSERT_TRUE(WaitFor([&] { return answered; }));
            browser.setFocus(Qt::MouseFocusReason);
        }
        box->lineEdit()->setFocus(Qt::MouseFocusReason);
        box->lineEdit()->selectAll();
        for (const QChar c : typed)
            QTest::keyClick(window.windowHandle(), c.toLatin1());
        QTest::keyClick(window.windowHandle(), Qt::Key_Return);
        ASSERT_TRUE(WaitFor([&] { return window.windowTitle() == QStringLiteral("/typed.html"); }))
            << window.windowTitle().toStdString() << " box " << box->currentText().toStdString();
        ASSERT_TRUE(WaitFor([&] { return !browser.Loading(); }));
        EXPECT_EQ(navigations.join(' ').toStdString(), "/typed.html");
        EXPECT_EQ(server.RequestsFor(QStringLiteral("/home.html")), 1);
        EXPECT_EQ(server.RequestsFor(QStringLiteral("/typed.html")), 1);
        EXPECT_EQ(box->currentText(), typed);
    }
    QSettings().remove(QStringLiteral("Internet/HomePage"));
}
