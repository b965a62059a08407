/*
 * Checks a path before handing it to an opener: a missing path fails, a launcher or executable
 * file is refused with a message, and the rest go out as file URLs.
 */
#include "components/files/AssociatedProgram.h"

#include <QDesktopServices>
#include <QFileInfo>

UrlOpener DesktopUrlOpener()
{
    return [](const QUrl& url) { return QDesktopServices::openUrl(url); };
}

OpenResult OpenWithDesktop(const QString& path, const UrlOpener& opener)
{
    const QFileInfo info(path);
    if (!info.exists())
        return {OpenOutcome::Failed, {}};
    const bool launcher =
        info.suffix().compare(QStringLiteral("desktop"), Qt::CaseInsensitive) == 0;
    // The isFile test keeps folders openable, since a folder normally carries the execute
    // permission too.
    if (launcher || (info.isFile() && info.isExecutable())) {
        return {OpenOutcome::Refused,
                QStringLiteral("\"%1\" is a program or a program launcher. It is not opened, "
                               "since opening it would run it.")
                    .arg(path)};
    }
    return opener(QUrl::fromLocalFile(info.absoluteFilePath()))
               ? OpenResult{OpenOutcome::Opened, {}}
               : OpenResult{OpenOutcome::Failed, {}};
}
