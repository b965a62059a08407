#include "components/playback/SoundStartClock.h"

#include <algorithm>
#include <gst/audio/audio.h>
#include <mutex>

namespace {

// Once the sink is full, what it hands on beyond what it had handed on by
// then has been played. Until then it takes what it gets at once; once full
// it takes data only as the output plays it, so data that waits in it half
// its length or more (at least this long) says it may be full.
constexpr gint64 kWaitedUs = 10 * 1000;
// A wait may also be the machine or the sink's thread held back while the
// sink still fills. So the sink counts as full only once data has waited in
// it again after it went on, about as long as the output takes to play it,
// not as long as a machine held back stands. Until the clock is let go the
// sink may hand on no more, one buffer aside, than the output can have
// played since it went on, and this much that an output beginning may take
// at once; a sink still filling hands on faster, and the wait is forgotten.
constexpr GstClockTime kLead = 50 * GST_MSECOND;
// The sound must have played this much before the sink's own clock is
// believed; it is where the sink's clock may stand ahead of the sound when
// it is let go.
constexpr GstClockTime kBegun = 20 * GST_MSECOND;
constexpr GstClockTime kAhead = 100 * GST_MSECOND;
// Once the output surely plays, a sink's clock that keeps pace with what
// it surely played, over this much of it and at least this share as fast,
// is right, and the count misses sound played before the sink was full;
// the clock of an output that began late stands still for a while instead.
constexpr GstClockTime kRanWith = 300 * GST_MSECOND;
constexpr GstClockTime kRanWithPercent = 85;
// However far ahead the sink's clock ran, after this much sound it runs as
// it is.
constexpr GstClockTime kLongest = 3 * GST_SECOND;

struct Held
{
    std::mutex Mutex;
    GstClock* Own = nullptr; // the sink's clock as it made it, referenced
    GWeakRef Sink;
    bool Holding = true;
    // The stream's end has come while the clock held, and the sink is given
    // silence after it until its sound is surely being played.
    bool Ending = false;
    // The stream ended while the clock held: it runs on from where it held,
    // by this much behind the sink's own clock, once known.
    bool Ended = false;
    GstClockTime Behind = GST_CLOCK_TIME_NONE;
    GstSegment Segment{};
    GstClockTime Pending = GST_CLOCK_TIME_NONE; // the end of the data in the sink
    GstClockTime Passed = GST_CLOCK_TIME_NONE;  // the end of the data it handed on
    GstClockTime PendingLength = 0;             // the sound in the data in the sink
    gint64 PendingSince = 0;                    // since when it waits there playing; 0 before
    GstClockTime Full = GST_CLOCK_TIME_NONE;    // what it had handed on when it waited
    bool Sure = false;                          // and it has gone on at the output's pace since
    gint64 WentOn = 0;                          // when it first went on after the wait; 0 before
    GstClockTime WentOnPassed = 0;              // what it had handed on by then
    GstClockTime Buffer = GST_CLOCK_TIME_NONE;  // what the sink's own buffer holds
    // The sink's own clock and the clock as the sound surely played, in
    // the same terms, when the output was first sure to play.
    GstClockTime PlaysOwn = GST_CLOCK_TIME_NONE;
    GstClockTime PlaysSure = GST_CLOCK_TIME_NONE;
};

// Whether the data in the sink has waited there as data waits for a full
// output.
bool Waited(const Held& held, gint64 now)
{
    return held.PendingSince != 0 &&
           now - held.PendingSince >
               std::max(static_cast<gint64>(held.PendingLength / GST_USECOND / 2), kWaitedUs);
}

// Whether it waited there as an output playing it makes it wait, not
// longer; data of no stated length may have waited any time.
bool WaitedItsTurn(const Held& held, gint64 now)
{
    return Waited(held, now) &&
           (held.PendingLength == 0 ||
            now - held.PendingSince <=
                2 * static_cast<gint64>(held.PendingLength / GST_USECOND) + kWaitedUs);
}

// Forgets that the sink waited, and all made sure of since.
void ForgetFull(Held& held)
{
    held.Full = GST_CLOCK_TIME_NONE;
    held.Sure = false;
    held.WentOn = 0;
    held.PlaysOwn = GST_CLOCK_TIME_NONE;
    held.PlaysSure = GST_CLOCK_TIME_NONE;
}

// Notes the sink as maybe full once the data it holds has waited: the output
// takes no more than it plays from then on.
void NoteFull(Held& held, gint64 now)
{
    if (GST_CLOCK_TIME_IS_VALID(held.Full) || !GST_CLOCK_TIME_IS_VALID(held.Pending) ||
        held.PendingSince == 0)
        return;
    // A wait before the sink has handed on its own buffer is the server
    // setting up the stream, not a full output; after the stream's end the
    // stream is long set up.
    const GstClockTime passed = GST_CLOCK_TIME_IS_VALID(held.Passed) ? held.Passed : 0;
    if (!held.Ending && (!GST_CLOCK_TIME_IS_VALID(held.Buffer) || passed < held.Buffer))
        return;
    if (Waited(held, now)) {
        ForgetFull(held);
        held.Full = passed;
    }
}

// Once the sink has handed on more after it waited, that data of this
// length, which waited its turn or not: makes sure of the wait, or forgets
// it where the sink went on faster than the output plays.
void CheckFull(Held& held, gint64 now, bool waited, GstClockTime length)
{
    if (!held.Holding || !GST_CLOCK_TIME_IS_VALID(held.Full) ||
        !GST_CLOCK_TIME_IS_VALID(held.Passed))
        return;
    if (held.WentOn == 0) {
        held.WentOn = now;
        held.WentOnPassed = held.Passed;
        return;
    }
    const GstClockTime since = held.Passed - held.WentOnPassed;
    const GstClockTime beyond = since > length ? since - length : 0;
    if (beyond > static_cast<GstClockTime>(now - held.WentOn) * GST_USECOND + kLead)
        ForgetFull(held);
    else if (waited)
        held.Sure = true;
}

// What the output may have played of the stream: what the sink handed on
// beyond what it had handed on when it waited; before it waited, no more
// than what it handed on beyond its own buffer. A sink whose output plays
// at once may never fill, so the longest hold goes by this; and a stream's
// end, where the silence after it tells the rest.
GstClockTime MayHavePlayed(const Held& held)
{
    const GstClockTime passed = GST_CLOCK_TIME_IS_VALID(held.Passed) ? held.Passed : 0;
    const GstClockTime full = GST_CLOCK_TIME_IS_VALID(held.Full)     ? held.Full
                              : GST_CLOCK_TIME_IS_VALID(held.Buffer) ? held.Buffer
                                                                     : passed;
    return passed > full ? passed - full : 0;
}

// What the output has surely played of the stream: the same, once the sink
// is surely full; nothing before. A sink still filling may hand on what the
// server and the output behind it keep unplayed, however much that is.
GstClockTime SurelyPlayed(const Held& held)
{
    return held.Sure ? MayHavePlayed(held) : 0;
}

// Whether the output surely plays the sink's sound: the sink has been full,
// and has handed on a little since.
bool OutputPlays(const Held& held)
{
    return SurelyPlayed(held) > kBegun;
}

// Gives the sink silence after its stream's end, a hundredth of a second
// at a time, until its sound is surely being played, and for no longer
// than kLongest. The sink's wait for its last sample keeps time by its
// clock; where the output had not begun when the stream ended, that clock
// holds for want of data to tell that it plays, or runs on by the server's
// guess, and the end would come before the sound, which the player's stop
// takes away. The silence shows the output taking data, and goes out after
// all of the sound.
void GiveSilenceUntilPlayed(GstPad* pad, Held& held)
{
    GstCaps* caps = gst_pad_get_current_caps(pad);
    GstAudioInfo info;
    const bool read = caps && gst_audio_info_from_caps(&info, caps);
    if (caps)
        gst_caps_unref(caps);
    if (!read || GST_AUDIO_INFO_RATE(&info) <= 0 || GST_AUDIO_INFO_BPF(&info) <= 0)
        return;
    const gint frames = std::max(GST_AUDIO_INFO_RATE(&info) / 100, 1);
    const GstClockTime length =
        gst_util_uint64_scale_int(frames, GST_SECOND, GST_AUDIO_INFO_RATE(&info));
    for (GstClockTime given = 0; given < kLongest; given += length) {
        {
            std::lock_guard lock(held.Mutex);
            if (!held.Holding || OutputPlays(held))
                return;
        }
        GstBuffer* silence = gst_buffer_new_allocate(
            nullptr, static_cast<gsize>(frames) * GST_AUDIO_INFO_BPF(&info), nullptr);
        GstMapInfo map;
        if (gst_buffer_map(silence, &map, GST_MAP_WRITE)) {
            gst_audio_format_info_fill_silence(info.finfo, map.data, map.size);
            gst_buffer_unmap(silence, &map);
        }
        // Without a time it follows the sound at once, wherever the
        // stream's segment ends.
        GST_BUFFER_DURATION(silence) = length;
        if (gst_pad_chain(pad, silence) != GST_FLOW_OK)
            return;
    }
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
        if (held->Holding && held->Ended && GST_CLOCK_TIME_IS_VALID(base)) {
            // From the end on the clock runs from where the sound surely
            // stood when the sink last took data, so that the sink's wait
            // for its last sample ends once it has been played. What the
            // server took from the sink is not all played yet: the silence
            // after the sound, waited for too, covers that.
            if (!GST_CLOCK_TIME_IS_VALID(held->Behind)) {
                const GstClockTimeDiff stood =
                    static_cast<GstClockTimeDiff>(base + MayHavePlayed(*held)) -
                    GST_AUDIO_CLOCK_CAST(clock)->time_offset;
                held->Behind = stood > 0 && own > static_cast<GstClockTime>(stood)
                                   ? own - static_cast<GstClockTime>(stood)
                                   : 0;
            }
            result = own - std::min(own, held->Behind);
        } else if (held->Holding && GST_CLOCK_TIME_IS_VALID(base)) {
            const GstClockTime played = SurelyPlayed(*held);
            // In the sink's own terms: running time plus base time, less
            // what this clock adds to them.
            const GstClockTimeDiff limit = static_cast<GstClockTimeDiff>(base + played) -
                                           GST_AUDIO_CLOCK_CAST(clock)->time_offset;
            const GstClockTime capped = limit < 0 ? 0 : static_cast<GstClockTime>(limit);
            result = std::min(own, capped);
            const bool plays = OutputPlays(*held);
            if (plays && !GST_CLOCK_TIME_IS_VALID(held->PlaysOwn)) {
                held->PlaysOwn = own;
                held->PlaysSure = capped;
            }
            const bool ranWith =
                plays && capped >= held->PlaysSure + kRanWith && own >= held->PlaysOwn &&
                (own - held->PlaysOwn) * 100 >= (capped - held->PlaysSure) * kRanWithPercent;
            if ((plays && own <= capped + kAhead) || ranWith || MayHavePlayed(*held) > kLongest)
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
    std::unique_lock lock(held->Mutex);
    if (info->type & GST_PAD_PROBE_TYPE_BUFFER) {
        GstBuffer* buffer = GST_PAD_PROBE_INFO_BUFFER(info);
        const gint64 now = g_get_monotonic_time();
        held->Buffer = bufferTime;
        // The data before this one has been handed on: its call returned.
        const bool waited = WaitedItsTurn(*held, now);
        NoteFull(*held, now);
        if (GST_CLOCK_TIME_IS_VALID(held->Pending)) {
            held->Passed = held->Pending;
            CheckFull(*held, now, waited, held->PendingLength);
        }
        held->PendingSince = playing ? now : 0;
        held->PendingLength =
            GST_BUFFER_DURATION_IS_VALID(buffer) ? GST_BUFFER_DURATION(buffer) : 0;
        if (GST_BUFFER_PTS_IS_VALID(buffer) && held->Segment.format == GST_FORMAT_TIME) {
            GstClockTime end = GST_BUFFER_PTS(buffer);
            if (GST_BUFFER_DURATION_IS_VALID(buffer))
                end += GST_BUFFER_DURATION(buffer);
            held->Pending = gst_segment_to_running_time(&held->Segment, GST_FORMAT_TIME, end);
        } else if (!GST_BUFFER_PTS_IS_VALID(buffer) && GST_BUFFER_DURATION_IS_VALID(buffer) &&
                   GST_CLOCK_TIME_IS_VALID(held->Pending)) {
            held->Pending += GST_BUFFER_DURATION(buffer); // played right after the one before
        }
        return GST_PAD_PROBE_OK;
    }
    GstEvent* event = GST_PAD_PROBE_INFO_EVENT(info);
    if (GST_EVENT_TYPE(event) == GST_EVENT_EOS && held->Holding) {
        held->Ending = true;
        lock.unlock();
        GiveSilenceUntilPlayed(pad, *held);
        lock.lock();
        held->Ending = false;
        held->Ended = held->Holding;
        return GST_PAD_PROBE_OK;
    }
    switch (GST_EVENT_TYPE(event)) {
    case GST_EVENT_STREAM_START:
        held->Holding = true;
        held->Ended = false;
        held->Behind = GST_CLOCK_TIME_NONE;
        held->Pending = GST_CLOCK_TIME_NONE;
        held->Passed = GST_CLOCK_TIME_NONE;
        ForgetFull(*held);
        break;
    case GST_EVENT_FLUSH_STOP: // what the sink held is gone, and its times start again
        if (held->Ended)
            held->Holding = false;
        held->Ended = false;
        held->Behind = GST_CLOCK_TIME_NONE;
        held->Pending = GST_CLOCK_TIME_NONE;
        held->Passed = GST_CLOCK_TIME_NONE;
        ForgetFull(*held);
        held->PendingSince = 0;
        break;
    case GST_EVENT_SEGMENT:
        gst_event_copy_segment(event, &held->Segment);
        break;
    case GST_EVENT_GAP: // no sound to wait for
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
