#pragma once

#include <QLatin1StringView>
#include <QString>
#include <QStringList>
#include <optional>

class QMimeData;

// What a drag inside the program carries. A receiver reads the payload,
// never the controls of the window the drag came from.

// One entry of the favourite-list chooser's entry list.
inline constexpr QLatin1StringView kFavoriteEntryMimeType("application/x-lumivex-sellist1");
// A whole favourite list: every entry of the chooser's entry list, in order.
inline constexpr QLatin1StringView kFavoriteListMimeType("application/x-lumivex-sellist2");
// A thumbnail of the Find tab: the picture's full path.
inline constexpr QLatin1StringView kThumbnailMimeType("application/x-lumivex-thumbnail");

// New drag data, owned by the caller (QDrag takes it over).
QMimeData* MakeFavoriteEntryDrag(const QString& entry);
QMimeData* MakeFavoriteListDrag(const QStringList& entries);
QMimeData* MakeThumbnailDrag(const QString& path);

enum class FavoriteDragKind { Entry, WholeList };

struct FavoriteDrop
{
    FavoriteDragKind Kind = FavoriteDragKind::Entry;
    QStringList Entries; // one for an entry, all of the list for a whole list
};

// The favourites a drop carries, in order. Nothing when the data carries
// none, and nothing while the chooser is closed (FavoriteChooserOpen clear):
// a favourite drag is only taken from an open chooser.
std::optional<FavoriteDrop> ReadFavoriteDrop(const QMimeData* data);

// The path a thumbnail drag carries; nothing for other data.
std::optional<QString> ReadThumbnailDrop(const QMimeData* data);

// Whether data is one of the program's own drags (any of the types above).
bool IsProgramDrag(const QMimeData* data);

// The local files and folders of a drop from outside the program, in order.
// Addresses that are not local files are left out.
QStringList ReadDroppedLocalPaths(const QMimeData* data);
