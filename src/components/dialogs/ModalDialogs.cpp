/*
 * Routes modal dialogs through one shared service pointer, which scoped guards swap and put back;
 * while it is null, a fallback logs the title and closes the dialog.
 */
#include "components/dialogs/ModalDialogs.h"

#include <QDebug>
#include <QDialog>

namespace {

class ClosingDialogs final : public ModalDialogService
{
public:
    void Run(QDialog& dialog) override
    {
        qDebug().noquote() << "Dialog not shown (no dialog service):" << dialog.windowTitle();
        dialog.close();
    }
};

ClosingDialogs& Fallback()
{
    static ClosingDialogs fallback;
    return fallback;
}

ModalDialogService* installed = nullptr;

} // namespace

ModalDialogService& ModalDialogs()
{
    return installed ? *installed : Fallback();
}

ScopedModalDialogService::ScopedModalDialogService(ModalDialogService* service)
    : previous_(installed)
{
    installed = service;
}

ScopedModalDialogService::~ScopedModalDialogService()
{
    // Nested guards must end in reverse order, or this reinstalls the wrong service.
    installed = previous_;
}

void ExecModalDialogs::Run(QDialog& dialog)
{
    dialog.exec();
}
