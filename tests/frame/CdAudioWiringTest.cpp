// Audio CD tracks as the main window composes them: the CD place of the
// Find tab, routing, the music player's buttons and StopCD, with a
// generated disc image standing in for a drive (fakes/CdImage.h).

#include <QLabel>
#include <QMediaPlayer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "MainWindowStart.h"
#include "components/cd/CdAudioStream.h"
#include "components/cd/CdDisc.h"
#include "components/cd/CdDiscHandle.h"
#include "components/cd/CdPlayer.h"
#include "components/files/ShellFileList.h"
#include "components/files/ShellTree.h"
#include "components/media/MediaPlayer.h"
#include "components/window/TabStrip.h"
#include "fakes/CdImage.h"
#include "fakes/ScriptedMessages.h"
#include "finding/FindingPart.h"
#include "frame/CommandDispatcher.h"
#include "frame/MainTabs.h"
#include "frame/Skarnel1.h"
#include "media/CdAudio.h"
#include "media/MediaPart.h"
#include "shared/CdTrackPaths.h"
#include "shared/SharedState.h"
#include "support/EventLoopHelpers.h"
#include "support/MediaFiles.h"

namespace {

constexpr int kSectors = 150; // two seconds a track

class CdAudioWiringTest : public MainWindowTest
{
protected:
    void BeforeWindow() override
    {
        image = WriteCdImage(dataDir.path(), {440, 660, 880}, kSectors);
        SetCdDriveStandIns({image.CuePath});
    }
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(MainWindowTest::SetUp());
        ActivateWindow();
        window->show();
        messages.Clear(); // the first start's notes
    }
    void TearDown() override
    {
        window.reset();
        SetCdDriveStandIns({});
        EXPECT_TRUE(WaitFor([] { return CdDiscHandle::OpenCount() == 0; }));
        MainWindowTest::TearDown();
    }

    CdPlayer& Cd() { return window->Media().OwnCd()->Player(); }
    ShellFileList& List() { return *window->Finding().PTxShList1; }

    // Opens the CD place as the tree would, and waits for its tracks.
    void OpenCdPlace()
    {
        ASSERT_TRUE(window->Finding().ChangeListFolder(CdPlacePath(image.CuePath)));
        ASSERT_TRUE(WaitFor([&] { return List().ItemCount() == 3; }));
    }

    // The PCM the stream serves from its start, read without moving the
    // player's place in it.
    QByteArray StreamStart(int bytes)
    {
        CdAudioStream* stream = Cd().Stream();
        const qint64 at = stream->pos();
        stream->seek(CdAudioStream::HeaderBytes);
        const QByteArray data = stream->read(bytes);
        stream->seek(at);
        return data;
    }

    CdImage image;
};

TEST_F(CdAudioWiringTest, TheCdPlaceListsTheTracksAndADoubleClickPlaysOneToTheEnd)
{
    ShellTree& tree = *window->Finding().PTxShTree1;
    int place = -1;
    for (int i = 0; i < tree.NodeCount(); ++i) {
        if (tree.Node(i)->Name == QStringLiteral("Audio CD (disc.cue)"))
            place = i;
    }
    ASSERT_GE(place, 0);
    OpenCdPlace();
    EXPECT_EQ(tree.SelectedNodeIndex(), place);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(List().ItemPath(i), CdTrackPath(image.CuePath, i + 1));

    State().Options.AutoPlayMusic = true;
    ASSERT_TRUE(List().SetCurrentItem(2));
    window->Finding().OpenListItem();

    ASSERT_TRUE(Cd().IsPlaying());
    EXPECT_TRUE(window->Media().CD().CDPlaying());
    // The third track, on to the end of the disc: nothing but track 3.
    EXPECT_EQ(Cd().Stream()->size(), CdAudioStream::HeaderBytes + image.Tracks[2].size());
    EXPECT_TRUE(StreamStart(2352 * 3) == image.Tracks[2].left(2352 * 3));
    // The music player names the track, opens nothing and shows no failure.
    MediaPlayer* music = window->Media().MediaPlayer2();
    EXPECT_EQ(music->MediaFileName(), CdTrackPath(image.CuePath, 3));
    EXPECT_EQ(music->PlayState(), MediaPlayer::Closed);
    EXPECT_TRUE(music->FailureText().isEmpty());
    EXPECT_EQ(window->TabStrip1->SelectedIndex(), MusicTab);
    EXPECT_TRUE(messages.Texts().isEmpty());
    EXPECT_TRUE(WaitFor([&] { return !Cd().IsPlaying(); }, 20000));
}

TEST_F(CdAudioWiringTest, ATrackFromTheHistoryPlaysItsOwnTrack)
{
    OpenCdPlace();
    ASSERT_TRUE(List().SetCurrentItem(0));
    window->Services.Frame.DisplayFile(CdTrackPath(image.CuePath, 2));
    ASSERT_TRUE(Cd().IsPlaying());
    EXPECT_EQ(Cd().Stream()->size(),
              CdAudioStream::HeaderBytes + image.Tracks[1].size() + image.Tracks[2].size());
    EXPECT_TRUE(StreamStart(2352) == image.Tracks[1].left(2352));
}

// The Music tab names the track while the CD plays; once the disc has run
// out nothing plays, and the name goes as at the end of a music file.
TEST_F(CdAudioWiringTest, TheTracksNameGoesWhenTheDiscHasRunOut)
{
    State().Options.AutoPlayMusic = true;
    const QString track = CdTrackPath(image.CuePath, 2);
    window->Services.Frame.DisplayFile(track);
    ASSERT_TRUE(Cd().IsPlaying());
    QLabel* label = window->Media().MusicLabel1;
    EXPECT_EQ(window->TabStrip1->SelectedIndex(), MusicTab);
    EXPECT_TRUE(label->isVisible());
    EXPECT_EQ(label->text(), track);

    // Tracks 2 and 3, then the end of the disc.
    ASSERT_TRUE(WaitFor([&] { return !Cd().IsPlaying(); }, 30000));
    EXPECT_TRUE(WaitFor([&] { return !label->isVisible(); })) << label->text().toStdString();
}

TEST_F(CdAudioWiringTest, StopCdPauseAndTheNextMusicFileStopTheCd)
{
    auto playTrack = [&] {
        window->Services.Frame.DisplayFile(CdTrackPath(image.CuePath, 1));
        ASSERT_TRUE(Cd().IsPlaying());
        ASSERT_EQ(CdDiscHandle::OpenCount(), 1);
    };
    auto expectStopped = [&](const char* what) {
        EXPECT_FALSE(Cd().IsPlaying()) << what;
        EXPECT_FALSE(window->Media().CD().CDPlaying()) << what;
        EXPECT_TRUE(WaitFor([] { return CdDiscHandle::OpenCount() == 0; })) << what;
    };

    // Idle: harmless, and no CD player is made for it.
    window->Services.Media.StopCD();
    EXPECT_FALSE(window->Media().CdPlayerMade());
    expectStopped("idle");

    playTrack();
    window->Services.Media.StopCD();
    expectStopped("StopCD");

    playTrack();
    window->Dispatcher().ToolBarComp1_ToolClick(QStringLiteral("ID_Pause"));
    expectStopped("pause");

    playTrack();
    ASSERT_TRUE(WriteBytes(dataDir.path() + QStringLiteral("/next.wav"), ToneWav(500)));
    window->Services.Frame.DisplayFile(dataDir.path() + QStringLiteral("/next.wav"));
    expectStopped("next music file");

    playTrack();
    window->close();
    expectStopped("closing the window");
}

TEST_F(CdAudioWiringTest, WithoutADriveATrackGivesOnlyTheMessage)
{
    SetCdDriveStandIns({});
    if (!CdDriveList().isEmpty())
        GTEST_SKIP() << "this machine has a CD drive";
    window->Services.Frame.DisplayFile(QStringLiteral("cdda:///dev/sr0/Track01.cda"));
    EXPECT_EQ(messages.Texts(),
              QStringList{QStringLiteral("Track01.cda cannot be played: there is no CD drive.")});
    EXPECT_FALSE(Cd().IsPlaying());
    EXPECT_EQ(CdDiscHandle::OpenCount(), 0);
    EXPECT_EQ(window->Media().MediaPlayer2()->PlayState(), MediaPlayer::Closed);
    EXPECT_TRUE(window->Media().MediaPlayer2()->FailureText().isEmpty());
}

} // namespace
