#include "frame/RuntimeStart.h"

void InitRuntimeState(SharedState& state, const RuntimeStartSteps& steps)
{
    ResetRuntimeState(state);

    // Collapsing the panel runs the handlers that resize it; the flag keeps
    // them from resizing it again.
    state.VideoPanelResizing = true;
    if (!state.Options.ShowVideoListAtStartup) {
        if (steps.CollapseVideoList)
            steps.CollapseVideoList();
        state.VideoListMinimized = true;
        state.PlayListOff = true;
    }
    state.VideoPanelResizing = false;

    if (steps.ResetSlideShowSettings)
        steps.ResetSlideShowSettings();
}
