/*
 * Opens a module as a shared library and hands back the one function asked for as an untyped
 * pointer, which the caller must cast to its real type before calling it.
 */
#include "components/web/ProgramModules.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include "shared/CLibrary.h"

QFunctionPointer ResolveModuleEntry(const char* fileName, const QString& path, const char* entry,
                                    QString* error)
{
    const QString file =
        path.isEmpty()
            ? QDir(QCoreApplication::applicationDirPath()).filePath(QString::fromLatin1(fileName))
            : path;
    // Never closed: the objects the module made may outlive any caller.
    CLibrary module(QFile::encodeName(file).constData());
    // Stays null when Resolve finds nothing; error is written only then.
    QFunctionPointer resolved = nullptr;
    module.Resolve(resolved, entry);
    if (!resolved && error)
        *error = module.Problem();
    return resolved;
}
