#pragma once

#include <QString>
#include <array>

// The eight tabs of the main window, by their 1-based index. Code selects a
// tab by index and tells tabs apart by key.
struct MainTab
{
    int Index;
    QString Key;
    QString Caption;
    QString ToolTip;
};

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

const std::array<MainTab, 8>& MainTabs();
