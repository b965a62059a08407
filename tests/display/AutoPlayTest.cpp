// Files routed to the video player with auto-play, as the program starts
// with one, on a real display where the video page's picture output is set
// up when the page first shows, and with a real sound stream, through the
// media back end's module as the program loads it.

#include <QTabWidget>
#include <QTemporaryDir>
#include <QWindow>
#include <gtest/gtest.h>

#include "DisplayFiles.h"
#include "NullSoundServer.h"
#include "SinkRecording.h"
#include "Watchdog.h"
#include "components/media/MediaPlayer.h"
#include "components/media/PlaybackBackEnd.h"
#include "fakes/ScriptedMessages.h"
#include "frame/Skarnel1.h"
#include "media/MediaPart.h"
#include "shared/SharedState.h"
#include "support/EventLoopHelpers.h"

namespace {

// Builds a fresh main window starts times, each with clip on the command
// line and auto-play on, and shows it (its first activation routes the
// file). Returns a line for each start whose file did not play through to
// its end: no end, an end before its last moments, or, for a video, no
// picture.
QStringList StartsNotPlayedThrough(const QString& clip, int starts, bool video)
{
    Watchdog watchdog{std::chrono::seconds(30)};
    QTemporaryDir programDir;
    // The media back end as the program loads it, from its folder.
    if (!programDir.isValid() || !MakeProgramFolderForPlayback(programDir.path()))
        return {QStringLiteral("no program folder")};
    QStringList faults;
    for (int run = 0; run < starts; ++run) {
        watchdog.Step(QStringLiteral("start %1").arg(run));
        ResetSharedState();
        QTemporaryDir dataDir;
        ScriptedMessages messages;
        Skarnel1 window(QStringList{clip}, ProgramPlaces{programDir.path(), dataDir.path()});
        window.Form_Load();
        State().Options.ShowTipsAtStartup = false;
        State().Options.AutoPlayVideo = true;
        // Videos go to the video player, the sounds it cannot show to the
        // sound player.
        MediaPlayer* player = window.Media().MediaPlayer1();
        qint64 endedAt = -1;
        for (MediaPlayer* each : {player, window.Media().MediaPlayer2()})
            QObject::connect(each, &MediaPlayer::EndOfStream, each, [&, each] {
                player = each;
                endedAt = each->Position();
            });
        window.show();
        if (!WaitFor([&] { return endedAt >= 0; }, 60000))
            faults << QStringLiteral("start %1: no end, state %2, at %3 ms")
                          .arg(run)
                          .arg(player->PlayState())
                          .arg(player->Position());
        else if (endedAt < player->Duration() - (video ? 200 : 100)) // a frame is 100 ms
            faults << QStringLiteral("start %1: ended at %2 ms of %3")
                          .arg(run)
                          .arg(endedAt)
                          .arg(player->Duration());
        else if (video && !player->NaturalSize().isValid())
            faults << QStringLiteral("start %1: no picture").arg(run);
        window.close();
    }
    return faults;
}

// A sound-only file given on the command line starts as the window first
// shows: every start plays the file through to its end, never ending
// before anything was heard.
TEST(AutoPlayTest, SoundOnlyFileForTheVideoPlayerPlaysEveryTime)
{
    NullSoundServer sound;
    const bool soundServer = sound.Start();
    RecordProperty("sound_server", soundServer ? "private null sink" : "back-end fallback");
    const QStringList faults =
        StartsNotPlayedThrough(QStringLiteral(LUMIVEX_MEDIA_CLIPS "/tone.mp2"), 20, false);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
}

// A video given on the command line starts as the window first shows, while
// the interface thread lays the window out and draws it for the first time:
// every start shows its pictures and plays through to its end.
TEST(AutoPlayTest, VideoGivenOnTheCommandLinePlaysThroughEveryTime)
{
    NullSoundServer sound;
    sound.Start();
    const QStringList faults =
        StartsNotPlayedThrough(QStringLiteral(LUMIVEX_MEDIA_CLIPS "/tiny.avi"), 5, true);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
}

// A video started while its player's page is hidden starts at once; when
// the page then shows, as it starts, its picture output draws for the first
// time and the interface thread is busy with the page: the file still
// plays through to its end, with its pictures.
TEST(AutoPlayTest, AVideoStartedOnAHiddenPagePlaysOnAsThePageShows)
{
    NullSoundServer sound;
    sound.Start();
    Watchdog watchdog{std::chrono::seconds(30)};
    QTemporaryDir programDir;
    ASSERT_TRUE(programDir.isValid() && MakeProgramFolderForPlayback(programDir.path()));
    for (int run = 0; run < 3; ++run) {
        SCOPED_TRACE(run);
        watchdog.Step(QStringLiteral("start %1").arg(run));
        QTabWidget pages;
        pages.addTab(new QWidget, QStringLiteral("Other"));
        auto* player = new MediaPlayer(MediaPlayer::Kind::Video);
        pages.addTab(player, QStringLiteral("Video"));
        pages.resize(400, 300);
        pages.show();
        ASSERT_TRUE(WaitFor([&] { return pages.windowHandle()->isExposed(); }, 20000));
        if (!PlaybackPrepared()) {
            PreparePlayback();
            ASSERT_TRUE(WaitFor([] { return PlaybackPrepared(); }, 60000));
        }
        qint64 endedAt = -1;
        QObject::connect(player, &MediaPlayer::EndOfStream, player,
                         [&] { endedAt = player->Position(); });
        // The page shows the moment the file is reported playing.
        QObject::connect(player, &MediaPlayer::PlayStateChange, player, [&](int, int state) {
            if (state == MediaPlayer::Playing)
                pages.setCurrentIndex(1);
        });
        player->SetMediaFileName(QStringLiteral(LUMIVEX_MEDIA_CLIPS "/tiny.avi"));
        player->PlayMedia();
        ASSERT_TRUE(WaitFor([&] { return endedAt >= 0; }, 60000))
            << "no end, state " << player->PlayState() << ", at " << player->Position() << " ms";
        EXPECT_GE(endedAt, player->Duration() - 200) << "of " << player->Duration();
        EXPECT_TRUE(player->NaturalSize().isValid());
        EXPECT_EQ(pages.currentIndex(), 1);
    }
}

// A sound given on the command line is heard whole from its first
// sample: ten distinct tones of a second each, all ten, in order, for their
// full length, as the sound server received them.
TEST(AutoPlayTest, SoundGivenOnTheCommandLineIsHeardWhole)
{
    NullSoundServer sound;
    if (!sound.Start())
        GTEST_SKIP() << "no sound server to record from";
    QTemporaryDir dir;
    const QList<int> tones{400, 500, 600, 700, 800, 900, 1000, 1100, 1200, 1300};
    const QString wav = dir.filePath(QStringLiteral("tones.wav"));
    ASSERT_TRUE(WriteToneWav(wav, tones, 1000));
    SinkRecording recording;
    ASSERT_TRUE(recording.Start());
    const QStringList faults = StartsNotPlayedThrough(wav, 1, false);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
    const QString missing = TonesNotHeardWhole(recording.Stop(), tones, 1000);
    EXPECT_TRUE(missing.isEmpty()) << missing.toStdString();
}

} // namespace
