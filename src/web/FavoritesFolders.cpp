/*
 * Reads a folder tree from disk and flattens its subfolders and shortcut files into a list of tree
 * nodes. WalkFavoriteFolders gives the folders as paths relative to the root; LoadFavoriteNodes
 * adds a node for each and behind it the files FavoriteFilesIn finds there. Paths are joined to
 * the root just for reading the disk, and an empty relative path stands for the root itself.
 * Folders and files are both sorted with FavoriteNameLess, so they share one order.
 */
#include "web/FavoritesFolders.h"

#include <QDir>
#include <QStandardPaths>
#include <algorithm>

#include "shared/FileNameOrder.h"
#include "web/InternetShortcut.h"

namespace {

void SortNames(QStringList& names)
{
    std::sort(names.begin(), names.end(), FavoriteNameLess);
}

QStringList SubfolderNames(const QString& folder)
{
    QStringList names =
        QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks | QDir::Hidden);
    SortNames(names);
    return names;
}

QString Join(const QString& folder, const QString& name)
{
    return folder.isEmpty() ? name : folder + QLatin1Char('/') + name;
}

} // namespace

bool FavoriteNameLess(const QString& a, const QString& b)
{
    static const QCollator collator = FileNameCollator();
    const int order = collator.compare(a, b);
    // Names the collator holds equal are settled by their character codes, "x.URL" before "x.url",
    // so the result doesn't depend on the order the disk listed them in.
    return order != 0 ? order < 0 : a < b;
}

QString FavoritesRootFolder()
{
    const QString root = QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
                             .filePath(QStringLiteral("Favorites"));
    QDir().mkpath(root);
    return root;
}

QStringList WalkFavoriteFolders(const QString& root, int maxFolders)
{
    QStringList folders;
    const QDir top(root);
    for (const QString& first : SubfolderNames(root)) {
        if (folders.size() >= maxFolders)
            break;
        // This first-level folder, then its descendants level by level.
        qsizetype read = folders.size();
        folders << first;
        // The result list is also the queue, with read chasing its growing end: if A holds B and
        // C, and B holds D, it grows A, B, C, D.
        while (read < folders.size() && folders.size() < maxFolders) {
            const QString folder = folders.at(read++);
            for (const QString& name : SubfolderNames(top.filePath(folder))) {
                if (folders.size() >= maxFolders)
                    break;
                folders << Join(folder, name);
            }
        }
    }
    return folders;
}

QStringList FavoriteFilesIn(const QString& folder)
{
    QStringList names;
    const QStringList files = QDir(folder).entryList(QDir::Files | QDir::NoSymLinks | QDir::Hidden);
    for (const QString& name : files) {
        if (IsShortcutFileName(name))
            names << name;
    }
    SortNames(names);
    return names;
}

FavoriteNode MakeFavoriteNode(const QString& folder, const QString& fileName)
{
    FavoriteNode node;
    node.NodeKind = FavoriteNode::Kind::Favorite;
    // Drops the four characters of the extension: "News.url" gives "News". The name must have at
    // least four.
    node.Text = fileName.chopped(4);
    node.Path = Join(folder, fileName);
    node.Parent = folder;
    return node;
}

QList<FavoriteNode> LoadFavoriteNodes(const QString& root, int maxFolders)
{
    QList<FavoriteNode> nodes;
    const QDir top(root);
    for (const QString& folder : WalkFavoriteFolders(root, maxFolders)) {
        FavoriteNode node;
        const qsizetype slash = folder.lastIndexOf(u'/');
        node.Text = folder.mid(slash + 1);
        node.Path = folder;
        // "A/B/C" gives Text "C" and Parent "A/B"; for "A" slash is -1, so Text is the whole name
        // and Parent stays empty.
        node.Parent = slash < 0 ? QString() : folder.left(slash);
        nodes << node;
        for (const QString& name : FavoriteFilesIn(top.filePath(folder)))
            nodes << MakeFavoriteNode(folder, name);
    }
    for (const QString& name : FavoriteFilesIn(root))
        nodes << MakeFavoriteNode(QString(), name);
    return nodes;
}
