#include "components/dialogs/FileDialogs.h"

#include <QDebug>
#include <QFileDialog>

namespace {

class CancellingDialogs final : public FileDialogService
{
public:
    std::optional<QString> GetSaveFileName(const SaveFileRequest& request) override
    {
        qDebug().noquote() << "Save dialog not shown (no dialog service):" << request.Title;
        return std::nullopt;
    }
};

CancellingDialogs& Fallback()
{
    static CancellingDialogs fallback;
    return fallback;
}

FileDialogService* installed = nullptr;

} // namespace

FileDialogService& FileDialogs()
{
    return installed ? *installed : Fallback();
}

ScopedFileDialogService::ScopedFileDialogService(FileDialogService* service) : previous_(installed)
{
    installed = service;
}

ScopedFileDialogService::~ScopedFileDialogService()
{
    installed = previous_;
}

std::optional<QString> QtFileDialogs::GetSaveFileName(const SaveFileRequest& request)
{
    QFileDialog dialog(parent_, request.Title, request.Folder);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.ConfirmOverwrite);
    dialog.setDefaultSuffix(request.DefaultSuffix);
    if (!request.Patterns.isEmpty()) {
        // "*.JPG" matches photo.jpg as well: list both cases.
        QStringList patterns;
        for (const QString& pattern : request.Patterns)
            patterns << pattern << pattern.toLower() << pattern.toUpper();
        patterns.removeDuplicates();
        dialog.setNameFilter(QStringLiteral("%1 (%2)").arg(request.Patterns.join(QLatin1Char(';')),
                                                           patterns.join(QLatin1Char(' '))));
    }
    if (!request.FileName.isEmpty())
        dialog.selectFile(request.FileName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}
