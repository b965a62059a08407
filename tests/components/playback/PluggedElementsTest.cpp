// An element a decoding bin is still trying gets no data, so that an error
// it meets at once comes after the bin has stopped dropping its errors:
// AIFF's parser, refusing a compressed AIFC, is the element, held in the
// bin's hands (its state locked) as the bin holds it.

#include "components/playback/PluggedElements.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "support/MediaFiles.h"

namespace {

struct GstUnref
{
    void operator()(gpointer object) const { gst_object_unref(object); }
};
using Pipeline = std::unique_ptr<GstElement, GstUnref>;

// The next error or end on the pipeline's bus within ms; null if none.
GstMessage* NextEnd(GstElement* pipeline, int ms)
{
    GstBus* bus = gst_element_get_bus(pipeline);
    GstMessage* message = gst_bus_timed_pop_filtered(
        bus, GstClockTime(ms) * GST_MSECOND,
        static_cast<GstMessageType>(GST_MESSAGE_ERROR | GST_MESSAGE_EOS));
    gst_object_unref(bus);
    return message;
}

// The parser pulls the file itself, or is pushed it through a queue.
TEST(PluggedElementsTest, AnElementFailsOnlyOnceHandedBack)
{
    ASSERT_TRUE(gst_init_check(nullptr, nullptr, nullptr));
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("ace.aifc"));
    ASSERT_TRUE(WriteBytes(path, CompressedAifc("ACE2", "ACE 2-to-1", 500)));

    for (const char* way : {"filesrc name=src ! aiffparse name=parser ! fakesink",
                            "filesrc name=src ! queue ! aiffparse name=parser ! fakesink"}) {
        SCOPED_TRACE(way);
        Pipeline pipeline(gst_parse_launch(way, nullptr));
        ASSERT_TRUE(pipeline);
        GstElement* source = gst_bin_get_by_name(GST_BIN(pipeline.get()), "src");
        GstElement* parser = gst_bin_get_by_name(GST_BIN(pipeline.get()), "parser");
        ASSERT_TRUE(source && parser);
        g_object_set(source, "location", path.toUtf8().constData(), nullptr);
        HoldDataUntilPlugged(parser);

        // Tried: started by hand, its state kept from the pipeline.
        gst_element_set_locked_state(parser, TRUE);
        gst_element_set_state(pipeline.get(), GST_STATE_PAUSED);
        gst_element_set_state(parser, GST_STATE_PAUSED);
        GstMessage* early = NextEnd(pipeline.get(), 500);
        EXPECT_EQ(early, nullptr) << "the parser failed while it was still tried";
        if (early)
            gst_message_unref(early);

        // Handed back: its data flows, and it fails.
        gst_element_set_locked_state(parser, FALSE);
        GstMessage* end = NextEnd(pipeline.get(), 20000);
        ASSERT_NE(end, nullptr) << "the parser never failed";
        EXPECT_EQ(GST_MESSAGE_TYPE(end), GST_MESSAGE_ERROR);
        EXPECT_EQ(GST_MESSAGE_SRC(end), GST_OBJECT(parser));
        gst_message_unref(end);

        gst_element_set_state(pipeline.get(), GST_STATE_NULL);
        gst_element_set_state(parser, GST_STATE_NULL);
        gst_object_unref(parser);
        gst_object_unref(source);
    }
}

} // namespace
