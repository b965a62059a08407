#pragma once

#include <QString>

// The desktop's trash: files moved there can be put back from the file
// manager. A file is never deleted for good here: when it cannot go to the
// trash it stays where it is.

struct TrashResult
{
    bool Moved = false;
    QString TrashedPath; // where the file went
    QString Reason;      // why it did not go, for the message
};

// Moves path (an absolute local path of an existing file or folder) to the
// trash, making the trash folders first.
TrashResult MoveToTrash(const QString& path);

// The trash folder of the user's data folder ($XDG_DATA_HOME/Trash).
QString HomeTrashFolder();
