#include "shared/ProgramFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>

namespace {

// The entry of folder whose name equals component apart from case: the exact
// name when it exists, else the first such entry in sorted order, so the
// choice does not depend on the order the file system lists them.
QString ExistingEntry(const QString& folder, const QString& component)
{
    const QDir dir(folder);
    if (QFileInfo::exists(dir.filePath(component)))
        return component;
    const QStringList entries = dir.entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& entry : entries) {
        if (entry.compare(component, Qt::CaseInsensitive) == 0)
            return entry;
    }
    return QString();
}

} // namespace

QString ProgramFile(const QString& programFolder, const QString& relativeName)
{
    static const QRegularExpression separators(QStringLiteral("[/\\\\]"));
    const QStringList components = relativeName.split(separators, Qt::SkipEmptyParts);

    QString path = programFolder;
    bool matching = true;
    for (const QString& component : components) {
        if (component == QLatin1String("."))
            continue;
        if (component == QLatin1String(".."))
            return QString();
        QString name = component;
        if (matching) {
            const QString found = ExistingEntry(path, component);
            if (found.isEmpty())
                matching = false;
            else
                name = found;
        }
        path = QDir(path).filePath(name);
    }
    return path;
}
