#pragma once

#include <QFont>
#include <optional>

class QWidget;

// The font dialog of the program. The program shows QFontDialog; tests
// install a scripted answerer, so that no test waits on a window.
class FontDialogService
{
public:
    virtual ~FontDialogService() = default;

    // Shows the dialog opened on initial, modal over parent. The font
    // chosen, or nothing when the user cancelled.
    virtual std::optional<QFont> ChooseFont(const QFont& initial, QWidget* parent) = 0;
};

// The installed service; QFontDialog when none is installed.
FontDialogService& FontDialogs();

// Installs service (not owned) for as long as the guard lives and restores
// the one it replaced.
class ScopedFontDialogService
{
public:
    explicit ScopedFontDialogService(FontDialogService* service);
    ~ScopedFontDialogService();
    ScopedFontDialogService(const ScopedFontDialogService&) = delete;
    ScopedFontDialogService& operator=(const ScopedFontDialogService&) = delete;

private:
    FontDialogService* previous_;
};
