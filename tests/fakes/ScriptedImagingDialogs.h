#pragma once

#include <QList>
#include <deque>

#include "components/dialogs/ImagingDialogs.h"

// Answers the picture Open and Save dialogs from two scripts and records
// every request. Installed for its own lifetime. A dialog with no scripted
// answer left is cancelled.
class ScriptedImagingDialogs final : public ImagingDialogService
{
public:
    ScriptedImagingDialogs() : installation_(this) {}

    ScriptedImagingDialogs& Open(const QString& path, int page = 1);
    ScriptedImagingDialogs& CancelOpen();
    ScriptedImagingDialogs& Save(const ImagingSaveResult& result);
    ScriptedImagingDialogs& CancelSave();

    std::optional<ImagingOpenResult> ShowImagingOpenDialog(const ImagingOpenRequest&) override;
    std::optional<ImagingSaveResult> ShowImagingSaveDialog(const ImagingSaveRequest&) override;

    const QList<ImagingOpenRequest>& OpenRequests() const { return openRequests_; }
    const QList<ImagingSaveRequest>& SaveRequests() const { return saveRequests_; }

private:
    std::deque<std::optional<ImagingOpenResult>> openScript_;
    std::deque<std::optional<ImagingSaveResult>> saveScript_;
    QList<ImagingOpenRequest> openRequests_;
    QList<ImagingSaveRequest> saveRequests_;
    ScopedImagingDialogService installation_;
};
