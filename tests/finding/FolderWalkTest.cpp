#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <mutex>

#include "finding/FolderWalk.h"
#include "finding/SearchPatterns.h"
#include "support/FileTestHelpers.h"

namespace {

// The real folders, except those a test makes fail or change on the way.
class ScriptedFolders : public LocalFolders
{
public:
    FolderListing List(const QString& folder, const ListingRules& rules) const override
    {
        {
            std::lock_guard lock(mutex_);
            listed_.append(folder);
            if (Unreadable.contains(folder))
                return {};
        }
        if (BeforeListing)
            BeforeListing(folder);
        return LocalFolders::List(folder, rules);
    }

    QStringList Listed() const
    {
        std::lock_guard lock(mutex_);
        return listed_;
    }

    QSet<QString> Unreadable;
    std::function<void(const QString&)> BeforeListing;

private:
    mutable std::mutex mutex_;
    mutable QStringList listed_;
};

class FolderWalkTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        top = dir.path();
        settings.Roots = {{top + "/home", "Home"}, {top + "/fs", "File System"}, {"", "Network"}};
        settings.Patterns = "*.jpg";
        settings.ReadAheadThreads = 0;
    }

    // One walk from start; the questions are answered from the lists
    // (No once they run out) and counted.
    WalkOutcome Walk(const SearchStart& start)
    {
        settings.Start = start;
        WalkQuestions questions;
        questions.SearchNetwork = [this] {
            ++networkQuestions;
            return Answer(networkAnswers);
        };
        questions.ContinueSearch = [this] {
            ++continueQuestions;
            if (OnContinueQuestion)
                OnContinueQuestion();
            return Answer(continueAnswers);
        };
        return WalkFolders(settings, folders, questions, cancel);
    }

    // Find Next over and over from start: the folders found, in order,
    // up to and including the first that reaches the end.
    QStringList FindAll(SearchStart start = SearchStart::Top(), int most = 50)
    {
        QStringList found;
        for (int i = 0; i < most; ++i) {
            const WalkOutcome outcome = Walk(start);
            if (outcome.How != WalkOutcome::End::Found) {
                found << "<end>";
                break;
            }
            found << Relative(outcome.FoundFolder) + (outcome.EndReached ? " <end>" : "");
            if (outcome.EndReached)
                break;
            start = outcome.Next;
        }
        return found;
    }

    QString Relative(const QString& path) const { return QDir(top).relativeFilePath(path); }

    static bool Answer(QList<bool>& answers) { return !answers.isEmpty() && answers.takeFirst(); }

    QTemporaryDir dir;
    QString top;
    WalkSettings settings;
    ScriptedFolders folders;
    std::atomic<bool> cancel{false};
    QList<bool> networkAnswers;
    QList<bool> continueAnswers;
    int networkQuestions = 0;
    int continueQuestions = 0;
    std::function<void()> OnContinueQuestion;
};

TEST(SearchPatternsTest, OnlyStarAndQuestionMarkAreWildcardsAndCaseIsIgnored)
{
    const struct
    {
        const char* patterns;
        const char* name;
        bool matches;
    } cases[] = {
        {"*.jpg", "HOLIDAY.JPG", true},
        {"*.JPG", "holiday.jpg", true},
        {"*.JPG", "holiday.jpeg", false},
        {"*.JPE", "holiday.jpeg", false}, // no short names here
        {"*.TIFF;*.TIF", "scan.tif", true},
        {" *.png ; *.gif ", "a.GIF", true},
        {"photo?.png", "photo1.png", true},
        {"photo?.png", "photo10.png", false},
        {"*.*", "README", true},
        {"*", "README", true},
        {"", "anything.at.all", true},
        {"  ", "anything.at.all", true},
        {";;", "anything.at.all", true},
        {"cat", "CAT", true},
        {"cat", "cat.txt", false},
        {"a[1].jpg", "a[1].jpg", true},
        {"a[1].jpg", "a1.jpg", false},
        {"*2024*", "trip-2024-june.png", true},
        {"*.jpg", "jpg", false},
        {"Ä*.png", "äpfel.PNG", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SearchPatterns(QString::fromUtf8(c.patterns)).Matches(QString::fromUtf8(c.name)),
                  c.matches)
            << c.patterns << " / " << c.name;
    }
}

// The tree of the next tests:
//   home/ a.jpg            fs/ 2/ x.JPG
//   home/Album/ (nothing)      10/ y.jpg
//   home/Album/Best/ b.jpg     10/sub/ (nothing)
//   home/notes/ n.txt
//   home/photo.jpg/ (a folder, no match)
TEST_F(FolderWalkTest, FindNextVisitsTheMatchesInTreeOrderThenEndsAndStartsAgain)
{
    ASSERT_TRUE(MakeFile(top + "/home/a.jpg"));
    ASSERT_TRUE(MakeFile(top + "/home/Album/Best/b.jpg"));
    ASSERT_TRUE(MakeFile(top + "/home/notes/n.txt"));
    QDir().mkpath(top + "/home/photo.jpg");
    ASSERT_TRUE(MakeFile(top + "/fs/2/x.JPG"));
    ASSERT_TRUE(MakeFile(top + "/fs/10/y.jpg"));
    QDir().mkpath(top + "/fs/10/sub");

    for (const int threads : {0, 1, 4}) {
        settings.ReadAheadThreads = threads;
        // Numbers by value: 2 before 10. The last match is not the last
        // folder, so the end comes with a walk that finds nothing.
        EXPECT_EQ(FindAll(), (QStringList{"home", "home/Album/Best", "fs/2", "fs/10", "<end>"}))
            << threads << " threads";
    }

    // After the end the next walk starts at the top again.
    const WalkOutcome end = Walk(SearchStart::Folder(top + "/fs/10/sub"));
    EXPECT_EQ(end.How, WalkOutcome::End::EndOfList);
    EXPECT_EQ(end.Next, SearchStart::Top());
    EXPECT_EQ(Relative(Walk(end.Next).FoundFolder), "home");

    // A match in the very last folder ends the list with it, and the walk
    // after it starts at the top: no second find of the same folder.
    settings.Roots.removeLast(); // no Network node after it
    ASSERT_TRUE(MakeFile(top + "/fs/10/sub/z.jpg"));
    const WalkOutcome last = Walk(SearchStart::Folder(top + "/fs/10/sub"));
    EXPECT_EQ(Relative(last.FoundFolder), "fs/10/sub");
    EXPECT_TRUE(last.EndReached);
    EXPECT_EQ(last.Next, SearchStart::Top());
    EXPECT_EQ(Relative(Walk(last.Next).FoundFolder), "home");
}

TEST_F(FolderWalkTest, TheWalkStartsAtTheSelectedFolderItself)
{
    ASSERT_TRUE(MakeFile(top + "/home/a.jpg"));
    ASSERT_TRUE(MakeFile(top + "/home/Album/b.jpg"));
    ASSERT_TRUE(MakeFile(top + "/home/Album/Best/c.jpg"));
    ASSERT_TRUE(MakeFile(top + "/home/Zoo/d.jpg"));
    ASSERT_TRUE(MakeFile(top + "/fs/e.jpg"));

    EXPECT_EQ(Relative(Walk(SearchStart::Folder(top + "/home/Album")).FoundFolder), "home/Album");
    EXPECT_EQ(Relative(Walk(SearchStart::Folder(top + "/home/Album/Best")).FoundFolder),
              "home/Album/Best");
    // From a folder without matches, on to its next sibling, and from the
    // last folder of a root on to the next root.
    QDir().mkpath(top + "/home/Middle");
    EXPECT_EQ(Relative(Walk(SearchStart::Folder(top + "/home/Middle")).FoundFolder), "home/Zoo");
    QDir(top + "/home/Zoo").removeRecursively();
    EXPECT_EQ(Relative(Walk(SearchStart::Folder(top + "/home/Middle")).FoundFolder), "fs");

    // A start that is gone since: the walk goes on where it stood.
    EXPECT_EQ(Relative(Walk(SearchStart::Folder(top + "/home/Album/Aaa")).FoundFolder),
              "home/Album/Best");
    EXPECT_EQ(Relative(Walk(SearchStart::Folder(top + "/home/Gone")).FoundFolder), "fs");
}

TEST_F(FolderWalkTest, AFolderUnderTwoRootsIsSearchedAtItsFirstPlaceOnly)
{
    // The home root lies inside the file-system root, as on a real machine.
    settings.Roots = {{top + "/fs/home", "Home"}, {top + "/fs", "File System"}, {"", "Network"}};
    ASSERT_TRUE(MakeFile(top + "/fs/home/Pictures/a.jpg"));
    ASSERT_TRUE(MakeFile(top + "/fs/usr/b.jpg"));

    EXPECT_EQ(FindAll(), (QStringList{"fs/home/Pictures", "fs/usr", "<end>"}));
    // Selected under the file-system root, it is still the home root's.
    EXPECT_EQ(FindAll(SearchStart::Folder(top + "/fs/home/Pictures")),
              (QStringList{"fs/home/Pictures", "fs/usr", "<end>"}));
    // A start the search set itself keeps its root.
    EXPECT_EQ(FindAll(SearchStart::Folder(top + "/fs/home", top + "/fs")),
              (QStringList{"fs/usr", "<end>"}));
}

TEST_F(FolderWalkTest, LinksAreFollowedOnceAndNeverRoundALoop)
{
    ASSERT_TRUE(MakeFile(top + "/home/real/pic.jpg"));
    QDir().mkpath(top + "/home/deep/er");
    ASSERT_TRUE(QFile::link(top + "/home", top + "/home/deep/er/loop"));
    ASSERT_TRUE(QFile::link(top + "/home/real", top + "/home/alias")); // before "real"
    ASSERT_TRUE(MakeFile(top + "/fs/target.jpg"));
    QDir().mkpath(top + "/fs/files");
    ASSERT_TRUE(QFile::link(top + "/fs/target.jpg", top + "/fs/files/shortcut.jpg"));
    QDir().mkpath(top + "/fs/dangling");
    ASSERT_TRUE(QFile::link(top + "/fs/missing.jpg", top + "/fs/dangling/broken.jpg"));

    // In one walk a folder is searched once, however many ways lead to it,
    // and a link back up is never followed.
    settings.Patterns = "*.none";
    const WalkOutcome none = Walk(SearchStart::Top());
    EXPECT_EQ(none.How, WalkOutcome::End::EndOfList);
    // home, alias (real itself is the same folder), deep, er, fs, dangling, files
    EXPECT_EQ(none.FoldersSearched, 7);
    EXPECT_FALSE(folders.Listed().contains(top + "/home/deep/er/loop"));

    // Each place shows its matches; a link to a picture is a match, a link
    // to nothing is not.
    settings.Patterns = "*.jpg";
    EXPECT_EQ(FindAll(), (QStringList{"home/alias", "home/real", "fs", "fs/files", "<end>"}));
    // Not even from a start inside the loop's folder.
    EXPECT_EQ(FindAll(SearchStart::Folder(top + "/home/deep")),
              (QStringList{"home/real", "fs", "fs/files", "<end>"}));
}

TEST_F(FolderWalkTest, FoldersThatCannotBeReadOrVanishArePassedOver)
{
    ASSERT_TRUE(MakeFile(top + "/home/a/skip.jpg"));
    ASSERT_TRUE(MakeFile(top + "/home/b/c/gone.jpg"));
    ASSERT_TRUE(MakeFile(top + "/home/d/found.jpg"));
    folders.Unreadable = {top + "/home/a"};
    // b goes while the walk is in its parent.
    folders.BeforeListing = [this](const QString& folder) {
        if (folder == top + "/home/b/c")
            QDir(top + "/home/b").removeRecursively();
    };

    const WalkOutcome outcome = Walk(SearchStart::Top());
    EXPECT_EQ(outcome.How, WalkOutcome::End::Found);
    EXPECT_EQ(Relative(outcome.FoundFolder), "home/d");
}

TEST_F(FolderWalkTest, HiddenAndPseudoFoldersAreNotEntered)
{
    ASSERT_TRUE(MakeFile(top + "/home/.cache/a.jpg"));
    ASSERT_TRUE(MakeFile(top + "/home/plain/.hidden.jpg"));
    ASSERT_TRUE(MakeFile(top + "/home/proc/b.jpg"));
    ASSERT_TRUE(MakeFile(top + "/home/shown/c.jpg"));
    settings.Mounts = {{top + "/home/proc", "proc", "proc", ""}};

    EXPECT_EQ(FindAll(), (QStringList{"home/shown", "<end>"}));
    settings.ShowHidden = true; // the tree shows hidden folders: so does the walk
    EXPECT_EQ(FindAll(), (QStringList{"home/.cache", "home/shown", "<end>"}));
}

TEST_F(FolderWalkTest, TheContinueQuestionComesAfterTheGivenNumberOfFolders)
{
    for (const char* name : {"f1", "f2", "f3", "f4", "f5", "f6"})
        QDir().mkpath(top + "/home/" + name);
    ASSERT_TRUE(MakeFile(top + "/home/f6/last.jpg"));
    settings.InitialSearchCount = 2;
    settings.NextSearchCount = 1;

    // home, f1, f2 searched; asked before f3, f4, f5 and f6.
    continueAnswers = {true, true, true, true};
    const WalkOutcome found = Walk(SearchStart::Top());
    EXPECT_EQ(Relative(found.FoundFolder), "home/f6");
    EXPECT_EQ(continueQuestions, 4);
    EXPECT_EQ(found.FoldersSearched, 7);

    // No stops before the folder not yet searched; the next walk starts
    // there, with a count of its own.
    continueQuestions = 0;
    continueAnswers = {true, false};
    const WalkOutcome stopped = Walk(SearchStart::Top());
    EXPECT_EQ(stopped.How, WalkOutcome::End::Stopped);
    EXPECT_EQ(continueQuestions, 2);
    EXPECT_EQ(stopped.Next, SearchStart::Folder(top + "/home/f4", top + "/home"));
    continueAnswers = {};
    EXPECT_EQ(Relative(Walk(stopped.Next).FoundFolder), "home/f6");
}

TEST_F(FolderWalkTest, CancellingEndsTheWalkWithTheStartKept)
{
    for (const char* name : {"f1", "f2", "f3", "f4"})
        QDir().mkpath(top + "/home/" + name);
    ASSERT_TRUE(MakeFile(top + "/home/f4/x.jpg"));
    settings.InitialSearchCount = 1;
    settings.NextSearchCount = 1;
    continueAnswers = {true, true, true};
    OnContinueQuestion = [this] { cancel = true; };

    const SearchStart start = SearchStart::Folder(top + "/home/f1");
    const WalkOutcome outcome = Walk(start);
    EXPECT_EQ(outcome.How, WalkOutcome::End::Cancelled);
    EXPECT_EQ(outcome.Next, start);
    EXPECT_EQ(continueQuestions, 1);
}

// The network: mounts that a test declares, over folders of the tree.
class NetworkWalkTest : public FolderWalkTest
{
protected:
    void SetUp() override
    {
        FolderWalkTest::SetUp();
        settings.NetworkComputer = "MYPC";
        ASSERT_TRUE(MakeFile(top + "/net/photos/a.jpg"));
        ASSERT_TRUE(MakeFile(top + "/net/own/b.jpg"));
        ASSERT_TRUE(MakeFile(top + "/home/MYPC/c.jpg")); // a local folder named like the computer
        settings.Mounts = {{top + "/net/photos", "//nas.local/photos", "cifs", ""},
                           {top + "/net/own", "//mypc.local/own", "cifs", ""}};
    }
};

TEST_F(NetworkWalkTest, TheNetworkIsSearchedOnlyWithConsentAndNeverTheOwnComputer)
{
    // No at the Network node: nothing of it is entered.
    networkAnswers = {false};
    EXPECT_EQ(FindAll(), (QStringList{"home/MYPC", "<end>"}));
    EXPECT_EQ(networkQuestions, 1);

    // Yes: its places are searched, but not this computer's own share.
    networkQuestions = 0;
    networkAnswers = {true};
    EXPECT_EQ(FindAll(), (QStringList{"home/MYPC", "net/photos <end>"}));
    EXPECT_EQ(networkQuestions, 1);
    EXPECT_FALSE(folders.Listed().contains(top + "/net/own"));
}

TEST_F(NetworkWalkTest, AShareMetUnderALocalFolderIsAskedForOnce)
{
    settings.Roots = {{top, "File System"}, {"", "Network"}};
    ASSERT_TRUE(MakeFile(top + "/net/photos/sub/d.jpg"));
    ASSERT_TRUE(MakeFile(top + "/zz/e.jpg"));

    // No at the first share leaves it out; the walk goes on locally.
    networkAnswers = {false};
    EXPECT_EQ(FindAll(), (QStringList{"home/MYPC", "zz", "<end>"}));
    EXPECT_EQ(networkQuestions, 2); // the share, then the Network node
    EXPECT_FALSE(folders.Listed().contains(top + "/net/photos"));

    // Yes goes for the rest of the walk; the own computer's share is still
    // left out, without a question.
    networkQuestions = 0;
    networkAnswers = {true};
    const WalkOutcome first = Walk(SearchStart::Folder(top + "/net"));
    EXPECT_EQ(Relative(first.FoundFolder), "net/photos");
    EXPECT_EQ(networkQuestions, 1);
    EXPECT_FALSE(folders.Listed().contains(top + "/net/own"));
    // Going on inside the share asks nothing more.
    networkAnswers = {};
    EXPECT_EQ(Relative(Walk(first.Next).FoundFolder), "net/photos/sub");
}

TEST(NetworkPlacesTest, ServersComeFromTheMountedDevices)
{
    const struct
    {
        const char* device;
        const char* server;
    } devices[] = {
        {"//nas/photos", "nas"},          {"//NAS.local/share/sub", "NAS.local"},
        {"nas:/export", "nas"},           {"me@host.lan:/home/me", "host.lan"},
        {"[fe80::1]:/export", "fe80::1"}, {"/dev/sda1", ""},
    };
    for (const auto& d : devices)
        EXPECT_EQ(ServerOfDevice(d.device), d.server) << d.device;
    EXPECT_EQ(ServerOfGvfsPlace("smb-share:server=nas.local,share=photos"), "nas.local");
    EXPECT_EQ(ServerOfGvfsPlace("sftp:host=box,user=me"), "box");

    EXPECT_TRUE(IsSameComputer("nas.local", "NAS"));
    EXPECT_TRUE(IsSameComputer("NAS", "nas.example.org"));
    EXPECT_FALSE(IsSameComputer("nas2", "NAS"));
    EXPECT_FALSE(IsSameComputer("nas", ""));
    EXPECT_FALSE(IsSameComputer("", ""));
}

} // namespace
