/*
 * Exercises the recent files that appear as tools in the toolbar's view menu, each identified by
 * its path. The fixture builds the command table in a real toolbar component, so one fixed command
 * heads the menu and the file entries follow it. Tests add paths and read order, caption, state
 * and picture back from the toolbar, while a recorded list of clicks shows whether adding an entry
 * set off a command. The shared update counter must come back unchanged from each addition, and
 * clearing must leave the other tools in place.
 */
#include <QAction>
#include <QDir>
#include <QImage>
#include <QMenu>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "components/window/Toolbar.h"
#include "frame/CommandTable.h"
#include "frame/FilterTools.h"
#include "frame/RecentFiles.h"
#include "shared/SharedState.h"

namespace {

class RecentFilesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        ASSERT_TRUE(QDir(folder.path()).mkdir("BMPS"));
        // New entries take their picture from BMPS/Check.BMP below the folder passed in. A real
        // image lets the tests tell a loaded picture from a null one.
        QImage check(16, 16, QImage::Format_ARGB32);
        check.fill(Qt::green);
        ASSERT_TRUE(check.save(QDir(folder.path()).filePath("BMPS/Check.BMP"), "BMP"));
        BuildCommandTable(bar);
        QObject::connect(&bar, &ToolBarComponent::toolClick,
                         [this](const QString& id) { clicks << id; });
    }

    // Drops the fixed command at the head of the menu. With only that command present the result
    // is an empty list.
    QStringList FileEntries() const { return bar.MenuEntries(kViewMenuId).mid(1); }

    QTemporaryDir folder;
    ToolBarComponent bar;
    QStringList clicks;
};

TEST_F(RecentFilesTest, OneEntryPerFileShownInTheOrderFirstShown)
{
    // Six paths but four different ones: the third and the last repeat earlier entries, and the
    // trailing space makes the fourth a file of its own.
    const QStringList shown = {"/photos/a.jpg",  "/docs/notes.txt", "/photos/a.jpg",
                               "/photos/a.jpg ", "/photos/b.png",   "/docs/notes.txt"};
    for (const QString& path : shown)
        AddRecentViewMenuItem(bar, folder.path(), path);

    // "a.jpg " and "a.jpg" are two files.
    EXPECT_EQ(FileEntries(),
              (QStringList{"/photos/a.jpg", "/docs/notes.txt", "/photos/a.jpg ", "/photos/b.png"}));
    EXPECT_EQ(bar.MenuEntries(kViewMenuId).first(), "ID_mnuCollapseExplorerTreeList");
    // The command table accounts for 114 tools and the files for 4. Tool positions count from 1,
    // so the first file sits at 115.
    EXPECT_EQ(bar.ToolCount(), 114 + 4);
    EXPECT_EQ(bar.ToolIdAt(115), "/photos/a.jpg");

    const QString path = "/photos/a.jpg";
    EXPECT_EQ(bar.Caption(path), path);
    EXPECT_EQ(bar.Category(path), "MenuViewList");
    EXPECT_EQ(bar.Kind(path), ToolKind::StateButton);
    // A new entry starts out checked.
    EXPECT_EQ(bar.State(path), 1);
    EXPECT_FALSE(bar.Picture(path).isNull());
    // Making an entry shows nothing again.
    EXPECT_TRUE(clicks.isEmpty());
}

TEST_F(RecentFilesTest, AnExistingEntryIsNeitherChangedNorMoved)
{
    AddRecentViewMenuItem(bar, folder.path(), "/photos/a.jpg");
    AddRecentViewMenuItem(bar, folder.path(), "/photos/b.jpg");
    // Moves the state away from the 1 that a new entry gets, so adding the path again would show
    // if it reset the entry.
    bar.SetState("/photos/a.jpg", 0);
    AddRecentViewMenuItem(bar, folder.path(), "/photos/a.jpg");
    EXPECT_EQ(FileEntries(), (QStringList{"/photos/a.jpg", "/photos/b.jpg"}));
    EXPECT_EQ(bar.State("/photos/a.jpg"), 0);
    // Checking an existing entry is a call of its own; adding the path again does not do it.
    CheckRecentViewMenuItem(bar, "/photos/a.jpg");
    EXPECT_EQ(bar.State("/photos/a.jpg"), 1);
}

TEST_F(RecentFilesTest, ThePathIsShownAsWrittenAmpersandsIncluded)
{
    const QString path = "/photos/Tom & Jerry.jpg";
    AddRecentViewMenuItem(bar, folder.path(), path);
    const QList<QAction*> places = bar.Placements(path);
    ASSERT_EQ(places.size(), 1);
    // Qt menus read a single ampersand as a shortcut marker and show a doubled one as "&". The
    // doubling stays in the action's text, while Caption returns the path as given.
    EXPECT_EQ(places.first()->text(), "/photos/Tom && Jerry.jpg");
    EXPECT_EQ(bar.Caption(path), path);
}

TEST_F(RecentFilesTest, WithoutTheCheckPictureTheFileStillGetsItsEntry)
{
    // This folder has no BMPS subfolder, so the picture cannot be loaded and stays null.
    QTemporaryDir bare;
    AddRecentViewMenuItem(bar, bare.path(), "/photos/a.jpg");
    EXPECT_EQ(FileEntries(), QStringList{"/photos/a.jpg"});
    EXPECT_TRUE(bar.Picture("/photos/a.jpg").isNull());
}

TEST_F(RecentFilesTest, TheGuardIsBackAsTheCallerHadIt)
{
    {
        ToolStateGuard caller;
        AddRecentViewMenuItem(bar, folder.path(), "/photos/a.jpg");
        // The caller's guard holds the counter at -1. The addition must restore that value and not
        // simply write 0, or the rest of the caller's block would run unguarded.
        EXPECT_EQ(State().ToolStateUpdating, -1);
        bar.SetState("/photos/a.jpg", 1);
    }
    EXPECT_EQ(State().ToolStateUpdating, 0);
    AddRecentViewMenuItem(bar, folder.path(), "/photos/b.jpg");
    EXPECT_EQ(State().ToolStateUpdating, 0);
}

TEST_F(RecentFilesTest, ClearingRemovesTheFileEntriesAndNoOtherTool)
{
    AddFilterTools(bar, folder.path());
    AddRecentViewMenuItem(bar, folder.path(), "/photos/a.jpg");
    AddRecentViewMenuItem(bar, folder.path(), "/docs/b.txt");
    RemoveRecentViewMenuItems(bar);
    // The 114 tools of the command table plus 36 filter tools, with both file entries gone.
    EXPECT_EQ(bar.ToolCount(), 150);
    EXPECT_EQ(bar.MenuEntries(kViewMenuId), QStringList{"ID_mnuCollapseExplorerTreeList"});
    // The menu widget is checked as well as the list of ids, so no leftover action stays visible.
    EXPECT_EQ(bar.Menu(kViewMenuId)->actions().size(), 1);
    EXPECT_EQ(bar.MenuEntries(kFilterMenuId).size(), 36);
    // A file shown again afterwards gets a new entry.
    AddRecentViewMenuItem(bar, folder.path(), "/photos/a.jpg");
    EXPECT_EQ(FileEntries(), QStringList{"/photos/a.jpg"});
}

} // namespace
