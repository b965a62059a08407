#pragma once

#include <QList>
#include <QStringList>
#include <deque>
#include <functional>

#include "shared/MainWindowService.h"

// The main window as the parts see it, installed while it lives. It keeps
// the tabs asked for and the one selected, the captions given and how often
// it was brought to the front. The On...
// hooks stand in for what the window does where a test follows it (a call
// list, the player a tab change makes active). A step asked for later runs at
// once, unless HoldLater keeps it in Pending for the test to run.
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

    void SetCaption(const QString& caption) override
    {
        Captions << caption;
        if (OnSetCaption)
            OnSetCaption(caption);
    }

    void Later(std::function<void()> step) override
    {
        if (HoldLater)
            Pending.push_back(std::move(step));
        else
            step();
    }

    // The last caption given; empty before the first.
    QString Caption() const override { return Captions.isEmpty() ? QString() : Captions.last(); }

    void BringToFront() override { ++BroughtToFront; }

    QList<int> SelectedTabs;
    int Selected = 1; // the Find tab, as at start-up
    std::function<void(int tab)> OnSelectTab;
    QStringList Captions;
    std::function<void(const QString& caption)> OnSetCaption;
    int BroughtToFront = 0;
    bool HoldLater = false;
    std::deque<std::function<void()>> Pending;

private:
    ScopedMainWindowService installed_{this};
};
