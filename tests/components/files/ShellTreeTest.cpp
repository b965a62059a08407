/*
 * Tests a folder tree widget that offers home, the root file system, mounted volumes and network
 * places as one numbered list of nodes. The mount table is handed to the tree as a function, and
 * plain folders under a temporary root play the mount points. A node's index is its place among
 * the nodes in open branches, so it shifts when a branch above it opens or closes; the tests look
 * indexes up again or work them out from the expected order. Expanding, selecting and refreshing
 * are tried through the tree's own methods and, for the user's part, through the view.
 */
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QIcon>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "components/files/FileClassIcons.h"
#include "components/files/ShellTree.h"

namespace {

class ShellTreeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        home = root.filePath("home");
        // The folders serve different tests: a2 and A10 show numeric order without regard to case,
        // .hidden must stay out, proc has subfolders that must not show, and each folder in gvfs
        // stands for one mounted share.
        MakeFolders({"home/a2/inner", "home/A10", "home/b", "home/.hidden/x", "vol/photos",
                     "proc/1/task", "net/share/docs", "gvfs/smb-share:server=nas,share=pics",
                     "gvfs/sftp:host=box"});
    }

    // mkpath also makes the parents and succeeds for a folder that is there, so a test can call
    // this again to add more.
    void MakeFolders(std::initializer_list<const char*> folders)
    {
        for (const char* folder : folders)
            ASSERT_TRUE(QDir(root.path()).mkpath(QString::fromUtf8(folder)));
    }

    QList<MountEntry> Mounts() const
    {
        // Each entry gives mount point, device, file system type and label. The label, where there
        // is one, becomes the node's name, as with Photos Disk; net has none and goes by its
        // folder's name.
        return {
            {"/", "/dev/vda", "ext4", ""},
            {root.filePath("vol"), "/dev/sdb1", "ext4", "Photos Disk"},
            {root.filePath("proc"), "proc", "proc", ""},
            {root.filePath("net"), "//nas/share", "cifs", ""},
            {root.filePath("gvfs"), "gvfsd-fuse", "fuse.gvfsd-fuse", ""},
        };
    }

    // The index of the first node whose folder is path, or -1.
    static int IndexOfPath(const ShellTree& tree, const QString& path)
    {
        for (int i = 0; i < tree.NodeCount(); ++i) {
            if (tree.Node(i)->FolderPath == path)
                return i;
        }
        return -1;
    }

    static QStringList Names(const ShellTree& tree)
    {
        QStringList names;
        for (int i = 0; i < tree.NodeCount(); ++i)
            names << tree.Node(i)->Name;
        return names;
    }

    QTemporaryDir root;
    QString home;
};

TEST(MountKindTest, ClassifiesByFileSystemType)
{
    const struct
    {
        const char* type;
        MountKind kind;
    } cases[] = {
        {"proc", MountKind::Pseudo},        {"sysfs", MountKind::Pseudo},
        {"devtmpfs", MountKind::Pseudo},    {"cgroup2", MountKind::Pseudo},
        {"cifs", MountKind::Network},       {"smb3", MountKind::Network},
        {"nfs", MountKind::Network},        {"nfs4", MountKind::Network},
        {"fuse.sshfs", MountKind::Network}, {"fuse.gvfsd-fuse", MountKind::Network},
        {"ext4", MountKind::Local},         {"vfat", MountKind::Local},
        {"tmpfs", MountKind::Local},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ClassifyMount({"/x", "dev", c.type, ""}), c.kind) << c.type;
}

TEST_F(ShellTreeTest, RootsAreHomeFileSystemVolumesAndNetwork)
{
    ShellTree tree([this] { return Mounts(); }, home);

    // Five mounts and the home folder give four roots: proc is left out, and net and gvfs go
    // together under Network.
    ASSERT_EQ(Names(tree), (QStringList{"Home", "File System", "Photos Disk", "Network"}));
    const auto homeNode = tree.Node(0);
    EXPECT_EQ(homeNode->FolderPath, home);
    EXPECT_TRUE(homeNode->HasSubFolders);
    EXPECT_TRUE(homeNode->IsLocalPlace);
    EXPECT_EQ(homeNode->ParentIndex, -1);
    EXPECT_EQ(tree.Node(1)->FolderPath, "/");
    EXPECT_EQ(tree.Node(2)->FolderPath, root.filePath("vol"));

    const auto network = tree.Node(3);
    EXPECT_EQ(network->FolderPath, "");
    EXPECT_FALSE(network->IsLocalPlace);
    EXPECT_TRUE(network->HasSubFolders);

    // One place per network file system, and one per gvfs mount.
    ASSERT_TRUE(tree.ExpandNode(3));
    // Four roots and three places. The gvfs mount itself is not shown; its two folders are, sorted
    // after net by name.
    ASSERT_EQ(tree.NodeCount(), 7);
    EXPECT_EQ(tree.Node(4)->FolderPath, root.filePath("net"));
    EXPECT_EQ(tree.Node(4)->Name, "net");
    EXPECT_EQ(tree.Node(5)->Name, "sftp:host=box");
    EXPECT_EQ(tree.Node(6)->FolderPath, root.filePath("gvfs/smb-share:server=nas,share=pics"));
    for (int i = 4; i < 7; ++i) {
        EXPECT_EQ(tree.Node(i)->ParentIndex, 3);
        EXPECT_FALSE(tree.Node(i)->IsLocalPlace);
    }
    EXPECT_FALSE(tree.Node(99).has_value());
}

TEST_F(ShellTreeTest, WithoutNetworkMountsTheNetworkNodeIsEmpty)
{
    ShellTree tree([] { return QList<MountEntry>{}; }, home);
    ASSERT_EQ(Names(tree), (QStringList{"Home", "File System", "Network"}));
    EXPECT_FALSE(tree.Node(2)->HasSubFolders);
    // Expanding a node with nothing inside succeeds and adds no nodes; an index out of range is
    // what gives false.
    EXPECT_TRUE(tree.ExpandNode(2));
    EXPECT_EQ(tree.NodeCount(), 3);
}

TEST_F(ShellTreeTest, ExpandedSubFoldersFollowTheirNodeSortedAndWithoutHidden)
{
    ShellTree tree([this] { return Mounts(); }, home);
    const int before = tree.NodeCount();

    ASSERT_TRUE(tree.ExpandNode(0));
    // Numbers by value, case ignored; .hidden left out.
    ASSERT_EQ(tree.NodeCount(), before + 3);
    EXPECT_EQ(tree.Node(1)->Name, "a2");
    EXPECT_EQ(tree.Node(2)->Name, "A10");
    EXPECT_EQ(tree.Node(3)->Name, "b");
    EXPECT_EQ(tree.Node(4)->Name, "File System");
    EXPECT_EQ(tree.Node(1)->FolderPath, home + "/a2");
    EXPECT_EQ(tree.Node(1)->ParentIndex, 0);
    EXPECT_TRUE(tree.Node(1)->HasSubFolders);
    EXPECT_FALSE(tree.Node(3)->HasSubFolders);
    EXPECT_TRUE(tree.Node(0)->Expanded);

    // A nested expand inserts right after its node; expanding again adds
    // nothing.
    ASSERT_TRUE(tree.ExpandNode(1));
    ASSERT_TRUE(tree.ExpandNode(1));
    EXPECT_EQ(tree.Node(2)->Name, "inner");
    EXPECT_EQ(tree.Node(2)->ParentIndex, 1);
    EXPECT_EQ(tree.NodeCount(), before + 4);

    // Collapsing the root takes its whole branch out of the list.
    ASSERT_TRUE(tree.CollapseNode(0));
    EXPECT_EQ(tree.NodeCount(), before);
    EXPECT_FALSE(tree.ExpandNode(before));
    EXPECT_FALSE(tree.CollapseNode(-1));

    // Home was read without its hidden folders, so opening it again has to bring them in.
    tree.SetShowHidden(true);
    ASSERT_TRUE(tree.ExpandNode(0));
    EXPECT_EQ(tree.Node(1)->Name, ".hidden");
}

TEST_F(ShellTreeTest, TheUsersExpandsAndCollapsesKeepTheNodeListInStep)
{
    ShellTree tree([this] { return Mounts(); }, home);
    const int roots = tree.NodeCount();
    ShellTreeModel* model = tree.TreeModel();

    // Goes through the view and not ExpandNode, so the node list has to follow what the view does.
    tree.expand(model->ModelIndexOf(0)); // Home, as a click on its arrow
    ASSERT_EQ(tree.NodeCount(), roots + 3);
    tree.expand(model->ModelIndexOf(1)); // a2
    ASSERT_EQ(Names(tree).mid(0, 4), (QStringList{"Home", "a2", "inner", "A10"}));

    // Closing Home hides its branch; opening it again shows a2 still open.
    tree.collapse(model->ModelIndexOf(0));
    EXPECT_EQ(Names(tree), (QStringList{"Home", "File System", "Photos Disk", "Network"}));
    tree.expand(model->ModelIndexOf(0));
    EXPECT_EQ(Names(tree).mid(0, 6),
              (QStringList{"Home", "a2", "inner", "A10", "b", "File System"}));
    EXPECT_EQ(tree.Node(2)->ParentIndex, 1);
    EXPECT_EQ(tree.Node(4)->ParentIndex, 0);

    // Every node of the list is the model's node at the same place.
    for (int i = 0; i < tree.NodeCount(); ++i)
        EXPECT_EQ(model->NodeIndexOf(model->ModelIndexOf(i)), i);
}

TEST_F(ShellTreeTest, PseudoFileSystemsAndLinkLoopsAreNotWalkedInto)
{
    // QFile::link takes the target first. back-home leads to a folder above itself and could be
    // opened without end; to-a2 leads to a sibling of b and ends.
    ASSERT_TRUE(QFile::link(home, home + "/b/back-home"));     // loop
    ASSERT_TRUE(QFile::link(home + "/a2", home + "/b/to-a2")); // not a loop
    ASSERT_TRUE(QFile::link(root.filePath("proc"), home + "/b/to-proc"));
    ShellTree tree([this] { return Mounts(); }, home);

    // A pseudo file system reached through a parent folder.
    const int rootIndex = tree.TreeModel()->RevealFolder(root.path());
    ASSERT_GE(rootIndex, 0);
    ASSERT_TRUE(tree.ExpandNode(rootIndex));
    const int proc = IndexOfPath(tree, root.filePath("proc"));
    ASSERT_GE(proc, 0);
    EXPECT_FALSE(tree.Node(proc)->HasSubFolders);
    // proc holds 1/task on disk, so an unchanged count shows that the mount type decided, not the
    // contents.
    const int count = tree.NodeCount();
    EXPECT_TRUE(tree.ExpandNode(proc));
    EXPECT_EQ(tree.NodeCount(), count);

    ASSERT_TRUE(tree.ExpandNode(0));
    // Home's folders were put in above the File System branch, so rootIndex and proc no longer
    // fit, and b is looked up afresh.
    const int b = IndexOfPath(tree, home + "/b");
    ASSERT_TRUE(tree.ExpandNode(b));
    const int backHome = IndexOfPath(tree, home + "/b/back-home");
    const int toA2 = IndexOfPath(tree, home + "/b/to-a2");
    const int toProc = IndexOfPath(tree, home + "/b/to-proc");
    ASSERT_GE(backHome, 0);
    ASSERT_GE(toA2, 0);
    ASSERT_GE(toProc, 0);
    EXPECT_FALSE(tree.Node(backHome)->HasSubFolders);
    EXPECT_TRUE(tree.Node(toA2)->HasSubFolders);
    EXPECT_FALSE(tree.Node(toProc)->HasSubFolders);
}

TEST_F(ShellTreeTest, SelectFolderOpensTheWaySilently)
{
    ShellTree tree([this] { return Mounts(); }, home);
    QList<int> selected;
    QObject::connect(&tree, &ShellTree::nodeSelected, [&](int index) { selected << index; });

    // Nothing is open yet, so the call has to open Home and a2 itself. No nodeSelected follows,
    // because the selection comes from code.
    ASSERT_TRUE(tree.SelectFolder(home + "/a2/inner"));
    EXPECT_EQ(tree.CurrentFolderPath(), home + "/a2/inner");
    EXPECT_EQ(tree.CurrentFolderName(), "inner");
    EXPECT_EQ(tree.SelectedNodeIndex(), 2); // Home, a2, inner
    EXPECT_EQ(selected.count(), 0);

    // A folder in no root's reach clears the selection.
    EXPECT_FALSE(tree.SelectFolder(home + "/.hidden/x"));
    // Hidden folders are not shown here, so there is no node to select, and the old selection on
    // inner must not remain.
    EXPECT_EQ(tree.SelectedNodeIndex(), -1);

    // The user's selection is reported with its index.
    tree.setCurrentIndex(tree.TreeModel()->ModelIndexOf(3));
    EXPECT_EQ(selected, QList<int>{3});
}

TEST_F(ShellTreeTest, RefreshReadsFoldersAgainAndKeepsWhatIsOpen)
{
    ShellTree tree([this] { return Mounts(); }, home);
    ASSERT_TRUE(tree.SelectFolder(home + "/a2/inner"));
    // Made after the tree has read Home and a2, so they can show up only by reading again. a3
    // sorts between a2 and A10, second after inner.
    MakeFolders({"home/a3", "home/a2/second"});

    tree.Refresh();

    EXPECT_EQ(Names(tree).mid(0, 7),
              (QStringList{"Home", "a2", "inner", "second", "a3", "A10", "b"}));
    EXPECT_EQ(tree.CurrentFolderPath(), home + "/a2/inner");
}

} // namespace

TEST_F(ShellTreeTest, EachKindOfNodeShowsItsPictureAndSharesOneIcon)
{
    ShellTree tree([this] { return Mounts(); }, home);
    // Network goes first: it is at index 3 only until Home's folders are put in above it.
    ASSERT_TRUE(tree.ExpandNode(3)); // Network
    ASSERT_TRUE(tree.ExpandNode(0)); // Home
    ShellTreeModel* model = tree.TreeModel();
    const auto icon = [&](int node) {
        return model->data(model->ModelIndexOf(node), Qt::DecorationRole).value<QIcon>();
    };
    // Icons made separately differ in their cache keys even when they look alike, so looks are
    // compared as images.
    const auto image = [](const QIcon& picture) { return picture.pixmap(16).toImage(); };

    const int folder = IndexOfPath(tree, QDir(home).filePath("a2"));
    const int netPlace = IndexOfPath(tree, root.filePath("net"));
    ASSERT_GE(folder, 0);
    ASSERT_GE(netPlace, 0);
    // The expected icon is made with ThemeOrOwnIcon in the test as well, so the comparison does
    // not depend on the theme the desktop has.
    const struct
    {
        int Node;
        const char* ThemeName;
        const char* OwnFile;
    } cases[] = {
        {0, "user-home", ":/fileicons/home.svg"},
        {IndexOfPath(tree, "/"), "computer", ":/fileicons/computer.svg"},
        {IndexOfPath(tree, root.filePath("vol")), "drive-harddisk", ":/fileicons/drive.svg"},
        {netPlace, "folder-remote", ":/fileicons/network.svg"},
        {folder, "folder", ":/fileicons/folder.svg"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Node);
        const QImage shown = image(icon(c.Node));
        // Two null images compare as equal, so without this check a picture missing on both sides
        // would pass.
        EXPECT_FALSE(shown.isNull());
        EXPECT_EQ(shown, image(ThemeOrOwnIcon(c.ThemeName, c.OwnFile)));
    }
    // A folder looks as in the file list.
    EXPECT_EQ(image(icon(folder)), image(FileClassIcon(FileIconClass::Folder)));

    // Rows of one kind share one icon, so painting the tree does not make
    // the picture again for every row.
    const int otherFolder = IndexOfPath(tree, QDir(home).filePath("b"));
    ASSERT_GE(otherFolder, 0);
    EXPECT_EQ(icon(folder).cacheKey(), icon(otherFolder).cacheKey());
}
