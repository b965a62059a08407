/*
 * Checks the window that lists the pictures viewed in this session: how entries get in, by
 * display, by drops from outside or by the program's own drags, and how they are viewed, deleted,
 * cleared or handed to the slide show. The fixture builds a small real file tree for the drops,
 * and its hooks count or record what the window asks of the rest of the program. Which drags are
 * taken, and what closing does to the favorites chooser, depends on flags in State(), so tests set
 * those before the call they check.
 */
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QMimeData>
#include <QTemporaryDir>
#include <QToolButton>
#include <QUrl>
#include <gtest/gtest.h>
#include <memory>

#include "fakes/FakeMainWindow.h"
#include "fakes/ScriptedMessages.h"
#include "finding/Select1.h"
#include "shared/DragTypes.h"
#include "shared/SharedState.h"

namespace {

// Opening for writing is enough to create an empty file. A failed assertion returns from this
// helper only, not from the caller.
void Touch(const QString& path)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
}

class Select1Test : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const QDir dir(tree_.path());
        for (const char* name : {"a.jpg", "b.png", "noext", "c.txt"})
            Touch(dir.filePath(name));
        dir.mkpath("Trip.2024");
        // These names test the folder drop: 2 must come before 10, though plain text order puts
        // "10" first; .JPG in capitals counts as a picture and .mp3 does not; inner.tif is a
        // folder despite its name, so neither it nor x.png inside it may be added.
        for (const char* name : {"Trip.2024/2 two.png", "Trip.2024/10 ten.JPG",
                                 "Trip.2024/song.mp3", "Trip.2024/inner.tif/x.png"}) {
            // Makes the parent folder first, since opening a file for writing does not create
            // missing folders.
            dir.mkpath(QFileInfo(dir.filePath(name)).path());
            Touch(dir.filePath(name));
        }
    }

    QString Path(const QString& name) const { return QDir(tree_.path()).filePath(name); }

    std::unique_ptr<Select1> Load(bool slideShow = false)
    {
        HistoryHooks hooks;
        hooks.DisplayFile = [this](const QString& path) { displayed_ << path; };
        // Without slideShow the AddFile hook stays empty, and the window then keeps its slide show
        // button disabled.
        if (slideShow)
            hooks.AddFile = [this](const QString& path) { slides_ << path; };
        hooks.ClearViewedFiles = [this] { ++viewedCleared_; };
        hooks.ReleaseSelectTool = [this] { ++toolReleased_; };
        hooks.ShowFavoriteChooser = [this] { ++chooserShown_; };
        hooks.UnloadFavoriteChooser = [this] { ++chooserUnloaded_; };
        auto window = std::make_unique<Select1>(std::move(hooks));
        // The unique_ptr owns the window. Deleting on close would free it a second time, and tests
        // still read the window after closing it.
        window->setAttribute(Qt::WA_DeleteOnClose, false);
        return window;
    }

    // The caller owns the result. Used as a temporary argument it lives until the end of the full
    // expression, so passing .get() straight to a drop handler is valid.
    static std::unique_ptr<QMimeData> Files(const QList<QUrl>& urls)
    {
        auto data = std::make_unique<QMimeData>();
        data->setUrls(urls);
        return data;
    }

    QTemporaryDir tree_;
    QStringList displayed_;
    QStringList slides_;
    FakeMainWindow window_;
    int viewedCleared_ = 0;
    int toolReleased_ = 0;
    int chooserShown_ = 0;
    int chooserUnloaded_ = 0;
    ScriptedMessages messages_;
};

} // namespace

TEST_F(Select1Test, AFileShownIsAddedOnceByItsExactPath)
{
    auto window = Load();
    EXPECT_TRUE(State().HistoryWindowOpen);
    EXPECT_FALSE(State().HistoryWindowActive); // loaded hidden, never activated
    // Paths are compared exactly: the repeat is dropped, while a capital letter or a leading space
    // makes a new entry. Empty and blank paths are ignored.
    for (const char* path : {"/p/a.jpg", "/p/a.jpg", "/p/A.jpg", " /p/a.jpg", "", "  "})
        window->AddShownFile(path);
    EXPECT_EQ(window->Entries(), (QStringList{"/p/a.jpg", "/p/A.jpg", " /p/a.jpg"}));

    window->Form_Activate();
    EXPECT_TRUE(State().HistoryWindowActive);
    // Cancel lowers the flag but keeps the window and its three entries.
    window->CancelBtn_Click();
    EXPECT_FALSE(State().HistoryWindowActive);
    window->Form_Activate(); // only the first activation sets it
    EXPECT_FALSE(State().HistoryWindowActive);
    EXPECT_EQ(window->EntryCount(), 3);
}

// View shows the selected entry and moves on one row, staying put on the last. Delete keeps the
// row number, so removing "b" from row 1 selects "c"; removing the last of three falls back to row
// 1. With nothing selected, View does nothing.
TEST_F(Select1Test, ViewNextAndDeleteAtTheEdges)
{
    const struct
    {
        const char* name;
        int selected;
        void (Select1::*action)();
        QStringList after;
        int selectedAfter;
        QStringList shown;
    } cases[] = {
        {"view first", 0, &Select1::OKBtn_Click, {"a", "b", "c"}, 1, {"a"}},
        {"view last", 2, &Select1::OKBtn_Click, {"a", "b", "c"}, 2, {"c"}},
        {"view nothing selected", -1, &Select1::OKBtn_Click, {"a", "b", "c"}, -1, {}},
        {"delete first", 0, &Select1::DeleteBtn_Click, {"b", "c"}, 0, {}},
        {"delete middle", 1, &Select1::DeleteBtn_Click, {"a", "c"}, 1, {}},
        {"delete last", 2, &Select1::DeleteBtn_Click, {"a", "b"}, 1, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        displayed_.clear();
        // A new window for each case, since the delete cases change the list.
        auto window = Load();
        for (const char* entry : {"a", "b", "c"})
            window->AppendEntry(entry);
        window->SelectEntry(c.selected);
        (window.get()->*c.action)();
        EXPECT_EQ(window->Entries(), c.after);
        EXPECT_EQ(window->List1->currentRow(), c.selectedAfter);
        EXPECT_EQ(displayed_, c.shown);
    }
    // Once the only entry is gone there is no row to fall back to, so the selection becomes -1.
    auto window = Load();
    window->AppendEntry("only");
    window->SelectEntry(0);
    window->DeleteBtn_Click();
    EXPECT_EQ(window->EntryCount(), 0);
    EXPECT_EQ(window->List1->currentRow(), -1);
}

TEST_F(Select1Test, ClearAsksFirstAndNoChangesNothing)
{
    auto window = Load();
    window->AppendEntry("/p/a.jpg");
    messages_.Answer(MessageAnswer::No);
    window->ClearBtn_Click();
    EXPECT_EQ(messages_.Texts(),
              QStringList{"Do you want to Clear all History of Pictures Viewed this Session?"});
    EXPECT_EQ(window->EntryCount(), 1);
    EXPECT_EQ(viewedCleared_, 0);

    // Yes empties the list and also calls ClearViewedFiles, so the program's own record of viewed
    // files is cleared along with it.
    messages_.Answer(MessageAnswer::Yes);
    window->ClearBtn_Click();
    EXPECT_EQ(window->EntryCount(), 0);
    EXPECT_EQ(viewedCleared_, 1);
}

// Whether a drop is a file or a folder cannot be read from its name: "noext" has no extension yet
// is added as a file, while "Trip.2024" looks as if it had one yet is handled as a folder.
TEST_F(Select1Test, FilesDroppedFromOutsideOnARealTree)
{
    auto window = Load();
    // Several files: the first only.
    EXPECT_TRUE(window->List1_DragDrop(
        Files({QUrl::fromLocalFile(Path("b.png")), QUrl::fromLocalFile(Path("a.jpg"))}).get()));
    // A file without extension is a file.
    EXPECT_TRUE(window->List1_DragDrop(Files({QUrl::fromLocalFile(Path("noext"))}).get()));
    EXPECT_TRUE(messages_.Texts().isEmpty());
    // An address that is no local file is not taken.
    EXPECT_FALSE(window->List1_DragDrop(Files({QUrl("https://example.org/x.jpg")}).get()));
    EXPECT_EQ(window->Entries(), (QStringList{Path("b.png"), Path("noext")}));
    // The second drop was added in row 1 but did not move the selection.
    EXPECT_EQ(window->List1->currentRow(), 0);

    // A folder with a dot asks, and No adds nothing.
    const auto folder = Files({QUrl::fromLocalFile(Path("Trip.2024"))});
    // No answer has been scripted yet, and the count staying at 2 shows that this first question
    // is not taken as a Yes.
    window->List1_DragDrop(folder.get());
    EXPECT_EQ(messages_.Texts(), QStringList{"Do you want to Add Folder - " + Path("Trip.2024")});
    EXPECT_EQ(window->EntryCount(), 2);
    // Yes adds its pictures, not its sub-folders, in file-manager order.
    messages_.Answer(MessageAnswer::Yes);
    window->List1_DragDrop(folder.get());
    // The first two entries come from the file drops, so mid(2) leaves just what the folder added.
    EXPECT_EQ(window->Entries().mid(2),
              (QStringList{Path("Trip.2024/2 two.png"), Path("Trip.2024/10 ten.JPG")}));
}

// A thumbnail needs thumbnail mode and is taken by both the list and the panel. Favorites need the
// chooser open, and the panel refuses a whole list even then. Unlike a folder drop, a favorite
// list is not filtered, so its .mp3 is added too.
TEST_F(Select1Test, ProgramDragsAreTakenWhereTheyBelong)
{
    // The Make functions return raw pointers which these take over. The table below borrows them,
    // so they must live as long as the loop.
    std::unique_ptr<QMimeData> thumbnail(MakeThumbnailDrag("/pics/t.png"));
    std::unique_ptr<QMimeData> entry(MakeFavoriteEntryDrag("/fav/one.jpg"));
    std::unique_ptr<QMimeData> list(MakeFavoriteListDrag({"/fav/1.jpg", "/fav/2.mp3"}));
    const struct
    {
        const char* name;
        bool thumbnailMode;
        bool chooserOpen;
        const QMimeData* data;
        bool onPanel;
        QStringList added;
    } cases[] = {
        {"thumbnail on the list", true, false, thumbnail.get(), false, {"/pics/t.png"}},
        {"thumbnail on the panel", true, true, thumbnail.get(), true, {"/pics/t.png"}},
        {"thumbnail, no thumbnail view", false, false, thumbnail.get(), false, {}},
        {"entry, chooser open", false, true, entry.get(), false, {"/fav/one.jpg"}},
        {"entry, chooser closed", false, false, entry.get(), false, {}},
        {"list, chooser open", false, true, list.get(), false, {"/fav/1.jpg", "/fav/2.mp3"}},
        {"list, chooser closed", true, false, list.get(), false, {}},
        {"list on the panel", false, true, list.get(), true, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Differs from every dragged path, so a drop that added the current file instead of the
        // dragged one would fail.
        State().CurrentFile = "/current/file.jpg";
        State().ThumbnailMode = c.thumbnailMode;
        State().FavoriteChooserOpen = c.chooserOpen;
        auto window = Load();
        window->AppendEntry("/fav/one.jpg"); // drops may add a path twice
        // Accepts is asked before the drop, as during a real drag, and both must give the same
        // answer: true exactly when the case adds something.
        const bool accepts =
            c.onPanel ? window->Frame1_Accepts(c.data) : window->List1_Accepts(c.data);
        const bool taken =
            c.onPanel ? window->Frame1_DragDrop(c.data) : window->List1_DragDrop(c.data);
        EXPECT_EQ(accepts, !c.added.isEmpty());
        EXPECT_EQ(taken, !c.added.isEmpty());
        EXPECT_EQ(window->Entries().mid(1), c.added);
    }
}

TEST_F(Select1Test, TheSlideShowButtonHandsOnEveryEntryAndUnloads)
{
    EXPECT_FALSE(Load()->SlideShowBtn->isEnabled()); // no slide show to take them
    auto window = Load(true);
    EXPECT_TRUE(window->SlideShowBtn->isEnabled());
    // Both flags are raised so that unloading this window has to take the chooser with it.
    State().FavoritesFromHistory = true;
    State().FavoriteChooserOpen = true;
    for (const char* entry : {"/p/a.jpg", "/p/b.mp3"})
        window->AppendEntry(entry);
    window->SlideShowBtn_Click();
    // Every entry is handed on in list order, whatever its type.
    EXPECT_EQ(slides_, (QStringList{"/p/a.jpg", "/p/b.mp3"}));
    EXPECT_EQ(window_.SelectedTabs, QList<int>{5});
    EXPECT_FALSE(State().HistoryWindowOpen);
    EXPECT_EQ(toolReleased_, 1);
    EXPECT_EQ(chooserUnloaded_, 1); // opened from here, it closes too
}

TEST_F(Select1Test, TheFavoritesButtonOpensTheChooserForThisWindow)
{
    auto window = Load();
    window->FavoriteBtn_Click();
    EXPECT_TRUE(State().FavoritesFromHistory);
    EXPECT_EQ(chooserShown_, 1);
    // Not opened from here: closing leaves the chooser open.
    State().FavoritesFromHistory = false;
    // The chooser counts as open here, so only the lowered FavoritesFromHistory keeps it from
    // being unloaded. The select tool is released either way.
    State().FavoriteChooserOpen = true;
    window->close();
    EXPECT_EQ(chooserUnloaded_, 0);
    EXPECT_EQ(toolReleased_, 1);
}
