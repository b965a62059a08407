#include "fakes/ScriptedModalDialogs.h"

#include <QDialog>

ScriptedModalDialogs& ScriptedModalDialogs::Then(Step step)
{
    script_.push_back(std::move(step));
    return *this;
}

void ScriptedModalDialogs::Run(QDialog& dialog)
{
    titles_.append(dialog.windowTitle());
    dialog.show();
    if (script_.empty()) {
        dialog.close();
        return;
    }
    Step step = std::move(script_.front());
    script_.pop_front();
    step(dialog);
    if (dialog.isVisible())
        dialog.close();
}
