#include "shared/ColorValues.h"

#include <QGuiApplication>

bool IsSystemColor(ColorValue value)
{
    return value < 0;
}

SystemColorPlace SystemColorRole(int n)
{
    using P = QPalette;
    // The classic table of screen elements, by number.
    switch (n) {
    case 0: // scroll bar
        return {P::Active, P::Mid};
    case 1:  // desktop
    case 12: // application workspace
        return {P::Active, P::Dark};
    case 2:  // active caption
    case 13: // highlight
    case 27: // gradient of the active caption
    case 29: // menu highlight
        return {P::Active, P::Highlight};
    case 3:  // inactive caption
    case 28: // gradient of the inactive caption
        return {P::Inactive, P::Mid};
    case 4:  // menu
    case 5:  // window
    case 30: // menu bar
        return {P::Active, P::Window};
    case 6:  // window frame
    case 10: // active border
    case 11: // inactive border
        return {P::Active, P::Mid};
    case 7: // menu text
    case 8: // window text
        return {P::Active, P::WindowText};
    case 9:  // caption text
    case 14: // highlighted text
        return {P::Active, P::HighlightedText};
    case 15: // button face
        return {P::Active, P::Button};
    case 16: // button shadow
        return {P::Active, P::Dark};
    case 17: // grey text
        return {P::Disabled, P::WindowText};
    case 18: // button text
        return {P::Active, P::ButtonText};
    case 19: // inactive caption text
        return {P::Inactive, P::WindowText};
    case 20: // button highlight
        return {P::Active, P::Light};
    case 21: // 3-D dark shadow
        return {P::Active, P::Shadow};
    case 22: // 3-D light
        return {P::Active, P::Midlight};
    case 23: // tooltip text
        return {P::Active, P::ToolTipText};
    case 24: // tooltip background
        return {P::Active, P::ToolTipBase};
    case 26: // hot-tracked item
        return {P::Active, P::Link};
    default:
        return {P::Active, P::Window};
    }
}

QColor ToQColor(ColorValue value)
{
    return ToQColor(value, QGuiApplication::palette());
}

QColor ToQColor(ColorValue value, const QPalette& system)
{
    if (IsSystemColor(value)) {
        const SystemColorPlace place = SystemColorRole(static_cast<int>(value & 0xFF));
        return system.color(place.Group, place.Role);
    }
    const auto bits = static_cast<uint32_t>(value);
    return QColor(static_cast<int>(bits & 0xFF), static_cast<int>((bits >> 8) & 0xFF),
                  static_cast<int>((bits >> 16) & 0xFF));
}

ColorValue FromQColor(const QColor& color)
{
    const QColor rgb = color.toRgb();
    return static_cast<ColorValue>(static_cast<uint32_t>(rgb.red()) |
                                   (static_cast<uint32_t>(rgb.green()) << 8) |
                                   (static_cast<uint32_t>(rgb.blue()) << 16));
}
