// Playing through a list of several entries on players that keep a play
// state: which entry a double-click, Play, a click and the end of a file
// hand on, and how entries that cannot be played are passed over.

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <deque>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

#include "fakes/FakeMainWindow.h"
#include "fakes/FakeMediaPlayer.h"
#include "media/MediaFakes.h"
#include "media/MediaProcedures.h"
#include "media/PlayLists.h"
#include "shared/SharedState.h"

namespace {

// Runs MediaProcedures and PlayLists together on two fake players and checks which entry of a list
// ends up playing. Clicks enter through the list handlers, while the players report state changes
// and stream ends through callbacks into MediaProcedures. Steps put off for the event loop wait in
// the window's queue until Settle runs them, so most checks follow a Settle. Every test goes
// through both kinds in one fixture, so players, log and queue carry over from one round to the
// next.
constexpr int Video = PlayLists::VideoKind;
constexpr int Music = PlayLists::MusicKind;

// The members are public because the case table further down calls them through a
// PlayListPlayingTest reference, which protected access would refuse from a test's derived class.
class PlayListPlayingTest : public ::testing::Test
{
public:
    void SetUp() override
    {
        ASSERT_TRUE(program_.isValid());
        // This must be set before a list is loaded, and to the same folder OpenList writes under.
        State().ProgramFolder = program_.path();
        MediaHooks hooks;
        // The two objects need each other: lists_ is built on media_, yet media_ calls back into
        // lists_. The lambda looks at lists_ only when called, so the hook must not fire before
        // lists_ is made below.
        hooks.OpenSelectedPlayList = [this](int kind) { lists_->OpenSelectedPlayList(kind); };
        window_.HoldLater = true;
        media_ = std::make_unique<MediaProcedures>(player1_, player2_, cd_, std::move(hooks));
        lists_ = std::make_unique<PlayLists>(*media_, player1_, player2_, PlayListHooks{});
        // The callbacks use media_, so they are connected only once it exists.
        player1_.OnPlayStateChange = [this](int old, int now) {
            media_->MediaPlayer1_PlayStateChange(old, now);
        };
        player2_.OnPlayStateChange = [this](int old, int now) {
            media_->MediaPlayer2_PlayStateChange(old, now);
        };
        player1_.OnEndOfStream = [this] { media_->MediaPlayer1_EndOfStream(); };
        player2_.OnEndOfStream = [this] { media_->MediaPlayer2_EndOfStream(); };
    }

    // Opens a list of entries with "Play Entire Play List" ticked.
    void OpenList(int kind, const QStringList& entries)
    {
        const char* folder = kind == Video ? "VideoPlayList" : "MusicPlayList";
        QDir(program_.path()).mkpath(folder);
        QFile out(QDir(program_.path()).filePath(QString(folder) + "/Trip.PLST"));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        for (const QString& entry : entries)
            out.write(entry.toUtf8() + "\r\n");
        // Closing flushes the buffered lines; without it the load below could read a short file.
        out.close();
        lists_->LoadPlayListNames(kind);
        // Trip is the only list in its folder, and loading the names is expected to bring in its
        // entries too. A failure here returns from OpenList only, not from the test.
        ASSERT_EQ(Pair(kind).Entries, entries);
        (kind == Video ? media_->Video.CHKVIDEOPLAYLIST : media_->Music.CHKMUSICPLAYLIST).Ticked =
            true;
        State().ActivePlayerIndex = kind == Video ? "0" : "1";
    }
    PlayListPair& Pair(int kind)
    {
        return kind == Video ? media_->Video.Lists : media_->Music.Lists;
    }
    FakeMediaPlayer& Player(int kind) { return kind == Video ? player1_ : player2_; }
    // A click on an entry, as the user makes it.
    void Click(int kind, int row)
    {
        // The handler is not told the row, so the selection must be in place before it is called.
        Pair(kind).EntriesIndex = row;
        kind == Video ? media_->List4_Click(1) : media_->List5_Click(1);
    }
    void DoubleClick(int kind, int row)
    {
        // A double-click arrives after an ordinary click on the same row, so the player is handed
        // the file twice.
        Click(kind, row);
        lists_->List_DblClick(kind, 1);
    }
    // Runs the steps left for the event loop, and those they leave.
    void Settle()
    {
        // A step may queue another, so the loop runs until none is left. The bound of 100 turns an
        // endless chain, such as a list going round and round, into a failed check below instead
        // of a hang.
        for (int guard = 0; !later_.empty() && guard < 100; ++guard) {
            // The step leaves the queue before it runs, so while it runs the queue holds only what
            // is still to come.
            const std::function<void()> step = std::move(later_.front());
            later_.pop_front();
            step();
        }
        EXPECT_TRUE(later_.empty());
    }
    // The entry playing, or "" when the player is not playing.
    QString Playing(int kind)
    {
        // The state has to be asked first, because a player that could not open a file still gives
        // that file's name.
        return Player(kind).PlayState() == FakeMediaPlayer::Playing ? Player(kind).MediaFileName()
                                                                    : QString();
    }

    // The order of these members matters: later_ refers into window_, the players and cd_ take
    // log_ when they are made, and lists_ and media_ must go before the players they were given.
    QTemporaryDir program_;
    FakeMainWindow window_;
    std::deque<std::function<void()>>& later_ = window_.Pending;
    QStringList log_;
    FakeMediaPlayer player1_{"video", log_};
    FakeMediaPlayer player2_{"music", log_};
    RecordingCD cd_{log_};
    std::unique_ptr<MediaProcedures> media_;
    std::unique_ptr<PlayLists> lists_;
};

// Rows count from 0, so row 3 is "/l/4.avi".
const QStringList kFive = {"/l/1.avi", "/l/2.avi", "/l/3.avi", "/l/4.avi", "/l/5.avi"};

TEST_F(PlayListPlayingTest, ADoubleClickPlaysThatEntryAndTheListGoesOnFromIt)
{
    for (int kind : {Video, Music}) {
        SCOPED_TRACE(kind);
        OpenList(kind, kFive);
        log_.clear();
        DoubleClick(kind, 3);
        Settle();
        EXPECT_EQ(Playing(kind), "/l/4.avi");
        // Playing starts at the entry itself; the top of the list must not be touched on the way.
        EXPECT_EQ(log_.filter("/l/1.avi"), QStringList{});
        EXPECT_EQ(Pair(kind).EntriesIndex, 3);

        // The end of the file in row 3 must move both the player and the selection to row 4.
        Player(kind).End();
        Settle();
        EXPECT_EQ(Playing(kind), "/l/5.avi");
        EXPECT_EQ(Pair(kind).EntriesIndex, 4);

        // Double-clicking the first entry puts it only as the click and the
        // double-click do.
        log_.clear();
        DoubleClick(kind, 0);
        Settle();
        EXPECT_EQ(Playing(kind), "/l/1.avi");
        // One put comes from the click and one from the double-click. The two counts together also
        // show that no other entry was put in between.
        EXPECT_EQ(log_.filter(".put ").size(), 2);
        EXPECT_EQ(log_.filter(".put ").filter("/l/1.avi").size(), 2);
    }
}

// The caption names the entry double-clicked before its player takes it
// again, which on the real back end holds the window a moment.
TEST_F(PlayListPlayingTest, ADoubleClickNamesTheEntryBeforeThePlayerTakesIt)
{
    // Captions go into the same log as the player's commands, so their positions show which came
    // first.
    window_.OnSetCaption = [this](const QString& caption) { log_.append("caption " + caption); };
    for (int kind : {Video, Music}) {
        SCOPED_TRACE(kind);
        OpenList(kind, kFive);
        // The click is made before the log is cleared, so the put found below can only be the
        // double-click's own.
        Click(kind, 2);
        log_.clear();
        lists_->List_DblClick(kind, 1);
        const QString put = (kind == Video ? "video" : "music") + QStringLiteral(".put /l/3.avi");
        const qsizetype named = log_.indexOf("caption Lumivex 2.0 - /l/3.avi");
        ASSERT_GE(named, 0) << log_.join(" | ").toStdString();
        // A missing put gives the index -1, which fails here as well, since named is at least 0.
        EXPECT_LT(named, log_.indexOf(put)) << log_.join(" | ").toStdString();
        EXPECT_EQ(window_.Caption(), "Lumivex 2.0 - /l/3.avi");
    }
}

TEST_F(PlayListPlayingTest, AClickOnAnEntryThatCannotPlayOnlySelectsIt)
{
    // Whatever state the player is in when the entry is clicked, and however
    // often it is clicked.
    const struct
    {
        const char* name;
        std::function<void(FakeMediaPlayer&)> before;
    } states[] = {
        {"playing", [](FakeMediaPlayer&) {}},
        {"paused", [](FakeMediaPlayer& p) { p.PauseMedia(); }},
        {"stopped", [](FakeMediaPlayer& p) { p.StopMedia(); }},
        {"ended", [](FakeMediaPlayer& p) { p.End(); }},
        {"failed", [](FakeMediaPlayer& p) { p.SetMediaFileName("/gone/x.avi"); }},
    };
    for (int kind : {Video, Music}) {
        for (const auto& state : states) {
            SCOPED_TRACE(std::string(state.name) + (kind == Video ? " video" : " music"));
            OpenList(kind, kFive);
            // Set after each OpenList and cleared at the end of the round, so that every list is
            // opened with all files playable.
            Player(kind).Unplayable = {"/gone/x.avi", "/l/3.avi"};
            DoubleClick(kind, 0);
            Settle();
            ASSERT_EQ(Playing(kind), "/l/1.avi");
            // The end of the list stops it, so an end moves nothing on.
            (kind == Video ? media_->Video.CHKVIDEOPLAYLIST : media_->Music.CHKMUSICPLAYLIST)
                .Ticked = state.name != std::string("ended");
            state.before(Player(kind));
            (kind == Video ? media_->Video.CHKVIDEOPLAYLIST : media_->Music.CHKMUSICPLAYLIST)
                .Ticked = true;
            Settle();
            // Starting the first entry logged a play of its own, which must not count against the
            // clicks.
            log_.clear();
            for (int click = 0; click < 4; ++click) {
                Click(kind, 2);
                Settle();
                EXPECT_EQ(Pair(kind).EntriesIndex, 2);
                // The player does take the file, but stays closed: the click selects and puts the
                // entry without trying to play it.
                EXPECT_EQ(Player(kind).MediaFileName(), "/l/3.avi");
                EXPECT_EQ(Player(kind).PlayState(), FakeMediaPlayer::Closed);
            }
            EXPECT_EQ(log_.filter(".play"), QStringList{}) << log_.join('\n').toStdString();
            Player(kind).Unplayable.clear();
        }
    }
}

TEST_F(PlayListPlayingTest, PlayADoubleClickOrAnEndPassOverEntriesThatCannotPlay)
{
    const struct
    {
        const char* name;
        QStringList unplayable;
        std::function<void(PlayListPlayingTest&, int kind)> act;
        QString playing; // "" when nothing plays
        int selected;    // -1: not checked
    } cases[] = {
        {"Play on a first entry that cannot play",
         {"/l/1.avi"},
         [](PlayListPlayingTest& t, int kind) {
             // Row 0 cannot play, so Play must move on to row 1, "/l/2.avi".
             t.Click(kind, 0);
             t.media_->PlayBtn_Click(kind);
         },
         "/l/2.avi",
         1},
        {"a double-click on one that cannot play",
         {"/l/3.avi"},
         [](PlayListPlayingTest& t, int kind) { t.DoubleClick(kind, 2); },
         "/l/4.avi",
         3},
        {"the end of the entry before two that cannot play",
         {"/l/2.avi", "/l/3.avi"},
         [](PlayListPlayingTest& t, int kind) {
             t.DoubleClick(kind, 0);
             // The first entry must really be playing before its file ends. Rows 1 and 2 are then
             // passed over in one go, leaving row 3.
             t.Settle();
             t.Player(kind).End();
         },
         "/l/4.avi",
         3},
        {"a list none of whose entries can play stops", kFive,
         [](PlayListPlayingTest& t, int kind) { t.DoubleClick(kind, 1); }, "", -2},
    };
    for (int kind : {Video, Music}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (kind == Video ? " (video)" : " (music)"));
            OpenList(kind, kFive);
            Player(kind).Unplayable = QSet<QString>(c.unplayable.begin(), c.unplayable.end());
            c.act(*this, kind);
            // With all five entries unplayable, Settle also checks that the passing over comes to
            // a stop, as its queue must run empty.
            Settle();
            EXPECT_EQ(Playing(kind), c.playing);
            // Any negative value skips the check of the selected row.
            if (c.selected >= 0) {
                EXPECT_EQ(Pair(kind).EntriesIndex, c.selected);
            }
            Player(kind).Unplayable.clear();
        }
    }
}

} // namespace
