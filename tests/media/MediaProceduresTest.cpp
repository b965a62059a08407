// The player procedures against doubles of the players, the CD drive and
// the main window: one log records the steps in the order they ran.

#include <gtest/gtest.h>

#include "fakes/FakeMainWindow.h"
#include "media/MediaFakes.h"
#include "shared/SharedState.h"

namespace {

class MediaProceduresTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        MediaHooks hooks;
        hooks.ToolState = [this](const QString& id) { return tools_.value(id); };
        hooks.SetToolState = [this](const QString& id, int state) {
            // Code sets tool states only under the guard.
            EXPECT_NE(State().ToolStateUpdating, 0) << id.toStdString();
            tools_[id] = state;
        };
        hooks.SetToolCaption = [this](const QString& id, const QString& caption) {
            captions_[id] = caption;
        };
        mainWindow_.OnSelectTab = [this](int tab) {
            // As the tab switch does.
            State().ActivePlayerIndex = tab == 4 ? QStringLiteral("1") : QStringLiteral("0");
            log_.append(QStringLiteral("tab %1").arg(tab));
        };
        hooks.WindowSizeTwips = [this] { return window_; };
        hooks.GrowWindow = [this](int dw, int dh) {
            window_ += QSize(dw, dh);
            page_ += QSize(dw, dh);
            log_.append(QStringLiteral("grow %1 %2").arg(dw).arg(dh));
        };
        hooks.SetWindowTop = [this](int top) { log_.append(QStringLiteral("top %1").arg(top)); };
        hooks.VideoPageSizeTwips = [this] { return page_; };
        hooks.MusicPageSizeTwips = [this] { return page_; };
        hooks.OpenSelectedPlayList = [this](int kind) {
            log_.append(QStringLiteral("open list %1").arg(kind));
        };
        media_ = std::make_unique<MediaProcedures>(player1_, player2_, cd_, std::move(hooks));
        media_->PresetPlayers();
    }

    // The log from here on.
    QStringList Steps()
    {
        const QStringList steps = log_;
        log_.clear();
        return steps;
    }
    void GiveVideoList(const QStringList& entries)
    {
        PlayListPair& lists = media_->Video.Lists;
        lists.Names = {QStringLiteral("Clips")};
        lists.NamesIndex = 0;
        lists.Entries = entries;
    }
    void GiveMusicList(const QStringList& entries)
    {
        PlayListPair& lists = media_->Music.Lists;
        lists.Names = {QStringLiteral("Songs")};
        lists.NamesIndex = 0;
        lists.Entries = entries;
    }

    FakeMainWindow mainWindow_;
    QStringList log_;
    FakePlayer player1_{QStringLiteral("video"), log_};
    FakePlayer player2_{QStringLiteral("music"), log_};
    RecordingCD cd_{log_};
    QMap<QString, int> tools_;
    QMap<QString, QString> captions_;
    QSize window_{12000, 8000};
    QSize page_{11000, 5325};
    std::unique_ptr<MediaProcedures> media_;
};

TEST_F(MediaProceduresTest, IsVideoFileByExtension)
{
    for (const char* video : {"a.avi", "b.MPG", "list.m3u", "x.wma", "y.mp2", "http://h/p/v.asf"})
        EXPECT_TRUE(MediaProcedures::IsVideoFile(QString::fromLatin1(video))) << video;
    for (const char* other :
         {"a.mp3", "b.wav", "c.cda", "d.dat", "noext", "e.avi.jpg", "http://h.avi/", "f.abcdefghi"})
        EXPECT_FALSE(MediaProcedures::IsVideoFile(QString::fromLatin1(other))) << other;
}

TEST_F(MediaProceduresTest, RoutingByKindAndOptions)
{
    struct Case
    {
        const char* Path;
        bool AutoVideo;
        bool AutoMusic;
        QStringList Expected;
        const char* ActivePlayer;
    };
    const QList<Case> cases = {
        // A video: the Videos tab first, then the player gets and plays it.
        {"/v/a.avi", true, true, {"tab 3", "video.put /v/a.avi", "video.play"}, "0"},
        {"/v/list.M3U", true, false, {"tab 3", "video.put /v/list.M3U", "video.play"}, "0"},
        // Without auto-play the video player holds it, unplayed, tab unchanged.
        {"/v/b.wma", false, true, {"video.put /v/b.wma"}, "0"},
        // Sound: the CD stops first; the player plays before the tab changes.
        {"/m/a.mp3", true, true, {"StopCD", "music.put /m/a.mp3", "music.play", "tab 4"}, "1"},
        {"/m/a.mp3", true, false, {"StopCD", "music.put /m/a.mp3"}, "1"},
        {"/cd/Track03.cda",
         false,
         true,
         {"StopCD", "PlayCDTrack /cd/Track03.cda", "music.put /cd/Track03.cda", "music.play",
          "tab 4"},
         "1"},
        {"/cd/x.DAT",
         false,
         false,
         {"StopCD", "PlayCDTrack /cd/x.DAT", "music.put /cd/x.DAT"},
         "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Path);
        State().Options.AutoPlayVideo = c.AutoVideo;
        State().Options.AutoPlayMusic = c.AutoMusic;
        State().ActivePlayerIndex = QStringLiteral("0");
        Steps();
        media_->LoadMediaFile(QString::fromLatin1(c.Path));
        EXPECT_EQ(Steps(), c.Expected);
        EXPECT_EQ(State().ActivePlayerIndex, QString::fromLatin1(c.ActivePlayer));
        EXPECT_TRUE(player1_.AutoStart()); // the preset survives a route
    }
}

TEST_F(MediaProceduresTest, RoutedVideoEntersSingleFileModeOnce)
{
    State().Options.AutoPlayVideo = true;
    ASSERT_FALSE(State().VideoListMinimized);
    for (int i = 0; i < 2; ++i) {
        media_->LoadMediaFile(QStringLiteral("/v/a.avi"));
        EXPECT_TRUE(State().VideoListMinimized);
        EXPECT_TRUE(State().PlayListOff);
        EXPECT_EQ(captions_.value(QStringLiteral("ID_ListToggle")),
                  QStringLiteral("Use Play List"));
        EXPECT_FALSE(State().VideoPanelResizing);
    }
    // A routed video, even with the list mode on, plays itself.
    GiveVideoList({QStringLiteral("/v/first.avi")});
    media_->Video.CHKVIDEOPLAYLIST.Ticked = true;
    Steps();
    media_->LoadMediaFile(QStringLiteral("/v/b.avi"));
    EXPECT_EQ(player1_.MediaFileName(), QStringLiteral("/v/b.avi"));
    EXPECT_FALSE(Steps().contains(QStringLiteral("video.put /v/first.avi")));
}

TEST_F(MediaProceduresTest, RoutedVideoPlaysTheVideoPlayerWhenItsTabAlreadyShows)
{
    State().Options.AutoPlayVideo = true;
    State().ActivePlayerIndex = QStringLiteral("1"); // after a music route
    media_->LoadMediaFile(QStringLiteral("/v/a.avi"));
    EXPECT_EQ(State().ActivePlayerIndex, QStringLiteral("0"));
    EXPECT_TRUE(Steps().contains(QStringLiteral("video.play")));
}

// The CD test reads the routed path, not what routing left in CurrentFileExt.
TEST_F(MediaProceduresTest, CdTestReadsTheRoutedPath)
{
    State().CurrentFileExt = QStringLiteral("CDA");
    media_->LoadMediaFile(QStringLiteral("http://example.org/song.mp3"));
    EXPECT_FALSE(Steps().join(QLatin1Char('|')).contains(QStringLiteral("PlayCDTrack")));
}

TEST_F(MediaProceduresTest, PlayPauseStopWithTheCd)
{
    struct Case
    {
        const char* Name;
        std::function<void(MediaProcedures&)> Run;
        bool CdPlaying;
        QStringList Expected;
    };
    const QList<Case> cases = {
        {"pause music stops the CD",
         [](MediaProcedures& m) { m.PauseBtn_Click(1); },
         true,
         {"music.pause", "StopCD"}},
        {"pause music, no CD",
         [](MediaProcedures& m) { m.PauseBtn_Click(1); },
         false,
         {"music.pause"}},
        {"stop music stops the CD first",
         [](MediaProcedures& m) { m.StopBtn_Click(1); },
         true,
         {"StopCD", "music.stop"}},
        {"pause video leaves the CD",
         [](MediaProcedures& m) { m.PauseBtn_Click(0); },
         true,
         {"video.pause"}},
        {"stop video", [](MediaProcedures& m) { m.StopBtn_Click(0); }, true, {"video.stop"}},
        {"other index",
         [](MediaProcedures& m) {
             m.PlayBtn_Click(2);
             m.PauseBtn_Click(-1);
             m.StopBtn_Click(7);
         },
         true,
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        cd_.SetPlaying(c.CdPlaying);
        player2_.SetAutoStart(false);
        Steps();
        c.Run(*media_);
        EXPECT_EQ(Steps(), c.Expected);
    }
    // Pause and stop of the music player leave it starting new files.
    EXPECT_FALSE(player2_.AutoStart());
    media_->StopBtn_Click(1);
    EXPECT_TRUE(player2_.AutoStart());
}

TEST_F(MediaProceduresTest, PlayShowsTheFileAndDisplayPanel)
{
    player2_.SetMediaFileName(QStringLiteral("/m/song.mp3"));
    media_->PlayBtn_Click(1);
    EXPECT_EQ(mainWindow_.Caption(), QStringLiteral("Lumivex 2.0 - /m/song.mp3"));
    EXPECT_TRUE(media_->Music.MusicLabel1.Visible);
    EXPECT_EQ(media_->Music.MusicLabelText, QStringLiteral("/m/song.mp3"));
    EXPECT_TRUE(player2_.AutoStart());

    player1_.SetMediaFileName(QStringLiteral("/v/clip.avi"));
    media_->PlayBtn_Click(0);
    EXPECT_EQ(mainWindow_.Caption(), QStringLiteral("Lumivex 2.0 - /v/clip.avi"));
    EXPECT_TRUE(player1_.Parts.value(QStringLiteral("DisplayPanel")));

    State().PlayListEditing = true;
    Steps();
    media_->PlayBtn_Click(0);
    media_->PlayBtn_Click(1);
    EXPECT_TRUE(Steps().isEmpty());
}

TEST_F(MediaProceduresTest, PlayStartsTheListAtItsFirstEntry)
{
    GiveVideoList({QStringLiteral("/v/1.avi"), QStringLiteral("/v/2.avi")});
    player1_.SetMediaFileName(QStringLiteral("/v/other.avi"));
    media_->Video.CHKVIDEOPLAYLIST.Ticked = true;
    Steps();
    media_->PlayBtn_Click(0);
    EXPECT_EQ(Steps(), (QStringList{"video.put /v/1.avi", "video.play"}));
    EXPECT_EQ(media_->Video.Lists.EntriesToolTip, QStringLiteral("/v/1.avi"));

    // Being played through: Play plays what the player holds.
    State().VideoListIndex = 1;
    player1_.SetMediaFileName(QStringLiteral("/v/2.avi"));
    Steps();
    media_->PlayBtn_Click(0);
    EXPECT_EQ(Steps(), (QStringList{"video.play"}));

    // The box clear: no list start.
    State().VideoListIndex = 0;
    media_->Video.CHKVIDEOPLAYLIST.Ticked = false;
    Steps();
    media_->PlayBtn_Click(0);
    EXPECT_EQ(Steps(), (QStringList{"video.play"}));
}

TEST_F(MediaProceduresTest, MusicListStartsOnlyAfterAClickOnAMusicList)
{
    GiveMusicList({QStringLiteral("/m/1.mp3")});
    media_->Music.CHKMUSICPLAYLIST.Ticked = true;
    Steps();
    media_->PlayBtn_Click(1);
    EXPECT_EQ(Steps(), (QStringList{"music.play"}));

    media_->SelectName(MediaProcedures::MusicKind, 0);
    EXPECT_FALSE(media_->MusicListUnused);
    Steps();
    media_->PlayBtn_Click(1);
    EXPECT_EQ(Steps(), (QStringList{"music.put /m/1.mp3", "music.play"}));
}

TEST_F(MediaProceduresTest, MusicStripFollowsSoundAndTracker)
{
    struct Case
    {
        int Sound;
        int Tracker;
        bool Shown;
        int Top;
        int Height;
        int PlayerTop;
    };
    const Case cases[] = {
        {1, 0, true, 4300, 445, -3475},
        {1, 1, true, 4100, 735, -3200},
        {0, 1, true, 4100, 735, -3200},
        {0, 0, false, 4100, 735, -3200}, // hidden where it was
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Sound << c.Tracker);
        tools_[QStringLiteral("ID_Sound")] = c.Sound;
        tools_[QStringLiteral("ID_Tracker")] = c.Tracker;
        // As the toolbar runs them, one after the other.
        media_->ShowSoundControls();
        media_->ShowTracker();
        const MusicPage& music = media_->Music;
        EXPECT_EQ(music.Frame4.Visible, c.Shown);
        EXPECT_EQ(music.MediaPlayer2Visible, c.Shown);
        EXPECT_EQ(music.Frame4.Top, c.Top);
        EXPECT_EQ(music.Frame4.Height, c.Height);
        EXPECT_EQ(music.MediaPlayer2Top, c.PlayerTop);
        EXPECT_EQ(player1_.Parts.value(QStringLiteral("ControlBar")), c.Shown);
        EXPECT_EQ(player1_.Parts.value(QStringLiteral("Volume")), c.Sound == 1);
        EXPECT_EQ(player2_.Parts.value(QStringLiteral("Tracker")), c.Tracker == 1);
    }
    // The panel's sound button flips the tool and applies it.
    tools_[QStringLiteral("ID_Sound")] = 0;
    media_->SoundBtn_Click(1);
    EXPECT_EQ(tools_.value(QStringLiteral("ID_Sound")), 1);
    EXPECT_TRUE(media_->Music.Frame4.Visible);
    EXPECT_EQ(State().ToolStateUpdating, 0);
    media_->TrackerBtn_Click(0); // only the panel's own index acts
    EXPECT_EQ(tools_.value(QStringLiteral("ID_Tracker")), 0);
}

TEST_F(MediaProceduresTest, StatusDisplayHidesTheBoxesItWouldCover)
{
    // A video whose player reaches within 50 twips of the loop box.
    const ControlPlace& loop = media_->Video.CHKVIDEOLOOP;
    player1_.Size = QSize(3000, loop.Top - media_->Video.MediaPlayer1.Top - 30);
    tools_[QStringLiteral("ID_Status")] = 1;
    media_->ToggleStatusBar(0);
    EXPECT_FALSE(media_->Video.CHKVIDEOLOOP.Visible);
    EXPECT_FALSE(media_->Video.CHKVIDEOPLAYLIST.Visible);
    EXPECT_TRUE(player1_.Parts.value(QStringLiteral("Status")));
    EXPECT_EQ(State().ToolStateUpdating, 0);

    tools_[QStringLiteral("ID_Status")] = 0;
    media_->ToggleStatusBar(0);
    EXPECT_TRUE(media_->Video.CHKVIDEOLOOP.Visible);
    EXPECT_TRUE(media_->Video.CHKVIDEOPLAYLIST.Visible);
    EXPECT_FALSE(player1_.Parts.value(QStringLiteral("Status")));

    // The music player: switching the status off hides its display parts.
    player2_.Parts[QStringLiteral("Status")] = true;
    media_->ToggleStatusBar(1);
    EXPECT_FALSE(player2_.Parts.value(QStringLiteral("Status")));
}

TEST_F(MediaProceduresTest, EndOfFileAdvance)
{
    struct Case
    {
        const char* Name;
        bool WholeList;
        bool Loop;
        int Entries;
        int Position;
        int ExpectedPosition;
        QStringList Expected;
    };
    const QList<Case> cases = {
        {"next entry", true, false, 3, 0, 1, {"video.put /v/1.avi", "video.play"}},
        {"last entry ends", true, false, 3, 2, 2, {}},
        {"last entry loops", true, true, 3, 2, 0, {"video.put /v/0.avi", "video.play"}},
        {"empty list has ended", true, true, 0, 0, 0, {}},
        {"single file loops", false, true, 3, 1, 1, {"video.play"}},
        {"both clear", false, false, 3, 1, 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        QStringList entries;
        for (int i = 0; i < c.Entries; ++i)
            entries.append(QStringLiteral("/v/%1.avi").arg(i));
        GiveVideoList(entries);
        media_->Video.CHKVIDEOPLAYLIST.Ticked = c.WholeList;
        media_->Video.CHKVIDEOLOOP.Ticked = c.Loop;
        State().VideoListIndex = c.Position;
        Steps();
        media_->MediaPlayer1_EndOfStream();
        EXPECT_EQ(Steps(), c.Expected);
        EXPECT_EQ(State().VideoListIndex, c.ExpectedPosition);
    }
}

// An entry that cannot be opened is passed over; a pass in which every
// entry failed stops.
TEST_F(MediaProceduresTest, FailedEntriesArePassedOverOnce)
{
    GiveVideoList(
        {QStringLiteral("/v/0.avi"), QStringLiteral("/v/1.avi"), QStringLiteral("/v/2.avi")});
    media_->Video.CHKVIDEOPLAYLIST.Ticked = true;
    media_->Video.CHKVIDEOLOOP.Ticked = true;
    media_->SelectEntry(MediaProcedures::VideoKind, 0);
    media_->PlayBtn_Click(0);
    Steps();
    for (int i = 1; i <= 2; ++i) {
        media_->MediaPlayer1_PlayStateChange(0, 6);
        EXPECT_EQ(State().VideoListIndex, i);
        EXPECT_EQ(player1_.MediaFileName(), QStringLiteral("/v/%1.avi").arg(i));
    }
    media_->MediaPlayer1_PlayStateChange(0, 6); // the third failure in a row
    EXPECT_EQ(State().VideoListIndex, 2);
    EXPECT_EQ(Steps(), (QStringList{"video.put /v/1.avi", "video.play", "video.put /v/2.avi",
                                    "video.play"}));

    // A file that plays starts the count again; a failure outside a list
    // being played through moves nothing.
    media_->MediaPlayer1_PlayStateChange(0, 2);
    media_->MediaPlayer1_PlayStateChange(0, 6);
    EXPECT_EQ(State().VideoListIndex, 0);
    media_->Video.CHKVIDEOPLAYLIST.Ticked = false;
    Steps();
    media_->MediaPlayer1_PlayStateChange(0, 6);
    EXPECT_TRUE(Steps().isEmpty());
}

TEST_F(MediaProceduresTest, MusicEndGate)
{
    GiveMusicList({QStringLiteral("/m/0.mp3"), QStringLiteral("/m/1.mp3")});
    media_->Music.MusicLabel1.Visible = true;
    media_->Music.CHKMUSICLOOP.Ticked = true;

    // Before a music list was clicked: the list is not stepped through...
    media_->Music.CHKMUSICPLAYLIST.Ticked = true;
    Steps();
    media_->MediaPlayer2_EndOfStream();
    EXPECT_FALSE(media_->Music.MusicLabel1.Visible);
    EXPECT_TRUE(Steps().isEmpty());
    // ...but a single file with the loop box ticked plays again.
    media_->Music.CHKMUSICPLAYLIST.Ticked = false;
    media_->MediaPlayer2_EndOfStream();
    EXPECT_EQ(Steps(), (QStringList{"music.play"}));

    // After a click the list moves on.
    media_->SelectEntry(MediaProcedures::MusicKind, 0);
    media_->Music.CHKMUSICPLAYLIST.Ticked = true;
    State().MusicListIndex = 0;
    Steps();
    media_->MediaPlayer2_EndOfStream();
    EXPECT_EQ(Steps(), (QStringList{"music.put /m/1.mp3", "music.play"}));
    EXPECT_EQ(State().MusicListIndex, 1);
}

TEST_F(MediaProceduresTest, TwoClicksOnEitherToggleRestoreEverything)
{
    struct Snapshot
    {
        int Left, Top, Width, Height;
        bool Minimized, PlayListOff;
        QString Caption, Bulb, Picture;
        int ToolState;
        bool operator==(const Snapshot&) const = default;
    };
    auto snap = [this] {
        const ControlPlace& p = media_->Video.Frame3;
        return Snapshot{p.Left,
                        p.Top,
                        p.Width,
                        p.Height,
                        State().VideoListMinimized,
                        State().PlayListOff,
                        captions_.value(QStringLiteral("ID_ListToggle")),
                        media_->Music.ListToggleBtnLook.Picture,
                        media_->Video.MinVideoBtnLook.Picture,
                        tools_.value(QStringLiteral("ID_ListToggle"))};
    };
    // From play-list mode: shrink, then enlarge.
    media_->MinVideoBtn_Click();
    const Snapshot shrunk = snap();
    EXPECT_TRUE(shrunk.Minimized);
    EXPECT_TRUE(shrunk.PlayListOff);
    EXPECT_EQ(shrunk.Caption, QStringLiteral("Use Play List"));
    EXPECT_EQ(shrunk.Bulb, QStringLiteral("\\Bmps\\Bulboff.bmp"));
    EXPECT_EQ(shrunk.Width, 420);
    EXPECT_EQ(shrunk.Left, page_.width() - 950);
    media_->MinVideoBtn_Click();
    const Snapshot enlarged = snap();
    EXPECT_FALSE(enlarged.Minimized);
    EXPECT_EQ(enlarged.Caption, QStringLiteral("Use File"));
    EXPECT_EQ(enlarged.Bulb, QStringLiteral("\\Bmps\\Bulbon.bmp"));
    EXPECT_EQ(enlarged.Width, 3750);

    // The mode toggle does the same from the other side.
    media_->ListToggleBtn_Click();
    EXPECT_EQ(snap(), shrunk);
    media_->ListToggleBtn_Click();
    EXPECT_EQ(snap(), enlarged);
    EXPECT_FALSE(media_->ListToggleBusy);
    EXPECT_FALSE(State().VideoPanelResizing);
    EXPECT_EQ(State().ToolStateUpdating, 0);

    // The music list panel and the controls panel have no mode.
    const ControlPlace music = media_->Music.Frame3;
    media_->MinMusicBtn_Click();
    EXPECT_EQ(media_->Music.Frame3.Width, 420);
    EXPECT_FALSE(media_->Music.NamesList.Visible);
    media_->MinMusicBtn_Click();
    EXPECT_EQ(media_->Music.Frame3.Width, 6800);
    EXPECT_EQ(media_->Music.Frame3.Left, music.Left);
    EXPECT_EQ(media_->Music.Frame4.Left, 405 + 6800 + 300);
    media_->MinPlayBtn_Click();
    EXPECT_FALSE(media_->Music.PlayBtn.Visible);
    EXPECT_FALSE(media_->Music.Frame2Bevelled);
    EXPECT_EQ(media_->Music.MinPlayBtnLook.Picture, QStringLiteral("\\Bmps\\Trisize2.bmp"));
    media_->MinPlayBtn_Click();
    EXPECT_TRUE(media_->Music.PlayBtn.Visible);
    EXPECT_EQ(media_->Music.Frame2.Height, 3660);
    EXPECT_EQ(media_->Music.Frame2.Left, window_.width() - 840 - 1500);
}

TEST_F(MediaProceduresTest, EnlargingBesideAWideVideoWidensTheWindow)
{
    State().VideoListMinimized = true;
    State().PlayListOff = true;
    player1_.Size = QSize(9000, 6000); // reaches past the panel and the page
    media_->HideVideoPanels();         // takes the player's size
    Steps();
    media_->MinVideoBtn_Click();
    const ControlPlace& player = media_->Video.MediaPlayer1;
    EXPECT_EQ(media_->Video.Frame3.Left, player.Right() + 50);
    const int overlap = player.Right() - (12000 - 3750 - 800) + 50;
    const int excess = player.Bottom() - 5325 + 500;
    EXPECT_EQ(Steps(), (QStringList{QStringLiteral("grow %1 0").arg(overlap), "top 250",
                                    QStringLiteral("grow 0 %1").arg(excess)}));
}

// Where the screen stops the window's growth, or the window is made
// smaller, the enlarged panel put right of a wide video shows inside the
// page's right edge and the video's room ends short of it; a page wide
// enough again shows it where it was put.
TEST_F(MediaProceduresTest, TheEnlargedListPanelShowsInsideThePage)
{
    State().VideoListMinimized = true;
    State().PlayListOff = true;
    player1_.Size = QSize(19200, 10800);
    media_->HideVideoPanels();
    media_->MinVideoBtn_Click();
    const int put = media_->Video.Frame3.Left;
    ASSERT_EQ(put, media_->Video.MediaPlayer1.Right() + 50);
    const struct
    {
        int PageWidth;
        int ShownLeft;
    } cases[] = {
        {19200, 19200 - 3750 - 100},
        {3000, 0}, // narrower than the panel
        {put + 3750 + 100, put},
        {put + 3750 + 1000, put},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.PageWidth);
        page_.setWidth(c.PageWidth);
        media_->ResizePlayerPages();
        EXPECT_EQ(media_->VideoListPanelShown().Left, c.ShownLeft);
        EXPECT_EQ(media_->Video.Frame3.Left, put);
        EXPECT_EQ(media_->VideoRoomFromRight(), c.PageWidth - c.ShownLeft + 50);
    }
}

TEST_F(MediaProceduresTest, PlayingVideoPlacesTheListBesideIt)
{
    // Room beside the video: the panel moves next to it.
    player1_.Size = QSize(3000, 2000);
    media_->MediaPlayer1_PlayStateChange(0, 2);
    EXPECT_EQ(media_->Video.Frame3.Left, media_->Video.MediaPlayer1.Right() + 185);
    EXPECT_FALSE(State().PlayListOff);
    EXPECT_TRUE(media_->Video.CHKVIDEOLOOP.Visible);

    // A video taller than the page grows the window by the difference.
    player1_.Size = QSize(3000, 6000);
    Steps();
    media_->MediaPlayer1_PlayStateChange(0, 2);
    EXPECT_EQ(Steps(), (QStringList{QStringLiteral("grow 0 %1").arg(6000 - 5325)}));
    EXPECT_FALSE(media_->Video.CHKVIDEOLOOP.Visible); // covered

    // No room: the list shrinks and single-file mode begins.
    player1_.Size = QSize(10000, 2000);
    media_->MediaPlayer1_PlayStateChange(0, 2);
    EXPECT_TRUE(State().VideoListMinimized);
    EXPECT_TRUE(State().PlayListOff);
}

// A routed video plays as a single file, the list panel shrunk by the
// page's right edge: the window grows by what the page lacks of the video's
// height, and of its width with room right of it for the panel (185 twips
// to the panel's left, 950 from there to the edge), so the panel stands
// clear of the picture once the page is laid out again.
TEST_F(MediaProceduresTest, RoutedVideoLargerThanThePageGrowsTheWindow)
{
    State().Options.AutoPlayVideo = true;
    media_->LoadMediaFile(QStringLiteral("/clips/wide.avi"));
    ASSERT_TRUE(State().PlayListOff);
    ASSERT_TRUE(State().VideoListMinimized);
    const ControlPlace& player = media_->Video.MediaPlayer1;
    const ControlPlace& panel = media_->Video.Frame3;
    // The page is as wide as the player's left (315), the video, the gap
    // and the panel's room.
    const int needed = 315 + 185 + 950;
    const struct
    {
        QSize Video;
        QStringList Grown;
    } cases[] = {
        {{3000, 2000}, {}},
        {{3000, 6000}, {QStringLiteral("grow 0 %1").arg(6000 - 5325)}},
        // As wide as the page, but reaching into the panel's room.
        {{10000, 2000}, {QStringLiteral("grow %1 0").arg(10000 + needed - 11000)}},
        {{19200, 10800},
         {QStringLiteral("grow 0 %1").arg(10800 - 5325),
          QStringLiteral("grow %1 0").arg(19200 + needed - 11000)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Video.width());
        page_ = {11000, 5325};
        media_->ResizePlayerPages();
        player1_.Size = c.Video;
        Steps();
        media_->MediaPlayer1_PlayStateChange(0, 2);
        EXPECT_EQ(Steps(), c.Grown);
        EXPECT_TRUE(State().PlayListOff);
        EXPECT_EQ(QSize(player.Width, player.Height), c.Video);
        // The grown window lays its pages out again.
        media_->ResizePlayerPages();
        EXPECT_EQ(panel.Left, page_.width() - 950);
        EXPECT_GE(panel.Left, player.Right() + 185);
        EXPECT_EQ(media_->VideoRoomFromRight(), 185 + 950);
    }
    // With the list panel enlarged beside it the video ends 50 twips short
    // of the panel, which shows inside the page.
    media_->MinVideoBtn_Click();
    const ControlPlace shown = media_->VideoListPanelShown();
    EXPECT_LE(shown.Right(), page_.width());
    EXPECT_EQ(media_->VideoRoomFromRight(), page_.width() - shown.Left + 50);
}

// The page's height decides: the video boxes keep to its foot and hide
// where they would reach into the player; the music loop box hides on a
// page lower than its room.
TEST_F(MediaProceduresTest, ResizingHidesTheBoxesThatHaveNoRoom)
{
    const VideoPage& video = media_->Video;
    const struct
    {
        int PageHeight;
        QSize Player; // invalid: no video yet, the player keeps its place
        bool VideoBoxes;
        bool MusicLoop;
    } cases[] = {
        {8000, {}, true, true},
        {5320, {}, true, true},
        {5319, {}, true, false},
        // The player's place ends at 3945, the boxes stand 675 above the foot.
        {4620, {}, true, false},
        {4619, {}, false, false},
        {2000, {}, false, false},
        // A small video leaves room on a lower page; a tall one takes it.
        {3000, {2400, 1800}, true, false},
        {2744, {2400, 1800}, false, false},
        {8000, {3000, 7500}, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.PageHeight << " " << c.Player.height());
        page_.setHeight(c.PageHeight);
        player1_.Size = c.Player;
        media_->ResizePlayerPages();
        EXPECT_EQ(video.CHKVIDEOLOOP.Top, c.PageHeight - 675);
        EXPECT_EQ(video.CHKVIDEOPLAYLIST.Top, c.PageHeight - 675);
        EXPECT_EQ(video.CHKVIDEOLOOP.Visible, c.VideoBoxes);
        EXPECT_EQ(video.CHKVIDEOPLAYLIST.Visible, c.VideoBoxes);
        EXPECT_EQ(media_->Music.CHKMUSICLOOP.Visible, c.MusicLoop);
        if (c.VideoBoxes) {
            EXPECT_GE(video.CHKVIDEOLOOP.Top, video.MediaPlayer1.Bottom());
        }
    }
}

// The list panel placed beside a playing video still covers the whole-list
// box after a resize; on a taller page the boxes go below the panel.
TEST_F(MediaProceduresTest, ResizingKeepsTheWholeListBoxUnderTheListPanelHidden)
{
    player1_.Size = QSize(2400, 1800);
    media_->MediaPlayer1_PlayStateChange(0, 2);
    const VideoPage& video = media_->Video;
    ASSERT_EQ(video.Frame3.Left, video.MediaPlayer1.Right() + 185);
    EXPECT_FALSE(video.CHKVIDEOPLAYLIST.Visible);

    const struct
    {
        int PageHeight;
        bool Loop;
        bool WholeList;
    } cases[] = {
        {5325, true, false}, // the boxes beside the panel, under its left edge
        {video.Frame3.Bottom() + 675, true, true},
        {video.Frame3.Bottom() + 674, true, false},
        {2000, false, false}, // over the player: both go whatever the panel
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.PageHeight);
        page_.setHeight(c.PageHeight);
        media_->ResizePlayerPages();
        EXPECT_EQ(video.CHKVIDEOLOOP.Visible, c.Loop);
        EXPECT_EQ(video.CHKVIDEOPLAYLIST.Visible, c.WholeList);
    }

    // Shrunk to its button, the panel covers nothing.
    media_->MinVideoBtn_Click();
    ASSERT_TRUE(State().VideoListMinimized);
    page_.setHeight(5325);
    media_->ResizePlayerPages();
    EXPECT_TRUE(video.CHKVIDEOPLAYLIST.Visible);
}

TEST_F(MediaProceduresTest, CornerSquareAndDrop)
{
    struct Point
    {
        int X, Y;
        bool Inside;
    };
    for (const Point& p : {Point{50, 50, true}, Point{1, 99, true}, Point{0, 50, false},
                           Point{100, 50, false}, Point{150, 50, false}, Point{50, -5, false}})
        EXPECT_EQ(InPlayerCornerSquare(p.X, p.Y), p.Inside) << p.X << "," << p.Y;

    const ControlPlace before = media_->Music.Frame2;
    media_->Frame1_DragDrop(1, QStringLiteral("MusicPlayFrame"), 300, 400); // Videos page
    media_->Frame1_DragDrop(2, QStringLiteral("ToggleBtn"), 300, 400);
    EXPECT_EQ(media_->Music.Frame2.Left, before.Left);
    EXPECT_EQ(media_->Music.Frame2.Top, before.Top);
    media_->Frame1_DragDrop(2, QStringLiteral("MusicPlayFrame"), 300, 400);
    EXPECT_EQ(media_->Music.Frame2.Left, 300);
    EXPECT_EQ(media_->Music.Frame2.Top, 400);
}

TEST_F(MediaProceduresTest, ListClicksHandEntriesToThePlayer)
{
    GiveVideoList({QStringLiteral("/v/a.avi"), QStringLiteral("/v/b.avi")});
    media_->Video.Lists.EntriesIndex = -1;
    media_->List4_Click(1); // nothing selected: nothing happens
    EXPECT_TRUE(Steps().isEmpty());
    EXPECT_EQ(media_->Video.Lists.LastListClicked, 0);

    media_->SelectEntry(MediaProcedures::VideoKind, 1);
    EXPECT_EQ(Steps(), (QStringList{"video.put /v/b.avi"}));
    EXPECT_EQ(media_->Video.Lists.LastListClicked, 1);

    State().VideoListIndex = 1;
    media_->SelectName(MediaProcedures::VideoKind, 0);
    EXPECT_EQ(Steps(), (QStringList{"open list 0"}));
    EXPECT_EQ(State().VideoListIndex, 0);
    EXPECT_EQ(media_->Video.Lists.NamesToolTip, QStringLiteral("Clips"));
    EXPECT_TRUE(media_->MusicListUnused); // a video list click leaves it
}

} // namespace
