// The player on the real back end (GStreamer, no sound card needed): files
// made here or committed in data/, every wait bounded.

#include <QApplication>
#include <QAudioOutput>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMediaPlayer>
#include <QMouseEvent>
#include <QRandomGenerator>
#include <QSlider>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QThread>
#include <QVideoSink>
#include <atomic>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "NullSoundServer.h"
#include "SinkRecording.h"
#include "components/media/MediaPlayer.h"
#include "components/media/PlaybackBackEnd.h"
#include "components/playback/QtPlayback.h"
#include "support/EventLoopHelpers.h"
#include "support/LocalHttpServer.h"
#include "support/MediaFiles.h"
#include "support/playback/GatedPlayback.h"

namespace {

constexpr int kPlayWait = 20000;
// The first back end of a test program loads Qt's media plugin, GStreamer,
// its elements and the sound devices: far longer than a play on a loaded
// machine.
constexpr int kPrepareWait = 120000;

// Records the states a player goes through and its ends of file.
struct PlayerLog
{
    explicit PlayerLog(MediaPlayer& player)
    {
        QObject::connect(&player, &MediaPlayer::PlayStateChange, &player,
                         [this, &player](int, int state) {
                             States.append(state);
                             if (state == MediaPlayer::Playing)
                                 SizeWhenPlaying = player.NaturalSize();
                         });
        QObject::connect(&player, &MediaPlayer::EndOfStream, &player, [this] { ++Ends; });
    }
    QList<int> States;
    int Ends = 0;
    QSize SizeWhenPlaying;
};

// Plays address on a sound player to its end, once, and expects its one
// tone, toneMs of toneHz, heard whole in the recording.
void ExpectHeardWhole(SinkRecording& recording, const QString& address, int toneHz, int toneMs)
{
    const qsizetype from = recording.Recorded().size();
    MediaPlayer player(MediaPlayer::Kind::Sound);
    PlayerLog log(player);
    player.SetMediaFileName(address);
    player.PlayMedia();
    ASSERT_TRUE(WaitFor([&] { return log.Ends > 0 || player.PlayState() == MediaPlayer::Closed; },
                        kPlayWait))
        << "state " << player.PlayState();
    EXPECT_EQ(log.Ends, 1) << player.FailureText().toStdString();
    // What the server still holds reaches the recorder: a fifth of a second
    // more.
    const qsizetype wanted = recording.Recorded().size() + SinkRecording::kRate / 5 * 2;
    ASSERT_TRUE(WaitFor([&] { return recording.Recorded().size() >= wanted; }, kPlayWait));
    const QString missing = TonesNotHeardWhole(recording.Recorded().mid(from), {toneHz}, toneMs);
    EXPECT_TRUE(missing.isEmpty()) << missing.toStdString();
}

class MediaPlayerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        ASSERT_TRUE(WriteBytes(Path("tone.wav"), ToneWav(300)));
        ASSERT_TRUE(WriteBytes(Path("other.wav"), ToneWav(200)));
    }
    QString Path(const QString& name) const { return dir_.filePath(name); }
    static QString Clip(const QString& name)
    {
        return QStringLiteral(LUMIVEX_MEDIA_CLIPS "/") + name;
    }
    // Settles pending reports, so a second EndOfStream would show.
    static void Settle(int ms = 300)
    {
        WaitFor([] { return false; }, ms);
    }

    QTemporaryDir dir_;
};

// Tests that hear what the player plays, from a sound server of their own.
class HeardPlayerTest : public MediaPlayerTest
{
protected:
    void SetUp() override
    {
        MediaPlayerTest::SetUp();
        if (!sound_.Start())
            GTEST_SKIP() << "no sound server to record from";
        ASSERT_TRUE(recording_.Start());
    }

    NullSoundServer sound_;
    SinkRecording recording_; // stops before the server does
};

TEST_F(MediaPlayerTest, ClosedBeforeAnyFileAndNameReadsBackAsPut)
{
    MediaPlayer player(MediaPlayer::Kind::Sound);
    EXPECT_EQ(player.PlayState(), MediaPlayer::Closed);
    player.PlayMedia(); // nothing to play: stays closed
    EXPECT_EQ(player.PlayState(), MediaPlayer::Closed);

    const QString odd = QStringLiteral("  /no such/Dir/My Song, 2.MP3  ");
    player.SetMediaFileName(odd);
    EXPECT_EQ(player.MediaFileName(), odd);
    EXPECT_EQ(player.PlayState(), MediaPlayer::Closed);
    EXPECT_FALSE(player.FailureText().isEmpty());

    player.SetMediaFileName(Path("tone.wav"));
    EXPECT_EQ(player.PlayState(), MediaPlayer::Stopped);
    EXPECT_TRUE(player.FailureText().isEmpty());
}

// Each kind of file plays (2), ends (0) and reports its end once; a video
// knows its size when it reports that it plays.
TEST_F(MediaPlayerTest, FilesPlayToTheirEndOnce)
{
    ASSERT_TRUE(WriteBytes(Path("note.mid"), OneNoteMidi()));
    ASSERT_TRUE(WriteBytes(Path("note.rmi"), OneNoteRmi()));
    struct Case
    {
        QString File;
        MediaPlayer::Kind Kind;
        QSize Size;
    };
    const QList<Case> cases = {
        {Path("tone.wav"), MediaPlayer::Kind::Sound, {}},
        {Path("note.mid"), MediaPlayer::Kind::Sound, {}},
        {Path("note.rmi"), MediaPlayer::Kind::Sound, {}},
        {Clip("tiny.avi"), MediaPlayer::Kind::Video, {160, 120}},
        {Clip("tiny.mpg"), MediaPlayer::Kind::Video, {176, 144}},
        {Clip("short.mpg"), MediaPlayer::Kind::Video, {176, 144}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.File.toStdString());
        MediaPlayer player(c.Kind);
        PlayerLog log(player);
        player.SetMediaFileName(c.File);
        player.PlayMedia();
        ASSERT_TRUE(WaitFor([&] { return log.Ends > 0; }, kPlayWait))
            << "states: " << log.States.size() << " " << player.FailureText().toStdString();
        Settle();
        EXPECT_EQ(log.Ends, 1);
        EXPECT_EQ(log.States,
                  (QList<int>{MediaPlayer::Stopped, MediaPlayer::Playing, MediaPlayer::Stopped}));
        EXPECT_EQ(player.PlayState(), MediaPlayer::Stopped);
        // At its end a file is shown at its length, never past it, also
        // where the length it tells falls short (short.mpg).
        const auto* display = player.findChild<QLabel*>(QStringLiteral("DisplayPanel"));
        ASSERT_TRUE(display);
        const QStringList times = display->text().section(QLatin1Char(' '), -3).split(" / ");
        ASSERT_EQ(times.size(), 2) << display->text().toStdString();
        EXPECT_EQ(times.at(0).toStdString(), times.at(1).toStdString());
        if (c.Size.isValid()) {
            EXPECT_EQ(log.SizeWhenPlaying, c.Size);
        }
    }
}

TEST_F(MediaPlayerTest, EndOfStreamHandlerMayPlayTheNextFile)
{
    MediaPlayer player(MediaPlayer::Kind::Sound);
    PlayerLog log(player);
    QStringList ended;
    QObject::connect(&player, &MediaPlayer::EndOfStream, &player, [&] {
        ended.append(player.MediaFileName());
        if (ended.size() == 1) {
            player.SetMediaFileName(Path("other.wav"));
            player.PlayMedia();
        }
    });
    player.SetMediaFileName(Path("tone.wav"));
    player.PlayMedia();
    ASSERT_TRUE(WaitFor([&] { return ended.size() == 2; }, kPlayWait));
    Settle();
    EXPECT_EQ(ended, (QStringList{Path("tone.wav"), Path("other.wav")}));
    EXPECT_EQ(log.Ends, 2);
}

TEST_F(MediaPlayerTest, ReplayingTheSameFileFromItsEnd)
{
    MediaPlayer player(MediaPlayer::Kind::Sound);
    PlayerLog log(player);
    QObject::connect(&player, &MediaPlayer::EndOfStream, &player, [&] {
        if (log.Ends < 2)
            player.PlayMedia();
    });
    player.SetMediaFileName(Path("tone.wav"));
    player.PlayMedia();
    ASSERT_TRUE(WaitFor([&] { return log.Ends == 2; }, kPlayWait));
    Settle();
    EXPECT_EQ(log.Ends, 2);
    EXPECT_EQ(log.States.count(MediaPlayer::Playing), 2);
}

// An AIFF file's sound starts on a thread of its own as soon as the file is
// opened, while the back end still links the way out for it: it plays and
// ends every time, each play from a fresh load.
TEST_F(MediaPlayerTest, AiffPlaysEveryTime)
{
    ASSERT_TRUE(WriteBytes(Path("short.aiff"), ToneAiff(100)));
    MediaPlayer player(MediaPlayer::Kind::Sound);
    PlayerLog log(player);
    player.SetMediaFileName(Path("short.aiff"));
    for (int play = 1; play <= 50; ++play) {
        SCOPED_TRACE(play);
        player.PlayMedia();
        ASSERT_TRUE(WaitFor([&] { return log.Ends == play; }, kPlayWait))
            << "state " << player.PlayState() << ": " << player.FailureText().toStdString();
    }
}

// AIFC of every sample coding plays to its end with its sound heard: the
// compressed ones (mu-law, A-law, IMA ADPCM) and unsigned bytes, which
// GStreamer's AIFF parser refuses, as much as the little-endian and
// floating-point ones it reads; big-endian integers of 24 and 32 bits under
// QuickTime's codes, which neither reader takes as they are; and AIFF of
// 24- and 32-bit samples, which only that parser reads. A compressed file
// whose odd last chunk ends without its pad byte plays to its end too.
TEST_F(MediaPlayerTest, AifcOfEveryCodingPlaysToItsEnd)
{
    QStringList clips;
    for (const char* clip : {"aifc/mulaw.aifc", "aifc/alaw.aifc", "aifc/ima4.aifc", "aifc/u8.aifc",
                             "types/clip.aifc", "aifc/float32.aifc", "aifc/float64.aifc",
                             "aifc/in24.aifc", "aifc/in32.aifc", "aifc/s24.aiff", "aifc/s32.aiff"})
        clips.append(Clip(QString::fromLatin1(clip)));
    clips.append(Path("unpadded.aifc"));
    ASSERT_TRUE(WriteBytes(clips.last(), UnpaddedCompressedAifc("ulaw", "uLaw 2:1", 500)));
    for (const QString& clip : clips) {
        SCOPED_TRACE(clip.toStdString());
        MediaPlayer player(MediaPlayer::Kind::Sound);
        PlayerLog log(player);
        bool soundWhenPlaying = false;
        QObject::connect(&player, &MediaPlayer::PlayStateChange, &player, [&](int, int state) {
            const auto* media = player.findChild<QMediaPlayer*>();
            if (state == MediaPlayer::Playing)
                soundWhenPlaying = media && media->hasAudio();
        });
        player.SetMediaFileName(clip);
        player.PlayMedia();
        ASSERT_TRUE(WaitFor(
            [&] { return log.Ends > 0 || player.PlayState() == MediaPlayer::Closed; }, kPlayWait))
            << "state " << player.PlayState();
        EXPECT_EQ(log.Ends, 1) << player.FailureText().toStdString();
        EXPECT_TRUE(soundWhenPlaying);
        EXPECT_GT(player.Duration(), 400); // half a second, or a whole one
    }
}

// AIFC of 24- and 32-bit integers under QuickTime's codes is heard as
// written, its tone whole and at its pitch, from a file the back end reads
// where it likes and from an address whose bytes come as the server sends
// them.
TEST_F(HeardPlayerTest, AifcOfQuickTimeIntegersIsHeardAsWritten)
{
    LocalHttpServer server;
    for (const char* clip : {"aifc/in24.aifc", "aifc/in32.aifc"}) {
        QFile file(Clip(QString::fromLatin1(clip)));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QString path = QLatin1Char('/') + QString::fromLatin1(clip);
        server.Serve(path, LocalHttpServer::Answer(200, "audio/x-aiff", file.readAll()));
        for (const QString& address : {file.fileName(), server.Url(path)}) {
            SCOPED_TRACE(address.toStdString());
            ExpectHeardWhole(recording_, address, 660, 500);
        }
    }
}

// A sound of each plain type is heard whole as the player plays it, from
// the start of play it seeks to: a second's tone and a short one.
TEST_F(HeardPlayerTest, PlainSoundsAreHeardWhole)
{
    struct Case
    {
        const char* Name;
        QByteArray Bytes;
        int Ms;
    };
    const QList<Case> cases = {
        {"long.wav", ToneWav(1000), 1000},   {"long.au", ToneAu(1000), 1000},
        {"long.aiff", ToneAiff(1000), 1000}, {"short.wav", ToneWav(600), 600},
        {"short.au", ToneAu(600), 600},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        ASSERT_TRUE(WriteBytes(Path(QString::fromLatin1(c.Name)), c.Bytes));
        ExpectHeardWhole(recording_, Path(QString::fromLatin1(c.Name)), 440, c.Ms);
    }
}

TEST_F(MediaPlayerTest, AutoStartPlaysAFileAsItIsPut)
{
    MediaPlayer player(MediaPlayer::Kind::Sound);
    PlayerLog log(player);
    player.SetMediaFileName(Path("tone.wav"));
    Settle(500);
    EXPECT_EQ(player.PlayState(), MediaPlayer::Stopped);
    EXPECT_FALSE(log.States.contains(MediaPlayer::Playing));

    player.SetAutoStart(true);
    player.SetMediaFileName(Path("other.wav"));
    EXPECT_TRUE(WaitFor([&] { return log.States.contains(MediaPlayer::Playing); }, kPlayWait));
    EXPECT_TRUE(WaitFor([&] { return log.Ends == 1; }, kPlayWait));
}

TEST_F(MediaPlayerTest, PauseAndStop)
{
    ASSERT_TRUE(WriteBytes(Path("long.wav"), ToneWav(5000)));
    MediaPlayer player(MediaPlayer::Kind::Sound);
    PlayerLog log(player);
    player.SetMediaFileName(Path("long.wav"));
    player.PlayMedia();
    ASSERT_TRUE(WaitFor([&] { return player.PlayState() == MediaPlayer::Playing; }, kPlayWait));
    player.PauseMedia();
    EXPECT_EQ(player.PlayState(), MediaPlayer::Paused);
    player.PlayMedia();
    EXPECT_EQ(player.PlayState(), MediaPlayer::Playing);
    player.StopMedia();
    EXPECT_EQ(player.PlayState(), MediaPlayer::Stopped);
    // Play after Stop plays again, from the start.
    player.PlayMedia();
    ASSERT_TRUE(WaitFor([&] { return player.PlayState() == MediaPlayer::Playing; }, kPlayWait));
    player.StopMedia();
    Settle();
    EXPECT_EQ(log.Ends, 0);
    EXPECT_EQ(log.States.count(MediaPlayer::Playing), 3);
}

// Addresses of other schemes, and what is no playable file, close the
// player without reaching the back end.
TEST_F(MediaPlayerTest, RefusedAndMissingFilesClose)
{
    ASSERT_TRUE(QDir(dir_.path()).mkdir(QStringLiteral("folder.wav")));
    const QStringList refused = {
        QStringLiteral("ftp://example.org/song.mp3"),
        QStringLiteral("smb://server/share/song.wav"),
        QStringLiteral("javascript:alert(1)"),
        QStringLiteral("http:///no-host.mp3"),
        Path("missing.wav"),
        Path("folder.wav"),
        QStringLiteral("/dev/zero"),
    };
    for (const QString& address : refused) {
        SCOPED_TRACE(address.toStdString());
        MediaPlayer player(MediaPlayer::Kind::Sound);
        PlayerLog log(player);
        player.SetAutoStart(true);
        player.SetMediaFileName(address);
        player.PlayMedia();
        EXPECT_EQ(player.PlayState(), MediaPlayer::Closed);
        EXPECT_FALSE(player.FailureText().isEmpty());
        Settle(100);
        EXPECT_TRUE(log.States.isEmpty());
        EXPECT_EQ(log.Ends, 0);
    }
}

// A damaged file ends in state 6 (nothing played) or plays what it holds and
// ends; it never hangs and never reports playing without ending.
TEST_F(MediaPlayerTest, DamagedFilesCloseOrEnd)
{
    const QByteArray wav = ToneWav(2000);
    ASSERT_TRUE(WriteBytes(Path("cut.wav"), wav.left(wav.size() / 3)));
    ASSERT_TRUE(WriteBytes(Path("header.wav"), wav.left(30)));
    ASSERT_TRUE(WriteBytes(Path("noise.mp3"), QByteArray(4096, '\x5a')));
    QFile avi(Clip("tiny.avi"));
    ASSERT_TRUE(avi.open(QIODevice::ReadOnly));
    ASSERT_TRUE(WriteBytes(Path("cut.avi"), avi.read(avi.size() / 2)));

    for (const QString& name : {QStringLiteral("cut.wav"), QStringLiteral("header.wav"),
                                QStringLiteral("noise.mp3"), QStringLiteral("cut.avi")}) {
        SCOPED_TRACE(name.toStdString());
        MediaPlayer player(name.endsWith(QStringLiteral(".avi")) ? MediaPlayer::Kind::Video
                                                                 : MediaPlayer::Kind::Sound);
        PlayerLog log(player);
        player.SetMediaFileName(Path(name));
        player.PlayMedia();
        ASSERT_TRUE(WaitFor(
            [&] { return player.PlayState() == MediaPlayer::Closed || log.Ends > 0; }, kPlayWait));
        if (player.PlayState() == MediaPlayer::Closed) {
            EXPECT_FALSE(player.FailureText().isEmpty());
        }
    }
}

TEST_F(MediaPlayerTest, DisplayPartsShowAndHide)
{
    MediaPlayer player(MediaPlayer::Kind::Video);
    player.resize(320, 300);
    player.show();
    auto visible = [&](const char* name) {
        return player.findChild<QWidget*>(QString::fromLatin1(name))->isVisible();
    };
    EXPECT_FALSE(visible("PositionTracker"));
    EXPECT_FALSE(visible("StatusDisplay"));
    player.SetShowControlBar(true);
    player.SetShowPositionTracker(true);
    player.SetShowStatusBar(true);
    player.SetShowDisplayPanel(true);
    EXPECT_TRUE(visible("PositionTracker"));
    EXPECT_FALSE(visible("VolumeControl"));
    EXPECT_TRUE(visible("StatusDisplay"));
    EXPECT_TRUE(visible("DisplayPanel"));
    player.SetShowControlBar(false);
    EXPECT_FALSE(visible("PositionTracker"));

    player.SetMediaFileName(QStringLiteral("ftp://example.org/a.avi"));
    const auto* status = player.findChild<QLabel*>(QStringLiteral("StatusDisplay"));
    EXPECT_TRUE(status->text().startsWith(QStringLiteral("Closed - ")));

    // Names, titles and failures from outside show as their characters.
    const auto* display = player.findChild<QLabel*>(QStringLiteral("DisplayPanel"));
    EXPECT_EQ(status->textFormat(), Qt::PlainText);
    EXPECT_EQ(display->textFormat(), Qt::PlainText);
    player.SetMediaFileName(QStringLiteral("ftp://example.org/<b>x</b>.avi"));
    EXPECT_FALSE(Qt::mightBeRichText(status->toolTip()) &&
                 status->toolTip().contains(QStringLiteral("<b>")))
        << status->toolTip().toStdString();
}

// A click on the position tracker, beside its handle, seeks to the point
// clicked; a drag of the handle seeks as it goes.
// The back end is made with the first file put, not with the player or its
// showing, and takes the volume set before it was there.
TEST_F(MediaPlayerTest, TheBackEndComesWithTheFirstFileAndTakesTheVolumeSetBefore)
{
    MediaPlayer player(MediaPlayer::Kind::Video);
    player.resize(320, 240);
    player.SetShowControlBar(true);
    player.SetShowVolumeControls(true);
    player.show();
    auto* volume = player.findChild<QSlider*>(QStringLiteral("VolumeControl"));
    ASSERT_TRUE(volume);
    volume->setValue(30);
    player.SetMediaFileName(QStringLiteral("/no such folder/clip.avi"));
    EXPECT_EQ(player.findChild<QMediaPlayer*>(), nullptr) << "made before a file could play";

    player.SetMediaFileName(Path("tone.wav"));
    auto* backEnd = player.findChild<QMediaPlayer*>();
    ASSERT_TRUE(backEnd && backEnd->audioOutput());
    EXPECT_FLOAT_EQ(backEnd->audioOutput()->volume(), 0.3F);
    volume->setValue(70);
    EXPECT_FLOAT_EQ(backEnd->audioOutput()->volume(), 0.7F);
    PlayerLog log(player);
    player.PlayMedia();
    EXPECT_TRUE(WaitFor([&] { return log.Ends == 1; }, kPlayWait));
}

// A shown video starts and plays through with its pictures even when the
// interface thread is held, as on a busy machine, just as its stream starts:
// the back end waits for the thread its picture sink lives on as a stream
// starts (a second at most, then the file ended at once) and for each
// picture. Stopped at once and played again, it does the same.
TEST_F(MediaPlayerTest, AShownVideoStartsWhileTheInterfaceThreadIsHeld)
{
    for (const bool stopMeanwhile : {false, true}) {
        SCOPED_TRACE(stopMeanwhile ? "stopped and played again" : "played");
        MediaPlayer player(MediaPlayer::Kind::Video);
        player.resize(320, 240);
        player.show();
        PlayerLog log(player);
        player.SetMediaFileName(Clip("tiny.avi"));
        auto* media = player.findChild<QMediaPlayer*>();
        auto* area = player.findChild<QWidget*>(QStringLiteral("PictureArea"));
        ASSERT_TRUE(media && area);
        QWidget* output = area->findChild<QWidget*>();
        ASSERT_TRUE(output);
        // Held well past the back end's own waits, as the stream starts
        // on the back end's threads.
        QObject::connect(media, &QMediaPlayer::sourceChanged, media, [](const QUrl& url) {
            if (!url.isEmpty())
                QThread::msleep(3000);
        });
        // The clip is colour bars: a picture drawn is not black.
        bool pictureSeen = false;
        QObject::connect(media, &QMediaPlayer::positionChanged, media, [&] {
            const QImage shown = output->grab().toImage();
            if (!shown.isNull() &&
                shown.pixelColor(shown.width() / 2, shown.height() / 2).value() > 64)
                pictureSeen = true;
        });
        player.PlayMedia();
        if (stopMeanwhile) {
            player.StopMedia();
            EXPECT_EQ(player.PlayState(), MediaPlayer::Stopped);
            player.PlayMedia();
        }
        ASSERT_TRUE(WaitFor([&] { return log.Ends > 0; }, kPlayWait))
            << player.FailureText().toStdString();
        EXPECT_GE(player.Position(), player.Duration() - 200);
        EXPECT_EQ(log.SizeWhenPlaying, QSize(160, 120));
        EXPECT_TRUE(pictureSeen);
    }
}

// Without the back end's module a file put closes the player, and its status
// says which file and why; nothing else breaks.
TEST_F(MediaPlayerTest, WithoutTheBackEndAFileClosesSayingWhy)
{
    UsePlayback(nullptr);
    UsePlaybackModule(Path(QString::fromLatin1(kPlaybackModule)));
    MediaPlayer player(MediaPlayer::Kind::Video);
    player.SetShowStatusBar(true);
    player.SetAutoStart(true);
    player.show();
    player.SetMediaFileName(Path("tone.wav"));
    player.PlayMedia();
    // The module is looked for off the interface thread.
    EXPECT_TRUE(WaitFor([&] { return player.PlayState() == MediaPlayer::Closed; }, kPlayWait));
    UsePlayback(&LinkedPlayback());

    EXPECT_EQ(player.PlayState(), MediaPlayer::Closed);
    EXPECT_EQ(player.MediaFileName(), Path("tone.wav"));
    const QString why = player.FailureText();
    EXPECT_TRUE(why.contains(QStringLiteral("tone.wav")) &&
                why.contains(QString::fromLatin1(kPlaybackModule)))
        << why.toStdString();
    auto* status = player.findChild<QLabel*>(QStringLiteral("StatusDisplay"));
    ASSERT_TRUE(status);
    EXPECT_TRUE(status->text().startsWith(QStringLiteral("Closed - ")))
        << status->text().toStdString();
    // Another file is refused the same way, without a second attempt.
    player.SetMediaFileName(Path("other.wav"));
    EXPECT_EQ(player.PlayState(), MediaPlayer::Closed);
    EXPECT_TRUE(player.FailureText().contains(QStringLiteral("other.wav")));
}

bool BusyPointerShown()
{
    const QCursor* cursor = QGuiApplication::overrideCursor();
    return cursor && cursor->shape() == Qt::BusyCursor;
}

// While the back end is prepared the player waits with the busy pointer;
// what the user did meanwhile holds once it is ready: the file put last
// plays, once, and a stop or a refused file leaves nothing playing.
TEST_F(MediaPlayerTest, WhileTheBackEndIsPreparedTheLastRequestHolds)
{
    struct Case
    {
        const char* Name;
        std::function<void(MediaPlayer&)> Meanwhile;
        int EndState;
        int Ends;
        QString Played; // the file the back end was given, if any
    };
    const QList<Case> cases = {
        {"another file",
         [&](MediaPlayer& p) {
             p.SetMediaFileName(Path("other.wav"));
             p.PlayMedia();
         },
         MediaPlayer::Stopped, 1, Path("other.wav")},
        {"stop", [](MediaPlayer& p) { p.StopMedia(); }, MediaPlayer::Stopped, 0, {}},
        {"refused file",
         [](MediaPlayer& p) { p.SetMediaFileName(QStringLiteral("ftp://x/a.wav")); },
         MediaPlayer::Closed,
         0,
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        GatedPlayback gated;
        MediaPlayer player(MediaPlayer::Kind::Sound);
        PlayerLog log(player);
        player.SetMediaFileName(Path("tone.wav"));
        player.PlayMedia();
        EXPECT_EQ(player.PlayState(), MediaPlayer::Stopped);
        EXPECT_TRUE(BusyPointerShown());
        c.Meanwhile(player);
        gated.Open();
        if (c.Ends > 0)
            ASSERT_TRUE(WaitFor([&] { return log.Ends > 0; }, kPrepareWait));
        else
            ASSERT_TRUE(WaitFor([] { return PlaybackPrepared(); }, kPrepareWait));
        Settle();
        EXPECT_EQ(log.Ends, c.Ends);
        EXPECT_EQ(player.PlayState(), c.EndState);
        EXPECT_EQ(log.States.count(MediaPlayer::Playing), c.Ends);
        EXPECT_FALSE(BusyPointerShown());
        auto* backEnd = player.findChild<QMediaPlayer*>();
        const QString played = backEnd ? backEnd->source().toLocalFile() : QString();
        if (!c.Played.isEmpty()) {
            EXPECT_EQ(played, c.Played);
        }
    }
}

// A player closed while it waits leaves no pointer behind and is not
// called back.
TEST_F(MediaPlayerTest, APlayerGoneBeforeTheBackEndIsReady)
{
    GatedPlayback gated;
    {
        MediaPlayer player(MediaPlayer::Kind::Video);
        player.SetAutoStart(true);
        player.SetMediaFileName(Path("tone.wav"));
        EXPECT_TRUE(BusyPointerShown());
    }
    EXPECT_FALSE(BusyPointerShown());
    gated.Open();
    ASSERT_TRUE(WaitFor([] { return PlaybackPrepared(); }, kPrepareWait));
    Settle();
}

// An entry that is a FIFO, a device or a kernel file never reaches the back
// end, which would open it on the interface thread and wait there for good.
TEST_F(MediaPlayerTest, ListEntriesThatCouldHoldTheWindowArePassedOver)
{
    ASSERT_EQ(::mkfifo(QFile::encodeName(Path("fifo.wav")).constData(), 0600), 0);
    ASSERT_TRUE(
        WriteBytes(Path("list.m3u"), "fifo.wav\n/dev/zero\n/proc/self/mem\ntone.wav\nfifo.wav\n"));
    MediaPlayer player(MediaPlayer::Kind::Sound);
    PlayerLog log(player);
    player.SetMediaFileName(Path("list.m3u"));
    player.PlayMedia();
    ASSERT_TRUE(WaitFor([&] { return log.Ends > 0; }, kPlayWait))
        << player.FailureText().toStdString();
    Settle();
    EXPECT_EQ(log.Ends, 1);
    EXPECT_EQ(log.States.count(MediaPlayer::Playing), 1);
    EXPECT_TRUE(player.FailureText().contains(QStringLiteral("not readable")))
        << player.FailureText().toStdString();

    // A file that turns into a FIFO after the list was read is refused when
    // its turn comes.
    ASSERT_TRUE(WriteBytes(Path("later.wav"), ToneWav(200)));
    ASSERT_TRUE(WriteBytes(Path("two.m3u"), "tone.wav\nlater.wav\n"));
    player.SetMediaFileName(Path("two.m3u"));
    bool swapped = false;
    QObject::connect(&player, &MediaPlayer::PlayStateChange, &player, [&](int, int state) {
        if (state == MediaPlayer::Playing && !swapped) {
            swapped = QFile::remove(Path("later.wav")) &&
                      ::mkfifo(QFile::encodeName(Path("later.wav")).constData(), 0600) == 0;
        }
    });
    const int endsBefore = log.Ends;
    player.PlayMedia();
    ASSERT_TRUE(WaitFor([&] { return log.Ends > endsBefore; }, kPlayWait));
    EXPECT_TRUE(swapped);
    EXPECT_EQ(player.FailureText(), QStringLiteral("The file cannot be read"));
}

TEST_F(MediaPlayerTest, TrackerClickSeeksToThePointClicked)
{
    ASSERT_TRUE(WriteBytes(Path("long.wav"), ToneWav(10000)));
    MediaPlayer player(MediaPlayer::Kind::Sound);
    player.resize(400, 120);
    player.SetShowControlBar(true);
    player.SetShowPositionTracker(true);
    player.show();
    auto* tracker = player.findChild<QSlider*>(QStringLiteral("PositionTracker"));
    player.SetMediaFileName(Path("long.wav"));
    auto* backEnd = player.findChild<QMediaPlayer*>();
    ASSERT_TRUE(tracker && backEnd);
    player.PlayMedia();
    ASSERT_TRUE(WaitFor([&] { return player.PlayState() == MediaPlayer::Playing; }, kPlayWait));
    player.PauseMedia();
    ASSERT_TRUE(WaitFor([&] { return tracker->maximum() > 9000; }, kPlayWait));

    auto press = [&](QEvent::Type type, QPoint at) {
        QMouseEvent event(type, at, tracker->mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(tracker, &event);
    };
    struct Case
    {
        double Fraction; // of the tracker's width
        qint64 Expected; // ms
    };
    for (const Case& c : {Case{0.75, 7500}, Case{0.25, 2500}, Case{0.9, 9000}}) {
        SCOPED_TRACE(c.Fraction);
        const QPoint at(static_cast<int>(tracker->width() * c.Fraction), tracker->height() / 2);
        press(QEvent::MouseButtonPress, at);
        press(QEvent::MouseButtonRelease, at);
        EXPECT_NEAR(tracker->value(), c.Expected, 1000);
        EXPECT_TRUE(WaitFor([&] { return qAbs(backEnd->position() - c.Expected) < 1000; }, 5000))
            << "position " << backEnd->position();
    }
    // A drag of the handle from there to the start seeks too.
    const QPoint handle(static_cast<int>(tracker->width() * 0.9), tracker->height() / 2);
    press(QEvent::MouseButtonPress, handle);
    QMouseEvent move(QEvent::MouseMove, QPoint(0, handle.y()),
                     tracker->mapToGlobal(QPoint(0, handle.y())), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(tracker, &move);
    press(QEvent::MouseButtonRelease, QPoint(0, handle.y()));
    EXPECT_TRUE(WaitFor([&] { return backEnd->position() < 1000; }, 5000))
        << "position " << backEnd->position();
}

// After a seek the display panel says the place sought, as it does while
// playing: also while paused, when the seek's only report comes before the
// picture there, and after the end, where the back end first goes back to
// the start.
TEST_F(MediaPlayerTest, PositionShownAfterASeekIsThePlaceSought)
{
    struct Case
    {
        const char* Name;
        std::function<void(MediaPlayer&, QSlider&, int& ends)> Before; // the seek
        int Target;                                                    // ms
        int State;                                                     // after it
    };
    const QList<Case> cases = {
        {"while paused", [](MediaPlayer& player, QSlider&, int&) { player.PauseMedia(); }, 18000,
         MediaPlayer::Paused},
        {"after the end",
         [](MediaPlayer& player, QSlider& tracker, int& ends) {
             tracker.setSliderPosition(static_cast<int>(player.Duration()) - 500);
             ASSERT_TRUE(WaitFor([&] { return ends > 0; }, kPlayWait)) << "the clip did not end";
         },
         4000, MediaPlayer::Stopped},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        MediaPlayer player(MediaPlayer::Kind::Video);
        player.resize(400, 400);
        player.SetShowControlBar(true);
        player.SetShowPositionTracker(true);
        player.SetShowDisplayPanel(true);
        player.show();
        int ends = 0;
        QObject::connect(&player, &MediaPlayer::EndOfStream, &player, [&] { ++ends; });
        auto* tracker = player.findChild<QSlider*>(QStringLiteral("PositionTracker"));
        auto* display = player.findChild<QLabel*>(QStringLiteral("DisplayPanel"));
        ASSERT_TRUE(tracker && display);
        player.SetMediaFileName(Clip("wide-minute.avi"));
        player.PlayMedia();
        ASSERT_TRUE(WaitFor([&] { return tracker->maximum() >= 59000; }, kPlayWait));
        // Played on a while, so that the place shown before the seek is not
        // the start.
        ASSERT_TRUE(WaitFor([&] { return player.Position() >= 2000; }, kPlayWait));
        c.Before(player, *tracker, ends);
        if (HasFatalFailure())
            return;
        tracker->setSliderPosition(c.Target);

        const QString shown =
            QStringLiteral("0:%1 / 1:00").arg(c.Target / 1000, 2, 10, QLatin1Char('0'));
        const auto showsTarget = [&] { return display->text().endsWith(shown); };
        const auto state = [&] {
            return display->text().toStdString() + ", state " + std::to_string(player.PlayState()) +
                   " " + player.FailureText().toStdString();
        };
        EXPECT_TRUE(WaitFor(showsTarget, kPlayWait)) << state();
        // And stays there once the seek has its picture.
        Settle();
        EXPECT_TRUE(showsTarget()) << state();
        EXPECT_GE(player.Position(), c.Target);
        EXPECT_LT(player.Position(), c.Target + 1000);
        EXPECT_EQ(player.PlayState(), c.State) << state();
    }
}

// A picture the interface's picture thread is slow to take, as on a busy
// machine, is passed over: playback goes on, through seeks made meanwhile
// too, and does not close with a stream error.
TEST_F(MediaPlayerTest, PlaybackGoesOnPastPicturesTakenLate)
{
    std::atomic<bool> slow = false;
    MediaPlayer player(MediaPlayer::Kind::Video);
    player.resize(400, 400);
    player.SetShowControlBar(true);
    player.SetShowPositionTracker(true);
    player.show();
    auto* tracker = player.findChild<QSlider*>(QStringLiteral("PositionTracker"));
    ASSERT_TRUE(tracker);
    player.SetMediaFileName(Clip("wide-minute.avi"));
    player.PlayMedia();
    ASSERT_TRUE(WaitFor([&] { return tracker->maximum() >= 59000; }, kPrepareWait));
    ASSERT_TRUE(WaitFor([&] { return player.Position() >= 1000; }, kPlayWait));
    auto* media = player.findChild<QMediaPlayer*>();
    ASSERT_TRUE(media && media->videoSink());
    QObject::connect(
        media->videoSink(), &QVideoSink::videoFrameChanged, media->videoSink(),
        [&] {
            if (slow)
                QThread::msleep(400);
        },
        Qt::DirectConnection);
    const auto state = [&] {
        return std::to_string(player.PlayState()) + " " + player.FailureText().toStdString();
    };
    slow = true;
    Settle(1500);
    for (const int ms : {10000, 30000, 20000, 40000}) {
        tracker->setSliderPosition(ms);
        Settle(150);
    }
    Settle(1000);
    slow = false;
    ASSERT_TRUE(WaitFor([&] { return player.Position() >= 41000; }, kPlayWait)) << state();
    EXPECT_EQ(player.PlayState(), MediaPlayer::Playing) << state();
    EXPECT_TRUE(player.FailureText().isEmpty()) << state();
}

// A list plays its entries in order as one file: one change to 2, one end.
// An entry that cannot be played is passed over.
TEST_F(MediaPlayerTest, ListPlaysItsEntriesAsOneFile)
{
    ASSERT_TRUE(QDir(dir_.path()).mkdir(QStringLiteral("sub")));
    ASSERT_TRUE(WriteBytes(Path("sub/list.m3u"),
                           "#EXTM3U\r\n../tone.wav\r\nmissing.wav\r\nftp://x/y.wav\r\n" +
                               Path("other.wav").toUtf8() + "\r\nnested.m3u\r\n"));
    MediaPlayer player(MediaPlayer::Kind::Sound);
    PlayerLog log(player);
    player.SetMediaFileName(Path("sub/list.m3u"));
    EXPECT_EQ(player.PlayState(), MediaPlayer::Stopped);
    player.PlayMedia();
    ASSERT_TRUE(WaitFor([&] { return log.Ends > 0; }, kPlayWait));
    Settle();
    EXPECT_EQ(log.Ends, 1);
    EXPECT_EQ(log.States.count(MediaPlayer::Playing), 1);
    EXPECT_EQ(player.PlayState(), MediaPlayer::Stopped);
}

// An entry the back end cannot read (bytes no reader knows, which GStreamer
// reports as two errors, or an AIFC of a compression nothing here decodes,
// its odd last chunk ending without its pad byte), wherever it stands, is
// passed over once: every readable entry still plays to its end, in order,
// and the failure shown is the unreadable entry's own reason. A list of
// nothing readable closes with it.
TEST_F(MediaPlayerTest, UnreadableListEntriesArePassedOverOnce)
{
    // Each one's reason, as the player gives it for the file put alone.
    QMap<QString, QString> why;
    const auto noise = [](quint32 seed) {
        QByteArray bytes(50 * 1024, Qt::Uninitialized);
        QRandomGenerator(seed).fillRange(reinterpret_cast<quint32*>(bytes.data()),
                                         bytes.size() / qsizetype(sizeof(quint32)));
        return bytes;
    };
    const QList<std::pair<QString, QByteArray>> unreadable = {
        {QStringLiteral("noise.wav"), noise(7)},
        {QStringLiteral("noise.aiff"), noise(8)},
        {QStringLiteral("ace.aifc"), UnpaddedCompressedAifc("ACE2", "ACE 2-to-1", 500)},
    };
    for (const auto& [name, bytes] : unreadable) {
        ASSERT_TRUE(WriteBytes(Path(name), bytes));
        MediaPlayer alone(MediaPlayer::Kind::Sound);
        alone.SetMediaFileName(Path(name));
        alone.PlayMedia();
        ASSERT_TRUE(WaitFor([&] { return alone.PlayState() == MediaPlayer::Closed; }, kPlayWait))
            << name.toStdString() << " was read";
        why[name] = alone.FailureText();
        ASSERT_FALSE(why[name].isEmpty());
    }

    struct Case
    {
        QStringList Entries;
        QStringList Played; // to their end, in order
        QString Why;        // the entry whose reason is shown
    };
    const QList<Case> cases = {
        {{"noise.wav", "tone.wav"}, {"tone.wav"}, "noise.wav"},
        {{"noise.wav", "tone.wav", "other.wav"}, {"tone.wav", "other.wav"}, "noise.wav"},
        {{"noise.wav", "noise.aiff", "tone.wav"}, {"tone.wav"}, "noise.aiff"},
        {{"tone.wav", "noise.wav", "other.wav"}, {"tone.wav", "other.wav"}, "noise.wav"},
        {{"tone.wav", "other.wav", "noise.aiff"}, {"tone.wav", "other.wav"}, "noise.aiff"},
        {{"noise.wav"}, {}, "noise.wav"},
        {{"noise.wav", "noise.aiff"}, {}, "noise.aiff"},
        {{"ace.aifc", "tone.wav", "other.wav"}, {"tone.wav", "other.wav"}, "ace.aifc"},
        {{"tone.wav", "ace.aifc", "other.wav"}, {"tone.wav", "other.wav"}, "ace.aifc"},
        {{"tone.wav", "ace.aifc"}, {"tone.wav"}, "ace.aifc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Entries.join(QLatin1Char(' ')).toStdString());
        ASSERT_TRUE(WriteBytes(Path("list.m3u"), c.Entries.join(QLatin1Char('\n')).toUtf8()));
        MediaPlayer player(MediaPlayer::Kind::Sound);
        PlayerLog log(player);
        player.SetMediaFileName(Path("list.m3u"));
        auto* backEnd = player.findChild<QMediaPlayer*>();
        ASSERT_TRUE(backEnd);
        QStringList played;
        QObject::connect(backEnd, &QMediaPlayer::mediaStatusChanged, backEnd,
                         [&](QMediaPlayer::MediaStatus status) {
                             if (status == QMediaPlayer::EndOfMedia)
                                 played.append(backEnd->source().fileName());
                         });
        player.PlayMedia();
        ASSERT_TRUE(WaitFor(
            [&] { return log.Ends > 0 || player.PlayState() == MediaPlayer::Closed; }, kPlayWait))
            << "state " << player.PlayState();
        Settle();
        EXPECT_EQ(played, c.Played);
        EXPECT_EQ(player.FailureText(), why.value(c.Why));
        if (c.Played.isEmpty()) {
            EXPECT_EQ(player.PlayState(), MediaPlayer::Closed);
            EXPECT_EQ(log.Ends, 0);
            EXPECT_FALSE(log.States.contains(MediaPlayer::Playing));
        } else {
            EXPECT_EQ(player.PlayState(), MediaPlayer::Stopped);
            EXPECT_EQ(log.Ends, 1);
            EXPECT_EQ(log.States.count(MediaPlayer::Playing), 1);
        }
    }
}

TEST_F(MediaPlayerTest, ListOfNothingPlayableCloses)
{
    ASSERT_TRUE(WriteBytes(Path("bad.asx"), "<asx><entry><ref href=\"missing.wav\"/></entry>"
                                            "<entry><ref href=\"ftp://x/a.wav\"/></entry></asx>"));
    ASSERT_TRUE(WriteBytes(Path("self.m3u"), "self.m3u\r\n"));
    ASSERT_TRUE(WriteBytes(Path("huge.m3u"), QByteArray(2 * 1024 * 1024, 'a')));
    for (const QString& name :
         {QStringLiteral("bad.asx"), QStringLiteral("self.m3u"), QStringLiteral("huge.m3u")}) {
        SCOPED_TRACE(name.toStdString());
        MediaPlayer player(MediaPlayer::Kind::Sound);
        PlayerLog log(player);
        player.SetMediaFileName(Path(name));
        player.PlayMedia();
        ASSERT_TRUE(WaitFor([&] { return player.PlayState() == MediaPlayer::Closed; }, kPlayWait));
        Settle();
        EXPECT_EQ(log.Ends, 0);
        EXPECT_FALSE(player.FailureText().isEmpty());
    }
}

// A web server on 127.0.0.1 that answers each path with fixed bytes, or
// never answers a path mapped to an empty reply.
class LocalWebServer : public QTcpServer
{
public:
    QMap<QString, QByteArray> Pages;
    QStringList Silent;

    LocalWebServer()
    {
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    const QByteArray request = socket->readAll();
                    const QString path = QString::fromLatin1(request.split(' ').value(1));
                    if (Silent.contains(path))
                        return;
                    const QByteArray body = Pages.value(path);
                    const QByteArray status = Pages.contains(path) ? "200 OK" : "404 Not Found";
                    socket->write("HTTP/1.1 " + status +
                                  "\r\nContent-Length: " + QByteArray::number(body.size()) +
                                  "\r\nConnection: close\r\n\r\n" + body);
                    socket->disconnectFromHost();
                });
            }
        });
    }
    QString Url(const QString& path) const
    {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(serverPort()).arg(path);
    }
};

TEST_F(MediaPlayerTest, WebListsAreFetchedWithLimits)
{
    LocalWebServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    server.Pages[QStringLiteral("/music/list.m3u")] =
        "tone.wav\r\n" + QUrl::fromLocalFile(Path("other.wav")).toEncoded() + "\r\n";
    server.Pages[QStringLiteral("/music/tone.wav")] = ToneWav(300);
    server.Pages[QStringLiteral("/big.m3u")] = QByteArray(2 * 1024 * 1024, 'a');
    server.Silent.append(QStringLiteral("/slow.m3u"));

    {
        MediaPlayer player(MediaPlayer::Kind::Sound);
        PlayerLog log(player);
        player.SetMediaFileName(server.Url(QStringLiteral("/music/list.m3u")));
        player.PlayMedia(); // before the list arrives
        ASSERT_TRUE(WaitFor([&] { return log.Ends > 0; }, kPlayWait))
            << player.FailureText().toStdString();
        Settle();
        EXPECT_EQ(log.Ends, 1);
        EXPECT_EQ(log.States.count(MediaPlayer::Playing), 1);
    }
    for (const QString& path :
         {QStringLiteral("/big.m3u"), QStringLiteral("/slow.m3u"), QStringLiteral("/gone.m3u")}) {
        SCOPED_TRACE(path.toStdString());
        MediaPlayer player(MediaPlayer::Kind::Sound);
        player.SetListTimeout(500);
        player.SetMediaFileName(server.Url(path));
        player.PlayMedia();
        EXPECT_TRUE(WaitFor([&] { return player.PlayState() == MediaPlayer::Closed; }, kPlayWait));
        EXPECT_FALSE(player.FailureText().isEmpty());
    }
}

} // namespace
