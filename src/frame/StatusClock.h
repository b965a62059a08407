#pragma once

#include <QDateTime>
#include <QString>

// Where the clock's tick writes the date and time, by the selected tab: the
// menu bar's label tools everywhere but on Documents and Tools; the Tools
// and Slide Show pages' own labels on their tabs.
struct ClockTargets
{
    bool MenuBarTools = false;
    bool ToolsLabels = false;
    bool SlideLabels = false;
};
ClockTargets ClockTargetsFor(int selectedTab);

// The date and the time in the system's short formats.
QString ClockDate(const QDateTime& now);
QString ClockTime(const QDateTime& now);

// The tree pane's width in per cent of the splitter, rounded to the
// nearest whole number with halves to the even one; current when the
// splitter has no width.
int SplitterPercentFor(int firstPaneWidth, int splitterWidth, int current);
