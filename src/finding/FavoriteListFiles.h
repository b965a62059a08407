#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "shared/AppError.h"

// Favourite lists: one text file per list in the program folder's
// FavoriteLists folder, "<name>.FLST", one entry (a full path) per line,
// each line ended by CR LF, no header. The name of a list is its file name
// without the last "." and what follows.

// The list folder under programFolder ("FavoriteLists", found without regard
// to case when it exists).
QString FavoriteListsFolder(const QString& programFolder);

struct FavoriteListFile
{
    QString Name;     // as the file system spells it
    QString FilePath; // the file itself, extension as found
};

// The lists in folder: every regular file whose name ends in ".FLST" (any
// case) and whose name before that is a valid list name, ordered as a file
// manager orders names. None when the folder is missing or unreadable.
QList<FavoriteListFile> ListFavoriteLists(const QString& folder);

// Why name cannot name a list, as the message to show, or nothing when it
// can. A name is one path component: not empty, no "/", no NUL, not "." or
// "..", and short enough for a file name with its extension.
std::optional<QString> ListNameProblem(const QString& name);

// The file of the list called name in folder: an existing file of that name
// whose extension is "FLST" in any case (so "Trip.flst" is written back to
// itself), else "<name>.FLST".
QString FavoriteListFilePath(const QString& folder, const QString& name);

struct FavoriteListContents
{
    QStringList Entries;
    // Set when the file exists but could not be read. A missing file is
    // no error: it reads as an empty list.
    std::optional<AppError> Error;
};

// Reads a list file. Lines end at CR LF, LF or CR; text that is not valid
// UTF-8 is read as Windows-1252; every line is one entry, an empty line an
// empty entry, and a last line without its line end still counts.
FavoriteListContents ReadFavoriteList(const QString& filePath);

// Writes entries as a list file through a temporary file, so a failed write
// leaves the old file whole. Refuses an entry that holds a line break (it
// would become two entries). Nothing on success.
std::optional<AppError> WriteFavoriteList(const QString& filePath, const QStringList& entries);

// The message for a failed write of filePath.
QString SaveErrorMessage(const QString& filePath);
