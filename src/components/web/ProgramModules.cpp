#include "components/web/ProgramModules.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>

QFunctionPointer ResolveModuleEntry(const char* fileName, const QString& path, const char* entry,
                                    QString* error)
{
    QLibrary module(
        path.isEmpty()
            ? QDir(QCoreApplication::applicationDirPath()).filePath(QString::fromLatin1(fileName))
            : path);
    // Never unloaded: QLibrary's destructor leaves the module mapped.
    const QFunctionPointer resolved = module.resolve(entry);
    if (!resolved && error)
        *error = module.errorString();
    return resolved;
}
