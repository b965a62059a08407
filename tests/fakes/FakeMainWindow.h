#pragma once

#include <QList>
#include <functional>

#include "shared/MainWindowService.h"

// The main window as the parts see it, installed while it lives. It keeps
// the tabs asked for and the one selected; OnSelectTab stands in for what
// the tab change does where a test follows it (a call list, the player it
// makes active).
class FakeMainWindow final : public MainWindowService
{
public:
    void SelectTab(int tab) override
    {
        SelectedTabs << tab;
        Selected = tab;
        if (OnSelectTab)
            OnSelectTab(tab);
    }

    int SelectedTab() const override { return Selected; }

    QList<int> SelectedTabs;
    int Selected = 1; // the Find tab, as at start-up
    std::function<void(int tab)> OnSelectTab;

private:
    ScopedMainWindowService installed_{this};
};
