#pragma once

#include <QString>
#include <QStringList>
#include <optional>

#include "shared/AppError.h"

// The addresses used before in the picture-address window, as opened
// (without blanks around them; lines of an older file keep theirs), in the
// user's order, kept in PictList.INI
// in the program folder: one entry a line, CR LF after each, no header.
class PictureAddressList
{
public:
    QStringList Entries;
    int Selected = -1; // -1 for none

    // Reads the file. A missing file is an empty list. A file that exists
    // but cannot be read whole gives its error, keeps nothing of it, and
    // is never written over by Save.
    std::optional<AppError> Load(const QString& path);
    // Writes the list whole and atomically: a failed write leaves the old
    // file as it was.
    std::optional<AppError> Save(const QString& path) const;
    bool ReadWhole() const { return readWhole_; }

    // Open's bookkeeping: the text is added unless an entry equals it, both
    // with surrounding blanks removed (letter case counts).
    void AddOpened(const QString& text);
    // The selected entry changes places with its neighbour; the selection
    // follows. Nothing at the ends or without a selection.
    void MoveUp();
    void MoveDown();
    // Removes the selected entry; the one before it becomes selected, or
    // none when it was the first.
    void DeleteSelected();
    // Removes the first entry that equals address, both trimmed; false when
    // none does.
    bool RemoveFirstTrimmed(const QString& address);

private:
    bool readWhole_ = true;
};

// Where the list lives: PictList.INI in the program folder.
QString PictureAddressListPath(const QString& programFolder);
