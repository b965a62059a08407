#pragma once

#include "shared/services/Procedures.h"

// Media playback and play lists.
struct MediaServices
{
    PathProcedure LoadMediaFile;
    Procedure StopCD;
    Procedure LoadVideoPlayListNames;
    Procedure LoadMusicPlayListNames;
    Procedure MinVideoBtn_Click;
    PlayerProcedure PlayBtn_Click;
    PlayerProcedure PauseBtn_Click;
    PlayerProcedure StopBtn_Click;
    Procedure ShowSoundControls;
    Procedure ShowTracker;
    PlayerProcedure ToggleStatusBar;
    Procedure ListToggleBtn_Click;
    // The window's size changed or a tab came to the front: the player
    // pages' boxes follow the pages' height.
    Procedure ResizePlayerPages;
    // Start-up: the players' presets (the video player starts what it is given).
    Procedure PresetPlayers;
    // Writes the open video or music play list if it was changed.
    Procedure SaveModifiedPlayLists;
    // Closing the program: writes changed play lists; false (the user kept
    // the program open after a failed write) stops the close.
    std::function<bool()> QueryUnloadPlayLists;
};
