/*
 * Corrects the stored size and position of the main window in place.
 */
#include "frame/WindowGeometry.h"

void ClampWindowGeometry(OptionsRecord& options, int freeWidthTwips, int freeHeightTwips)
{
    if (options.MainWindowHeight <= 500)
        options.MainWindowHeight = 7000;
    if (options.MainWindowWidth <= 2500)
        options.MainWindowWidth = 10500;
    // Comes after the defaults so that they shrink too: a height of 400 becomes 7000, then 6000
    // when 6000 is free.
    if (freeHeightTwips > 0 && options.MainWindowHeight > freeHeightTwips)
        options.MainWindowHeight = freeHeightTwips;
    if (freeWidthTwips > 0 && options.MainWindowWidth > freeWidthTwips)
        options.MainWindowWidth = freeWidthTwips;
    if (options.MainWindowLeft > 8800)
        options.MainWindowLeft = 8800;
    if (options.MainWindowLeft < 0)
        options.MainWindowLeft = 800;
    if (options.MainWindowTop > 6600)
        options.MainWindowTop = 6600;
    if (options.MainWindowTop < 0)
        options.MainWindowTop = 600;
}
