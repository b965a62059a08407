// The player pages' check boxes as the user resizes the shown main window:
// the boxes under the video keep to the page's foot and hide where they
// would reach into the player, the music loop box hides on a low page, and
// a page that was hidden during a resize catches up when its tab shows.

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QScreen>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "MainWindowStart.h"
#include "components/media/MediaPlayer.h"
#include "components/window/TabStrip.h"
#include "fakes/ScriptedMessages.h"
#include "frame/MainTabs.h"
#include "frame/Skarnel1.h"
#include "media/MediaPart.h"
#include "shared/SharedState.h"
#include "shared/Twips.h"
#include "support/EventLoopHelpers.h"

namespace {

class Skarnel1ResizeTest : public ShownMainWindowTest
{
protected:
    int Twips(int pixels) const
    {
        return PixelsToTwips(pixels, window->screen()->logicalDotsPerInchY());
    }
    int Pixels(int twips) const
    {
        return TwipsToPixels(twips, window->screen()->logicalDotsPerInchY());
    }
    // Makes the window as high as gives the page that shows this height;
    // the toolbar and tab bar above it keep theirs.
    bool ResizeForPageHeight(int pixels)
    {
        const QWidget* page =
            window->TabPanels[static_cast<size_t>(window->TabStrip1->SelectedIndex() - 1)];
        window->resize(window->width(), window->height() - page->height() + pixels);
        return WaitFor([&] { return page->height() == pixels; }, 10000);
    }
    static bool Shown(const QWidget* box) { return !box->isHidden(); }
};

TEST_F(Skarnel1ResizeTest, TheMusicLoopBoxHidesOnAPageLowerThanItsRoom)
{
    window->TabStrip1->Select(MusicTab);
    const QCheckBox* loop = window->Media().CHKMUSICLOOP;
    const struct
    {
        int PageTwips;
        bool Shown;
    } cases[] = {
        {6300, true}, {5340, true}, {5300, false}, {4500, false}, {5340, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.PageTwips);
        ASSERT_TRUE(ResizeForPageHeight(Pixels(c.PageTwips)));
        const int page = Twips(window->Media().MusicPage()->height());
        ASSERT_EQ(page >= 5320, c.Shown) << page;
        EXPECT_EQ(Shown(loop), c.Shown);
        EXPECT_TRUE(Shown(window->Media().CHKMUSICPLAYLIST));
    }

    // Maximised the page has room; restored it has none again.
    ASSERT_TRUE(ResizeForPageHeight(Pixels(4500)));
    const int restored = window->height();
    ASSERT_GE(Twips(window->screen()->availableSize().height()), 9000);
    window->showMaximized();
    ASSERT_TRUE(WaitFor([&] { return window->height() > restored + Pixels(2000); }, 10000));
    EXPECT_TRUE(Shown(loop));
    const int maximised = window->height();
    window->showNormal();
    ASSERT_TRUE(WaitFor([&] { return window->height() < maximised; }, 10000));
    ASSERT_LT(Twips(window->Media().MusicPage()->height()), 5320);
    EXPECT_FALSE(Shown(loop));
}

// Resized while another tab shows, the Music page is laid out when it
// comes to the front.
TEST_F(Skarnel1ResizeTest, TheMusicPageCatchesUpWhenItsTabShows)
{
    const QCheckBox* loop = window->Media().CHKMUSICLOOP;
    for (const auto& [pageTwips, shown] : {std::pair{4500, false}, std::pair{6300, true}}) {
        SCOPED_TRACE(pageTwips);
        window->TabStrip1->Select(FindTab);
        ASSERT_TRUE(ResizeForPageHeight(Pixels(pageTwips)));
        window->TabStrip1->Select(MusicTab);
        EXPECT_EQ(Shown(loop), shown);
    }
}

// A video shown gives the player its size; the boxes under it follow the
// page's foot and hide where they would reach into the player, also when
// the window was resized while the Videos page was hidden.
TEST_F(Skarnel1ResizeTest, TheVideoBoxesHideWhereTheyWouldReachIntoThePlayer)
{
    const QString clip = QDir(dataDir.path()).filePath(QStringLiteral("tiny.avi"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(LUMIVEX_MEDIA_CLIPS "/tiny.avi"), clip));
    State().Options.AutoPlayVideo = true;
    window->Services.Frame.DisplayFile(clip);
    ASSERT_EQ(window->TabStrip1->SelectedIndex(), VideosTab);
    MediaPlayer* player = window->Media().MediaPlayer1();
    // The player's place takes the video's size (with its parts) once it
    // plays; before, it has the design's size.
    ASSERT_TRUE(WaitFor(
        [&] { return !player->NaturalSize().isEmpty() && player->size() == player->sizeHint(); },
        20000));
    const int playerBottom = player->geometry().bottom() + 1;

    const QCheckBox* loop = window->Media().CHKVIDEOLOOP;
    const QCheckBox* wholeList = window->Media().CHKVIDEOPLAYLIST;
    const QWidget* page = window->Media().VideoPage();
    const struct
    {
        int PageHeight; // pixels
        bool Shown;
    } cases[] = {
        {playerBottom + 300, true},
        {playerBottom + 10, false},
        {playerBottom + Pixels(675) + 10, true},
        {playerBottom + Pixels(675) - 10, false},
        {playerBottom + 150, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.PageHeight - playerBottom);
        ASSERT_TRUE(ResizeForPageHeight(c.PageHeight));
        ASSERT_EQ(player->geometry().bottom() + 1, playerBottom);
        EXPECT_EQ(Shown(loop), c.Shown);
        EXPECT_EQ(Shown(wholeList), c.Shown);
        if (c.Shown) {
            // Below the player, inside the page.
            EXPECT_GE(loop->geometry().top(), playerBottom);
            EXPECT_LE(loop->geometry().bottom(), page->height());
            EXPECT_EQ(wholeList->geometry().top(), loop->geometry().top());
        }
    }

    for (const auto& [above, shown] : {std::pair{10, false}, std::pair{300, true}}) {
        SCOPED_TRACE(above);
        window->TabStrip1->Select(FindTab);
        ASSERT_TRUE(ResizeForPageHeight(playerBottom + above));
        window->TabStrip1->Select(VideosTab);
        EXPECT_EQ(Shown(loop), shown);
        EXPECT_EQ(Shown(wholeList), shown);
    }
}

} // namespace
