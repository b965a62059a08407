#include "components/media/MediaPlayer.h"

#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QScreen>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

#include "components/media/MediaAddress.h"
#include "components/media/PlaybackBackEnd.h"
#include "components/media/SoundLevel.h"
#include "shared/FileTypes.h"
#include "shared/PlainToolTips.h"

namespace {

QString StateText(int state)
{
    switch (state) {
    case MediaPlayer::Stopped:
        return QStringLiteral("Stopped");
    case MediaPlayer::Paused:
        return QStringLiteral("Paused");
    case MediaPlayer::Playing:
        return QStringLiteral("Playing");
    default:
        return QStringLiteral("Closed");
    }
}

QString TimeText(qint64 ms)
{
    const qint64 seconds = ms / 1000;
    return QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

// The back end has the file loaded: it can play, or plays.
bool BackEndHoldsFile(const PlaybackBackEnd& player)
{
    using Status = PlaybackBackEnd::Status;
    const Status status = player.MediaStatus();
    return status == Status::Loaded || status == Status::Buffering || status == Status::Buffered;
}

// A video larger than the screen's free area is shown scaled down to it.
QSize BoundedToScreen(QSize size)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen || size.isEmpty())
        return size;
    const QSize room = screen->availableSize();
    if (size.width() > room.width() || size.height() > room.height())
        size.scale(room, Qt::KeepAspectRatio);
    return size;
}

// The position tracker: a click beside the handle moves it to the point
// clicked (and on from there as a drag), not by a page.
class SeekSlider : public QSlider
{
public:
    using QSlider::QSlider;

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton && maximum() > minimum()) {
            QStyleOptionSlider option;
            initStyleOption(&option);
            const QRect handle =
                style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
            const QPoint at = event->position().toPoint();
            if (!handle.contains(at)) {
                const QRect groove = style()->subControlRect(QStyle::CC_Slider, &option,
                                                             QStyle::SC_SliderGroove, this);
                const int span = groove.width() - handle.width();
                const int x = at.x() - groove.x() - handle.width() / 2;
                setSliderPosition(QStyle::sliderValueFromPosition(
                    minimum(), maximum(), x, qMax(span, 1), option.upsideDown));
            }
        }
        QSlider::mousePressEvent(event);
    }
};

} // namespace

MediaPlayer::MediaPlayer(Kind kind, QWidget* parent)
    : QWidget(parent), kind_(kind), sound_(new SoundLevel(this)), controlBar_(new QWidget(this)),
      tracker_(new SeekSlider(Qt::Horizontal, controlBar_)),
      volume_(new QSlider(Qt::Horizontal, controlBar_)), displayPanel_(new QLabel(this)),
      statusBar_(new QLabel(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (kind_ == Kind::Video) {
        // Black, as the picture output is, until the output is made in it.
        videoArea_ = new QWidget(this);
        videoArea_->setObjectName(QStringLiteral("PictureArea"));
        QPalette black = videoArea_->palette();
        black.setColor(QPalette::Window, Qt::black);
        videoArea_->setPalette(black);
        videoArea_->setAutoFillBackground(true);
        auto* area = new QVBoxLayout(videoArea_);
        area->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(videoArea_, 1);
    }
    layout->addWidget(displayPanel_);
    layout->addWidget(controlBar_);
    layout->addWidget(statusBar_);

    auto* bar = new QHBoxLayout(controlBar_);
    bar->setContentsMargins(4, 2, 4, 2);
    tracker_->setObjectName(QStringLiteral("PositionTracker"));
    tracker_->setToolTip(QStringLiteral("Position"));
    volume_->setObjectName(QStringLiteral("VolumeControl"));
    volume_->setToolTip(QStringLiteral("Volume"));
    volume_->setRange(0, 100);
    volume_->setValue(100);
    volume_->setFixedWidth(80);
    bar->addWidget(tracker_, 1);
    bar->addWidget(volume_);
    displayPanel_->setObjectName(QStringLiteral("DisplayPanel"));
    statusBar_->setObjectName(QStringLiteral("StatusDisplay"));
    statusBar_->setFrameShape(QFrame::StyledPanel);
    // File names, titles and a player's errors come from outside.
    displayPanel_->setTextFormat(Qt::PlainText);
    statusBar_->setTextFormat(Qt::PlainText);
    statusBar_->setWordWrap(true);

    connect(volume_, &QSlider::valueChanged, this,
            [this](int value) { sound_->SetVolume(static_cast<float>(value) / 100.0F); });
    // Every move the user makes (click, drag, keys, wheel) seeks; the
    // position reports set the value without an action. A seek after the
    // end leaves the file where it was moved to: Play goes on from there,
    // and its end is reported again.
    connect(tracker_, &QSlider::actionTriggered, this, [this](int action) {
        if (action == QAbstractSlider::SliderNoAction || !player_)
            return;
        const bool ended = player_->MediaStatus() == PlaybackBackEnd::Status::Ended;
        if (atEnd_ && entry_ >= 0 && (ended || BackEndHoldsFile(*player_))) {
            atEnd_ = false;
            entryDone_ = false;
        }
        player_->SetPosition(tracker_->sliderPosition());
    });

    // A video whose size never arrives still reports that it plays.
    sizeWait_.setSingleShot(true);
    sizeWait_.setInterval(3000);
    connect(&sizeWait_, &QTimer::timeout, this, [this] {
        if (awaitingPlay_) {
            awaitingPlay_ = false;
            anyEntryPlayed_ = true;
            SetState(Playing);
        }
    });
    listTimer_.setSingleShot(true);
    connect(&listTimer_, &QTimer::timeout, this,
            [this] { ListFailed(QStringLiteral("The list did not arrive in time")); });

    UpdateParts();
    UpdateStatusText();
}

MediaPlayer::~MediaPlayer()
{
    SetBusy(false);
    CancelList();
    if (!player_)
        return;
    // Nothing the back end still reports reaches a half-destroyed player,
    // and it goes before the picture output it draws into.
    player_->disconnect(this);
    player_->Stop();
    delete player_;
}

bool MediaPlayer::MakeBackEnd()
{
    if (player_)
        return true;
    if (!backEndFailure_.isEmpty())
        return false;
    QString error;
    PlaybackFactory* factory = Playback(&error);
    if (!factory) {
        backEndFailure_ = error;
        return false;
    }
    player_ = factory->MakePlayback(this);
    sound_->ApplyTo(*player_);
    connect(sound_, &SoundLevel::Changed, this, [this] { sound_->ApplyTo(*player_); });
    if (videoArea_) {
        video_ = player_->MakeVideoOutput(videoArea_);
        videoArea_->layout()->addWidget(video_);
        connect(player_, &PlaybackBackEnd::VideoSizeChanged, this, [this] { OnVideoSize(); });
    }
    // The tracker spans Duration(), which grows as a file plays past the
    // length it states.
    const auto spanTracker = [this] {
        tracker_->setRange(0, static_cast<int>(qMin<qint64>(Duration(), INT_MAX)));
    };
    connect(player_, &PlaybackBackEnd::DurationChanged, this, [this, spanTracker] {
        spanTracker();
        UpdateTimes();
    });
    connect(player_, &PlaybackBackEnd::PositionChanged, this, [this, spanTracker](qint64 position) {
        spanTracker();
        if (!tracker_->isSliderDown())
            tracker_->setValue(static_cast<int>(qMin<qint64>(position, INT_MAX)));
        UpdateTimes();
    });
    connect(player_, &PlaybackBackEnd::MediaStatusChanged, this, [this] { OnMediaStatus(); });
    connect(player_, &PlaybackBackEnd::PlaybackStateChanged, this, [this] { TryReportPlaying(); });
    connect(player_, &PlaybackBackEnd::HasVideoChanged, this, [this] { TryReportPlaying(); });
    connect(player_, &PlaybackBackEnd::ErrorOccurred, this, [this](const QString& text) {
        EntryFailed(text.isEmpty() ? QStringLiteral("The file cannot be played") : text);
    });
    return true;
}

qint64 MediaPlayer::Position() const
{
    return player_ ? player_->Position() : 0;
}

qint64 MediaPlayer::Duration() const
{
    if (!player_)
        return 0;
    // Some files tell a length estimated from their rate, short of their
    // real end: a file played past it is at least as long as it played.
    const qint64 told = player_->Duration();
    return told > 0 ? qMax(told, player_->Position()) : told;
}

void MediaPlayer::SetMediaFileName(const QString& fileName)
{
    fileName_ = fileName;
    Open();
    if (autoStart_ && state_ != Closed)
        PlayMedia();
}

void MediaPlayer::Open()
{
    ++generation_;
    CancelList();
    sizeWait_.stop();
    if (player_) {
        player_->Stop();
        player_->SetSource(QUrl());
    }
    entries_.clear();
    entry_ = -1;
    atEnd_ = false;
    awaitingPlay_ = false;
    playOnLoad_ = false;
    entryDone_ = false;
    anyEntryPlayed_ = false;
    playRequested_ = false;
    naturalSize_ = {};
    failure_.clear();
    tracker_->setValue(0);

    // An audio CD track plays through the CD player; this player only
    // names it.
    if (GetFileExt(fileName_) == QLatin1String("CDA")) {
        Close(QString());
        return;
    }
    const QUrl url = PlayableUrl(fileName_);
    if (!url.isValid()) {
        Close(fileName_.isEmpty()
                  ? QString()
                  : QStringLiteral("Only files and http or https addresses can be played"));
        return;
    }
    if (url.isLocalFile()) {
        if (const auto problem = LocalMediaProblem(url.toLocalFile())) {
            Close(*problem);
            return;
        }
    }
    if (!player_ && !PlaybackPrepared()) {
        SetState(Stopped);
        UpdateStatusText();
        UpdateTimes();
        if (!backEndPending_) {
            backEndPending_ = true;
            SetBusy(true);
            PreparePlayback(this, [this] { BackEndReady(); });
        }
        return;
    }
    OpenWithBackEnd(url);
}

void MediaPlayer::BackEndReady()
{
    // A file put meanwhile, or a close, decided what opens now.
    if (!backEndPending_)
        return;
    backEndPending_ = false;
    SetBusy(false);
    OpenWithBackEnd(PlayableUrl(fileName_));
    if (playRequested_ && !listPending_ && state_ != Closed) {
        playRequested_ = false;
        PlayMedia();
    }
}

void MediaPlayer::SetBusy(bool on)
{
    if (on == busy_)
        return;
    busy_ = on;
    if (on)
        QGuiApplication::setOverrideCursor(Qt::BusyCursor);
    else
        QGuiApplication::restoreOverrideCursor();
}

void MediaPlayer::OpenWithBackEnd(const QUrl& url)
{
    if (!MakeBackEnd()) {
        const QString name =
            url.isLocalFile() ? QFileInfo(url.toLocalFile()).fileName() : url.fileName();
        Close(QStringLiteral("%1 cannot be played: %2")
                  .arg(name.isEmpty() ? fileName_ : name, backEndFailure_));
        return;
    }
    if (IsMediaListName(fileName_)) {
        OpenList(url);
        return;
    }
    entries_ = {url};
    SetState(Stopped);
    UpdateStatusText();
    UpdateTimes();
}

void MediaPlayer::OpenList(const QUrl& list)
{
    listPending_ = true;
    SetState(Stopped);
    if (list.isLocalFile()) {
        ReadListOffThread([path = list.toLocalFile()] { return ReadMediaListFile(path); });
        return;
    }

    if (!network_)
        network_ = new QNetworkAccessManager(this);
    QNetworkRequest request(list);
    request.setTransferTimeout(listTimeoutMs_);
    listReply_ = network_->get(request);
    listTimer_.start(listTimeoutMs_);
    QNetworkReply* reply = listReply_;
    connect(reply, &QNetworkReply::downloadProgress, this, [this, reply](qint64 received, qint64) {
        if (received > kMaxMediaListBytes && reply == listReply_)
            ListFailed(QStringLiteral("The list is too large"));
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply] {
        reply->deleteLater();
        if (reply != listReply_)
            return;
        listReply_ = nullptr;
        listTimer_.stop();
        if (reply->error() != QNetworkReply::NoError) {
            ListFailed(reply->errorString());
            return;
        }
        QByteArray bytes = reply->read(kMaxMediaListBytes + 1);
        if (bytes.size() > kMaxMediaListBytes) {
            ListFailed(QStringLiteral("The list is too large"));
            return;
        }
        ReadListOffThread([bytes = std::move(bytes), url = reply->url()] {
            return ReadMediaList(bytes, url, true);
        });
    });
}

// A long list, or one whose entries sit on a slow disk, takes long to read
// and check; the result counts only for the file it was read for.
void MediaPlayer::ReadListOffThread(std::function<MediaListEntries()> read)
{
    auto* watcher = new QFutureWatcher<MediaListEntries>(this);
    const quint64 generation = generation_;
    connect(watcher, &QFutureWatcher<MediaListEntries>::finished, this,
            [this, watcher, generation] {
                watcher->deleteLater();
                if (generation == generation_ && listPending_) {
                    listPending_ = false;
                    ListRead(watcher->result());
                }
            });
    watcher->setFuture(QtConcurrent::run(std::move(read)));
}

void MediaPlayer::CancelList()
{
    listTimer_.stop();
    listPending_ = false;
    if (QNetworkReply* reply = listReply_) {
        listReply_ = nullptr;
        reply->abort();
    }
}

void MediaPlayer::ListFailed(const QString& why)
{
    CancelList();
    Close(why);
}

void MediaPlayer::ListRead(const MediaListEntries& read)
{
    if (read.Entries.isEmpty()) {
        Close(read.Failure);
        return;
    }
    entries_ = read.Entries;
    failure_ = read.Failure;
    SetState(Stopped);
    UpdateStatusText();
    UpdateTimes();
    if (playRequested_) {
        playRequested_ = false;
        PlayMedia();
    }
}

void MediaPlayer::PlayMedia()
{
    if (state_ == Closed)
        return;
    if (listPending_ || backEndPending_) {
        playRequested_ = true;
        return;
    }
    if (entries_.isEmpty() || state_ == Playing)
        return;
    if (state_ == Paused) {
        player_->Play();
        SetState(Playing);
        return;
    }
    if (atEnd_ || entry_ < 0) {
        anyEntryPlayed_ = false;
        StartEntry(0);
        return;
    }
    awaitingPlay_ = true;
    player_->Play();
    TryReportPlaying();
}

void MediaPlayer::PauseMedia()
{
    if (state_ != Playing && !awaitingPlay_)
        return;
    awaitingPlay_ = false;
    playOnLoad_ = false;
    sizeWait_.stop();
    player_->Pause();
    SetState(Paused);
}

void MediaPlayer::StopMedia()
{
    playRequested_ = false;
    if (state_ == Closed)
        return;
    awaitingPlay_ = false;
    playOnLoad_ = false;
    sizeWait_.stop();
    if (player_)
        player_->Stop();
    // A list starts again at its first entry.
    if (entries_.size() > 1)
        entry_ = -1;
    SetState(Stopped);
}

void MediaPlayer::StartEntry(int index)
{
    entry_ = index;
    entryDone_ = false;
    atEnd_ = false;
    awaitingPlay_ = true;
    const QUrl url = entries_.at(index);
    // Checked when put, and again now: the back end opens it on this thread,
    // and a FIFO or a device put in the file's place since would hold it.
    if (url.isLocalFile()) {
        if (const auto problem = LocalMediaProblem(url.toLocalFile())) {
            EntryFailed(*problem);
            return;
        }
    }
    // The same source again starts over from a fresh load.
    if (player_->Source() == url)
        player_->SetSource(QUrl());
    player_->SetSource(url);
    // Played once the back end reports the file loaded, not while it still
    // sets the pipeline up: on a busy machine that race ended files early.
    playOnLoad_ = true;
    PlayIfLoaded();
    UpdateTimes();
}

void MediaPlayer::PlayIfLoaded()
{
    if (!playOnLoad_ || !BackEndHoldsFile(*player_))
        return;
    playOnLoad_ = false;
    player_->Play();
    TryReportPlaying();
}

void MediaPlayer::TryReportPlaying()
{
    if (!awaitingPlay_)
        return;
    if (state_ == Playing) {
        awaitingPlay_ = false;
        return;
    }
    if (!BackEndHoldsFile(*player_) || player_->PlaybackState() != PlaybackBackEnd::State::Playing)
        return;
    if (video_ && player_->HasVideo() && !naturalSize_.isValid()) {
        if (!sizeWait_.isActive())
            sizeWait_.start();
        return;
    }
    sizeWait_.stop();
    awaitingPlay_ = false;
    anyEntryPlayed_ = true;
    SetState(Playing);
}

void MediaPlayer::OnMediaStatus()
{
    using Status = PlaybackBackEnd::Status;
    switch (player_->MediaStatus()) {
    case Status::Loaded:
    case Status::Buffering:
    case Status::Buffered:
        PlayIfLoaded();
        TryReportPlaying();
        break;
    case Status::Ended:
        if (entry_ >= 0 && !entryDone_) {
            entryDone_ = true;
            // A file too short to be seen playing still reports that it did.
            if (awaitingPlay_) {
                awaitingPlay_ = false;
                sizeWait_.stop();
                anyEntryPlayed_ = true;
                SetState(Playing);
            }
            EntryEnded();
        }
        break;
    case Status::Invalid:
        EntryFailed(player_->ErrorText().isEmpty() ? QStringLiteral("The file cannot be played")
                                                   : player_->ErrorText());
        break;
    default:
        break;
    }
}

void MediaPlayer::EntryEnded()
{
    if (entry_ + 1 < entries_.size()) {
        // The next entry starts from the event loop, not inside the back
        // end's own report.
        const quint64 generation = generation_;
        const int next = entry_ + 1;
        QTimer::singleShot(0, this, [this, generation, next] {
            if (generation == generation_ && entry_ == next - 1 && state_ != Closed)
                StartEntry(next);
        });
        return;
    }
    atEnd_ = true;
    SetState(Stopped);
    QTimer::singleShot(0, this, [this] { emit EndOfStream(); });
}

void MediaPlayer::EntryFailed(const QString& why)
{
    if (entry_ < 0 || entryDone_ || state_ == Closed)
        return;
    entryDone_ = true;
    awaitingPlay_ = false;
    sizeWait_.stop();
    failure_ = why;
    UpdateStatusText();
    // A list moves on past an entry that cannot be played; a pass that
    // played nothing closes, so a loop cannot spin on failures.
    if (entry_ + 1 < entries_.size() || anyEntryPlayed_) {
        AfterEntryReports([this] { EntryEnded(); });
        return;
    }
    Close(why);
}

// GStreamer reports a file it cannot read more than once (each element
// that stops on it posts an error), and the back end hands its reports on
// through posted events, which a zero timer overtakes: a report of the entry
// that failed came after the next entry had started and failed that one too.
// The entry is unloaded first, from the event loop, so that nothing more of
// it is reported, and then goes on after the reports already posted.
void MediaPlayer::AfterEntryReports(std::function<void()> then)
{
    const auto current = [this, generation = generation_, entry = entry_] {
        return generation == generation_ && entry_ == entry && state_ != Closed;
    };
    QMetaObject::invokeMethod(
        this,
        [this, current, then = std::move(then)] {
            if (!current())
                return;
            player_->SetSource(QUrl());
            QMetaObject::invokeMethod(
                this,
                [current, then] {
                    if (current())
                        then();
                },
                Qt::QueuedConnection);
        },
        Qt::QueuedConnection);
}

void MediaPlayer::Close(const QString& why)
{
    sizeWait_.stop();
    if (player_) {
        player_->Stop();
        player_->SetSource(QUrl());
    }
    entries_.clear();
    entry_ = -1;
    listPending_ = false;
    backEndPending_ = false;
    SetBusy(false);
    playRequested_ = false;
    awaitingPlay_ = false;
    playOnLoad_ = false;
    failure_ = why;
    SetState(Closed);
    UpdateStatusText();
    UpdateTimes();
}

void MediaPlayer::SetState(int state)
{
    if (state == state_)
        return;
    const int old = state_;
    state_ = state;
    UpdateStatusText();
    emit PlayStateChange(old, state);
}

void MediaPlayer::OnVideoSize()
{
    if (!video_)
        return;
    const QSize size = BoundedToScreen(player_->VideoSize());
    if (size.isEmpty() || size == naturalSize_)
        return;
    naturalSize_ = size;
    updateGeometry();
    TryReportPlaying();
}

QSize MediaPlayer::sizeHint() const
{
    int width = naturalSize_.width();
    int height = naturalSize_.height();
    for (const QWidget* part :
         {static_cast<const QWidget*>(displayPanel_), static_cast<const QWidget*>(controlBar_),
          static_cast<const QWidget*>(statusBar_)}) {
        if (part->isVisibleTo(this)) {
            const QSize hint = part->sizeHint();
            height += hint.height();
            width = qMax(width, qMin(hint.width(), 240));
        }
    }
    return {qMax(width, 1), qMax(height, 1)};
}

void MediaPlayer::SetShowControlBar(bool on)
{
    showControlBar_ = on;
    UpdateParts();
}

void MediaPlayer::SetShowVolumeControls(bool on)
{
    showVolume_ = on;
    UpdateParts();
}

void MediaPlayer::SetShowPositionTracker(bool on)
{
    showTracker_ = on;
    UpdateParts();
}

void MediaPlayer::SetShowStatusBar(bool on)
{
    showStatus_ = on;
    UpdateParts();
}

void MediaPlayer::SetShowDisplayPanel(bool on)
{
    showDisplayPanel_ = on;
    UpdateParts();
}

void MediaPlayer::UpdateParts()
{
    tracker_->setVisible(showTracker_);
    volume_->setVisible(showVolume_);
    controlBar_->setVisible(showControlBar_ && (showTracker_ || showVolume_));
    displayPanel_->setVisible(showDisplayPanel_);
    statusBar_->setVisible(showStatus_);
    updateGeometry();
}

void MediaPlayer::UpdateStatusText()
{
    QString text = StateText(state_);
    if (!failure_.isEmpty())
        text += QStringLiteral(" - ") + failure_;
    statusBar_->setText(text);
    statusBar_->setToolTip(PlainToolTip(text));
}

void MediaPlayer::UpdateTimes()
{
    QString title = fileName_;
    if (entry_ >= 0 && entry_ < entries_.size() && entries_.size() > 1)
        title = entries_.at(entry_).fileName();
    else if (const QUrl url = PlayableUrl(fileName_); url.isValid())
        title = url.fileName();
    displayPanel_->setText(title + QStringLiteral("   ") + TimeText(Position()) +
                           QStringLiteral(" / ") + TimeText(Duration()));
}
