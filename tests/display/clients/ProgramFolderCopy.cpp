/*
 * Copies the built program's folder tree, then puts the shipped settings files in place of those
 * that came with it; the first failure returns false and leaves what was copied so far.
 */
#include "ProgramFolderCopy.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>

namespace {

bool CopyFolder(const QString& from, const QString& to)
{
    QDirIterator it(from, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    if (!QDir().mkpath(to))
        return false;
    while (it.hasNext()) {
        const QString source = it.next();
        const QString target = to + QLatin1Char('/') + QDir(from).relativeFilePath(source);
        // QFile::copy does not overwrite, so a file already at the target fails the whole copy,
        // while mkpath accepts a folder that exists.
        const bool copied =
            it.fileInfo().isDir() ? QDir().mkpath(target) : QFile::copy(source, target);
        if (!copied)
            return false;
    }
    return true;
}

} // namespace

bool MakeProgramFolder(const QString& folder)
{
    if (!CopyFolder(QStringLiteral(LUMIVEX_PROGRAM_FOLDER), folder))
        return false;
    for (const char* name : {"Options.INI", "Colors.INI"}) {
        const QString target = folder + QLatin1Char('/') + QString::fromLatin1(name);
        // Removed first for the same reason; finding none to remove is no failure.
        QFile::remove(target);
        if (!QFile::copy(QStringLiteral(LUMIVEX_SHIPPED_SETTINGS "/") + QString::fromLatin1(name),
                         target))
            return false;
    }
    return true;
}
