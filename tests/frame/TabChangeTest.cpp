#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "components/window/TabStrip.h"
#include "components/window/Toolbar.h"
#include "fakes/ScriptedMessages.h"
#include "finding/FindingPart.h"
#include "frame/CommandTable.h"
#include "frame/MainTabs.h"
#include "frame/Skarnel1.h"
#include "shared/SharedState.h"

// The tab steps as the main window runs them, on the real toolbar.
class TabChangeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ResetSharedState();
        window = std::make_unique<Skarnel1>(QStringList{},
                                            ProgramPlaces{programDir.path(), dataDir.path()});
        window->Form_Load();
        bar = window->ToolBarComp1;
        tabs = window->TabStrip1;
        window->Services.Documents.BrowserHome = [this] { calls << "BrowserHome"; };
        window->Services.Documents.ShowVisitedPagesBand = [this] { calls << "VisitedBand"; };
        window->Services.Media.SaveModifiedPlayLists = [this] { calls << "SavePlayLists"; };
    }
    void TearDown() override
    {
        window.reset();
        ResetSharedState();
    }

    QList<int> VisibleBands() const
    {
        QList<int> visible;
        for (int band = FindBand; band <= AddressBand; ++band) {
            if (bar->BandVisible(band))
                visible << band;
        }
        return visible;
    }

    QTemporaryDir programDir;
    QTemporaryDir dataDir;
    ScriptedMessages messages;
    std::unique_ptr<Skarnel1> window;
    ToolBarComponent* bar = nullptr;
    TabStrip* tabs = nullptr;
    QStringList calls;
};

TEST_F(TabChangeTest, EachTabShowsItsBandAndCaption)
{
    const struct
    {
        int tab;
        QList<int> bands;
        bool area;
    } cases[] = {
        {PicturesTab, {PicturesBand}, true},   {VideosTab, {PlayerBand}, true},
        {MusicTab, {PlayerBand}, true},        {SlideTab, {}, false},
        {DocumentsTab, {DocumentsBand}, true}, {ToolsTab, {}, false},
        {FindTab, {FindBand}, true},
    };
    for (const auto& c : cases) {
        tabs->Select(c.tab);
        EXPECT_EQ(VisibleBands(), c.bands) << c.tab;
        EXPECT_EQ(bar->AreaVisible(), c.area) << c.tab;
        EXPECT_EQ(State().ToolStateUpdating, 0);
    }
    tabs->Select(MusicTab);
    EXPECT_EQ(bar->Caption("ID_PlayBtn"), "Play Music");
    EXPECT_EQ(State().ActivePlayerIndex, "1");
    tabs->Select(VideosTab);
    EXPECT_EQ(bar->Caption("ID_StopVideo"), "Stop Video");
    EXPECT_EQ(State().ActivePlayerIndex, "0");
    tabs->Select(ToolsTab);
    EXPECT_EQ(window->windowTitle(), "Lumivex 2.0 - Set Window and Program Colors and Options");
    // Every change saves changed play lists, whichever tabs.
    EXPECT_EQ(calls.count("SavePlayLists"), 10);
}

TEST_F(TabChangeTest, GoingBackAlternatesBetweenTwoTabs)
{
    tabs->Select(PicturesTab);
    tabs->Select(MusicTab);
    window->Services.Frame.GoBackToPreviousTab();
    EXPECT_EQ(tabs->SelectedIndex(), PicturesTab);
    window->Services.Frame.GoBackToPreviousTab();
    EXPECT_EQ(tabs->SelectedIndex(), MusicTab);
}

TEST_F(TabChangeTest, TheFirstInternetVisitGoesHomeUnlessAPageWasAskedFor)
{
    tabs->Select(InternetTab);
    EXPECT_EQ(calls.filter("Browser").size() + calls.filter("Visited").size(), 1);
    EXPECT_TRUE(calls.contains("BrowserHome"));
    EXPECT_FALSE(bar->BandVisible(AddressBand));
    EXPECT_TRUE(State().InternetTabOpened);
    tabs->Select(FindTab);
    calls.clear();
    tabs->Select(InternetTab);
    EXPECT_EQ(calls, (QStringList{"VisitedBand", "SavePlayLists"}));
}

TEST_F(TabChangeTest, ARequestedPageIsNotReplacedByTheHomePage)
{
    State().CurrentURL = "https://example.org/about";
    tabs->Select(InternetTab);
    EXPECT_FALSE(calls.contains("BrowserHome"));
}

TEST_F(TabChangeTest, AnEmptyTabsCaptionReplacesTheCaptionOfTheTabLeft)
{
    const QString slideCaption = "Lumivex 2.0 - Set Picture Slide Show with Music - ";
    const QString toolsCaption = "Lumivex 2.0 - Set Window and Program Colors and Options";
    // Nothing shown anywhere: no picture, no file in either player, no
    // document, no page.
    const struct
    {
        int from;
        QString fromCaption;
        int to;
    } cases[] = {
        {SlideTab, slideCaption, DocumentsTab}, {ToolsTab, toolsCaption, PicturesTab},
        {SlideTab, slideCaption, VideosTab},    {ToolsTab, toolsCaption, MusicTab},
        {SlideTab, slideCaption, InternetTab},  {ToolsTab, toolsCaption, DocumentsTab},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 to %2").arg(c.from).arg(c.to).toStdString());
        tabs->Select(c.from);
        EXPECT_EQ(window->windowTitle().toStdString(), c.fromCaption.toStdString());
        tabs->Select(c.to);
        EXPECT_EQ(window->windowTitle().toStdString(), "Lumivex 2.0 - ");
    }
}

TEST_F(TabChangeTest, FindWithNothingSelectedKeepsTheCaption)
{
    ASSERT_TRUE(window->Finding().SelectedItemPath().isEmpty());
    tabs->Select(ToolsTab);
    tabs->Select(FindTab);
    EXPECT_EQ(window->windowTitle().toStdString(),
              "Lumivex 2.0 - Set Window and Program Colors and Options");
}
