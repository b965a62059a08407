// The player joins a file's sound output to its stream from the stream's own
// thread while the file loads. A seek made meanwhile, as Qt makes one as a
// file loads and on the first pause, must neither wait for that thread nor
// hold the output it is starting.

#include <QTemporaryDir>
#include <QUrl>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <gst/gst.h>
#include <gtest/gtest.h>
#include <memory>
#include <mutex>
#include <thread>

#include "components/playback/QtPlayback.h"
#include "support/EventLoopHelpers.h"
#include "support/MediaFiles.h"

namespace {

// Holds the stream's thread once, just after it has linked an output to the
// stream and before it starts it, until a seek has gone up through that
// output or come back: the moment a load is open to a seek from another
// thread.
class HoldOutputJoin
{
public:
    HoldOutputJoin()
    {
        gst_init(nullptr, nullptr);
        gpointer binClass = g_type_class_ref(GST_TYPE_BIN);
        signal_ = g_signal_lookup("element-added", GST_TYPE_BIN);
        hook_ = g_signal_add_emission_hook(signal_, 0, OnElementAdded, this, nullptr);
        g_type_class_unref(binClass);
    }
    // After the pipelines it watched are gone.
    ~HoldOutputJoin()
    {
        g_signal_remove_emission_hook(signal_, hook_);
        if (pipeline_)
            gst_object_unref(pipeline_);
        if (output_)
            gst_object_unref(output_);
    }
    HoldOutputJoin(const HoldOutputJoin&) = delete;
    HoldOutputJoin& operator=(const HoldOutputJoin&) = delete;

    bool Holding() const { return holding_; }
    GstElement* Pipeline() const { return pipeline_; }
    GstElement* Output() const { return output_; }
    void SeekReturned()
    {
        std::lock_guard lock(mutex_);
        returned_ = true;
        changed_.notify_all();
    }

private:
    // An output joins as a bin with a sink pad added straight to a pipeline;
    // the player joins its outputs once on the test's thread as it is made.
    static gboolean OnElementAdded(GSignalInvocationHint*, guint count, const GValue* values,
                                   gpointer data)
    {
        auto* self = static_cast<HoldOutputJoin*>(data);
        auto* bin = count > 1 ? g_value_get_object(&values[0]) : nullptr;
        auto* element = count > 1 ? g_value_get_object(&values[1]) : nullptr;
        if (!bin || !GST_IS_PIPELINE(bin) || !element || !GST_IS_BIN(element) ||
            std::this_thread::get_id() == self->testThread_)
            return TRUE;
        GstPad* pad = gst_element_get_static_pad(GST_ELEMENT(element), "sink");
        if (!pad)
            return TRUE;
        if (!self->watching_.exchange(true)) {
            self->pipeline_ = GST_ELEMENT(gst_object_ref(bin));
            self->output_ = GST_ELEMENT(gst_object_ref(element));
            g_signal_connect(pad, "linked", G_CALLBACK(OnLinked), self);
            gst_pad_add_probe(pad, GST_PAD_PROBE_TYPE_EVENT_UPSTREAM, OnUpstream, self, nullptr);
        }
        gst_object_unref(pad);
        return TRUE;
    }

    static void OnLinked(GstPad*, GstPad*, gpointer data)
    {
        auto* self = static_cast<HoldOutputJoin*>(data);
        std::unique_lock lock(self->mutex_);
        self->holding_ = true;
        // Bounded, so that a test whose seek never comes still ends.
        self->changed_.wait_for(lock, std::chrono::seconds(60),
                                [self] { return self->passed_ || self->returned_; });
        self->holding_ = false;
    }

    static GstPadProbeReturn OnUpstream(GstPad*, GstPadProbeInfo* info, gpointer data)
    {
        auto* self = static_cast<HoldOutputJoin*>(data);
        if (GST_EVENT_TYPE(GST_PAD_PROBE_INFO_EVENT(info)) == GST_EVENT_SEEK) {
            std::lock_guard lock(self->mutex_);
            self->passed_ = true;
            self->changed_.notify_all();
        }
        return GST_PAD_PROBE_OK;
    }

    const std::thread::id testThread_ = std::this_thread::get_id();
    guint signal_ = 0;
    gulong hook_ = 0;
    std::atomic<bool> watching_{false};
    std::atomic<bool> holding_{false};
    GstElement* pipeline_ = nullptr;
    GstElement* output_ = nullptr;
    std::mutex mutex_;
    std::condition_variable changed_;
    bool passed_ = false;
    bool returned_ = false;
};

// The seek comes back at once, and the sound then loads and plays to its
// end. Before, the seek and the stream's thread waited for each other for
// good, and the program stood.
TEST(OutputJoinTest, ASeekWhileAnOutputJoinsComesBackAndTheFilePlays)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // AU, whose parser finds the track on the thread that a seek waits
    // for; WAV's parser keeps a seek that comes so early for later.
    const QString au = dir.filePath(QStringLiteral("tone.au"));
    ASSERT_TRUE(WriteBytes(au, ToneAu(1000)));

    HoldOutputJoin hold;
    std::unique_ptr<PlaybackBackEnd> backEnd(LinkedPlayback().MakePlayback(nullptr));
    backEnd->SetSource(QUrl::fromLocalFile(au));
    ASSERT_TRUE(WaitFor([&] { return hold.Holding(); }, 120000)) << "no output was joined";

    // The pipeline starts the output before the join does, as the
    // pipeline's own start does where the output joins while it goes
    // through its elements; then a seek, from a thread of its own, so that
    // a seek that never comes back is seen here.
    gst_element_sync_state_with_parent(hold.Output());
    std::atomic<bool> returned = false;
    std::thread seeker([&] {
        gst_element_seek_simple(hold.Pipeline(), GST_FORMAT_TIME, GST_SEEK_FLAG_FLUSH, 0);
        returned = true;
        hold.SeekReturned();
    });
    if (!WaitFor([&] { return returned.load(); }, 60000)) {
        // The player's threads wait for each other: it is left as it is.
        seeker.detach();
        (void)backEnd.release();
        FAIL() << "the seek and the stream's thread wait for each other";
    }
    seeker.join();
    backEnd->Play();
    EXPECT_TRUE(
        WaitFor([&] { return backEnd->MediaStatus() == PlaybackBackEnd::Status::Ended; }, 60000))
        << "the sound did not play to its end";
}

} // namespace
