/*
 * Steps an animation player by hand, then lets its own clock run it, then plays frames through the
 * picture view. The checks cover the order of frames, the limits on a frame's delay and what ends
 * the play. The view's test reads pixels back to see that its picture keeps step with the player's
 * signals. Clocked play needs time to pass, so those tests wait with WaitFor.
 */
#include <gtest/gtest.h>

#include "components/pictures/AnimatedPicture.h"
#include "components/pictures/AnimationPlayer.h"
#include "components/pictures/PictureView.h"
#include "support/EventLoopHelpers.h"

namespace {

// The frames a player changes to, in order.
struct FrameLog
{
    // Both slots write through this object's address, so the log must stay where it was built and
    // outlive the last signal.
    explicit FrameLog(AnimationPlayer& player)
    {
        QObject::connect(&player, &AnimationPlayer::FrameChanged, &player,
                         [this](int frame) { Frames << frame; });
        QObject::connect(&player, &AnimationPlayer::Finished, &player, [this] { ++Finished; });
    }
    QList<int> Frames;
    int Finished = 0;
};

PictureValue Animation(const QList<QColor>& colours, int delayMs)
{
    PictureValue picture;
    for (const QColor& colour : colours) {
        QImage frame(12, 8, QImage::Format_RGB32);
        frame.fill(colour);
        picture.Pages << frame;
        picture.FrameDelaysMs << delayMs;
    }
    picture.BitsPerPixel = 24;
    return picture;
}

} // namespace

TEST(AnimationPlayer, StepsThroughTheFramesLoopingOrStoppingAtTheLast)
{
    AnimationPlayer player;
    player.SetFrames({30, 0, 1'000'000'000});
    const FrameLog log(player);
    // Each frame for its own time, within sane bounds.
    EXPECT_EQ(player.CurrentDelayMs(), 30);
    for (int i = 0; i < 4; ++i)
        player.Advance();
    EXPECT_EQ(log.Frames, (QList<int>{1, 2, 0, 1}));
    // The four steps end on frame 1, whose stated 0 ms is raised to the shortest delay; the next
    // frame's billion is cut to the longest.
    EXPECT_EQ(player.CurrentDelayMs(), AnimationPlayer::ShortestDelayMs);
    player.Advance();
    EXPECT_EQ(player.CurrentDelayMs(), kLongestFrameDelayMs);

    player.SetLooping(false);
    // Frame 2 is the last of three, so without looping this step stays on it and reports the end
    // once.
    player.Advance();
    EXPECT_EQ(player.CurrentFrame(), 2);
    EXPECT_EQ(log.Finished, 1);

    // One frame or none: nothing to play.
    player.SetFrames({40});
    player.Start();
    EXPECT_FALSE(player.Playing());
}

TEST(AnimationPlayer, ItsClockShowsTheFramesInTurnUntilStopped)
{
    AnimationPlayer player;
    // Play starts at frame 1, so the first change logged is to frame 2.
    player.SetFrames({15, 15, 15}, 1);
    const FrameLog log(player);
    player.Start();
    ASSERT_TRUE(WaitFor([&] { return log.Frames.size() >= 4; }));
    player.Stop();
    // Further ticks may land before Stop, so only the first four changes are compared.
    EXPECT_EQ(log.Frames.mid(0, 4), (QList<int>{2, 0, 1, 2}));
    EXPECT_FALSE(player.Playing());
}

TEST(PictureViewAnimation, PlaysUnderItsSettingsAndStopsForTheNextPicture)
{
    PictureView view;
    view.resize(200, 150);
    view.SetPicture(Animation({Qt::red, Qt::green, Qt::blue}, 15));
    // A picture set is still until its settings let it move.
    EXPECT_TRUE(view.StillPictureSetting());
    view.SetAnimationSwitch(PictureView::AnimationPlaySwitch, true);
    view.SetAnimationSwitch(PictureView::AnimationLoopSwitch, true);
    EXPECT_FALSE(view.Animating());
    view.SetStillPictureSetting(false);
    EXPECT_TRUE(view.Animating());

    QList<QColor> shown;
    // The slot reads the view's picture during the signal, so a view one frame behind would log
    // red first. Red was already showing, hence green leads the list.
    QObject::connect(view.Animation(), &AnimationPlayer::FrameChanged, &view,
                     [&] { shown << view.Picture().Image().pixelColor(0, 0); });
    ASSERT_TRUE(WaitFor([&] { return shown.size() >= 4; }));
    EXPECT_EQ(shown.mid(0, 4), (QList<QColor>{Qt::green, Qt::blue, Qt::red, Qt::green}));

    // The still-picture setting stops it where it stands.
    view.SetStillPictureSetting(true);
    EXPECT_FALSE(view.Animating());

    // Another picture stops it for good: its frame 0 shows.
    view.SetStillPictureSetting(false);
    ASSERT_TRUE(view.Animating());
    QImage still(30, 20, QImage::Format_RGB32);
    still.fill(Qt::yellow);
    view.SetPicture(PictureValue::FromImage(still));
    EXPECT_FALSE(view.Animating());
    // Releasing the setting again must not revive the old frames; the new picture has just one.
    view.SetStillPictureSetting(false);
    EXPECT_FALSE(view.Animating());
    EXPECT_EQ(view.Picture().Image().pixelColor(0, 0), QColor(Qt::yellow));
}
