// What the slide-show runner's music and the CD player send to a sound
// server, recorded from its discarding sink: every sample of every file or
// track is heard, from the first, through the media back end's module as
// the program loads it.

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "DisplayFiles.h"
#include "NullSoundServer.h"
#include "SinkRecording.h"
#include "Watchdog.h"
#include "components/cd/CdDisc.h"
#include "components/cd/CdPlayer.h"
#include "fakes/CdImage.h"
#include "shared/CdTrackPaths.h"
#include "slideshow/SlideMusic.h"
#include "support/EventLoopHelpers.h"

namespace {

class HeardSoundTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(programDir_.isValid() && MakeProgramFolderForPlayback(programDir_.path()));
        if (!sound_.Start())
            GTEST_SKIP() << "no sound server to record from";
        ASSERT_TRUE(recording_.Start());
    }

    Watchdog watchdog_{std::chrono::seconds(30)};
    QTemporaryDir programDir_;
    NullSoundServer sound_;
    SinkRecording recording_;
};

// A show's music is two short MP3 files: both are heard whole, one after
// the other, as the runner starts each once the one before has stopped.
TEST_F(HeardSoundTest, SlideShowMusicIsHeardWhole)
{
    MediaSlideMusic music;
    const QStringList files{QStringLiteral(LUMIVEX_MEDIA_CLIPS "/tone-600.mp3"),
                            QStringLiteral(LUMIVEX_MEDIA_CLIPS "/tone-900.mp3")};
    for (const QString& file : files) {
        watchdog_.Step(file);
        ASSERT_FALSE(music.Play(file).has_value());
        ASSERT_TRUE(WaitFor([&] { return music.IsStopped(); }, 60000)) << file.toStdString();
    }
    const QString missing = TonesNotHeardWhole(recording_.Stop(), {600, 900}, 1390);
    EXPECT_TRUE(missing.isEmpty()) << missing.toStdString();
}

// A disc through the stand-in image plays on from the track chosen to its
// end: every track is heard whole.
TEST_F(HeardSoundTest, CdTracksAreHeardWhole)
{
    QTemporaryDir dir;
    const QList<int> tones{500, 700, 900};
    const CdImage image = WriteCdImage(dir.path(), tones, 75); // a second a track
    SetCdDriveStandIns({image.CuePath});
    {
        CdPlayer player;
        bool finished = false;
        QObject::connect(&player, &CdPlayer::Finished, [&] { finished = true; });
        ASSERT_EQ(player.Play(CdTrackPath(image.CuePath, 1)), QString());
        EXPECT_TRUE(WaitFor([&] { return finished; }, 60000));
    }
    SetCdDriveStandIns({});
    const QString missing = TonesNotHeardWhole(recording_.Stop(), tones, 1000);
    EXPECT_TRUE(missing.isEmpty()) << missing.toStdString();
}

} // namespace
