#include "components/playback/PluggedElements.h"

namespace {

// How often the bin's hand-over is looked for, and how long at most: it
// follows a few steps after the data is let through, and only a machine
// too busy to run the bin's thread delays it more than a moment.
constexpr gulong kLookEveryUs = 500;
constexpr gint64 kLongestHoldUs = 5 * G_USEC_PER_SEC;

GstPadProbeReturn OnFirstData(GstPad* pad, GstPadProbeInfo*, gpointer)
{
    GstObject* parent = gst_pad_get_parent(pad);
    if (parent && GST_IS_ELEMENT(parent)) {
        // A pad the element's removal flushes stops the hold at once.
        const gint64 until = g_get_monotonic_time() + kLongestHoldUs;
        while (gst_element_is_locked_state(GST_ELEMENT(parent)) && !GST_PAD_IS_FLUSHING(pad) &&
               g_get_monotonic_time() < until)
            g_usleep(kLookEveryUs);
    }
    if (parent)
        gst_object_unref(parent);
    return GST_PAD_PROBE_REMOVE;
}

gboolean HoldSinkPad(GstElement*, GstPad* pad, gpointer)
{
    // Before a pull, which only blocking probes are asked about, and before
    // a pushed buffer or list.
    gst_pad_add_probe(
        pad, static_cast<GstPadProbeType>(GST_PAD_PROBE_TYPE_PULL | GST_PAD_PROBE_TYPE_BLOCK),
        OnFirstData, nullptr, nullptr);
    gst_pad_add_probe(pad,
                      static_cast<GstPadProbeType>(GST_PAD_PROBE_TYPE_PUSH |
                                                   GST_PAD_PROBE_TYPE_BUFFER |
                                                   GST_PAD_PROBE_TYPE_BUFFER_LIST),
                      OnFirstData, nullptr, nullptr);
    return TRUE;
}

} // namespace

void HoldDataUntilPlugged(GstElement* element)
{
    gst_element_foreach_sink_pad(element, HoldSinkPad, nullptr);
}
