/*
 * Exercises the toolbar of a fully composed main window: what shows after load, which menu an
 * arrow opens, and how a menu choice reaches a service. Several tests put recording lambdas into
 * the slots of window->Services, or empty a slot, and then call ServicesChanged() before they look
 * at the tools or trigger them. Choices are made by triggering the real menu actions, and the
 * results are read from the bar, from State() or from the calls list.
 */
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionToolButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>

#include "MainWindowStart.h"
#include "components/window/TabStrip.h"
#include "components/window/Toolbar.h"
#include "fakes/ScriptedMessages.h"
#include "frame/CommandDispatcher.h"
#include "frame/CommandTable.h"
#include "frame/Skarnel1.h"
#include "frame/ToolbarDropDowns.h"
#include "shared/FileFilters.h"
#include "shared/SharedState.h"
#include "support/WidgetTestHelpers.h"

namespace {

// The main window with its toolbar, as the program composes it.
class MainToolbarTest : public MainWindowTest
{
protected:
    void SetUp() override
    {
        // A fatal failure in the base SetUp only returns from that function; the wrapper stops
        // here too, before the window pointer is used.
        ASSERT_NO_FATAL_FAILURE(MainWindowTest::SetUp());
        bar = window->ToolBarComp1;
    }

    // Borrowed from the window; the fixture does not delete it.
    ToolBarComponent* bar = nullptr;
    QStringList calls;
};

TEST_F(MainToolbarTest, TheMenuBarAndTheFindBandStandAboveTheTabsAfterLoad)
{
    EXPECT_EQ(window->menuWidget(), bar->Band(MenuBarBand));
    EXPECT_EQ(window->findChild<QToolBar*>("ToolBarOpn1"), bar->Band(FindBand));
    EXPECT_EQ(bar->objectName(), "ToolBarComp1");
    // Bands count from 1: those up to FindBand must show, the later ones must be hidden.
    for (int band = 1; band <= kBandCount; ++band)
        EXPECT_EQ(bar->BandVisible(band), band <= FindBand) << band;
    EXPECT_FALSE(bar->Enabled("ID_mnuPaste"));
    EXPECT_FALSE(bar->Visible("ID_Stop"));
    EXPECT_EQ(bar->State("ID_LargeIcons"), 1); // the stored view style 0
    EXPECT_EQ(bar->MenuEntries(kFilterMenuId).size(), 36);
    // The filter name shows from the first activation on.
    State().Options.ShowTipsAtStartup = false;
    window->Form_Activate();
    EXPECT_EQ(bar->Caption("ID_FilterName"), "All MultiMedia Files");
    // The guard around tool changes made by code has to be back at 0 once activation is over.
    EXPECT_EQ(State().ToolStateUpdating, 0);
}

TEST_F(MainToolbarTest, EachDropDownArrowPopsUpItsMenu)
{
    // ID_ViewImage sits on this band, so the band is shown before its arrow is pressed.
    bar->SetBandVisible(PicturesBand, true);
    window->show();
    const struct
    {
        int band;
        const char* tool;
        const char* menu;
    } arrows[] = {
        {FindBand, "ID_ViewBtn", "ID_mnuViewDropDownMenu"},
        {FindBand, "ID_FilterBtn", "ID_mnuFileFilterDropDown"},
        {PicturesBand, "ID_ViewImage", "ID_mnuImageViewDropDown"},
    };
    for (const auto& arrow : arrows) {
        SCOPED_TRACE(arrow.tool);
        QToolButton* button = bar->ButtonOnBand(arrow.band, arrow.tool);
        ASSERT_NE(button, nullptr);
        PressToolButtonArrow(button);
        QMenu* menu = bar->Menu(arrow.menu);
        EXPECT_TRUE(menu->isVisible());
        EXPECT_FALSE(menu->actions().isEmpty());
        // The last loop expects all three menus hidden, so one left open here would make it fail.
        menu->hide();
    }
    // The arrow of any other tool opens nothing.
    EXPECT_EQ(DropDownMenuOf("ID_Find"), QString());
    ToolBarComp1_ToolDropDown(*bar, "ID_Find");
    for (const char* menu :
         {"ID_mnuViewDropDownMenu", "ID_mnuFileFilterDropDown", "ID_mnuImageViewDropDown"})
        EXPECT_FALSE(bar->Menu(menu)->isVisible());
}

TEST_F(MainToolbarTest, AChoiceInAPopUpRunsItsCommandThroughTheDispatcher)
{
    ProgramServices& services = window->Services;
    services.Finding.ShowListDetails = [this] { calls << "ShowListDetails"; };
    services.Finding.SetFileListPattern = [this](const QString& p) { calls << p; };
    window->ServicesChanged();

    // Action 3, counted from 0, is the details view. Choosing it sets ID_Details and releases
    // ID_LargeIcons, which the stored view style had set at load.
    bar->Menu("ID_mnuViewDropDownMenu")->actions().at(3)->trigger();
    EXPECT_EQ(bar->State("ID_Details"), 1);
    EXPECT_EQ(bar->State("ID_LargeIcons"), 0);

    const QList<QAction*> filters = bar->Menu(kFilterMenuId)->actions();
    // The action's position is also the filter's index: action 15 leaves CurrentFilterIndex at 15,
    // hands *.PNG to the finder and puts the filter's name into the caption.
    filters.at(15)->trigger(); // "Portable Network Graphics Format (PNG)"
    EXPECT_EQ(calls, (QStringList{"ShowListDetails", "*.PNG"}));
    EXPECT_EQ(State().CurrentFilterIndex, 15);
    EXPECT_EQ(bar->Caption("ID_FilterName"), "Portable Network Graphics Format (PNG)");

    // The frame's own commands work without any part.
    bar->Placements("ID_mnuSetSkarnelOptions").first()->trigger();
    EXPECT_EQ(window->TabStrip1->SelectedIndex(), 8);
}

TEST_F(MainToolbarTest, ToolsOfPartsNotBuiltAreDisabledUntilTheirSlotsAreFilled)
{
    // Two tools whose parts are taken out, whichever parts this build has.
    window->Services.Finding.FindFileRoutine = nullptr;
    window->Services.SlideShow.RunSlideShow = nullptr;
    window->ServicesChanged();
    EXPECT_FALSE(bar->Enabled("ID_Find"));
    EXPECT_FALSE(bar->Enabled("ID_mnuRunSlideShow"));
    // A filter's menu entry has the filter's name as its tool id.
    EXPECT_TRUE(bar->Enabled(FileFilters().FilterNames[0])); // the Find tab is built
    EXPECT_TRUE(bar->Enabled("ID_mnuExit"));
    EXPECT_TRUE(bar->Enabled("ID_FilterBtn")); // its arrow still shows the filters
    // An empty lambda is enough: the tool is enabled because the slot is filled, whatever the slot
    // does.
    window->Services.Finding.FindFileRoutine = [] {};
    window->ServicesChanged();
    EXPECT_TRUE(bar->Enabled("ID_Find"));
}

TEST_F(MainToolbarTest, TheViewMenuListsTheFilesShownUntilTheHistoryIsCleared)
{
    FrameServices& frame = window->Services.Frame;
    frame.AddRecentViewMenuItem("/photos/a.jpg");
    frame.AddRecentViewMenuItem("/docs/b.txt");
    // Adding a path that is already listed makes no second entry: three calls leave two files in
    // the menu.
    frame.AddRecentViewMenuItem("/photos/a.jpg");
    EXPECT_EQ(bar->MenuEntries(kViewMenuId),
              (QStringList{"ID_mnuCollapseExplorerTreeList", "/photos/a.jpg", "/docs/b.txt"}));
    EXPECT_TRUE(bar->Enabled("/photos/a.jpg"));
    frame.DisplayFile = [this](const QString& path) { calls << path; };
    window->ServicesChanged();
    // Both lists get one entry so that ClearViewedFiles has something to empty; their counts are
    // checked to be 0 afterwards.
    window->Services.List3 = {{"/photos/a.jpg"}, 0};
    window->Services.List6 = {{"/docs/b.txt"}, 0};
    // The path serves as the tool id, and triggering its entry hands that same path to
    // DisplayFile.
    bar->Placements("/docs/b.txt").first()->trigger();
    EXPECT_EQ(calls, QStringList{"/docs/b.txt"});

    frame.ClearViewedFiles();
    EXPECT_EQ(bar->MenuEntries(kViewMenuId), QStringList{"ID_mnuCollapseExplorerTreeList"});
    EXPECT_EQ(window->Services.List3.ListCount(), 0);
    EXPECT_EQ(window->Services.List6.ListCount(), 0);
    // A path taken out of the menu but kept as a tool would raise this count above 150.
    EXPECT_EQ(bar->ToolCount(), 150);
}

TEST_F(MainToolbarTest, ExitClosesTheMainWindow)
{
    // The window is shown first, because one that was never visible would pass the check below
    // without the command doing anything.
    window->show();
    bar->Placements("ID_mnuExit").first()->trigger();
    EXPECT_FALSE(window->isVisible());
}

} // namespace
