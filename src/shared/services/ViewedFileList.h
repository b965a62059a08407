#pragma once

#include <QString>
#include <QStringList>

// A hidden list of the main window: full paths in the order added, one of
// them selected (List3, the pictures viewed; List6, the documents viewed).
struct ViewedFileList
{
    QStringList Entries;
    int ListIndex = -1; // the selected entry, -1 for none

    int ListCount() const { return static_cast<int>(Entries.size()); }
    // The selected entry, or "" when none is selected.
    QString SelectedEntry() const
    {
        return ListIndex >= 0 && ListIndex < ListCount() ? Entries.at(ListIndex) : QString();
    }
    // Entry index, or "" beyond either end.
    QString EntryAt(int index) const
    {
        return index >= 0 && index < ListCount() ? Entries.at(index) : QString();
    }
    void Clear()
    {
        Entries.clear();
        ListIndex = -1;
    }
};
