/*
 * Answers requests for a file path, either with a QFileDialog or, while no service is installed,
 * with a logged refusal. FileDialogs() reads one file-wide pointer that the scoped guards swap and
 * put back. The Qt service builds a fresh dialog for each request, fills it from the request's
 * fields and turns its outcome into a path or nothing.
 */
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
    std::optional<QString> GetOpenFileName(const OpenFileRequest& request) override
    {
        qDebug().noquote() << "Open dialog not shown (no dialog service):" << request.Title;
        return std::nullopt;
    }
};

// "*.JPG" matches photo.jpg as well: the filter lists both cases.
QString NameFilter(const QStringList& wanted, const QString& name = {})
{
    // Spellings that coincide are listed once: "*.JPG" gives "*.JPG *.jpg", while "*.Jpg" gives
    // all three forms. Without a name the patterns as given become the label, joined by
    // semicolons.
    QStringList patterns;
    for (const QString& pattern : wanted)
        patterns << pattern << pattern.toLower() << pattern.toUpper();
    patterns.removeDuplicates();
    return QStringLiteral("%1 (%2)").arg(name.isEmpty() ? wanted.join(QLatin1Char(';')) : name,
                                         patterns.join(QLatin1Char(' ')));
}

CancellingDialogs& Fallback()
{
    static CancellingDialogs fallback;
    return fallback;
}

FileDialogService* installed = nullptr;

} // namespace

FileDialogService& FileDialogs()
{
    // Null stands for "none installed", so a guard given a null service brings the refusing
    // fallback back for its lifetime.
    return installed ? *installed : Fallback();
}

ScopedFileDialogService::ScopedFileDialogService(FileDialogService* service) : previous_(installed)
{
    installed = service;
}

ScopedFileDialogService::~ScopedFileDialogService()
{
    // Correct only when nested guards end in reverse order; each one knows just the service that
    // was there before it.
    installed = previous_;
}

std::optional<QString> QtFileDialogs::GetSaveFileName(const SaveFileRequest& request)
{
    QFileDialog dialog(parent_, request.Title, request.Folder);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // Qt's option is the negative of the request's flag, hence the inversion.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.ConfirmOverwrite);
    dialog.setDefaultSuffix(request.DefaultSuffix);
    if (!request.Patterns.isEmpty())
        dialog.setNameFilter(NameFilter(request.Patterns, request.FilterName));
    if (!request.FileName.isEmpty())
        dialog.selectFile(request.FileName);
    // The second test keeps constFirst() below from running on an empty list.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

std::optional<QString> QtFileDialogs::GetOpenFileName(const OpenFileRequest& request)
{
    QFileDialog dialog(parent_, request.Title, request.Folder);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(request.DefaultSuffix);
    // Filters wins over the single filter; with neither given, the dialog keeps Qt's default and
    // shows all files.
    if (!request.Filters.isEmpty()) {
        QStringList filters;
        for (const FileFilterChoice& filter : request.Filters)
            filters << NameFilter(filter.Patterns, filter.Name);
        dialog.setNameFilters(filters);
    } else if (!request.Patterns.isEmpty()) {
        dialog.setNameFilter(NameFilter(request.Patterns, request.FilterName));
    }
    if (!request.FileName.isEmpty())
        dialog.selectFile(request.FileName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}
