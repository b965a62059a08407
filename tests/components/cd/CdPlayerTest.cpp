// The CD layer on generated BIN/CUE images, read by libcdio's image driver
// and played by the real media back end: no drive is needed.

#include <QAudioOutput>
#include <QFile>
#include <QMediaPlayer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "components/cd/CdAudioStream.h"
#include "components/cd/CdDisc.h"
#include "components/cd/CdDiscHandle.h"
#include "components/cd/CdPlayer.h"
#include "components/media/PlaybackBackEnd.h"
#include "components/media/SoundLevel.h"
#include "fakes/CdImage.h"
#include "shared/CdTrackPaths.h"
#include "support/EventLoopHelpers.h"
#include "support/playback/GatedPlayback.h"

namespace {

constexpr int kSectors = 40; // about half a second a track

class CdTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        image_ = WriteCdImage(dir_.path(), {440, 660, 880}, kSectors);
        ASSERT_EQ(image_.Tracks.size(), 3);
    }
    void TearDown() override
    {
        SetCdDriveStandIns({});
        // Every disc opened by a case is let go again.
        EXPECT_TRUE(WaitFor([] { return CdDiscHandle::OpenCount() == 0; }));
    }

    // The whole stream, read as the player reads it.
    static QByteArray ReadAll(QIODevice& device)
    {
        QByteArray all;
        char chunk[4096];
        for (;;) {
            const qint64 n = device.read(chunk, sizeof chunk);
            if (n <= 0)
                break;
            all.append(chunk, n);
        }
        return all;
    }

    std::unique_ptr<CdAudioStream> StreamOf(int trackIndex, int tracks)
    {
        auto disc = std::make_unique<CdDiscHandle>(image_.CuePath, true);
        const CdDiscInfo info = ReadCdDisc(*disc);
        return std::make_unique<CdAudioStream>(
            std::move(disc), info.AudioTracks[trackIndex].FirstSector, tracks * kSectors);
    }

    QTemporaryDir dir_;
    CdImage image_;
};

TEST_F(CdTest, ImageListsItsAudioTracks)
{
    EXPECT_EQ(CdAudioTrackNumbers(image_.CuePath), (QList<int>{1, 2, 3}));
    const CdDiscInfo info = ReadCdDisc(image_.CuePath);
    ASSERT_EQ(info.AudioTracks.size(), 3);
    EXPECT_EQ(info.AudioTracks[2].FirstSector, 2 * kSectors);
    EXPECT_EQ(info.AudioTracks[2].SectorCount, kSectors);
    EXPECT_TRUE(info.Problem.isEmpty());

    SetCdDriveStandIns({image_.CuePath});
    EXPECT_EQ(CdDriveList(), QStringList{image_.CuePath});
    EXPECT_TRUE(IsCdDevice(image_.CuePath));
    EXPECT_FALSE(IsCdDevice(dir_.path() + QStringLiteral("/disc.bin")));
}

TEST_F(CdTest, StreamServesTheTracksAsOneWavFile)
{
    auto third = StreamOf(2, 1);
    const QByteArray bytes = ReadAll(*third);
    ASSERT_EQ(bytes.size(), CdAudioStream::HeaderBytes + image_.Tracks[2].size());
    EXPECT_EQ(bytes.left(CdAudioStream::HeaderBytes),
              CdAudioStream::WavHeader(image_.Tracks[2].size()));
    EXPECT_TRUE(bytes.mid(CdAudioStream::HeaderBytes) == image_.Tracks[2]);

    // From the second track on to the end of the disc.
    auto rest = StreamOf(1, 2);
    EXPECT_TRUE(ReadAll(*rest).mid(CdAudioStream::HeaderBytes) ==
                image_.Tracks[1] + image_.Tracks[2]);
}

TEST_F(CdTest, SeeksRestartTheReadingWhereThePlayerGoes)
{
    // Longer than what is read ahead, so that far places are far.
    constexpr int kLong = 300;
    image_ = WriteCdImage(dir_.path(), {440, 660, 880}, kLong, QStringLiteral("long"));
    auto disc = std::make_unique<CdDiscHandle>(image_.CuePath, true);
    CdAudioStream stream(std::move(disc), 0, 3 * kLong);
    const QByteArray all = image_.Tracks[0] + image_.Tracks[1] + image_.Tracks[2];
    // Back, forward, mid-sector, a look at the end and back to the start.
    for (const qint64 at : {qint64(2 * kLong * 2352 + 1000), qint64(100), qint64(kLong * 2352 - 7),
                            all.size() - 128, qint64(0)}) {
        ASSERT_TRUE(stream.seek(CdAudioStream::HeaderBytes + at));
        // A read may give fewer bytes than asked (a look aside ends at its
        // last sector): read on until the span is whole.
        const qint64 span = std::min<qint64>(5000, all.size() - at);
        QByteArray got;
        for (int reads = 0; got.size() < span && reads < 100; ++reads) {
            const QByteArray chunk = stream.read(span - got.size());
            if (chunk.isEmpty())
                break;
            got += chunk;
        }
        EXPECT_TRUE(got == all.mid(at, span)) << "at " << at << ", " << got.size() << " bytes";
    }
    // Playing on from a far place: past the few sectors read aside, the
    // sequential reading takes over there.
    const qint64 far = 2 * kLong * 2352 + 999;
    ASSERT_TRUE(stream.seek(CdAudioStream::HeaderBytes + far));
    QByteArray onwards;
    while (onwards.size() < 60 * 2352) {
        const QByteArray chunk = stream.read(4096);
        ASSERT_FALSE(chunk.isEmpty());
        onwards += chunk;
    }
    EXPECT_TRUE(onwards == all.mid(far, onwards.size()));
    EXPECT_FALSE(stream.seek(stream.size() + 1));
}

TEST_F(CdTest, PlaysOnToTheEndOfTheDiscAndLetsItGo)
{
    CdPlayer player;
    QList<bool> finished;
    QObject::connect(&player, &CdPlayer::Finished, [&](bool failed) { finished.append(failed); });
    EXPECT_EQ(player.Play(CdTrackPath(image_.CuePath, 2)), QString());
    qint64 duration = 0;
    QObject::connect(player.Player(), &PlaybackBackEnd::DurationChanged,
                     [&](qint64 ms) { duration = std::max(duration, ms); });
    EXPECT_TRUE(player.IsPlaying());
    EXPECT_EQ(CdDiscHandle::OpenCount(), 1);
    ASSERT_TRUE(WaitFor([&] { return !finished.isEmpty(); }, 20000));
    EXPECT_FALSE(finished.first());
    EXPECT_FALSE(player.IsPlaying());
    // Two tracks' worth of sound, not one.
    EXPECT_GE(duration, 900);
}

TEST_F(CdTest, StopReleasesTheDiscAndIsHarmlessWhenIdle)
{
    CdPlayer player;
    player.Stop();
    ASSERT_EQ(player.Play(CdTrackPath(image_.CuePath, 1)), QString());
    ASSERT_TRUE(WaitFor(
        [&] { return player.Player()->PlaybackState() == PlaybackBackEnd::State::Playing; }));
    player.Stop();
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_TRUE(WaitFor([] { return CdDiscHandle::OpenCount() == 0; }));
    player.Stop();
}

// The level is given before the first track makes the back end: the back
// end takes it when made, and follows it from then on.
TEST_F(CdTest, FollowsTheVolumeAndMuteItIsGiven)
{
    CdPlayer player;
    SoundLevel music;
    music.SetVolume(0.25F);
    player.FollowOutput(&music);
    ASSERT_EQ(player.Play(CdTrackPath(image_.CuePath, 1)), QString());
    auto* backEnd = player.Player()->findChild<QMediaPlayer*>();
    ASSERT_TRUE(backEnd && backEnd->audioOutput());
    EXPECT_FLOAT_EQ(backEnd->audioOutput()->volume(), 0.25F);
    EXPECT_FALSE(backEnd->audioOutput()->isMuted());
    music.SetMuted(true);
    music.SetVolume(0.5F);
    EXPECT_TRUE(backEnd->audioOutput()->isMuted());
    EXPECT_FLOAT_EQ(backEnd->audioOutput()->volume(), 0.5F);
    player.Stop();
}

// The back end loads off the interface thread: a track asked for meanwhile
// is held with its disc and starts once the back end is ready; the last
// choice holds, and a stop meanwhile leaves nothing playing or open.
TEST_F(CdTest, ATrackChosenWhileTheBackEndLoadsStartsWhenItIsReady)
{
    for (const bool stopMeanwhile : {false, true}) {
        SCOPED_TRACE(stopMeanwhile ? "stopped meanwhile" : "another track meanwhile");
        GatedPlayback gated;
        CdPlayer player;
        QList<bool> finished;
        QObject::connect(&player, &CdPlayer::Finished,
                         [&](bool failed) { finished.append(failed); });
        ASSERT_EQ(player.Play(CdTrackPath(image_.CuePath, 1)), QString());
        EXPECT_TRUE(player.IsPlaying());
        EXPECT_EQ(player.Player(), nullptr);
        if (stopMeanwhile)
            player.Stop();
        else
            ASSERT_EQ(player.Play(CdTrackPath(image_.CuePath, 3)), QString());
        gated.Open();
        // The waiting track is started as the preparation is reported.
        ASSERT_TRUE(WaitFor([] { return PlaybackPrepared(); }));
        if (stopMeanwhile) {
            EXPECT_EQ(player.Player(), nullptr);
            EXPECT_FALSE(player.IsPlaying());
            EXPECT_TRUE(WaitFor([] { return CdDiscHandle::OpenCount() == 0; }));
            continue;
        }
        ASSERT_NE(player.Player(), nullptr);
        ASSERT_NE(player.Stream(), nullptr);
        // The disc's last track alone.
        EXPECT_EQ(player.Stream()->size(), CdAudioStream::HeaderBytes + image_.Tracks[2].size());
        ASSERT_TRUE(WaitFor([&] { return !finished.isEmpty(); }, 20000));
        EXPECT_EQ(finished, QList<bool>{false});
    }
}

TEST_F(CdTest, TracksThatCannotBePlayedSayWhyAndHoldNothing)
{
    QFile data(dir_.path() + QStringLiteral("/data.cue"));
    ASSERT_TRUE(data.open(QIODevice::WriteOnly));
    data.write("FILE \"data.bin\" BINARY\n  TRACK 01 MODE1/2352\n    INDEX 01 00:00:00\n");
    data.close();
    QFile dataBin(dir_.path() + QStringLiteral("/data.bin"));
    ASSERT_TRUE(dataBin.open(QIODevice::WriteOnly));
    dataBin.write(QByteArray(2352 * 10, '\0'));
    dataBin.close();
    const QString cue = image_.CuePath;
    const QString missingBin = WriteCdImage(dir_.path(), {440}, 5, QStringLiteral("gone")).CuePath;
    QFile::remove(dir_.path() + QStringLiteral("/gone.bin"));
    const QString truncated =
        WriteCdImage(dir_.path(), {440, 550}, 5, QStringLiteral("short")).CuePath;
    QFile::resize(dir_.path() + QStringLiteral("/short.bin"), 2352 * 3);

    // A drive is there, but not the one named.
    SetCdDriveStandIns({cue});
    const struct
    {
        QString path;
        QString why;
    } cases[] = {
        {QStringLiteral("cdda://") + cue + QStringLiteral("/Track.cda"),
         QStringLiteral("it names no track of a CD")},
        {QStringLiteral("cdda://") + cue + QStringLiteral("/Track00.cda"),
         QStringLiteral("it names no track of a CD")},
        {QStringLiteral("cdda://") + cue + QStringLiteral("/Track100.cda"),
         QStringLiteral("it names no track of a CD")},
        {QStringLiteral("cdda://") + cue, QStringLiteral("it names no track of a CD")},
        {CdTrackPath(image_.BinPath, 1), QStringLiteral("it names no CD drive or disc image")},
        {CdTrackPath(QStringLiteral("/dev/null"), 1),
         QStringLiteral("it names no CD drive or disc image")},
        {CdTrackPath(cue, 4), QStringLiteral("the disc has no audio track 4")},
        {CdTrackPath(data.fileName(), 1), QStringLiteral("the disc holds no audio tracks")},
        {CdTrackPath(missingBin, 1), QStringLiteral("the disc image cannot be read")},
        {CdTrackPath(truncated, 1), QStringLiteral("the disc cannot be read")},
        {dir_.path() + QStringLiteral("/Song.cda"),
         QStringLiteral("its name gives no track of a CD")},
    };
    CdPlayer player;
    for (const auto& c : cases) {
        EXPECT_EQ(player.Play(c.path).toStdString(), c.why.toStdString()) << qPrintable(c.path);
        EXPECT_FALSE(player.IsPlaying());
        EXPECT_EQ(CdDiscHandle::OpenCount(), 0) << qPrintable(c.path);
    }
    // A drive without a disc.
    SetCdDriveStandIns({QStringLiteral("/nonexistent/drive")});
    EXPECT_EQ(player.Play(dir_.path() + QStringLiteral("/Track02.cda")).toStdString(),
              "there is no audio CD in a drive");
    // No drive at all (where this machine has none).
    SetCdDriveStandIns({});
    if (CdDriveList().isEmpty()) {
        EXPECT_EQ(player.Play(CdTrackPath(QStringLiteral("/dev/sr0"), 1)).toStdString(),
                  "there is no CD drive");
        EXPECT_EQ(player.Play(dir_.path() + QStringLiteral("/Track02.cda")).toStdString(),
                  "there is no CD drive");
    }
}

TEST_F(CdTest, ACdaFilePlaysItsTrackFromTheFirstDriveWithAnAudioDisc)
{
    QFile data(dir_.path() + QStringLiteral("/blank.cue"));
    ASSERT_TRUE(data.open(QIODevice::WriteOnly));
    data.write("FILE \"nothing.bin\" BINARY\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n");
    data.close();
    SetCdDriveStandIns({data.fileName(), image_.CuePath});
    CdPlayer player;
    EXPECT_EQ(player.Play(dir_.path() + QStringLiteral("/Track03.cda")), QString());
    ASSERT_NE(player.Stream(), nullptr);
    EXPECT_EQ(player.Stream()->size(), CdAudioStream::HeaderBytes + image_.Tracks[2].size());
    player.Stop();
}

TEST_F(CdTest, ADiscThatCannotBeReadEndsTheStream)
{
    // A disc that went away: the handle holds nothing to read from.
    auto gone = std::make_unique<CdDiscHandle>(dir_.path() + QStringLiteral("/gone.cue"), true);
    ASSERT_EQ(gone->Get(), nullptr);
    CdAudioStream stream(std::move(gone), 0, 3 * kSectors);
    int failed = 0;
    QObject::connect(&stream, &CdAudioStream::Failed, [&] { ++failed; });
    ASSERT_TRUE(stream.seek(CdAudioStream::HeaderBytes));
    char data[100];
    EXPECT_EQ(stream.read(data, sizeof data), -1);
    EXPECT_TRUE(WaitFor([&] { return failed == 1; }));
    EXPECT_TRUE(stream.HasFailed());
}

} // namespace
