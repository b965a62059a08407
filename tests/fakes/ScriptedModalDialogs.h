#pragma once

#include <QStringList>
#include <deque>
#include <functional>

#include "components/dialogs/ModalDialogs.h"

// Runs the program's modal dialogs from a script: each step gets the
// dialog, shown, and works its controls as the user would (the dialog must
// be closed by it). Installed for its own lifetime. A dialog with no step
// left gets the step given to Always, else it is closed with its close box.
// The title of every dialog run is recorded.
class ScriptedModalDialogs final : public ModalDialogService
{
public:
    using Step = std::function<void(QDialog& dialog)>;

    ScriptedModalDialogs() : installation_(this) {}

    ScriptedModalDialogs& Then(Step step);
    // The step for every dialog once the script has run out; replaces the
    // one given before.
    ScriptedModalDialogs& Always(Step step);

    void Run(QDialog& dialog) override;

    const QStringList& Titles() const { return titles_; }

private:
    std::deque<Step> script_;
    Step always_;
    QStringList titles_;
    ScopedModalDialogService installation_;
};
