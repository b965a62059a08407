#pragma once

#include "shared/TabIndex.h"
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

const std::array<MainTab, 8>& MainTabs();
