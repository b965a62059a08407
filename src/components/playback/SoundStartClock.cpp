#include "components/playback/SoundStartClock.h"

#include <algorithm>
#include <gst/audio/audio.h>
#include <mutex>

namespace {

// Once the sink is full, what it hands on beyond what it had handed on by
// then has been played. Until then it takes what it gets at once; once full
// it takes data only as the output plays it, so data that waits in it half
// its length or more (at least this long) says it is full.
constexpr gint64 kWaitedUs = 10 * 1000;
// The sound must have played this much before the sink's own clock is
// believed; it is where the sink's clock may stand ahead of the sound when
// it is let go.
constexpr GstClockTime kBegun = 20 * GST_MSECOND;
constexpr GstClockTime kAhead = 100 * GST_MSECOND;
// However far ahead the sink's clock ran, after this much sound it runs as
// it is.
constexpr GstClockTime kLongest = 3 * GST_SECOND;

struct Held
{
    std::mutex Mutex;
    GstClock* Own = nullptr; // the sink's clock as it made it, referenced
    GWeakRef Sink;
    bool Holding = true;
    GstSegment Segment{};
    GstClockTime Pending = GST_CLOCK_TIME_NONE; // the end of the data in the sink
    GstClockTime Passed = GST_CLOCK_TIME_NONE;  // the end of the data it handed on
    GstClockTime PendingLength = 0;             // the sound in the data in the sink
    gint64 PendingSince = 0;                    // since when it waits there playing; 0 before
    GstClockTime Full = GST_CLOCK_TIME_NONE;    // what it had handed on when full
    GstClockTime Buffer = GST_CLOCK_TIME_NONE;  // what the sink's own buffer holds
};

// Notes the sink full once the data it holds has waited: the output takes
// no more than it plays from then on.
void NoteFull(Held& held, gint64 now)
{
    if (GST_CLOCK_TIME_IS_VALID(held.Full) || !GST_CLOCK_TIME_IS_VALID(held.Pending) ||
        held.PendingSince == 0)
        return;
    // A wait before the sink has handed on its own buffer is the server
    // setting up the stream, not a full output.
    const GstClockTime passed = GST_CLOCK_TIME_IS_VALID(held.Passed) ? held.Passed : 0;
    if (!GST_CLOCK_TIME_IS_VALID(held.Buffer) || passed < held.Buffer)
        return;
    if (now - held.PendingSince >
        std::max(static_cast<gint64>(held.PendingLength / GST_USECOND / 2), kWaitedUs))
        held.Full = passed;
}

void FreeHeld(gpointer data)
{
    auto* held = static_cast<Held*>(data);
    g_weak_ref_clear(&held->Sink);
    gst_object_unref(held->Own);
    delete held;
}

// The time the sink's whole buffer holds, or none before it is set up.
GstClockTime BufferTime(GstAudioBaseSink* sink)
{
    GstClockTime time = GST_CLOCK_TIME_NONE;
    GST_OBJECT_LOCK(sink);
    GstAudioRingBuffer* ring = sink->ringbuffer;
    if (ring) {
        const GstAudioRingBufferSpec& spec = ring->spec;
        const gint frame = GST_AUDIO_INFO_BPF(&spec.info);
        const gint rate = GST_AUDIO_INFO_RATE(&spec.info);
        if (frame > 0 && rate > 0 && spec.segsize > 0 && spec.segtotal > 0)
            time = gst_util_uint64_scale(
                static_cast<guint64>(spec.segsize) * static_cast<guint64>(spec.segtotal),
                GST_SECOND, static_cast<guint64>(frame) * static_cast<guint64>(rate));
    }
    GST_OBJECT_UNLOCK(sink);
    return time;
}

GstClockTime HeldTime(GstClock* clock, gpointer data)
{
    auto* held = static_cast<Held*>(data);
    const GstClockTime own = gst_audio_clock_get_time(GST_AUDIO_CLOCK_CAST(held->Own));
    if (!GST_CLOCK_TIME_IS_VALID(own))
        return own;
    auto* sink = static_cast<GstElement*>(g_weak_ref_get(&held->Sink));
    if (!sink)
        return own;
    GstClockTime result = own;
    // Only while playing does the sink's running time follow this clock.
    if (GST_STATE(sink) == GST_STATE_PLAYING) {
        const GstClockTime base = gst_element_get_base_time(sink);
        std::lock_guard lock(held->Mutex);
        const gint64 now = g_get_monotonic_time();
        if (held->PendingSince == 0)
            held->PendingSince = now;
        NoteFull(*held, now);
        if (held->Holding && GST_CLOCK_TIME_IS_VALID(base)) {
            // Until the sink has been full, no more than what it handed on
            // beyond its own buffer can have been played, and the sink's
            // clock is not let go: the server may take more than that
            // buffer, and a sink whose output plays at once may never fill.
            const GstClockTime passed = GST_CLOCK_TIME_IS_VALID(held->Passed) ? held->Passed : 0;
            const GstClockTime full = GST_CLOCK_TIME_IS_VALID(held->Full)     ? held->Full
                                      : GST_CLOCK_TIME_IS_VALID(held->Buffer) ? held->Buffer
                                                                              : passed;
            const GstClockTime played = passed > full ? passed - full : 0;
            const bool known = GST_CLOCK_TIME_IS_VALID(held->Full);
            // In the sink's own terms: running time plus base time, less
            // what this clock adds to them.
            const GstClockTimeDiff limit = static_cast<GstClockTimeDiff>(base + played) -
                                           GST_AUDIO_CLOCK_CAST(clock)->time_offset;
            const GstClockTime capped = limit < 0 ? 0 : static_cast<GstClockTime>(limit);
            result = std::min(own, capped);
            if ((known && played > kBegun && own <= capped + kAhead) || played > kLongest)
                held->Holding = false;
        }
    }
    gst_object_unref(sink);
    return result;
}

GstPadProbeReturn OnSinkData(GstPad* pad, GstPadProbeInfo* info, gpointer clock)
{
    auto* held = static_cast<Held*>(g_object_get_data(G_OBJECT(clock), "held"));
    // A wait before playing, for the first picture, says nothing of the
    // output. Taken here, on the stream's thread, not where the clock is
    // read: a clock may be read by whoever holds the sink.
    GstElement* sink = gst_pad_get_parent_element(pad);
    const bool playing = sink && GST_STATE(sink) == GST_STATE_PLAYING;
    const GstClockTime bufferTime = sink && (info->type & GST_PAD_PROBE_TYPE_BUFFER)
                                        ? BufferTime(GST_AUDIO_BASE_SINK(sink))
                                        : GST_CLOCK_TIME_NONE;
    if (sink)
        gst_object_unref(sink);
    std::lock_guard lock(held->Mutex);
    if (info->type & GST_PAD_PROBE_TYPE_BUFFER) {
        GstBuffer* buffer = GST_PAD_PROBE_INFO_BUFFER(info);
        const gint64 now = g_get_monotonic_time();
        held->Buffer = bufferTime;
        // The data before this one has been handed on: its call returned.
        NoteFull(*held, now);
        if (GST_CLOCK_TIME_IS_VALID(held->Pending))
            held->Passed = held->Pending;
        held->PendingSince = playing ? now : 0;
        held->PendingLength =
            GST_BUFFER_DURATION_IS_VALID(buffer) ? GST_BUFFER_DURATION(buffer) : 0;
        if (GST_BUFFER_PTS_IS_VALID(buffer) && held->Segment.format == GST_FORMAT_TIME) {
            GstClockTime end = GST_BUFFER_PTS(buffer);
            if (GST_BUFFER_DURATION_IS_VALID(buffer))
                end += GST_BUFFER_DURATION(buffer);
            held->Pending = gst_segment_to_running_time(&held->Segment, GST_FORMAT_TIME, end);
        }
        return GST_PAD_PROBE_OK;
    }
    GstEvent* event = GST_PAD_PROBE_INFO_EVENT(info);
    switch (GST_EVENT_TYPE(event)) {
    case GST_EVENT_STREAM_START:
        held->Holding = true;
        held->Pending = GST_CLOCK_TIME_NONE;
        held->Passed = GST_CLOCK_TIME_NONE;
        held->Full = GST_CLOCK_TIME_NONE;
        break;
    case GST_EVENT_FLUSH_STOP: // what the sink held is gone, and its times start again
        held->Pending = GST_CLOCK_TIME_NONE;
        held->Passed = GST_CLOCK_TIME_NONE;
        held->Full = GST_CLOCK_TIME_NONE;
        held->PendingSince = 0;
        break;
    case GST_EVENT_SEGMENT:
        gst_event_copy_segment(event, &held->Segment);
        break;
    case GST_EVENT_GAP: // no sound to wait for
    case GST_EVENT_EOS:
        held->Holding = false;
        break;
    default:
        break;
    }
    return GST_PAD_PROBE_OK;
}

} // namespace

void HoldClockUntilSoundPlays(GstElement* element)
{
    if (!GST_IS_AUDIO_BASE_SINK(element))
        return;
    auto* sink = GST_AUDIO_BASE_SINK(element);
    static const GQuark kMark = g_quark_from_static_string("sound-start-clock");
    if (g_object_get_qdata(G_OBJECT(element), kMark))
        return;
    GstPad* pad = gst_element_get_static_pad(element, "sink");
    if (!pad)
        return;
    GST_OBJECT_LOCK(sink);
    GstClock* own = sink->provided_clock;
    if (!own || !GST_IS_AUDIO_CLOCK(own)) {
        GST_OBJECT_UNLOCK(sink);
        gst_object_unref(pad);
        return;
    }
    auto* held = new Held;
    held->Own = own; // the sink's reference, taken over
    g_weak_ref_init(&held->Sink, element);
    gst_segment_init(&held->Segment, GST_FORMAT_UNDEFINED);
    // The sink reads the field each time it offers, resets or drops its
    // clock, as the sink classes that make their own clock set it.
    sink->provided_clock = gst_audio_clock_new("SoundStartClock", HeldTime, held, nullptr);
    GST_OBJECT_UNLOCK(sink);
    g_object_set_qdata(G_OBJECT(element), kMark, GINT_TO_POINTER(1));
    // What the probe notes goes with the clock, which may outlive the sink.
    g_object_set_data_full(G_OBJECT(sink->provided_clock), "held", held, FreeHeld);
    gst_pad_add_probe(pad,
                      static_cast<GstPadProbeType>(GST_PAD_PROBE_TYPE_BUFFER |
                                                   GST_PAD_PROBE_TYPE_EVENT_DOWNSTREAM),
                      OnSinkData, gst_object_ref(sink->provided_clock), gst_object_unref);
    gst_object_unref(pad);
}
