#pragma once

#include <QList>
#include <deque>

#include "components/dialogs/FileDialogs.h"

// Answers file dialogs from a script and records every request. Installed
// for its own lifetime. A dialog with no scripted answer left is cancelled.
class ScriptedFileDialogs final : public FileDialogService
{
public:
    ScriptedFileDialogs() : installation_(this) {}

    // Queues the path the next dialog returns.
    ScriptedFileDialogs& Choose(const QString& path);
    // Queues a cancelled dialog.
    ScriptedFileDialogs& Cancel();

    std::optional<QString> GetSaveFileName(const SaveFileRequest& request) override;

    const QList<SaveFileRequest>& Requests() const { return requests_; }

private:
    std::deque<std::optional<QString>> script_;
    QList<SaveFileRequest> requests_;
    ScopedFileDialogService installation_;
};
