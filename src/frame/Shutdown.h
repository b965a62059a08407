#pragma once

#include <QString>
#include <functional>
#include <vector>

// What closing the main window does beyond the shared state.
struct ShutdownSteps
{
    // Questions of windows with unsaved work (save, discard, cancel), asked
    // after the picture's; one that answers false keeps the program open.
    std::vector<std::function<bool()>> CloseQuestions;
    std::function<void()> StopCD;
    // Saves the changed picture under a name the user picks; true only when
    // it was written.
    std::function<bool(const QString& path)> SaveFileAs;
    std::function<void()> StoreWindowGeometry;
    // The Find tab's current folder, stored as the last folder.
    std::function<QString()> CurrentFolder;
    std::function<void()> SaveOptions;
    // Secondary windows to close, in order; each closes only when open.
    std::vector<std::function<void()>> UnloadWindows;
    std::function<void()> CloseHelp;
};

// Closes the program: offers to save a changed picture, stops a playing CD,
// stores the window's place and the last folder, writes the options and
// closes every other window. Returns false, having changed nothing further,
// when the user cancels a save question or the save fails or is cancelled:
// a changed picture or favourite list is never lost by closing.
bool RunShutdown(const ShutdownSteps& steps);
