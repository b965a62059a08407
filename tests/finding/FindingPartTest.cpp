/*
 * Drives a FindingPart over a temporary folder tree and checks its effects on the shared State(),
 * on its own list, tree and thumbnail widgets, and on a Recorder that takes the main window's
 * place behind the hooks. The fixture writes the files first and then builds the part; a test
 * moves the part to a folder, issues commands or widget signals, and reads the three places back.
 * Thumbnail builds outlast the command that starts them, so those tests have to let the event loop
 * run before they look at results. Expected orders and counts rest on the exact files the fixture
 * makes, so a picture added there changes the results of many tests.
 */
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QMap>
#include <QPainter>
#include <QSplitter>
#include <QTemporaryDir>
#include <QThread>
#include <functional>
#include <gtest/gtest.h>

#include "components/files/ShellFileList.h"
#include "components/files/ShellTree.h"
#include "components/files/ThumbnailView.h"
#include "fakes/FakeMainWindow.h"
#include "fakes/ScriptedMessages.h"
#include "finding/FindingPart.h"
#include "shared/SharedState.h"
#include "support/EventLoopHelpers.h"

namespace {

// The tools that are switched on and off as one group. ID_ListToggle is left out on purpose: it
// also depends on the play list and has a test of its own.
const QStringList kFileTools = {"ID_mnuCloseFile",  "ID_mnuSaveFileAs",   "ID_mnuRenameFile",
                                "ID_mnuDeleteFile", "ID_mnuConvertFiles", "ID_mnuProperties",
                                "ID_mnuPrintFiles", "ID_Print",           "ID_mnuOpenOLE"};

// Waits on a condition that is never true, so the full time passes. It is used after a stop or a
// cancel, to show that nothing arrives late.
void Settle(int ms)
{
    WaitFor([] { return false; }, ms);
}

// What the main window would do with the calls of the Find tab, recorded.
struct Recorder
{
    // The count, read and add hooks all work on this list, so the part's test for an empty picture
    // list sees what it added itself.
    QStringList List3;
    // Stays -1 until the part selects an entry, which tells "no selection" from entry 0.
    int List3Selected = -1;
    int VideoEntries = 0;
    QStringList Displayed;
    QStringList Loaded;
    // Sampled inside the LoadImage hook, one value for each entry of Loaded. It shows whether the
    // flag was already cleared when the load began, which a look at State() afterwards could not.
    QList<bool> InternetFlagAtLoad;
    QMap<QString, bool> Enabled;
    QMap<QString, bool> Visible;
    QMap<QString, QString> Captions;
    QStringList PictureChanges;
    bool ListToggleBtnEnabled = true;
    // No hook carries the window title; tests read it from this fake.
    FakeMainWindow Window;
    QStringList StatusTexts;
    std::function<void(const QString&)> OnStatus; // a test's hand in the build

    // The lambdas keep a pointer to this recorder, so it must stay where it is and outlive the
    // part that holds the hooks.
    FindingHooks Hooks()
    {
        FindingHooks hooks;
        hooks.DisplayFile = [this](const QString& path) { Displayed << path; };
        hooks.LoadImage = [this](const QString& path) {
            Loaded << path;
            InternetFlagAtLoad << State().InternetPictureLoading;
        };
        hooks.PictureListCount = [this] { return static_cast<int>(List3.size()); };
        hooks.PictureListEntry = [this](int i) { return List3.value(i); };
        hooks.AddPictureListEntry = [this](const QString& path) { List3 << path; };
        hooks.SelectPictureListEntry = [this](int i) { List3Selected = i; };
        hooks.VideoPlayListCount = [this] { return VideoEntries; };
        hooks.SetToolEnabled = [this](const QString& id, bool on) { Enabled[id] = on; };
        hooks.SetToolVisible = [this](const QString& id, bool on) { Visible[id] = on; };
        hooks.SetToolCaption = [this](const QString& id, const QString& text) {
            Captions[id] = text;
        };
        hooks.SetToolPicture = [this](const QString& id, const QIcon&) { PictureChanges << id; };
        hooks.SetListToggleBtnEnabled = [this](bool on) { ListToggleBtnEnabled = on; };
        // The text is stored before OnStatus runs, and OnStatus runs inside the part's own call. A
        // test can therefore press a tool or leave the view at an exact point of a build.
        hooks.SetStatusText = [this](const QString& text) {
            StatusTexts << text;
            if (OnStatus)
                OnStatus(text);
        };
        return hooks;
    }

    // A tool that was never set counts as being in the wrong state: the lookup falls back to !on,
    // which fails the comparison. FileToolsAre(false) thus passes only if each tool was explicitly
    // disabled.
    bool FileToolsAre(bool on) const
    {
        return std::all_of(kFileTools.begin(), kFileTools.end(),
                           [&](const QString& id) { return Enabled.value(id, !on) == on; });
    }
};

// The format is passed to save() explicitly and does not follow the path, so a .png file needs
// "png" as its last argument. A failed ASSERT ends only this helper; the calling test goes on with
// the failure recorded.
void WritePicture(const QString& path, int width, int height, const char* format = "jpeg")
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(200, 120, 40));
    // The temporary painter ends with this statement, so painting is finished before the image is
    // saved.
    QPainter(&image).fillRect(0, 0, width / 3, height, Qt::darkBlue);
    ASSERT_TRUE(image.save(path, format)) << path.toStdString();
}

// The default content makes a file that exists but holds no picture, which is enough where only
// the name and extension count. An existing file is overwritten.
void Touch(const QString& path, const QByteArray& content = "x")
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(content);
}

class FindingPartTest : public ::testing::Test
{
protected:
    // The files must exist before the part is built and moved to a folder. The names cover the
    // special cases: a leading blank, a folder with a picture extension, no extension, and one of
    // ten characters.
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        pics = root.filePath("pics");
        ASSERT_TRUE(QDir(root.path()).mkpath("pics/sub"));
        ASSERT_TRUE(QDir(root.path()).mkpath("pics/album.jpg")); // a folder
        ASSERT_TRUE(QDir(root.path()).mkpath("music"));
        WritePicture(pics + "/b.png", 300, 200, "png");
        WritePicture(pics + "/a.jpg", 600, 400);
        WritePicture(pics + "/ lead.jpg", 300, 200);
        Touch(pics + "/song.mp3");
        Touch(pics + "/notes.txt");
        Touch(pics + "/archive.zip");
        Touch(pics + "/README");
        Touch(pics + "/data.abcdefghij");
        Touch(root.filePath("music/track.mp3"));
        // No mounts are reported and the temporary folder serves as Home, so the collapsed tree
        // has just three roots, whatever machine runs the test.
        part = std::make_unique<FindingPart>(
            recorder.Hooks(), [] { return QList<MountEntry>{}; }, root.path());
        part->SetThumbnailThreads(2);
        // Points into this part. A test that builds another part has to take the list from the new
        // one.
        list = part->PTxShList1;
    }

    // Ends the part while everything it may still call is alive. Left to the destructors, messages
    // would go before the part, because it is declared after it.
    void TearDown() override { part.reset(); }

    // Compares the bare file name exactly, blanks and case included. The result is a row of the
    // current listing, so it has to be looked up again after a folder change; -1 means not listed.
    int IndexOf(const QString& name) const
    {
        for (int i = 0; i < list->ItemCount(); ++i) {
            if (QFileInfo(list->ItemPath(i)).fileName() == name)
                return i;
        }
        return -1;
    }

    // Calls the part's handler directly after setting the row, so the handler also runs when the
    // row was already the current one.
    void Select(const QString& name)
    {
        ASSERT_TRUE(list->SetCurrentItem(IndexOf(name))) << name.toStdString();
        part->SelectListItem();
    }

    // Runs the thumbnail command and waits for the build it starts.
    void ToggleAndWait()
    {
        bool ended = false;
        // Connected before the command, so that an end reported during the command itself is not
        // missed.
        auto connection =
            QObject::connect(part.get(), &FindingPart::thumbnailBuildEnded, [&] { ended = true; });
        part->ToggleThumbnails();
        // Going back to the tree and list, or reusing finished thumbnails, starts no build, and
        // then there is no signal to wait for.
        if (part->ThumbnailBuildRunning()) {
            ASSERT_TRUE(WaitFor([&] { return ended; }));
        }
        // The lambda refers to a local variable, so it must not be called by a later build.
        QObject::disconnect(connection);
    }

    // In the order of the cells, so comparing with a list checks the sorting as well as the
    // selection of files.
    QStringList ThumbnailPaths() const
    {
        QStringList paths;
        for (int i = 0; i < part->ImagList1->Count(); ++i)
            paths << part->ImagList1->ItemData(i);
        return paths;
    }

    QTemporaryDir root;
    QString pics;
    Recorder recorder;
    std::unique_ptr<FindingPart> part;
    ShellFileList* list = nullptr;
    ScriptedMessages messages;
};

TEST_F(FindingPartTest, FirstFolderFillsTheEmptyPictureListAndShowsItsFirstPicture)
{
    // Set beforehand, so that the false recorded at the load can only come from the part clearing
    // it.
    State().InternetPictureLoading = true;
    ASSERT_TRUE(part->ChangeListFolder(pics));

    // Picture types only, in the list's order, the path untouched.
    EXPECT_EQ(recorder.List3, (QStringList{pics + "/ lead.jpg", pics + "/a.jpg", pics + "/b.png"}));
    EXPECT_EQ(recorder.List3Selected, 0);
    EXPECT_EQ(recorder.Loaded, QStringList{pics + "/ lead.jpg"});
    EXPECT_EQ(recorder.InternetFlagAtLoad, QList<bool>{false});

    // Once it holds a picture, other folders leave it alone.
    WritePicture(root.filePath("music/cover.jpg"), 50, 50);
    ASSERT_TRUE(part->ChangeListFolder(root.filePath("music")));
    EXPECT_EQ(recorder.List3.size(), 3);
    EXPECT_EQ(recorder.Loaded.size(), 1);
}

TEST_F(FindingPartTest, NothingIsFilledWhileTheFirstActivationIsPending)
{
    State().FirstActivationPending = true;
    ASSERT_TRUE(part->ChangeListFolder(pics));
    EXPECT_TRUE(recorder.List3.isEmpty());
    EXPECT_TRUE(recorder.Loaded.isEmpty());

    // The first activation fills it itself.
    part->FillPictureListFromFolder();
    // The test has not cleared the pending flag, so the direct call must fill the list in spite of
    // it; only the filling on a folder change waits.
    EXPECT_EQ(recorder.List3.size(), 3);
}

TEST_F(FindingPartTest, SelectionSetsTheCurrentFileAndEnablesTheFileToolsByType)
{
    ASSERT_TRUE(part->ChangeListFolder(pics));
    // The current file and the tools are decided separately: archive.zip and the folder album.jpg
    // both set a current file and an extension, yet leave the tools disabled.
    const struct
    {
        const char* name;
        const char* currentFile; // relative to pics; "" for none
        // In upper case and without the dot, as State() keeps it.
        const char* ext;
        bool tools;
    } cases[] = {
        {"a.jpg", "a.jpg", "JPG", true},
        {"song.mp3", "song.mp3", "MP3", true},
        {"notes.txt", "notes.txt", "TXT", true},
        {"archive.zip", "archive.zip", "ZIP", false}, // not in the table
        {"README", "", "", false},                    // no extension
        {"data.abcdefghij", "", "", false},           // too long to be one
        {" lead.jpg", " lead.jpg", "JPG", true},      // the blank is part of the name
        {"sub", "", "", false},                       // a folder
        {"album.jpg", "album.jpg", "JPG", false},     // a folder, whatever its name
    };
    for (const auto& c : cases) {
        Select(QString::fromUtf8(c.name));
        const QString expected =
            *c.currentFile ? pics + "/" + QString::fromUtf8(c.currentFile) : QString();
        EXPECT_EQ(State().CurrentFile, expected) << c.name;
        EXPECT_EQ(State().CurrentFileExt, QString::fromUtf8(c.ext)) << c.name;
        EXPECT_TRUE(recorder.FileToolsAre(c.tools)) << c.name;
    }
}

TEST_F(FindingPartTest, ThePlayListToggleFollowsOnlyTheDirectionItsListAllows)
{
    ASSERT_TRUE(part->ChangeListFolder(pics));

    // Empty play list: disabled with the file tools, never enabled by them.
    recorder.Enabled["ID_ListToggle"] = true;
    // The toggle was set to true by hand just before, so the false below proves that this
    // selection switched it off.
    Select("archive.zip");
    EXPECT_FALSE(recorder.Enabled["ID_ListToggle"]);
    EXPECT_FALSE(recorder.ListToggleBtnEnabled);
    Select("a.jpg");
    EXPECT_TRUE(recorder.FileToolsAre(true));
    EXPECT_FALSE(recorder.Enabled["ID_ListToggle"]);

    // With entries: enabled with them, kept when they are disabled.
    recorder.VideoEntries = 2;
    // The same row again: only the number of play list entries has changed, and the handler has to
    // ask for it anew.
    Select("a.jpg");
    EXPECT_TRUE(recorder.Enabled["ID_ListToggle"]);
    EXPECT_TRUE(recorder.ListToggleBtnEnabled);
    Select("archive.zip");
    EXPECT_TRUE(recorder.FileToolsAre(false));
    EXPECT_TRUE(recorder.Enabled["ID_ListToggle"]);
    EXPECT_TRUE(recorder.ListToggleBtnEnabled);
}

TEST_F(FindingPartTest, DoubleClickShowsFilesAndNeverFolders)
{
    // Gives the hidden file a row. Without one, the check below would not show that OpenListItem
    // itself refuses it.
    part->PTxShList1->SetShowHidden(true);
    Touch(pics + "/.secret.jpg");
    ASSERT_TRUE(part->ChangeListFolder(pics));

    // Values that differ from the expected 1 and false, so the checks below show that opening the
    // file sets both.
    State().CurrentPageNumber = 4;
    State().InternetPictureLoading = true;
    ASSERT_TRUE(list->SetCurrentItem(IndexOf("a.jpg")));
    part->OpenListItem();
    EXPECT_EQ(recorder.Displayed, QStringList{pics + "/a.jpg"});
    EXPECT_EQ(State().CurrentPageNumber, 1);
    EXPECT_FALSE(State().InternetPictureLoading);
    EXPECT_EQ(recorder.Window.Caption(), "Lumivex 2.0 - " + pics + "/a.jpg");

    // Neither entry is displayed, so the count stays at 1, but the window title still takes its
    // path.
    for (const char* name : {"sub", ".secret.jpg"}) {
        ASSERT_TRUE(list->SetCurrentItem(IndexOf(QString::fromUtf8(name))));
        part->OpenListItem();
        EXPECT_EQ(recorder.Displayed.size(), 1) << name;
        EXPECT_EQ(recorder.Window.Caption(),
                  "Lumivex 2.0 - " + pics + "/" + QString::fromUtf8(name));
    }

    // The user's double-click on a folder also enters it, and the tree
    // follows.
    const QModelIndex sub = list->IconView()->model()->index(IndexOf("sub"), 0);
    list->SetCurrentItem(sub.row());
    // Sends the view's own signal instead of calling the handler, so the connection is tested too.
    emit list->IconView()->doubleClicked(sub);
    EXPECT_EQ(list->CurrentFolder(), pics + "/sub");
    EXPECT_EQ(part->PTxShTree1->CurrentFolderPath(), pics + "/sub");
    EXPECT_EQ(recorder.Displayed.size(), 1);

    // "Open" on a file goes the same way as the double-click.
    ASSERT_TRUE(part->ChangeListFolder(pics));
    // The row is looked up after the return to pics, since the rows found before belonged to
    // another listing.
    list->OpenItem(IndexOf("b.png"));
    EXPECT_EQ(recorder.Displayed.last(), pics + "/b.png");
}

TEST_F(FindingPartTest, TreeSelectionMovesTheListAndNamesTheWindow)
{
    ShellTree* tree = part->PTxShTree1;
    // Once Home is open, the rows are 0 for Home, 1 for music and 2 for pics, which is why node 2
    // is used below.
    ASSERT_TRUE(tree->ExpandNode(0)); // Home: music, pics
    ASSERT_EQ(tree->Node(2)->FolderPath, pics);

    tree->setCurrentIndex(tree->TreeModel()->ModelIndexOf(2)); // as the user does
    EXPECT_EQ(list->CurrentFolder(), pics);
    // A tree selection puts only the folder's name in the title, while opening a list entry puts
    // its full path there.
    EXPECT_EQ(recorder.Window.Caption(), "Lumivex 2.0 - pics");
    EXPECT_EQ(State().TreeTopNode, SearchStart::Folder(pics));
    EXPECT_EQ(recorder.List3.size(), 3); // the folder change filled it

    // A place that is no folder: the plain title, found by its name.
    const int network = tree->NodeCount() - 1;
    ASSERT_EQ(tree->Node(network)->Name, "Network");
    tree->setCurrentIndex(tree->TreeModel()->ModelIndexOf(network));
    EXPECT_EQ(recorder.Window.Caption(), "Lumivex 2.0");
    EXPECT_EQ(State().TreeTopNode, SearchStart::Network());
    EXPECT_EQ(list->ItemCount(), 0);
}

TEST_F(FindingPartTest, TheSearchStartIsTheSelectedFolder)
{
    // The same folder under two roots: the start holds its path, which the
    // search takes at its first place.
    part = std::make_unique<FindingPart>(
        recorder.Hooks(),
        [this] {
            // Mounts pics as a volume, so the same folder can be reached under Home and as a root
            // called "Pictures".
            return QList<MountEntry>{{pics, "/dev/sdz1", "ext4", "Pictures"}};
        },
        root.path());
    ShellTree* tree = part->PTxShTree1;
    ASSERT_TRUE(tree->ExpandNode(0));
    // The roots end with the volume and then Network. Counting from the end holds however many
    // folders Home shows when open.
    const int volume = tree->NodeCount() - 2; // before Network
    ASSERT_EQ(tree->Node(volume)->Name, "Pictures");

    tree->setCurrentIndex(tree->TreeModel()->ModelIndexOf(volume));
    EXPECT_EQ(State().TreeTopNode, SearchStart::Folder(pics));

    // A click in the list takes the start from the tree's selection again.
    State().TreeTopNode = SearchStart::Top();
    // The start was just set to Top(), so the folder expected below can only come from this click
    // reading the tree's selection.
    part->PTxShList1->SetCurrentItem(0);
    part->SelectClickedListItem();
    EXPECT_EQ(State().TreeTopNode, SearchStart::Folder(pics));
}

TEST_F(FindingPartTest, UpOneFolderForgetsTheThumbnailsFolderAndRefreshes)
{
    ASSERT_TRUE(part->ChangeListFolder(pics + "/sub"));
    // Set by hand, without a build, to have something to forget.
    State().LastThumbFolder = pics + "/sub";
    part->GoUpOneFolder();
    EXPECT_EQ(list->CurrentFolder(), pics);
    EXPECT_EQ(State().LastThumbFolder, "");
    EXPECT_EQ(part->PTxShTree1->CurrentFolderPath(), pics);
    // The folder sub holds no picture, so the list was still empty when the part went up and pics
    // filled it.
    EXPECT_EQ(recorder.List3.size(), 3);
}

TEST_F(FindingPartTest, ViewStylesAreSetStoredAndLeaveTheThumbnails)
{
    ASSERT_TRUE(part->ChangeListFolder(pics));
    // Each command with the index expected both in the list and in the stored options. Details is
    // 3 and large icons 0.
    const std::pair<void (FindingPart::*)(), int> commands[] = {
        {&FindingPart::ShowListDetails, 3},
        {&FindingPart::ShowListIconList, 2},
        {&FindingPart::ShowListSmallIcons, 1},
        {&FindingPart::ShowListLargeIcons, 0},
    };
    for (const auto& [command, style] : commands) {
        // Thumbnail mode is faked for each round, because the command before has just left it.
        State().ThumbnailMode = true;
        part->ImagList1->show();
        (part.get()->*command)();
        EXPECT_EQ(list->ViewStyleIndex(), style);
        EXPECT_EQ(State().Options.FileListViewStyle, style);
        EXPECT_FALSE(State().ThumbnailMode);
        // isHidden reports explicit hiding. isVisible would also depend on whether the parent
        // window is on the screen.
        EXPECT_TRUE(part->ImagList1->isHidden());
        EXPECT_FALSE(part->Splitter1->isHidden());
    }
}

TEST_F(FindingPartTest, CollapseClosesTheWholeTree)
{
    ShellTree* tree = part->PTxShTree1;
    ASSERT_TRUE(tree->SelectFolder(pics + "/sub"));
    ASSERT_TRUE(tree->ExpandNode(tree->NodeCount() - 3)); // something under Home too
    const int roots = 3;                                  // Home, File System, Network
    // Without this check the test would pass on a tree that had never been opened.
    ASSERT_GT(tree->NodeCount(), roots);

    part->CollapseFolderTree();
    EXPECT_EQ(tree->NodeCount(), roots);
}

// ---------------------------------------------------------------------------
// Thumbnails

class ThumbnailFlowTest : public FindingPartTest
{
protected:
    // The folder change already fills the picture list and loads its first picture, so the
    // recorder is not blank when a test body begins.
    void SetUp() override
    {
        FindingPartTest::SetUp();
        ASSERT_TRUE(part->ChangeListFolder(pics));
    }
};

TEST_F(ThumbnailFlowTest, BuildShowsThePicturesOfTheFilterInOrder)
{
    // The tool's pictures come from the program folder; a missing one is
    // passed over.
    State().ProgramFolder = root.filePath("program");
    ASSERT_TRUE(QDir(root.path()).mkpath("program/BMPS"));
    // The only tool picture made here, which is why exactly one picture change, that of ID_Stop,
    // is expected below.
    WritePicture(root.filePath("program/BMPS/STOP.BMP"), 16, 16, "bmp");

    ToggleAndWait();
    EXPECT_EQ(recorder.PictureChanges, QStringList{"ID_Stop"});

    EXPECT_TRUE(State().ThumbnailMode);
    EXPECT_TRUE(part->ThumbnailsComplete);
    EXPECT_EQ(ThumbnailPaths(),
              (QStringList{pics + "/ lead.jpg", pics + "/a.jpg", pics + "/b.png"}));
    // Cell 1 is a.jpg, written at 600 by 400. Its width is reduced to 105 and its height to 400 ×
    // 105 / 600 = 70, the size checked below.
    EXPECT_EQ(part->ImagList1->ItemCaption(1), "a.jpg");
    EXPECT_EQ(part->ThumbCount, 3);
    // The default cell of 115 holds a thumbnail of at most 105.
    EXPECT_EQ(part->ImagList1->ItemPicture(1).size(), QSize(105, 70));
    EXPECT_FALSE(part->ImagList1->isHidden());
    EXPECT_TRUE(part->Splitter1->isHidden());
    EXPECT_EQ(State().LastThumbFolder, pics);
    // ID_Stop has two uses: it stops a running build, and afterwards it leads back to the tree and
    // list. It takes the place of ID_ThumbNails, which is hidden.
    EXPECT_EQ(recorder.Captions["ID_Stop"], "Explore Files");
    EXPECT_TRUE(recorder.Visible["ID_Stop"]);
    EXPECT_FALSE(recorder.Visible["ID_ThumbNails"]);
    EXPECT_TRUE(recorder.Enabled["ID_Find"]);
    EXPECT_TRUE(recorder.Enabled["ID_FindNext"]);
    EXPECT_TRUE(recorder.StatusTexts.contains("3 of 3 ThumbNails"));
    // The progress text is cleared at the end, so the last text is empty.
    EXPECT_EQ(recorder.StatusTexts.last(), "");
    EXPECT_TRUE(messages.Shown().isEmpty());

    // The tool again: back to the tree and list.
    part->ToggleThumbnails();
    EXPECT_FALSE(State().ThumbnailMode);
    EXPECT_TRUE(part->ImagList1->isHidden());
    EXPECT_FALSE(part->Splitter1->isHidden());
    EXPECT_FALSE(recorder.Visible["ID_Stop"]);
    EXPECT_EQ(recorder.Captions["ID_Stop"], "ThumbNails");
}

TEST_F(ThumbnailFlowTest, TheSameFolderReusesItsThumbnailsUntilUpOneFolder)
{
    ToggleAndWait();
    part->ToggleThumbnails(); // explorer
    // Qt gives newly made picture data another cache key, so an equal key later means that the
    // thumbnail was kept and not decoded again.
    const qint64 firstPicture = part->ImagList1->ItemPicture(0).cacheKey();

    part->ToggleThumbnails();
    EXPECT_FALSE(part->ThumbnailBuildRunning());
    EXPECT_TRUE(part->ThumbnailsComplete);
    EXPECT_EQ(part->ImagList1->ItemPicture(0).cacheKey(), firstPicture);
    EXPECT_EQ(recorder.Captions["ID_Stop"], "Explore Files");
    part->ToggleThumbnails();

    // Another filter is not the same set of thumbnails.
    State().CurrentFilterIndex = 15; // PNG
    // The folder is unchanged, so only the different filter can cause this build, and it leaves
    // b.png alone.
    ToggleAndWait();
    EXPECT_EQ(ThumbnailPaths(), QStringList{pics + "/b.png"});
    part->ToggleThumbnails();
    State().CurrentFilterIndex = 35;

    // Makes a complete set for pics again. Folder and filter then match at the last step, and only
    // going up one folder can explain the new build there.
    ToggleAndWait();
    part->ToggleThumbnails();
    ASSERT_TRUE(part->ChangeListFolder(pics + "/sub"));
    part->GoUpOneFolder();
    part->ToggleThumbnails();
    EXPECT_TRUE(part->ThumbnailBuildRunning());
}

TEST_F(ThumbnailFlowTest, TheThumbnailsFollowTheFilesOfTheirFolder)
{
    ToggleAndWait();
    ASSERT_EQ(ThumbnailPaths(),
              (QStringList{pics + "/ lead.jpg", pics + "/a.jpg", pics + "/b.png"}));
    const qint64 kept = part->ImagList1->ItemPicture(1).cacheKey();

    // Another program adds a picture among them and takes one away; a file
    // that is no picture gets no thumbnail.
    WritePicture(pics + "/ab.jpg", 60, 40);
    Touch(pics + "/more notes.txt");
    ASSERT_TRUE(QFile::remove(pics + "/b.png"));
    const QStringList expected = {pics + "/ lead.jpg", pics + "/a.jpg", pics + "/ab.jpg"};
    // Compares the whole list, because the added and the removed file may show up in separate
    // updates. The new ab.jpg belongs after a.jpg, not at the end.
    ASSERT_TRUE(WaitFor([&] { return ThumbnailPaths() == expected; }, 10000))
        << ThumbnailPaths().join(", ").toStdString();
    EXPECT_EQ(part->ImagList1->ItemCaption(2), "ab.jpg");
    EXPECT_EQ(part->ImagList1->ItemPicture(1).cacheKey(), kept); // not decoded again
    EXPECT_EQ(part->ThumbCount, 3);
    EXPECT_TRUE(State().ThumbnailMode);
    EXPECT_TRUE(messages.Shown().isEmpty());

    // Changed while the tree and list show: the next view is built anew.
    part->ToggleThumbnails();
    ASSERT_FALSE(State().ThumbnailMode);
    WritePicture(pics + "/c.png", 60, 40, "png");
    // Waits until the list itself shows the file. Pressing the tool earlier could come before the
    // part has noticed the change.
    ASSERT_TRUE(WaitFor([&] { return IndexOf("c.png") >= 0; }, 10000));
    part->ToggleThumbnails();
    EXPECT_TRUE(part->ThumbnailBuildRunning());
}

TEST_F(ThumbnailFlowTest, StoppingBeforeTheFirstThumbnailReturnsToTheTreeAndList)
{
    part->ToggleThumbnails();
    // The event loop does not run between the two presses, so no finished thumbnail can have
    // reached the view yet.
    ASSERT_TRUE(part->ThumbnailBuildRunning());
    EXPECT_FALSE(recorder.Enabled["ID_Find"]);

    part->ToggleThumbnails(); // before any thumbnail was handed over
    EXPECT_FALSE(part->ThumbnailBuildRunning());
    EXPECT_FALSE(State().ThumbnailMode);
    // Neither flag may outlast the stop; the complete build at the end of the test shows that the
    // next one is not affected.
    EXPECT_FALSE(State().CANCEL_FLG);
    EXPECT_FALSE(part->ThumbStopRequested);
    EXPECT_TRUE(recorder.Enabled["ID_Find"]);
    EXPECT_TRUE(recorder.Enabled["ID_FindNext"]);
    EXPECT_TRUE(part->ImagList1->isHidden());
    EXPECT_TRUE(messages.Shown().isEmpty());
    // Gives results still under way time to arrive; the view has to stay empty all the same.
    Settle(200);
    EXPECT_EQ(part->ImagList1->Count(), 0);

    // The tool works again at once.
    ToggleAndWait();
    EXPECT_EQ(part->ImagList1->Count(), 3);
}

TEST_F(ThumbnailFlowTest, StoppingDuringABuildKeepsWhatWasMade)
{
    // Twelve large pictures on top of the fixture's three keep the build busy well after the first
    // thumbnail, and a single thread makes them one after another.
    for (int i = 0; i < 12; ++i)
        WritePicture(pics + QStringLiteral("/many%1.jpg").arg(i), 1600, 1200);
    part->PTxShList1->Refresh();
    part->SetThumbnailThreads(1);

    // The tool pressed as soon as the first thumbnail shows.
    recorder.OnStatus = [this](const QString& text) {
        // Matches "1 of 15" but not "11 of 15", so it reacts to the first thumbnail only. The
        // press happens inside the part's own status call.
        if (text.startsWith("1 of"))
            part->ToggleThumbnails();
    };
    part->ToggleThumbnails();
    ASSERT_TRUE(WaitFor([this] { return !part->ThumbnailBuildRunning(); }));

    const int made = part->ImagList1->Count();
    EXPECT_EQ(made, 1);
    EXPECT_FALSE(part->ThumbnailBuildRunning());
    // With at least one thumbnail made, a stop keeps the view and treats the set as complete. A
    // stop before the first one goes back to the tree and list instead.
    EXPECT_TRUE(State().ThumbnailMode);
    EXPECT_TRUE(part->ThumbnailsComplete);
    EXPECT_EQ(recorder.Captions["ID_Stop"], "Explore Files");
    EXPECT_TRUE(recorder.Enabled["ID_Find"]);
    Settle(300);
    EXPECT_EQ(part->ImagList1->Count(), made);

    // No build is running any more, so the same tool now leaves the view.
    part->ToggleThumbnails();
    EXPECT_FALSE(State().ThumbnailMode);
}

TEST_F(ThumbnailFlowTest, AFolderChangeCancelsTheRunningBuildFirst)
{
    for (int i = 0; i < 12; ++i)
        WritePicture(pics + QStringLiteral("/many%1.jpg").arg(i), 1600, 1200);
    WritePicture(root.filePath("music/cover.jpg"), 80, 60);
    part->PTxShList1->Refresh();
    int ended = 0;
    // Counts the signals: the cancelled build must not report an end, so one is expected although
    // two builds were started.
    QObject::connect(part.get(), &FindingPart::thumbnailBuildEnded, [&] { ++ended; });

    part->ToggleThumbnails();
    ASSERT_TRUE(part->ThumbnailBuildRunning());
    // Nobody presses the tool again here; in thumbnail mode the folder change itself starts the
    // build for the new folder.
    ASSERT_TRUE(part->ChangeListFolder(root.filePath("music")));
    ASSERT_TRUE(WaitFor([&] { return ended > 0; }));
    Settle(200);

    EXPECT_EQ(ended, 1);
    EXPECT_EQ(ThumbnailPaths(), QStringList{root.filePath("music/cover.jpg")});
    EXPECT_EQ(State().LastThumbFolder, root.filePath("music"));
}

TEST_F(ThumbnailFlowTest, LeavingTheViewDuringABuildLeavesNothingToReuse)
{
    for (int i = 0; i < 12; ++i)
        WritePicture(pics + QStringLiteral("/many%1.jpg").arg(i), 1600, 1200);
    part->PTxShList1->Refresh();
    part->SetThumbnailThreads(1);

    // Leaves the view from inside the build, at the first thumbnail.
    recorder.OnStatus = [this](const QString& text) {
        if (text.startsWith("1 of"))
            part->ShowListDetails();
    };
    part->ToggleThumbnails();
    ASSERT_TRUE(WaitFor([this] { return !part->ThumbnailBuildRunning(); }));
    // Otherwise the first thumbnail of the next build would leave the view again.
    recorder.OnStatus = nullptr;
    EXPECT_FALSE(part->ThumbnailBuildRunning());
    // Unlike a stop with the tool, leaving the view discards the unfinished set, so it cannot be
    // taken for a complete one later.
    EXPECT_EQ(State().LastThumbFolder, "");
    EXPECT_TRUE(recorder.Enabled["ID_Find"]);

    part->ToggleThumbnails();
    EXPECT_TRUE(part->ThumbnailBuildRunning()); // built anew
}

TEST_F(ThumbnailFlowTest, FoldersAndFiltersWithoutThumbnails)
{
    // No picture of the filter's types: a message, then the tree and list.
    ASSERT_TRUE(part->ChangeListFolder(root.filePath("music")));
    ToggleAndWait();
    EXPECT_EQ(messages.Texts(), QStringList{"      No Thumbnails to Display"});
    EXPECT_FALSE(State().ThumbnailMode);
    EXPECT_TRUE(recorder.Enabled["ID_Find"]);

    // A filter without picture types: straight back, without a message.
    messages.Clear();
    ASSERT_TRUE(part->ChangeListFolder(pics));
    State().CurrentFilterIndex = 34;
    // Called directly and returns true although there is nothing to build; only the mode and the
    // missing message show which way it took.
    EXPECT_TRUE(part->BuildThumbnails());
    EXPECT_FALSE(State().ThumbnailMode);
    EXPECT_TRUE(messages.Shown().isEmpty());

    // An empty folder: the tool does nothing.
    ASSERT_TRUE(QDir(root.path()).mkdir("empty"));
    ASSERT_TRUE(part->ChangeListFolder(root.filePath("empty")));
    part->ToggleThumbnails();
    EXPECT_FALSE(State().ThumbnailMode);
}

TEST_F(ThumbnailFlowTest, BrokenAndPostScriptFilesGetNoThumbnail)
{
    // Both files have extensions that make them candidates; only the attempt to make a thumbnail
    // shows that they give none.
    Touch(pics + "/broken.jpg", "no picture here");
    Touch(pics + "/drawing.eps", "%!PS-Adobe-3.0 EPSF-3.0\n");
    part->PTxShList1->Refresh();
    ToggleAndWait();
    EXPECT_EQ(ThumbnailPaths(),
              (QStringList{pics + "/ lead.jpg", pics + "/a.jpg", pics + "/b.png"}));
    // The status counts the cells shown, never a file that was skipped.
    EXPECT_TRUE(recorder.StatusTexts.contains("3 of 3 ThumbNails"));
    // Five files are candidates, so a count that included the skipped ones would reach 4 or 5.
    for (const QString& text : recorder.StatusTexts)
        EXPECT_FALSE(text.startsWith(QStringLiteral("4 of")) ||
                     text.startsWith(QStringLiteral("5 of")))
            << text.toStdString();
}

TEST_F(ThumbnailFlowTest, AClickShowsThePictureOrArmsTheDragForTheHistory)
{
    ToggleAndWait();
    State().CurrentPageNumber = 3;
    State().InternetPictureLoading = true;
    // Sent as the view's signal, to test the connection; the second click below calls the handler
    // directly.
    emit part->ImagList1->itemClicked(1);
    EXPECT_EQ(recorder.Displayed, QStringList{pics + "/a.jpg"});
    EXPECT_EQ(State().CurrentPageNumber, 1);
    EXPECT_FALSE(State().InternetPictureLoading);

    // With the history window active, a click only makes the file current and arms the drag.
    // Nothing more is displayed and the page number stays 3.
    State().HistoryWindowActive = true;
    State().CurrentPageNumber = 3;
    part->OpenClickedThumbnail(2);
    EXPECT_EQ(recorder.Displayed.size(), 1);
    EXPECT_EQ(State().CurrentPageNumber, 3);
    EXPECT_EQ(State().CurrentFile, pics + "/b.png");
    EXPECT_EQ(part->ImagList1->GetDragMode(), ThumbnailView::DragMode::Automatic);
    // Automatic dragging lasts until this call puts it back to manual.
    part->ResetThumbDragMode();
    EXPECT_EQ(part->ImagList1->GetDragMode(), ThumbnailView::DragMode::Manual);
}

} // namespace
