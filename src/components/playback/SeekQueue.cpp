#include "components/playback/SeekQueue.h"

#include <QMediaPlayer>
#include <gst/gst.h>
#include <utility>

namespace {

// How often a running seek is looked at, and how long it may take before
// the queue goes on regardless (a stalled network stream): as long as the
// player itself would have let it.
constexpr int kPollMs = 10;
constexpr int kGiveUpPolls = 5000 / kPollMs;

// Not referenced: pipelines are also built on streaming threads, whose
// notes are never taken and must not keep a pipeline alive.
thread_local GstElement* newestPipeline = nullptr;

} // namespace

void NotePipelineBuilt(GstElement* pipeline)
{
    newestPipeline = pipeline;
}

GstElement* TakeNewestPipeline()
{
    GstElement* pipeline = std::exchange(newestPipeline, nullptr);
    return pipeline ? GST_ELEMENT(gst_object_ref(pipeline)) : nullptr;
}

SeekQueue::SeekQueue(QMediaPlayer* player, GstElement* pipeline, QObject* parent)
    : QObject(parent), player_(player), pipeline_(pipeline)
{
    poll_.setInterval(kPollMs);
    connect(&poll_, &QTimer::timeout, this, [this] { CheckDone(); });
}

SeekQueue::~SeekQueue()
{
    if (pipeline_)
        gst_object_unref(pipeline_);
}

void SeekQueue::Seek(qint64 ms)
{
    if (!pipeline_) {
        player_->setPosition(ms);
        return;
    }
    waiting_ = ms;
    if (!running_)
        StartNext();
}

void SeekQueue::Play()
{
    if (running_) {
        resume_ = true;
        return;
    }
    // A stream to the sound server started again after a pause may lose its
    // clock just as one after a seek: play goes on where it stands, sought
    // on a new stream. So does a play after a stop: the stream the stop
    // left runs on while nothing plays, and once flushed its clock would
    // stand as long as the player was stopped.
    const QMediaPlayer::PlaybackState state = player_->playbackState();
    if (pipeline_ && (state == QMediaPlayer::PausedState ||
                      (state == QMediaPlayer::StoppedState &&
                       player_->mediaStatus() == QMediaPlayer::LoadedMedia))) {
        resume_ = true;
        waiting_ = player_->position();
        StartNext();
        return;
    }
    player_->play();
}

void SeekQueue::Pause()
{
    resume_ = false;
    if (!running_ || player_->playbackState() == QMediaPlayer::PlayingState)
        player_->pause();
}

void SeekQueue::Stop()
{
    Reset();
    const bool stopped = player_->playbackState() == QMediaPlayer::StoppedState;
    player_->stop();
    // The player's stop flushes its sound at the start, as a seek does.
    if (pipeline_ && !stopped)
        SeekRenewed(0);
}

void SeekQueue::Reset()
{
    waiting_ = -1;
    resume_ = false;
    running_ = false;
    poll_.stop();
}

namespace {
// The element that writes to the sound server: a sink that keeps time by
// its stream (not a bin choosing such a sink).
gint IsSoundSink(const GValue* value, const GValue*)
{
    auto* element = GST_ELEMENT(g_value_get_object(value));
    const bool found = !GST_IS_BIN(element) &&
                       GST_OBJECT_FLAG_IS_SET(element, GST_ELEMENT_FLAG_SINK) &&
                       GST_OBJECT_FLAG_IS_SET(element, GST_ELEMENT_FLAG_PROVIDE_CLOCK) &&
                       g_object_class_find_property(G_OBJECT_GET_CLASS(element), "async");
    return found ? 0 : 1;
}

GstPadProbeReturn HoldData(GstPad*, GstPadProbeInfo*, gpointer)
{
    return GST_PAD_PROBE_OK; // blocked until the probe is removed
}

void RenewSound(GstElement* pipeline)
{
    GstIterator* it = gst_bin_iterate_recurse(GST_BIN(pipeline));
    GValue found = G_VALUE_INIT;
    const bool got = gst_iterator_find_custom(it, GCompareFunc(IsSoundSink), &found, nullptr);
    gst_iterator_free(it);
    if (!got)
        return;
    auto* sink = GST_ELEMENT(g_value_get_object(&found));
    // The sink forgets its stream and format as it leaves the stream; what
    // comes next carries neither, so they are given to it again.
    GstPad* pad = gst_element_get_static_pad(sink, "sink");
    GstEvent* start = pad ? gst_pad_get_sticky_event(pad, GST_EVENT_STREAM_START, 0) : nullptr;
    GstEvent* caps = pad ? gst_pad_get_sticky_event(pad, GST_EVENT_CAPS, 0) : nullptr;
    // Sound that reached the sink once it is started again, before it has
    // its format back, would find it without one and end the stream ("not
    // negotiated"): it waits meanwhile. It waits on the pad before the
    // sink's: a probe on the sink's own pad blocks holding that pad's
    // stream lock, which the events below need.
    GstPad* before = pad ? gst_pad_get_peer(pad) : nullptr;
    const gulong hold =
        before ? gst_pad_add_probe(before,
                                   static_cast<GstPadProbeType>(GST_PAD_PROBE_TYPE_BLOCK |
                                                                GST_PAD_PROBE_TYPE_BUFFER |
                                                                GST_PAD_PROBE_TYPE_BUFFER_LIST),
                                   HoldData, nullptr, nullptr)
               : 0;
    // Paused again at once, not waiting for a first sound that only the
    // following seek brings.
    g_object_set(sink, "async", FALSE, nullptr);
    gst_element_set_state(sink, GST_STATE_READY);
    gst_element_sync_state_with_parent(sink);
    g_object_set(sink, "async", TRUE, nullptr);
    if (start)
        gst_pad_send_event(pad, start);
    if (caps)
        gst_pad_send_event(pad, caps);
    if (hold)
        gst_pad_remove_probe(before, hold);
    if (before)
        gst_object_unref(before);
    if (pad)
        gst_object_unref(pad);
    g_value_unset(&found);
}
} // namespace

void SeekQueue::StartNext()
{
    const qint64 ms = std::exchange(waiting_, -1);
    running_ = true;
    polls_ = 0;
    // Paused as the player pauses; after the end, the player's pause goes
    // back to the start first and no longer counts the file as ended.
    if (player_->playbackState() == QMediaPlayer::PlayingState) {
        resume_ = true;
        player_->pause();
    } else if (player_->mediaStatus() == QMediaPlayer::EndOfMedia) {
        player_->pause();
    }
    SeekRenewed(ms);
    poll_.start();
}

void SeekQueue::SeekRenewed(qint64 ms)
{
    RenewSound(pipeline_);
    // Sought here rather than through the player, which first waits up to
    // a second for a change of state that only this seek completes; to the
    // picture asked for, not the key picture before it, as the player seeks.
    gst_element_seek(pipeline_, 1.0, GST_FORMAT_TIME,
                     static_cast<GstSeekFlags>(GST_SEEK_FLAG_FLUSH | GST_SEEK_FLAG_ACCURATE),
                     GST_SEEK_TYPE_SET, ms * GST_MSECOND, GST_SEEK_TYPE_NONE, GST_CLOCK_TIME_NONE);
    if (Moved)
        Moved(ms);
}

void SeekQueue::CheckDone()
{
    // The seek is done once the pipeline holds the new position's first
    // picture and sound, its change of state no longer pending.
    const GstStateChangeReturn state = gst_element_get_state(pipeline_, nullptr, nullptr, 0);
    if (state == GST_STATE_CHANGE_ASYNC && ++polls_ < kGiveUpPolls)
        return;
    if (waiting_ >= 0) {
        StartNext();
        return;
    }
    poll_.stop();
    running_ = false;
    if (std::exchange(resume_, false))
        player_->play();
}
