// A player that a busy machine holds back keeps its sound whole: the sound
// server plays on in time whatever the player does, and what the player had
// sent ahead must carry the sound over the wait, or the server drops what
// comes late. Through the real back end and a sound server of the test's
// own, recorded at its discarding sink.

#include <QTemporaryDir>
#include <QUrl>
#include <atomic>
#include <chrono>
#include <gst/audio/audio.h>
#include <gst/gst.h>
#include <gtest/gtest.h>
#include <memory>
#include <thread>

#include "NullSoundServer.h"
#include "SinkRecording.h"
#include "components/playback/QtPlayback.h"
#include "support/EventLoopHelpers.h"

namespace {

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

// Three tones of a second each; the player is held back for 0.3 s in the
// middle of the second one, well over what GStreamer's sound sinks keep
// ahead of the output by themselves (a cut of a quarter of a second), and
// as long as the stalls a loaded machine gave the players.
TEST(HeldBackSoundTest, ASoundIsHeardWholeThoughItsPlayerIsHeldBack)
{
    NullSoundServer sound;
    if (!sound.Start())
        GTEST_SKIP() << "no sound server to record from";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QList<int> tones{500, 700, 900};
    const QString wav = dir.filePath(QStringLiteral("tones.wav"));
    ASSERT_TRUE(WriteToneWav(wav, tones, 1000));
    SinkRecording recording;
    ASSERT_TRUE(recording.Start());

    HoldSoundOnce hold(1500 * GST_MSECOND, std::chrono::milliseconds(300));
    std::unique_ptr<PlaybackBackEnd> backEnd(LinkedPlayback().MakePlayback(nullptr));
    backEnd->SetSource(QUrl::fromLocalFile(wav));
    backEnd->Play();
    ASSERT_TRUE(
        WaitFor([&] { return backEnd->MediaStatus() == PlaybackBackEnd::Status::Ended; }, 60000))
        << "the sound did not end";
    backEnd.reset();
    EXPECT_TRUE(hold.Held());
    const QString missing = TonesNotHeardWhole(recording.Stop(), tones, 1000);
    EXPECT_TRUE(missing.isEmpty()) << missing.toStdString();
}

} // namespace
