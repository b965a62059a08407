/*
 * Turns play list names into files and back, and hands the reading and writing of entries to the
 * shared entry-list code. A folder scan and a typed name go through the same name check, so a
 * listed name could also have been typed. Nothing is kept between calls: the caller holds the
 * folder, name and path.
 */
#include "media/PlayListFiles.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

#include "shared/EntryListFiles.h"
#include "shared/FileNameOrder.h"
#include "shared/ProgramFiles.h"

namespace {

const QString kExtension = QStringLiteral("PLST");
// Bytes one file name may hold here.
constexpr qsizetype kMaxNameBytes = 255;

// The list name of a file name, or nothing when it is no list file.
std::optional<QString> NameOfListFile(const QString& fileName)
{
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    // A dot at 0 has nothing before it, so ".PLST" is no list, and -1 means no dot. compare gives
    // 0 on a match. "Rock.Live.plst" passes and gives "Rock.Live".
    if (dot <= 0 || QStringView(fileName).sliced(dot + 1).compare(kExtension, Qt::CaseInsensitive))
        return std::nullopt;
    return fileName.left(dot);
}

} // namespace

QString PlayListFolder(const QString& programFolder, int kind)
{
    return ProgramFile(programFolder, kind == 0 ? QStringLiteral("\\VideoPlayList")
                                                : QStringLiteral("\\MusicPlayList"));
}

QStringList ListPlayListNames(const QString& folder)
{
    QStringList names;
    if (folder.isEmpty())
        return names;
    const QStringList files = QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::NoSort);
    for (const QString& file : files) {
        const auto name = NameOfListFile(file);
        if (name && !PlayListNameProblem(*name))
            names << *name;
    }
    // Compares with case: "Rock.PLST" and "Rock.plst" leave one "Rock", while "rock" stays a name
    // of its own.
    names.removeDuplicates();
    const QCollator collator = FileNameCollator();
    std::stable_sort(names.begin(), names.end(), [&collator](const QString& a, const QString& b) {
        const int order = collator.compare(a, b);
        // Names the collator ranks equal fall back to plain comparison, so the unsorted scan
        // cannot decide their order.
        return order != 0 ? order < 0 : a < b;
    });
    return names;
}

std::optional<QString> PlayListNameProblem(const QString& name)
{
    if (name.trimmed().isEmpty())
        return QStringLiteral("You must Enter the Name for the New Play List of Music or "
                              "Multimedia Files");
    if (name.contains(QLatin1Char('/')) || name.contains(QChar(0)))
        return QStringLiteral("A Play List Name cannot hold \"/\" - ") + name;
    if (name == QLatin1String(".") || name == QLatin1String(".."))
        return QStringLiteral("A Play List cannot be Named - ") + name;
    // Counts UTF-8 bytes, not characters: ".PLST" takes 5, which leaves 250 for the name.
    if ((name + QLatin1Char('.') + kExtension).toUtf8().size() > kMaxNameBytes)
        return QStringLiteral("The Play List Name is too Long - ") + name;
    return std::nullopt;
}

QString PlayListFilePath(const QString& folder, const QString& name)
{
    const QDir dir(folder);
    const QString exact = dir.filePath(name + QLatin1Char('.') + kExtension);
    if (QFileInfo::exists(exact))
        return exact;
    const QStringList files = dir.entryList(QDir::Files | QDir::Hidden, QDir::Name);
    for (const QString& file : files) {
        // The name must match in case, the extension need not; the sorted scan settles which of
        // several such files wins.
        if (NameOfListFile(file) == name)
            return dir.filePath(file);
    }
    return exact;
}

PlayListContents ReadPlayList(const QString& filePath)
{
    return ReadEntryListFile(filePath);
}

std::optional<AppError> WritePlayList(const QString& filePath, const QStringList& entries)
{
    return WriteEntryListFile(filePath, entries);
}
