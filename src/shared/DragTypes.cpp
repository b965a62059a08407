/*
 * Packs the program's own drags into MIME data and reads them back on the receiving side. Each
 * kind of drag has its own type, which the readers test before touching the payload. Single
 * entries and paths travel as UTF-8, whole lists through EncodeList and DecodeList. Favourite
 * drops also depend on the shared FavoriteChooserOpen flag at the moment of reading.
 */
#include "shared/DragTypes.h"

#include <QDataStream>
#include <QIODevice>
#include <QMimeData>
#include <QUrl>

#include "shared/SharedState.h"

namespace {

// A list travels as a QDataStream of strings, so an entry may hold any
// character without breaking the list apart.
QByteArray EncodeList(const QStringList& entries)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    // In this format a list is a 32-bit count followed by its strings, which DecodeList reads
    // piece by piece. Both sides must name the same version.
    stream.setVersion(QDataStream::Qt_6_0);
    stream << entries;
    return bytes;
}

std::optional<QStringList> DecodeList(const QByteArray& bytes)
{
    QDataStream stream(bytes);
    stream.setVersion(QDataStream::Qt_6_0);
    // The count comes from another program: each entry takes at least its
    // four-byte length, so a count the bytes cannot hold is refused before
    // room is made for it (streaming the list whole would reserve it first).
    quint32 count = 0;
    stream >> count;
    // Twelve bytes, for example, leave eight after the count, so at most two entries. Data too
    // short for the count itself fails the status test first.
    if (stream.status() != QDataStream::Ok || count > (bytes.size() - 4) / 4)
        return std::nullopt;
    QStringList entries;
    entries.reserve(count);
    for (quint32 i = 0; i < count; ++i) {
        QString entry;
        stream >> entry;
        if (stream.status() != QDataStream::Ok)
            return std::nullopt;
        entries.append(entry);
    }
    return entries;
}

} // namespace

QMimeData* MakeFavoriteEntryDrag(const QString& entry)
{
    auto* data = new QMimeData;
    data->setData(QString(kFavoriteEntryMimeType), entry.toUtf8());
    return data;
}

QMimeData* MakeFavoriteListDrag(const QStringList& entries)
{
    auto* data = new QMimeData;
    data->setData(QString(kFavoriteListMimeType), EncodeList(entries));
    return data;
}

QMimeData* MakeThumbnailDrag(const QString& path)
{
    auto* data = new QMimeData;
    data->setData(QString(kThumbnailMimeType), path.toUtf8());
    return data;
}

std::optional<FavoriteDrop> ReadFavoriteDrop(const QMimeData* data)
{
    if (!data || !State().FavoriteChooserOpen)
        return std::nullopt;
    // Data that offers both types is read as a single entry.
    if (data->hasFormat(QString(kFavoriteEntryMimeType))) {
        const QString entry = QString::fromUtf8(data->data(QString(kFavoriteEntryMimeType)));
        return FavoriteDrop{FavoriteDragKind::Entry, {entry}};
    }
    if (data->hasFormat(QString(kFavoriteListMimeType))) {
        auto entries = DecodeList(data->data(QString(kFavoriteListMimeType)));
        // A damaged list gives nothing at all, while a valid empty list is still a WholeList drop
        // without entries.
        if (!entries)
            return std::nullopt;
        return FavoriteDrop{FavoriteDragKind::WholeList, *entries};
    }
    return std::nullopt;
}

std::optional<QString> ReadThumbnailDrop(const QMimeData* data)
{
    if (!data || !data->hasFormat(QString(kThumbnailMimeType)))
        return std::nullopt;
    return QString::fromUtf8(data->data(QString(kThumbnailMimeType)));
}

// Looks at the types alone, so a drag can pass here and still be refused by ReadFavoriteDrop, as
// when the chooser is closed.
bool IsProgramDrag(const QMimeData* data)
{
    return data && (data->hasFormat(QString(kFavoriteEntryMimeType)) ||
                    data->hasFormat(QString(kFavoriteListMimeType)) ||
                    data->hasFormat(QString(kThumbnailMimeType)));
}

QStringList ReadDroppedLocalPaths(const QMimeData* data)
{
    QStringList paths;
    if (!data || !data->hasUrls())
        return paths;
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile() && !url.toLocalFile().isEmpty())
            paths << url.toLocalFile();
    }
    return paths;
}
