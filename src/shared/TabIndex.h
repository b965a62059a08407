#pragma once

// The main window's tabs by their 1-based place in the tab strip. Code
// selects a tab and compares the selected one only through these names, so
// the places of the tabs are written here alone.
enum TabIndex {
    FindTab = 1,
    PicturesTab,
    VideosTab,
    MusicTab,
    SlideTab,
    DocumentsTab,
    InternetTab,
    ToolsTab
};
