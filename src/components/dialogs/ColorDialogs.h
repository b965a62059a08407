#pragma once

#include <QColor>
#include <QString>
#include <optional>

class QWidget;

// The colour dialog of the program. The program shows QColorDialog; tests
// install a scripted answerer, so that no test waits on a window.
class ColorDialogService
{
public:
    virtual ~ColorDialogService() = default;

    // Shows the dialog opened on initial, modal over parent. The colour
    // chosen, or nothing when the user cancelled.
    virtual std::optional<QColor> ChooseColor(const QColor& initial, const QString& title,
                                              QWidget* parent) = 0;
};

// QColorDialog, modal.
class QtColorDialogs final : public ColorDialogService
{
public:
    std::optional<QColor> ChooseColor(const QColor& initial, const QString& title,
                                      QWidget* parent) override;
};

// The installed service; the Qt dialog when none is installed.
ColorDialogService& ColorDialogs();

// Installs service (not owned) for as long as the guard lives and restores
// the one it replaced.
class ScopedColorDialogService
{
public:
    explicit ScopedColorDialogService(ColorDialogService* service);
    ~ScopedColorDialogService();
    ScopedColorDialogService(const ScopedColorDialogService&) = delete;
    ScopedColorDialogService& operator=(const ScopedColorDialogService&) = delete;

private:
    ColorDialogService* previous_;
};
