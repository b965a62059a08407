#pragma once

#include <QString>
#include <functional>

// What the pictures part calls in the main window. The main window fills
// these when it composes the part; tests fill them with recording lambdas.
// An empty hook is skipped.
struct PicturesHooks
{
    // Shows a file by its type (sets the caption, adds it to the history,
    // routes a picture back to LoadImage).
    std::function<void(const QString& path)> DisplayFile;
    // Adds a recent-file tool for the path to the View menu unless one exists.
    std::function<void(const QString& path)> AddRecentViewMenuItem;
    // Sets a tool's state (0 or 1). When the state changes and
    // ToolStateUpdating is clear, the dispatcher runs the tool's command at
    // once, before this returns.
    std::function<void(const QString& toolId, int state)> SetToolState;
    // The path of the Find tab file list's selected item; empty for none.
    std::function<QString()> FileListSelectedPath;
    // The part wrote a file (Save As).
    std::function<void(const QString& path)> FileWritten;
};
