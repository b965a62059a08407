#pragma once

#include <QString>
#include <QStringList>
#include <optional>

#include "shared/EntryListFiles.h"

// Play lists: one text file per list, "<name>.PLST" in the program folder's
// VideoPlayList or MusicPlayList folder. One entry (a full path) per line,
// exactly as held, each line ended by CR LF; no header; an empty list is an
// empty file. The name of a list is its file name up to the last ".".

// The list folder of a kind (0 video, 1 music) under programFolder, found
// without regard to case when it exists.
QString PlayListFolder(const QString& programFolder, int kind);

// The names of the lists in folder: every file whose name ends in ".PLST"
// (any case) and has a name before it, ordered as a file manager orders
// names; a name found twice (in two cases of the extension) once. None when
// the folder is missing or unreadable.
QStringList ListPlayListNames(const QString& folder);

// Why name cannot name a list, as the message to show, or nothing when it
// can. The name becomes a file name as typed: it must be one path component
// (not blank, no "/", no NUL, not "." or "..") and short enough for one.
std::optional<QString> PlayListNameProblem(const QString& name);

// The file of the list called name in folder: an existing file of that name
// whose extension is "PLST" in any case (so "Rock.plst" is written back to
// itself), else "<name>.PLST".
QString PlayListFilePath(const QString& folder, const QString& name);

using PlayListContents = EntryListContents;

// Reads a list file: CR LF, LF and CR all end a line, text that is not
// valid UTF-8 is taken as Windows-1252, every line is one entry, and a last
// line without its line end still counts. Only a plain file of a sensible
// size is read.
PlayListContents ReadPlayList(const QString& filePath);

// Writes entries through a temporary file, so a failed write leaves the old
// file whole. Refuses an entry holding a line break. Nothing on success.
std::optional<AppError> WritePlayList(const QString& filePath, const QStringList& entries);
