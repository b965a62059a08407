/*
 * Keeps a print window that is open in use and makes a new one otherwise, testing the shared flag
 * with the pointer because a closed window outlives its close event until deferred deletion runs.
 */
#include "pictures/PrintCommands.h"

#include "components/devices/PrintSurface.h"
#include "shared/SharedState.h"

PrintCommands::PrintCommands(PrintWindowHooks hooks, QWidget* owner)
    : hooks_(std::move(hooks)), owner_(owner)
{}

PrintCommands::~PrintCommands()
{
    delete window_;
}

void PrintCommands::PrintPicture()
{
    if (State().PrintWindowOpen && window_) {
        window_->raise();
        window_->activateWindow();
        return;
    }
    window_ = new PrntPict1(hooks_, owner_);
    window_->show();
}

void PrintCommands::ShowPrinterSetup()
{
    ShowPrinterSetupDialog(owner_);
}

void PrintCommands::UnloadWindow()
{
    if (window_)
        window_->close();
}
