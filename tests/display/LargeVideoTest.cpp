// A video larger than the Videos page, played in the composed main window
// on a real display, where the picture output is a window of its own that
// covers whatever lies under it.

#include <QFileInfo>
#include <QFrame>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QToolButton>
#include <QWindow>
#include <gtest/gtest.h>

#include "DisplayFiles.h"
#include "NullSoundServer.h"
#include "Watchdog.h"
#include "components/media/MediaPlayer.h"
#include "fakes/ScriptedMessages.h"
#include "frame/MainTabs.h"
#include "frame/Skarnel1.h"
#include "media/MediaPart.h"
#include "shared/SharedState.h"
#include "support/EventLoopHelpers.h"

namespace {

// Ten seconds of a 1280 by 720 test picture, as a camera's file would be.
bool WriteLargeVideo(const QString& path)
{
    const QString gst = QStandardPaths::findExecutable(QStringLiteral("gst-launch-1.0"));
    if (gst.isEmpty())
        return false;
    QProcess make;
    make.start(gst, {QStringLiteral("-q"), QStringLiteral("videotestsrc"),
                     QStringLiteral("num-buffers=100"), QStringLiteral("pattern=smpte"),
                     QStringLiteral("!"),
                     QStringLiteral("video/x-raw,width=1280,height=720,framerate=10/1"),
                     QStringLiteral("!"), QStringLiteral("jpegenc"), QStringLiteral("quality=20"),
                     QStringLiteral("!"), QStringLiteral("avimux"), QStringLiteral("!"),
                     QStringLiteral("filesink"), QStringLiteral("location=") + path});
    return make.waitForFinished(60000) && make.exitStatus() == QProcess::NormalExit &&
           make.exitCode() == 0 && QFileInfo(path).size() > 0;
}

QRect InPage(const QWidget* widget, const QWidget* page)
{
    return {widget->mapTo(page, QPoint(0, 0)), widget->size()};
}

// A routed 1280 by 720 video grows the window to show it whole, as far as
// the screen lets it, and scaled down only where the screen stops the
// growth; the shrunk play-list panel with its button stands whole, inside
// the page, right of the picture, not under it.
TEST(LargeVideoTest, ALargeVideoGrowsTheWindowAndLeavesTheListButtonVisible)
{
    NullSoundServer sound;
    sound.Start();
    Watchdog watchdog{std::chrono::seconds(30)};
    QTemporaryDir programDir, dataDir, filesDir;
    ASSERT_TRUE(programDir.isValid() && dataDir.isValid() && filesDir.isValid());
    const QString clip = filesDir.filePath(QStringLiteral("large.avi"));
    watchdog.Step(QStringLiteral("making the video"));
    ASSERT_TRUE(WriteLargeVideo(clip)) << "gst-launch-1.0 made no video";
    ASSERT_TRUE(MakeProgramFolderForPlayback(programDir.path()));

    ResetSharedState();
    ScriptedMessages messages;
    Skarnel1 window(QStringList{}, ProgramPlaces{programDir.path(), dataDir.path()});
    window.Form_Load();
    State().Options.ShowTipsAtStartup = false;
    State().Options.AutoPlayVideo = true;
    window.show();
    ASSERT_TRUE(WaitFor(
        [&] { return window.windowHandle() != nullptr && window.windowHandle()->isExposed(); }));
    window.Form_Activate();
    const QSize before = window.size();
    const QSize screen = window.screen()->availableSize();
    ASSERT_LT(before.width(), screen.width()) << "no room to grow";

    watchdog.Step(QStringLiteral("playing the video"));
    window.Services.Frame.DisplayFile(clip);
    MediaPlayer* video = window.Media().MediaPlayer1();
    ASSERT_TRUE(WaitFor([&] { return video->PlayState() == MediaPlayer::Playing; }, 60000))
        << video->FailureText().toStdString();
    ASSERT_TRUE(WaitFor([&] { return video->Position() >= 500; }, 60000))
        << "state " << video->PlayState() << " at " << video->Position() << " ms "
        << video->FailureText().toStdString();
    ASSERT_TRUE(State().VideoListMinimized);

    // The window grew, on the display too, and the page was laid out anew.
    const QWidget* page = window.Media().VideoPage();
    // The picture with the player's parts under it.
    const QSize own = video->sizeHint();
    ASSERT_GT(own.width(), video->NaturalSize().width() - 2);
    const auto grown = [&] {
        return window.windowHandle()->size() == window.size() && window.width() > before.width() &&
               window.height() >= before.height() && page->rect().contains(InPage(video, page));
    };
    ASSERT_TRUE(WaitFor(grown)) << window.width() << "x" << window.height();
    EXPECT_LE(window.width(), screen.width());
    const QRect shown = InPage(video, page);
    // Whole, in its own shape; smaller only where the window met the
    // screen's edge or the page's foot.
    EXPECT_NEAR(shown.width() * own.height(), shown.height() * own.width(),
                own.width() + own.height());
    if (shown.width() < own.width())
        EXPECT_TRUE(window.width() == screen.width() || shown.bottom() == page->height() - 1)
            << shown.width() << "x" << shown.height();
    else
        EXPECT_EQ(shown.size(), own);

    const QRect panel = InPage(window.Media().Frame3[0], page);
    const QRect button = InPage(window.Media().MinVideoBtn, page);
    EXPECT_TRUE(window.Media().MinVideoBtn->isVisible());
    EXPECT_TRUE(page->rect().contains(panel)) << panel.x() << "," << panel.y();
    EXPECT_TRUE(page->rect().contains(button)) << button.x() << "," << button.y();
    EXPECT_FALSE(button.intersects(shown))
        << "button at " << button.x() << "," << button.y() << ", video to " << shown.right();
    EXPECT_FALSE(panel.intersects(shown))
        << "panel at " << panel.x() << "," << panel.y() << ", video to " << shown.right();
    // Where the shrunk panel is put: 950 twips left of the page's right edge.
    EXPECT_NEAR(panel.x(), page->width() - 950 * page->logicalDpiX() / 1440, 1);

    // The list brought back with its button: the window cannot grow past
    // the screen for it, so it shows inside the page and the picture leaves
    // it room.
    watchdog.Step(QStringLiteral("bringing the list back"));
    window.Media().MinVideoBtn->click();
    QRect list, listButton, picture;
    const auto listShown = [&] {
        list = InPage(window.Media().Frame3[0], page);
        listButton = InPage(window.Media().MinVideoBtn, page);
        picture = InPage(video, page);
        return window.windowHandle()->size() == window.size() && page->rect().contains(list) &&
               page->rect().contains(listButton) && page->rect().contains(picture) &&
               !list.intersects(picture);
    };
    EXPECT_TRUE(WaitFor(listShown))
        << "page " << page->width() << ", list " << list.x() << ".." << list.right()
        << ", button at " << listButton.x() << ", picture to " << picture.right();
    EXPECT_TRUE(window.Media().Frame3[0]->isVisible());
    EXPECT_TRUE(messages.Texts().isEmpty()) << messages.Texts().join('\n').toStdString();
    window.close();
}

} // namespace
