#include "frame/MainWindowColors.h"

#include <QAbstractButton>
#include <QMenu>
#include <QTabBar>
#include <QTabWidget>
#include <QWidget>

#include "components/window/DialogColors.h"
#include "shared/ColorValues.h"

namespace {

// The Documents tab's rich-text view keeps this light grey whatever the
// scheme holds.
constexpr ColorValue kDocumentViewBackColor = 0xE0E0E0;

void Paint(QWidget* widget, ColorRoleKind kind, ColorValue back, ColorValue text, bool bold,
           bool useBold)
{
    if (!widget)
        return;
    // Check boxes and option buttons fill their background from the
    // button colour unless told otherwise; here they take the window's.
    if (kind == ColorRoleKind::Surface && qobject_cast<QAbstractButton*>(widget))
        widget->setBackgroundRole(QPalette::Window);
    SetWidgetColors(widget, kind, back, text);
    if (useBold)
        SetWidgetBold(widget, bold);
}

// Toolbars, menus and the tab bar draw from several roles under Fusion
// (window, button and base), so the pair goes to all of them.
void PaintEveryRole(QWidget* widget, ColorValue back, ColorValue text)
{
    if (!widget)
        return;
    PaintAllRoles(widget, ToQColor(back), ToQColor(text));
}

// A closed combo box is drawn as a button, its drop-down list as a list.
void PaintComboBox(QWidget* box, const ColorScheme& scheme, bool bold)
{
    if (!box)
        return;
    SetWidgetColors(box, ColorRoleKind::List, scheme.ListBackColor, scheme.ListTextColor);
    SetWidgetColors(box, ColorRoleKind::Button, scheme.ListBackColor, scheme.ListTextColor);
    SetWidgetBold(box, bold);
}

void SetBackground(QWidget* widget, QPalette::ColorRole role, ColorValue back)
{
    if (!widget)
        return;
    QPalette palette = widget->palette();
    palette.setColor(role, ToQColor(back));
    if (role == QPalette::Window)
        widget->setAutoFillBackground(true);
    widget->setPalette(palette);
}

void SetTextColor(QWidget* widget, ColorValue text)
{
    if (!widget)
        return;
    QPalette palette = widget->palette();
    SetTextRole(palette, QPalette::WindowText, ToQColor(text), palette.color(QPalette::Window));
    widget->setPalette(palette);
}

} // namespace

void ApplyWindowColors(const MainWindowColorTargets& t, const ColorScheme& scheme,
                       const OptionsRecord& options)
{
    const bool bold = options.BoldWindowFonts;
    const auto service = [&](QWidget* widget, bool useBold) {
        Paint(widget, ColorRoleKind::Surface, scheme.ServiceBackColor, scheme.ServiceTextColor,
              bold, useBold);
    };
    const auto list = [&](QWidget* widget) {
        Paint(widget, ColorRoleKind::List, scheme.ListBackColor, scheme.ListTextColor, bold, true);
    };

    // 1: the window.
    SetWidgetColors(t.Skarnel1, ColorRoleKind::Surface, scheme.ServiceBackColor,
                    scheme.ServiceTextColor);

    // 2: the tab strip's tabs. Its pages keep their own panels' colours.
    if (auto* tabs = qobject_cast<QTabWidget*>(t.TabStrip1))
        PaintEveryRole(tabs->tabBar(), scheme.TabBackColor, scheme.TabTextColor);
    else
        PaintEveryRole(t.TabStrip1, scheme.TabBackColor, scheme.TabTextColor);

    // 3: the toolbar with its menus. Menus are windows of their own and
    // take no colours from their owner, so each is painted too. The menu
    // style and the raised or inset caption styles have no counterpart
    // here; they stay in the options.
    for (QWidget* bar : t.ToolBarComp1) {
        if (!bar)
            continue;
        PaintEveryRole(bar, scheme.MenuBackColor, scheme.MenuTextColor);
        for (QMenu* menu : bar->findChildren<QMenu*>())
            PaintEveryRole(menu, scheme.MenuBackColor, scheme.MenuTextColor);
    }

    // 5: Find and Slide Show shell views.
    SetBackground(t.Splitter1, QPalette::Window, scheme.ServiceBackColor);
    list(t.PTxShTree1);
    list(t.PTxShList1);
    list(t.PTxShList2);

    // 6
    if (t.SetFileListOption)
        t.SetFileListOption(options.FileListOption);

    // 7: only what differs reaches the thumbnail view. The view holds
    // colours, not stored values (a system colour's number), so each value
    // is compared as the colour it shows.
    if (t.ThumbnailLook && t.SetThumbnailLook) {
        const auto shown = [](ColorValue value) { return FromQColor(ToQColor(value)); };
        const ThumbnailViewLook wanted{shown(scheme.ThumbWindowBackColor),
                                       shown(scheme.ThumbTextColor), shown(scheme.ThumbBackColor),
                                       shown(scheme.ThumbWindowTextColor), bold};
        if (t.ThumbnailLook() != wanted)
            t.SetThumbnailLook(wanted);
    }

    // 8: panels. Bold on a panel would spread to every control on it, so
    // panels take the colours only; the controls get bold by their own
    // steps.
    for (QWidget* panel : t.Frame1)
        service(panel, false);
    service(t.Frame2, false);
    for (QWidget* panel : t.Frame3)
        service(panel, false);
    service(t.Frame4, false);
    service(t.Frame5, false);
    service(t.Frame6, false);

    // 9: labels.
    service(t.Label1, true);
    for (QWidget* label : t.Label2)
        service(label, true);
    for (QWidget* label : t.Label4)
        service(label, true);
    service(t.Label3, true);
    Paint(t.MusicLabel1, ColorRoleKind::Surface, scheme.MusicBackColor, scheme.MusicTextColor, bold,
          true);

    // 10
    SetBackground(t.Text1, QPalette::Base, kDocumentViewBackColor);

    // 11
    for (QWidget* box : t.Text4)
        Paint(box, ColorRoleKind::Entry, scheme.EntryBackColor, scheme.EntryTextColor, bold, true);

    // 12
    SetBackground(t.Text5, QPalette::Base, scheme.PictureBackColor);
    SetBackground(t.Text6, QPalette::Base, scheme.DocumentBackColor);

    // 13
    list(t.List1);
    list(t.List3);
    for (QWidget* box : t.List4)
        list(box);
    for (QWidget* box : t.List5)
        list(box);
    list(t.List6);
    for (QWidget* box : t.List7)
        list(box);

    // 14
    service(t.CHKFRAME, true);
    for (QWidget* box : {t.CHKMUSICLOOP, t.CHKMUSICPLAYLIST})
        Paint(box, ColorRoleKind::Surface, scheme.ServiceBackColor, scheme.MusicTextColor, bold,
              true);
    for (QWidget* box : {t.CHKVIDEOLOOP, t.CHKVIDEOPLAYLIST})
        Paint(box, ColorRoleKind::Surface, scheme.ServiceBackColor, scheme.VideoTextColor, bold,
              true);

    // 15 to 17: Slide Show tab.
    for (QWidget* option : t.RDEFFECT)
        service(option, true);
    for (QWidget* box : {t.CMBFILTER, t.CMBSSPASS, t.CMBSSTIME})
        PaintComboBox(box, scheme, bold);
    for (QWidget* button : {t.SSPaintBtn, t.SSTransitionEffectBtn})
        Paint(button, ColorRoleKind::Button, scheme.ButtonBackColor, scheme.ButtonTextColor, bold,
              true);

    // 18 to 20: Tools tab. Its check boxes keep their background.
    for (QWidget* box : t.ToolsCheckBoxes) {
        SetTextColor(box, scheme.ServiceTextColor);
        if (box)
            SetWidgetBold(box, bold);
    }
    for (QWidget* box : t.ToolsComboBoxes)
        PaintComboBox(box, scheme, bold);
    for (QWidget* button : t.ToolsButtons)
        Paint(button, ColorRoleKind::Button, scheme.ButtonBackColor, scheme.ButtonTextColor, bold,
              true);

    // 21: the viewer pages take their own pairs over the Service pair.
    const std::array<std::pair<int, std::pair<ColorValue, ColorValue>>, 5> pages = {{
        {0, {scheme.PictureBackColor, scheme.PictureTextColor}},
        {1, {scheme.VideoBackColor, scheme.VideoTextColor}},
        {2, {scheme.MusicBackColor, scheme.MusicTextColor}},
        {4, {scheme.DocumentBackColor, scheme.DocumentTextColor}},
        {5, {scheme.InternetBackColor, scheme.InternetTextColor}},
    }};
    for (const auto& [index, pair] : pages)
        SetWidgetColors(t.Frame1.at(static_cast<size_t>(index)), ColorRoleKind::Surface, pair.first,
                        pair.second);
}
