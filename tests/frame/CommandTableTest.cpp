/*
 * Checks the tool bar that BuildCommandTable fills, both against literal expectations and against
 * the definition lists DefinedTools, DefinedBands and DefinedMenus. The fixture builds the table
 * into a new ToolBarComponent before each test, so a test may add to it without disturbing the
 * next. The tests go from counts and order, through the texts and kinds of sample tools, to where
 * tools are placed and how their pictures draw. The last one adds the filter tools and checks that
 * they are numbered after the table's own.
 */
#include <QAction>
#include <QFile>
#include <QMenu>
#include <QPainter>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "components/window/Toolbar.h"
#include "frame/CommandTable.h"
#include "frame/FilterTools.h"
#include "shared/FileFilters.h"
#include "shared/SharedState.h"
#include "support/WidgetTestHelpers.h"

namespace {

class CommandTableTest : public ::testing::Test
{
protected:
    void SetUp() override { BuildCommandTable(bar); }

    ToolBarComponent bar;
};

TEST_F(CommandTableTest, HoldsTheToolsBandsAndMenusOfTheTable)
{
    EXPECT_EQ(DefinedTools().size(), size_t(kDefinedToolCount));
    EXPECT_EQ(bar.ToolCount(), 114);
    const QStringList ids = bar.ToolIds();
    // A set drops duplicates, so the same size of 114 proves that no identifier occurs twice.
    EXPECT_EQ(QSet<QString>(ids.begin(), ids.end()).size(), 114);

    // The order matters here: bands are numbered from 1, so band 1 is compared with element 0,
    // MenuBar1. The numbers count entries, not distinct tools, because a separator may stand in
    // one band several times.
    const QList<QPair<QString, int>> bands = {
        {"MenuBar1", 17},    {"ToolBarOpn1", 12},     {"ToolBarPict", 13},    {"ToolBarPlay", 10},
        {"ToolBarText", 13}, {"ToolBarInternet", 15}, {"ToolBarURLEnter", 2},
    };
    ASSERT_EQ(bar.BandCount(), 7);
    for (int index = 1; index <= 7; ++index) {
        SCOPED_TRACE(index);
        EXPECT_EQ(bar.BandName(index), bands[index - 1].first);
        EXPECT_EQ(bar.BandEntries(index).size(), bands[index - 1].second);
        EXPECT_EQ(bar.Band(index)->objectName(), bands[index - 1].first);
    }

    // The counts include separator entries: ID_mnuImageViewDropDown has seven tools and one empty
    // string, which makes 8. ID_mnuFileFilterDropDown is still empty after BuildCommandTable.
    const QList<QPair<QString, int>> menus = {
        {"ID_mnuFile", 26},
        {"ID_mnuEdit", 7},
        {"ID_mnuView", 1},
        {"ID_mnuSlideShow", 3},
        {"ID_mnuUtilities", 5},
        {"ID_mnuHelp", 5},
        {"ID_mnuViewDropDownMenu", 4},
        {"ID_mnuFileFilterDropDown", 0},
        {"ID_mnuImageViewDropDown", 8},
    };
    // Counting the tools of kind Menu shows that the nine menus listed above are all there are; a
    // tenth would otherwise go unnoticed.
    int menuTools = 0;
    for (const QString& id : bar.ToolIds())
        menuTools += bar.Kind(id) == ToolKind::Menu ? 1 : 0;
    EXPECT_EQ(menuTools, 9);
    for (const auto& [id, count] : menus) {
        SCOPED_TRACE(id.toStdString());
        EXPECT_EQ(bar.MenuEntries(id).size(), count);
        EXPECT_EQ(bar.Menu(id)->objectName(), id);
    }
    // The order of the entries is checked too, with the empty string between ID_ViewMagnify and
    // ID_ViewPan.
    EXPECT_EQ(bar.MenuEntries("ID_mnuImageViewDropDown"),
              (QStringList{"ID_ViewNormal", "ID_ViewStretch", "ID_ViewZoom", "ID_ViewSnap",
                           "ID_ViewFitImage", "ID_ViewMagnify", "", "ID_ViewPan"}));
    // One separator tool serves many places, so its identifier is repeated within a band instead
    // of each gap having a tool of its own.
    EXPECT_EQ(bar.BandEntries(1).count("ID_Separator2"), 5);
    EXPECT_EQ(bar.BandEntries(5).count("ID_Separator"), 5);
}

TEST_F(CommandTableTest, SampleRowsAreAsTheTableGivesThem)
{
    struct Row
    {
        const char* id;
        const char* caption;
        ToolKind kind;
        const char* category;
        const char* group;
        const char* toolTip;
    };
    // The texts are compared character by character, so the spelling in a row has to match the
    // table exactly, in identifiers as well as captions and tool tips. The rows cover each tool
    // kind used here: Menu, Label, Button, StateButton, StateDropDown and Combo. Two tools may
    // share a caption, as ID_Stop and ID_ThumbNails do, so only the identifier tells them apart.
    const Row rows[] = {
        {"ID_mnuFile", "&File", ToolKind::Menu, "Menu", "", ""},
        {"ID_FilterName", "Filter Name", ToolKind::Label, "Menu", "",
         "Name of current Filter Used"},
        {"ID_Separator2", "Separator2", ToolKind::Button, "General", "", ""},
        {"ID_mnuOpenFilelnterent", "Open File located on the Internet", ToolKind::Button,
         "FileMenu", "", "Open File on the Internet"},
        {"ID_mnuSelectFavoriteList", "Select Favorite List", ToolKind::Label, "FileMenu", "",
         "Select List of Favoriye Pictures or Multimedia Files"},
        {"ID_mnuExit", "Exit", ToolKind::Label, "FileMenu", "", "Exit the Skarnel"},
        {"ID_mnuRemoveRed-Eye", "Remove Red-Eye", ToolKind::Button, "EditMenu", "",
         "Remove Red Eye from Photograph"},
        {"ID_mnuCollapseExplorerTreeList", "Collapse ExplorerTree List", ToolKind::Label, "General",
         "", "Collapse the Expanded Device,Disk,Folder Tree List"},
        {"ID_Find", "Find Files", ToolKind::StateButton, "ToolOpen", "",
         "Find Pictures and Multimedia Files - F2"},
        {"ID_Stop", "ThumbNails", ToolKind::Button, "ToolOpen", "",
         "Stop ThumbNail Loading - Shift+Ctrl+F1"},
        {"ID_ThumbNails", "ThumbNails", ToolKind::Button, "ToolOpen", "",
         "View Picture ThumbNails - Ctrl+Ins"},
        {"ID_FilterBtn", "Filter", ToolKind::StateDropDown, "ToolOpen", "",
         "Filter Files by File Types and Groups - Ctrl H"},
        {"ID_Details", "Details", ToolKind::StateButton, "ToolOpenView", "Icon Type",
         "View File showing Details"},
        {"ID_mnuFileFilterDropDown", "mnuFileFilter", ToolKind::Menu, "ToolOpenFilter", "", ""},
        {"ID_EditColors", "Edit Colors", ToolKind::StateButton, "ToolPicture", "Edit",
         "Edit Picture Colors - Ctrl M"},
        {"ID_ViewSnap", "Snap Image to Window", ToolKind::Button, "ToolPictureView", "ToolStretch",
         "Snap Picture into Frame Size"},
        {"ID_PlayHelp", "Help", ToolKind::StateButton, "Player", "",
         "Display Help with Video and Music Player"},
        {"ID_StopVideo", "Stop Video", ToolKind::StateButton, "Player", "Player",
         "Stop Video or Music from Playing - Ctrl Z"},
        {"ID_TxtProperties", "Properties", ToolKind::Button, "ToolText", "",
         "View Text or Document Properties - Shift F5"},
        {"ID_IntVisited", "Visited", ToolKind::StateButton, "ToolInternet", "",
         "Enter Web Site Page Address or Select from Visited Web Pages - Shift+Ctrl+F11"},
        {"ID_IntURLEnter", "Enter Web Site Address or Select from Visited Sites", ToolKind::Combo,
         "ToolInternetURL", "",
         "Enter the Web Site Page Location (URL) or Select Web Page from Previously Visited "
         "Sites and Press Enter"},
        {"ID_mnuCut", "Cut", ToolKind::Label, "Menu", "", "Cut"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.id);
        // A missing tool ends the test here, before its properties are asked for.
        ASSERT_TRUE(bar.HasTool(row.id));
        EXPECT_EQ(bar.Caption(row.id), row.caption);
        EXPECT_EQ(bar.Kind(row.id), row.kind);
        EXPECT_EQ(bar.Category(row.id), row.category);
        EXPECT_EQ(bar.Group(row.id), row.group);
        EXPECT_EQ(bar.ToolTip(row.id), row.toolTip);
    }
    EXPECT_EQ(bar.Prompt("ID_IntURLEnter"), "Enter Web Site Page Location (URL): ");
    // ID_ViewNormal is the one tool that starts in state 1; a new tool with another starting state
    // has to be added to this condition.
    for (const QString& id : bar.ToolIds())
        EXPECT_EQ(bar.State(id), id == "ID_ViewNormal" ? 1 : 0) << id.toStdString();
}

TEST_F(CommandTableTest, EveryPlacedIdentifierIsATableToolAndCutIsPlacedNowhere)
{
    // The identifiers come from the definitions and not from the bar, so a misspelt entry is found
    // even if building the bar passes over it. Empty entries are collected as well and skipped in
    // the check below, since they name no tool.
    QStringList placed;
    for (const PlacementDefinition& band : DefinedBands())
        for (QLatin1StringView entry : band.Entries)
            placed << QString(entry);
    for (const PlacementDefinition& menu : DefinedMenus())
        for (QLatin1StringView entry : menu.Entries)
            placed << QString(entry);
    for (const QString& id : placed) {
        if (!id.isEmpty()) {
            EXPECT_TRUE(bar.HasTool(id)) << id.toStdString();
        }
    }
    EXPECT_FALSE(placed.contains("ID_mnuCut"));
    EXPECT_TRUE(bar.Placements("ID_mnuCut").isEmpty());
    // These three menus exist as tools but are entries of no band and no other menu.
    for (const char* popup :
         {"ID_mnuViewDropDownMenu", "ID_mnuFileFilterDropDown", "ID_mnuImageViewDropDown"})
        EXPECT_FALSE(placed.contains(popup)) << popup;
    // Every other tool stands somewhere.
    for (const QString& id : bar.ToolIds()) {
        // Menus are left out because the three popups above are rightly placed nowhere; ID_mnuCut
        // is the only other exception.
        if (id == "ID_mnuCut" || bar.Kind(id) == ToolKind::Menu)
            continue;
        EXPECT_TRUE(placed.contains(id)) << id.toStdString();
    }
}

TEST_F(CommandTableTest, EveryToolButTheListedOnesShowsAPictureOfItsOwn)
{
    // These twelve tools are not menus and have no picture. Menus have none either, but are
    // recognised by their kind, so they need no entry here. A new tool without a picture must be
    // added to this set, and the sum at the end of the test changes with it.
    const QSet<QString> withoutPicture = {"ID_Separator",
                                          "ID_Separator2",
                                          "ID_Date",
                                          "ID_Time",
                                          "ID_FilterName",
                                          "ID_mnuCut",
                                          "ID_mnuSetUpPrinter",
                                          "ID_mnuTwainAcquirePicture",
                                          "ID_mnuTwainSelectSource",
                                          "ID_mnuHelpSearch",
                                          "ID_mnuUtilitiesSetComputer",
                                          "ID_IntURLEnter"};
    int pictures = 0;
    for (const QString& id : bar.ToolIds()) {
        SCOPED_TRACE(id.toStdString());
        const bool none = withoutPicture.contains(id) || bar.Kind(id) == ToolKind::Menu;
        // An icon without a picture gives a null pixmap, so this one check finds both a missing
        // picture and an unexpected one.
        const QPixmap shown = bar.Picture(id).pixmap(20, 20);
        EXPECT_EQ(shown.isNull(), none);
        if (!shown.isNull()) {
            ++pictures;
            // Drawn, not an empty square.
            const QImage image = shown.toImage();
            // Counts the pixels that are more than half opaque. More than 20 are required, which a
            // transparent or nearly blank picture fails although its pixmap is not null.
            int opaque = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    opaque += qAlpha(image.pixel(x, y)) > 128 ? 1 : 0;
            EXPECT_GT(opaque, 20);
        }
        // The actions in the bands and menus carry icons of their own, which have to agree with
        // the tool about having a picture.
        for (QAction* place : bar.Placements(id))
            EXPECT_EQ(place->icon().isNull(), none);
    }
    // 114 tools less 9 menus and 12 listed exceptions leaves 93 pictures.
    EXPECT_EQ(pictures, 114 - 9 - 12);
}

// The pictures are read when first drawn; what is drawn must not change by
// that, in any size or look the toolbar and menus ask for.
TEST_F(CommandTableTest, ToolPicturesDrawAsTheirFilesReadDirectly)
{
    // Counts the comparisons made, so that the test cannot pass with every tool skipped for want
    // of a picture name.
    int compared = 0;
    for (const ToolDefinition& tool : DefinedTools()) {
        if (tool.Picture.isEmpty())
            continue;
        SCOPED_TRACE(QString(tool.Picture).toStdString());
        const QIcon shown = ToolPicture(tool.Picture);
        // The reference icon is made by Qt straight from the SVG resource, without going through
        // ToolPicture.
        const QIcon direct(QStringLiteral(":/tools/") + tool.Picture + QStringLiteral(".svg"));
        ExpectIconsDrawnAlike(shown, direct);
        ++compared;
        // A copy draws the same as the icon it was made from.
        QIcon copy = shown;
        // A copied QIcon shares its data with the source until it is detached. Detaching makes it
        // clone the icon engine, so the drawing below comes from the clone and not from the shared
        // original.
        copy.detach();
        EXPECT_EQ(copy.pixmap(24).toImage(), direct.pixmap(24).toImage());
    }
    EXPECT_GT(compared, 0);
    // A name without a file must give a null icon, even though pictures are read late; otherwise
    // callers that test isNull would take it for a real picture.
    EXPECT_TRUE(ToolPicture(QLatin1StringView("no-such-picture")).isNull());
}

TEST_F(CommandTableTest, TheFilterToolsFollowTheDefinedOnesInTheCollection)
{
    QTemporaryDir folder;
    AddFilterTools(bar, folder.path());
    // The 114 defined tools and the filter tools make 150, so 36 are added.
    ASSERT_EQ(bar.ToolCount(), 150);
    // Tool positions count from 1 and FilterNames from 0: the first filter, i = 0, stands at 115,
    // directly after ID_mnuCut at 114.
    for (int i = 0; i < kFilterCount; ++i)
        EXPECT_EQ(bar.ToolIdAt(115 + i), FileFilters().FilterNames[size_t(i)]);
    EXPECT_EQ(bar.ToolIdAt(114), "ID_mnuCut");
}

} // namespace
