#include "components/playback/ProgramStreamTimes.h"

#include "components/playback/SeekEvents.h"

#include <algorithm>
#include <atomic>

namespace {

// How far before the place asked for the demuxer is sent: the key picture
// before it, and the pictures the file carries that much ahead of their
// sound (a second and more).
constexpr gint64 kLookBack = 3 * GST_SECOND;

// One demuxer's times, shared by its pads: the file's first time stamp, -1
// until its first segment; the time stamp the last seek asked for, -1
// before any.
struct Stamps
{
    std::atomic<gint64> First{-1};
    std::atomic<gint64> Sought{-1};
};

void FreeStamps(gpointer data)
{
    delete static_cast<Stamps*>(data);
}

// A segment the demuxer sends: the first tells the file's first time
// stamp; each is counted from it, and one after a seek starts where the
// seek asked (what comes before it only leads up to it).
void CountFromFirst(GstPadProbeInfo* info, Stamps& stamps)
{
    const GstSegment* in = nullptr;
    gst_event_parse_segment(GST_PAD_PROBE_INFO_EVENT(info), &in);
    if (in->format != GST_FORMAT_TIME || in->rate <= 0 || in->time < in->start)
        return;
    gint64 first = -1;
    stamps.First.compare_exchange_strong(first, static_cast<gint64>(in->time));
    first = stamps.First.load();
    const gint64 sought = stamps.Sought.load();
    GstSegment segment;
    gst_segment_copy_into(in, &segment);
    if (sought > static_cast<gint64>(segment.start)) {
        segment.time += static_cast<guint64>(sought) - segment.start;
        segment.start = static_cast<guint64>(sought);
        segment.position = segment.start;
    }
    if (segment.time < static_cast<guint64>(first))
        return;
    segment.time -= static_cast<guint64>(first);
    if (gst_segment_is_equal(&segment, in))
        return;
    ReplaceProbedEvent(info, gst_event_new_segment(&segment));
}

// A seek on its way to the demuxer: from a position of the file's time to
// the time stamp there, and the demuxer sent far enough before it.
void SeekFromFirst(GstPadProbeInfo* info, Stamps& stamps)
{
    const gint64 first = stamps.First.load();
    if (first < 0)
        return;
    SeekValues seek = ReadSeek(GST_PAD_PROBE_INFO_EVENT(info));
    if (seek.Format != GST_FORMAT_TIME || seek.Rate <= 0 || seek.StartType != GST_SEEK_TYPE_SET ||
        seek.Start < 0)
        return;
    if (seek.StopType == GST_SEEK_TYPE_SET && seek.Stop >= 0)
        seek.Stop += first;
    const gint64 sought = seek.Start + first;
    stamps.Sought = sought;
    seek.Start = std::max<gint64>(0, sought - kLookBack);
    ReplaceProbedEvent(info, NewSeek(seek));
}

GstPadProbeReturn OnDemuxerEvent(GstPad*, GstPadProbeInfo* info, gpointer data)
{
    auto& stamps = *static_cast<Stamps*>(data);
    switch (GST_EVENT_TYPE(GST_PAD_PROBE_INFO_EVENT(info))) {
    case GST_EVENT_SEGMENT:
        CountFromFirst(info, stamps);
        break;
    case GST_EVENT_SEEK:
        SeekFromFirst(info, stamps);
        break;
    default:
        break;
    }
    return GST_PAD_PROBE_OK;
}

void OnPadAdded(GstElement*, GstPad* pad, gpointer data)
{
    if (GST_PAD_DIRECTION(pad) != GST_PAD_SRC)
        return;
    gst_pad_add_probe(pad,
                      static_cast<GstPadProbeType>(GST_PAD_PROBE_TYPE_EVENT_DOWNSTREAM |
                                                   GST_PAD_PROBE_TYPE_EVENT_UPSTREAM),
                      OnDemuxerEvent, data, nullptr);
}

} // namespace

void KeepProgramStreamTimes(GstElement* demuxer)
{
    // Goes with the demuxer, whose pads are the only ones to use it.
    auto* stamps = new Stamps;
    g_object_set_data_full(G_OBJECT(demuxer), "stamps", stamps, FreeStamps);
    g_signal_connect(demuxer, "pad-added", G_CALLBACK(OnPadAdded), stamps);
}
