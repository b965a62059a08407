#pragma once

#include "shared/services/Procedures.h"

// Slide shows.
struct SlideShowServices
{
    PathProcedure AddFile;
    Procedure ResetSlideShowSettings;
    Procedure LayoutSlideTab;
    Procedure SSFavoritesBtn_Click;
    PathProcedure SetSlideListFolder; // the current folder of the tab's file list
    Procedure RunSlideShow;           // shows the full-screen slide-show window, modal
};
