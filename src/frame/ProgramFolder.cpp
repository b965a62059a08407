#include "frame/ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryFile>

#include "shared/ProgramFiles.h"

namespace {

const QString kOrganisation = QStringLiteral("Halvorin");
const QString kApplication = QStringLiteral("Lumivex");

// Copies one file unless the target exists, and leaves the copy writable by
// its owner: the installed originals are often read-only, and the user must
// be able to replace or remove the copies.
bool CopyMissingFile(const QString& from, const QString& to)
{
    if (QFileInfo::exists(to))
        return true;
    if (!QFile::copy(from, to))
        return false;
    QFile::setPermissions(to, QFile::permissions(to) | QFileDevice::WriteOwner |
                                  QFileDevice::ReadOwner);
    return true;
}

bool CopyMissingTree(const QString& fromFolder, const QString& toFolder)
{
    if (!QDir().mkpath(toFolder))
        return false;
    bool ok = true;
    const QDir from(fromFolder);
    QDirIterator it(fromFolder, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString source = it.next();
        const QString target = QDir(toFolder).filePath(from.relativeFilePath(source));
        if (it.fileInfo().isDir())
            ok = QDir().mkpath(target) && ok;
        else
            ok = CopyMissingFile(source, target) && ok;
    }
    return ok;
}

} // namespace

bool IsFolderWritable(const QString& folder)
{
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return false;
    QTemporaryFile probe(QDir(folder).filePath(QStringLiteral(".lumivex-write-check-XXXXXX")));
    return probe.open(); // removed again when probe goes
}

bool CopyShippedFiles(const QString& fromFolder, const QString& toFolder)
{
    bool ok = true;
    for (const QString& name :
         {QStringLiteral("Bmps"), QStringLiteral("Help"), QStringLiteral("TIPHELP.TXT"),
          QStringLiteral("Options.INI"), QStringLiteral("Colors.INI")}) {
        const QFileInfo source(ProgramFile(fromFolder, name));
        if (!source.exists())
            continue;
        const QString target = QDir(toFolder).filePath(source.fileName());
        if (source.isDir())
            ok = CopyMissingTree(source.filePath(), target) && ok;
        else
            ok = CopyMissingFile(source.filePath(), target) && ok;
    }
    return ok;
}

ProgramFolderResult FindProgramFolder(const QString& applicationFolder, const QString& dataFolder,
                                      bool hasCommandLineFile,
                                      const FolderWritableCheck& isWritable)
{
    ProgramFolderResult result;
    const QString application = QDir::cleanPath(applicationFolder);
    // Without a data folder there is nowhere better to go.
    if (isWritable(application) || dataFolder.isEmpty()) {
        result.ProgramFolder = application;
    } else {
        result.ProgramFolder = QDir::cleanPath(dataFolder);
        // A failed copy leaves a file missing, which its reader reports.
        QDir().mkpath(result.ProgramFolder);
        CopyShippedFiles(application, result.ProgramFolder);
    }

    // The folder comes from the program file, not the current folder, so a
    // start with a file finds it too; such a start only leaves the
    // remembered folder alone.
    QSettings settings(kOrganisation, kApplication);
    const QString remembered = settings.value(kRememberedFolderKey).toString();
    result.RememberedFolder = remembered;
    if (!hasCommandLineFile && remembered != result.ProgramFolder) {
        settings.setValue(kRememberedFolderKey, result.ProgramFolder);
        settings.sync();
        if (settings.status() == QSettings::NoError)
            result.RememberedFolder = result.ProgramFolder;
    }
    return result;
}

ProgramFolderResult FindProgramFolder(bool hasCommandLineFile)
{
    return FindProgramFolder(QCoreApplication::applicationDirPath(),
                             QStandardPaths::writableLocation(QStandardPaths::AppDataLocation),
                             hasCommandLineFile);
}
