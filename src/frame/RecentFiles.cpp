/*
 * Keeps the recently viewed files as ticked items of the view menu. Each item's tool id is the
 * file path itself, and kMenuViewListCategory marks it as one of these, which is how renaming and
 * removal tell them from other tools.
 */
#include "frame/RecentFiles.h"

#include <QIcon>

#include "components/window/Toolbar.h"
#include "frame/CommandTable.h"
#include "frame/FilterTools.h"
#include "shared/SharedState.h"

void AddRecentViewMenuItem(ToolBarComponent& toolbar, const QString& programFolder,
                           const QString& path)
{
    // When the tool cannot be added, the menu is left without a new entry.
    if (!toolbar.AddTool(path, ToolKind::StateButton))
        return;
    toolbar.SetCaption(path, path);
    toolbar.SetCategory(path, kMenuViewListCategory);
    toolbar.SetPlainCaption(path, true);
    {
        // The guard is put back as it was found: the callers hold it too.
        ToolStateGuard guard;
        toolbar.SetState(path, 1);
    }
    toolbar.SetPicture(path, CheckPicture(programFolder));
    toolbar.AppendToMenu(kViewMenuId, path);
}

void CheckRecentViewMenuItem(ToolBarComponent& toolbar, const QString& path)
{
    if (path.isEmpty())
        return;
    ToolStateGuard guard;
    toolbar.SetState(path, 1);
}

void RenameRecentViewMenuItem(ToolBarComponent& toolbar, const QString& programFolder,
                              const QString& from, const QString& to)
{
    if (toolbar.Category(from) != kMenuViewListCategory)
        return;
    // The path is the id, so a rename is a removal and a fresh item, appended to the menu and
    // ticked.
    toolbar.RemoveTool(from);
    AddRecentViewMenuItem(toolbar, programFolder, to);
}

void RemoveRecentViewMenuItems(ToolBarComponent& toolbar)
{
    // The ids are collected first, so removing tools does not disturb the loop.
    const QStringList ids = toolbar.ToolIds();
    for (const QString& id : ids) {
        if (toolbar.Category(id) == kMenuViewListCategory)
            toolbar.RemoveTool(id);
    }
}
