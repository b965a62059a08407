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
    // A file renamed: its entry takes the new path; where the new path is
    // listed already, the old entry goes and the selection follows.
    void Rename(const QString& from, const QString& to)
    {
        const int at = static_cast<int>(Entries.indexOf(from));
        if (at < 0)
            return;
        const int listed = static_cast<int>(Entries.indexOf(to));
        if (listed < 0) {
            Entries[at] = to;
            return;
        }
        Entries.removeAt(at);
        if (ListIndex == at)
            ListIndex = listed > at ? listed - 1 : listed;
        else if (ListIndex > at)
            --ListIndex;
    }
};
