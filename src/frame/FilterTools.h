#pragma once

#include <QString>

class QIcon;
class ToolBarComponent;

// The run-time tools of the file filters: one state tool per filter, its
// identifier and caption the filter's name, ticked, with the check picture,
// appended to the Find tab's filter pop-up in filter order.

// Adds the filter tool name. A name already in the collection is left as it
// is. Without the check picture the tool still goes into the pop-up.
void AddFilterTool(ToolBarComponent& toolbar, const QString& programFolder, const QString& name);

// Adds the tools of the 36 filters, with the toolbar guard set while their
// states are set.
void AddFilterTools(ToolBarComponent& toolbar, const QString& programFolder);

// The check picture of the run-time tools, from the program folder; an
// empty icon when the file is missing or unreadable.
QIcon CheckPicture(const QString& programFolder);
