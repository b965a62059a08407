// A show's music through the real sound player.

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "slideshow/SlideMusic.h"
#include "support/EventLoopHelpers.h"
#include "support/MediaFiles.h"

TEST(SlideMusicTest, AFilePlaysToItsEndAndAMissingOneFailsToStart)
{
    QTemporaryDir dir;
    const QString tone = QDir(dir.path()).filePath(QStringLiteral("tone.wav"));
    ASSERT_TRUE(WriteBytes(tone, ToneWav(300)));
    MediaSlideMusic music;
    EXPECT_TRUE(music.IsStopped()); // nothing started yet

    EXPECT_FALSE(music.Play(tone).has_value());
    // Opening counts as playing, so the next slide starts no other music.
    EXPECT_FALSE(music.IsStopped());
    EXPECT_TRUE(music.IsPlaying());
    ASSERT_TRUE(WaitFor([&] { return music.IsStopped(); }, 20000)); // the file ended
    EXPECT_FALSE(music.IsPlaying());

    const std::optional<AppError> missing =
        music.Play(QDir(dir.path()).filePath(QStringLiteral("gone.mp3")));
    ASSERT_TRUE(missing.has_value());
    EXPECT_EQ(missing->Number, 53);
    EXPECT_TRUE(music.IsStopped());
}
