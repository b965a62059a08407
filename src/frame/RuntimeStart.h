#pragma once

#include <functional>

#include "shared/SharedState.h"

// What the start values reach beyond the shared state: steps of the player
// and slide-show pages. A step that is not set is skipped (its page does not
// exist in this build).
struct RuntimeStartSteps
{
    std::function<void()> CollapseVideoList;
    std::function<void()> ResetSlideShowSettings;
};

// Gives every run-time flag and text its start value, in one step at
// start-up; the options read from the options file are left alone. With
// the video-list option off, the video play-list panel starts collapsed.
void InitRuntimeState(SharedState& state, const RuntimeStartSteps& steps = {});
