// The play lists on real files: opening, the save points (each also with a
// write that fails), and the editing commands with scripted dialogs and
// recording players.

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMimeData>
#include <QTemporaryDir>
#include <deque>
#include <gtest/gtest.h>
#include <memory>

#include "fakes/ScriptedFileDialogs.h"
#include "fakes/ScriptedMessages.h"
#include "media/MediaFakes.h"
#include "media/PlayLists.h"
#include "media/SetPlayNew1.h"
#include "shared/DragTypes.h"
#include "shared/SharedState.h"
#include "support/FileTestHelpers.h"

namespace {

// Kinds travel as a plain int. The helpers below compare with Video alone, so any other value is
// handled as Music.
constexpr int Video = PlayLists::VideoKind;
constexpr int Music = PlayLists::MusicKind;

// Runs the real PlayLists and MediaProcedures on a temporary program folder, with fake players and
// scripted answers. A test writes list files with Put, calls LoadPlayListNames to read the names
// and open the first list, then drives the button handlers. It checks the results in three places:
// the pair of lists in media_, the flags in State() and the bytes on disk.
class PlayListsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure here ends SetUp and keeps the test body from running without its folder.
        ASSERT_TRUE(program_.isValid());
        State().ProgramFolder = program_.path();
        // Both folders must exist before Put is used, because QFile creates a file but not the
        // folders above it.
        QDir(program_.path()).mkpath("VideoPlayList");
        QDir(program_.path()).mkpath("MusicPlayList");
        MediaHooks hooks;
        // MediaProcedures and PlayLists need each other. The lambda looks up lists_ when it is
        // called, not here, so it can be handed over before lists_ exists, but it must not be
        // called until the end of SetUp.
        hooks.OpenSelectedPlayList = [this](int kind) { lists_->OpenSelectedPlayList(kind); };
        media_ = std::make_unique<MediaProcedures>(player1_, player2_, cd_, std::move(hooks));
        PlayListHooks listHooks;
        // The real dialog: each queued text is typed and confirmed until one
        // is accepted; nothing left (or a nullopt) presses Cancel.
        listHooks.ShowSetPlayNew1 = [this](const PlayListNameCheck& check) {
            SetPlayNew1 dialog(check);
            // Counts showings of the dialog, not names tried: several refused names followed by an
            // accepted one add one.
            ++dialogs_;
            while (!names_.empty()) {
                // A copy, because pop_front destroys the element that a reference would point to.
                const std::optional<QString> name = names_.front();
                names_.pop_front();
                if (!name)
                    break;
                dialog.Text1->setText(*name);
                // A refused name leaves the result other than Accepted, so the loop types the next
                // one into the same dialog. Accepted returns at once, past the Cancel click below.
                dialog.OKBtn_Click();
                if (dialog.result() == QDialog::Accepted)
                    return;
            }
            dialog.CancelBtn_Click();
        };
        lists_ = std::make_unique<PlayLists>(*media_, player1_, player2_, std::move(listHooks));
    }

    // The file name is appended as given. With ".PLST" it is the file on disk, without it the form
    // that CurrentPath holds, and an empty name gives the kind's folder.
    QString ListFile(int kind, const QString& file) const
    {
        return QDir(program_.path())
            .filePath((kind == Video ? "VideoPlayList/" : "MusicPlayList/") + file);
    }
    // Replaces a file that is already there, since WriteOnly truncates. The data is flushed when
    // out goes out of scope. A failed assertion leaves this helper but does not stop the calling
    // test.
    void Put(int kind, const QString& file, const QByteArray& bytes) const
    {
        QFile out(ListFile(kind, file));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
    }
    // A reference to the live lists, so a test can reset them or set a selection as well as read
    // them.
    PlayListPair& Pair(int kind)
    {
        return kind == Video ? media_->Video.Lists : media_->Music.Lists;
    }
    // There is one flag for each kind, not for each list: it speaks of the list now open.
    bool Modified(int kind) const
    {
        return kind == Video ? State().VideoPlayListModified : State().MusicPlayListModified;
    }
    // The command takes no path. It reads CurrentFile from the shared state, which keeps this
    // value after the call.
    void AddCurrent(int kind, const QString& path)
    {
        State().CurrentFile = path;
        lists_->AddToListBtn_Click(kind);
    }
    // Clicks a row of the names (0) or entries (1) list, as the user does.
    void Click(int kind, int Index, int row)
    {
        (Index == 0 ? Pair(kind).NamesIndex : Pair(kind).EntriesIndex) = row;
        // The handler is told which of the two lists was clicked but not the row, so the row has
        // to be stored before this call.
        if (kind == Video)
            media_->List4_Click(Index);
        else
            media_->List5_Click(Index);
    }

    QTemporaryDir program_;
    // Shared by both players and the CD, so it shows the order of calls across them. It is
    // declared before them because their initialisers use it.
    QStringList log_;
    FakePlayer player1_{"video", log_};
    FakePlayer player2_{"music", log_};
    RecordingCD cd_{log_};
    std::unique_ptr<MediaProcedures> media_;
    // Built on *media_ and declared after it, so it is destroyed first.
    std::unique_ptr<PlayLists> lists_;
    std::deque<std::optional<QString>> names_;
    int dialogs_ = 0;
    ScriptedMessages messages_;
    ScriptedFileDialogs files_;
};

TEST_F(PlayListsTest, StartUpOpensTheFirstListOfEachKind)
{
    // The last line has no line end and its path holds a comma and a space. Both entries must
    // still come back whole.
    Put(Video, "Party Mix.PLST", "/v/a.avi\r\n/v/Me, again.mpg");
    // Only the last suffix may be cut off, leaving "a.b". The name also tests the sorting: by
    // character code "P" (80) would come before "a" (97), but the expected order ignores case.
    Put(Video, "a.b.PLST", "");
    lists_->LoadPlayListNames(Video);
    lists_->LoadPlayListNames(Music);
    EXPECT_EQ(Pair(Video).Names, (QStringList{"a.b", "Party Mix"}));
    EXPECT_EQ(Pair(Video).NamesIndex, 0);
    EXPECT_TRUE(Pair(Video).Entries.isEmpty());
    // CurrentPath holds the folder and the list name without ".PLST".
    EXPECT_EQ(Pair(Video).CurrentPath, ListFile(Video, "a.b"));
    EXPECT_TRUE(lists_->ListOpen(Video));

    Click(Video, 0, 1);
    EXPECT_EQ(Pair(Video).Entries, (QStringList{"/v/a.avi", "/v/Me, again.mpg"}));
    EXPECT_EQ(Pair(Video).NamesToolTip, "Party Mix");

    // No music list: nothing selected, nothing open, nothing to add to.
    EXPECT_TRUE(Pair(Music).Names.isEmpty());
    EXPECT_EQ(Pair(Music).NamesIndex, -1);
    EXPECT_FALSE(lists_->ListOpen(Music));
    // An mp3 is a type the music list takes, so the refusal can come only from there being no open
    // list.
    AddCurrent(Music, "/m/song.mp3");
    EXPECT_TRUE(Pair(Music).Entries.isEmpty());
    EXPECT_FALSE(Modified(Music));
    // With no list open, saving must not create a file with an empty name.
    lists_->SaveModifiedPlayLists();
    EXPECT_EQ(QDir(ListFile(Music, "")).entryList(QDir::Files), QStringList{});
}

TEST_F(PlayListsTest, AMissingFileOpensEmptyAndAnUnreadableOneIsNotOpened)
{
    Put(Video, "A.PLST", "/v/a.avi\r\n");
    Put(Video, "Gone.PLST", "");
    Put(Video, "Locked.PLST", "");
    lists_->LoadPlayListNames(Video);
    ASSERT_EQ(Pair(Video).Names, (QStringList{"A", "Gone", "Locked"}));
    // Removed after the names were read, so the name can still be clicked though its file is gone.
    ASSERT_TRUE(QFile::remove(ListFile(Video, "Gone.PLST")));
    Click(Video, 0, 1);
    EXPECT_TRUE(Pair(Video).Entries.isEmpty()); // not A's entries under Gone's name
    EXPECT_EQ(Pair(Video).CurrentPath, ListFile(Video, "Gone"));

    ASSERT_TRUE(QFile::remove(ListFile(Video, "Locked.PLST")));
    // A folder under the list's name exists but cannot be opened as a file, so reading fails
    // whatever rights the test runs with.
    QDir(ListFile(Video, "")).mkpath("Locked.PLST");
    messages_.Clear();
    Click(Video, 0, 2);
    ASSERT_EQ(messages_.Texts().size(), 1);
    EXPECT_TRUE(messages_.Texts()[0].startsWith("Error Reading Play List - "));
    EXPECT_FALSE(lists_->ListOpen(Video));
    EXPECT_TRUE(Pair(Video).CurrentPath.isEmpty());
    // After the failed read nothing is open, so this add and the save after it have no target. The
    // folder must still be in place at the end.
    AddCurrent(Video, "/v/b.avi");
    lists_->SaveModifiedPlayLists();
    EXPECT_TRUE(QFileInfo(ListFile(Video, "Locked.PLST")).isDir());
}

// Every save point writes the changed list; with a write that fails the old
// file stays byte for byte, the flag stays set and the failure is reported
// once (at closing: asked about, once).
TEST_F(PlayListsTest, SavePointsWriteAChangedListAndAFailedWriteLosesNothing)
{
    const QByteArray old = "/v/1.avi\r\n/v/2.avi\r\n";
    struct SavePoint
    {
        const char* Name;
        std::function<void()> Run;
        QByteArray Written; // A's bytes after a good write
    };
    // Each entry runs one command that has to save list A first. By then A holds 1, 2 and 3. Four
    // of them write all three lines; deleting the entry in row 0 removes /v/1.avi before the
    // write, so 2 and 3 remain.
    const std::vector<SavePoint> points = {
        {"opening another list", [&] { Click(Video, 0, 1); }, old + "/v/3.avi\r\n"},
        {"creating a list",
         [&] {
             // Assigning replaces the whole queue, so a name left from an earlier run cannot be
             // typed here.
             names_ = {QString("New")};
             lists_->AddListBtn_Click(Video);
         },
         old + "/v/3.avi\r\n"},
        {"deleting an entry",
         [&] {
             // The click does two things: it selects row 0 and makes the entries the list clicked
             // last, so that DeleteBtn_Click removes an entry and not the play list.
             Click(Video, 1, 0);
             lists_->DeleteBtn_Click(Video);
         },
         "/v/2.avi\r\n/v/3.avi\r\n"},
        {"a tab change", [&] { lists_->SaveModifiedPlayLists(); }, old + "/v/3.avi\r\n"},
        {"closing", [&] { EXPECT_TRUE(lists_->QueryUnload()); }, old + "/v/3.avi\r\n"},
    };
    // Five save points, each with a good and a failing write, make ten runs.
    for (const bool failing : {false, true}) {
        for (const SavePoint& point : points) {
            SCOPED_TRACE(std::string(point.Name) + (failing ? ", failing" : ""));
            // A failing run ends with the flag set and unsaved entries in memory. State, folder
            // and pair are therefore all rebuilt, or the next run would start from those
            // leftovers.
            ResetSharedState();
            State().ProgramFolder = program_.path();
            QDir(ListFile(Video, "")).removeRecursively();
            QDir(program_.path()).mkpath("VideoPlayList");
            Pair(Video) = PlayListPair();
            Put(Video, "A.PLST", old);
            Put(Video, "B.PLST", "/v/b.avi\r\n");
            lists_->LoadPlayListNames(Video);
            AddCurrent(Video, "/v/3.avi");
            // Without a pending change the save points would have nothing to write and the run
            // would prove nothing.
            ASSERT_TRUE(Modified(Video));
            messages_.Clear();
            if (failing) {
                // The closing step expects QueryUnload to return true in both rounds. After a
                // failed write that takes a Yes to its question.
                messages_.Answer(MessageAnswer::Yes); // close anyway
                // The limit lasts as long as this object, that is to the end of the block, so the
                // checks below run with writing possible again.
                FileSizeLimit full(0);
                point.Run();
            } else {
                point.Run();
            }
            if (failing) {
                EXPECT_EQ(ReadBack(ListFile(Video, "A.PLST")), old);
                EXPECT_TRUE(Modified(Video));
                EXPECT_EQ(messages_.Texts().size(), 1);
                // A stays the open list, with its changes.
                EXPECT_EQ(Pair(Video).CurrentPath, ListFile(Video, "A"));
                // value() gives an empty string for an index out of range, so a lost selection
                // fails the comparison instead of stopping the program.
                EXPECT_EQ(Pair(Video).Names.value(Pair(Video).NamesIndex), "A");
                // The added entry is the one to look for: it is there whichever command ran, while
                // /v/1.avi may have been deleted from the list in memory.
                EXPECT_TRUE(Pair(Video).Entries.contains("/v/3.avi"));
            } else {
                EXPECT_EQ(ReadBack(ListFile(Video, "A.PLST")), point.Written);
                EXPECT_EQ(messages_.Texts(), QStringList{});
            }
            // B is the list being opened in the first case and a bystander in the others. In none
            // of them may A's entries end up in its file.
            EXPECT_EQ(ReadBack(ListFile(Video, "B.PLST")), "/v/b.avi\r\n");
        }
    }
}

TEST_F(PlayListsTest, AFailureIsReportedOnceUntilAWriteSucceeds)
{
    Put(Video, "A.PLST", "");
    lists_->LoadPlayListNames(Video);
    AddCurrent(Video, "/v/1.avi");
    {
        // Two saves fail under one limit and must give one message between them, though the list
        // stays modified.
        FileSizeLimit full(0);
        lists_->SaveModifiedPlayLists();
        lists_->SaveModifiedPlayLists();
    }
    EXPECT_EQ(messages_.Texts().size(), 1);
    EXPECT_TRUE(messages_.Texts()[0].contains(ListFile(Video, "A.PLST")));
    // This good write also ends the silence: the next failure, further down, is reported again and
    // brings the total to 2.
    lists_->SaveModifiedPlayLists();
    EXPECT_EQ(ReadBack(ListFile(Video, "A.PLST")), "/v/1.avi\r\n");
    EXPECT_FALSE(Modified(Video));
    AddCurrent(Video, "/v/2.avi");
    {
        FileSizeLimit full(0);
        lists_->SaveModifiedPlayLists();
    }
    EXPECT_EQ(messages_.Texts().size(), 2);
}

TEST_F(PlayListsTest, ATabChangeWritesVideoThenMusicAndNothingUnchanged)
{
    Put(Video, "V.PLST", "");
    Put(Music, "M.PLST", "");
    lists_->LoadPlayListNames(Video);
    lists_->LoadPlayListNames(Music);
    // Nothing changed: a file gone stays gone.
    ASSERT_TRUE(QFile::remove(ListFile(Video, "V.PLST")));
    lists_->SaveModifiedPlayLists();
    EXPECT_FALSE(QFile::exists(ListFile(Video, "V.PLST")));

    // Both kinds are changed and both writes fail, so each leaves one message. The order of the
    // messages then shows the order of the writes.
    AddCurrent(Video, "/v/1.avi");
    AddCurrent(Music, "/m/1.mp3");
    {
        FileSizeLimit full(0);
        lists_->SaveModifiedPlayLists();
    }
    ASSERT_EQ(messages_.Texts().size(), 2);
    EXPECT_TRUE(messages_.Texts()[0].contains("VideoPlayList"));
    EXPECT_TRUE(messages_.Texts()[1].contains("MusicPlayList"));

    // Closing with a music list that cannot be written: No stays open.
    messages_.Clear();
    messages_.Answer(MessageAnswer::No);
    {
        FileSizeLimit full(0);
        // Both lists are still unsaved from the failed tab change, and that failure was already
        // reported. Closing asks all the same, with one question for the two kinds.
        EXPECT_FALSE(lists_->QueryUnload());
    }
    EXPECT_EQ(messages_.Shown().size(), 1);
    EXPECT_EQ(messages_.Shown()[0].Buttons, MessageButtons::YesNo);
    // The limit is gone, so both lists are written and closing goes ahead with no answer queued.
    EXPECT_TRUE(lists_->QueryUnload());
    EXPECT_EQ(ReadBack(ListFile(Video, "V.PLST")), "/v/1.avi\r\n");
    EXPECT_EQ(ReadBack(ListFile(Music, "M.PLST")), "/m/1.mp3\r\n");
}

TEST_F(PlayListsTest, NewListNamesAreCheckedInTheDialog)
{
    Put(Music, "Rock.PLST", "/m/r.mp3\r\n");
    lists_->LoadPlayListNames(Music);
    // Refused, each with a message and the dialog open: blank, blanks only,
    // an existing list, and names that are no single file name.
    names_ = {QString(),      QString("   "), QString("Rock"),     QString("../x"),
              QString("a/b"), QString(".."),  QString("  Party  ")};
    // Seven names are queued for one showing: six are refused with a message each and the seventh
    // is accepted.
    lists_->AddListBtn_Click(Music);
    EXPECT_EQ(dialogs_, 1);
    EXPECT_EQ(messages_.Texts().size(), 6);
    EXPECT_EQ(messages_.Texts()[0],
              "You must Enter the Name for the New Play List of Music or Multimedia Files");
    EXPECT_EQ(messages_.Texts()[2], "A Play List with this Name already Exists - Rock");
    // The blanks around the name are kept. The new name goes to the end and is not sorted in, as
    // "Party" would come before "Rock" in either case.
    EXPECT_EQ(Pair(Music).Names, (QStringList{"Rock", "  Party  "}));
    EXPECT_EQ(Pair(Music).NamesIndex, 1);
    EXPECT_TRUE(Pair(Music).Entries.isEmpty());
    // A new list counts as modified while still empty, and it is this flag that makes the next
    // save create its file.
    EXPECT_TRUE(Modified(Music));
    lists_->SaveModifiedPlayLists();
    EXPECT_EQ(ReadBack(ListFile(Music, "  Party  .PLST")), "");
    EXPECT_EQ(ReadBack(ListFile(Music, "Rock.PLST")), "/m/r.mp3\r\n");
    // Two files, Rock and the new one: the empty text read back above came from a real empty file,
    // and no refused name left one behind.
    EXPECT_EQ(QDir(ListFile(Music, "")).entryList(QDir::Files).size(), 2);
    // From inside MusicPlayList, "../x" would have landed here in the program folder.
    EXPECT_FALSE(QFile::exists(QDir(program_.path()).filePath("x.PLST")));

    // Cancel makes nothing.
    names_ = {std::nullopt};
    lists_->AddListBtn_Click(Music);
    EXPECT_TRUE(State().NewPlayListCancelled);
    EXPECT_EQ(Pair(Music).Names.size(), 2);

    // Each showing starts with no answer; Cancel after typing gives none.
    SetPlayNew1 dialog;
    // The Cancel above left the flag true, so it is the construction of the dialog that clears it.
    EXPECT_FALSE(State().NewPlayListCancelled);
    dialog.Text1->setText("Typed");
    dialog.CancelBtn_Click();
    EXPECT_TRUE(State().NewPlayListName.isEmpty());
    EXPECT_TRUE(State().NewPlayListCancelled);
}

TEST_F(PlayListsTest, AddingTheCurrentFileTakesEachKindsTypes)
{
    Put(Video, "V.PLST", "");
    Put(Music, "M.PLST", "");
    lists_->LoadPlayListNames(Video);
    lists_->LoadPlayListNames(Music);
    // Upper and lower case are alike (b.MPEG, w.WAV). The second a.avi is added again, as
    // duplicates are allowed. In "/m.mp3/noext" the dot belongs to the folder, so the file has no
    // type and is refused.
    const struct
    {
        int Kind;
        const char* File;
        bool Added;
    } cases[] = {
        {Video, "/c/talk.wmv", false},  {Video, "/c/a.avi", true},  {Video, "/c/b.MPEG", true},
        {Video, "/c/c.mp2", true},      {Video, "/c/d.asx", true},  {Video, "/c/e.mp3", false},
        {Video, "/c/f.qt", false},      {Video, "/c/a.avi", true},  {Music, "/m/mix.m3u", true},
        {Music, "/m/w.WAV", true},      {Music, "/m/s.mid", true},  {Music, "/m/r.rmi", true},
        {Music, "/m/x.aiff", false},    {Music, "/m/y.avi", false}, {Music, "   ", false},
        {Music, "/m.mp3/noext", false},
    };
    for (const auto& c : cases) {
        const qsizetype before = Pair(c.Kind).Entries.size();
        AddCurrent(c.Kind, c.File);
        EXPECT_EQ(Pair(c.Kind).Entries.size(), before + (c.Added ? 1 : 0)) << c.File;
    }
    EXPECT_EQ(Pair(Video).Entries.count("/c/a.avi"), 2);

    // A path that would split its line is refused with a message.
    messages_.Clear();
    AddCurrent(Video, "/c/two\nlines.avi");
    EXPECT_EQ(messages_.Texts().size(), 1);
    EXPECT_FALSE(Pair(Video).Entries.contains("/c/two\nlines.avi"));
}

TEST_F(PlayListsTest, TheOpenDialogAddsAnyFileAndKeepsItsFolder)
{
    Put(Video, "V.PLST", "");
    lists_->LoadPlayListNames(Video);
    // The answers are used in order, one for each OpenBtn_Click: first a cancel, then the two
    // files.
    files_.Cancel().Choose("/d/Sound/song.mp3").Choose("/d/Sound/other.txt");
    lists_->OpenBtn_Click(Video);
    EXPECT_TRUE(Pair(Video).Entries.isEmpty());
    EXPECT_FALSE(Modified(Video));
    EXPECT_EQ(lists_->LastVideoFolder, program_.path());
    lists_->OpenBtn_Click(Video);
    lists_->OpenBtn_Click(Video);
    // Unlike adding the current file, the dialog does not check the type: an mp3 and a txt both
    // enter the video list.
    EXPECT_EQ(Pair(Video).Entries, (QStringList{"/d/Sound/song.mp3", "/d/Sound/other.txt"}));
    EXPECT_TRUE(Modified(Video));

    const QList<OpenFileRequest>& asked = files_.OpenRequests();
    ASSERT_EQ(asked.size(), 3);
    EXPECT_EQ(asked[0].Title, "Open Video File for Video Play List");
    EXPECT_EQ(asked[0].Folder, program_.path());
    EXPECT_EQ(asked[0].DefaultSuffix, "MPG");
    ASSERT_EQ(asked[0].Filters.size(), 5);
    EXPECT_EQ(asked[0].Filters[2].Patterns, (QStringList{"*.MPG", "*.MPEG", "*.MP2"}));
    EXPECT_EQ(asked[0].Filters[4].Name, "All Video Files");
    // The first file was chosen in the second request, so the third is the first that can start in
    // its folder.
    EXPECT_EQ(asked[2].Folder, "/d/Sound");

    Put(Music, "M.PLST", "");
    lists_->LoadPlayListNames(Music);
    lists_->OpenBtn_Click(Music);
    EXPECT_EQ(files_.OpenRequests().last().Title, "Open Music or Wave File for Music Play List");
    EXPECT_EQ(files_.OpenRequests().last().DefaultSuffix, "MP3");
    EXPECT_EQ(files_.OpenRequests().last().Filters.last().Patterns,
              (QStringList{"*.WAV", "*.MID", "*.RMI", "*.MP3", "*.M3U"}));
}

TEST_F(PlayListsTest, FavouritesDropOnlyFromAnOpenChooser)
{
    Put(Video, "V.PLST", "");
    lists_->LoadPlayListNames(Video);
    const std::unique_ptr<QMimeData> one(MakeFavoriteEntryDrag("/V/clip.asf"));
    const std::unique_ptr<QMimeData> whole(
        MakeFavoriteListDrag({"/p/a.jpg", "/v/one.avi", "/p/b.png", "/v/two.AVI", "/p/c.gif"}));

    // The chooser is tested at two points: reading the drag gives nothing, and a drop built by
    // hand is ignored as well.
    State().FavoriteChooserOpen = false;
    EXPECT_FALSE(ReadFavoriteDrop(one.get()));
    lists_->List_DragDrop(Video, {FavoriteDragKind::Entry, {"/V/clip.asf"}});
    EXPECT_TRUE(Pair(Video).Entries.isEmpty());

    State().FavoriteChooserOpen = true;
    for (const QMimeData* data : {one.get(), whole.get()}) {
        const std::optional<FavoriteDrop> drop = ReadFavoriteDrop(data);
        ASSERT_TRUE(drop);
        lists_->List_DragDrop(Video, *drop);
    }
    // The single entry comes first. Of the five files in the whole list the two videos follow in
    // their own order, with .AVI accepted like .avi.
    EXPECT_EQ(Pair(Video).Entries, (QStringList{"/V/clip.asf", "/v/one.avi", "/v/two.AVI"}));
    EXPECT_TRUE(Modified(Video));

    // A whole list with nothing of the kind changes nothing.
    lists_->SaveModifiedPlayLists();
    lists_->List_DragDrop(Video, {FavoriteDragKind::WholeList, {"/p/a.jpg"}});
    EXPECT_FALSE(Modified(Video));
}

TEST_F(PlayListsTest, DeletingAListSelectsItsNeighbour)
{
    // After a deletion the selection goes to the row above, or stays at 0 for the first row:
    // deleting row 2 of 4 selects 1 (L1), deleting row 0 selects 0 (now L1). An emptied list gives
    // -1, and No leaves everything as it was.
    const struct
    {
        int Count;
        int Row;
        MessageAnswer Answer;
        QStringList NamesLeft;
        int Selected;
    } cases[] = {
        {4, 2, MessageAnswer::Yes, {"L0", "L1", "L3"}, 1},
        {4, 0, MessageAnswer::Yes, {"L1", "L2", "L3"}, 0},
        {1, 0, MessageAnswer::Yes, {}, -1},
        {2, 1, MessageAnswer::No, {"L0", "L1"}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Row);
        QDir(ListFile(Music, "")).removeRecursively();
        QDir(program_.path()).mkpath("MusicPlayList");
        Pair(Music) = PlayListPair();
        for (int i = 0; i < c.Count; ++i)
            Put(Music, QString("L%1.PLST").arg(i), QString("/m/%1.mp3\r\n").arg(i).toUtf8());
        lists_->LoadPlayListNames(Music);
        // A click on the names makes the delete button act on the whole list, which it asks about
        // first.
        Click(Music, 0, c.Row);
        messages_.Clear();
        messages_.Answer(c.Answer);
        lists_->DeleteBtn_Click(Music);
        EXPECT_EQ(messages_.Texts(),
                  QStringList{QString("Do you want to Delete - L%1").arg(c.Row)});
        EXPECT_EQ(Pair(Music).Names, c.NamesLeft);
        EXPECT_EQ(Pair(Music).NamesIndex, c.Selected);
        EXPECT_EQ(QFile::exists(ListFile(Music, QString("L%1.PLST").arg(c.Row))),
                  c.Answer == MessageAnswer::No);
        if (c.Selected >= 0) {
            const QString open = c.NamesLeft[c.Selected];
            // File Ln holds the one entry /m/n.mp3, so "L1" must show "/m/1.mp3". This proves that
            // the neighbour was opened and not merely selected.
            EXPECT_EQ(Pair(Music).Entries, QStringList{"/m/" + open.mid(1) + ".mp3"});
        } else {
            EXPECT_TRUE(Pair(Music).Entries.isEmpty());
            EXPECT_TRUE(Pair(Music).CurrentPath.isEmpty());
            EXPECT_FALSE(lists_->ListOpen(Music));
        }
        EXPECT_FALSE(State().PlayListEditing);
        EXPECT_FALSE(player2_.AutoStart());
    }
}

TEST_F(PlayListsTest, AListNotYetWrittenIsDeletedAndOneThatCannotBeStays)
{
    Put(Video, "Keep.PLST", "");
    lists_->LoadPlayListNames(Video);
    names_ = {QString("Fresh")};
    lists_->AddListBtn_Click(Video);
    // The new list now has an unsaved entry but no file yet, so deleting it must succeed without
    // one.
    AddCurrent(Video, "/v/a.avi");
    messages_.Answer(MessageAnswer::Yes);
    lists_->DeleteBtn_Click(Video);
    EXPECT_EQ(Pair(Video).Names, QStringList{"Keep"});
    EXPECT_FALSE(Modified(Video));
    // Deleting also cleared the modified flag. Were it still set, this save would write the
    // deleted list back to disk.
    lists_->SaveModifiedPlayLists();
    EXPECT_FALSE(QFile::exists(ListFile(Video, "Fresh.PLST")));

    // A folder in the list's place cannot be removed: reported, kept.
    ASSERT_TRUE(QFile::remove(ListFile(Video, "Keep.PLST")));
    // The inner folder keeps the outer one from being empty, so even a removal that takes empty
    // folders fails.
    QDir(ListFile(Video, "")).mkpath("Keep.PLST/inside");
    messages_.Clear();
    messages_.Answer(MessageAnswer::Yes);
    lists_->DeleteBtn_Click(Video);
    // The first message is the question, the second the error.
    ASSERT_EQ(messages_.Texts().size(), 2);
    EXPECT_TRUE(messages_.Texts()[1].startsWith("Error Deleting Play List - "));
    EXPECT_EQ(Pair(Video).Names, QStringList{"Keep"});
}

TEST_F(PlayListsTest, DeletingAnEntryWritesAtOnceAndHandsOnItsNeighbour)
{
    Put(Video, "V.PLST", "/v/0.avi\r\n/v/1.avi\r\n/v/2.avi\r\n");
    lists_->LoadPlayListNames(Video);
    Click(Video, 1, 0);
    log_.clear();
    lists_->DeleteBtn_Click(Video); // entries clicked last: no question
    EXPECT_EQ(messages_.Texts(), QStringList{});
    EXPECT_EQ(Pair(Video).Entries, (QStringList{"/v/1.avi", "/v/2.avi"}));
    EXPECT_EQ(Pair(Video).EntriesIndex, 0);
    // The entry that moved up into row 0 is handed to the player but not started: one put and no
    // play.
    EXPECT_EQ(log_, QStringList{"video.put /v/1.avi"});
    // No save was called, so the deletion itself wrote the file.
    EXPECT_EQ(ReadBack(ListFile(Video, "V.PLST")), "/v/1.avi\r\n/v/2.avi\r\n");

    // Deleting the last row has no follower to take its place, so the selection moves up from 1 to
    // 0. The next delete needs no new click and empties the list, giving -1.
    Click(Video, 1, 1);
    lists_->DeleteBtn_Click(Video);
    EXPECT_EQ(Pair(Video).EntriesIndex, 0);
    lists_->DeleteBtn_Click(Video);
    EXPECT_EQ(Pair(Video).EntriesIndex, -1);
    EXPECT_EQ(ReadBack(ListFile(Video, "V.PLST")), "");
    EXPECT_FALSE(State().PlayListEditing);
}

TEST_F(PlayListsTest, UpAndDownMoveTheSelectedEntry)
{
    // A move swaps the entry with its neighbour and the selection follows it: row 3 up gives 0 1 3
    // 2 4 with row 2 selected. At either end, or with nothing selected, the order, the flag and
    // the player stay untouched.
    const struct
    {
        int Kind;
        int Row;
        int Step; // -1 up, +1 down
        QStringList Order;
        int Selected;
        bool Moved;
    } cases[] = {
        {Video, 3, -1, {"0", "1", "3", "2", "4"}, 2, true},
        {Video, 0, -1, {"0", "1", "2", "3", "4"}, 0, false},
        {Music, 4, 1, {"0", "1", "2", "3", "4"}, 4, false},
        {Music, 1, 1, {"0", "2", "1", "3", "4"}, 2, true},
        {Music, -1, 1, {"0", "1", "2", "3", "4"}, -1, false},
    };
    for (const auto& c : cases) {
        // The product tells the five cases apart: -3, 0, 4, 1 and -1.
        SCOPED_TRACE(c.Row * c.Step);
        Pair(c.Kind) = PlayListPair();
        State().VideoPlayListModified = State().MusicPlayListModified = false;
        QDir(ListFile(c.Kind, "")).removeRecursively();
        QDir(program_.path()).mkpath(c.Kind == Video ? "VideoPlayList" : "MusicPlayList");
        // Opening a list does not check file types, so bare digits can serve as entries and keep
        // the order easy to read.
        Put(c.Kind, "L.PLST", "0\r\n1\r\n2\r\n3\r\n4\r\n");
        lists_->LoadPlayListNames(c.Kind);
        // Set directly and not by Click, which allows -1 and runs no click handler.
        Pair(c.Kind).EntriesIndex = c.Row;
        // Turned on after the load so the last check can tell the kinds apart: a music command
        // switches it off even when nothing moves, a video command leaves it on.
        player2_.SetAutoStart(true);
        log_.clear();
        if (c.Step < 0)
            lists_->UpBtn_Click(c.Kind);
        else
            lists_->DownBtn_Click(c.Kind);
        EXPECT_EQ(Pair(c.Kind).Entries, c.Order);
        EXPECT_EQ(Pair(c.Kind).EntriesIndex, c.Selected);
        EXPECT_EQ(Modified(c.Kind), c.Moved);
        const QString player = c.Kind == Video ? "video" : "music";
        EXPECT_EQ(log_,
                  c.Moved ? QStringList{player + ".put " + c.Order[c.Selected]} : QStringList{});
        EXPECT_FALSE(State().PlayListEditing);
        EXPECT_EQ(player2_.AutoStart(), c.Kind == Video);
    }
    // Play still works after a music move.
    log_.clear();
    // The music cases left automatic starting off, so Play must start the player itself.
    media_->PlayBtn_Click(1);
    EXPECT_TRUE(log_.contains("music.play"));
}

TEST_F(PlayListsTest, DoubleClicksReopenAListAndPlayAnEntry)
{
    Put(Video, "V.PLST", "/v/a.avi\r\n");
    lists_->LoadPlayListNames(Video);
    // Changed on disk after the list was opened, so the new entry can appear only if the double
    // click reads the file again.
    Put(Video, "V.PLST", "/v/changed.avi\r\n");
    // Makes the entries the list clicked last, so that the 0 expected below is a real change.
    Click(Video, 1, 0);
    lists_->List_DblClick(Video, 0);
    EXPECT_EQ(Pair(Video).Entries, QStringList{"/v/changed.avi"});
    EXPECT_EQ(Pair(Video).LastListClicked, 0);

    Click(Video, 1, 0);
    log_.clear();
    State().ActivePlayerIndex = "0";
    lists_->List_DblClick(Video, 1);
    // The file has to reach the player before play is called.
    EXPECT_EQ(log_.first(), "video.put /v/changed.avi");
    EXPECT_TRUE(log_.contains("video.play"));
    EXPECT_EQ(Pair(Video).LastListClicked, 1);

    // Nothing selected: nothing plays.
    Pair(Video).EntriesIndex = -1;
    log_.clear();
    lists_->List_DblClick(Video, 1);
    EXPECT_EQ(log_, QStringList{});
}

} // namespace
