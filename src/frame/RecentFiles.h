#pragma once

#include <QString>

class ToolBarComponent;

// The View menu's list of the files shown since start-up: one state tool per
// picture or document, its identifier and caption the full path.

// Adds the entry of path at the end of the View menu, ticked and with the
// check picture. A path that has an entry already keeps it, unchanged and
// in its place. The caption shows the path as written ("&" included).
void AddRecentViewMenuItem(ToolBarComponent& toolbar, const QString& programFolder,
                           const QString& path);

// Ticks the entry of path, running no command; nothing when it has none.
void CheckRecentViewMenuItem(ToolBarComponent& toolbar, const QString& path);

// The entry of a renamed file names its new path (at the menu's end);
// nothing when the old path has no entry.
void RenameRecentViewMenuItem(ToolBarComponent& toolbar, const QString& programFolder,
                              const QString& from, const QString& to);

// Removes every entry that AddRecentViewMenuItem added, and no other tool.
void RemoveRecentViewMenuItems(ToolBarComponent& toolbar);
