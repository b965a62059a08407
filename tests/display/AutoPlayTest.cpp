// Files routed to the video player with auto-play, as the program starts
// with one, on a real display where the video page's picture output is set
// up when the page first shows, and with a real sound stream.

#include <QMediaPlayer>
#include <QTemporaryDir>
#include <QWindow>
#include <gtest/gtest.h>

#include "DisplayFiles.h"
#include "NullSoundServer.h"
#include "Watchdog.h"
#include "components/media/MediaPlayer.h"
#include "fakes/ScriptedMessages.h"
#include "frame/Skarnel1.h"
#include "media/MediaPart.h"
#include "shared/SharedState.h"
#include "support/EventLoopHelpers.h"

namespace {

// A sound-only file given on the command line starts as the window first
// shows: every start plays the file through to its end, never ending
// before anything was heard.
TEST(AutoPlayTest, SoundOnlyFileForTheVideoPlayerPlaysEveryTime)
{
    NullSoundServer sound;
    const bool soundServer = sound.Start();
    RecordProperty("sound_server", soundServer ? "private null sink" : "back-end fallback");
    Watchdog watchdog{std::chrono::seconds(30)};
    QTemporaryDir programDir;
    ASSERT_TRUE(programDir.isValid());
    ASSERT_TRUE(MakeProgramFolder(programDir.path()));
    const QString clip = QStringLiteral(LUMIVEX_MEDIA_CLIPS "/tone.mp2");

    constexpr int kStarts = 20;
    int played = 0;
    QStringList faults;
    for (int run = 0; run < kStarts; ++run) {
        watchdog.Step(QStringLiteral("start %1").arg(run));
        ResetSharedState();
        QTemporaryDir dataDir;
        ScriptedMessages messages;
        Skarnel1 window(QStringList{clip}, ProgramPlaces{programDir.path(), dataDir.path()});
        window.Form_Load();
        State().Options.ShowTipsAtStartup = false;
        State().Options.AutoPlayVideo = true;
        MediaPlayer* video = window.Media().MediaPlayer1();
        auto* backEnd = video->findChild<QMediaPlayer*>();
        ASSERT_NE(backEnd, nullptr);
        qint64 endedAt = -1;
        QObject::connect(video, &MediaPlayer::EndOfStream, video,
                         [&] { endedAt = backEnd->position(); });
        window.show(); // its first activation routes the file
        if (!WaitFor([&] { return endedAt >= 0; }, 20000)) {
            faults << QStringLiteral("start %1: no end, state %2").arg(run).arg(video->PlayState());
        } else if (endedAt < backEnd->duration() - 100) {
            faults << QStringLiteral("start %1: ended at %2 ms of %3")
                          .arg(run)
                          .arg(endedAt)
                          .arg(backEnd->duration());
        } else {
            ++played;
        }
        window.close();
    }
    EXPECT_EQ(played, kStarts) << faults.join(QLatin1Char('\n')).toStdString();
}

// A video given on the command line starts as the window first shows, just
// as the picture output starts drawing through the graphics card: every
// start shows its pictures and plays through to its end.
TEST(AutoPlayTest, VideoGivenOnTheCommandLinePlaysThroughEveryTime)
{
    NullSoundServer sound;
    sound.Start();
    Watchdog watchdog{std::chrono::seconds(30)};
    QTemporaryDir programDir;
    ASSERT_TRUE(programDir.isValid());
    ASSERT_TRUE(MakeProgramFolder(programDir.path()));
    const QString clip = QStringLiteral(LUMIVEX_MEDIA_CLIPS "/tiny.avi");

    constexpr int kStarts = 5;
    int played = 0;
    QStringList faults;
    for (int run = 0; run < kStarts; ++run) {
        watchdog.Step(QStringLiteral("start %1").arg(run));
        ResetSharedState();
        QTemporaryDir dataDir;
        ScriptedMessages messages;
        Skarnel1 window(QStringList{clip}, ProgramPlaces{programDir.path(), dataDir.path()});
        window.Form_Load();
        State().Options.ShowTipsAtStartup = false;
        State().Options.AutoPlayVideo = true;
        MediaPlayer* video = window.Media().MediaPlayer1();
        auto* backEnd = video->findChild<QMediaPlayer*>();
        ASSERT_NE(backEnd, nullptr);
        qint64 endedAt = -1;
        QObject::connect(video, &MediaPlayer::EndOfStream, video,
                         [&] { endedAt = backEnd->position(); });
        window.show(); // its first activation routes the file
        if (!WaitFor([&] { return endedAt >= 0; }, 20000)) {
            faults << QStringLiteral("start %1: no end, state %2, at %3 ms")
                          .arg(run)
                          .arg(video->PlayState())
                          .arg(backEnd->position());
        } else if (endedAt < backEnd->duration() - 200 || !video->NaturalSize().isValid()) {
            faults << QStringLiteral("start %1: ended at %2 ms of %3, picture %4x%5")
                          .arg(run)
                          .arg(endedAt)
                          .arg(backEnd->duration())
                          .arg(video->NaturalSize().width())
                          .arg(video->NaturalSize().height());
        } else {
            ++played;
        }
        window.close();
    }
    EXPECT_EQ(played, kStarts) << faults.join(QLatin1Char('\n')).toStdString();
}

} // namespace
