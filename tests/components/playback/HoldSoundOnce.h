#pragma once

#include <atomic>
#include <chrono>
#include <gst/audio/audio.h>
#include <gst/gst.h>
#include <thread>

// Holds the sound back once, on its way into the sound sink, from the
// moment the stream reaches a point in the sound: the stream's thread
// waits there as a thread the machine gives no time to does.
class HoldSoundOnce
{
public:
    HoldSoundOnce(GstClockTime at, std::chrono::milliseconds wait) : at_(at), wait_(wait)
    {
        gst_init(nullptr, nullptr);
        gpointer binClass = g_type_class_ref(GST_TYPE_BIN);
        signal_ = g_signal_lookup("element-added", GST_TYPE_BIN);
        hook_ = g_signal_add_emission_hook(signal_, 0, OnElementAdded, this, nullptr);
        g_type_class_unref(binClass);
    }
    // After the pipelines it watched are gone.
    ~HoldSoundOnce() { g_signal_remove_emission_hook(signal_, hook_); }
    HoldSoundOnce(const HoldSoundOnce&) = delete;
    HoldSoundOnce& operator=(const HoldSoundOnce&) = delete;

    bool Held() const { return held_; }

private:
    static gboolean OnElementAdded(GSignalInvocationHint*, guint count, const GValue* values,
                                   gpointer self)
    {
        gpointer element = count > 1 ? g_value_get_object(&values[1]) : nullptr;
        if (element && GST_IS_AUDIO_BASE_SINK(element)) {
            GstPad* pad = gst_element_get_static_pad(GST_ELEMENT(element), "sink");
            gst_pad_add_probe(pad, GST_PAD_PROBE_TYPE_BUFFER, OnSound, self, nullptr);
            gst_object_unref(pad);
        }
        return TRUE;
    }

    static GstPadProbeReturn OnSound(GstPad*, GstPadProbeInfo* info, gpointer data)
    {
        auto* self = static_cast<HoldSoundOnce*>(data);
        const GstBuffer* buffer = GST_PAD_PROBE_INFO_BUFFER(info);
        if (GST_BUFFER_PTS_IS_VALID(buffer) && GST_BUFFER_PTS(buffer) >= self->at_ &&
            !self->held_.exchange(true))
            std::this_thread::sleep_for(self->wait_);
        return GST_PAD_PROBE_OK;
    }

    const GstClockTime at_;
    const std::chrono::milliseconds wait_;
    std::atomic<bool> held_{false};
    guint signal_ = 0;
    gulong hook_ = 0;
};
