// The walk of the favourites folders and the nodes of the tree it gives.

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "support/FileTestHelpers.h"
#include "web/FavoritesFolders.h"

namespace {

// Folders and files of a Favorites folder, "/" ending a folder.
void MakeTree(const QString& root, const QStringList& entries)
{
    // ASSERT_TRUE needs a function returning void, and a failure returns from this helper alone:
    // the calling test runs on with only the entries made so far.
    for (const QString& entry : entries) {
        const QString path = QDir(root).filePath(entry);
        if (entry.endsWith(u'/'))
            ASSERT_TRUE(QDir().mkpath(path)) << entry.toStdString();
        else
            ASSERT_TRUE(MakeFile(path)) << entry.toStdString();
    }
}

// One string per node lets a whole tree be compared in a single EXPECT_EQ.
QStringList Describe(const QList<FavoriteNode>& nodes)
{
    QStringList lines;
    for (const FavoriteNode& node : nodes) {
        const bool favorite = node.NodeKind == FavoriteNode::Kind::Favorite;
        // Passing the four values in one arg() call replaces the markers in a single pass, so a
        // "%1" inside a file name is not expanded again.
        lines << QStringLiteral("%1 %2 [%3] in '%4'")
                     .arg(favorite ? "fav" : "dir", node.Path, node.Text, node.Parent);
    }
    return lines;
}

} // namespace

TEST(FavoritesFoldersTest, TheTreeListsFoldersLevelByLevelThenTopLevelFavorites)
{
    QTemporaryDir root;
    // x.url and x.URL are two files here, so the test needs a file system that tells case apart.
    MakeTree(root.path(),
             {"news/Sub/Deep/d.URL", "news/Sub/c.URL", "news/b.url", "news/a.URL", "news/Sub2/",
              "Alpha/x.url", "Alpha/x.URL", "Alpha/notes.txt", "Alpha/Report.urls", "Empty/",
              "Same/", "Same.URL", "item10.URL", "item9.URL", "top.Url", "odd name #1.URL"});
    // A link back to the top is not followed.
    ASSERT_TRUE(QFile::link(root.path(), QDir(root.path()).filePath("news/Sub/loop")));
    // This link ends in .URL but points at a file, and the list below has no node for it: linked
    // favourites are left out just as linked folders are.
    ASSERT_TRUE(QFile::link(QDir(root.path()).filePath("Alpha/x.URL"),
                            QDir(root.path()).filePath("Alpha/link.URL")));

    // Order ignores case, so "news" stands before "Same". Levels are kept within one top folder:
    // news/Sub and news/Sub2 come before news/Sub/Deep, and only then does the next top folder
    // follow.
    EXPECT_EQ(
        WalkFavoriteFolders(root.path()),
        (QStringList{"Alpha", "Empty", "news", "news/Sub", "news/Sub2", "news/Sub/Deep", "Same"}));
    // Each folder is followed directly by its own favourites. The ending matches in any case
    // (.URL, .url, .Url), while notes.txt and Report.urls are passed over. Digits compare as
    // numbers, which puts item9 before item10.
    EXPECT_EQ(Describe(LoadFavoriteNodes(root.path())),
              (QStringList{
                  "dir Alpha [Alpha] in ''",
                  "fav Alpha/x.URL [x] in 'Alpha'",
                  "fav Alpha/x.url [x] in 'Alpha'",
                  "dir Empty [Empty] in ''",
                  "dir news [news] in ''",
                  "fav news/a.URL [a] in 'news'",
                  "fav news/b.url [b] in 'news'",
                  "dir news/Sub [Sub] in 'news'",
                  "fav news/Sub/c.URL [c] in 'news/Sub'",
                  "dir news/Sub2 [Sub2] in 'news'",
                  "dir news/Sub/Deep [Deep] in 'news/Sub'",
                  "fav news/Sub/Deep/d.URL [d] in 'news/Sub/Deep'",
                  "dir Same [Same] in ''",
                  "fav item9.URL [item9] in ''",
                  "fav item10.URL [item10] in ''",
                  "fav odd name #1.URL [odd name #1] in ''",
                  "fav Same.URL [Same] in ''",
                  "fav top.Url [top] in ''",
              }))
        << Describe(LoadFavoriteNodes(root.path())).join('\n').toStdString();
}

TEST(FavoritesFoldersTest, TheWalkStopsAtItsCapAndAMissingFolderIsEmpty)
{
    QTemporaryDir root;
    MakeTree(root.path(), {"a/a1/", "a/a2/", "b/b1/", "c/"});
    // The cap counts folders in walk order and cuts the list there, even inside a folder: 4 ends
    // at b without b/b1, and 2 ends between a/a1 and a/a2.
    EXPECT_EQ(WalkFavoriteFolders(root.path(), 4), (QStringList{"a", "a/a1", "a/a2", "b"}));
    EXPECT_EQ(WalkFavoriteFolders(root.path(), 2), (QStringList{"a", "a/a1"}));
    // This path is not created, so both calls must cope with a folder that does not exist.
    const QString missing = QDir(root.path()).filePath("none");
    EXPECT_TRUE(WalkFavoriteFolders(missing).isEmpty());
    EXPECT_TRUE(LoadFavoriteNodes(missing).isEmpty());
}
