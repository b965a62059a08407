// The pages of the two players: widgets placed from the procedures' twips,
// button pictures from the program folder, the control panel's drop.

#include <QCoreApplication>
#include <QDir>
#include <QDropEvent>
#include <QFrame>
#include <QImage>
#include <QMimeData>
#include <QTemporaryDir>
#include <QToolButton>
#include <QVariant>
#include <gtest/gtest.h>

#include <QFile>
#include <QListWidget>

#include "components/media/MediaPlayer.h"
#include "fakes/ScriptedMessages.h"
#include "media/MediaPart.h"
#include "shared/DragTypes.h"
#include "shared/SharedState.h"
#include "shared/Twips.h"
#include "support/WidgetTestHelpers.h"

namespace {

// Gives each test a part with empty hooks and two pages of fixed size. The temporary folder starts
// empty, so a test decides itself which button pictures exist.
class MediaPartTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder_.isValid());
        part_ = std::make_unique<MediaPart>(MediaHooks{});
        part_->MusicPage()->resize(800, 500);
        part_->VideoPage()->resize(800, 500);
    }
    // The part is destroyed while the temporary folder still exists, as folder_ lasts until the
    // fixture itself goes.
    void TearDown() override { part_.reset(); }
    // Converts with the page's own resolution: a twip is 1/1440 inch, so at 96 dpi 420 twips are
    // 28 pixels.
    int Px(int twips) const { return TwipsToPixels(twips, part_->MusicPage()->logicalDpiX()); }
    // Plays a drag of the control panel by hand, an enter followed by a drop at the same point of
    // the page. sendEvent returns only after the handlers have run, so the data and both events
    // can live on the stack.
    void Drop(const QPoint& at)
    {
        QMimeData data;
        data.setData(kMusicPlayFrameMimeType, "MusicPlayFrame");
        QDragEnterEvent enter(at, Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(part_->MusicPage(), &enter);
        QDropEvent drop(at, Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(part_->MusicPage(), &drop);
    }

    QTemporaryDir folder_;
    std::unique_ptr<MediaPart> part_;
};

TEST_F(MediaPartTest, MissingButtonPictureLeavesTheButtonBare)
{
    part_->SetProgramFolder(folder_.path());
    EXPECT_TRUE(part_->MinVideoBtn->icon().isNull());
    // The tip is set whether or not the picture could be read.
    EXPECT_EQ(part_->MinVideoBtn->toolTip(), QStringLiteral("Minimize Video Play List on Screen"));

    // With the list panel enlarged, the button wants exit.BMP from the BMPS folder; once that file
    // is there, setting the same folder again gives the button its icon.
    ASSERT_TRUE(QDir(folder_.path()).mkdir(QStringLiteral("BMPS")));
    QImage picture(16, 16, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(
        picture.save(QDir(folder_.path()).filePath(QStringLiteral("BMPS/exit.BMP")), "BMP"));
    part_->SetProgramFolder(folder_.path());
    EXPECT_FALSE(part_->MinVideoBtn->icon().isNull());
    // Laid out again, the button keeps the picture it has read.
    const qint64 shown = part_->MinVideoBtn->icon().cacheKey();
    part_->SetProgramFolder(folder_.path());
    // An icon read afresh would have a new cache key, so equal keys show that the picture was not
    // loaded a second time.
    EXPECT_EQ(part_->MinVideoBtn->icon().cacheKey(), shown);
    // Shrunk, the list panel's button wants Trisize.bmp, which is missing.
    part_->Procedures().MinVideoBtn_Click();
    // The picture read before must not stay: it belongs to the enlarged panel, and the button now
    // stands for the shrunk one.
    EXPECT_TRUE(part_->MinVideoBtn->icon().isNull());
    EXPECT_EQ(part_->Frame3[0]->width(), Px(420));
}

TEST_F(MediaPartTest, ControlPanelDropsOnlyOnTheFreePage)
{
    part_->MusicPage()->show();
    const QPoint before = part_->Frame2->pos();
    // On the list panel: it stays.
    Drop(part_->Frame3[1]->geometry().center());
    EXPECT_EQ(part_->Frame2->pos(), before);
    // On the free page: its corner goes to the drop point.
    const QPoint free(Px(200), Px(5300) - 5);
    // Makes sure the point really is free; with a child widget under it the drop would repeat the
    // case above.
    ASSERT_EQ(part_->MusicPage()->childAt(free), nullptr);
    Drop(free);
    // The drop point goes from pixels to twips and back, so rounding may move it by a pixel.
    EXPECT_NEAR(part_->Frame2->x(), free.x(), 1);
    EXPECT_NEAR(part_->Frame2->y(), free.y(), 1);
}

} // namespace

namespace {

// The play-list controls as the part wires them: the buttons, a favourite
// dropped on a list's viewport, the double-click.
class PlayListControlsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(program_.isValid());
        // The part looks for its play lists below this folder, so the path is set and both list
        // folders are made before a test loads any names.
        State().ProgramFolder = program_.path();
        QDir(program_.path()).mkpath("VideoPlayList");
        QDir(program_.path()).mkpath("MusicPlayList");
        part_ = std::make_unique<MediaPart>(MediaHooks{});
        part_->VideoPage()->resize(800, 500);
    }
    void TearDown() override { part_.reset(); }
    // Returns whether the target took the data. A refused enter ends the attempt, as Qt sends no
    // drop to a widget that refused the drag.
    bool DropOn(QWidget* target, QMimeData* data)
    {
        const QPoint at(5, 5);
        QDragEnterEvent enter(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &enter);
        if (!enter.isAccepted())
            return false;
        QDropEvent drop(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &drop);
        return drop.isAccepted();
    }

    QTemporaryDir program_;
    std::unique_ptr<MediaPart> part_;
};

TEST_F(PlayListControlsTest, AddingNeedsAnOpenListAndFavouritesDropOnEitherList)
{
    // Index 0 of ListButtons is the video side and 1 the music side. List4[0] holds the names of
    // the video lists, List4[1] the entries of the open one.
    const PlayListButtons& video = part_->ListButtons[0];
    EXPECT_EQ(video.AddListBtn->objectName(), "AddVideoListBtn");
    EXPECT_EQ(part_->ListButtons[1].OpenBtn->toolTip(),
              "Find and Add Music or Wave File to the Play List");
    EXPECT_FALSE(video.AddToListBtn->isEnabled());
    EXPECT_FALSE(video.OpenBtn->isEnabled());

    // Favourites are taken only while the chooser is open. Setting this first leaves the missing
    // list as the one reason for the refusal below.
    State().FavoriteChooserOpen = true;
    std::unique_ptr<QMimeData> clip(MakeFavoriteEntryDrag("/v/clip.avi"));
    EXPECT_FALSE(DropOn(part_->List4[1]->viewport(), clip.get())); // no list open

    // An empty file is a valid list without entries, and its name without the extension is the
    // name of the list.
    QFile list(QDir(program_.path()).filePath("VideoPlayList/Clips.PLST"));
    ASSERT_TRUE(list.open(QIODevice::WriteOnly));
    list.close();
    MediaServices services;
    // ProvideServices fills the slots through which the program calls the part. Loading the names
    // then finds the one file, selects it as row 0 and so enables adding.
    part_->ProvideServices(services);
    services.LoadVideoPlayListNames();
    EXPECT_TRUE(video.AddToListBtn->isEnabled());
    ASSERT_EQ(part_->List4[0]->count(), 1);
    EXPECT_EQ(part_->List4[0]->currentRow(), 0);

    // Only one of these two is a video: /p/a.jpg is passed over, so /v/b.mpg lands in row 1 behind
    // the clip and the count is 2.
    std::unique_ptr<QMimeData> whole(MakeFavoriteListDrag({"/p/a.jpg", "/v/b.mpg"}));
    EXPECT_TRUE(DropOn(part_->List4[1]->viewport(), clip.get()));
    // Dropped on the names, the files still go into the entries of the open list.
    EXPECT_TRUE(DropOn(part_->List4[0]->viewport(), whole.get()));
    ASSERT_EQ(part_->List4[1]->count(), 2);
    EXPECT_EQ(part_->List4[1]->item(1)->text(), "/v/b.mpg");

    // The list is still open, so the closed chooser alone accounts for this refusal.
    State().FavoriteChooserOpen = false;
    EXPECT_FALSE(DropOn(part_->List4[1]->viewport(), clip.get()));

    services.SaveModifiedPlayLists();
    EXPECT_TRUE(list.open(QIODevice::ReadOnly));
    // Each path ends with CR LF, the last one too. The file is opened without text mode, so the
    // line ends arrive here unchanged on any platform.
    EXPECT_EQ(list.readAll(), "/v/clip.avi\r\n/v/b.mpg\r\n");
}

TEST_F(PlayListControlsTest, AListNamedInMarkupShowsItsNameAsWrittenInTheTip)
{
    QFile list(QDir(program_.path()).filePath("VideoPlayList/<b>Mix.PLST"));
    ASSERT_TRUE(list.open(QIODevice::WriteOnly));
    list.write("/v/<i>clip</i>.avi\r\n");
    list.close();
    MediaServices services;
    part_->ProvideServices(services);
    services.LoadVideoPlayListNames();
    ASSERT_EQ(part_->List4[0]->count(), 1);
    // Qt shows a tool tip that looks like markup as rich text, which would swallow the tag and
    // leave only a bold word. The comparison is with the text the user sees, so the tag must still
    // be in it.
    EXPECT_EQ(ShownToolTipText(part_->List4[0]->toolTip()), QStringLiteral("<b>Mix"));
}

} // namespace

namespace {

// A part whose toolbar has the sound tool down, as the procedures read it.
std::unique_ptr<MediaPart> PartWithSoundToolDown()
{
    MediaHooks hooks;
    hooks.ToolState = [](const QString& id) { return id == QStringLiteral("ID_Sound") ? 1 : 0; };
    return std::make_unique<MediaPart>(std::move(hooks));
}

} // namespace

// What is set on a player before it is made reaches it when it is made, in
// the order it was set: the player ends as one made from the start would.
// Until then the part answers for a closed player with no file, and the
// player buttons make none.
TEST(MediaPartPlayersTest, SettingsPutBeforeThePlayerIsMadeReachIt)
{
    ScriptedMessages messages;
    // Both parts go through this same sequence, so a difference at the end can only come from when
    // their players were made.
    const auto putSettings = [](MediaPart& part) {
        MediaProcedures& procedures = part.Procedures();
        procedures.PresetPlayers();
        procedures.ShowSoundControls();
        procedures.ToggleStatusBar(0);
        for (int index : {0, 1}) {
            procedures.PlayBtn_Click(index);
            procedures.PauseBtn_Click(index);
            procedures.StopBtn_Click(index);
        }
    };
    // Collects the player's properties into one list, so that two players are compared in a single
    // check. The play state and file name are included to show that the button clicks left both
    // players alike.
    const auto settings = [](MediaPlayer* player) {
        return QList<QVariant>{player->AutoStart(),          player->ShowControlBar(),
                               player->ShowVolumeControls(), player->ShowPositionTracker(),
                               player->ShowStatusBar(),      player->ShowDisplayPanel(),
                               player->PlayState(),          player->MediaFileName()};
    };

    std::unique_ptr<MediaPart> early = PartWithSoundToolDown();
    // Asking for a player makes it if there is none yet. Calling both accessors before putSettings
    // is what makes this the part whose players exist from the start.
    MediaPlayer* earlyVideo = early->MediaPlayer1();
    MediaPlayer* earlyMusic = early->MediaPlayer2();
    putSettings(*early);

    std::unique_ptr<MediaPart> late = PartWithSoundToolDown();
    putSettings(*late);
    // These three only ask and make nothing. They have to come before MediaPlayer1() and
    // MediaPlayer2() are called on this part, as those calls make the players.
    EXPECT_FALSE(late->VideoPlayerMade());
    EXPECT_FALSE(late->MusicPlayerMade());
    EXPECT_FALSE(late->CdPlayerMade());

    // Shows that the sequence changed something; otherwise the comparisons below could hold
    // between players left at their defaults.
    EXPECT_TRUE(earlyVideo->AutoStart());
    EXPECT_TRUE(earlyVideo->ShowVolumeControls());
    EXPECT_EQ(settings(late->MediaPlayer1()), settings(earlyVideo));
    EXPECT_EQ(settings(late->MediaPlayer2()), settings(earlyMusic));
}

// A page that shows makes its player, placed on it as the page lays out;
// a file put makes the player it goes to.
TEST(MediaPartPlayersTest, ShowingAPageOrPuttingAFileMakesThePlayer)
{
    ScriptedMessages messages;
    {
        std::unique_ptr<MediaPart> part = PartWithSoundToolDown();
        // With the sound tool down this shows the strip Frame4, which holds the music player; in a
        // hidden strip the player would not be visible.
        part->Procedures().ShowSoundControls();
        part->MusicPage()->resize(800, 500);
        part->MusicPage()->show();
        // Asked before MediaPlayer2() is called, since that call would make the player itself and
        // hide a page that failed to.
        ASSERT_TRUE(part->MusicPlayerMade());
        EXPECT_FALSE(part->VideoPlayerMade());
        EXPECT_TRUE(part->MediaPlayer2()->isVisible());
        EXPECT_EQ(part->MediaPlayer2()->parentWidget(), part->Frame4);
        part->VideoPage()->resize(800, 500);
        part->VideoPage()->show();
        ASSERT_TRUE(part->VideoPlayerMade());
        // The video player sits directly on its page, unlike the music player, whose parent is the
        // strip.
        EXPECT_EQ(part->MediaPlayer1()->parentWidget(), part->VideoPage());
        EXPECT_TRUE(part->MediaPlayer1()->isVisible());
        EXPECT_FALSE(part->MediaPlayer1()->geometry().isEmpty());
    }
    {
        MediaPart part{MediaHooks{}};
        // Without auto-play the route only puts the file into the player and neither plays it nor
        // changes the tab, so the empty hooks suffice and the path need not exist.
        State().Options.AutoPlayVideo = false;
        part.Procedures().LoadMediaFile(QStringLiteral("/nowhere/clip.avi"));
        ASSERT_TRUE(part.VideoPlayerMade());
        EXPECT_EQ(part.MediaPlayer1()->MediaFileName(), QStringLiteral("/nowhere/clip.avi"));
        // The route makes just the player the file goes to: an .avi leaves the music player
        // unmade.
        EXPECT_FALSE(part.MusicPlayerMade());
    }
}
