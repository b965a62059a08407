/*
 * Stateless helpers for a clock tick and a splitter: they pick the places the clock writes to,
 * format its text, and turn a pane width into a percentage.
 */
#include "frame/StatusClock.h"

#include <QLocale>
#include <cmath>

#include "frame/MainTabs.h"

ClockTargets ClockTargetsFor(int selectedTab)
{
    ClockTargets targets;
    // The Slide tab sets both this flag and SlideLabels; Documents sets none of the three.
    targets.MenuBarTools = selectedTab != DocumentsTab && selectedTab != ToolsTab;
    targets.ToolsLabels = selectedTab == ToolsTab;
    targets.SlideLabels = selectedTab == SlideTab;
    return targets;
}

QString ClockDate(const QDateTime& now)
{
    return QLocale::system().toString(now.date(), QLocale::ShortFormat);
}

QString ClockTime(const QDateTime& now)
{
    return QLocale::system().toString(now.time(), QLocale::ShortFormat);
}

int SplitterPercentFor(int firstPaneWidth, int splitterWidth, int current)
{
    // Keeps a zero width out of the division. 125 of 1000 is 12.5, which gives 12.
    if (splitterWidth <= 0)
        return current;
    // std::nearbyint rounds halves to even in the default rounding mode.
    return static_cast<int>(std::nearbyint(100.0 * firstPaneWidth / splitterWidth));
}
