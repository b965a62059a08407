#pragma once

#include <QList>
#include <functional>

#include "shared/MainWindowService.h"

// The main window as the parts see it, installed while it lives. It keeps
// the tabs asked for; OnSelectTab stands in for what the tab change does
// where a test follows it (a call list, the player it makes active).
class FakeMainWindow final : public MainWindowService
{
public:
    void SelectTab(int tab) override
    {
        SelectedTabs << tab;
        if (OnSelectTab)
            OnSelectTab(tab);
    }

    QList<int> SelectedTabs;
    std::function<void(int tab)> OnSelectTab;

private:
    ScopedMainWindowService installed_{this};
};
