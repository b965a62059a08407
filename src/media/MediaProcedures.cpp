#include "media/MediaProcedures.h"

#include "media/FlagGuard.h"
#include "shared/FileTypes.h"
#include "shared/MainWindowService.h"
#include "shared/SharedState.h"
#include "shared/TabIndex.h"

namespace {

const QString kSound = QStringLiteral("ID_Sound");
const QString kTracker = QStringLiteral("ID_Tracker");
const QString kStatus = QStringLiteral("ID_Status");
const QString kListToggle = QStringLiteral("ID_ListToggle");
const QString kCaptionStart = QStringLiteral("Lumivex 2.0 - ");

// The video page's boxes stand this far above the foot of their page, as
// on a page of the design's height.
constexpr int kVideoBoxesAboveFoot = 675;
// A Music page lower than this leaves no room for its loop box.
constexpr int kMusicLoopBoxPageHeight = 5320;
// The shrunk video list panel stands this far left of its page's right edge.
constexpr int kShrunkVideoListFromRight = 950;
// A playing video keeps this far from the list panel placed beside it, and
// from the shrunk list panel.
constexpr int kVideoToListPanel = 185;
// A page too narrow for the enlarged list panel where it was put shows it
// this far inside its right edge, as far as the panel stands below its top.
constexpr int kEnlargedVideoListFromRight = 100;
// A picture scaled down to leave the enlarged list panel room ends this far
// left of it, as a video reaching into the panel when it is enlarged does.
constexpr int kVideoClearOfListPanel = 50;

bool InTypeRange(const QString& ext, int first, int last)
{
    if (ext.isEmpty())
        return false;
    for (int i = first; i <= last; ++i) {
        if (FileTypeTable[static_cast<size_t>(i)] == ext)
            return true;
    }
    return false;
}

} // namespace

MediaProcedures::MediaProcedures(PlayerPort& mediaPlayer1, PlayerPort& mediaPlayer2,
                                 CDAudioPort& cd, MediaHooks hooks)
    : player1_(mediaPlayer1), player2_(mediaPlayer2), cd_(cd), hooks_(std::move(hooks))
{}

int MediaProcedures::Tool(const QString& id) const
{
    return hooks_.ToolState ? hooks_.ToolState(id) : 0;
}

void MediaProcedures::SetTool(const QString& id, int state)
{
    ToolStateGuard guard;
    if (hooks_.SetToolState)
        hooks_.SetToolState(id, state);
}

QSize MediaProcedures::VideoPageSize() const
{
    return hooks_.VideoPageSizeTwips ? hooks_.VideoPageSizeTwips() : QSize();
}

QSize MediaProcedures::MusicPageSize() const
{
    return hooks_.MusicPageSizeTwips ? hooks_.MusicPageSizeTwips() : QSize();
}

int MediaProcedures::ShrunkVideoListLeft() const
{
    return VideoPageSize().width() - kShrunkVideoListFromRight;
}

int MediaProcedures::VideoRoomFromRight() const
{
    if (State().VideoListMinimized)
        return kVideoToListPanel + kShrunkVideoListFromRight;
    const QSize page = VideoPageSize();
    if (!page.isValid())
        return 0;
    return qMax(0, page.width() - VideoListPanelShown().Left + kVideoClearOfListPanel);
}

ControlPlace MediaProcedures::VideoListPanelShown() const
{
    // The enlarged panel goes right of a video that reaches into it, and the
    // window grows for it only as far as the screen lets it; a smaller window
    // keeps it where it was put. Where the page then ends short of it, it
    // shows at the page's right edge, and the picture leaves it room there.
    ControlPlace shown = Video.Frame3;
    const QSize page = VideoPageSize();
    if (!State().VideoListMinimized && page.isValid() && page.width() > 0)
        shown.Left =
            qMax(0, qMin(shown.Left, page.width() - shown.Width - kEnlargedVideoListFromRight));
    return shown;
}

void MediaProcedures::TakePlayerSize()
{
    // The player takes the size of its video and parts once it knows it;
    // before that it keeps its place's size.
    const QSize size = player1_.SizeTwips();
    if (size.isValid()) {
        Video.MediaPlayer1.Width = size.width();
        Video.MediaPlayer1.Height = size.height();
    }
}

// The list panel covers the whole-list box where their places meet. The
// boxes keep to the page's foot, so on a tall page the panel ends above them.
bool MediaProcedures::PlayListBoxUnderPanel() const
{
    const ControlPlace& box = Video.CHKVIDEOPLAYLIST;
    const ControlPlace panel = VideoListPanelShown();
    return box.Right() > panel.Left && box.Left < panel.Right() && box.Top < panel.Bottom() &&
           box.Bottom() > panel.Top;
}

void MediaProcedures::VideoChanged()
{
    TakePlayerSize();
    if (hooks_.VideoPageChanged)
        hooks_.VideoPageChanged();
}

void MediaProcedures::MusicChanged()
{
    if (hooks_.MusicPageChanged)
        hooks_.MusicPageChanged();
}

// ---- Routing ----

bool MediaProcedures::IsVideoFile(const QString& path)
{
    return InTypeRange(GetAddressExt(path), 49, 61);
}

void MediaProcedures::LoadMediaFile(const QString& WrkFilePath)
{
    SharedState& state = State();
    if (IsVideoFile(WrkFilePath)) {
        if (!state.Options.AutoPlayVideo) {
            // The player holds the file for a later Play; it does not start.
            const bool autoStart = player1_.AutoStart();
            player1_.SetAutoStart(false);
            player1_.SetMediaFileName(WrkFilePath);
            player1_.SetAutoStart(autoStart);
            return;
        }
        state.VideoPanelResizing = true;
        // A routed video plays as a single file: the list panel shrinks
        // when it is enlarged, and stays shrunk when it is.
        if (!state.VideoListMinimized)
            MinVideoBtn_Click();
        HideVideoPanels();
        MainWindow().SelectTab(VideosTab);
        // The tab switch makes the video player the active one, but not when
        // the Videos tab already shows: the video is for the video player.
        state.ActivePlayerIndex = QStringLiteral("0");
        player1_.SetMediaFileName(WrkFilePath);
        PlayCurrentFile(0);
        state.VideoPanelResizing = false;
        return;
    }

    HideMusicPanels();
    cd_.StopCD();
    // The CD test reads the routed path itself, whoever routed it.
    const QString ext = GetAddressExt(WrkFilePath);
    if (ext == QLatin1String("DAT") || ext == QLatin1String("CDA"))
        cd_.PlayCDTrack(WrkFilePath);
    state.ActivePlayerIndex = QStringLiteral("1");
    player2_.SetMediaFileName(WrkFilePath);
    if (state.Options.AutoPlayMusic) {
        PlayCurrentFile(1);
        MainWindow().SelectTab(MusicTab);
    }
}

// ---- Player buttons ----

void MediaProcedures::PlayBtn_Click(int index)
{
    SharedState& state = State();
    if (state.PlayListEditing)
        return;
    if (index == 0) {
        const PlayListPair& lists = Video.Lists;
        if (lists.NamesIndex > -1 && Video.CHKVIDEOPLAYLIST.Ticked && !lists.Entries.isEmpty() &&
            state.VideoListIndex == 0 && !HoldsFirstEntry(VideoKind))
            SelectEntry(VideoKind, 0);
        PlayCurrentFile(0);
    } else if (index == 1) {
        const PlayListPair& lists = Music.Lists;
        if (!MusicListUnused && lists.NamesIndex > -1 && Music.CHKMUSICPLAYLIST.Ticked &&
            !lists.Entries.isEmpty() && state.MusicListIndex == 0 && !HoldsFirstEntry(MusicKind))
            SelectEntry(MusicKind, 0);
        PlayCurrentFile(1);
    }
}

// The first entry is selected and in the player already (a list that
// looped back to it): selecting it again would only load it twice.
bool MediaProcedures::HoldsFirstEntry(int kind)
{
    const PlayListPair& lists = kind == VideoKind ? Video.Lists : Music.Lists;
    return lists.EntriesIndex == 0 && Player(kind).MediaFileName() == lists.Entries.value(0);
}

void MediaProcedures::ShowPlayingCaption(const QString& fileName)
{
    MainWindow().SetCaption(kCaptionStart + fileName);
}

void MediaProcedures::PlayCurrentFile(int index)
{
    if (index != 0 && index != 1)
        return;
    PlayerPort& player = Player(index);
    playAsked_[index] = true;
    const bool closed = player.PlayState() == 6;
    if (index == 0) {
        ShowPlayingCaption(player1_.MediaFileName());
        player1_.SetShowDisplayPanel(true);
        player1_.PlayMedia();
        VideoChanged();
    } else if (index == 1) {
        Music.MusicLabelText = player2_.MediaFileName();
        Music.MusicLabel1.Visible = true;
        player2_.SetAutoStart(true);
        ShowPlayingCaption(player2_.MediaFileName());
        player2_.PlayMedia();
        if (MusicFailed())
            ShowMusicFailure();
        MusicChanged();
    }
    // A closed player that stays closed reports no change of state.
    if (closed && player.PlayState() == 6)
        MoveOnPastFailure(index, 6);
}

bool MediaProcedures::MusicFailed() const
{
    return player2_.PlayState() == 6 && !player2_.FailureText().isEmpty();
}

void MediaProcedures::ShowMusicStatus(bool on)
{
    musicStatusShown_ = on;
    player2_.SetShowStatusBar(on);
}

void MediaProcedures::ShowMusicFailure()
{
    Music.MusicLabel1.Visible = false;
    ShowMusicStatus(true);
    Music.Frame4.Visible = true;
    Music.MediaPlayer2Visible = true;
    MusicChanged();
}

void MediaProcedures::PauseBtn_Click(int index)
{
    if (index == 0) {
        player1_.PauseMedia();
    } else if (index == 1) {
        player2_.SetAutoStart(true);
        player2_.PauseMedia();
        // A CD is stopped, not paused.
        if (cd_.CDPlaying())
            cd_.StopCD();
    }
}

void MediaProcedures::StopBtn_Click(int index)
{
    if (index == 0) {
        player1_.StopMedia();
    } else if (index == 1) {
        if (cd_.CDPlaying())
            cd_.StopCD();
        player2_.SetAutoStart(true);
        player2_.StopMedia();
    }
}

void MediaProcedures::SoundBtn_Click(int index)
{
    ToolStateGuard guard;
    if (index == 1) {
        SetTool(kSound, Tool(kSound) == 0 ? 1 : 0);
        ShowSoundControls();
    }
}

void MediaProcedures::TrackerBtn_Click(int index)
{
    ToolStateGuard guard;
    if (index == 1) {
        SetTool(kTracker, Tool(kTracker) == 0 ? 1 : 0);
        ShowTracker();
    }
}

void MediaProcedures::ShowSoundControls()
{
    if (Tool(kSound) == 1) {
        player1_.SetShowControlBar(true);
        player1_.SetShowVolumeControls(true);
        if (Tool(kTracker) == 0) {
            PlaceMusicStrip(false);
        } else {
            PlaceMusicStrip(true);
        }
        Music.Frame4.Visible = true;
        Music.MediaPlayer2Visible = true;
        player2_.SetShowControlBar(true);
        player2_.SetShowVolumeControls(true);
    } else {
        if (Tool(kTracker) == 0) {
            player1_.SetShowControlBar(false);
            // The strip stays while it shows the player's status.
            Music.Frame4.Visible = musicStatusShown_;
            Music.MediaPlayer2Visible = musicStatusShown_;
        }
        player1_.SetShowVolumeControls(false);
        player2_.SetShowVolumeControls(false);
    }
    VideoChanged();
    MusicChanged();
}

void MediaProcedures::PlaceMusicStrip(bool withTracker)
{
    // Volume alone is a short strip; with the tracker it is taller and the
    // player sits higher in it.
    Music.Frame4.Top = withTracker ? 4100 : 4300;
    Music.Frame4.Height = withTracker ? 735 : 445;
    Music.MediaPlayer2Top = withTracker ? -3200 : -3475;
}

void MediaProcedures::ShowTracker()
{
    if (Tool(kTracker) == 1) {
        player1_.SetShowControlBar(true);
        player1_.SetShowPositionTracker(true);
        PlaceMusicStrip(true);
        Music.Frame4.Visible = true;
        Music.MediaPlayer2Visible = true;
        player2_.SetShowControlBar(true);
        player2_.SetShowPositionTracker(true);
    } else {
        if (Tool(kSound) == 0) {
            player1_.SetShowControlBar(false);
            Music.MediaPlayer2Visible = musicStatusShown_;
            Music.Frame4.Visible = musicStatusShown_;
        } else {
            PlaceMusicStrip(false);
        }
        player1_.SetShowPositionTracker(false);
        player2_.SetShowPositionTracker(false);
    }
    VideoChanged();
    MusicChanged();
}

void MediaProcedures::ToggleStatusBar(int index)
{
    ToolStateGuard guard;
    if (index == 0) {
        player1_.SetShowControlBar(false);
        if (Tool(kStatus) == 0) {
            player1_.SetShowDisplayPanel(true);
            player1_.SetShowStatusBar(false);
            Video.CHKVIDEOLOOP.Visible = true;
            Video.CHKVIDEOPLAYLIST.Visible = true;
        } else {
            player1_.SetShowDisplayPanel(true);
            player1_.SetShowStatusBar(true);
            VideoChanged();
            // The grown player would cover the boxes.
            if (Video.CHKVIDEOLOOP.Top < Video.MediaPlayer1.Bottom() + 50) {
                Video.CHKVIDEOLOOP.Visible = false;
                Video.CHKVIDEOPLAYLIST.Visible = false;
            }
        }
        ShowSoundControls();
        ShowTracker();
    } else if (index == 1) {
        player2_.SetShowControlBar(false);
        if (Tool(kStatus) == 0) {
            player2_.SetShowDisplayPanel(false);
            ShowMusicStatus(false);
        } else {
            // The status display shows in the music strip.
            ShowMusicStatus(true);
        }
        ShowSoundControls();
        ShowTracker();
    }
}

void MediaProcedures::HideVideoPanels()
{
    player1_.SetShowControlBar(false);
    player1_.SetShowVolumeControls(false);
    player1_.SetShowDisplayPanel(false);
    player1_.SetShowPositionTracker(false);
    player1_.SetShowStatusBar(false);
    SetTool(kSound, 0);
    SetTool(kTracker, 0);
    VideoChanged();
}

void MediaProcedures::HideMusicPanels()
{
    player2_.SetShowControlBar(false);
    player2_.SetShowVolumeControls(false);
    player2_.SetShowDisplayPanel(false);
    player2_.SetShowPositionTracker(false);
    ShowMusicStatus(false);
    SetTool(kSound, 0);
    SetTool(kTracker, 0);
    Music.Frame4.Visible = false;
    MusicChanged();
}

// ---- Player events ----

void MediaProcedures::MediaPlayer1_PlayStateChange(int, int NewState)
{
    const SharedState& state = State();
    MoveOnPastFailure(VideoKind, NewState);
    VideoChanged();
    bool playListBoxHidden = false;
    if (NewState == 2 && !state.PlayListOff) {
        const QSize window = hooks_.WindowSizeTwips ? hooks_.WindowSizeTwips() : QSize();
        const ControlPlace& player = Video.MediaPlayer1;
        if (window.width() - Video.Frame3.Width < player.Right()) {
            // No room beside the video: the list shrinks, single-file mode.
            MinVideoBtn_Click();
        } else {
            Video.Frame3.Left = player.Right() + kVideoToListPanel;
            if (PlayListBoxUnderPanel()) {
                Video.CHKVIDEOPLAYLIST.Visible = false;
                playListBoxHidden = true;
            } else {
                Video.CHKVIDEOPLAYLIST.Visible = true;
            }
        }
    }
    // The window grows to a larger video in either mode: a routed video
    // plays as a single file and must not be cut off at the window's edge.
    if (NewState == 2)
        GrowWindowToVideo();
    if (Video.CHKVIDEOLOOP.Top < Video.MediaPlayer1.Bottom()) {
        Video.CHKVIDEOLOOP.Visible = false;
        Video.CHKVIDEOPLAYLIST.Visible = false;
    } else {
        Video.CHKVIDEOLOOP.Visible = true;
        if (!playListBoxHidden)
            Video.CHKVIDEOPLAYLIST.Visible = true;
    }
    VideoChanged();
}

void MediaProcedures::GrowWindowToVideo()
{
    const QSize page = VideoPageSize();
    const ControlPlace& player = Video.MediaPlayer1;
    if (!page.isValid() || !hooks_.GrowWindow)
        return;
    if (page.height() < player.Height)
        hooks_.GrowWindow(0, player.Height - page.height());
    // The shrunk list panel keeps to the page's right edge: where it stands,
    // the page widens until the panel stands clear right of the video.
    int width = player.Width;
    if (State().VideoListMinimized)
        width = player.Right() + VideoRoomFromRight();
    if (page.width() < width)
        hooks_.GrowWindow(width - page.width(), 0);
}

void MediaProcedures::MediaPlayer2_PlayStateChange(int, int NewState)
{
    MoveOnPastFailure(MusicKind, NewState);
    if (MusicFailed())
        ShowMusicFailure();
    if (NewState == 2) {
        Music.MusicLabelText = player2_.MediaFileName();
        Music.MusicLabel1.Visible = true;
        MusicChanged();
    }
}

// An entry of a list being played through that cannot be opened (state 6)
// is passed over as if it had ended, once it was asked to play (Play, a
// double-click, the end of the entry before); a click only selects. Once
// every entry of the list failed in a row the pass stops, so a list of
// missing files cannot spin.
void MediaProcedures::MoveOnPastFailure(int kind, int newState)
{
    int& failed = failedInRow_[kind == VideoKind ? 0 : 1];
    if (newState == 2) {
        failed = 0;
        return;
    }
    if (newState != 6 || !playAsked_[kind == VideoKind ? 0 : 1])
        return;
    const bool video = kind == VideoKind;
    const PlayListPair& lists = video ? Video.Lists : Music.Lists;
    const bool wholeList = video ? Video.CHKVIDEOPLAYLIST.Ticked : Music.CHKMUSICPLAYLIST.Ticked;
    if (!wholeList || lists.Entries.isEmpty() || lists.EntriesIndex < 0 ||
        Player(kind).MediaFileName() != lists.SelectedEntry())
        return;
    if (++failed >= lists.Entries.size()) {
        failed = 0;
        return;
    }
    // The player reports the failure while the file is being put: move on
    // once that has returned.
    MainWindow().Later([this, kind] { AdvanceAfterEnd(kind); });
}

void MediaProcedures::MediaPlayer1_EndOfStream()
{
    AdvanceAfterEnd(VideoKind);
}

void MediaProcedures::MediaPlayer2_EndOfStream()
{
    Music.MusicLabel1.Visible = false;
    MusicChanged();
    AdvanceAfterEnd(MusicKind);
}

void MediaProcedures::CDFinished()
{
    // The label names what plays; music the player took up meanwhile keeps it.
    if (player2_.PlayState() == 2)
        return;
    Music.MusicLabel1.Visible = false;
    MusicChanged();
}

void MediaProcedures::AdvanceAfterEnd(int kind)
{
    SharedState& state = State();
    const bool video = kind == VideoKind;
    const PlayListPair& lists = video ? Video.Lists : Music.Lists;
    const bool wholeList = video ? Video.CHKVIDEOPLAYLIST.Ticked : Music.CHKMUSICPLAYLIST.Ticked;
    const bool loop = video ? Video.CHKVIDEOLOOP.Ticked : Music.CHKMUSICLOOP.Ticked;
    int& position = video ? state.VideoListIndex : state.MusicListIndex;
    PlayerPort& player = Player(kind);

    if (wholeList) {
        // Before the first click on a music list its entries are not
        // stepped through.
        if (!video && MusicListUnused)
            return;
        const int last = static_cast<int>(lists.Entries.size()) - 1;
        if (position < last) {
            ++position;
        } else if (loop && last >= 0) {
            position = 0;
        } else {
            return; // the list has ended (an empty list has nothing to replay)
        }
        SelectEntry(kind, position);
        const QString next = lists.Entries.value(position);
        if (player.MediaFileName() != next)
            player.SetMediaFileName(next);
        PlayBtn_Click(kind);
    } else if (loop) {
        PlayBtn_Click(kind);
    }
}

// ---- Panels ----

void MediaProcedures::MinVideoBtn_Click()
{
    SharedState& state = State();
    state.VideoPanelResizing = true;
    HideVideoPanels();
    ControlPlace& panel = Video.Frame3;
    if (state.VideoListMinimized) {
        const QSize window = hooks_.WindowSizeTwips ? hooks_.WindowSizeTwips() : QSize();
        panel.Height = 5000;
        panel.Width = 3750;
        panel.Left = window.width() - panel.Width - 800;
        panel.Top = 100;
        Video.CHKVIDEOPLAYLIST.Visible = !PlayListBoxUnderPanel();
        Video.MinVideoBtn.Left = panel.Width - 650;
        Video.MinVideoBtn.Top = 4400;
        Video.MinVideoBtnLook = {QStringLiteral("\\Bmps\\Exit.bmp"),
                                 QStringLiteral("Minimize Video Play List on Screen")};
        Video.NamesList.Width = panel.Width - 460;
        Video.EntriesList.Width = panel.Width - 460;
        Video.NamesList.Visible = true;
        if (!ListToggleBusy) {
            state.PlayListOff = true;
            ListToggleBtn_Click();
        }
        state.VideoListMinimized = false;

        // The video reaches into the panel: the panel moves right of it and
        // the window widens; a video below the page makes the window taller.
        const ControlPlace& player = Video.MediaPlayer1;
        if (player.Right() > panel.Left) {
            const int overlap = player.Right() - panel.Left + 50;
            panel.Left = player.Right() + 50;
            if (hooks_.GrowWindow)
                hooks_.GrowWindow(overlap, 0);
        }
        const QSize page = VideoPageSize();
        if (page.isValid() && player.Bottom() > page.height()) {
            const int excess = player.Bottom() - page.height() + 500;
            if (hooks_.SetWindowTop)
                hooks_.SetWindowTop(250);
            if (hooks_.GrowWindow)
                hooks_.GrowWindow(0, excess);
        }
    } else {
        panel.Width = 420;
        panel.Height = 420;
        panel.Left = ShrunkVideoListLeft();
        panel.Top = 100;
        Video.MinVideoBtn.Left = 10;
        Video.MinVideoBtn.Top = 10;
        Video.MinVideoBtnLook = {QStringLiteral("\\Bmps\\Trisize.bmp"),
                                 QStringLiteral("Enlarge Video Play List on Screen")};
        Video.NamesList.Visible = false;
        if (!ListToggleBusy) {
            state.PlayListOff = false;
            ListToggleBtn_Click();
        }
        state.VideoListMinimized = true;
    }
    state.VideoPanelResizing = false;
    VideoChanged();
}

void MediaProcedures::ListToggleBtn_Click()
{
    SharedState& state = State();
    FlagGuard busy(ListToggleBusy);
    // The play list goes back into use when it was off, out of use when on.
    const bool useList = state.PlayListOff;
    Music.ListToggleBtnLook.Picture =
        useList ? QStringLiteral("\\Bmps\\Bulbon.bmp") : QStringLiteral("\\Bmps\\Bulboff.bmp");
    {
        ToolStateGuard guard;
        SetTool(kListToggle, useList ? 0 : 1);
        if (hooks_.SetToolCaption)
            hooks_.SetToolCaption(kListToggle, useList ? QStringLiteral("Use File")
                                                       : QStringLiteral("Use Play List"));
        state.VideoListMinimized = useList;
        if (!state.VideoPanelResizing)
            MinVideoBtn_Click();
    }
    state.PlayListOff = !useList;
    {
        ToolStateGuard guard;
        ShowSoundControls();
        ShowTracker();
    }
    MusicChanged();
}

void MediaProcedures::MinMusicBtn_Click()
{
    ControlPlace& panel = Music.Frame3;
    if (MusicListMinimized) {
        panel = {405, 675, 6800, 4425, true};
        Music.MusicLabel1.Width = panel.Width + 80;
        Music.MinMusicBtn.Left = panel.Width - 675;
        Music.MinMusicBtn.Top = 3800;
        Music.MinMusicBtnLook = {QStringLiteral("\\Bmps\\Exit.bmp"),
                                 QStringLiteral("Minimize Music Play List on Screen")};
        Music.NamesList.Width = panel.Width - 400;
        Music.EntriesList.Width = panel.Width - 400;
        Music.NamesList.Visible = true;
        Music.Frame4.Left = panel.Right() + 300;
        MusicListMinimized = false;
    } else {
        const QSize page = MusicPageSize();
        panel = {page.width() - 750, 250, 420, 420, true};
        Music.MinMusicBtn.Left = 10;
        Music.MinMusicBtn.Top = 10;
        Music.MinMusicBtnLook = {QStringLiteral("\\Bmps\\Trisize.bmp"),
                                 QStringLiteral("Enlarge Music Play List on Screen")};
        Music.NamesList.Visible = false;
        MusicListMinimized = true;
    }
    MusicChanged();
}

void MediaProcedures::MinPlayBtn_Click()
{
    ControlPlace& panel = Music.Frame2;
    if (PlayerPanelMinimized) {
        const QSize window = hooks_.WindowSizeTwips ? hooks_.WindowSizeTwips() : QSize();
        panel.Height = 3660;
        panel.Width = 840;
        panel.Left = window.width() - panel.Width - 1500;
        panel.Top = 360;
        Music.Frame2Bevelled = true;
        Music.MinPlayBtn.Left = 225;
        Music.MinPlayBtn.Top = 3060;
        Music.MinPlayBtnLook = {QStringLiteral("\\Bmps\\Exit.bmp"),
                                QStringLiteral("Minimize Player Controls on Screen")};
        Music.PlayBtn.Visible = true;
        PlayerPanelMinimized = false;
    } else {
        const QSize page = VideoPageSize();
        panel = {page.width() - 750, 750, 420, 420, true};
        Music.Frame2Bevelled = false;
        Music.MinPlayBtn.Left = 10;
        Music.MinPlayBtn.Top = 10;
        Music.MinPlayBtnLook = {QStringLiteral("\\Bmps\\Trisize2.bmp"),
                                QStringLiteral("Enlarge Player Controls on Screen")};
        Music.PlayBtn.Visible = false;
        PlayerPanelMinimized = true;
    }
    MusicChanged();
}

void MediaProcedures::Frame1_DragDrop(int frameIndex, const QString& sourceTag, int x, int y)
{
    if (frameIndex != 2 || sourceTag != QLatin1String("MusicPlayFrame"))
        return;
    Music.Frame2.Left = x;
    Music.Frame2.Top = y;
    MusicChanged();
}

// ---- Lists ----

void MediaProcedures::ListClick(int kind, int Index)
{
    const bool video = kind == VideoKind;
    PlayListPair& lists = video ? Video.Lists : Music.Lists;
    if (Index == 1) {
        if (lists.Entries.isEmpty() || lists.EntriesIndex < 0 ||
            lists.EntriesIndex >= lists.Entries.size())
            return;
        const QString entry = lists.SelectedEntry();
        // Put, not asked to play: a failure to open it moves nothing on.
        playAsked_[video ? 0 : 1] = false;
        Player(kind).SetMediaFileName(entry);
        if (video)
            lists.EntriesToolTip = entry;
    } else if (Index == 0) {
        if (lists.NamesIndex < 0 || lists.NamesIndex >= lists.Names.size())
            return;
        if (hooks_.OpenSelectedPlayList)
            hooks_.OpenSelectedPlayList(kind);
        (video ? State().VideoListIndex : State().MusicListIndex) = 0;
        // Opening may have kept the list left selected (its write failed).
        if (video && lists.NamesIndex >= 0 && lists.NamesIndex < lists.Names.size())
            lists.NamesToolTip = lists.Names.at(lists.NamesIndex);
    } else {
        return;
    }
    lists.LastListClicked = Index;
    if (!video)
        MusicListUnused = false;
    if (video)
        VideoChanged();
    else
        MusicChanged();
}

void MediaProcedures::List4_Click(int Index)
{
    ListClick(VideoKind, Index);
}

void MediaProcedures::List5_Click(int Index)
{
    ListClick(MusicKind, Index);
}

void MediaProcedures::SelectEntry(int kind, int row)
{
    PlayListPair& lists = kind == VideoKind ? Video.Lists : Music.Lists;
    lists.EntriesIndex = row;
    ListClick(kind, 1);
}

void MediaProcedures::SelectName(int kind, int row)
{
    PlayListPair& lists = kind == VideoKind ? Video.Lists : Music.Lists;
    lists.NamesIndex = row;
    ListClick(kind, 0);
}

// ---- Window size ----

void MediaProcedures::ResizePlayerPages()
{
    const QSize video = VideoPageSize();
    if (video.isValid()) {
        const int top = video.height() - kVideoBoxesAboveFoot;
        Video.CHKVIDEOLOOP.Top = top;
        Video.CHKVIDEOPLAYLIST.Top = top;
        // The shrunk list panel keeps to the page's right edge.
        if (State().VideoListMinimized)
            Video.Frame3.Left = ShrunkVideoListLeft();
    }
    TakePlayerSize();
    if (Video.CHKVIDEOLOOP.Top < Video.MediaPlayer1.Bottom()) {
        Video.CHKVIDEOLOOP.Visible = false;
        Video.CHKVIDEOPLAYLIST.Visible = false;
    } else {
        Video.CHKVIDEOLOOP.Visible = true;
        // The list panel still covers the whole-list box where it stands
        // over it, as when it was placed.
        Video.CHKVIDEOPLAYLIST.Visible = !PlayListBoxUnderPanel();
    }
    const QSize music = MusicPageSize();
    if (music.isValid())
        Music.CHKMUSICLOOP.Visible = music.height() >= kMusicLoopBoxPageHeight;
    VideoChanged();
    MusicChanged();
}

// ---- Start-up and slots ----

void MediaProcedures::PresetPlayers()
{
    player1_.SetAutoStart(true);
}

void MediaProcedures::ProvideServices(MediaServices& services)
{
    services.LoadMediaFile = [this](const QString& path) { LoadMediaFile(path); };
    services.StopCD = [this] { cd_.StopCD(); };
    services.MinVideoBtn_Click = [this] { MinVideoBtn_Click(); };
    services.PlayBtn_Click = [this](int index) { PlayBtn_Click(index); };
    services.PauseBtn_Click = [this](int index) { PauseBtn_Click(index); };
    services.StopBtn_Click = [this](int index) { StopBtn_Click(index); };
    services.ShowSoundControls = [this] { ShowSoundControls(); };
    services.ShowTracker = [this] { ShowTracker(); };
    services.ToggleStatusBar = [this](int index) { ToggleStatusBar(index); };
    services.ListToggleBtn_Click = [this] { ListToggleBtn_Click(); };
    services.PresetPlayers = [this] { PresetPlayers(); };
    services.ResizePlayerPages = [this] { ResizePlayerPages(); };
}
