/*
 * Ties favourite list names to their files in one folder and passes the reading and writing of
 * entries to the shared entry list helpers. ListNameOf decides what counts as a list file for both
 * listing and lookup. FavoriteListFilePath does not check the name it gets, so a name typed by a
 * user has to pass ListNameProblem first.
 */
#include "finding/FavoriteListFiles.h"

#include <QDir>
#include <QFileInfo>

#include "components/files/ShellFileList.h"
#include "shared/EntryListFiles.h"
#include "shared/ProgramFiles.h"

namespace {

const QString kExtension = QStringLiteral("FLST");
// Bytes a file name may hold on the file systems here.
constexpr qsizetype kMaxFileNameBytes = 255;

// The name of a list file without its extension; nothing when fileName has
// no ".FLST" ending.
std::optional<QString> ListNameOf(const QString& fileName)
{
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    // The last dot counts, so "Trip.2020.flst" gives "Trip.2020". Without the test for a missing
    // dot, mid(0) would let a file called plain "FLST" through.
    if (dot < 0 || fileName.mid(dot + 1).compare(kExtension, Qt::CaseInsensitive) != 0)
        return std::nullopt;
    return fileName.left(dot);
}

} // namespace

QString FavoriteListsFolder(const QString& programFolder)
{
    return ProgramFile(programFolder, QStringLiteral("\\FavoriteLists"));
}

QList<FavoriteListFile> ListFavoriteLists(const QString& folder)
{
    QList<FavoriteListFile> lists;
    // QDir takes an empty path as the current directory, whose files would otherwise be listed.
    if (folder.isEmpty())
        return lists;
    const QDir dir(folder);
    // Hidden files are included because a list named ".Trip" is stored in a dot file. Order is
    // left to SortLikeFileManager below.
    const QFileInfoList files =
        dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::NoSort);
    QList<ShellFileItem> items;
    for (const QFileInfo& info : files) {
        const auto name = ListNameOf(info.fileName());
        // A file named just ".FLST" yields an empty name and is dropped here.
        if (!name || ListNameProblem(*name))
            continue;
        ShellFileItem item;
        item.Name = info.fileName();
        item.Path = info.filePath();
        items << item;
    }
    SortLikeFileManager(items);
    // Only names that ListNameOf accepted reach this loop, so the optional holds a value.
    for (const ShellFileItem& item : items)
        lists << FavoriteListFile{*ListNameOf(item.Name), item.Path};
    return lists;
}

std::optional<QString> ListNameProblem(const QString& name)
{
    if (name.isEmpty())
        return QStringLiteral("You must Enter the Name for the New Favorite List of Pictures or "
                              "Multimedia Files");
    if (name.contains(QLatin1Char('/')) || name.contains(QChar(0)))
        return QStringLiteral("A Favorite List Name cannot hold \"/\" - ") + name;
    if (name == QLatin1String(".") || name == QLatin1String(".."))
        return QStringLiteral("A Favorite List cannot be Named - ") + name;
    if (name.contains(QLatin1Char('\n')) || name.contains(QLatin1Char('\r')))
        return QStringLiteral("A Favorite List Name cannot hold a Line Break");
    // The limit is in UTF-8 bytes, extension included: 250 ASCII letters plus 5 for ".FLST" make
    // 255 and fit, 251 do not. Accented letters take two or more bytes.
    if ((name + QLatin1Char('.') + kExtension).toUtf8().size() > kMaxFileNameBytes)
        return QStringLiteral("The Favorite List Name is too Long - ") + name;
    return std::nullopt;
}

QString FavoriteListFilePath(const QString& folder, const QString& name)
{
    const QDir dir(folder);
    const QString exact = name + QStringLiteral(".FLST");
    // The upper-case extension wins when "Trip.FLST" and "Trip.flst" both exist.
    if (QFileInfo(dir.filePath(exact)).isFile())
        return dir.filePath(exact);
    // Takes all files and compares names in code, since a list name may itself hold wildcard
    // characters such as "*" or "[". The list name must match in case; only the extension may
    // differ.
    const QStringList candidates =
        dir.entryList({QStringLiteral("*")}, QDir::Files | QDir::Hidden, QDir::Name);
    for (const QString& fileName : candidates) {
        const auto listName = ListNameOf(fileName);
        if (listName && *listName == name)
            return dir.filePath(fileName);
    }
    return dir.filePath(exact);
}

FavoriteListContents ReadFavoriteList(const QString& filePath)
{
    EntryListContents contents = ReadEntryListFile(filePath);
    return {std::move(contents.Entries), std::move(contents.Error)};
}

std::optional<AppError> WriteFavoriteList(const QString& filePath, const QStringList& entries)
{
    return WriteEntryListFile(filePath, entries);
}

QString SaveErrorMessage(const QString& filePath)
{
    return QStringLiteral("Error Saving File - ") + filePath;
}
