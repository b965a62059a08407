#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The favourites folders: the Favorites folder of the user's data and the
// ".URL" shortcuts in it and its subfolders, as the favourites window shows
// them. No widgets.

// Most folders the favourites tree takes.
constexpr int kMaxFavoriteFolders = 7500;

// The Favorites folder under the per-user data folder, made when missing.
QString FavoritesRootFolder();

// Every folder below root, as paths relative to it joined with "/": each
// first-level folder followed by all its descendants level by level, at most
// maxFolders in all. Folders of one parent are in file-manager order;
// symbolic links are never followed; unreadable folders give nothing.
QStringList WalkFavoriteFolders(const QString& root, int maxFolders = kMaxFavoriteFolders);

// The order of names within a folder: file-manager order, names it holds
// equal (x.url, x.URL) in a fixed order.
bool FavoriteNameLess(const QString& a, const QString& b);

// The shortcut files directly in folder (names whose extension is URL, in
// any case; no links), in file-manager order.
QStringList FavoriteFilesIn(const QString& folder);

// One node of the favourites tree.
struct FavoriteNode
{
    enum class Kind { Folder, Favorite };
    Kind NodeKind = Kind::Folder;
    QString Text;   // a folder's name; a favourite's file name without ".URL"
    QString Path;   // relative to root, "/"-joined: the folder, or the file
    QString Parent; // the relative folder it sits in; empty at the top
};

// The favourite's node for a file name in a folder (relative, "" for the
// top), as the tree shows it.
FavoriteNode MakeFavoriteNode(const QString& folder, const QString& fileName);

// The whole tree in the order nodes are added: for each folder of the walk,
// its node, then its favourites; then the favourites of root itself. A
// parent always comes before its children.
QList<FavoriteNode> LoadFavoriteNodes(const QString& root, int maxFolders = kMaxFavoriteFolders);
