/*
 * Checks how ClampWindowGeometry corrects the main window's stored place, in the OptionsRecord
 * itself, against the free width and height of the screen in twips.
 */
#include <gtest/gtest.h>

#include "frame/WindowGeometry.h"

TEST(WindowGeometry, StoredPlacesAreKeptOnTheScreen)
{
    struct Case
    {
        int left, top, height, width;
        int wantLeft, wantTop, wantHeight, wantWidth;
    };
    // Left and top below 0 become 800 and 600, and larger ones are cut to 8800 and 6600. A height
    // must exceed 500 and a width 2500, or they become 7000 and 10500: 501 and 2501 pass, 500 and
    // 2500 do not.
    const Case cases[] = {
        {0, 100, 8000, 10500, 0, 100, 8000, 10500},    // defaults pass
        {-50, 100, 400, 10500, 800, 100, 7000, 10500}, // too small, off the left
        {9000, 7000, 8000, 10500, 8800, 6600, 8000, 10500},
        {8800, 6600, 501, 2501, 8800, 6600, 501, 2501}, // limits themselves pass
        {0, -1, 500, 2500, 0, 600, 7000, 10500},
        // larger than the free area of a 1280x1024 screen: shrunk to it
        {0, 0, 2147483647, 2147483647, 0, 0, 15360, 19200},
        {0, 0, 15361, 19201, 0, 0, 15360, 19200},
        {0, 0, 15360, 19200, 0, 0, 15360, 19200},
    };
    for (const Case& c : cases) {
        OptionsRecord options;
        options.MainWindowLeft = c.left;
        options.MainWindowTop = c.top;
        options.MainWindowHeight = c.height;
        options.MainWindowWidth = c.width;
        ClampWindowGeometry(options, 19200, 15360);
        EXPECT_EQ(options.MainWindowLeft, c.wantLeft) << c.left;
        EXPECT_EQ(options.MainWindowTop, c.wantTop) << c.top;
        EXPECT_EQ(options.MainWindowHeight, c.wantHeight) << c.height;
        EXPECT_EQ(options.MainWindowWidth, c.wantWidth) << c.width;
    }
}

TEST(WindowGeometry, AnUnknownScreenLeavesTheSizeAlone)
{
    OptionsRecord options;
    options.MainWindowHeight = 30000;
    options.MainWindowWidth = 40000;
    // A free area of 0 by 0 must not be taken as a limit, or the size would shrink to nothing.
    ClampWindowGeometry(options, 0, 0);
    EXPECT_EQ(options.MainWindowHeight, 30000);
    EXPECT_EQ(options.MainWindowWidth, 40000);
}
