/*
 * Renames a file within its folder without ever replacing another one. RenameFileInPlace checks
 * the typed name, then that the old file is there, builds the new path with RenamedPath and leaves
 * the move to RenameNoReplace, whose errno value it turns into a status.
 */
#include "pictures/FileRenaming.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "shared/FileTypes.h"

namespace {

// rename without replacing: renameat2 where the file system has it, else a
// hard link and the old name's removal, both of which refuse an existing
// target.
int RenameNoReplace(const QByteArray& from, const QByteArray& to)
{
    if (renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    // Only these two errors mean that the call or its flag is not supported; others, such as
    // EEXIST, are real answers and go back to the caller.
    if (errno != EINVAL && errno != ENOSYS)
        return errno;
    if (link(from.constData(), to.constData()) != 0)
        return errno;
    // If the old name cannot be removed, the new link is taken away again so the file does not
    // keep two names. The error is saved first because the second unlink may change errno.
    if (unlink(from.constData()) != 0) {
        const int error = errno;
        unlink(to.constData());
        return error;
    }
    return 0;
}

bool IsOneName(const QString& typed)
{
    // A NUL would cut the path short when it is passed on as a C string.
    return !typed.contains(QLatin1Char('/')) && !typed.contains(QChar(u'\0')) &&
           typed != QLatin1StringView(".") && typed != QLatin1StringView("..");
}

} // namespace

QString RenamedPath(const QString& oldPath, const QString& typed)
{
    // "/pics/OLD.JPG" with "new" typed gives "/pics/new.JPG"; typing "new.png" gives
    // "/pics/new.png.JPG".
    const QString folder = oldPath.left(oldPath.lastIndexOf(QLatin1Char('/')) + 1);
    const QString ext = GetFileExt(oldPath);
    return ext.isEmpty() ? folder + typed : folder + typed + QLatin1Char('.') + ext;
}

RenameOutcome RenameFileInPlace(const QString& oldPath, const QString& typed)
{
    RenameOutcome outcome;
    if (typed.trimmed().isEmpty()) {
        outcome.Status = RenameStatus::EmptyName;
        return outcome;
    }
    if (!IsOneName(typed)) {
        outcome.Status = RenameStatus::NotOneName;
        return outcome;
    }
    struct stat info
    {};
    // lstat looks at a symbolic link itself, so a link whose target is gone still counts as
    // present.
    if (!QDir::isAbsolutePath(oldPath) ||
        lstat(QFile::encodeName(oldPath).constData(), &info) != 0) {
        outcome.Status = RenameStatus::Missing;
        return outcome;
    }
    outcome.NewPath = RenamedPath(oldPath, typed);
    const int error =
        RenameNoReplace(QFile::encodeName(oldPath), QFile::encodeName(outcome.NewPath));
    switch (error) {
    case 0:
        outcome.Status = RenameStatus::Renamed;
        break;
    case EEXIST:
        outcome.Status = RenameStatus::Exists;
        break;
    case ENOENT:
        // The folder can only be missing if the file went with it.
        outcome.Status = RenameStatus::Missing;
        break;
    default:
        outcome.Status = RenameStatus::Failed;
        outcome.Error = ErrorFromErrno(error);
        if (outcome.Error.Description.isEmpty())
            outcome.Error.Description = QString::fromLocal8Bit(strerror(error));
        break;
    }
    return outcome;
}
