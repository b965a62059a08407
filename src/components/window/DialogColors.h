#pragma once

#include <QColor>
#include <QList>
#include <QPalette>

#include "shared/ColorScheme.h"
#include "shared/OptionsRecord.h"

class QWidget;

// How a control takes a colour pair: a surface (window, panel, label, check
// box) paints its window colours, an entry field or list its base colours, a
// button its button colours.
enum class ColorRoleKind { Surface, Entry, List, Button };

// Gives widget the back and text colours as its palette; kKeepTextColor
// leaves the text colour as it is.
constexpr ColorValue kKeepTextColor = 0x7FFFFFFF;
void SetWidgetColors(QWidget* widget, ColorRoleKind kind, ColorValue backColor,
                     ColorValue textColor = kKeepTextColor);
void SetWidgetBold(QWidget* widget, bool bold);

// Paints every background role (window, button, base) with back and every
// text role with text, and fills the widget's background.
void PaintAllRoles(QWidget* widget, const QColor& back, const QColor& text);

// Sets a text role for enabled controls and, for disabled ones, the text
// half-way to the background, so a disabled control still looks disabled
// whatever the scheme.
void SetTextRole(QPalette& palette, QPalette::ColorRole role, const QColor& text,
                 const QColor& back);

// The controls of a secondary window, grouped by how the colour scheme
// paints them. A window lists only what it has; controls not named keep
// their own colours.
struct DialogColorTargets
{
    QWidget* Window = nullptr;         // Selection pair
    QList<QWidget*> Panels;            // Selection pair, never bold
    QList<QWidget*> SelectionControls; // Selection pair, bold
    QList<QWidget*> Entries;           // Entry pair, bold
    QList<QWidget*> Lists;             // List pair, bold
    QList<QWidget*> Buttons;           // Button pair, bold
};

// The colour rule every secondary window runs each time it is activated.
// Exceptions a window has (a panel that takes only the background, a field
// with the read-only pair) are applied by the window after this call with
// SetWidgetColors and SetWidgetBold.
void ApplyDialogColorScheme(const DialogColorTargets& targets, const ColorScheme& scheme,
                            const OptionsRecord& options);
