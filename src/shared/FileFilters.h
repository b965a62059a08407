#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <initializer_list>

// The named file filters of the filter menu, the thumbnails, the search, the
// Open dialog and the slide-show tab. A filter name is also the identifier
// and caption of its filter tool. The filter in use is kept in the shared
// state, as an index into this table.

inline constexpr int kFilterCount = 36;       // filters 0 to 35
inline constexpr int kFilterSlots = 41;       // 36 to 40 stay empty
inline constexpr int kFilterSpecLength = 384; // stored width of a pattern list
inline constexpr int kAllMultiMediaFilter = 33;
inline constexpr int kAllFilesFilter = 35;

struct FileFilterTable
{
    std::array<QString, kFilterSlots> FilterNames;
    // ";"-separated patterns, blank-padded to kFilterSpecLength; readers trim.
    std::array<QString, kFilterSlots> FilterSpecs;
    // What the slide-show tab lists for "All MultiMedia Files": pictures and
    // music only.
    QString SlideFilterSpec;
};

// The table, built on first use and never changed.
const FileFilterTable& FileFilters();

// The trimmed patterns of filter index ("*.JPG", ...); empty for an empty
// or unknown slot.
QStringList FilterPatterns(int index);

// The patterns of SlideFilterSpec.
QStringList SlideFilterPatterns();

// The index (0 to 35) of the filter with exactly this name, or -1.
int FilterIndexByName(const QString& name);

// "*.JPG;*.JPE" from {"JPG", "JPE"}.
QString PatternList(std::initializer_list<const char*> extensions);
