/*
 * Checks the state the program shares: what a reset puts back and what it keeps, the guard that
 * marks a stretch of code as updating, and the colour scheme read by position. State() hands out
 * one common object, so values that the reset keeps stay set after the first test.
 */
#include <gtest/gtest.h>

#include "shared/SharedState.h"

TEST(SharedStateTest, ResetRuntimeStateKeepsOptionsColoursAndProgramFolder)
{
    SharedState& state = State();
    state.ProgramFolder = QStringLiteral("/opt/lumivex");
    state.Options.DocumentsAsText = true;
    state.Colors.ListBackColor = 0x123456;
    // From here on the fields get values other than those expected after the reset, so a field the
    // reset forgets would show.
    state.CurrentFilterIndex = 4;
    state.USEFIND_FLG = false;
    state.CurrentFile = QStringLiteral("/tmp/a.jpg");
    state.ActivePlayerIndex = QStringLiteral("1");
    state.PreviousTabIndex = 6;

    ResetRuntimeState(state);

    EXPECT_EQ(state.CurrentFilterIndex, 35);
    EXPECT_TRUE(state.USEFIND_FLG);
    EXPECT_TRUE(state.CurrentFile.isEmpty());
    EXPECT_EQ(state.ActivePlayerIndex, QStringLiteral("0"));
    EXPECT_EQ(state.PreviousTabIndex, 1);
    EXPECT_EQ(state.ProgramFolder, QStringLiteral("/opt/lumivex"));
    EXPECT_TRUE(state.Options.DocumentsAsText);
    EXPECT_EQ(state.Colors.ListBackColor, 0x123456);
}

TEST(SharedStateTest, ToolStateGuardRestoresTheValueItFound)
{
    // Needs a state in which no guard is alive.
    EXPECT_EQ(State().ToolStateUpdating, 0);
    {
        ToolStateGuard outer;
        EXPECT_EQ(State().ToolStateUpdating, -1);
        {
            ToolStateGuard inner;
            EXPECT_EQ(State().ToolStateUpdating, -1);
        }
        // The inner guard must not clear what the outer one set.
        EXPECT_EQ(State().ToolStateUpdating, -1);
    }
    EXPECT_EQ(State().ToolStateUpdating, 0);
}

TEST(SharedStateTest, ColourSchemeFieldsByFilePosition)
{
    ColorScheme scheme;
    EXPECT_EQ(scheme.Stored(1), 0x808080);
    EXPECT_EQ(scheme.Stored(3), SystemColor(4));
    // The signed 32-bit reading of 0x80000004: -2147483648 + 4. The next value is the same form
    // with 24.
    EXPECT_EQ(scheme.Stored(3), -2147483644);
    EXPECT_EQ(scheme.Stored(7), -2147483624);
    EXPECT_EQ(scheme.Stored(15), 0xC0E0FF);
    EXPECT_EQ(scheme.Stored(30), 0);
    // Stored gives access to the field itself, so writing by position changes the named member.
    scheme.Stored(29) = 0x010203;
    EXPECT_EQ(scheme.ButtonBackColor, 0x010203);
}
