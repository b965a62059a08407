#pragma once

#include <QPointer>

#include "pictures/PrntPict1.h"

// The print commands of the File menu and the two tabs: the print window,
// brought to the front when it is open and made otherwise, and the printer
// set-up.
class PrintCommands
{
public:
    PrintCommands(PrintWindowHooks hooks, QWidget* owner);
    ~PrintCommands();

    void PrintPicture();
    void ShowPrinterSetup();
    // Closes the print window when it is open (at shutdown).
    void UnloadWindow();
    PrntPict1* Window() const { return window_; }

private:
    PrintWindowHooks hooks_;
    QPointer<QWidget> owner_;
    QPointer<PrntPict1> window_;
};
