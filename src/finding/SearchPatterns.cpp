/*
 * Splits a ";" list into case-folded wildcard patterns and tests names against them. An empty
 * pattern list stands for "match everything", which a blank list and a catch-all both lead to.
 */
#include "finding/SearchPatterns.h"

#include <algorithm>

namespace {

QChar Folded(QChar c)
{
    return c.toCaseFolded();
}

// pattern is already case-folded.
bool WildcardMatch(QStringView pattern, QStringView name)
{
    qsizetype p = 0;
    qsizetype n = 0;
    qsizetype star = -1; // the last "*" seen, and where name stood then
    qsizetype starName = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == QLatin1Char('*')) {
            star = p++;
            starName = n;
        } else if (p < pattern.size() &&
                   (pattern[p] == QLatin1Char('?') || pattern[p] == Folded(name[n]))) {
            ++p;
            ++n;
        } else if (star >= 0) {
            // Lets the last "*" take one character more and retries from there. With "*.jpg" and
            // "a.b.jpg" the first "." matches, "j" fails on "b", and the retries move on to the
            // second ".".
            p = star + 1;
            n = ++starName;
        } else {
            return false;
        }
    }
    // Left-over stars match nothing at all, so "a*" accepts "a".
    while (p < pattern.size() && pattern[p] == QLatin1Char('*'))
        ++p;
    return p == pattern.size();
}

} // namespace

SearchPatterns::SearchPatterns(const QString& patternList)
{
    const QStringList parts = patternList.split(QLatin1Char(';'));
    for (const QString& part : parts) {
        const QString pattern = part.trimmed();
        if (pattern.isEmpty())
            continue;
        if (pattern == QLatin1String("*") || pattern == QLatin1String("*.*")) {
            // One catch-all outweighs its neighbours: "*.jpg;*" ends with no patterns, and "*.*"
            // also accepts names without a dot.
            patterns_.clear();
            return;
        }
        patterns_.append(pattern.toCaseFolded());
    }
}

bool SearchPatterns::Matches(QStringView name) const
{
    if (patterns_.isEmpty())
        return true;
    return std::any_of(patterns_.begin(), patterns_.end(),
                       [name](const QString& pattern) { return WildcardMatch(pattern, name); });
}
