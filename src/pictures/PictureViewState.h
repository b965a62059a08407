#pragma once

// What the main window keeps about its picture view, besides the shared
// state (AcquiredPictureUnsaved, RedEyeMode, LoadStartTime and
// LastSaveFolder live there).
struct PictureViewState
{
    bool AnimatedPicture = false; // loaded with all its frames (ANI, FLC)
    bool StretchMode = false;     // the stretch view is on
    bool MagnifyOn = false;       // the magnifying glass is active
    bool PanWindowOn = false;     // the pan window is shown
    int ZoomPercent = 0;          // the zoom in effect; 0 until the first reset
    bool InternetLoadPending = false;
    bool LoadStatusSeen = false;
};
