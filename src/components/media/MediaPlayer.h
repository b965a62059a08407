#pragma once

#include <QList>
#include <QPointer>
#include <QSize>
#include <QTimer>
#include <QUrl>
#include <QWidget>
#include <functional>

class PlaybackBackEnd;
class QLabel;
class QNetworkAccessManager;
class QNetworkReply;
class QSlider;
class SoundLevel;
struct MediaListEntries;

// A media player: one file (or address) at a time, played through the
// media back end (PlaybackBackEnd.h), with display parts of our own under the
// picture. The back end is made when a file is first put, not with the
// player; what was set before (volume, display parts) holds for it. Where
// it cannot be loaded, a file put closes the player with the reason.
//
// Put a file with SetMediaFileName; it plays at once while AutoStart is on,
// else on PlayMedia. Local files and http/https addresses are taken; any
// other address, a missing file or one the back end cannot play closes the
// player (state 6) and shows why in its status display; nothing is raised
// and no message box appears. M3U/M3U8 and ASX lists are read here and
// their entries play in order as one file.
//
// PlayStateChange reports every change of PlayState. The change to 2 comes
// once the media has loaded and, for a video, its natural size is known (a
// layout may read NaturalSize() in its handler). When the file (the last
// entry of a list) ends, the state goes to 0 and then EndOfStream follows
// once, from the event loop, so its handler may put a new file and play.
//
// A file with the extension CDA stands for an audio CD track: the player
// keeps its name and opens nothing (state 6, no failure shown).
//
// The back end is loaded and prepared on a thread of its own (the first
// time, seconds on a busy machine), and lists are read and their entries
// checked off the interface thread: meanwhile the player shows the busy
// pointer and stays stopped, a PlayMedia waits for them, and the file put
// last is the one that opens. Every entry of a list gets the same check as
// a file put directly, before it reaches the back end.
//
// A Sound player has no picture and works without ever being shown, as
// the slide-show runner uses it.
class MediaPlayer : public QWidget
{
    Q_OBJECT

public:
    enum class Kind { Video, Sound };
    static constexpr int Stopped = 0; // also: ended, or opened and not started
    static constexpr int Paused = 1;
    static constexpr int Playing = 2;
    static constexpr int Closed = 6; // no file, or one that cannot be played

    explicit MediaPlayer(Kind kind = Kind::Video, QWidget* parent = nullptr);
    ~MediaPlayer() override;

    void SetMediaFileName(const QString& fileName);
    // Exactly the text put, also when it could not be opened.
    QString MediaFileName() const { return fileName_; }
    void SetAutoStart(bool on) { autoStart_ = on; }
    bool AutoStart() const { return autoStart_; }

    // Plays from where the file stands (from its start once it has ended).
    void PlayMedia();
    void PauseMedia();
    // Stops and goes back to the start of the file.
    void StopMedia();
    int PlayState() const { return state_; }
    // Why the file could not be played (or entries of a list were left
    // out); empty when nothing went wrong.
    QString FailureText() const { return failure_; }

    // The display parts. The control bar holds the position tracker and the
    // volume; it shows when it is on and one of the two is on.
    void SetShowControlBar(bool on);
    void SetShowVolumeControls(bool on);
    void SetShowPositionTracker(bool on);
    void SetShowStatusBar(bool on);
    void SetShowDisplayPanel(bool on);
    bool ShowControlBar() const { return showControlBar_; }
    bool ShowVolumeControls() const { return showVolume_; }
    bool ShowPositionTracker() const { return showTracker_; }
    bool ShowStatusBar() const { return showStatus_; }
    bool ShowDisplayPanel() const { return showDisplayPanel_; }

    // The video's own size in pixels, scaled down to fit the screen's
    // available area; empty before it is known and for sound.
    QSize NaturalSize() const { return naturalSize_; }
    // The natural size plus the display parts shown.
    QSize sizeHint() const override;

    // The volume and mute the user sets here.
    SoundLevel* Sound() const { return sound_; }
    // Where the file stands and how long it is, in milliseconds; 0 before
    // anything was played.
    qint64 Position() const;
    qint64 Duration() const;

    // How long a web list may take to arrive.
    void SetListTimeout(int ms) { listTimeoutMs_ = ms; }

signals:
    void PlayStateChange(int oldState, int newState);
    void EndOfStream();

private:
    void Open();
    void OpenWithBackEnd(const QUrl& url);
    void BackEndReady();
    void SetBusy(bool on);
    void OpenList(const QUrl& list);
    void ReadListOffThread(std::function<MediaListEntries()> read);
    void ListRead(const MediaListEntries& read);
    void ListFailed(const QString& why);
    void StartEntry(int index);
    void EntryFailed(const QString& why);
    void AfterEntryReports(std::function<void()> then);
    void EntryEnded();
    void PlayIfLoaded();
    void TryReportPlaying();
    void SetState(int state);
    void Close(const QString& why);
    void OnMediaStatus();
    void OnVideoSize();
    void UpdateParts();
    void UpdateStatusText();
    void UpdateTimes();
    void CancelList();
    bool MakeBackEnd();

    Kind kind_;
    PlaybackBackEnd* player_ = nullptr; // made with the first file put
    QString backEndFailure_;
    SoundLevel* sound_;
    QWidget* videoArea_ = nullptr; // holds the picture output once made
    QWidget* video_ = nullptr;
    QWidget* controlBar_;
    QSlider* tracker_;
    QSlider* volume_;
    QLabel* displayPanel_;
    QLabel* statusBar_;
    QNetworkAccessManager* network_ = nullptr;
    QPointer<QNetworkReply> listReply_;
    QTimer listTimer_;
    QTimer sizeWait_;

    QString fileName_;
    bool autoStart_ = false;
    int state_ = Closed;
    QString failure_;
    QList<QUrl> entries_;
    int entry_ = -1;
    bool listPending_ = false;
    bool backEndPending_ = false; // the file opens once the back end is prepared
    bool busy_ = false;           // the busy pointer shows meanwhile
    bool playRequested_ = false;
    bool awaitingPlay_ = false; // play asked for, state 2 not yet reported
    bool playOnLoad_ = false;   // the entry plays once the back end has loaded it
    bool entryDone_ = false;    // the current entry ended or failed
    bool anyEntryPlayed_ = false;
    bool atEnd_ = false;
    int listTimeoutMs_ = 15000;
    quint64 generation_ = 0; // one more for every file put
    QSize naturalSize_;

    bool showControlBar_ = false;
    bool showVolume_ = false;
    bool showTracker_ = false;
    bool showStatus_ = false;
    bool showDisplayPanel_ = false;
};
