/*
 * Maps the toolbar arrows that have a menu to their menu tool and pops that menu up.
 */
#include "frame/ToolbarDropDowns.h"

#include "components/window/Toolbar.h"

// The comparison is exact, letter case included; a new arrow needs its own line here.
QString DropDownMenuOf(const QString& toolId)
{
    if (toolId == QLatin1StringView("ID_ViewBtn"))
        return QStringLiteral("ID_mnuViewDropDownMenu");
    if (toolId == QLatin1StringView("ID_FilterBtn"))
        return QStringLiteral("ID_mnuFileFilterDropDown");
    if (toolId == QLatin1StringView("ID_ViewImage"))
        return QStringLiteral("ID_mnuImageViewDropDown");
    return QString();
}

void ToolBarComp1_ToolDropDown(ToolBarComponent& toolbar, const QString& toolId)
{
    const QString menuId = DropDownMenuOf(toolId);
    if (!menuId.isEmpty())
        toolbar.ShowToolMenu(menuId, 100, 200);
}
