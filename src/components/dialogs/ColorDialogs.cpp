/*
 * Picks who answers a colour request: the service a guard has installed, or a Qt dialog object
 * built on first use.
 */
#include "components/dialogs/ColorDialogs.h"

#include <QColorDialog>

namespace {
ColorDialogService* installed = nullptr;
} // namespace

std::optional<QColor> QtColorDialogs::ChooseColor(const QColor& initial, const QString& title,
                                                  QWidget* parent)
{
    const QColor chosen = QColorDialog::getColor(initial, parent, title);
    // Cancelling yields an invalid QColor, which becomes the empty result here.
    if (!chosen.isValid())
        return std::nullopt;
    return chosen;
}

ColorDialogService& ColorDialogs()
{
    static QtColorDialogs qtDialogs;
    return installed ? *installed : qtDialogs;
}

ScopedColorDialogService::ScopedColorDialogService(ColorDialogService* service)
    : previous_(installed)
{
    // Guards nest, so they must end in reverse order of creation.
    installed = service;
}

ScopedColorDialogService::~ScopedColorDialogService()
{
    installed = previous_;
}
