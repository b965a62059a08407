/*
 * Checks the conversion between integer colour values and QColor, for fixed colours packed as
 * 0xBBGGRR and for system colours looked up in a palette.
 */
#include <gtest/gtest.h>

#include "shared/ColorValues.h"

TEST(ColorValues, FixedColoursAreBlueGreenRed)
{
    EXPECT_EQ(ToQColor(0xC00000), QColor(0, 0, 0xC0));
    EXPECT_EQ(ToQColor(0x0000FF), QColor(0xFF, 0, 0));
    // Read as 0x004080: blue 0, green 0x40 and red 0x80, the lowest byte.
    EXPECT_EQ(ToQColor(0x4080), QColor(0x80, 0x40, 0));
    for (ColorValue value : {0, 0xFFFFFF, 0xC0E0FF, 0x123456})
        EXPECT_EQ(FromQColor(ToQColor(value)), value);
}

TEST(ColorValues, SystemColoursFollowThePalette)
{
    // Three different colours, so a value taken from the wrong palette role would show.
    QPalette palette;
    palette.setColor(QPalette::Active, QPalette::Window, QColor(1, 2, 3));
    palette.setColor(QPalette::Active, QPalette::ToolTipText, QColor(4, 5, 6));
    palette.setColor(QPalette::Active, QPalette::Highlight, QColor(7, 8, 9));
    EXPECT_TRUE(IsSystemColor(SystemColor(4)));
    EXPECT_FALSE(IsSystemColor(0xFFFFFF));
    EXPECT_EQ(ToQColor(SystemColor(4), palette), QColor(1, 2, 3));  // menu
    EXPECT_EQ(ToQColor(SystemColor(23), palette), QColor(4, 5, 6)); // tooltip text
    EXPECT_EQ(ToQColor(SystemColor(13), palette), QColor(7, 8, 9)); // highlight
}
