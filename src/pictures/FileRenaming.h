#pragma once

#include <QString>

#include "shared/AppError.h"

// Renaming a file in its own folder, keeping its extension: the new name
// is one name typed by the user, never a path.

enum class RenameStatus {
    Renamed,
    EmptyName,  // nothing but blanks typed
    NotOneName, // "/", NUL, "." or ".." would leave the folder
    Exists,     // a file of the new name is there; nothing replaced
    Missing,    // the file to rename is not there (or is no local path)
    Failed,     // anything else; Error says what
};

struct RenameOutcome
{
    RenameStatus Status = RenameStatus::Failed;
    QString NewPath;
    AppError Error;
};

// The folder of oldPath, the typed name as typed, and the old upper-case
// extension after a "." (none when the old name has none).
QString RenamedPath(const QString& oldPath, const QString& typed);

// Renames in place in one step: the file keeps its contents, permissions
// and times, and an existing file of the new name is never replaced.
RenameOutcome RenameFileInPlace(const QString& oldPath, const QString& typed);
