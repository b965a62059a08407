// The favourites window on real files: choosing the current folder, adding
// the browser's page, opening and deleting favourites, with scripted
// message boxes and a recording browser.

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <gtest/gtest.h>
#include <memory>

#include "components/files/Trash.h"
#include "fakes/FakeMainWindow.h"
#include "fakes/ScriptedMessages.h"
#include "shared/ColorValues.h"
#include "shared/SharedState.h"
#include "support/FileTestHelpers.h"
#include "web/IntFavorites1.h"
#include "web/InternetShortcut.h"

namespace {

const QString kSaved = QStringLiteral("Web Site Page Successfully Saved to Favorites");
const QString kNotSaved = QStringLiteral("Web Site Page was Not Successfully Saved to Favorites");

// sendEvent delivers at once, so the window's handlers have finished when this returns and a test
// can check right after it. The buttons argument is the state after the event, hence NoButton for
// a release.
void SendMouse(QWidget* widget, QEvent::Type type, const QPoint& at, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, at, widget->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

void Click(QWidget* widget, const QPoint& at)
{
    SendMouse(widget, QEvent::MouseButtonPress, at, Qt::LeftButton);
    SendMouse(widget, QEvent::MouseButtonRelease, at, Qt::NoButton);
}

void DoubleClick(QWidget* widget, const QPoint& at)
{
    // A real double click begins with an ordinary click, so the single-click handling runs before
    // the double-click event arrives.
    Click(widget, at);
    SendMouse(widget, QEvent::MouseButtonDblClick, at, Qt::LeftButton);
    SendMouse(widget, QEvent::MouseButtonRelease, at, Qt::NoButton);
}

void PressKey(QWidget* widget, int key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
}

// Every node in display order: its path and whether it is a favourite.
QStringList Dump(const QTreeWidget* tree)
{
    QStringList lines;
    // The iterator takes a non-const tree, though nothing is changed here. It goes parent first,
    // then children, and includes nodes inside collapsed folders.
    for (QTreeWidgetItemIterator it(const_cast<QTreeWidget*>(tree)); *it; ++it)
        lines << (IntFavorites1::IsFavorite(*it) ? "fav " : "dir ") + IntFavorites1::NodePath(*it);
    return lines;
}

QByteArray Shortcut(const QString& address)
{
    // The result is dereferenced unchecked, so pass only addresses that ShortcutFileBytes can turn
    // into a file.
    return *ShortcutFileBytes(address);
}

bool WriteBytes(const QString& path, const QByteArray& bytes)
{
    // The parent folders are made first because QFile does not create them; a nested path such as
    // "News/Sub/s.URL" would otherwise fail to open.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Each test gets a fresh fixture with its own temporary folder, but State() is shared. Tests
// therefore put their files in place first, then call Open(), which sets the mode and reads the
// folder, and call SetPage() before a save.
class IntFavorites1Test : public ::testing::Test
{
protected:
    void SetUp() override
    {
        root = QDir(base.path()).filePath("Favorites");
        ASSERT_TRUE(QDir().mkpath(root));
    }

    // The window goes first, while the messages, the fake main window and the list its hook writes
    // to still exist.
    void TearDown() override { window.reset(); }

    QString File(const QString& relative) const { return QDir(root).filePath(relative); }

    void Put(const QString& relative, const QString& address)
    {
        ASSERT_TRUE(WriteBytes(File(relative), Shortcut(address)));
    }

    // Opens the window as the main window does, in add mode when asked.
    void Open(bool add = false)
    {
        // The mode is set before the window is built, in both cases, so that an "A" left by an
        // earlier test cannot carry over.
        State().FavoritesMode = add ? QStringLiteral("A") : QString();
        IntFavorites1::Hooks hooks;
        hooks.RootFolder = root;
        // Addresses are recorded in order instead of being opened, so an empty list proves that no
        // navigation took place.
        hooks.NavigateTo = [this](const QString& address) { navigated << address; };
        window = std::make_unique<IntFavorites1>(std::move(hooks));
        window->show();
    }

    QTreeWidgetItem* Node(bool favorite, const QString& relative) const
    {
        // The flag is needed because a folder and a favourite may share a name. The path is
        // relative to the root, and for a favourite it includes the file's ending, as in
        // "Alpha/a.URL".
        return window->FindNode(favorite, relative);
    }

    QPoint At(QTreeWidgetItem* node) const
    {
        // The rectangle is in viewport coordinates and is empty for a node inside a collapsed
        // folder, so expand the parents before clicking on a node.
        return window->TreeView1->visualItemRect(node).center();
    }

    // Mouse events of a scrolling view belong to its viewport, whereas key presses are sent to the
    // tree widget itself.
    QWidget* Viewport() const { return window->TreeView1->viewport(); }

    // A point of the tree below every node.
    QPoint BelowNodes() const { return QPoint(20, Viewport()->height() - 5); }

    void SetPage(const QString& title, const QString& address)
    {
        State().PageTitle = title;
        State().PageURL = address;
    }

    QTemporaryDir base;
    QString root;
    ScriptedMessages messages;
    QStringList navigated;
    FakeMainWindow mainWindow;
    // This is a reference into mainWindow, so it must be declared after it; it shows the current
    // count without being refreshed.
    int& mainActivations = mainWindow.BroughtToFront;
    std::unique_ptr<IntFavorites1> window;
};

} // namespace

TEST_F(IntFavorites1Test, ChoosingFoldersCyclesTheCurrentFolder)
{
    Put("Alpha/a.URL", "http://a.example/");
    Put("News/Sub/s.URL", "http://s.example/");
    Open();
    QTreeWidgetItem* alpha = Node(false, "Alpha");
    QTreeWidgetItem* news = Node(false, "News");
    QTreeWidgetItem* sub = Node(false, "News/Sub");
    QTreeWidgetItem* favorite = Node(true, "Alpha/a.URL");
    ASSERT_TRUE(alpha && news && sub && favorite);

    // The first folder is current once the window has been activated.
    EXPECT_EQ(window->CurrentFolderNode(), alpha);
    EXPECT_TRUE(alpha->isExpanded());
    EXPECT_EQ(window->NewFolderPath(), File("Alpha"));

    Click(Viewport(), At(news));
    EXPECT_EQ(window->CurrentFolderNode(), news);
    EXPECT_EQ(IntFavorites1::NodePicture(news), IntFavorites1::Open);
    EXPECT_EQ(IntFavorites1::NodePicture(alpha), IntFavorites1::Closed);
    EXPECT_TRUE(news->isExpanded());

    // The same folder again: the top is current and the folder closes.
    Click(Viewport(), At(news));
    EXPECT_EQ(window->CurrentFolderNode(), nullptr);
    EXPECT_EQ(window->NewFolderPath(), root);
    EXPECT_EQ(IntFavorites1::NodePicture(news), IntFavorites1::Closed);

    // News has just been closed, so Sub has no place on screen to click and is chosen by a direct
    // call.
    window->SelectFavoriteFolder(sub);
    EXPECT_EQ(window->NewFolderPath(), File("News/Sub"));
    // A favourite is recorded, and leaves the current folder.
    Click(Viewport(), At(favorite));
    EXPECT_EQ(window->SelectedNode(), favorite);
    EXPECT_EQ(window->CurrentFolderNode(), sub);
    EXPECT_EQ(IntFavorites1::NodePicture(favorite), IntFavorites1::Globe);
    EXPECT_TRUE(messages.Texts().isEmpty());
}

TEST_F(IntFavorites1Test, WithoutFoldersTheTopIsCurrent)
{
    Put("only.URL", "http://only.example/");
    Open(true);
    EXPECT_EQ(window->CurrentFolderNode(), nullptr);
    SetPage("Second", "http://second.example/");
    // A null folder node stands for the top, so the file lands directly in the root.
    window->SavePageInto(nullptr);
    EXPECT_TRUE(QFile::exists(File("Second.URL")));
    EXPECT_EQ(messages.Texts(), QStringList{kSaved});
}

TEST_F(IntFavorites1Test, AClickInAddModeSavesIntoTheFolderClicked)
{
    // The names around the new favourite matter: "Home- News" belongs between a and z and ahead of
    // the subfolder, which the comparison with a fresh load at the end checks.
    Put("Alpha/a.URL", "http://a.example/");
    Put("Alpha/z.URL", "http://z.example/");
    ASSERT_TRUE(QDir().mkpath(File("Alpha/Sub")));
    Put("News/n.URL", "http://n.example/");
    Put("top.URL", "http://top.example/");
    Open(true);
    EXPECT_TRUE(window->AddMode());
    EXPECT_EQ(window->TreeView1->toolTip(),
              "Click on Favorite Window to Add to Open Favorite Folder");

    // Right after opening, into the first folder.
    SetPage("Home: News", "http://example.org/home");
    // Alpha is already the current folder, where a plain click would close it; in add mode the
    // click still saves the page there.
    Click(Viewport(), At(Node(false, "Alpha")));
    EXPECT_EQ(ReadBack(File("Alpha/Home- News.URL")), Shortcut("http://example.org/home"));
    QTreeWidgetItem* added = Node(true, "Alpha/Home- News.URL");
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->parent(), Node(false, "Alpha"));
    EXPECT_EQ(added->text(0), "Home- News");
    EXPECT_EQ(IntFavorites1::NodePicture(added), IntFavorites1::Globe);
    EXPECT_EQ(messages.Texts(), QStringList{kSaved});
    // One save ends add mode and clears the shared flag, so each later step sets "A" again and
    // calls Form_Activate to have the window pick it up.
    EXPECT_FALSE(window->AddMode());
    EXPECT_TRUE(State().FavoritesMode.isEmpty());
    EXPECT_EQ(window->TreeView1->toolTip(), " Click on a Favorite to go to Web Page");

    // A click on a favourite saves into that favourite's folder.
    State().FavoritesMode = "A";
    window->Form_Activate();
    // The page ending is dropped from the title, so "index.html" gives index.URL rather than
    // index.html.URL.
    SetPage("index.html", "https://example.org/index.html");
    // Without this the favourite has no rectangle, and the click would miss it.
    Node(false, "News")->setExpanded(true);
    Click(Viewport(), At(Node(true, "News/n.URL")));
    EXPECT_TRUE(QFile::exists(File("News/index.URL")));
    QTreeWidgetItem* index = Node(true, "News/index.URL");
    ASSERT_NE(index, nullptr);
    EXPECT_EQ(index->text(0), "index");
    EXPECT_EQ(window->CurrentFolderNode(), Node(false, "News"));

    // Below every node: the top, after the folders.
    State().FavoritesMode = "A";
    window->Form_Activate();
    SetPage("zz top", "https://example.org/zz");
    Click(Viewport(), BelowNodes());
    EXPECT_TRUE(QFile::exists(File("zz top.URL")));
    QTreeWidgetItem* top = Node(true, "zz top.URL");
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->parent(), nullptr);
    // The top level now holds Alpha, News, top.URL and zz top.URL, so the new node is expected at
    // index 3 of 4.
    EXPECT_EQ(window->TreeView1->indexOfTopLevelItem(top),
              window->TreeView1->topLevelItemCount() - 1);

    // Esc leaves add mode without saving; a blank title saves nothing.
    State().FavoritesMode = "A";
    window->Form_Activate();
    PressKey(window->TreeView1, Qt::Key_Escape);
    EXPECT_FALSE(window->AddMode());
    EXPECT_TRUE(window->isVisible());
    State().FavoritesMode = "A";
    window->Form_Activate();
    SetPage("  ", "https://example.org/blank");
    // Earlier saves left their texts in the list; clearing it makes the next check see this
    // attempt alone.
    messages.Clear();
    Click(Viewport(), BelowNodes());
    EXPECT_EQ(messages.Texts(), QStringList{kNotSaved});
    // The two files are top.URL and zz top.URL, so neither Esc nor the blank title wrote one.
    // Files in subfolders are not counted.
    EXPECT_EQ(QDir(root).entryList(QDir::Files).size(), 2);

    // The nodes saved stand where the tree's load puts them.
    const QStringList live = Dump(window->TreeView1);
    // NodePath gives the path without the ending, unlike the path that Node() looks up.
    EXPECT_TRUE(live.contains("fav Alpha/Home- News"));
    // The old window is destroyed before Open() builds the next one; assigning over it would leave
    // two alive for a moment. The new window reads its tree from disk, so equal dumps show that
    // inserting nodes one by one gives the same order as loading.
    window.reset();
    Open();
    EXPECT_EQ(Dump(window->TreeView1), live);
}

TEST_F(IntFavorites1Test, SavingOverAFavoriteAsksAndKeepsOneNode)
{
    Put("Alpha/Page.URL", "http://old.example/");
    Open(true);
    SetPage("Page", "http://new.example/");
    // The answer is scripted before the call because the question is asked and answered inside
    // SavePageInto.
    messages.Answer(MessageAnswer::No);
    window->SavePageInto(Node(false, "Alpha"));
    // Declining the replacement counts as a failed save, so a second message follows the question
    // and the old file must keep its bytes.
    EXPECT_EQ(messages.Texts(),
              (QStringList{"Do you want to Replace - Alpha/Page.URL", kNotSaved}));
    EXPECT_EQ(messages.Shown().first().Buttons, MessageButtons::YesNo);
    EXPECT_EQ(messages.Shown().first().Title, "Lumivex 2.0");
    EXPECT_EQ(ReadBack(File("Alpha/Page.URL")), Shortcut("http://old.example/"));

    messages.Clear();
    State().FavoritesMode = "A";
    window->Form_Activate();
    messages.Answer(MessageAnswer::Yes);
    window->SavePageInto(Node(false, "Alpha"));
    EXPECT_EQ(messages.Texts(), (QStringList{"Do you want to Replace - Alpha/Page.URL", kSaved}));
    EXPECT_EQ(ReadBack(File("Alpha/Page.URL")), Shortcut("http://new.example/"));
    // The replaced favourite reuses its place: a second node for the same file would make this 2.
    EXPECT_EQ(Node(false, "Alpha")->childCount(), 1);
}

TEST_F(IntFavorites1Test, ANewFavoriteOpensAndDeletesAtOnce)
{
    Put("Alpha/a.URL", "http://a.example/");
    Open(true);
    SetPage("index.html", "https://example.org/docs/index.html");
    window->SavePageInto(Node(false, "Alpha"));
    // The node comes from the save itself, with no reload in between, so it must already carry
    // what opening and deleting need.
    QTreeWidgetItem* node = Node(true, "Alpha/index.URL");
    ASSERT_NE(node, nullptr);

    DoubleClick(Viewport(), At(node));
    // Exactly one address is expected, so the plain click that starts the double click must not
    // open the page as well.
    EXPECT_EQ(navigated, QStringList{"https://example.org/docs/index.html"});
    EXPECT_EQ(State().CurrentURL, "https://example.org/docs/index.html");
    EXPECT_EQ(mainActivations, 1);
    // The opened favourite gets the opposite weight of the window's font option: bold when the
    // option is off, plain when it is on. It stands out either way.
    EXPECT_NE(node->font(0).bold(), State().Options.BoldWindowFonts);
    EXPECT_EQ(node->background(0).color(), ToQColor(State().Colors.SelectionBackColor));
    EXPECT_EQ(node->foreground(0).color(), ToQColor(State().Colors.SelectionTextColor));

    messages.Clear();
    messages.Answer(MessageAnswer::Yes);
    // The node is made current so that the Delete key, sent to the tree, has a favourite to act
    // on.
    window->TreeView1->setCurrentItem(node);
    PressKey(window->TreeView1, Qt::Key_Delete);
    EXPECT_EQ(messages.Texts(), QStringList{"Do you want to Delete - Alpha/index"});
    EXPECT_FALSE(QFile::exists(File("Alpha/index.URL")));
    EXPECT_EQ(Node(true, "Alpha/index.URL"), nullptr);
    // Deleting moves the file to the trash folder in the user's home instead of erasing it.
    EXPECT_TRUE(QDir(QDir(HomeTrashFolder()).filePath("files")).entryList().contains("index.URL"));
    // The top is where new favourites go now.
    EXPECT_EQ(window->CurrentFolderNode(), nullptr);
}

TEST_F(IntFavorites1Test, DeleteKeepsTheFavoriteWhenAnsweredNoOrWhenTheMoveFails)
{
    Put("News/Sub/keep.URL", "http://keep.example/");
    Put("News/Sub/gone.URL", "http://gone.example/");
    Open();
    QTreeWidgetItem* keep = Node(true, "News/Sub/keep.URL");
    ASSERT_NE(keep, nullptr);
    // No answer is scripted for this question, and the outcome expected is that of a No.
    EXPECT_FALSE(window->ConfirmDeleteFavorite(keep));
    EXPECT_EQ(messages.Texts(), QStringList{"Do you want to Delete - News/Sub/keep"});
    EXPECT_TRUE(QFile::exists(File("News/Sub/keep.URL")));
    // Comparing with the earlier pointer shows that the same item is still in the tree, not one
    // rebuilt under the same path.
    EXPECT_EQ(Node(true, "News/Sub/keep.URL"), keep);

    // Removed by someone else meanwhile: the move fails and says so.
    QTreeWidgetItem* gone = Node(true, "News/Sub/gone.URL");
    ASSERT_TRUE(QFile::remove(File("News/Sub/gone.URL")));
    messages.Clear();
    messages.Answer(MessageAnswer::Yes);
    EXPECT_FALSE(window->ConfirmDeleteFavorite(gone));
    EXPECT_EQ(messages.Texts(), (QStringList{"Do you want to Delete - News/Sub/gone",
                                             "Error - 53 - File not found"}));
    // The node goes only after the file has been moved, so a failed move leaves it in place.
    EXPECT_EQ(Node(true, "News/Sub/gone.URL"), gone);

    // Folders are not deleted here.
    messages.Clear();
    // A folder is turned down before any question is asked, hence the empty message list.
    EXPECT_FALSE(window->ConfirmDeleteFavorite(Node(false, "News")));
    EXPECT_TRUE(messages.Texts().isEmpty());
}

TEST_F(IntFavorites1Test, OnlyWebPagesOpenAndEveryFavoriteKeepsItsOwnFile)
{
    Put("Same.URL", "http://file.example/");
    Put("Same/inner.URL", "http://inner.example/");
    Put("Alpha/x.url", "http://lower.example/");
    Put("Alpha/x.URL", "http://upper.example/");
    // The bytes are written by hand because this address is not a web page, and the test needs it
    // in a file to see it refused on opening.
    ASSERT_TRUE(
        WriteBytes(File("Alpha/script.URL"), "[InternetShortcut]\r\nURL=javascript:x()\r\n"));
    Open();
    // A folder and a favourite of one name, and x.url beside x.URL, all show.
    ASSERT_NE(Node(false, "Same"), nullptr);
    ASSERT_NE(Node(true, "Same.URL"), nullptr);
    const struct
    {
        QString Node;
        QString Address;
    } cases[] = {
        {"Same.URL", "http://file.example/"},
        {"Alpha/x.url", "http://lower.example/"},
        {"Alpha/x.URL", "http://upper.example/"},
    };
    for (const auto& c : cases) {
        // Cleared for each case so that the list must hold exactly the one address of this
        // favourite.
        navigated.clear();
        QTreeWidgetItem* node = Node(true, c.Node);
        ASSERT_NE(node, nullptr) << c.Node.toStdString();
        // Given a favourite, this call selects it, and OpenSelectedFavorite then works on the
        // selected node; the order of the two matters.
        window->SelectFavoriteFolder(node);
        window->OpenSelectedFavorite();
        EXPECT_EQ(navigated, QStringList{c.Address}) << c.Node.toStdString();
    }

    navigated.clear();
    window->SelectFavoriteFolder(Node(true, "Alpha/script.URL"));
    window->OpenSelectedFavorite();
    EXPECT_TRUE(navigated.isEmpty());
    ASSERT_EQ(messages.Texts().size(), 1);
    EXPECT_TRUE(messages.Texts().first().endsWith("Alpha/script"));

    // A file gone since the tree was read is reported; the browser stays.
    messages.Clear();
    // The node remains after its file is removed, which shows that the address is read from disk
    // on opening and not kept from the load.
    ASSERT_TRUE(QFile::remove(File("Same.URL")));
    window->SelectFavoriteFolder(Node(true, "Same.URL"));
    window->OpenSelectedFavorite();
    EXPECT_TRUE(navigated.isEmpty());
    EXPECT_EQ(messages.Texts(), QStringList{"Error - 53 - File not found"});
}

TEST_F(IntFavorites1Test, TheWindowIsModelessAndClearsItsOpenFlagWhenClosed)
{
    Open();
    EXPECT_FALSE(window->isModal());
    EXPECT_EQ(window->windowTitle(), "Favorite Web Sites and Web Pages");
    EXPECT_TRUE(State().IntFavoritesOpen);
    // An empty Favorites folder: an empty tree, nothing current.
    EXPECT_EQ(window->TreeView1->topLevelItemCount(), 0);
    EXPECT_EQ(window->CurrentFolderNode(), nullptr);

    // The button alternates: the first press brings the main window to the front, and the second
    // leaves its count at 1.
    window->ToggleBtn_Click();
    EXPECT_EQ(mainActivations, 1);
    window->ToggleBtn_Click();
    EXPECT_EQ(mainActivations, 1);

    // The fixture gives up ownership because the closed window deletes itself; keeping it in the
    // unique_ptr would delete it twice. The QPointer turns null once the window is destroyed.
    QPointer<IntFavorites1> closing = window.release();
    closing->ExitBtn_Click();
    // Checked before the deferred deletion is delivered, so closing itself must clear the flag,
    // not the destructor.
    EXPECT_FALSE(State().IntFavoritesOpen);
    // No event loop runs in the test, so the pending deletion has to be delivered by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(closing.isNull());
}
