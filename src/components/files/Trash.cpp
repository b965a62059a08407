#include "components/files/Trash.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

// Qt moves the file into the current folder when the trash folders are
// missing, so they are made (private to the user) before every move.
bool MakeTrashFolders(QString& reason)
{
    const QString trash = HomeTrashFolder();
    for (const QString& sub : {QStringLiteral("files"), QStringLiteral("info")}) {
        const QString folder = QDir(trash).filePath(sub);
        if (!QDir().mkpath(folder) || !QFileInfo(folder).isDir()) {
            reason = QStringLiteral("The Trash Folder cannot be Created - ") + folder;
            return false;
        }
    }
    QFile::setPermissions(trash,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return true;
}

bool IsInsideTrash(const QString& trashed)
{
    // The home trash or a volume's own (.Trash/uid or .Trash-uid), always in
    // a "files" folder of a folder named like a trash.
    const QFileInfo info(trashed);
    const QDir files = info.absoluteDir();
    if (files.dirName() != QLatin1StringView("files"))
        return false;
    QDir trash = files;
    trash.cdUp();
    const QString name = trash.dirName();
    QDir parent = trash;
    parent.cdUp();
    return name == QLatin1StringView("Trash") || name.startsWith(QLatin1StringView(".Trash-")) ||
           parent.dirName() == QLatin1StringView(".Trash");
}

} // namespace

QString HomeTrashFolder()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
        .filePath(QStringLiteral("Trash"));
}

TrashResult MoveToTrash(const QString& path)
{
    TrashResult result;
    const QFileInfo source(path);
    if (!QDir::isAbsolutePath(path) || !source.exists()) {
        result.Reason = QStringLiteral("File not found");
        return result;
    }
    if (!MakeTrashFolders(result.Reason))
        return result;
    QFile file(path);
    if (!file.moveToTrash()) {
        result.Reason = file.errorString().isEmpty() ? QStringLiteral("The Trash refused the File")
                                                     : file.errorString();
        return result;
    }
    result.TrashedPath = file.fileName();
    if (!IsInsideTrash(result.TrashedPath)) {
        // Moved somewhere that is no trash: put it back.
        QFile::rename(result.TrashedPath, path);
        result.Reason = QStringLiteral("The Trash Folder could not be Used");
        result.TrashedPath.clear();
        return result;
    }
    result.Moved = true;
    return result;
}
