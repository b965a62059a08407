/*
 * Walks the toggle button's press through the free functions that share their state in State():
 * arming stores the press time, a start asked for more than a quarter second later succeeds once,
 * and a drop or a disarm clears the armed flag.
 */
#include <gtest/gtest.h>

#include "frame/ToggleBtn.h"
#include "shared/SharedState.h"

TEST(ToggleBtnTest, AQuickPressIsAClickAHeldOneDrags)
{
    ArmToggleBtnDrag(100.0);
    EXPECT_FALSE(StartToggleBtnDrag(100.25)); // a quarter second is not yet a drag
    EXPECT_TRUE(StartToggleBtnDrag(100.26));
    EXPECT_TRUE(State().ToggleBtnDragArmed); // still armed while dragging
    EXPECT_EQ(State().ToggleBtnPressTime, 0);
    EXPECT_FALSE(StartToggleBtnDrag(200.0)); // one drag per press

    DisarmToggleBtnDrag();
    EXPECT_FALSE(State().ToggleBtnDragArmed);
}

TEST(ToggleBtnTest, ASecondPressWhileArmedKeepsTheFirstTime)
{
    ArmToggleBtnDrag(50.0);
    ArmToggleBtnDrag(60.0);
    EXPECT_EQ(State().ToggleBtnPressTime, 50.0);
}

TEST(ToggleBtnTest, OnlyAnArmedButtonWithItsOwnTagIsDropped)
{
    EXPECT_FALSE(AcceptToggleBtnDrop(kToggleBtnMimeType)); // not armed
    ArmToggleBtnDrag(10.0);
    // A foreign tag is refused without disarming, so the button's own drop can still follow.
    EXPECT_FALSE(AcceptToggleBtnDrop("application/x-lumivex-thumbnail"));
    EXPECT_TRUE(State().ToggleBtnDragArmed);
    EXPECT_TRUE(AcceptToggleBtnDrop(kToggleBtnMimeType));
    EXPECT_FALSE(State().ToggleBtnDragArmed);
}
