// A player that a busy machine holds back keeps its sound whole: the sound
// server plays on in time whatever the player does, and what the player had
// sent ahead must carry the sound over the wait, or the server drops what
// comes late. Through the real back end and a sound server of the test's
// own, recorded at its discarding sink.

#include <QTemporaryDir>
#include <QUrl>
#include <chrono>
#include <gtest/gtest.h>
#include <memory>

#include "HoldSoundOnce.h"
#include "NullSoundServer.h"
#include "SinkRecording.h"
#include "components/playback/QtPlayback.h"
#include "support/EventLoopHelpers.h"

namespace {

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
