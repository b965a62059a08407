#pragma once

// What any part of the program asks of the main window, whichever part it
// is. The main window installs itself for its lifetime; tests install a fake
// (tests/fakes/FakeMainWindow.h). What only one part needs stays in that
// part's own hooks.
class MainWindowService
{
public:
    virtual ~MainWindowService() = default;

    // Selects a tab (TabIndex) and runs the tab change, as a click on it does.
    virtual void SelectTab(int tab) = 0;
    // The selected tab (TabIndex); 0 without a main window.
    virtual int SelectedTab() const = 0;
};

// The installed service. Without one (a part built on its own) a request
// does nothing.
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
