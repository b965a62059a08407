// The players as the main window composes them: routing, the tab, the
// toolbar's player tools and the panels, on the real media back end.

#include <QCoreApplication>
#include <QDir>
#include <QFrame>
#include <QLabel>
#include <QMediaPlayer>
#include <QScreen>
#include <QTemporaryDir>
#include <QToolButton>
#include <gtest/gtest.h>

#include "MainWindowStart.h"
#include "components/media/MediaPlayer.h"
#include "components/window/TabStrip.h"
#include "components/window/Toolbar.h"
#include "fakes/ScriptedMessages.h"
#include "frame/CommandDispatcher.h"
#include "frame/MainTabs.h"
#include "frame/Skarnel1.h"
#include "media/MediaPart.h"
#include "shared/FileTypes.h"
#include "shared/SharedState.h"
#include "support/EventLoopHelpers.h"
#include "support/MediaFiles.h"
#include "support/ThreadStacks.h"

namespace {

class MediaWiringTest : public MainWindowTest
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(MainWindowTest::SetUp());
        window->show();
    }
    QString File(const QString& name) const { return QDir(dataDir.path()).filePath(name); }
};

TEST_F(MediaWiringTest, RoutedSoundPlaysOnTheMusicTabAndTheToolbarDrivesIt)
{
    ASSERT_TRUE(WriteBytes(File("long.wav"), ToneWav(5000)));
    State().Options.AutoPlayMusic = true;
    window->Services.Frame.DisplayFile(File("long.wav"));

    MediaPlayer* music = window->Media().MediaPlayer2();
    EXPECT_EQ(window->TabStrip1->SelectedIndex(), MusicTab);
    EXPECT_EQ(music->MediaFileName(), File("long.wav"));
    EXPECT_EQ(State().ActivePlayerIndex, QStringLiteral("1"));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Lumivex 2.0 - ") + File("long.wav"));
    ASSERT_TRUE(WaitFor([&] { return music->PlayState() == MediaPlayer::Playing; }, 20000));

    window->Dispatcher().ToolBarComp1_ToolClick(QStringLiteral("ID_Pause"));
    EXPECT_EQ(music->PlayState(), MediaPlayer::Paused);
    window->Dispatcher().ToolBarComp1_ToolClick(QStringLiteral("ID_StopVideo"));
    EXPECT_EQ(music->PlayState(), MediaPlayer::Stopped);
    // The player's name shows while it plays.
    EXPECT_EQ(window->Media().MusicLabel1->text(), File("long.wav"));
}

TEST_F(MediaWiringTest, RoutedVideoGoesToTheVideosTabAndShrinksTheList)
{
    State().Options.AutoPlayVideo = true;
    ASSERT_FALSE(State().VideoListMinimized);
    window->Services.Frame.DisplayFile(File("missing.avi"));
    EXPECT_EQ(window->TabStrip1->SelectedIndex(), VideosTab);
    MediaPlayer* video = window->Media().MediaPlayer1();
    EXPECT_EQ(video->MediaFileName(), File("missing.avi"));
    EXPECT_EQ(video->PlayState(), MediaPlayer::Closed);
    EXPECT_TRUE(State().VideoListMinimized);
    EXPECT_EQ(window->ToolBarComp1->Caption(QStringLiteral("ID_ListToggle")),
              QStringLiteral("Use Play List"));

    // The toolbar's list tool brings the list back (its click sets state 0).
    window->Dispatcher().SetToolStateAndRun(QStringLiteral("ID_ListToggle"), 0);
    EXPECT_FALSE(State().VideoListMinimized);
    EXPECT_FALSE(State().PlayListOff);
    EXPECT_EQ(window->ToolBarComp1->Caption(QStringLiteral("ID_ListToggle")),
              QStringLiteral("Use File"));
    EXPECT_GT(window->Media().Frame3[0]->width(), 100);
}

// A routed video larger than the Videos page: the window grows for it as far
// as the screen's free area lets it, and the player shows whole inside the
// page, scaled down where the page still cannot hold it, clear of the shrunk
// list panel by the page's right edge.
TEST_F(MediaWiringTest, RoutedLargeVideoGrowsTheWindowAndShowsWhole)
{
    window->resize(784, 602);
    ASSERT_TRUE(WaitFor([&] { return window->size() == QSize(784, 602); }));
    State().Options.AutoPlayVideo = true;
    const QSize before = window->size();
    window->Services.Frame.DisplayFile(QStringLiteral(LUMIVEX_MEDIA_CLIPS "/wide.avi"));
    MediaPlayer* video = window->Media().MediaPlayer1();
    ASSERT_TRUE(WaitFor([&] { return video->PlayState() == MediaPlayer::Playing; }, 20000))
        << video->FailureText().toStdString();
    QWidget* page = window->Media().VideoPage();
    const QSize room = window->screen()->availableSize();
    // Wider, up to the screen's free area; never lower.
    EXPECT_TRUE(WaitFor([&] { return window->width() > before.width(); }))
        << window->width() << "x" << window->height();
    EXPECT_LE(window->width(), qMax(room.width(), before.width()));
    EXPECT_GE(window->height(), qMin(room.height(), before.height()));
    EXPECT_TRUE(WaitFor([&] { return page->rect().contains(video->geometry()); }))
        << "player " << video->geometry().right() << "," << video->geometry().bottom() << " page "
        << page->width() << "x" << page->height();
    EXPECT_TRUE(video->isVisible());
    const QWidget* panel = window->Media().Frame3[0];
    EXPECT_TRUE(page->rect().contains(panel->geometry()));
    EXPECT_FALSE(video->geometry().intersects(panel->geometry()))
        << "player to " << video->geometry().right() << ", list panel from " << panel->x();
    // The picture shown is the clip's, in its one colour (#3060a0).
    auto* area = video->findChild<QWidget*>(QStringLiteral("PictureArea"));
    QWidget* output = area ? area->findChild<QWidget*>() : nullptr;
    ASSERT_TRUE(output);
    QColor centre;
    EXPECT_TRUE(WaitFor([&] {
        const QImage shown = output->grab().toImage();
        centre = shown.pixelColor(shown.rect().center());
        return std::abs(centre.red() - 0x30) <= 12 && std::abs(centre.green() - 0x60) <= 12 &&
               std::abs(centre.blue() - 0xa0) <= 12;
    })) << centre.name().toStdString();
}

QRect InPage(const QWidget* widget, const QWidget* page)
{
    return {widget->mapTo(page, QPoint(0, 0)), widget->size()};
}

// A routed video wider than the screen, then its play list brought back
// with the list's button: the list panel, its button and the player's name
// and time line stand inside the page, the picture shrunk to leave the panel
// room; and so they stay after Stop, another tab and a smaller window.
TEST_F(MediaWiringTest, TheListOfALargeVideoShowsInsideThePage)
{
    State().Options.AutoPlayVideo = true;
    window->Services.Frame.DisplayFile(QStringLiteral(LUMIVEX_MEDIA_CLIPS "/wide-minute.avi"));
    MediaPlayer* video = window->Media().MediaPlayer1();
    // The first play prepares the media back end: long on a loaded machine.
    ASSERT_TRUE(WaitFor([&] { return video->PlayState() == MediaPlayer::Playing; }, 120000))
        << video->FailureText().toStdString();
    ASSERT_TRUE(State().VideoListMinimized);
    QWidget* page = window->Media().VideoPage();
    const QWidget* panel = window->Media().Frame3[0];
    QToolButton* button = window->Media().MinVideoBtn;
    auto* line = video->findChild<QLabel*>(QStringLiteral("DisplayPanel"));
    ASSERT_TRUE(line);
    button->click();
    ASSERT_FALSE(State().VideoListMinimized);
    // Play while it plays on shows the name and time line and changes no
    // state, so the panel stays enlarged.
    ASSERT_EQ(video->PlayState(), MediaPlayer::Playing);
    window->Dispatcher().ToolBarComp1_ToolClick(QStringLiteral("ID_PlayBtn"));
    ASSERT_FALSE(State().VideoListMinimized);

    std::string seen;
    const auto shownInside = [&] {
        const QRect picture = InPage(video, page);
        const QRect list = InPage(panel, page);
        seen = QStringLiteral("page %1x%2, player %3..%4 (%5 high), panel %6..%7, button at %8, "
                              "line %9..%10")
                   .arg(page->width())
                   .arg(page->height())
                   .arg(picture.left())
                   .arg(picture.right())
                   .arg(picture.height())
                   .arg(list.left())
                   .arg(list.right())
                   .arg(InPage(button, page).left())
                   .arg(InPage(line, page).left())
                   .arg(InPage(line, page).right())
                   .toStdString();
        return panel->isVisible() && button->isVisible() && line->isVisible() &&
               page->rect().contains(list) && page->rect().contains(InPage(button, page)) &&
               page->rect().contains(InPage(line, page)) && page->rect().contains(picture) &&
               !picture.intersects(list);
    };
    EXPECT_TRUE(WaitFor(shownInside)) << seen;

    window->Dispatcher().ToolBarComp1_ToolClick(QStringLiteral("ID_StopVideo"));
    ASSERT_TRUE(WaitFor([&] { return video->PlayState() == MediaPlayer::Stopped; }));
    EXPECT_TRUE(WaitFor(shownInside)) << "after Stop: " << seen;

    window->TabStrip1->Select(FindTab);
    window->TabStrip1->Select(VideosTab);
    EXPECT_TRUE(WaitFor(shownInside)) << "after the Find tab: " << seen;

    const QSize smaller = window->size() - QSize(120, 60);
    window->resize(smaller);
    ASSERT_TRUE(WaitFor([&] { return window->size() == smaller; }));
    EXPECT_TRUE(WaitFor(shownInside)) << "in a smaller window: " << seen;
}

// A clip of every sound and video type of the table, routed as the file
// list routes it: each plays on its own player to its end, with its length
// known, its sound decoded and its pictures shown where it has them.
TEST_F(MediaWiringTest, EverySoundAndVideoTypePlaysToItsEnd)
{
    struct Case
    {
        QString Ext;
        bool Pictures;
        bool Sound;
    };
    const QList<Case> cases = {
        {"WAV", false, true},  {"SND", false, true},  {"AU", false, true},  {"AIF", false, true},
        {"AIFC", false, true}, {"AIFF", false, true}, {"MID", false, true}, {"RMI", false, true},
        {"MP3", false, true},  {"AVI", true, true},   {"MPG", true, true},  {"MPEG", true, true},
        {"MOV", true, true},   {"ASF", true, true},   {"QT", true, true},   {"WMA", false, true},
        {"WMV", true, true},   {"MPE", true, true},   {"M1V", true, false}, {"MP2", false, true},
    };
    // Lists (M3U, ASX) play what they name and are tested as lists.
    QStringList tableTypes;
    for (int i = 0; i < static_cast<int>(FileTypeTable.size()); ++i) {
        const FileClass kind = FileClassOf(i);
        const QString ext = FileTypeTable.at(i);
        if ((kind == FileClass::Sound || kind == FileClass::Video) && ext != QLatin1String("M3U") &&
            ext != QLatin1String("ASX"))
            tableTypes.append(ext);
    }
    QStringList caseTypes;
    for (const Case& c : cases)
        caseTypes.append(c.Ext);
    ASSERT_EQ(caseTypes, tableTypes);

    State().Options.AutoPlayMusic = true;
    State().Options.AutoPlayVideo = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Ext.toStdString());
        const bool sound = FileClassOf(FindFileType(c.Ext)) == FileClass::Sound;
        MediaPlayer* player =
            sound ? window->Media().MediaPlayer2() : window->Media().MediaPlayer1();
        int ends = 0;
        QSize sizeWhenPlaying;
        bool soundWhenPlaying = false;
        const QMetaObject::Connection ended =
            QObject::connect(player, &MediaPlayer::EndOfStream, [&] { ++ends; });
        const QMetaObject::Connection changed =
            QObject::connect(player, &MediaPlayer::PlayStateChange, [&](int, int state) {
                if (state != MediaPlayer::Playing)
                    return;
                sizeWhenPlaying = player->NaturalSize();
                const auto* media = player->findChild<QMediaPlayer*>();
                soundWhenPlaying = media && media->hasAudio();
            });

        const QString clip = QStringLiteral(LUMIVEX_MEDIA_CLIPS "/types/clip.") + c.Ext.toLower();
        window->Services.Frame.DisplayFile(clip);
        EXPECT_EQ(window->TabStrip1->SelectedIndex(), sound ? MusicTab : VideosTab);
        EXPECT_EQ(player->MediaFileName(), clip);
        // The end of the clip, or the player closing on it, ends the wait.
        EXPECT_TRUE(
            WaitFor([&] { return ends > 0 || player->PlayState() == MediaPlayer::Closed; }, 60000));
        EXPECT_EQ(ends, 1) << player->FailureText().toStdString();
        EXPECT_GT(player->Duration(), 500);
        EXPECT_EQ(soundWhenPlaying, c.Sound);
        EXPECT_EQ(sizeWhenPlaying, c.Pictures ? QSize(176, 144) : QSize())
            << sizeWhenPlaying.width() << "x" << sizeWhenPlaying.height();
        QObject::disconnect(ended);
        QObject::disconnect(changed);
    }
}

TEST_F(MediaWiringTest, AListOfMissingFilesIsTriedOnceAndStops)
{
    MediaProcedures& media = window->Media().Procedures();
    media.Video.Lists.Names = {QStringLiteral("Gone")};
    media.Video.Lists.NamesIndex = 0;
    media.Video.Lists.Entries = {File("a.avi"), File("b.avi"), File("c.avi")};
    media.Video.CHKVIDEOPLAYLIST.Ticked = true;
    media.Video.CHKVIDEOLOOP.Ticked = true;
    media.PlayBtn_Click(0);
    // Each failure is reported through the event loop: wait for the last
    // entry's, then a while longer to see that nothing starts again.
    EXPECT_TRUE(WaitFor(
        [this] {
            return State().VideoListIndex == 2 &&
                   window->Media().MediaPlayer1()->PlayState() == MediaPlayer::Closed;
        },
        20000));
    WaitFor([] { return false; }, 300);
    EXPECT_EQ(State().VideoListIndex, 2);
    EXPECT_EQ(window->Media().MediaPlayer1()->MediaFileName(), File("c.avi"));
    EXPECT_EQ(window->Media().MediaPlayer1()->PlayState(), MediaPlayer::Closed);
}

// Music that cannot be played says why in the music player's own status
// display, in its strip on the Music tab, and the page stops naming the file
// as if it played; the next file that plays puts the page back. An AIFC
// sound of a compression no reader here knows says so, naming it, also
// where its odd last chunk ends the file without its pad byte.
TEST_F(MediaWiringTest, MusicThatCannotBePlayedShowsWhyOnTheMusicTab)
{
    ASSERT_TRUE(WriteBytes(File("notes.mp3"), "text\n"));
    ASSERT_TRUE(WriteBytes(File("ace.aifc"), CompressedAifc("ACE2", "ACE 2-to-1", 500)));
    ASSERT_TRUE(
        WriteBytes(File("unpadded.aifc"), UnpaddedCompressedAifc("ACE2", "ACE 2-to-1", 500)));
    ASSERT_TRUE(WriteBytes(File("tone.wav"), ToneWav(3000)));
    State().Options.AutoPlayMusic = true;
    MediaPlayer* music = window->Media().MediaPlayer2();
    auto* status = music->findChild<QLabel*>(QStringLiteral("StatusDisplay"));
    ASSERT_NE(status, nullptr);

    struct Case
    {
        const char* Name;
        QString Why; // the whole status text, where it is ours
    };
    const QList<Case> cases = {
        {"notes.mp3", {}},
        {"ace.aifc", QStringLiteral("Closed - ACE 2-to-1 compression cannot be played here.")},
        {"unpadded.aifc", QStringLiteral("Closed - ACE 2-to-1 compression cannot be played here.")},
        {"missing.mp3", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        window->Services.Frame.DisplayFile(File(QString::fromLatin1(c.Name)));
        ASSERT_TRUE(WaitFor([&] { return music->PlayState() == MediaPlayer::Closed; }, 20000))
            << "state " << music->PlayState() << ": " << status->text().toStdString() << "\n"
            << ThreadStacks(QCoreApplication::applicationPid());
        EXPECT_EQ(window->TabStrip1->SelectedIndex(), MusicTab);
        EXPECT_TRUE(status->isVisible());
        EXPECT_TRUE(status->text().startsWith(QStringLiteral("Closed - ")))
            << status->text().toStdString();
        if (!c.Why.isEmpty()) {
            EXPECT_EQ(status->text().toStdString(), c.Why.toStdString());
        }
        EXPECT_TRUE(window->Media().Frame4->isVisible());
        EXPECT_FALSE(window->Media().MusicLabel1->isVisible());
    }

    window->Services.Frame.DisplayFile(File("tone.wav"));
    ASSERT_TRUE(WaitFor([&] { return music->PlayState() == MediaPlayer::Playing; }, 20000));
    EXPECT_FALSE(status->isVisible());
    EXPECT_FALSE(window->Media().Frame4->isVisible());
    EXPECT_TRUE(window->Media().MusicLabel1->isVisible());
    EXPECT_EQ(window->Media().MusicLabel1->text(), File("tone.wav"));

    // The Status tool shows the status display on the Music tab too.
    window->Dispatcher().SetToolStateAndRun(QStringLiteral("ID_Status"), 1);
    EXPECT_TRUE(status->isVisible());
    EXPECT_TRUE(status->text().startsWith(QStringLiteral("Playing")));
    window->Dispatcher().SetToolStateAndRun(QStringLiteral("ID_Status"), 0);
    EXPECT_FALSE(status->isVisible());
}

TEST_F(MediaWiringTest, SoundToolShowsTheMusicStrip)
{
    QFrame* strip = window->Media().Frame4;
    EXPECT_FALSE(strip->isVisible());
    window->TabStrip1->Select(MusicTab);
    window->Dispatcher().SetToolStateAndRun(QStringLiteral("ID_Sound"), 1);
    EXPECT_TRUE(strip->isVisible());
    window->Dispatcher().SetToolStateAndRun(QStringLiteral("ID_Sound"), 0);
    EXPECT_FALSE(strip->isVisible());
}

} // namespace
