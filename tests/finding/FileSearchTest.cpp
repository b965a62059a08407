/*
 * Drives the file search over a small folder tree on disk, with the tree and list widgets real and
 * the main window, message boxes and modal dialogs faked. A walk runs in the background, so the
 * tests start it, wait until Running turns false and then look at the list, the messages and the
 * shared state. State().TreeTopNode carries the place where the next walk begins from one search
 * to the next. The folder reader can be held up, which lets a test stop a walk at a known point.
 */
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <condition_variable>
#include <gtest/gtest.h>
#include <mutex>

#include "components/files/ShellFileList.h"
#include "components/files/ShellTree.h"
#include "fakes/FakeMainWindow.h"
#include "fakes/ScriptedMessages.h"
#include "fakes/ScriptedModalDialogs.h"
#include "finding/FileSearch.h"
#include "finding/FindFle1.h"
#include "finding/FindingPart.h"
#include "shared/FileFilters.h"
#include "shared/SharedState.h"
#include "support/EventLoopHelpers.h"
#include "support/FileTestHelpers.h"

namespace {

const QString kEnd = QStringLiteral("            End of Search");
const QString kCancelled = QStringLiteral("              Search Cancelled");
const QString kNetworkQuestion = QStringLiteral("Do You want to Search the Network?");

// The folders of the test's own tree only: everything else (the tree's
// "/" root) reads as unreadable. One folder can be made to hang, as a dead
// network mount does, until the test lets it go.
class TestFolders : public LocalFolders
{
public:
    explicit TestFolders(QString top) : top_(std::move(top)) {}

    FolderListing List(const QString& folder, const ListingRules& rules) const override
    {
        // Keeps the walk inside the temporary folder, so results don't depend on what else the
        // machine holds.
        if (!IsAtOrBelow(folder, top_))
            return {};
        {
            std::unique_lock lock(mutex_);
            if (folder == hang_) {
                hanging_ = true;
                // The wait gives up the mutex, so the test can still call Hanging and LetGo
                // meanwhile. letGo_ is never reset: a release that comes before the wait isn't
                // lost, and later listings of the same folder pass straight through.
                released_.wait(lock, [this] { return !hang_.isEmpty() && letGo_; });
            }
            // Recorded after the wait, so Listed turns true for a held folder once it has been let
            // go, not when its listing is first asked for.
            listed_.append(folder);
        }
        // Reads the disk after the lock is gone, so a slow listing doesn't hold up other threads
        // or the test's own calls.
        return LocalFolders::List(folder, rules);
    }

    void Hang(const QString& folder)
    {
        std::lock_guard lock(mutex_);
        hang_ = folder;
    }
    bool Hanging() const
    {
        std::lock_guard lock(mutex_);
        return hanging_;
    }
    void LetGo()
    {
        std::lock_guard lock(mutex_);
        letGo_ = true;
        released_.notify_all();
    }
    bool Listed(const QString& folder) const
    {
        std::lock_guard lock(mutex_);
        return listed_.contains(folder);
    }

private:
    QString top_;
    // List is const but has to lock and keep records, hence the mutable members.
    mutable std::mutex mutex_;
    mutable std::condition_variable released_;
    QString hang_;
    mutable bool hanging_ = false;
    bool letGo_ = false;
    mutable QStringList listed_;
};

class FileSearchTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        home = dir.filePath("home");
        QDir().mkpath(home);
        folders = std::make_shared<TestFolders>(dir.path());
        part = std::make_unique<FindingPart>(
            FindingHooks{}, [] { return QList<MountEntry>{}; }, home);
        FileSearchHooks hooks;
        // The hooks just record what the search asks of the toolbar: the last enabled state of a
        // tool, and the state changes in order, with those that also run the tool kept apart.
        hooks.SetToolEnabled = [this](const QString& id, bool on) { enabled[id] = on; };
        hooks.SetToolState = [this](const QString& id, int state) {
            toolStates << id + "=" + QString::number(state);
        };
        hooks.SetToolStateAndRun = [this](const QString& id, int state) {
            commands << id + "=" + QString::number(state);
        };
        search = std::make_unique<FileSearch>(*part, std::move(hooks), folders);
        search->SetReadAheadThreads(2);
    }

    void TearDown() override
    {
        // A listing that is still held must be let go before the search is destroyed. The search
        // was given a reference to the part, so it goes first.
        folders->LetGo();
        search.reset();
        part.reset();
    }

    // Find Next, to the walk's end.
    void FindNext()
    {
        search->FindNext();
        ASSERT_TRUE(WaitFor([this] { return !search->Running(); }));
    }

    QString ListFolder() const
    {
        return QDir(dir.path()).relativeFilePath(List()->CurrentFolder());
    }
    ShellFileList* List() const { return part->PTxShList1; }
    bool SearchToolsEnabled(bool on) const
    {
        for (const char* id :
             {"ID_Find", "ID_FindNext", "ID_mnuFindFiles", "ID_mnuFindNextFolderwithFiles"}) {
            // The default is the opposite of what is asked for, so a tool whose state was never
            // reported makes the check fail either way.
            if (enabled.value(id, !on) != on)
                return false;
        }
        return true;
    }

    QTemporaryDir dir;
    QString home;
    FakeMainWindow window;
    std::shared_ptr<TestFolders> folders;
    std::unique_ptr<FindingPart> part;
    std::unique_ptr<FileSearch> search;
    ScriptedMessages messages;
    QMap<QString, bool> enabled;
    QStringList toolStates;
    QStringList commands;
};

TEST_F(FileSearchTest, FindNextShowsEachFolderInTurnThenEndOfSearchAndTheFirstAgain)
{
    ASSERT_TRUE(MakeFile(home + "/a/one.jpg"));
    ASSERT_TRUE(MakeFile(home + "/b/c/two.JPG"));
    ASSERT_TRUE(MakeFile(home + "/d/three.jpg"));
    ASSERT_TRUE(MakeFile(home + "/d/notes.txt"));

    // Before any search: the first filter's patterns, applied through its tool.
    search->FindNext();
    // FindNext returns while the walk is still under way, so the disabled tools can be seen before
    // the event loop runs.
    EXPECT_TRUE(search->Running());
    EXPECT_TRUE(SearchToolsEnabled(false));
    ASSERT_TRUE(WaitFor([this] { return !search->Running(); }));
    EXPECT_TRUE(SearchToolsEnabled(true));
    EXPECT_EQ(State().FILE_TYPE, "*.JPG");
    EXPECT_EQ(State().FindFileType, 0);
    EXPECT_EQ(commands.first(), FileFilters().FilterNames[0] + "=1");

    // The list shows the folder through the patterns; the tree follows.
    EXPECT_EQ(ListFolder(), "home/a");
    EXPECT_EQ(List()->FilterMaskText(), "*.JPG");
    EXPECT_EQ(part->PTxShTree1->CurrentFolderPath(), home + "/a");
    EXPECT_EQ(window.Caption(), "Lumivex 2.0 - a");
    // The next start is b, the first folder not yet searched, and not b/c where the next match
    // lies. The home folder kept with it is the top of the walk.
    EXPECT_EQ(State().TreeTopNode, SearchStart::Folder(home + "/b", home));

    FindNext();
    EXPECT_EQ(ListFolder(), "home/b/c");
    FindNext();
    EXPECT_EQ(ListFolder(), "home/d");
    EXPECT_EQ(List()->ItemCount(), 1); // three.jpg, not the notes
    EXPECT_TRUE(messages.Texts().isEmpty());

    // Nothing after d: asked for the network (No), then the end. The list
    // stays where it was.
    FindNext();
    EXPECT_EQ(messages.Texts(), (QStringList{kNetworkQuestion, kEnd}));
    EXPECT_EQ(ListFolder(), "home/d");
    // The end of the search puts the start back to the top, which is why one more Find Next shows
    // the first folder again.
    EXPECT_EQ(State().TreeTopNode, SearchStart::Top());

    FindNext();
    EXPECT_EQ(ListFolder(), "home/a");
}

TEST_F(FileSearchTest, TheWalkStartsAtTheFolderSelectedInTheTree)
{
    ASSERT_TRUE(MakeFile(home + "/a/one.jpg"));
    // Folder a also holds a match and comes first, so landing on d shows that the selection moved
    // the start.
    ASSERT_TRUE(MakeFile(home + "/d/two.jpg"));
    ShellTree* tree = part->PTxShTree1;
    tree->Refresh(); // the folders are new
    ASSERT_TRUE(tree->ExpandNode(0));
    const int d = tree->TreeModel()->RevealFolder(home + "/d");
    tree->setCurrentIndex(tree->TreeModel()->ModelIndexOf(d)); // as the user does

    State().FILE_TYPE = "*.jpg";
    FindNext();
    EXPECT_EQ(ListFolder(), "home/d");
}

TEST_F(FileSearchTest, EscapeStopsAWalkAtOnceAndDoesNothingOtherwise)
{
    ASSERT_TRUE(MakeFile(home + "/a/one.jpg"));
    ASSERT_TRUE(MakeFile(home + "/b/c/two.jpg"));
    State().FILE_TYPE = "*.jpg";
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);

    // No walk: Esc does nothing, and the next walk runs as usual.
    QApplication::sendEvent(part->PTxShTree1, &escape);
    EXPECT_TRUE(messages.Texts().isEmpty());
    FindNext();
    EXPECT_EQ(ListFolder(), "home/a");
    // The folder after a, that is b; the stopped walk below must leave it unchanged.
    const SearchStart start = State().TreeTopNode;

    // A folder that hangs, as on a dead mount: Esc ends the search at once.
    folders->Hang(home + "/b");
    search->FindNext();
    // Waits until a listing of b is really held up; Esc sent earlier might stop the walk before it
    // got there.
    ASSERT_TRUE(WaitFor([this] { return folders->Hanging(); }));
    QApplication::sendEvent(List(), &escape);
    // Checked with no wait in between: stopping must not depend on the held listing coming back.
    EXPECT_FALSE(search->Running());
    EXPECT_EQ(messages.Texts(), QStringList{kCancelled});
    EXPECT_TRUE(SearchToolsEnabled(true));
    EXPECT_EQ(State().TreeTopNode, start);
    EXPECT_EQ(ListFolder(), "home/a");

    // What the stopped walk finds once the folder answers comes too late.
    folders->LetGo();
    ASSERT_TRUE(WaitFor([this] { return folders->Listed(home + "/b"); }));
    // The condition can't come true, so this just gives a late result 200 ms to arrive and do
    // damage.
    WaitFor([] { return false; }, 200);
    EXPECT_EQ(ListFolder(), "home/a");
    EXPECT_EQ(messages.Texts(), QStringList{kCancelled});

    // The next walk starts where the stopped one did.
    FindNext();
    EXPECT_EQ(ListFolder(), "home/b/c");
}

TEST_F(FileSearchTest, TheContinueQuestionLetsTheUserStopAndGoOnLater)
{
    for (const char* name : {"f1", "f2", "f3", "f4", "f5"})
        QDir().mkpath(home + "/" + name);
    ASSERT_TRUE(MakeFile(home + "/f5/last.jpg"));
    State().FILE_TYPE = "*.jpg";
    // The starting folder comes on top of the count: home plus 2 folders, then a question; Yes
    // allows 1 more, f3, then the second question comes. No leaves f4 as the next start, and the
    // second walk, with a fresh count of 2, gets from f4 to f5 without asking.
    State().Options.InitialSearchCount = 2;
    State().Options.NextSearchCount = 1;
    const QString question = "Do you want to continue the Search for - *.jpg ?";

    // home, f1 and f2 searched: asked before f3 (Yes), then before f4 (No).
    const QString before = List()->CurrentFolder();
    messages.Answer(MessageAnswer::Yes).Answer(MessageAnswer::No);
    FindNext();
    EXPECT_EQ(messages.Texts(), (QStringList{question, question}));
    EXPECT_EQ(List()->CurrentFolder(), before); // nothing found: the list stays
    EXPECT_EQ(State().TreeTopNode, SearchStart::Folder(home + "/f4", home));

    messages.Clear();
    FindNext();
    EXPECT_TRUE(messages.Texts().isEmpty());
    EXPECT_EQ(ListFolder(), "home/f5");
}

TEST_F(FileSearchTest, TheFindDialogsOkStartsTheSearchAndCancelDoesNot)
{
    ASSERT_TRUE(MakeFile(home + "/docs/readme.TXT"));
    ASSERT_TRUE(MakeFile(home + "/pics/a.jpg"));
    ScriptedModalDialogs dialogs;
    dialogs
        .Then([](QDialog& dialog) {
            // The cast is unchecked: it relies on FindFileRoutine running a FindFle1 and no other
            // dialog at this point.
            auto& find = static_cast<FindFle1&>(dialog);
            find.Text1->setText("*.txt");
            find.OKBtn->click();
        })
        .Then([](QDialog& dialog) { static_cast<FindFle1&>(dialog).CancelBtn->click(); });

    search->FindFileRoutine();
    EXPECT_TRUE(search->Running());
    ASSERT_TRUE(WaitFor([this] { return !search->Running(); }));
    EXPECT_EQ(ListFolder(), "home/docs");
    // Typed patterns belong to filter 35, whatever they are, and its tool is the one command run.
    EXPECT_EQ(State().FindFileType, 35);
    EXPECT_EQ(commands, QStringList{FileFilters().FilterNames[35] + "=1"});
    EXPECT_EQ(toolStates, QStringList{"ID_Find=0"});
    EXPECT_TRUE(State().USEFIND_FLG);

    const SearchStart start = State().TreeTopNode;
    search->FindFileRoutine();
    EXPECT_FALSE(search->Running());
    EXPECT_EQ(State().FILE_TYPE, "*.txt");
    EXPECT_EQ(State().TreeTopNode, start);
    // The Find tool is put up after Cancel as well as after OK, hence the second entry.
    EXPECT_EQ(toolStates, (QStringList{"ID_Find=0", "ID_Find=0"}));
    // Opening the dialog turns this flag off and Cancel leaves it off, so after a cancel it is
    // FindFileRoutine that has to bring back the earlier value.
    EXPECT_TRUE(State().USEFIND_FLG);
}

} // namespace
