/*
 * Applies colour schemes to real Qt widgets and reads the results back from their palettes and
 * fonts. The first test sends one control of each kind through ApplyDialogColorScheme, twice, with
 * a changed options record the second time. The others call SetWidgetColors and PaintAllRoles
 * directly to pin down the kept text colour and the disabled look. Nothing is shown on screen, as
 * palettes and fonts can be read from hidden widgets.
 */
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <gtest/gtest.h>

#include "components/window/DialogColors.h"
#include "shared/ColorValues.h"

TEST(DialogColors, EachKindOfControlTakesItsPair)
{
    QWidget window;
    // The window owns the controls as their parent, so they go when it leaves scope.
    auto* panel = new QWidget(&window);
    auto* label = new QLabel(&window);
    auto* entry = new QLineEdit(&window);
    auto* list = new QListWidget(&window);
    auto* button = new QPushButton(&window);

    // All eight colours differ, so a role filled from the wrong pair, or with back and text
    // swapped, fails its check.
    ColorScheme scheme;
    scheme.SelectionBackColor = 0x000011;
    scheme.SelectionTextColor = 0x000022;
    scheme.EntryBackColor = 0x000033;
    scheme.EntryTextColor = 0x000044;
    scheme.ListBackColor = 0x000055;
    scheme.ListTextColor = 0x000066;
    scheme.ButtonBackColor = 0x000077;
    scheme.ButtonTextColor = 0x000088;
    OptionsRecord options;
    options.BoldWindowFonts = true;

    // The braces give the window, then one list for each kind: panels, labels, entries, lists,
    // buttons. The kind comes from the list a widget stands in.
    ApplyDialogColorScheme({&window, {panel}, {label}, {entry}, {list}, {button}}, scheme, options);

    EXPECT_EQ(window.palette().color(QPalette::Window), ToQColor(0x11));
    EXPECT_EQ(window.palette().color(QPalette::WindowText), ToQColor(0x22));
    EXPECT_EQ(panel->palette().color(QPalette::Window), ToQColor(0x11));
    EXPECT_EQ(label->palette().color(QPalette::WindowText), ToQColor(0x22));
    EXPECT_EQ(entry->palette().color(QPalette::Base), ToQColor(0x33));
    EXPECT_EQ(entry->palette().color(QPalette::Text), ToQColor(0x44));
    EXPECT_EQ(list->palette().color(QPalette::Base), ToQColor(0x55));
    EXPECT_EQ(list->palette().color(QPalette::Text), ToQColor(0x66));
    EXPECT_EQ(button->palette().color(QPalette::Button), ToQColor(0x77));
    EXPECT_EQ(button->palette().color(QPalette::ButtonText), ToQColor(0x88));

    // Bold goes to the controls, never to panels.
    EXPECT_TRUE(label->font().bold());
    EXPECT_TRUE(entry->font().bold());
    EXPECT_TRUE(list->font().bold());
    EXPECT_TRUE(button->font().bold());
    EXPECT_FALSE(panel->font().bold());

    // The rule runs on every activation: bold off again takes effect.
    options.BoldWindowFonts = false;
    ApplyDialogColorScheme({&window, {panel}, {label}, {entry}, {list}, {button}}, scheme, options);
    EXPECT_FALSE(label->font().bold());
}

TEST(DialogColors, KeepTextColourLeavesTheTextAlone)
{
    QPushButton button;
    // Read before the call, as the expected text colour is whatever the style gave the button.
    const QColor before = button.palette().color(QPalette::ButtonText);
    SetWidgetColors(&button, ColorRoleKind::Button, 0x102030, kKeepTextColor);
    EXPECT_EQ(button.palette().color(QPalette::Button), ToQColor(0x102030));
    EXPECT_EQ(button.palette().color(QPalette::ButtonText), before);
}

TEST(DialogColors, DisabledControlsStillLookDisabled)
{
    QPushButton button;
    SetWidgetColors(&button, ColorRoleKind::Button, 0xFFFFFF, 0x000000);
    const QPalette& palette = button.palette();
    EXPECT_EQ(palette.color(QPalette::Active, QPalette::ButtonText), QColor(Qt::black));
    // A single colour set for all groups would make a disabled button look usable, so the disabled
    // group must differ from the active one.
    EXPECT_NE(palette.color(QPalette::Disabled, QPalette::ButtonText), QColor(Qt::black));

    QWidget bar;
    PaintAllRoles(&bar, QColor(0, 0, 128), QColor(255, 255, 255));
    // The bar takes one text colour for three roles. Inactive must equal it, so the bar keeps its
    // look when another window is active, while Disabled must not.
    for (const auto role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text}) {
        EXPECT_EQ(bar.palette().color(QPalette::Inactive, role), QColor(255, 255, 255));
        EXPECT_NE(bar.palette().color(QPalette::Disabled, role), QColor(255, 255, 255));
    }
}
