#pragma once

#include <QString>

class ToolBarComponent;

// The drop-down arrows of the toolbar: each pops up the menu tool that
// belongs to it. Any other tool's arrow does nothing.
void ToolBarComp1_ToolDropDown(ToolBarComponent& toolbar, const QString& toolId);

// The menu tool an arrow pops up, or "" for a tool that has none.
QString DropDownMenuOf(const QString& toolId);
