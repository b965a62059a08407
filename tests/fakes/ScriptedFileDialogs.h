#pragma once

#include <QList>
#include <deque>

#include "components/dialogs/FileDialogs.h"

// Answers file dialogs, open and save alike, from one script and records
// every request. Installed for its own lifetime. A dialog with no scripted
// answer left is cancelled.
class ScriptedFileDialogs final : public FileDialogService
{
public:
    ScriptedFileDialogs() : installation_(this) {}

    // Queues the path the next dialog returns.
    ScriptedFileDialogs& Choose(const QString& path);
    // Queues a cancelled dialog.
    ScriptedFileDialogs& Cancel();

    std::optional<QString> GetSaveFileName(const SaveFileRequest& request) override;
    std::optional<QString> GetOpenFileName(const OpenFileRequest& request) override;

    const QList<SaveFileRequest>& Requests() const { return requests_; }
    const QList<OpenFileRequest>& OpenRequests() const { return openRequests_; }

private:
    std::optional<QString> NextAnswer();

    std::deque<std::optional<QString>> script_;
    QList<SaveFileRequest> requests_;
    QList<OpenFileRequest> openRequests_;
    ScopedFileDialogService installation_;
};
