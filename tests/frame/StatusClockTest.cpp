#include <gtest/gtest.h>

#include "frame/MainTabs.h"
#include "frame/StatusClock.h"

TEST(StatusClock, TheTickWritesWhereTheSelectedTabShowsTheClock)
{
    const struct
    {
        int tab;
        bool menu, tools, slide;
    } cases[] = {
        {FindTab, true, false, false},  {PicturesTab, true, false, false},
        {SlideTab, true, false, true},  {DocumentsTab, false, false, false},
        {ToolsTab, false, true, false}, {InternetTab, true, false, false},
    };
    for (const auto& c : cases) {
        const ClockTargets targets = ClockTargetsFor(c.tab);
        EXPECT_EQ(targets.MenuBarTools, c.menu) << c.tab;
        EXPECT_EQ(targets.ToolsLabels, c.tools) << c.tab;
        EXPECT_EQ(targets.SlideLabels, c.slide) << c.tab;
    }
}

TEST(StatusClock, SplitterPercentRoundsHalvesToEven)
{
    EXPECT_EQ(SplitterPercentFor(3600, 9000, 7), 40);
    EXPECT_EQ(SplitterPercentFor(3700, 9000, 7), 41); // 41.1
    EXPECT_EQ(SplitterPercentFor(3750, 9000, 7), 42); // 41.7
    EXPECT_EQ(SplitterPercentFor(125, 1000, 7), 12);  // 12.5 goes to the even one
    EXPECT_EQ(SplitterPercentFor(135, 1000, 7), 14);  // 13.5 too
    EXPECT_EQ(SplitterPercentFor(100, 0, 7), 7);      // no width: unchanged
}
