#pragma once

#include <QString>
#include <functional>

// What any part of the program asks of the main window, whichever part it
// is. The main window installs itself for its lifetime; tests install a fake
// (tests/fakes/FakeMainWindow.h). What only one part needs stays in that
// part's own hooks. Help pages and modal dialogs have services of their own
// that every window uses: ShowContextHelp (components/window/HelpWindow.h)
// and ModalDialogs() (components/dialogs/ModalDialogs.h).
class MainWindowService
{
public:
    virtual ~MainWindowService() = default;

    // Selects a tab (TabIndex) and runs the tab change, as a click on it does.
    virtual void SelectTab(int tab) = 0;
    // The selected tab (TabIndex); 0 without a main window.
    virtual int SelectedTab() const = 0;
    // The main window's title bar; empty without a main window.
    virtual void SetCaption(const QString& caption) = 0;
    virtual QString Caption() const = 0;
    // Raises and activates the main window, over the program's other windows.
    virtual void BringToFront() = 0;
    // Runs step from the event loop once the current event has been handled.
    virtual void Later(std::function<void()> step) = 0;
};

// The installed service. Without one (a part built on its own) a request
// does nothing, and a step asked for later runs at once.
MainWindowService& MainWindow();

// Installs service (not owned) for as long as the guard lives and restores
// the one it replaced.
class ScopedMainWindowService
{
public:
    explicit ScopedMainWindowService(MainWindowService* service);
    ~ScopedMainWindowService();
    ScopedMainWindowService(const ScopedMainWindowService&) = delete;
    ScopedMainWindowService& operator=(const ScopedMainWindowService&) = delete;

private:
    MainWindowService* previous_;
};
