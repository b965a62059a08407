/*
 * Makes a folder for each listed variable and sets the variable for this process and those it
 * starts later, so it has to run before anything reads them.
 */
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>

void PointUserFoldersAt(const QString& root)
{
    const struct
    {
        const char* variable;
        const char* folder;
    } places[] = {
        {"HOME", "home"},
        {"XDG_DATA_HOME", "home/.local/share"},
        {"XDG_CONFIG_HOME", "home/.config"},
        {"XDG_CACHE_HOME", "home/.cache"},
        {"XDG_RUNTIME_DIR", "runtime"},
    };
    for (const auto& place : places) {
        // filePath only joins the parts, so a relative root would leave paths that depend on the
        // working folder.
        const QString path = QDir(root).filePath(QString::fromLatin1(place.folder));
        QDir().mkpath(path);
        qputenv(place.variable, QFile::encodeName(path));
    }
    // Qt insists on a private runtime folder.
    QFile::setPermissions(QDir(root).filePath(QStringLiteral("runtime")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}
