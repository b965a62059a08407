/*
 * Turns a file filter into picture type numbers and collects a folder's files of given types, in
 * an order fit for display. Both steps rely on FindFileType, so a type number means the same in
 * each.
 */
#include "finding/ThumbnailTypes.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <algorithm>

#include "components/files/ShellFileList.h"
#include "shared/FileFilters.h"
#include "shared/FileTypes.h"

namespace {

constexpr int kLastPictureType = 39;

int EpsType()
{
    static const int eps = FindFileType(QStringLiteral("EPS"));
    return eps;
}

} // namespace

QList<int> PictureTypesOfFilter(int filterIndex)
{
    QList<int> types;
    if (filterIndex == kAllFilesFilter) {
        for (int t = 0; t <= kLastPictureType; ++t)
            types.append(t);
        return types;
    }
    for (const QString& pattern : FilterPatterns(filterIndex)) {
        if (!pattern.startsWith(QLatin1String("*.")))
            continue;
        // "*.JPG" is looked up as "JPG". Several extensions can share a type, so a number already
        // present is not added again.
        const int type = FindFileType(pattern.mid(2));
        if (type >= 0 && type <= kLastPictureType && !types.contains(type))
            types.append(type);
    }
    std::sort(types.begin(), types.end());
    return types;
}

QStringList ThumbnailCandidates(const QString& folder, const QList<int>& types, bool showHidden)
{
    QStringList files;
    if (folder.isEmpty() || types.isEmpty())
        return files;

    QDir::Filters filters = QDir::Files;
    if (showHidden)
        filters |= QDir::Hidden;
    QList<ShellFileItem> items;
    for (const QFileInfo& entry : QDir(folder).entryInfoList(filters, QDir::NoSort))
        items.append({entry.fileName(), entry.filePath(), false, 0, {}});
    SortLikeFileManager(items);

    QHash<int, QStringList> byType;
    for (const ShellFileItem& item : items) {
        const int type = FindFileType(GetFileExt(item.Name));
        // EPS files are left out even when their type is asked for.
        if (type >= 0 && type != EpsType())
            byType[type].append(item.Path);
    }
    // Files come out grouped in the order of types, and within a type in the order set by
    // SortLikeFileManager.
    for (int type : types)
        files += byType.value(type);
    return files;
}
