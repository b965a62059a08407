#pragma once

#include <QSize>
#include <QString>
#include <functional>

#include "media/MediaPorts.h"
#include "media/PlayerPages.h"
#include "shared/services/MediaServices.h"

// What the player procedures need of the main window besides MainWindow().
// An empty hook is skipped (a read gives 0 or an empty value).
struct MediaHooks
{
    // Toolbar tools: a state set here never runs the tool's command.
    std::function<int(const QString& toolId)> ToolState;
    std::function<void(const QString& toolId, int state)> SetToolState;
    std::function<void(const QString& toolId, const QString& caption)> SetToolCaption;
    // The main window's size and its growth, in twips; the window never
    // grows past the screen's free area.
    std::function<QSize()> WindowSizeTwips;
    std::function<void(int dw, int dh)> GrowWindow;
    std::function<void(int top)> SetWindowTop;
    // The size of the Videos and Music pages (Frame1(1) and Frame1(2)).
    std::function<QSize()> VideoPageSizeTwips;
    std::function<QSize()> MusicPageSizeTwips;
    // The pages' places changed: lay them out again.
    std::function<void()> VideoPageChanged;
    std::function<void()> MusicPageChanged;
    // Opens the play list selected in the names list (the play-list files).
    std::function<void(int kind)> OpenSelectedPlayList;
};

// The procedures of the two players of the main window: routing a media
// file, the player buttons and display parts, the play-state and end-of-file
// events with play-list advance and looping, and the list and control
// panels. Widget-free: it moves the page places of VideoPage and MusicPage
// and drives the players through PlayerPort.
class MediaProcedures
{
public:
    static constexpr int VideoKind = 0;
    static constexpr int MusicKind = 1;

    MediaProcedures(PlayerPort& mediaPlayer1, PlayerPort& mediaPlayer2, CDAudioPort& cd,
                    MediaHooks hooks);

    VideoPage Video;
    MusicPage Music;
    // On until the first click on a music list: Play does not restart the
    // music list, and the end of a music file does not step through it.
    bool MusicListUnused = true;
    // On while the list button runs; folding the video list then leaves
    // the button alone.
    bool ListToggleBusy = false;

    // Routing.
    static bool IsVideoFile(const QString& path);
    void LoadMediaFile(const QString& WrkFilePath);

    // Player buttons (index 0 video, 1 music; other values do nothing).
    void PlayBtn_Click(int index);
    // The caption Play gives: the program's name and the file played.
    void ShowPlayingCaption(const QString& fileName);
    void PauseBtn_Click(int index);
    void StopBtn_Click(int index);
    void SoundBtn_Click(int index);
    void TrackerBtn_Click(int index);
    void ShowSoundControls();
    void ShowTracker();
    void ToggleStatusBar(int index);
    void HideVideoPanels();
    void HideMusicPanels();

    // Player events.
    void MediaPlayer1_PlayStateChange(int OldState, int NewState);
    void MediaPlayer2_PlayStateChange(int OldState, int NewState);
    void MediaPlayer1_EndOfStream();
    void MediaPlayer2_EndOfStream();
    // The CD played on to the end of its disc (or could no longer be read):
    // nothing plays, as at the end of a music file.
    void CDFinished();

    // Panels.
    void MinVideoBtn_Click();
    void MinMusicBtn_Click();
    void MinPlayBtn_Click();
    void ListToggleBtn_Click();
    // A drop of a dragged control: frameIndex is the tab page panel's
    // element (2 the Music page); x, y in its twips.
    void Frame1_DragDrop(int frameIndex, const QString& sourceTag, int x, int y);

    // The lists: a click (or a selection made by code) on List4 or List5.
    void List4_Click(int Index);
    void List5_Click(int Index);
    // Selects an entry of the open list of a kind, as a click on it does.
    void SelectEntry(int kind, int row);
    // Selects a name of a kind's names list, opening that list.
    void SelectName(int kind, int row);

    // The window's size changed or a page came to the front: the boxes under
    // the video keep to the foot of their page and hide where they would
    // reach into the player, and the shrunk video list panel to its right
    // edge; the music loop box hides on a page too low.
    void ResizePlayerPages();
    // How far left of the Videos page's right edge a playing video ends at
    // the most, in twips: clear of the list panel where it shows.
    int VideoRoomFromRight() const;
    // Where the video list panel shows on the Videos page: where it was
    // put, but the enlarged panel inside the page's right edge.
    ControlPlace VideoListPanelShown() const;

    // The players' start-up presets.
    void PresetPlayers();
    // Fills the slots this part provides.
    void ProvideServices(MediaServices& services);

private:
    // The Music page's control strip, short (volume) or tall (tracker).
    void PlaceMusicStrip(bool withTracker);
    // The music player's status display, shown in its strip.
    void ShowMusicStatus(bool on);
    // The music player could not open its file: its status display says
    // why, and the page stops naming the file as playing.
    void ShowMusicFailure();
    bool MusicFailed() const;
    PlayerPort& Player(int index) { return index == 0 ? player1_ : player2_; }
    int Tool(const QString& id) const;
    void SetTool(const QString& id, int state);
    // The play step of PlayBtn_Click without the play-list start.
    void PlayCurrentFile(int index);
    bool HoldsFirstEntry(int kind);
    void AdvanceAfterEnd(int kind);
    void MoveOnPastFailure(int kind, int newState);
    void ListClick(int kind, int Index);
    // Where the shrunk video list panel stands on the Videos page.
    int ShrunkVideoListLeft() const;
    void TakePlayerSize();
    // The window grows by what a playing video lacks of the page's size, and
    // of the room right of it for the shrunk list panel.
    void GrowWindowToVideo();
    bool PlayListBoxUnderPanel() const;
    void VideoChanged();
    void MusicChanged();
    QSize VideoPageSize() const;
    QSize MusicPageSize() const;

    PlayerPort& player1_;
    PlayerPort& player2_;
    CDAudioPort& cd_;
    MediaHooks hooks_;
    int failedInRow_[2] = {0, 0};
    // The player was asked to play the file it holds (not only given it).
    bool playAsked_[2] = {false, false};
    bool musicStatusShown_ = false;
    // The music list and the player panel folded away by their buttons.
    bool MusicListMinimized = false;
    bool PlayerPanelMinimized = false;
};
