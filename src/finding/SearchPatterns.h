#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

// The pattern list of a search ("*.TIFF;*.TIF", or whatever the user
// typed): patterns separated by ";", blanks around each one dropped. Only
// "*" (any run of characters) and "?" (one character) are wildcards; case is
// ignored. "*" and "*.*" match every name, also one without a dot, and so
// does a list with no pattern in it (empty or blank), as the file list's
// empty mask does.
class SearchPatterns
{
public:
    SearchPatterns() = default;
    explicit SearchPatterns(const QString& patternList);

    bool Matches(QStringView name) const;
    bool MatchesEverything() const { return patterns_.isEmpty(); }

private:
    QStringList patterns_; // case-folded
};
