/*
 * Turns colour pairs into palettes and applies the scheme to a window's grouped controls.
 * ApplyDialogColorScheme walks the groups and hands each widget to SetWidgetColors, which picks
 * the palette roles by kind, and, where the group calls for it, to SetWidgetBold. Text colours go
 * through SetTextRole, so disabled text is derived from the same pair. Null widgets are passed
 * over, so a target list may hold empty entries.
 */
#include "components/window/DialogColors.h"

#include <QWidget>

#include "components/window/CaptionRoom.h"
#include "shared/ColorValues.h"

namespace {

struct RolePair
{
    QPalette::ColorRole Back;
    QPalette::ColorRole Text;
};

RolePair RolesFor(ColorRoleKind kind)
{
    switch (kind) {
    case ColorRoleKind::Entry:
    case ColorRoleKind::List:
        return {QPalette::Base, QPalette::Text};
    case ColorRoleKind::Button:
        return {QPalette::Button, QPalette::ButtonText};
    case ColorRoleKind::Surface:
        break;
    }
    return {QPalette::Window, QPalette::WindowText};
}

} // namespace

void SetWidgetColors(QWidget* widget, ColorRoleKind kind, ColorValue backColor,
                     ColorValue textColor)
{
    if (!widget)
        return;
    const RolePair roles = RolesFor(kind);
    // Starts from the widget's present palette, so roles outside this kind keep their colours.
    QPalette palette = widget->palette();
    const QColor back = ToQColor(backColor);
    // Without a colour group this sets the background for active, inactive and disabled alike,
    // which is why one dimmed text colour fits.
    palette.setColor(roles.Back, back);
    if (textColor != kKeepTextColor)
        SetTextRole(palette, roles.Text, ToQColor(textColor), back);
    if (kind == ColorRoleKind::Surface) {
        // Buttons such as check boxes fill from the button colour unless told.
        widget->setBackgroundRole(QPalette::Window);
        widget->setAutoFillBackground(true);
    }
    widget->setPalette(palette);
}

void SetTextRole(QPalette& palette, QPalette::ColorRole role, const QColor& text,
                 const QColor& back)
{
    palette.setColor(QPalette::Active, role, text);
    palette.setColor(QPalette::Inactive, role, text);
    // The integer mean of each channel: black text (0) on white (255) gives 127, a mid grey.
    const QColor dimmed((text.red() + back.red()) / 2, (text.green() + back.green()) / 2,
                        (text.blue() + back.blue()) / 2);
    palette.setColor(QPalette::Disabled, role, dimmed);
}

void PaintAllRoles(QWidget* widget, const QColor& back, const QColor& text)
{
    // Both colours must be valid, since the disabled text is mixed from the two; otherwise the
    // widget stays untouched.
    if (!widget || !back.isValid() || !text.isValid())
        return;
    QPalette palette = widget->palette();
    for (const QPalette::ColorRole role : {QPalette::Window, QPalette::Button, QPalette::Base})
        palette.setColor(role, back);
    for (const QPalette::ColorRole role :
         {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
        SetTextRole(palette, role, text, back);
    widget->setAutoFillBackground(true);
    widget->setPalette(palette);
}

void SetWidgetBold(QWidget* widget, bool bold)
{
    if (!widget)
        return;
    QFont font = widget->font();
    // Setting the weight it already shows would still send a font change
    // through the widget and everything on it.
    if (font.bold() == bold)
        return;
    font.setBold(bold);
    widget->setFont(font);
    // The pages place most controls by their designed widths, made for
    // the plain type.
    KeepCaptionsWhole(widget);
}

void ApplyDialogColorScheme(const DialogColorTargets& targets, const ColorScheme& scheme,
                            const OptionsRecord& options)
{
    // The bold flag means that the group follows the BoldWindowFonts option, so with the option
    // off its widgets are set back to plain type.
    const auto paint = [&](const QList<QWidget*>& widgets, ColorRoleKind kind, ColorValue back,
                           ColorValue text, bool bold) {
        for (QWidget* widget : widgets) {
            SetWidgetColors(widget, kind, back, text);
            if (bold)
                SetWidgetBold(widget, options.BoldWindowFonts);
        }
    };
    SetWidgetColors(targets.Window, ColorRoleKind::Surface, scheme.SelectionBackColor,
                    scheme.SelectionTextColor);
    paint(targets.Panels, ColorRoleKind::Surface, scheme.SelectionBackColor,
          scheme.SelectionTextColor, false);
    paint(targets.SelectionControls, ColorRoleKind::Surface, scheme.SelectionBackColor,
          scheme.SelectionTextColor, true);
    paint(targets.Entries, ColorRoleKind::Entry, scheme.EntryBackColor, scheme.EntryTextColor,
          true);
    // A widget named in both Entries and Lists ends with the list pair, because both kinds write
    // the same roles and this call comes later.
    paint(targets.Lists, ColorRoleKind::List, scheme.ListBackColor, scheme.ListTextColor, true);
    paint(targets.Buttons, ColorRoleKind::Button, scheme.ButtonBackColor, scheme.ButtonTextColor,
          true);
}
