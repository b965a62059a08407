/*
 * Answers font requests through the service a guard has installed, or through QFontDialog when
 * that pointer is null.
 */
#include "components/dialogs/FontDialogs.h"

#include <QFontDialog>

namespace {

class QtFontDialogs final : public FontDialogService
{
public:
    std::optional<QFont> ChooseFont(const QFont& initial, QWidget* parent) override
    {
        // getFont returns a font even on Cancel (initial comes back), so ok alone tells the two
        // outcomes apart.
        bool ok = false;
        const QFont chosen = QFontDialog::getFont(&ok, initial, parent);
        if (!ok)
            return std::nullopt;
        return chosen;
    }
};

FontDialogService* installed = nullptr;

} // namespace

FontDialogService& FontDialogs()
{
    static QtFontDialogs qtDialogs;
    return installed ? *installed : qtDialogs;
}

ScopedFontDialogService::ScopedFontDialogService(FontDialogService* service) : previous_(installed)
{
    installed = service;
}

ScopedFontDialogService::~ScopedFontDialogService()
{
    installed = previous_;
}
