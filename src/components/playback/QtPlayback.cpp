#include "components/playback/QtPlayback.h"

#include "components/playback/CompressedAifc.h"
#include "components/playback/FramePicture.h"
#include "components/playback/LibavFileEnd.h"
#include "components/playback/PluggedElements.h"
#include "components/playback/ProgramStreamTimes.h"
#include "components/playback/SeekEvents.h"
#include "components/playback/SeekQueue.h"
#include "components/playback/SoundStartClock.h"

#include <QAudioOutput>
#include <QMediaPlayer>
#include <QMutex>
#include <QPainter>
#include <QPointer>
#include <QThread>
#include <QVideoFrame>
#include <QVideoSink>
#include <QWidget>
#include <atomic>
#include <functional>
#include <gst/audio/audio.h>
#include <gst/gst.h>
#include <memory>
#include <utility>

namespace {

// Qt's pipeline is fixed to the system clock, so the sound sink slaves its
// output to it: when a busy machine starts the sound server's stream late,
// the sink skips ahead to catch the clock up and the first second or so of
// a sound is never heard. The sink's own clock, as GStreamer's players use
// it, only advances as the sound is heard. Each pipeline is set back to
// choosing its clock as elements join it.
//
// Qt's seeks, its own flushes after a change of output included, end the
// segment at the duration the pipeline reports at that moment: 0 while the
// file still loads or the pipeline changes state. The file then ends at once
// ("ended at 0 ms"), or the seek is refused and the pipeline waits, silent,
// for data that never comes. Nothing here seeks to stop early, so the stop
// is taken off every forward seek as it leaves a sink.
//
// Qt joins a file's sound or picture output to the pipeline from the stream's
// own thread, in the decoder's "pad-added": it adds the output, links it, and
// starts it. Where the pipeline started the output first (a play meanwhile),
// a seek sent to the pipeline in between (Qt's own as a file loads, a flush
// on the first pause) holds the output, as a pipeline passes a seek on, and
// waits upstream for the stream's thread, which waits to start the output:
// the program stands for good, a few loads in a thousand on a slow machine.
// While an output joins, a seek is dropped as it leaves a sink; it comes
// only as the file loads, where the stream starts at the beginning anyway.
struct Joins
{
    std::atomic<int> Count{0}; // the decoder's "pad-added" under way
};

GQuark JoinsKey()
{
    static const GQuark key = g_quark_from_static_string("lumivex-joins");
    return key;
}

// The pipeline the sink plays in, referenced; null outside one.
GstElement* PipelineOf(GstElement* sink)
{
    GstObject* object = GST_OBJECT(gst_object_ref(sink));
    while (GstObject* parent = gst_object_get_parent(object)) {
        gst_object_unref(object);
        object = parent;
    }
    if (GST_IS_PIPELINE(object))
        return GST_ELEMENT(object);
    gst_object_unref(object);
    return nullptr;
}

bool OutputJoining(GstPad* pad)
{
    GstElement* sink = GST_PAD_PARENT(pad);
    GstElement* pipeline = sink ? PipelineOf(sink) : nullptr;
    if (!pipeline)
        return false;
    // Made, once, as the pipeline's first decoder joins it (on the thread
    // that loads files); none before that.
    const auto* joins = static_cast<Joins*>(g_object_get_qdata(G_OBJECT(pipeline), JoinsKey()));
    const bool joining = joins && joins->Count > 0;
    gst_object_unref(pipeline);
    return joining;
}

// Counts the decoder's "pad-added" from before Qt's handler to after it:
// Qt connects its handler once the decoder is in the pipeline.
void CountJoins(GstElement* pipeline, GstElement* decoder)
{
    auto* joins = static_cast<Joins*>(g_object_get_qdata(G_OBJECT(pipeline), JoinsKey()));
    if (!joins) {
        joins = new Joins;
        g_object_set_qdata_full(G_OBJECT(pipeline), JoinsKey(), joins,
                                [](gpointer data) { delete static_cast<Joins*>(data); });
    }
    g_signal_connect(decoder, "pad-added",
                     G_CALLBACK(+[](GstElement*, GstPad*, Joins* counted) { ++counted->Count; }),
                     joins);
    g_signal_connect_after(
        decoder, "pad-added",
        G_CALLBACK(+[](GstElement*, GstPad*, Joins* counted) { --counted->Count; }), joins);
}

GstPadProbeReturn OnSeekLeavingSink(GstPad* pad, GstPadProbeInfo* info, gpointer)
{
    GstEvent* event = GST_PAD_PROBE_INFO_EVENT(info);
    if (!event || GST_EVENT_TYPE(event) != GST_EVENT_SEEK)
        return GST_PAD_PROBE_OK;
    if (OutputJoining(pad))
        return GST_PAD_PROBE_DROP;
    SeekValues seek = ReadSeek(event);
    if (seek.Rate <= 0 || seek.StopType == GST_SEEK_TYPE_NONE)
        return GST_PAD_PROBE_OK;
    seek.StopType = GST_SEEK_TYPE_NONE;
    seek.Stop = -1;
    ReplaceProbedEvent(info, NewSeek(seek));
    return GST_PAD_PROBE_OK;
}

gboolean WatchSeeks(GstElement*, GstPad* pad, gpointer)
{
    gst_pad_add_probe(pad, GST_PAD_PROBE_TYPE_EVENT_UPSTREAM, OnSeekLeavingSink, nullptr, nullptr);
    return TRUE;
}

// AIFF's parser sends its sound from a thread of its own, started as the
// decoding bin activates it, while that bin is still linking the parser's
// output (an always pad, raw from the start) on to the player. Sound sent
// before the link ends in "not-linked", which the bin swallows while it
// builds itself: the file then stays loading for good, a few plays in a
// hundred and more on a busy machine. The parser's first sound waits for
// the bin's output pad to be linked; from there the bin holds it until the
// player has taken the pad.
struct HeldOutput
{
    GstPad* Pad; // the parser's output, referenced
    gulong Probe;
    gint Released = 0;
};

void OnOutputLinked(GstPad*, GstPad*, gpointer data)
{
    auto* held = static_cast<HeldOutput*>(data);
    if (g_atomic_int_compare_and_exchange(&held->Released, 0, 1))
        gst_pad_remove_probe(held->Pad, held->Probe);
}

void FreeHeldOutput(gpointer data, GClosure*)
{
    auto* held = static_cast<HeldOutput*>(data);
    gst_object_unref(held->Pad);
    delete held;
}

// The bin's pad that the parser's output leads to, referenced; null when it
// leads nowhere or not into a bin.
GstPad* BinOutputOf(GstPad* pad)
{
    GstPad* peer = gst_pad_get_peer(pad);
    if (!peer)
        return nullptr;
    GstPad* output = nullptr;
    if (GST_IS_PROXY_PAD(peer))
        output = GST_PAD(gst_proxy_pad_get_internal(GST_PROXY_PAD(peer)));
    gst_object_unref(peer);
    if (output && !GST_IS_GHOST_PAD(output)) {
        gst_object_unref(output);
        output = nullptr;
    }
    return output;
}

GstPadProbeReturn HoldUntilLinked(GstPad* pad, GstPadProbeInfo* info, gpointer)
{
    GstPad* output = BinOutputOf(pad);
    if (!output || gst_pad_is_linked(output)) {
        if (output)
            gst_object_unref(output);
        return GST_PAD_PROBE_REMOVE;
    }
    auto* held = new HeldOutput{GST_PAD(gst_object_ref(pad)), info->id};
    g_signal_connect_data(output, "linked", G_CALLBACK(OnOutputLinked), held, FreeHeldOutput,
                          GConnectFlags(0));
    // Linked meanwhile, before the handler was there: passes now.
    const bool linked = gst_pad_is_linked(output);
    gst_object_unref(output);
    if (linked && g_atomic_int_compare_and_exchange(&held->Released, 0, 1))
        return GST_PAD_PROBE_REMOVE;
    return GST_PAD_PROBE_OK; // blocks until the handler releases it
}

// The name of the factory that made element, or null.
const gchar* FactoryName(GstElement* element)
{
    GstElementFactory* factory = gst_element_get_factory(element);
    return factory ? gst_plugin_feature_get_name(GST_PLUGIN_FEATURE(factory)) : nullptr;
}

void HoldFirstSound(GstElement* element)
{
    GstPad* src = gst_element_get_static_pad(element, "src");
    if (!src)
        return;
    gst_pad_add_probe(src,
                      static_cast<GstPadProbeType>(GST_PAD_PROBE_TYPE_BLOCK |
                                                   GST_PAD_PROBE_TYPE_BUFFER |
                                                   GST_PAD_PROBE_TYPE_BUFFER_LIST),
                      HoldUntilLinked, nullptr, nullptr);
    gst_object_unref(src);
}

// AU's parser turns the open end of the byte segment a seek brings into a
// time segment ending at 0 once it knows the file's sample size: the sound
// then ends at once after every seek, the start of a play included. A time
// segment that ends where it starts, or before, is left open.
GstPadProbeReturn OnAuSegment(GstPad*, GstPadProbeInfo* info, gpointer)
{
    GstEvent* event = GST_PAD_PROBE_INFO_EVENT(info);
    if (!event || GST_EVENT_TYPE(event) != GST_EVENT_SEGMENT)
        return GST_PAD_PROBE_OK;
    const GstSegment* segment = nullptr;
    gst_event_parse_segment(event, &segment);
    if (segment->format != GST_FORMAT_TIME || !GST_CLOCK_TIME_IS_VALID(segment->stop) ||
        segment->stop > segment->start)
        return GST_PAD_PROBE_OK;
    GstSegment open;
    gst_segment_copy_into(segment, &open);
    open.stop = GST_CLOCK_TIME_NONE;
    ReplaceProbedEvent(info, gst_event_new_segment(&open));
    return GST_PAD_PROBE_OK;
}

void KeepAuSegmentsOpen(GstElement* parser)
{
    GstPad* src = gst_element_get_static_pad(parser, "src");
    if (!src)
        return;
    gst_pad_add_probe(src, GST_PAD_PROBE_TYPE_EVENT_DOWNSTREAM, OnAuSegment, nullptr, nullptr);
    gst_object_unref(src);
}

// Qt's picture sink hands each picture to the thread its output lives on and
// waits for it a while. Where that wait ends while the thread is taking the
// picture, by its time on a busy machine or by the flush of a seek, the
// sink answers the stream with an error though nothing failed, and the
// whole pipeline stops ("Internal data stream error."), mostly during quick
// seeks. Such a picture is passed over; a sink that fails picture after
// picture, a second's worth in a row, still stops the stream.
struct PictureSinkChain
{
    GstPadChainFunction Chain; // the sink's own
    int Failed = 0;            // pictures failed in a row (stream thread only)
};

GstFlowReturn PassOverPictureTakenLate(GstPad* pad, GstObject* parent, GstBuffer* buffer)
{
    constexpr int kPassedOver = 25;
    auto* sink = static_cast<PictureSinkChain*>(pad->chaindata);
    const GstFlowReturn result = sink->Chain(pad, parent, buffer);
    if (result != GST_FLOW_ERROR) {
        sink->Failed = 0;
        return result;
    }
    return ++sink->Failed <= kPassedOver ? GST_FLOW_OK : result;
}

void PassOverPicturesTakenLate(GstElement* sink)
{
    GstPad* pad = gst_element_get_static_pad(sink, "sink");
    if (!pad)
        return;
    const GstPadChainFunction chain = GST_PAD_CHAINFUNC(pad);
    if (chain && chain != PassOverPictureTakenLate)
        gst_pad_set_chain_function_full(
            pad, PassOverPictureTakenLate, new PictureSinkChain{chain},
            [](gpointer data) { delete static_cast<PictureSinkChain*>(data); });
    gst_object_unref(pad);
}

// Each element as it joins a pipeline: what the players need of the few
// that are not as GStreamer makes them.
//
// A seek sent to the pipeline goes to each sink, which passes it upstream
// through its own pads.
//
// Qt's pipeline has its track selectors keep time by the clock, and such a
// selector reports its stream as live: the sound sink then holds every
// stream back by its whole buffer (over a tenth of a second) before the
// first sound and picture, as live sources need. The players play files
// and web addresses, never live sources, so the selectors keep time by
// their stream, as GStreamer's own player does for sound and pictures.
//
// AIFF's parser has its first sound held until its way on is linked
// (HoldFirstSound), and reads AIFC of plain integers under QuickTime's
// codes; a decoding bin reads the AIFC the parser cannot read with libav's
// reader (CompressedAifc.h).
//
// A sound sink's clock stands at a stream's start until its sound is played
// (SoundStartClock.h). A sound sink keeps half a second of sound ahead of
// the output, not GStreamer's fifth: the sound server plays on in time
// whatever the player does, so a player that a busy machine holds back for
// longer than it has sent ahead lets the server's stream run dry, and the
// server drops what comes late, a cut in the sound. More ahead delays no
// pause, seek or stop, which empty it, and a start only by the moment a
// decoder takes to give the sink its lead (the server's stream starts once
// the sink holds it); a change of volume, made before the sink, is heard
// that much later.
//
// Qt's picture sink has a picture its output's thread took late passed over
// (PassOverPicturesTakenLate).
//
// AU's parser has the segments after a seek left open (KeepAuSegmentsOpen).
//
// An MPEG program stream's demuxer seeks to the time asked for
// (ProgramStreamTimes.h).
//
// libav's readers reach the end of a file they pull (LibavFileEnd.h).
//
// The errors of an element a decoding bin plugs reach the pipeline
// (PluggedElements.h).
//
// libav's video decoders take a thread for every processor, and the first
// picture waits until each of them has a frame to decode: beyond four
// threads that costs the start more than it gains.
void TuneElement(GstElement* element)
{
    if (!GST_IS_BIN(element) && GST_OBJECT_FLAG_IS_SET(element, GST_ELEMENT_FLAG_SINK))
        gst_element_foreach_sink_pad(element, WatchSeeks, nullptr);
    if (GST_IS_AUDIO_BASE_SINK(element)) {
        constexpr gint64 kSoundAheadUs = 500 * 1000;
        g_object_set(element, "buffer-time", kSoundAheadUs, nullptr);
    }
    HoldClockUntilSoundPlays(element);
    if (GstObject* bin = gst_object_get_parent(GST_OBJECT(element))) {
        if (GST_IS_ELEMENT(bin) && g_strcmp0(FactoryName(GST_ELEMENT(bin)), "decodebin") == 0)
            HoldDataUntilPlugged(element);
        gst_object_unref(bin);
    }
    if (g_str_equal(G_OBJECT_TYPE_NAME(element), "QGstVideoRendererSink")) {
        PassOverPicturesTakenLate(element);
        return;
    }
    const gchar* name = FactoryName(element);
    if (!name)
        return;
    if (g_str_equal(name, "input-selector")) {
        gst_util_set_object_arg(G_OBJECT(element), "sync-mode", "active-segment");
        return;
    }
    if (g_str_equal(name, "aiffparse")) {
        HoldFirstSound(element);
        ReadPlainIntegerAifcWithTheParser(element);
        return;
    }
    if (g_str_equal(name, "decodebin")) {
        ReadCompressedAifcWithLibav(element);
        return;
    }
    if (g_str_equal(name, "auparse")) {
        KeepAuSegmentsOpen(element);
        return;
    }
    if (g_str_equal(name, "mpegpsdemux")) {
        KeepProgramStreamTimes(element);
        return;
    }
    if (g_str_has_prefix(name, "avdemux_")) {
        ShowLibavTheFileEnd(element);
        return;
    }
    constexpr int kDecoderThreads = 4;
    if (g_str_has_prefix(name, "avdec_") &&
        g_object_class_find_property(G_OBJECT_GET_CLASS(element), "max-threads") &&
        QThread::idealThreadCount() > kDecoderThreads) {
        gint threads = 0;
        g_object_get(element, "max-threads", &threads, nullptr);
        if (threads == 0) // as many as there are processors
            g_object_set(element, "max-threads", kDecoderThreads, nullptr);
    }
}

gboolean OnElementAdded(GSignalInvocationHint*, guint count, const GValue* values, gpointer)
{
    if (count > 1) {
        auto* bin = static_cast<GObject*>(g_value_get_object(&values[0]));
        auto* element = static_cast<GObject*>(g_value_get_object(&values[1]));
        if (bin && GST_IS_PIPELINE(bin)) {
            gst_pipeline_auto_clock(GST_PIPELINE(bin));
            NotePipelineBuilt(GST_ELEMENT(bin));
            const gchar* name =
                element && GST_IS_ELEMENT(element) ? FactoryName(GST_ELEMENT(element)) : nullptr;
            if (name && (g_str_equal(name, "uridecodebin") || g_str_equal(name, "decodebin")))
                CountJoins(GST_ELEMENT(bin), GST_ELEMENT(element));
        }
        if (element && GST_IS_ELEMENT(element))
            TuneElement(GST_ELEMENT(element));
    }
    return TRUE; // stays for the next pipeline
}

void WatchPipelines()
{
    static const bool installed = [] {
        if (!gst_init_check(nullptr, nullptr, nullptr))
            return false;
        RecogniseCompressedAifc();
        gpointer binClass = g_type_class_ref(GST_TYPE_BIN);
        const guint signal = g_signal_lookup("element-added", GST_TYPE_BIN);
        if (signal != 0)
            g_signal_add_emission_hook(signal, 0, OnElementAdded, nullptr, nullptr);
        g_type_class_unref(binClass);
        return signal != 0;
    }();
    Q_UNUSED(installed);
}

// The pictures given to the output, shared by the sink's thread, which puts
// each as it comes, the converting thread, which makes the latest ready to
// draw, and the output, which draws it.
struct LatestPicture
{
    QMutex Mutex;
    QVideoFrame Incoming;     // the latest frame, while not yet converted
    bool HasIncoming = false; // (an empty frame ends a stream)
    bool ConvertPending = false;
    QImage Picture;    // the frame converted, at its own size
    QImage Fitted;     // Picture scaled into Box, made with it
    QVideoFrame Frame; // kept only where no Picture could be made of it
    QSize Size;
    QSize Box; // the output's size, where Fitted is made for
    bool DrawPending = false;
    bool RefitPending = false;
};

QRect FittedRect(QSize picture, QRect box)
{
    const QSize size = picture.scaled(box.size(), Qt::KeepAspectRatio);
    return QRect(box.center() - QPoint(size.width() / 2, size.height() / 2), size);
}

// The picture output: draws the latest picture, scaled to fit with its
// proportions kept, on black. It draws with the window like any child, so
// nothing of the stream changes as it first shows. Pictures come converted
// and scaled to its size from the sink's thread: drawing one is a copy.
class VideoPicture : public QWidget
{
public:
    VideoPicture(std::shared_ptr<LatestPicture> latest, QWidget* parent)
        : QWidget(parent), latest_(std::move(latest))
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

    // Asks for the latest picture fitted to the output's size, when a
    // drawing finds it is not.
    void SetRefit(std::function<void()> refit) { refit_ = std::move(refit); }

    QSize sizeHint() const override
    {
        QMutexLocker lock(&latest_->Mutex);
        return latest_->Size.isValid() ? latest_->Size : QWidget::sizeHint();
    }

protected:
    void resizeEvent(QResizeEvent*) override
    {
        QMutexLocker lock(&latest_->Mutex);
        latest_->Box = size();
    }

    void paintEvent(QPaintEvent*) override
    {
        QImage picture;
        QImage fitted;
        QVideoFrame frame;
        {
            QMutexLocker lock(&latest_->Mutex);
            picture = latest_->Picture;
            fitted = latest_->Fitted;
            frame = latest_->Frame;
        }
        QPainter painter(this);
        if (picture.isNull()) {
            QVideoFrame::PaintOptions options;
            options.backgroundColor = Qt::black;
            options.aspectRatioMode = Qt::KeepAspectRatio;
            frame.paint(&painter, rect(), options); // black without a picture
            return;
        }
        const QRect target = FittedRect(picture.size(), rect());
        // Black round the picture, drawn apart from it so the picture's own
        // pixels are written once.
        const QRegion border = QRegion(rect()).subtracted(target);
        for (const QRect& r : border)
            painter.fillRect(r, Qt::black);
        if (fitted.size() == target.size()) {
            painter.drawImage(target.topLeft(), fitted);
        } else {
            // A new picture or a new size (the first picture comes before
            // the window has grown to it): drawn quickly scaled at once,
            // and smoothly once the converting thread has fitted it.
            painter.drawImage(target, picture);
            if (refit_)
                refit_();
        }
    }

private:
    std::shared_ptr<LatestPicture> latest_;
    std::function<void()> refit_;
};

// Owns the sink on the pictures' thread, where it was made.
class SinkHolder : public QObject
{
public:
    QVideoSink* Sink = nullptr;
};

class QtPlaybackBackEnd : public PlaybackBackEnd
{
public:
    explicit QtPlaybackBackEnd(QObject* parent)
        : PlaybackBackEnd(parent), player_(new QMediaPlayer(this)),
          seeks_(new SeekQueue(player_, TakeNewestPipeline(), this)), audio_(new QAudioOutput(this))
    {
        player_->setAudioOutput(audio_);
        seeks_->Moved = [this](qint64 ms) {
            sought_ = ms;
            emit PositionChanged(ms);
        };
        connect(player_, &QMediaPlayer::durationChanged, this, &PlaybackBackEnd::DurationChanged);
        connect(player_, &QMediaPlayer::positionChanged, this, &PlaybackBackEnd::PositionChanged);
        connect(player_, &QMediaPlayer::mediaStatusChanged, this,
                &PlaybackBackEnd::MediaStatusChanged);
        // The pauses and plays of a seek made while playing stay inside.
        connect(player_, &QMediaPlayer::playbackStateChanged, this,
                [this](QMediaPlayer::PlaybackState state) {
                    if (state == QMediaPlayer::PlayingState)
                        sought_ = -1;
                    ReportState();
                });
        connect(player_, &QMediaPlayer::hasVideoChanged, this, &PlaybackBackEnd::HasVideoChanged);
        connect(player_, &QMediaPlayer::errorOccurred, this,
                [this](QMediaPlayer::Error, const QString&) { emit ErrorOccurred(ErrorText()); });
    }

    ~QtPlaybackBackEnd() override
    {
        if (video_)
            video_->SetRefit({});
        // The pipeline stops while the sink's thread still answers it.
        delete player_;
        if (pictures_) {
            holder_->deleteLater();
            pictures_->quit();
            pictures_->wait();
            // The last conversion asked for ends before the back end goes.
            converter_->deleteLater();
            converting_->quit();
            converting_->wait();
        }
    }

    void SetSource(const QUrl& url) override
    {
        sought_ = -1;
        seeks_->Reset();
        player_->setSource(url);
    }
    QUrl Source() const override { return player_->source(); }
    void SetSourceDevice(QIODevice* device, const QUrl& name) override
    {
        sought_ = -1;
        seeks_->Reset();
        player_->setSourceDevice(device, name);
    }
    void Play() override
    {
        seeks_->Play();
        ReportState();
    }
    void Pause() override
    {
        seeks_->Pause();
        ReportState();
    }
    void Stop() override
    {
        sought_ = -1;
        seeks_->Stop();
        ReportState();
    }
    // The seeks go to the pipeline past the player, whose position answers
    // the place before (after the end, the start) until the seek has its
    // picture, and is told again only as it plays: where it stands paused
    // is the place last sought.
    qint64 Position() const override { return sought_ >= 0 ? sought_ : player_->position(); }
    void SetPosition(qint64 ms) override { seeks_->Seek(ms); }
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
        if (seeks_->ResumesPlay())
            return State::Playing;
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
    QString ErrorText() const override
    {
        return AifcFailureText(player_->source(), player_->errorString());
    }
    void SetVolume(float volume) override { audio_->setVolume(volume); }
    void SetMuted(bool muted) override { audio_->setMuted(muted); }

    QWidget* MakeVideoOutput(QWidget* parent) override
    {
        if (video_)
            return video_;
        // Qt's GStreamer sink hands each stream start and each picture to
        // the thread its sink was made on and waits for it: a start fails
        // after a second ("ended at 0 ms"), a picture is dropped after 300
        // ms. The interface thread of a busy machine ran those waits out, so
        // the sink is made on a thread of its own that does nothing else,
        // and set once, before any file: it is never replaced, however the
        // output shows.
        pictures_ = std::make_unique<QThread>();
        pictures_->setObjectName(QStringLiteral("Pictures"));
        pictures_->start();
        holder_ = new SinkHolder;
        holder_->moveToThread(pictures_.get());
        SinkHolder* holder = holder_;
        QMetaObject::invokeMethod(
            holder_, [holder] { holder->Sink = new QVideoSink(holder); },
            Qt::BlockingQueuedConnection);
        video_ = new VideoPicture(latest_, parent);
        video_->SetRefit([this, latest = latest_] {
            {
                QMutexLocker lock(&latest->Mutex);
                if (std::exchange(latest->RefitPending, true))
                    return;
            }
            QMetaObject::invokeMethod(
                converter_, [this] { FitLatest(); }, Qt::QueuedConnection);
        });
        player_->setVideoSink(holder_->Sink);
        // Qt's sink waits for its thread while it hands over each frame, and
        // ends the stream when that takes too long: the frame is only noted
        // there. A thread of its own converts the latest frame, one at a
        // time, and one drawing is asked for at a time: a busy machine
        // skips pictures, the stream never waits for them.
        converting_ = std::make_unique<QThread>();
        converting_->setObjectName(QStringLiteral("Converting pictures"));
        converting_->start();
        converter_ = new QObject;
        converter_->moveToThread(converting_.get());
        connect(
            holder_->Sink, &QVideoSink::videoFrameChanged, holder_,
            [this, latest = latest_](const QVideoFrame& frame) {
                const QSize size = ShownSize(frame);
                bool convert = false;
                bool resized = false;
                {
                    QMutexLocker lock(&latest->Mutex);
                    latest->Incoming = frame;
                    latest->HasIncoming = true;
                    resized = size != latest->Size;
                    latest->Size = size;
                    convert = !std::exchange(latest->ConvertPending, true);
                }
                // Frames stop before this back end goes (its destructor),
                // and a report posted to it goes with it.
                if (resized)
                    QMetaObject::invokeMethod(
                        this, [this] { PictureIn(false, true); }, Qt::QueuedConnection);
                if (convert)
                    QMetaObject::invokeMethod(
                        converter_, [this] { ConvertLatest(); }, Qt::QueuedConnection);
            },
            Qt::DirectConnection);
        return video_;
    }

    QSize VideoSize() const override
    {
        QMutexLocker lock(&latest_->Mutex);
        return latest_->Size;
    }

private:
    void ReportState()
    {
        const State state = PlaybackState();
        if (std::exchange(reported_, state) != state)
            emit PlaybackStateChanged();
    }

    // On the converting thread: makes the latest frame ready to draw, and
    // the next one that came meanwhile, then asks for a drawing.
    void ConvertLatest()
    {
        LatestPicture& latest = *latest_;
        for (;;) {
            QVideoFrame frame;
            QSize box;
            bool first = false;
            {
                QMutexLocker lock(&latest.Mutex);
                if (!latest.HasIncoming) {
                    latest.ConvertPending = false;
                    break;
                }
                frame = std::exchange(latest.Incoming, QVideoFrame());
                latest.HasIncoming = false;
                box = latest.Box;
                first = latest.Picture.isNull();
            }
            // The picture before last is written again, once the output
            // has let go of it.
            QImage picture = PictureOfFrame(frame, std::exchange(spare_, QImage()));
            // The first picture shows at once, drawn quickly scaled until
            // the drawing's refit (FitLatest) has fitted it smoothly.
            QImage fitted;
            if (!picture.isNull() && !box.isEmpty() && !first)
                fitted = picture.scaled(FittedRect(picture.size(), QRect({}, box)).size(),
                                        Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            QMutexLocker lock(&latest.Mutex);
            latest.Frame = picture.isNull() ? frame : QVideoFrame();
            spare_ = std::exchange(latest.Picture, std::move(picture));
            latest.Fitted = std::move(fitted);
        }
        AskForDrawing();
    }

    // On the converting thread: fits the latest picture to the output's
    // size, for a drawing that found it did not fit.
    void FitLatest()
    {
        LatestPicture& latest = *latest_;
        QImage picture;
        QSize box;
        {
            QMutexLocker lock(&latest.Mutex);
            latest.RefitPending = false;
            picture = latest.Picture;
            box = latest.Box;
        }
        if (picture.isNull() || box.isEmpty())
            return;
        QImage fitted = picture.scaled(FittedRect(picture.size(), QRect({}, box)).size(),
                                       Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        {
            QMutexLocker lock(&latest.Mutex);
            // A newer picture or size came meanwhile, and its own fitting
            // with it.
            if (latest.Picture.cacheKey() != picture.cacheKey() || latest.Box != box)
                return;
            latest.Fitted = std::move(fitted);
        }
        AskForDrawing();
    }

    // One drawing is asked for at a time.
    void AskForDrawing()
    {
        LatestPicture& latest = *latest_;
        bool draw = false;
        {
            QMutexLocker lock(&latest.Mutex);
            draw = !std::exchange(latest.DrawPending, true);
        }
        if (draw)
            QMetaObject::invokeMethod(
                this, [this] { PictureIn(true, false); }, Qt::QueuedConnection);
    }

    void PictureIn(bool draw, bool resized)
    {
        if (draw) {
            QMutexLocker lock(&latest_->Mutex);
            latest_->DrawPending = false;
        }
        if (!video_)
            return;
        if (resized) {
            video_->updateGeometry();
            emit VideoSizeChanged();
        }
        if (draw)
            video_->update();
    }

    QMediaPlayer* player_;
    SeekQueue* seeks_;
    QAudioOutput* audio_;
    State reported_ = State::Stopped;
    qint64 sought_ = -1; // ms, from a seek until the player plays again
    std::shared_ptr<LatestPicture> latest_ = std::make_shared<LatestPicture>();
    std::unique_ptr<QThread> pictures_;
    SinkHolder* holder_ = nullptr; // lives on pictures_
    std::unique_ptr<QThread> converting_;
    QObject* converter_ = nullptr; // lives on converting_
    QImage spare_;                 // touched on converting_ only
    QPointer<VideoPicture> video_;
};

class QtPlaybackFactory : public PlaybackFactory
{
public:
    PlaybackBackEnd* MakePlayback(QObject* parent) override
    {
        WatchPipelines();
        return new QtPlaybackBackEnd(parent);
    }

    // The first player made loads Qt's media plugin, starts GStreamer (its
    // plugin registry, rebuilt when stale), loads the elements a player is
    // built of and lists the sound devices: seconds on a busy machine. A
    // player made and dropped here leaves all of that loaded, and the
    // players made later on the interface thread start at once.
    void Prepare() override
    {
        if (gst_init_check(nullptr, nullptr, nullptr))
            LeaveOutOtherDevices();
        QAudioOutput audio;
        QMediaPlayer player;
        player.setAudioOutput(&audio);
    }

    // The players' own file types: their lists' headers and tags, their
    // containers and the codecs in them, libav's above all (a tenth of a
    // second to load, with the libraries it links).
    void LoadFormats() override
    {
        if (!gst_init_check(nullptr, nullptr, nullptr))
            return;
        static const char* const kPlugins[] = {"typefindfunctions",
                                               "id3demux",
                                               "wavparse",
                                               "auparse",
                                               "aiff",
                                               "audioparsers",
                                               "mpg123",
                                               "avi",
                                               "mpegpsdemux",
                                               "mpegtsdemux",
                                               "isomp4",
                                               "asf",
                                               "mpeg2dec",
                                               "videoparsersbad",
                                               "libav"};
        for (const char* name : kPlugins) {
            if (GstPlugin* plugin = gst_registry_find_plugin(gst_registry_get(), name)) {
                if (GstPlugin* loaded = gst_plugin_load(plugin))
                    gst_object_unref(loaded);
                gst_object_unref(plugin);
            }
        }
    }

private:
    // Qt's list of devices starts every kind of device GStreamer can list,
    // cameras, capture cards and Vulkan devices among them, each taking its
    // time to load and look for hardware. The players use sound outputs
    // only: the others are not started in this process.
    static void LeaveOutOtherDevices()
    {
        GList* providers = gst_device_provider_factory_list_get_device_providers(GST_RANK_NONE);
        for (GList* item = providers; item; item = item->next) {
            auto* factory = static_cast<GstDeviceProviderFactory*>(item->data);
            if (!gst_device_provider_factory_has_classes(factory, "Audio/Sink"))
                gst_plugin_feature_set_rank(GST_PLUGIN_FEATURE(factory), GST_RANK_NONE);
        }
        gst_plugin_feature_list_free(providers);
    }
};

} // namespace

PlaybackFactory& LinkedPlayback()
{
    static QtPlaybackFactory factory;
    return factory;
}
