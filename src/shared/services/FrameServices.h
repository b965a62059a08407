#pragma once

#include "shared/services/Procedures.h"

// Procedures of the main window itself. Some are built by the frame's own
// classes, some by the Tools tab (help, tips, About) and by the tab strip
// and routing; the parts of the program call them too.
struct FrameServices
{
    PathProcedure DisplayFile;                   // routes a file to the viewer of its class
    Procedure OpenWithAssociatedProgram;         // CurrentFile with the desktop's program
    std::function<void(int tabIndex)> SelectTab; // 1-based, runs the tab change
    std::function<int()> SelectedTab;            // 1-based
    Procedure GoBackToPreviousTab;
    Procedure UnloadMainWindow; // closes the main window, which runs the shutdown

    Procedure ShowHelpContents;
    Procedure ShowHelpSearch;
    // The help page of a help context number; 0 for the main window's own.
    std::function<void(int helpContext)> ShowContextHelp;
    Procedure ShowQuickTips; // QuikTip1
    Procedure ShowAbout;     // About1

    // The View menu entry of a picture or document shown (the picture
    // loader and the document list call it).
    PathProcedure AddRecentViewMenuItem;
    // The history window's Clear: the View menu's file entries go, and the
    // lists of pictures and documents viewed are emptied.
    Procedure ClearViewedFiles;
    // Sets a tool's state and runs its command, as a click on it would; for
    // the code that relies on the command running (the search start ticking
    // a filter, the picture's double-click, the magnifier).
    std::function<void(const QString& toolId, int state)> SetToolStateAndRun;
};
