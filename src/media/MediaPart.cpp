/*
 * Builds the Video and Music pages from Qt widgets and keeps them in step with the page state held
 * by MediaProcedures. A click or drop writes its row or tick into that state and calls a
 * procedure; changes come back through the page-changed hooks, which lay the page out again from
 * the state. The players are reached through Port and the CD through CdOnFirstUse, which put off
 * making the real object. Places in the state are in twips and become pixels only at the widgets.
 */
#include "media/MediaPart.h"

#include "media/CdAudio.h"

#include <QCheckBox>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QMouseEvent>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <tuple>
#include <utility>
#include <vector>

#include "components/cd/CdPlayer.h"
#include "components/dialogs/ModalDialogs.h"
#include "components/media/MediaPlayer.h"
#include "components/window/IconsOnDemand.h"
#include "media/PlayLists.h"
#include "media/SetPlayNew1.h"
#include "shared/DragTypes.h"
#include "shared/PlainToolTips.h"
#include "shared/ProgramFiles.h"
#include "shared/Twips.h"

namespace {

// The horizontal resolution serves both directions. At 96 dots per inch a pixel is 15 twips, so 10
// pixels give 150.
int ToTwips(int pixels, const QWidget* widget)
{
    return PixelsToTwips(pixels, widget ? widget->logicalDpiX() : 96);
}

// Without an icon the button starts bare, and its picture comes later from SetLook or from the
// style. The parent owns the button.
QToolButton* MakeButton(QWidget* parent, const char* name, const QString& toolTip,
                        const QString& icon = QString())
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setToolTip(toolTip);
    button->setAutoRaise(true);
    if (!icon.isEmpty())
        button->setIcon(PictureFileOnDemand(icon));
    return button;
}

QCheckBox* MakeCheckBox(QWidget* parent, const char* name, const QString& text,
                        const QString& toolTip)
{
    auto* box = new QCheckBox(text, parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setToolTip(toolTip);
    return box;
}

// The player-controls panel: a press in its corner square drags it, in the
// program's own MIME type; elsewhere it is an ordinary panel.
class PlayerControlsPanel : public QFrame
{
public:
    // Mouse tracking brings move events with no button held, which the cursor change over the
    // corner needs.
    explicit PlayerControlsPanel(QWidget* parent) : QFrame(parent) { setMouseTracking(true); }

protected:
    // The corner is defined in twips, so the pixel position is converted first and the square
    // keeps its size at other resolutions.
    bool InCorner(const QPoint& pos) const
    {
        return InPlayerCornerSquare(ToTwips(pos.x(), this), ToTwips(pos.y(), this));
    }
    void mouseMoveEvent(QMouseEvent* event) override
    {
        setCursor(InCorner(event->position().toPoint()) ? Qt::SizeAllCursor : Qt::ArrowCursor);
        QFrame::mouseMoveEvent(event);
    }
    // A left press in the corner starts the drag at once and is not passed to QFrame. The panel
    // does not move itself: the page that takes the drop reports the point, and the next layout
    // places the panel.
    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() != Qt::LeftButton || !InCorner(event->position().toPoint())) {
            QFrame::mousePressEvent(event);
            return;
        }
        auto* drag = new QDrag(this);
        auto* payload = new QMimeData;
        // The payload is the panel's Tag text, which MusicPagePanel hands on as the tag of what
        // was dropped.
        payload->setData(kMusicPlayFrameMimeType, QByteArrayLiteral("MusicPlayFrame"));
        drag->setMimeData(payload);
        drag->setPixmap(grab());
        // Keeps the picture under the pointer at the spot where the panel was grabbed.
        drag->setHotSpot(event->position().toPoint());
        drag->exec(Qt::MoveAction);
    }
};

// Takes a drop and does nothing with it: drops on the list panels and on
// the panel itself leave the panel where it was.
class DropSink : public QFrame
{
public:
    using QFrame::QFrame;

protected:
    void dragEnterEvent(QDragEnterEvent* event) override
    {
        if (event->mimeData()->hasFormat(kMusicPlayFrameMimeType))
            event->acceptProposedAction();
    }
    // Accepting ends the drop here, so the page underneath does not get it and place the panel.
    void dropEvent(QDropEvent* event) override { event->acceptProposedAction(); }
};

// The Music page panel Frame1(2): a drop of the player-controls panel on
// its free area places the panel there.
class MusicPagePanel : public QWidget
{
public:
    // Gets the drop point in twips and the payload as text. While it is empty, a drop is accepted
    // without effect.
    std::function<void(int x, int y, const QString& tag)> Dropped;

    explicit MusicPagePanel(QWidget* parent = nullptr) : QWidget(parent) { setAcceptDrops(true); }

protected:
    void dragEnterEvent(QDragEnterEvent* event) override
    {
        // The main window takes the focus while a drag moves over a page.
        window()->activateWindow();
        if (event->mimeData()->hasFormat(kMusicPlayFrameMimeType))
            event->acceptProposedAction();
    }
    void dropEvent(QDropEvent* event) override
    {
        const QPoint at = event->position().toPoint();
        // childAt gives null on the bare page. A drop over a child, such as the label, is refused.
        const QWidget* hit = childAt(at);
        if (hit && hit != this) {
            event->ignore();
            return;
        }
        event->acceptProposedAction();
        if (Dropped)
            Dropped(ToTwips(at.x(), this), ToTwips(at.y(), this),
                    QString::fromLatin1(event->mimeData()->data(kMusicPlayFrameMimeType)));
    }
};

// Takes drops of favourites from the chooser on a list's viewport while
// Accepting says so.
class FavoriteDropFilter : public QObject
{
public:
    // Asked on each drag move and once more at the drop; while it is empty, every drop is refused.
    std::function<bool()> Accepting;
    std::function<void(const FavoriteDrop&)> Dropped;

    using QObject::QObject;

protected:
    // Drag enter, move and drop are answered here and return true, so the list's own drop handling
    // does not see them. Other events go on as usual.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            auto* drag = static_cast<QDragMoveEvent*>(event);
            if (ReadFavoriteDrop(drag->mimeData()) && Accepting && Accepting())
                drag->acceptProposedAction();
            else
                drag->ignore();
            return true;
        }
        case QEvent::Drop: {
            auto* drop = static_cast<QDropEvent*>(event);
            const std::optional<FavoriteDrop> favorites = ReadFavoriteDrop(drop->mimeData());
            // The list's state is asked again here instead of trusting the answer given to the
            // last move.
            if (!favorites || !Accepting || !Accepting()) {
                drop->ignore();
                return true;
            }
            drop->acceptProposedAction();
            if (Dropped)
                Dropped(*favorites);
            return true;
        }
        default:
            return QObject::eventFilter(watched, event);
        }
    }
};

} // namespace

// A player made on first need. Until a file is put it reports a closed
// player with no file, as a new one does; the settings put before then are
// kept and handed to the player when it is made. Play, Pause and Stop do
// nothing on a closed player, so they need none.
class MediaPart::Port : public PlayerPort
{
public:
    // Keeps only a pointer to the player that make returns. The player belongs to its parent
    // widget.
    explicit Port(std::function<MediaPlayer&()> make) : make_(std::move(make)) {}

    // Tells whether there is a player without making one; null means not yet.
    MediaPlayer* Made() const { return player_; }
    // Makes the player on the first call and hands it the settings kept so far. player_ is set
    // last, so a setting put while make_ runs is still kept and handed over. For the same reason
    // make_ must not call Player() itself: it would be entered again.
    MediaPlayer& Player()
    {
        if (!player_) {
            MediaPlayer& made = make_();
            made.SetAutoStart(autoStart_);
            // Replayed in the order put, so the last value of a setting wins: on and then off
            // leaves it off.
            for (const auto& [set, on] : display_)
                (made.*set)(on);
            display_.clear();
            player_ = &made;
        }
        return *player_;
    }

    QString MediaFileName() const override
    {
        return player_ ? player_->MediaFileName() : QString();
    }
    // Of the PlayerPort calls this is the one that makes the player, even for an empty name.
    void SetMediaFileName(const QString& fileName) override { Player().SetMediaFileName(fileName); }
    void SetAutoStart(bool on) override
    {
        // Remembered even when a player exists, but from then on AutoStart asks the player.
        autoStart_ = on;
        if (player_)
            player_->SetAutoStart(on);
    }
    bool AutoStart() const override { return player_ ? player_->AutoStart() : autoStart_; }
    void PlayMedia() override
    {
        if (player_)
            player_->PlayMedia();
    }
    void PauseMedia() override
    {
        if (player_)
            player_->PauseMedia();
    }
    void StopMedia() override
    {
        if (player_)
            player_->StopMedia();
    }
    // Closed stands in for a player not made yet, so callers need no separate check.
    int PlayState() const override { return player_ ? player_->PlayState() : MediaPlayer::Closed; }
    QString FailureText() const override { return player_ ? player_->FailureText() : QString(); }
    void SetShowControlBar(bool on) override { Display(&MediaPlayer::SetShowControlBar, on); }
    void SetShowVolumeControls(bool on) override
    {
        Display(&MediaPlayer::SetShowVolumeControls, on);
    }
    void SetShowPositionTracker(bool on) override
    {
        Display(&MediaPlayer::SetShowPositionTracker, on);
    }
    void SetShowStatusBar(bool on) override { Display(&MediaPlayer::SetShowStatusBar, on); }
    void SetShowDisplayPanel(bool on) override { Display(&MediaPlayer::SetShowDisplayPanel, on); }
    // Gives an invalid size until the player exists and its media has a size of its own. After
    // that it is the player's size hint that is returned, not the natural size itself.
    QSize SizeTwips() const override
    {
        if (!player_ || player_->NaturalSize().isEmpty())
            return {};
        const QSize hint = player_->sizeHint();
        return {ToTwips(hint.width(), player_), ToTwips(hint.height(), player_)};
    }

private:
    using DisplaySetter = void (MediaPlayer::*)(bool);
    // Takes the setter as a member pointer, so the display settings share one rule: apply now if
    // there is a player, else keep for later.
    void Display(DisplaySetter set, bool on)
    {
        if (player_)
            (player_->*set)(on);
        else
            display_.emplace_back(set, on);
    }

    std::function<MediaPlayer&()> make_;
    MediaPlayer* player_ = nullptr;
    bool autoStart_ = false;
    std::vector<std::pair<DisplaySetter, bool>> display_; // in the order put
};

// The CD player, made when a track is first played; it follows the music
// player's output, so that one is made with it.
class MediaPart::CdOnFirstUse : public CDAudioPort
{
public:
    // Neither function is called here, but both are called later without a check, so neither may
    // be empty.
    CdOnFirstUse(std::function<SoundLevel*()> musicOutput, std::function<void()> finished)
        : musicOutput_(std::move(musicOutput)), finished_(std::move(finished))
    {}

    CDAudio* Made() const { return cd_.get(); }
    // Makes the CD on the first call. Asking musicOutput_ for the output is what makes the music
    // player along with it.
    CDAudio& Get()
    {
        if (!cd_) {
            cd_ = std::make_unique<CDAudio>(musicOutput_());
            QObject::connect(&cd_->Player(), &CdPlayer::Finished, &cd_->Player(),
                             [this] { finished_(); });
        }
        return *cd_;
    }
    // Makes the CD player for whatever path is given, even one whose extension CDAudio then
    // ignores.
    void PlayCDTrack(const QString& path) override { Get().PlayCDTrack(path); }
    // A CD not made yet has nothing to stop, so stopping does not make one.
    void StopCD() override
    {
        if (cd_)
            cd_->StopCD();
    }
    bool CDPlaying() const override { return cd_ && cd_->CDPlaying(); }

private:
    std::function<SoundLevel*()> musicOutput_;
    std::function<void()> finished_;
    std::unique_ptr<CDAudio> cd_;
};

// The order matters. The ports and the CD come first because the procedures take references to
// them, and the play lists need the procedures. Layout comes last because it touches the widgets
// that the two build steps make.
MediaPart::MediaPart(MediaHooks hooks, CDAudioPort* cd, QObject* parent) : QObject(parent)
{
    // Both pages start without a parent; the destructor deletes a page that still has none.
    videoPage_ = new QWidget;
    videoPage_->setObjectName(QStringLiteral("Frame1_1"));
    auto* musicPage = new MusicPagePanel;
    musicPage_ = musicPage;
    musicPage_->setObjectName(QStringLiteral("Frame1_2"));
    musicPage_->setProperty("Tag", QStringLiteral("MusicFrame"));

    // Made before the page's other controls, so it stands beneath them. The music player joins its
    // layout when it is made.
    Frame4 = new QFrame(musicPage_);
    Frame4->setObjectName(QStringLiteral("Frame4"));
    auto* strip = new QVBoxLayout(Frame4);
    strip->setContentsMargins(0, 0, 0, 0);

    // The players and their media back end start when a page shows or a
    // file is put, not with the program.
    port1_ = std::make_unique<Port>([this]() -> MediaPlayer& { return MakeVideoPlayer(); });
    port2_ = std::make_unique<Port>([this]() -> MediaPlayer& { return MakeMusicPlayer(); });
    // A port passed in is used but not owned. Without one the part makes its own, whose output
    // function makes the music player if needed.
    if (!cd) {
        ownCd_ = std::make_unique<CdOnFirstUse>([this] { return MediaPlayer2()->Sound(); },
                                                [this] { procedures_->CDFinished(); });
        cd = ownCd_.get();
    }
    cd_ = cd;
    // These hooks belong to the part and replace whatever the caller put in them; the caller's
    // other hooks pass through unchanged.
    hooks.VideoPageChanged = [this] { LayoutVideoPage(); };
    hooks.MusicPageChanged = [this] { LayoutMusicPage(); };
    hooks.VideoPageSizeTwips = [this] {
        return QSize(ToTwips(videoPage_->width(), videoPage_),
                     ToTwips(videoPage_->height(), videoPage_));
    };
    hooks.MusicPageSizeTwips = [this] {
        return QSize(ToTwips(musicPage_->width(), musicPage_),
                     ToTwips(musicPage_->height(), musicPage_));
    };
    // playLists_ is made after the procedures, so this hook must not be called while they are
    // being constructed.
    hooks.OpenSelectedPlayList = [this](int kind) { playLists_->OpenSelectedPlayList(kind); };
    PlayListHooks listHooks;
    listHooks.ShowSetPlayNew1 = [this](const PlayListNameCheck& check) {
        // The dialog lives only for this call and stands over the window that holds the video
        // page, or has no parent once that page is gone.
        SetPlayNew1 dialog(check, videoPage_ ? videoPage_->window() : nullptr);
        ModalDialogs().Run(dialog);
    };
    // Any kind other than VideoKind lays out the music page.
    listHooks.Changed = [this](int kind) {
        if (kind == PlayLists::VideoKind)
            LayoutVideoPage();
        else
            LayoutMusicPage();
    };
    procedures_ = std::make_unique<MediaProcedures>(*port1_, *port2_, *cd, std::move(hooks));
    playLists_ = std::make_unique<PlayLists>(*procedures_, *port1_, *port2_, std::move(listHooks));

    // The filter waits for the pages' Show events, which make the players.
    videoPage_->installEventFilter(this);
    musicPage_->installEventFilter(this);
    musicPage->Dropped = [this](int x, int y, const QString& tag) {
        procedures_->Frame1_DragDrop(2, tag, x, y);
    };

    BuildVideoPage();
    BuildMusicPage();
    LayoutVideoPage();
    LayoutMusicPage();
}

// The pages, and the players inside them, can outlive the part, so signals are cut before anything
// else is torn down.
MediaPart::~MediaPart()
{
    // Nothing the players still report reaches the procedures going away.
    for (MediaPlayer* player : {mediaPlayer1_, mediaPlayer2_}) {
        if (player)
            player->disconnect(this);
    }
    // The pages belong to the tab strip once placed; one still unplaced
    // goes with the part.
    for (QWidget* page : {videoPage_.data(), musicPage_.data()}) {
        // A page with a parent is left for that parent to delete; deleting it here as well would
        // take it away from the tab strip. Deleting a page also deletes the controls on it.
        if (page && !page->parent())
            delete page;
    }
}

// Makes the player if there is none. Use VideoPlayerMade to ask without starting the media back
// end.
MediaPlayer* MediaPart::MediaPlayer1()
{
    return &port1_->Player();
}

MediaPlayer* MediaPart::MediaPlayer2()
{
    return &port2_->Player();
}

bool MediaPart::VideoPlayerMade() const
{
    return port1_->Made() != nullptr;
}

bool MediaPart::MusicPlayerMade() const
{
    return port2_->Made() != nullptr;
}

// Null when the constructor was given a port. Otherwise this makes the CD, and the music player
// with it.
CDAudio* MediaPart::OwnCd()
{
    return ownCd_ ? &ownCd_->Get() : nullptr;
}

// Also false when the CD port came from outside, whatever that port has made.
bool MediaPart::CdPlayerMade() const
{
    return ownCd_ && ownCd_->Made() != nullptr;
}

// Called by the port on first need. Earlier layouts skipped the missing player, so the page is
// laid out again once mediaPlayer1_ is set; the port hands over the kept settings after this
// returns.
MediaPlayer& MediaPart::MakeVideoPlayer()
{
    mediaPlayer1_ = new MediaPlayer(MediaPlayer::Kind::Video, videoPage_);
    mediaPlayer1_->setObjectName(QStringLiteral("MediaPlayer1"));
    // With the part as receiver, the destructor can cut these connections in one call.
    connect(mediaPlayer1_, &MediaPlayer::PlayStateChange, this,
            [this](int old, int now) { procedures_->MediaPlayer1_PlayStateChange(old, now); });
    connect(mediaPlayer1_, &MediaPlayer::EndOfStream, this,
            [this] { procedures_->MediaPlayer1_EndOfStream(); });
    // Under the list panel, as it would stand had it been made with the page.
    mediaPlayer1_->lower();
    LayoutVideoPage();
    return *mediaPlayer1_;
}

MediaPlayer& MediaPart::MakeMusicPlayer()
{
    mediaPlayer2_ = new MediaPlayer(MediaPlayer::Kind::Sound, Frame4);
    mediaPlayer2_->setObjectName(QStringLiteral("MediaPlayer2"));
    // The layout makes the player fill Frame4, so LayoutMusicPage places the frame and sets just
    // the player's visibility.
    Frame4->layout()->addWidget(mediaPlayer2_);
    connect(mediaPlayer2_, &MediaPlayer::PlayStateChange, this,
            [this](int old, int now) { procedures_->MediaPlayer2_PlayStateChange(old, now); });
    connect(mediaPlayer2_, &MediaPlayer::EndOfStream, this,
            [this] { procedures_->MediaPlayer2_EndOfStream(); });
    LayoutMusicPage();
    return *mediaPlayer2_;
}

// The event is watched, not consumed, so the page still handles its own Show. Later showings find
// the player made and do nothing here.
bool MediaPart::eventFilter(QObject* watched, QEvent* event)
{
    // A page that shows needs its player.
    if (event->type() == QEvent::Show) {
        if (watched == videoPage_ && !port1_->Made())
            port1_->Player();
        else if (watched == musicPage_ && !port2_->Made())
            port2_->Player();
    }
    return QObject::eventFilter(watched, event);
}

// SetLook finds its pictures in this folder and leaves the buttons bare until it is known, hence
// the new layout.
void MediaPart::SetProgramFolder(const QString& folder)
{
    programFolder_ = folder;
    LayoutVideoPage();
    LayoutMusicPage();
}

// Takes the video page's resolution for both pages, or 96 once that page is gone. At 96 dots per
// inch 405 twips become 27 pixels.
int MediaPart::Px(int twips) const
{
    return TwipsToPixels(twips, videoPage_ ? videoPage_->logicalDpiX() : 96);
}

void MediaPart::Place(QWidget* widget, const ControlPlace& place) const
{
    widget->setGeometry(Px(place.Left), Px(place.Top), Px(place.Width), Px(place.Height));
    widget->setVisible(place.Visible);
}

// Keeps the gap between two neighbours when the first ends further right than its place says. The
// first must be placed already, as its real edge is read. With a stored gap of 10 pixels and a
// real edge at 150, left is 160: a widget at 140 moves to 160 and one at 170 stays.
void MediaPart::PlaceAfter(QWidget* widget, const ControlPlace& place, const QWidget* before,
                           const ControlPlace& beforePlace) const
{
    Place(widget, place);
    const int left = before->x() + before->width() + Px(place.Left) - Px(beforePlace.Right());
    if (widget->x() < left)
        widget->move(left, widget->y());
}

void MediaPart::SetLook(QToolButton* button, const ButtonLook& look)
{
    // A picture that is missing leaves the button bare; one that is there
    // is read when the page first shows, and not again on the next layout.
    const QString file =
        programFolder_.isEmpty() ? QString() : ProgramFile(programFolder_, look.Picture);
    const QString shown = QFileInfo(file).isFile() ? file : QString();
    const char* kShownPicture = "shownPicture";
    // The property remembers the path shown last. Unset it reads as an empty string, so a new
    // button without a picture is left alone.
    if (button->property(kShownPicture).toString() != shown) {
        button->setProperty(kShownPicture, shown);
        button->setIcon(shown.isEmpty() ? QIcon() : PictureFileOnDemand(shown));
    }
    // An empty text keeps the tip the button already has.
    if (!look.ToolTip.isEmpty())
        button->setToolTip(look.ToolTip);
}

// Makes and connects the controls but gives them no place; LayoutVideoPage does that from the
// state.
void MediaPart::BuildVideoPage()
{
    QWidget* page = videoPage_;
    Frame3[0] = new QFrame(page);
    Frame3[0]->setObjectName(QStringLiteral("Frame3_0"));
    Frame3[0]->setProperty("Tag", QStringLiteral("VideoPlayListFrame"));
    Frame3[0]->setFrameShape(QFrame::StyledPanel);
    MinVideoBtn = MakeButton(Frame3[0], "MinVideoBtn", QString());
    for (int i = 0; i < 2; ++i) {
        List4[static_cast<size_t>(i)] = new QListWidget(Frame3[0]);
        List4[static_cast<size_t>(i)]->setObjectName(QStringLiteral("List4_%1").arg(i));
        // List4_Click gets only the list's number, so the clicked row is put into the state before
        // the call. List 0 holds the names and list 1 the entries.
        connect(List4[static_cast<size_t>(i)], &QListWidget::itemClicked, this,
                [this, i](QListWidgetItem* item) {
                    PlayListPair& lists = procedures_->Video.Lists;
                    const int row = List4[static_cast<size_t>(i)]->row(item);
                    (i == 0 ? lists.NamesIndex : lists.EntriesIndex) = row;
                    procedures_->List4_Click(i);
                });
    }
    BuildPlayListControls(PlayLists::VideoKind, Frame3[0], List4);
    CHKVIDEOLOOP = MakeCheckBox(page, "CHKVIDEOLOOP", QStringLiteral("Play Continous Loop"),
                                QStringLiteral("Replay current Video or if Playing Entire Play "
                                               "List then restart at beginning of Play List when "
                                               "finished"));
    CHKVIDEOPLAYLIST =
        MakeCheckBox(page, "CHKVIDEOPLAYLIST", QStringLiteral("Play Entire Play List"), QString());
    // clicked comes from the user and not from setChecked, so the layout can set the tick without
    // this writing it back.
    connect(CHKVIDEOLOOP, &QCheckBox::clicked, this,
            [this](bool on) { procedures_->Video.CHKVIDEOLOOP.Ticked = on; });
    connect(CHKVIDEOPLAYLIST, &QCheckBox::clicked, this,
            [this](bool on) { procedures_->Video.CHKVIDEOPLAYLIST.Ticked = on; });
    connect(MinVideoBtn, &QToolButton::clicked, this, [this] { procedures_->MinVideoBtn_Click(); });
}

// Follows BuildVideoPage and adds the label, the drop target for the list panel and the
// player-controls panel with its buttons.
void MediaPart::BuildMusicPage()
{
    QWidget* page = musicPage_;
    auto* listPanel = new DropSink(page);
    listPanel->setAcceptDrops(true);
    Frame3[1] = listPanel;
    Frame3[1]->setObjectName(QStringLiteral("Frame3_1"));
    Frame3[1]->setProperty("Tag", QStringLiteral("MusicPlayListFrame"));
    Frame3[1]->setFrameShape(QFrame::StyledPanel);
    MinMusicBtn = MakeButton(Frame3[1], "MinMusicBtn", QString());
    for (int i = 0; i < 2; ++i) {
        List5[static_cast<size_t>(i)] = new QListWidget(Frame3[1]);
        List5[static_cast<size_t>(i)]->setObjectName(QStringLiteral("List5_%1").arg(i));
        // As on the video page, the row goes into the state before the procedure runs.
        connect(List5[static_cast<size_t>(i)], &QListWidget::itemClicked, this,
                [this, i](QListWidgetItem* item) {
                    PlayListPair& lists = procedures_->Music.Lists;
                    const int row = List5[static_cast<size_t>(i)]->row(item);
                    (i == 0 ? lists.NamesIndex : lists.EntriesIndex) = row;
                    procedures_->List5_Click(i);
                });
    }
    BuildPlayListControls(PlayLists::MusicKind, Frame3[1], List5);
    CHKMUSICLOOP =
        MakeCheckBox(page, "CHKMUSICLOOP", QStringLiteral("Play Continous Loop"),
                     QStringLiteral("Replay current Music File or if Playing Entire Play List "
                                    "then restart at beginning of Play List when finished"));
    CHKMUSICPLAYLIST =
        MakeCheckBox(page, "CHKMUSICPLAYLIST", QStringLiteral("Play Entire Play List"), QString());
    connect(CHKMUSICLOOP, &QCheckBox::clicked, this,
            [this](bool on) { procedures_->Music.CHKMUSICLOOP.Ticked = on; });
    connect(CHKMUSICPLAYLIST, &QCheckBox::clicked, this,
            [this](bool on) { procedures_->Music.CHKMUSICPLAYLIST.Ticked = on; });
    MusicLabel1 = new QLabel(page);
    MusicLabel1->setObjectName(QStringLiteral("MusicLabel1"));
    // As rich text, a name with tag-like characters would be read as formatting.
    MusicLabel1->setTextFormat(Qt::PlainText); // the playing file's name

    Frame2 = new PlayerControlsPanel(page);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    Frame2->setProperty("Tag", QStringLiteral("MusicPlayFrame"));
    Frame2->setToolTip(
        QStringLiteral("You can Drag and Drop this Control Frame to another place on this "
                       "Window Tab"));
    PlayBtn = MakeButton(Frame2, "PlayBtn_1", QStringLiteral("Play Music"),
                         QStringLiteral(":/tools/play.svg"));
    // This button and the next three stay local because no later layout changes them; the ones
    // kept as members get a new look, place or visibility.
    QToolButton* pause = MakeButton(Frame2, "PauseBtn_1", QStringLiteral("Pause"),
                                    QStringLiteral(":/tools/pause.svg"));
    QToolButton* stop = MakeButton(Frame2, "StopBtn_1", QStringLiteral("Stop Music"),
                                   QStringLiteral(":/tools/stop-media.svg"));
    QToolButton* sound = MakeButton(Frame2, "SoundBtn_1", QStringLiteral("Sound Controls"),
                                    QStringLiteral(":/tools/volume.svg"));
    QToolButton* tracker = MakeButton(Frame2, "TrackerBtn_1", QStringLiteral("Position Tracker"),
                                      QStringLiteral(":/tools/tracker.svg"));
    ListToggleBtn = MakeButton(Frame2, "ListToggleBtn", QStringLiteral("Use Play List or File"));
    MinPlayBtn = MakeButton(Frame2, "MinPlayBtn_1", QString());
    // The buttons form one column. Each is 405 twips high and the step is 425, which leaves 20
    // between them; the tops run from 250 to 2375. They are placed once here, relative to the
    // panel, so they move with it.
    int top = 250;
    for (QToolButton* button : {PlayBtn, pause, stop, sound, tracker, ListToggleBtn}) {
        button->setGeometry(Px(225), Px(top), Px(405), Px(405));
        top += 425;
    }
    connect(PlayBtn, &QToolButton::clicked, this, [this] { procedures_->PlayBtn_Click(1); });
    connect(pause, &QToolButton::clicked, this, [this] { procedures_->PauseBtn_Click(1); });
    connect(stop, &QToolButton::clicked, this, [this] { procedures_->StopBtn_Click(1); });
    connect(sound, &QToolButton::clicked, this, [this] { procedures_->SoundBtn_Click(1); });
    connect(tracker, &QToolButton::clicked, this, [this] { procedures_->TrackerBtn_Click(1); });
    connect(ListToggleBtn, &QToolButton::clicked, this,
            [this] { procedures_->ListToggleBtn_Click(); });
    connect(MinPlayBtn, &QToolButton::clicked, this, [this] { procedures_->MinPlayBtn_Click(); });
    connect(MinMusicBtn, &QToolButton::clicked, this, [this] { procedures_->MinMusicBtn_Click(); });
}

// Makes the same controls for either page. kind is the index into ListButtons and is also captured
// by the handlers, so PlayLists knows which page was meant.
void MediaPart::BuildPlayListControls(int kind, QFrame* panel,
                                      const std::array<QListWidget*, 2>& lists)
{
    const bool video = kind == PlayLists::VideoKind;
    PlayListButtons& b = ListButtons[static_cast<size_t>(kind)];
    b.AddListBtn = MakeButton(panel, video ? "AddVideoListBtn" : "AddMusicListBtn",
                              QStringLiteral("Create a New Play List"),
                              QStringLiteral(":/tools/playlist.svg"));
    b.AddToListBtn = MakeButton(panel, video ? "AddToVideoListBtn" : "AddToMusicListBtn",
                                video ? QStringLiteral("Add Selected File to Video Play List")
                                      : QStringLiteral("Add Selected File to Music Play List"),
                                QStringLiteral(":/tools/favorites-add.svg"));
    b.OpenBtn =
        MakeButton(panel, video ? "OpenVideoBtn" : "OpenMusicBtn",
                   video ? QStringLiteral("Find and Add Video File to the Play List")
                         : QStringLiteral("Find and Add Music or Wave File to the Play List"),
                   QStringLiteral(":/tools/open.svg"));
    b.DeleteBtn = MakeButton(panel, video ? "DeleteVideoBtn" : "DeleteMusicBtn",
                             video ? QStringLiteral("Delete Video File from the Play List")
                                   : QStringLiteral("Delete Music or Wave File from the Play List"),
                             QStringLiteral(":/tools/delete.svg"));
    b.UpBtn =
        MakeButton(panel, video ? "UpVideoBtn" : "UpMusicBtn",
                   video ? QStringLiteral("Move Highlighted Video File Up one Position")
                         : QStringLiteral("Move Highlighted Music or Wave File Up one Position"));
    // The arrows come from the widget style, so MakeButton is given no picture for them.
    b.UpBtn->setIcon(StylePictureOnDemand(QStyle::SP_ArrowUp));
    b.DownBtn =
        MakeButton(panel, video ? "DownVideoBtn" : "DownMusicBtn",
                   video ? QStringLiteral("Move Highlighted Video File Down one Position")
                         : QStringLiteral("Move Highlighted Music or Wave File Down one Position"));
    b.DownBtn->setIcon(StylePictureOnDemand(QStyle::SP_ArrowDown));

    connect(b.AddListBtn, &QToolButton::clicked, this,
            [this, kind] { playLists_->AddListBtn_Click(kind); });
    connect(b.AddToListBtn, &QToolButton::clicked, this,
            [this, kind] { playLists_->AddToListBtn_Click(kind); });
    connect(b.OpenBtn, &QToolButton::clicked, this,
            [this, kind] { playLists_->OpenBtn_Click(kind); });
    connect(b.DeleteBtn, &QToolButton::clicked, this,
            [this, kind] { playLists_->DeleteBtn_Click(kind); });
    connect(b.UpBtn, &QToolButton::clicked, this, [this, kind] { playLists_->UpBtn_Click(kind); });
    connect(b.DownBtn, &QToolButton::clicked, this,
            [this, kind] { playLists_->DownBtn_Click(kind); });

    for (int i = 0; i < 2; ++i) {
        QListWidget* list = lists[static_cast<size_t>(i)];
        // Stores the row before the call, since List_DblClick gets the kind and the list's number
        // but no row.
        connect(list, &QListWidget::itemDoubleClicked, this,
                [this, kind, list, i](QListWidgetItem* item) {
                    PlayListPair& pair = kind == PlayLists::VideoKind ? procedures_->Video.Lists
                                                                      : procedures_->Music.Lists;
                    (i == 0 ? pair.NamesIndex : pair.EntriesIndex) = list->row(item);
                    playLists_->List_DblClick(kind, i);
                });
        // Favourites from the chooser drop on either list of the pair.
        auto* filter = new FavoriteDropFilter(list);
        filter->Accepting = [this, kind] { return playLists_->ListOpen(kind); };
        filter->Dropped = [this, kind](const FavoriteDrop& drop) {
            playLists_->List_DragDrop(kind, drop);
        };
        list->viewport()->setAcceptDrops(true);
        // An item view gets its drag events on the viewport, so a filter on the list itself would
        // miss them.
        list->viewport()->installEventFilter(filter);
    }
}

// Sets the buttons 440 twips apart, 405 for the button and 35 of space. The sixth starts 2200
// right of the entries' left edge and ends at 2605.
void MediaPart::PlacePlayListButtons(int kind, const ControlPlace& entries)
{
    const PlayListButtons& b = ListButtons[static_cast<size_t>(kind)];
    // A row below the entries, left of the panel's own button.
    ControlPlace place{entries.Left, entries.Bottom() + 150, 405, 405};
    for (QToolButton* button :
         {b.AddListBtn, b.AddToListBtn, b.OpenBtn, b.DeleteBtn, b.UpBtn, b.DownBtn}) {
        Place(button, place);
        place.Left += 440;
    }
    // Adding needs an open list.
    const bool open = playLists_ && playLists_->ListOpen(kind);
    b.AddToListBtn->setEnabled(open);
    b.OpenBtn->setEnabled(open);
}

// Shows the stored names and entries and selects the stored rows. A row of -1 leaves no current
// item. Selecting this way does not emit itemClicked, so it does not come back as a click.
void MediaPart::FillLists(QListWidget* names, QListWidget* entries, const PlayListPair& pair)
{
    for (auto [list, items, row] : {std::tuple{names, &pair.Names, pair.NamesIndex},
                                    std::tuple{entries, &pair.Entries, pair.EntriesIndex}}) {
        QStringList shown;
        for (int i = 0; i < list->count(); ++i)
            shown.append(list->item(i)->text());
        // Lists that already match are left alone, because refilling would throw away the scroll
        // position on each layout.
        if (shown != *items) {
            list->clear();
            list->addItems(*items);
        }
        list->setCurrentRow(row);
    }
}

// Brings the widgets to the state and changes nothing in the state. It returns early when the page
// is gone or when a hook fires before the procedures exist.
void MediaPart::LayoutVideoPage()
{
    if (!videoPage_ || !procedures_)
        return;
    const ::VideoPage& page = procedures_->Video;
    // A video the page cannot hold, even once the window grew as far as the
    // screen lets it, shows scaled down to the page's room, not cut off; the
    // room ends short of the list panel, which the picture would cover.
    if (mediaPlayer1_) {
        // A copy is scaled and the state keeps the full size, so the picture grows again when the
        // page does.
        ControlPlace player = page.MediaPlayer1;
        // On a page 800 wide with 200 kept at the right and the player at 10, the room is 590
        // wide.
        const QSize room(videoPage_->width() - Px(procedures_->VideoRoomFromRight()) -
                             Px(player.Left),
                         videoPage_->height() - Px(player.Top));
        QSize size(Px(player.Width), Px(player.Height));
        // Without any room the size is left as it is, since scaling would shrink the picture to
        // nothing. A video of 1180 by 600 in a room of 590 by 500 becomes 590 by 300, keeping its
        // shape.
        if (room.width() > 0 && room.height() > 0 &&
            (size.width() > room.width() || size.height() > room.height())) {
            size.scale(room, Qt::KeepAspectRatio);
            // Back to twips, because Place converts from them.
            player.Width = ToTwips(size.width(), videoPage_);
            player.Height = ToTwips(size.height(), videoPage_);
        }
        Place(mediaPlayer1_, player);
    }
    Place(Frame3[0], procedures_->VideoListPanelShown());
    Place(MinVideoBtn, page.MinVideoBtn);
    SetLook(MinVideoBtn, page.MinVideoBtnLook);
    Place(List4[0], page.NamesList);
    Place(List4[1], page.EntriesList);
    // A list's name and an entry's path are the user's own text.
    List4[0]->setToolTip(PlainToolTip(page.Lists.NamesToolTip));
    List4[1]->setToolTip(PlainToolTip(page.Lists.EntriesToolTip));
    FillLists(List4[0], List4[1], page.Lists);
    PlacePlayListButtons(PlayLists::VideoKind, page.EntriesList);
    Place(CHKVIDEOLOOP, page.CHKVIDEOLOOP);
    // Needs CHKVIDEOLOOP placed first, as its real right edge decides where this box goes.
    PlaceAfter(CHKVIDEOPLAYLIST, page.CHKVIDEOPLAYLIST, CHKVIDEOLOOP, page.CHKVIDEOLOOP);
    CHKVIDEOLOOP->setChecked(page.CHKVIDEOLOOP.Ticked);
    CHKVIDEOPLAYLIST->setChecked(page.CHKVIDEOPLAYLIST.Ticked);
    // Raised last so the list panel stays above the player and the check boxes where they overlap.
    Frame3[0]->raise();
}

// Works as LayoutVideoPage does, with the same early return, but nothing is scaled: the player
// takes the size of Frame4.
void MediaPart::LayoutMusicPage()
{
    if (!musicPage_ || !procedures_)
        return;
    const ::MusicPage& page = procedures_->Music;
    Place(Frame3[1], page.Frame3);
    Place(MinMusicBtn, page.MinMusicBtn);
    SetLook(MinMusicBtn, page.MinMusicBtnLook);
    Place(List5[0], page.NamesList);
    Place(List5[1], page.EntriesList);
    FillLists(List5[0], List5[1], page.Lists);
    PlacePlayListButtons(PlayLists::MusicKind, page.EntriesList);
    Place(CHKMUSICLOOP, page.CHKMUSICLOOP);
    PlaceAfter(CHKMUSICPLAYLIST, page.CHKMUSICPLAYLIST, CHKMUSICLOOP, page.CHKMUSICLOOP);
    CHKMUSICLOOP->setChecked(page.CHKMUSICLOOP.Ticked);
    CHKMUSICPLAYLIST->setChecked(page.CHKMUSICPLAYLIST.Ticked);
    Place(MusicLabel1, page.MusicLabel1);
    MusicLabel1->setText(page.MusicLabelText);
    Place(Frame4, page.Frame4);
    // A player not made yet is skipped; MakeMusicPlayer calls this again once it exists.
    if (mediaPlayer2_)
        mediaPlayer2_->setVisible(page.MediaPlayer2Visible);
    Place(Frame2, page.Frame2);
    // The frame style and the line width change together: a raised edge 2 pixels wide, or no frame
    // at all.
    Frame2->setFrameStyle(page.Frame2Bevelled ? QFrame::Panel | QFrame::Raised : QFrame::NoFrame);
    Frame2->setLineWidth(page.Frame2Bevelled ? 2 : 0);
    PlayBtn->setVisible(page.PlayBtn.Visible);
    Place(MinPlayBtn, page.MinPlayBtn);
    SetLook(MinPlayBtn, page.MinPlayBtnLook);
    SetLook(ListToggleBtn, page.ListToggleBtnLook);
    // The user can put this panel elsewhere on the page, so it is kept above whatever it then
    // overlaps.
    Frame2->raise();
}

// The procedures fill in their part first, then the play list services are set. The functions hold
// this part's pointer, so they may be called only while the part exists.
void MediaPart::ProvideServices(MediaServices& services)
{
    procedures_->ProvideServices(services);
    services.LoadVideoPlayListNames = [this] {
        playLists_->LoadPlayListNames(PlayLists::VideoKind);
    };
    services.LoadMusicPlayListNames = [this] {
        playLists_->LoadPlayListNames(PlayLists::MusicKind);
    };
    services.SaveModifiedPlayLists = [this] { playLists_->SaveModifiedPlayLists(); };
    // Passes the play lists' answer back to the caller, who decides what follows from it.
    services.QueryUnloadPlayLists = [this] { return playLists_->QueryUnload(); };
}
