#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <array>
#include <memory>

#include "media/MediaProcedures.h"

class CDAudio;
class MediaPlayer;
class PlayLists;
class QCheckBox;
class QFrame;
class QLabel;
class QListWidget;
class QToolButton;

// The MIME type that carries the player-controls panel in a drag.
inline const QString kMusicPlayFrameMimeType =
    QStringLiteral("application/x-lumivex-control-musicplayframe");

// The play-list buttons of one kind, on its list panel: new list, add the
// current file, add from the Open dialog, delete, up and down.
struct PlayListButtons
{
    QToolButton* AddListBtn = nullptr;
    QToolButton* AddToListBtn = nullptr;
    QToolButton* OpenBtn = nullptr;
    QToolButton* DeleteBtn = nullptr;
    QToolButton* UpBtn = nullptr;
    QToolButton* DownBtn = nullptr;
};

// The Videos and Music tabs: their pages with the video player MediaPlayer1,
// the music player MediaPlayer2 in its strip Frame4, the play-list panels
// Frame3(0) and Frame3(1) with List4 and List5, the loop and whole-list
// boxes, MusicLabel1 and the player-controls panel Frame2. The procedures
// (MediaProcedures) decide; this part places the widgets from their twips
// and passes the players' events and the user's clicks to them.
class MediaPart : public QObject
{
    Q_OBJECT

public:
    // cd: what plays CD tracks; without one, the CD drives through CDAudio.
    MediaPart(MediaHooks hooks, CDAudioPort* cd = nullptr, QObject* parent = nullptr);
    ~MediaPart() override;

    // The program folder, where the button pictures lie (Bmps).
    void SetProgramFolder(const QString& folder);

    QWidget* VideoPage() const { return videoPage_; } // Frame1(1)
    QWidget* MusicPage() const { return musicPage_; } // Frame1(2)
    // The players are made when their page first shows or a file is first
    // put; these make them when they are not yet.
    MediaPlayer* MediaPlayer1();
    MediaPlayer* MediaPlayer2();
    bool VideoPlayerMade() const;
    bool MusicPlayerMade() const;
    // The part's own CD audio (none when it was given one), made when a
    // track is first played; OwnCd makes it when it is not yet.
    CDAudio* OwnCd();
    bool CdPlayerMade() const;
    MediaProcedures& Procedures() { return *procedures_; }
    PlayLists& Lists() { return *playLists_; }
    CDAudioPort& CD() { return *cd_; }

    // Controls the main window paints with the colour scheme.
    std::array<QListWidget*, 2> List4{};
    std::array<QListWidget*, 2> List5{};
    std::array<QFrame*, 2> Frame3{};
    QFrame* Frame2 = nullptr;
    QFrame* Frame4 = nullptr;
    QLabel* MusicLabel1 = nullptr;
    QCheckBox* CHKVIDEOLOOP = nullptr;
    QCheckBox* CHKVIDEOPLAYLIST = nullptr;
    QCheckBox* CHKMUSICLOOP = nullptr;
    QCheckBox* CHKMUSICPLAYLIST = nullptr;
    QToolButton* ListToggleBtn = nullptr;
    QToolButton* MinVideoBtn = nullptr;
    QToolButton* MinMusicBtn = nullptr;
    QToolButton* MinPlayBtn = nullptr;
    QToolButton* PlayBtn = nullptr;
    // Index 0 video (AddVideoListBtn...), 1 music (AddMusicListBtn...).
    std::array<PlayListButtons, 2> ListButtons{};

    // Lays both pages out again from the procedures' places.
    void LayoutVideoPage();
    void LayoutMusicPage();
    // Fills the slots this part provides.
    void ProvideServices(MediaServices& services);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    MediaPlayer& MakeVideoPlayer();
    MediaPlayer& MakeMusicPlayer();
    void BuildVideoPage();
    void BuildMusicPage();
    void FillLists(QListWidget* names, QListWidget* entries, const PlayListPair& pair);
    void BuildPlayListControls(int kind, QFrame* panel, const std::array<QListWidget*, 2>& lists);
    void PlacePlayListButtons(int kind, const ControlPlace& entries);
    void SetLook(QToolButton* button, const ButtonLook& look);
    void Place(QWidget* widget, const ControlPlace& place) const;
    // Places widget, then moves it along past before (placed by its own
    // place) by the designed gap where before's caption made it wider.
    void PlaceAfter(QWidget* widget, const ControlPlace& place, const QWidget* before,
                    const ControlPlace& beforePlace) const;
    int Px(int twips) const;

    class Port;
    class CdOnFirstUse;
    std::unique_ptr<Port> port1_;
    std::unique_ptr<Port> port2_;
    std::unique_ptr<CdOnFirstUse> ownCd_;
    CDAudioPort* cd_ = nullptr;
    std::unique_ptr<MediaProcedures> procedures_;
    std::unique_ptr<PlayLists> playLists_;
    QPointer<QWidget> videoPage_;
    QPointer<QWidget> musicPage_;
    MediaPlayer* mediaPlayer1_ = nullptr;
    MediaPlayer* mediaPlayer2_ = nullptr;
    QString programFolder_;
};
