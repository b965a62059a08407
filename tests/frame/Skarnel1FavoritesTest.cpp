// The composed main window's Internet favourites: the add tool saves the
// browser's page through the favourites window, a favourite opens in the
// browser whatever tab is in front, the window goes at shutdown; only web
// pages are saved.

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include "components/web/WebBrowserView.h"
#include "components/window/TabStrip.h"
#include "components/window/Toolbar.h"
#include "fakes/ScriptedMessages.h"
#include "frame/CommandDispatcher.h"
#include "frame/MainTabs.h"
#include "frame/Skarnel1.h"
#include "shared/SharedState.h"
#include "support/EventLoopHelpers.h"
#include "support/FileTestHelpers.h"
#include "support/LocalHttpServer.h"
#include "web/FavoritesFolders.h"
#include "web/IntFavorites1.h"
#include "web/InternetFavorites.h"
#include "web/InternetPart.h"

// Follows one favourite from the shown page to a file and back into the browser. The pages come
// from a local server, so titles and addresses are known in advance.
TEST(Skarnel1FavoritesTest, AddSavesTheShownPageAndAFavoriteOpensInTheBrowser)
{
    QTemporaryDir programDir, dataDir;
    ScriptedMessages messages;
    LocalHttpServer server;
    // The colon in the title is deliberate: it tests how a title becomes a file name.
    server.Serve(QStringLiteral("/home.html"),
                 LocalHttpServer::Answer(200, "text/html", "<title>Home: News</title>home"));
    // Has no title element, for the case where the window caption stands in.
    server.Serve(QStringLiteral("/bare.html"),
                 LocalHttpServer::Answer(200, "text/html", "no title here"));
    // Set before the main window exists, so the Internet tab finds this page as its home page. The
    // setting outlasts the window and is removed at the end.
    QSettings().setValue(QStringLiteral("Internet/HomePage"),
                         server.Url(QStringLiteral("/home.html")));
    const QString root = FavoritesRootFolder();
    // The favourites folder lies outside the temporary folders made here, so anything left from an
    // earlier run is cleared first.
    QDir(root).removeRecursively();
    // Created before the favourites window opens, so the tree has a folder to drop on.
    ASSERT_TRUE(QDir().mkpath(QDir(root).filePath("Work")));
    {
        Skarnel1 window({}, {programDir.path(), dataDir.path()});
        window.Form_Load();
        // Turned off before the activation, so no tips window joins the test.
        State().Options.ShowTipsAtStartup = false;
        window.show();
        window.Form_Activate();
        // Discards whatever start-up reported, so the exact list compared after the save holds
        // only the save message.
        messages.Clear();
        WebBrowserView& browser = *window.Internet().WebBrowser2();
        ToolBarComponent& toolbar = *window.ToolBarComp1;
        EXPECT_TRUE(toolbar.Enabled(QStringLiteral("ID_IntAddFavorite")));
        EXPECT_TRUE(toolbar.Enabled(QStringLiteral("ID_IntFavorites")));

        window.TabStrip1->Select(InternetTab);
        // Selecting the tab starts loading the home page. Loading is asynchronous, and the add
        // command needs the title to have arrived.
        ASSERT_TRUE(WaitFor([&] { return browser.Title() == QStringLiteral("Home: News"); }));

        // Add: the page is taken and the window waits for a click.
        window.Dispatcher().ToolBarComp1_ToolClick(QStringLiteral("ID_IntAddFavorite"));
        IntFavorites1* favorites = window.Favorites().Window();
        ASSERT_NE(favorites, nullptr);
        EXPECT_TRUE(favorites->isVisible());
        EXPECT_TRUE(favorites->AddMode());
        // Address and title are taken when the command runs, before any folder is chosen; the drop
        // later saves these values.
        EXPECT_EQ(State().PageURL, server.Url(QStringLiteral("/home.html")));
        EXPECT_EQ(State().PageTitle, QStringLiteral("Home: News"));
        // The first argument is false when looking for a folder; the search for the saved
        // favourite further down passes true.
        QTreeWidgetItem* work = favorites->FindNode(false, QStringLiteral("Work"));
        ASSERT_NE(work, nullptr);
        // The drop takes a point in the tree and finds the folder under it, so the centre of the
        // item's rectangle selects "Work".
        favorites->SavePageOnDrop(favorites->TreeView1->visualItemRect(work).center());
        // The colon of "Home: News" becomes a hyphen in the file name, while the space after it
        // stays.
        const QString saved = QDir(root).filePath(QStringLiteral("Work/Home- News.URL"));
        EXPECT_TRUE(QFile::exists(saved));
        EXPECT_EQ(messages.Texts(),
                  QStringList{QStringLiteral("Web Site Page Successfully Saved to Favorites")});

        // A page without a title of its own is saved under the caption.
        browser.Navigate(QUrl(server.Url(QStringLiteral("/bare.html"))));
        // This page has no title to wait for, so its address and the end of loading show that it
        // has arrived.
        ASSERT_TRUE(WaitFor([&] {
            return browser.Address() == QUrl(server.Url(QStringLiteral("/bare.html"))) &&
                   !browser.Loading();
        }));
        // Set after the page has loaded and directly before the command, so the fallback has a
        // caption that can be recognised.
        window.setWindowTitle(QStringLiteral("Caption of the window"));
        window.Dispatcher().ToolBarComp1_ToolClick(QStringLiteral("ID_IntAddFavorite"));
        // The window opened first is reused and goes back to add mode, even though the earlier
        // save is finished.
        EXPECT_EQ(window.Favorites().Window(), favorites);
        EXPECT_TRUE(favorites->AddMode());
        EXPECT_EQ(State().PageTitle, QStringLiteral("Caption of the window"))
            << browser.Title().toStdString();

        // The favourites tool opens the same window to browse.
        window.Dispatcher().ToolBarComp1_ToolClick(QStringLiteral("ID_IntFavorites"));
        EXPECT_FALSE(favorites->AddMode());

        // Opened with another tab in front: the browser goes, the tab stays.
        window.TabStrip1->Select(FindTab);
        // The saved file is found by its path relative to the favourites root, so the tree has
        // taken it up while the window was open.
        QTreeWidgetItem* node = favorites->FindNode(true, QStringLiteral("Work/Home- News.URL"));
        ASSERT_NE(node, nullptr);
        favorites->SelectFavoriteFolder(node);
        favorites->OpenSelectedFavorite();
        // The browser was still on the untitled page, so seeing this title again proves that the
        // favourite was loaded.
        ASSERT_TRUE(WaitFor([&] { return browser.Title() == QStringLiteral("Home: News"); }));
        EXPECT_EQ(window.TabStrip1->SelectedIndex(), FindTab);
        EXPECT_EQ(State().CurrentURL, server.Url(QStringLiteral("/home.html")));

        // The shutdown's unload closes it.
        window.Services.Documents.UnloadWindows();
        EXPECT_FALSE(State().IntFavoritesOpen);
    }
    QSettings().remove(QStringLiteral("Internet/HomePage"));
    QDir(root).removeRecursively();
}

// The add command accepts a local file or a blank page at first and still enters add mode. The
// refusal comes at the drop, with a message and without a file.
TEST(Skarnel1FavoritesTest, APageOtherThanAWebPageIsNotSaved)
{
    QTemporaryDir programDir, dataDir, pages;
    ScriptedMessages messages;
    const QString local = QDir(pages.path()).filePath(QStringLiteral("local.html"));
    {
        // The inner block closes the file, so its content is on disk before the browser reads it.
        QFile file(local);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("<title>Local page</title>local");
    }
    const QString root = FavoritesRootFolder();
    QDir(root).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(root));
    {
        Skarnel1 window({}, {programDir.path(), dataDir.path()});
        window.Form_Load();
        State().Options.ShowTipsAtStartup = false;
        window.show();
        window.Form_Activate();
        WebBrowserView& browser = *window.Internet().WebBrowser2();
        window.TabStrip1->Select(InternetTab); // the home page, about:blank
        // The first page must have finished, or its late end could be mistaken for that of the
        // page under test.
        ASSERT_TRUE(WaitFor([&] { return !browser.Loading(); }));

        const struct
        {
            QUrl Page;
            // An empty title means that there is none to wait for.
            QString Title;
        } cases[] = {
            {QUrl::fromLocalFile(local), QStringLiteral("Local page")},
            {QUrl(QStringLiteral("about:blank")), QString()},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.Page.toString().toStdString());
            browser.Navigate(c.Page);
            ASSERT_TRUE(WaitFor([&] {
                // The address alone can change before the page is done, so loading must also have
                // ended and the title, where one is expected, must have arrived.
                return browser.Address() == c.Page && !browser.Loading() &&
                       (c.Title.isEmpty() || browser.Title() == c.Title);
            }));
            // Even with a usable caption at hand, the page must be refused because of its address.
            window.setWindowTitle(QStringLiteral("Caption of the window"));
            messages.Clear();
            window.Dispatcher().ToolBarComp1_ToolClick(QStringLiteral("ID_IntAddFavorite"));
            IntFavorites1* favorites = window.Favorites().Window();
            ASSERT_NE(favorites, nullptr);
            ASSERT_TRUE(favorites->AddMode());
            favorites->SavePageOnDrop(QPoint(1, 1));
            // A refused drop ends add mode too, so the next case has to enter it afresh.
            EXPECT_FALSE(favorites->AddMode());
            EXPECT_EQ(messages.Texts(),
                      QStringList{
                          QStringLiteral("Web Site Page was Not Successfully Saved to Favorites")});
            // Hidden files are listed as well, so a partly written file under a dot name would
            // also be noticed.
            EXPECT_EQ(QDir(root).entryList(QDir::Files | QDir::Hidden), QStringList());
        }
        window.Services.Documents.UnloadWindows();
    }
    // Removes the favourites folder, which the temporary folders do not clean up.
    QDir(root).removeRecursively();
}
