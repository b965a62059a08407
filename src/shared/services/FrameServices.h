#pragma once

#include "shared/services/Procedures.h"

// Procedures of the main window itself. Some are built by the frame's own
// classes, some by the Tools tab (help, tips, About) and by routing; the
// parts of the program call them too. Selecting a tab, the caption and
// running a step later go through MainWindow() (shared/MainWindowService.h).
struct FrameServices
{
    PathProcedure DisplayFile;           // routes a file to the viewer of its class
    Procedure OpenWithAssociatedProgram; // CurrentFile with the desktop's program
    Procedure GoBackToPreviousTab;
    Procedure UnloadMainWindow; // closes the main window, which runs the shutdown

    Procedure ShowHelpContents;
    Procedure ShowHelpSearch;
    // The toolbar's help tools: the page of a help context number, and for
    // HelpMainWindow the page of the selected tab. Other windows open their
    // page with ShowContextHelp (components/window/HelpWindow.h), where 0 is
    // the contents page.
    std::function<void(int helpContext)> ShowMainWindowHelp;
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
