#pragma once

class QDialog;

// The program's own modal dialogs (the find dialog, a new size, a list's
// name, ...) run through one service: the program runs them with exec()
// (ExecModalDialogs), tests install a scripted runner
// (tests/fakes/ScriptedModalDialogs.h) that works the dialog's controls and
// never waits on a window. The scanner's two dialogs are the exception: the
// scanning commands take them as a pair of hooks of their own.
class ModalDialogService
{
public:
    virtual ~ModalDialogService() = default;
    // Shows dialog modally and returns once it is closed.
    virtual void Run(QDialog& dialog) = 0;
};

// The installed service. Without one, a dialog is closed as its close box
// would close it, and its title goes to the debug log.
ModalDialogService& ModalDialogs();

// Installs service (not owned) for as long as the guard lives and restores
// the one it replaced.
class ScopedModalDialogService
{
public:
    explicit ScopedModalDialogService(ModalDialogService* service);
    ~ScopedModalDialogService();
    ScopedModalDialogService(const ScopedModalDialogService&) = delete;
    ScopedModalDialogService& operator=(const ScopedModalDialogService&) = delete;

private:
    ModalDialogService* previous_;
};

class ExecModalDialogs final : public ModalDialogService
{
public:
    void Run(QDialog& dialog) override;
};
