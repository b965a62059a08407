/*
 * Checks that initialising the run state resets the shared flags and positions but leaves the
 * user's options alone, and that the step collapsing the video list runs only when its option is
 * off.
 */
#include <gtest/gtest.h>

#include "frame/RuntimeStart.h"

TEST(RuntimeStartTest, VideoListCollapsesOnlyWhenItsOptionIsOff)
{
    for (const bool showList : {true, false}) {
        SharedState& state = State();
        state.Options.ShowVideoListAtStartup = showList;
        int collapsed = 0;
        bool resizingDuringCollapse = false;
        RuntimeStartSteps steps;
        steps.CollapseVideoList = [&] {
            ++collapsed;
            // The resizing flag is set only around the collapse and is false again on return, so
            // it has to be sampled inside the callback.
            resizingDuringCollapse = state.VideoPanelResizing;
        };
        InitRuntimeState(state, steps);
        EXPECT_EQ(collapsed, showList ? 0 : 1);
        EXPECT_EQ(state.VideoListMinimized, !showList);
        EXPECT_EQ(state.PlayListOff, !showList);
        EXPECT_FALSE(state.VideoPanelResizing);
        if (!showList) {
            EXPECT_TRUE(resizingDuringCollapse);
        }
    }
}

TEST(RuntimeStartTest, StartValuesReplaceWhatWasThereButNotTheOptions)
{
    SharedState& state = State();
    state.Options.DocumentsAsText = true;
    // These values differ from the expected start values, so a field left out of the reset would
    // show: SlideListIndex, for example, must go from 7 to 0.
    state.CANCEL_FLG = true;
    state.HistoryWindowActive = true;
    state.SlideListIndex = 7;
    state.CurrentURL = QStringLiteral("http://example.org/");
    InitRuntimeState(state);
    EXPECT_FALSE(state.CANCEL_FLG);
    EXPECT_FALSE(state.HistoryWindowActive);
    EXPECT_EQ(state.SlideListIndex, 0);
    EXPECT_TRUE(state.CurrentURL.isEmpty());
    EXPECT_EQ(state.CurrentFilterIndex, 35);
    EXPECT_TRUE(state.Options.DocumentsAsText);
}
