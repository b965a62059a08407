#include "components/playback/LibavFileEnd.h"

#include <atomic>

namespace {

// The length of the file a reader pulls, as last found; -1 before.
struct PulledFile
{
    std::atomic<gint64> Length{-1};
};

GstPadProbeReturn OnPull(GstPad* sink, GstPadProbeInfo* info, gpointer data)
{
    auto* file = static_cast<PulledFile*>(data);
    const auto offset = gint64(info->offset);
    // Within the length already found, the file needs no asking again; past
    // it, asked again, as a file may have grown.
    if (offset < file->Length.load())
        return GST_PAD_PROBE_PASS;
    gint64 length = -1;
    if (!gst_pad_peer_query_duration(sink, GST_FORMAT_BYTES, &length) || length < 0)
        return GST_PAD_PROBE_PASS;
    file->Length.store(length);
    if (offset < length)
        return GST_PAD_PROBE_PASS;
    GST_PAD_PROBE_INFO_FLOW_RETURN(info) = GST_FLOW_ERROR;
    return GST_PAD_PROBE_HANDLED;
}

} // namespace

void ShowLibavTheFileEnd(GstElement* demuxer)
{
    GstPad* sink = gst_element_get_static_pad(demuxer, "sink");
    if (!sink)
        return;
    // Asked before each pull whether it may go on, which only blocking
    // probes are.
    gst_pad_add_probe(
        sink, static_cast<GstPadProbeType>(GST_PAD_PROBE_TYPE_PULL | GST_PAD_PROBE_TYPE_BLOCK),
        OnPull, new PulledFile, [](gpointer file) { delete static_cast<PulledFile*>(file); });
    gst_object_unref(sink);
}
