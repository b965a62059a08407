/*
 * Runs a test's steps on modal dialogs in place of a user, and closes a dialog that its step
 * leaves open.
 */
#include "fakes/ScriptedModalDialogs.h"

#include <QDialog>

ScriptedModalDialogs& ScriptedModalDialogs::Then(Step step)
{
    script_.push_back(std::move(step));
    return *this;
}

ScriptedModalDialogs& ScriptedModalDialogs::Always(Step step)
{
    always_ = std::move(step);
    return *this;
}

void ScriptedModalDialogs::Run(QDialog& dialog)
{
    titles_.append(dialog.windowTitle());
    dialog.show();
    if (script_.empty() && !always_) {
        dialog.close();
        return;
    }
    // The step leaves the queue before it runs, so a dialog opened from inside it gets the
    // following step.
    Step step = always_;
    if (!script_.empty()) {
        step = std::move(script_.front());
        script_.pop_front();
    }
    step(dialog);
    if (dialog.isVisible())
        dialog.close();
}
