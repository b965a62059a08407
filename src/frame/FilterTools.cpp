#include "frame/FilterTools.h"

#include <QIcon>
#include <QPixmap>

#include "components/window/Toolbar.h"
#include "frame/CommandTable.h"
#include "shared/FileFilters.h"
#include "shared/ProgramFiles.h"
#include "shared/SharedState.h"

QIcon CheckPicture(const QString& programFolder)
{
    const QString path = ProgramFile(programFolder, QStringLiteral("\\BMPS\\Check.BMP"));
    if (path.isEmpty())
        return QIcon();
    const QPixmap picture(path);
    return picture.isNull() ? QIcon() : QIcon(picture);
}

void AddFilterTool(ToolBarComponent& toolbar, const QString& programFolder, const QString& name)
{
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
