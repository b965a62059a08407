#pragma once

#include <QString>

#include "shared/ColorScheme.h"

// What the main window keeps about its picture view, besides the shared
// state (AcquiredPictureUnsaved lives there).
struct PictureViewState
{
    bool AnimatedPicture = false; // loaded with all its frames (ANI, FLC)
    bool StretchMode = false;     // the stretch view is on
    bool MagnifyOn = false;       // the magnifying glass is active
    bool PanWindowOn = false;     // the pan window is shown
    int ZoomPercent = 0;          // the zoom in effect; 0 until the first reset
    bool InternetLoadPending = false;
    bool LoadStatusSeen = false;
    bool RedEyeMode = false; // the next click on the view fills the region
    // The colour the colour dialog last returned; it opens on it.
    ColorValue CommonDialogColor = 0;
    QString LastSaveFolder; // the folder of the last save; Save As opens there
};
