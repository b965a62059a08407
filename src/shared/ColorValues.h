#pragma once

#include <QColor>
#include <QPalette>

#include "shared/ColorScheme.h"

// Stored colours to QColor and back. A fixed colour is 0x00BBGGRR; a
// system colour 0x80000000 + n takes the colour of the matching role of the
// given palette (the application's palette by default), so it follows the
// desktop as the stored value means.

bool IsSystemColor(ColorValue value);

// The palette role and group that stand for classic system colour n.
struct SystemColorPlace
{
    QPalette::ColorGroup Group;
    QPalette::ColorRole Role;
};
SystemColorPlace SystemColorRole(int n);

QColor ToQColor(ColorValue value);
QColor ToQColor(ColorValue value, const QPalette& system);

// A fixed colour value (0x00BBGGRR) for a colour chosen by the user.
ColorValue FromQColor(const QColor& color);
