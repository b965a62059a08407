#pragma once

#include <QString>
#include <array>

// The choices of the find dialog: 33 file types and type groups, and a
// pattern list typed by hand (the last option).

inline constexpr int kFindOptionCount = 34; // options 0 to 33
inline constexpr int kTypedPatternOption = 33;

struct FindOption
{
    QString Caption;
    QString ToolTip;
    QString Patterns; // the search's pattern list; "" for the typed option
    int Filter;       // the file filter that shows the same files
};

const std::array<FindOption, kFindOptionCount>& FindOptions();

// What OK hands to the search.
struct FindChoice
{
    int Option = 0;   // FindOptionIndex
    QString FileType; // FILE_TYPE
    int Filter = 0;   // FindFileType
};

// OK's rules: typed text other than "" and a single blank wins over the
// selected option and is taken as typed, blanks included.
FindChoice ChooseFindPatterns(int selectedOption, const QString& typedText);
