/*
 * Turns each file filter into a ticked state tool and appends it to the filter pop-up.
 * AddFilterTools walks the filter table by index and AddFilterTool builds one complete tool, so
 * table order becomes menu order.
 */
#include "frame/FilterTools.h"

#include <QIcon>

#include "components/window/IconsOnDemand.h"
#include "components/window/Toolbar.h"
#include "frame/CommandTable.h"
#include "shared/FileFilters.h"
#include "shared/ProgramFiles.h"
#include "shared/SharedState.h"

QIcon CheckPicture(const QString& programFolder)
{
    // Read when a menu holding it first opens: any picture read makes Qt
    // open all its picture plugins, which start-up need not wait for.
    const QString path = ProgramFile(programFolder, QStringLiteral("\\BMPS\\Check.BMP"));
    // An empty path means there is no file to read later, so an empty icon is returned at once.
    return path.isEmpty() ? QIcon() : PictureFileOnDemand(path);
}

void AddFilterTool(ToolBarComponent& toolbar, const QString& programFolder, const QString& name)
{
    // Leaving before the setters also keeps a repeated name from being appended to the pop-up a
    // second time.
    if (!toolbar.AddTool(name, ToolKind::StateButton))
        return;
    toolbar.SetCaption(name, name);
    toolbar.SetCategory(name, kFilterListCategory);
    toolbar.SetGroup(name, QString());
    {
        ToolStateGuard guard;
        toolbar.SetState(name, 1);
    }
    toolbar.SetPicture(name, CheckPicture(programFolder));
    toolbar.AppendToMenu(kFilterMenuId, name);
}

void AddFilterTools(ToolBarComponent& toolbar, const QString& programFolder)
{
    ToolStateGuard guard;
    const FileFilterTable& filters = FileFilters();
    for (int i = 0; i < kFilterCount; ++i)
        AddFilterTool(toolbar, programFolder, filters.FilterNames[static_cast<size_t>(i)]);
}
