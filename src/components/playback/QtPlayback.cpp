#include "components/playback/QtPlayback.h"

#include <QAudioOutput>
#include <QMediaPlayer>
#include <QVideoSink>
#include <QVideoWidget>
#include <gst/gst.h>

namespace {

// Qt's pipeline is fixed to the system clock, so the sound sink slaves its
// output to it: when a busy machine starts the sound server's stream late,
// the sink skips ahead to catch the clock up and the first second or so of
// a sound is never heard. The sink's own clock, as GStreamer's players use
// it, only advances as the sound is heard. Each pipeline is set back to
// choosing its clock as elements join it.
gboolean OnElementAdded(GSignalInvocationHint*, guint count, const GValue* values, gpointer)
{
    if (count > 0) {
        auto* bin = static_cast<GObject*>(g_value_get_object(&values[0]));
        if (bin && GST_IS_PIPELINE(bin))
            gst_pipeline_auto_clock(GST_PIPELINE(bin));
    }
    return TRUE; // stays for the next pipeline
}

void LetPipelinesChooseTheirClock()
{
    static const bool installed = [] {
        if (!gst_init_check(nullptr, nullptr, nullptr))
            return false;
        gpointer binClass = g_type_class_ref(GST_TYPE_BIN);
        const guint signal = g_signal_lookup("element-added", GST_TYPE_BIN);
        if (signal != 0)
            g_signal_add_emission_hook(signal, 0, OnElementAdded, nullptr, nullptr);
        g_type_class_unref(binClass);
        return signal != 0;
    }();
    Q_UNUSED(installed);
}

class QtPlaybackBackEnd : public PlaybackBackEnd
{
public:
    explicit QtPlaybackBackEnd(QObject* parent)
        : PlaybackBackEnd(parent), player_(new QMediaPlayer(this)), audio_(new QAudioOutput(this))
    {
        player_->setAudioOutput(audio_);
        connect(player_, &QMediaPlayer::durationChanged, this, &PlaybackBackEnd::DurationChanged);
        connect(player_, &QMediaPlayer::positionChanged, this, &PlaybackBackEnd::PositionChanged);
        connect(player_, &QMediaPlayer::mediaStatusChanged, this,
                &PlaybackBackEnd::MediaStatusChanged);
        connect(player_, &QMediaPlayer::playbackStateChanged, this,
                &PlaybackBackEnd::PlaybackStateChanged);
        connect(player_, &QMediaPlayer::hasVideoChanged, this, &PlaybackBackEnd::HasVideoChanged);
        connect(player_, &QMediaPlayer::errorOccurred, this,
                [this](QMediaPlayer::Error, const QString& text) { emit ErrorOccurred(text); });
    }

    void SetSource(const QUrl& url) override { player_->setSource(url); }
    QUrl Source() const override { return player_->source(); }
    void SetSourceDevice(QIODevice* device, const QUrl& name) override
    {
        player_->setSourceDevice(device, name);
    }
    void Play() override { player_->play(); }
    void Pause() override { player_->pause(); }
    void Stop() override { player_->stop(); }
    qint64 Position() const override { return player_->position(); }
    void SetPosition(qint64 ms) override { player_->setPosition(ms); }
    qint64 Duration() const override { return player_->duration(); }

    Status MediaStatus() const override
    {
        switch (player_->mediaStatus()) {
        case QMediaPlayer::NoMedia:
            return Status::NoMedia;
        case QMediaPlayer::LoadingMedia:
            return Status::Loading;
        case QMediaPlayer::LoadedMedia:
            return Status::Loaded;
        case QMediaPlayer::StalledMedia:
            return Status::Stalled;
        case QMediaPlayer::BufferingMedia:
            return Status::Buffering;
        case QMediaPlayer::BufferedMedia:
            return Status::Buffered;
        case QMediaPlayer::EndOfMedia:
            return Status::Ended;
        case QMediaPlayer::InvalidMedia:
            return Status::Invalid;
        }
        return Status::NoMedia;
    }

    State PlaybackState() const override
    {
        switch (player_->playbackState()) {
        case QMediaPlayer::PlayingState:
            return State::Playing;
        case QMediaPlayer::PausedState:
            return State::Paused;
        case QMediaPlayer::StoppedState:
            break;
        }
        return State::Stopped;
    }

    bool HasVideo() const override { return player_->hasVideo(); }
    QString ErrorText() const override { return player_->errorString(); }
    void SetVolume(float volume) override { audio_->setVolume(volume); }
    void SetMuted(bool muted) override { audio_->setMuted(muted); }

    QWidget* MakeVideoOutput(QWidget* parent) override
    {
        if (video_)
            return video_;
        video_ = new QVideoWidget(parent);
        player_->setVideoOutput(video_);
        // The sink reports from the back end's streaming thread.
        connect(video_->videoSink(), &QVideoSink::videoSizeChanged, this,
                &PlaybackBackEnd::VideoSizeChanged, Qt::QueuedConnection);
        return video_;
    }

    QSize VideoSize() const override { return video_ ? video_->videoSink()->videoSize() : QSize(); }
    bool OutputDrawsThroughGraphicsCard() const override
    {
        return video_ && video_->videoSink()->rhi() != nullptr;
    }

private:
    QMediaPlayer* player_;
    QAudioOutput* audio_;
    QVideoWidget* video_ = nullptr;
};

class QtPlaybackFactory : public PlaybackFactory
{
public:
    PlaybackBackEnd* MakePlayback(QObject* parent) override
    {
        LetPipelinesChooseTheirClock();
        return new QtPlaybackBackEnd(parent);
    }

    // The first player made loads Qt's media plugin, starts GStreamer (its
    // plugin registry, rebuilt when stale), loads the elements a player is
    // built of and lists the sound devices: seconds on a busy machine. A
    // player made and dropped here leaves all of that loaded, and the
    // players made later on the interface thread start at once.
    void Prepare() override
    {
        QAudioOutput audio;
        QMediaPlayer player;
        player.setAudioOutput(&audio);
    }
};

} // namespace

PlaybackFactory& LinkedPlayback()
{
    static QtPlaybackFactory factory;
    return factory;
}
