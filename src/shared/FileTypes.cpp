/*
 * Sorts files into classes by extension alone: a path or address is cut down to an upper-case
 * extension, looked up for its table index, and the index is tested against fixed ranges. Those
 * ranges repeat the order of FileTypeTable, so moving an entry there means changing FileClassOf
 * and IsMediaFile with it.
 */
#include "shared/FileTypes.h"

#include <QUrl>
#include <algorithm>

namespace {

constexpr int kMaxExtLength = 8;

// The extension rule applied to a bare name that holds no folder part.
QString ExtOfName(const QString& name)
{
    // The last dot decides, even a leading one: "a.tar.gz" gives "GZ" and ".bat" gives "BAT".
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return QString();
    const QString ext = name.mid(dot + 1);
    if (ext.size() > kMaxExtLength)
        return QString();
    return ext.toUpper();
}

bool IsAddress(const QUrl& url)
{
    if (!url.isValid())
        return false;
    const QString scheme = url.scheme();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https") ||
           scheme == QLatin1String("file");
}

} // namespace

int FindFileType(const QString& ext)
{
    const QString wanted = ext.toUpper();
    for (std::size_t i = 0; i < FileTypeTable.size(); ++i) {
        if (wanted == FileTypeTable[i])
            return static_cast<int>(i);
    }
    return -1;
}

FileClass FileClassOf(int index)
{
    if (index < 0)
        return FileClass::None;
    if (index <= 39)
        return FileClass::Picture;
    if (index <= 48)
        return FileClass::Sound;
    if (index <= 61)
        return FileClass::Video;
    if (index <= 83)
        return FileClass::Document;
    if (index <= 85)
        return FileClass::CdAudio;
    return FileClass::None;
}

QString GetFileExt(const QString& cFileName)
{
    // Without a separator both searches give -1, so the cut below starts at 0 and keeps the whole
    // name.
    const qsizetype slash =
        std::max(cFileName.lastIndexOf(QLatin1Char('/')), cFileName.lastIndexOf(QLatin1Char('\\')));
    return ExtOfName(cFileName.mid(slash + 1));
}

QString GetAddressExt(const QString& address)
{
    // A Windows path such as "C:\x.jpg" parses with the scheme "c" and so
    // stays a path.
    const QUrl url(address, QUrl::TolerantMode);
    if (!IsAddress(url))
        return GetFileExt(address);
    return ExtOfName(url.fileName(QUrl::FullyDecoded));
}

bool IsMediaFile(const QString& pathOrAddress)
{
    const int index = FindFileType(GetAddressExt(pathOrAddress));
    // Documents sit between video and CD audio in the table, hence two tests; -1 fails both.
    return (index >= 40 && index <= 61) || index == 84 || index == 85;
}

int GetFileFilterType(const QString& wrktype)
{
    const QString filter = PictureFormatFilter;
    const qsizetype at = filter.indexOf(wrktype.toUpper(), 0, Qt::CaseSensitive);
    if (at < 0)
        return 1;
    // Names and patterns alternate, so a pattern in group n has 2n - 1 bars before it: "*.TIF"
    // follows 3, and 3 / 2 + 1 gives 2.
    const auto bars = QStringView(filter).left(at).count(QLatin1Char('|'));
    return static_cast<int>(bars / 2) + 1;
}
