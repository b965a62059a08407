#pragma once

#include <QString>
#include <QWidget>
#include <array>
#include <functional>

#include "frame/OptionsPage.h"
#include "shared/HelpPage.h"

class ColorPage;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QPushButton;
struct MainWindowColorTargets;

// The Tools tab's page (panel Frame1 index 6): the colour page on the left
// under "Window Color Settings", the options page on the right under
// "Window and Program Options", the Apply, Cancel and Help buttons below
// the options, and the date and time at the top right. The groups keep
// their left places and stay at the bottom of the page when it grows.
// Where the room the page is shown in cannot hold the two side by side,
// the options stand under the colours, so the page scrolls only up and
// down and the clock stays in view.
class ToolsTabPage : public QWidget
{
    Q_OBJECT

public:
    // What the buttons reach in the main window.
    struct Hooks
    {
        OptionsPage::Hooks Page;
        // Where Apply writes the settings; the program folder's Options.INI
        // and Colors.INI when not given.
        std::function<QString()> OptionsFilePath;
        std::function<QString()> ColorsFilePath;
        // Repaints the main window from the scheme and the options.
        std::function<void()> ApplyWindowColors;
    };

    explicit ToolsTabPage(QWidget* parent = nullptr);

    void SetHooks(Hooks hooks);

    // Both pages from the settings held in memory.
    void ShowSettingsOnPages();

    // Takes both pages into the settings and writes both files: the
    // colours always, the options (and the repaint) only when they pass
    // ValidateOptions. Failures are reported by the writers; the pages
    // keep what the user entered.
    void OptApplyBtn_Click();
    // Puts both pages back to the settings held in memory.
    void OptCancelBtn_Click();
    // The help page of the Tools tab.
    void OptHelpBtn_Click();

    // Adds the Tools tab's controls to the main window's colour targets.
    void AddColorTargets(MainWindowColorTargets& targets);

    ColorPage* Colors = nullptr;
    OptionsPage* Options = nullptr;
    std::array<QLabel*, 8> Label2{}; // indexes 4 to 7 are on this page
    QPushButton* OptApplyBtn = nullptr;
    QPushButton* OptCancelBtn = nullptr;
    QPushButton* OptHelpBtn = nullptr;

    // The help context of the Tools tab's Help button.
    static constexpr int HelpContext = HelpTools;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void PlaceGroups(bool sideBySide);
    int SideBySideWidth() const;
    void ArrangeGroups();
    QString OptionsFilePath() const;
    QString ColorsFilePath() const;

    Hooks hooks_;
    QGridLayout* grid_ = nullptr;
    QHBoxLayout* buttons_ = nullptr;
    bool sideBySide_ = true;
};
