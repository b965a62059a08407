#pragma once

#include <gst/gst.h>

// The seek events the back end's pad probes read and send on changed.

// A seek event's values.
struct SeekValues
{
    gdouble Rate = 1.0;
    GstFormat Format = GST_FORMAT_UNDEFINED;
    GstSeekFlags Flags = GST_SEEK_FLAG_NONE;
    GstSeekType StartType = GST_SEEK_TYPE_NONE;
    gint64 Start = 0;
    GstSeekType StopType = GST_SEEK_TYPE_NONE;
    gint64 Stop = 0;
};

inline SeekValues ReadSeek(GstEvent* seek)
{
    SeekValues v;
    gst_event_parse_seek(seek, &v.Rate, &v.Format, &v.Flags, &v.StartType, &v.Start, &v.StopType,
                         &v.Stop);
    return v;
}

inline GstEvent* NewSeek(const SeekValues& v)
{
    return gst_event_new_seek(v.Rate, v.Format, v.Flags, v.StartType, v.Start, v.StopType, v.Stop);
}

// Puts event in the place of the one a probe's info carries, as the same
// event: its sequence number kept.
inline void ReplaceProbedEvent(GstPadProbeInfo* info, GstEvent* event)
{
    GstEvent* old = GST_PAD_PROBE_INFO_EVENT(info);
    gst_event_set_seqnum(event, gst_event_get_seqnum(old));
    gst_event_unref(old);
    GST_PAD_PROBE_INFO_DATA(info) = event;
}
