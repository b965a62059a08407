/*
 * Runs AddFilterTools on a toolbar that BuildCommandTable has already filled and checks the pop-up
 * it leaves: names, order, the state of each entry, icons and the update guard. Each test gets a
 * fresh temporary folder in place of the program folder, and the check picture is there only if
 * the test calls ShipCheckPicture before AddFilterTools. The expected names come from
 * FileFilters(), so the pop-up is held to that table.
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
#include "shared/FileFilters.h"
#include "shared/SharedState.h"

namespace {

// A program folder with (or without) the check picture, named the way a
// copy of the program may spell it.
class FilterToolsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        BuildCommandTable(bar);
    }

    void ShipCheckPicture()
    {
        // QImage::save makes no folders, so Bmps has to exist before the picture is saved into it.
        ASSERT_TRUE(QDir(folder.path()).mkdir("Bmps"));
        QImage check(16, 16, QImage::Format_ARGB32);
        check.fill(Qt::green);
        ASSERT_TRUE(check.save(QDir(folder.path()).filePath("Bmps/check.bmp"), "BMP"));
    }

    QTemporaryDir folder;
    ToolBarComponent bar;
};

TEST_F(FilterToolsTest, ThePopUpHoldsTheThirtySixFiltersInOrderTickedWithTheCheckPicture)
{
    ShipCheckPicture();
    AddFilterTools(bar, folder.path());

    QStringList names;
    for (int i = 0; i < kFilterCount; ++i)
        names << FileFilters().FilterNames[size_t(i)];
    EXPECT_EQ(bar.MenuEntries(kFilterMenuId), names);
    EXPECT_EQ(names.first(), "JPEG and LEAD Compressed (JPG and CMP)");
    EXPECT_EQ(names.last(), "All Files (*.*)");

    const QList<QAction*> entries = bar.Menu(kFilterMenuId)->actions();
    // Stops the test on a wrong count, because the loop below indexes entries by filter number.
    ASSERT_EQ(entries.size(), 36);
    for (int i = 0; i < kFilterCount; ++i) {
        const QString& name = names[i];
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(bar.Caption(name), name); // the trailing blank of filter 30 too
        EXPECT_EQ(bar.Kind(name), ToolKind::StateButton);
        EXPECT_EQ(bar.Category(name), "FilterList");
        EXPECT_EQ(bar.Group(name), "");
        EXPECT_EQ(bar.State(name), 1);
        EXPECT_TRUE(entries[i]->isChecked());
        EXPECT_FALSE(entries[i]->icon().isNull());
    }
}

TEST_F(FilterToolsTest, WithoutTheCheckPictureTheFiltersStillGoIntoThePopUp)
{
    AddFilterTools(bar, folder.path());
    EXPECT_EQ(bar.MenuEntries(kFilterMenuId).size(), 36);
    for (QAction* entry : bar.Menu(kFilterMenuId)->actions())
        EXPECT_TRUE(entry->icon().isNull());
}

TEST_F(FilterToolsTest, TheGuardIsBackAsItWasFoundAndNoFilterIsAddedTwice)
{
    AddFilterTools(bar, folder.path());
    EXPECT_EQ(State().ToolStateUpdating, 0);
    {
        ToolStateGuard caller;
        AddFilterTools(bar, folder.path());
        // The caller's guard holds the flag at -1, so AddFilterTools has to put back the value it
        // found; resetting it to 0 would pass the check above but fail here.
        EXPECT_EQ(State().ToolStateUpdating, -1);
    }
    EXPECT_EQ(bar.ToolCount(), 150);
    EXPECT_EQ(bar.MenuEntries(kFilterMenuId).size(), 36);
}

} // namespace
