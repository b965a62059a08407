#pragma once

#include <QString>
#include <QStringList>
#include <optional>

#include "shared/AppError.h"

// The lists the program keeps one entry (a full path) per line: favourite
// lists and play lists. Lines end with CR LF, there is no header, and an
// empty list is an empty file.

struct EntryListContents
{
    QStringList Entries;
    // Set when the file exists but could not be read whole. A missing file
    // is no error: it reads as an empty list.
    std::optional<AppError> Error;
};

// Reads a list file: CR LF, LF and CR all end a line, text that is not
// valid UTF-8 is taken as Windows-1252, every line is one entry (an empty
// line an empty entry), and a last line without its line end still counts.
// Only a plain file of a list's size is read: a FIFO or device would block
// or never end.
EntryListContents ReadEntryListFile(const QString& filePath);

// Writes entries through a temporary file, so a failed write leaves the old
// file whole. Refuses an entry holding a line break (it would become two
// entries). Nothing on success.
std::optional<AppError> WriteEntryListFile(const QString& filePath, const QStringList& entries);
