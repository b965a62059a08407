/*
 * Drives the slide show runner by hand, with a fake decoder, player and clock, so that no test
 * waits for real time. A runner test sets up the show, calls Make and Start, then completes
 * decodes and moves the clock; a slide that decodes well passes from Loading through Effect to
 * Holding, and the show ends in Finished. Results are read from the phase, slide index and screen
 * pixels and from what the fakes recorded. The last test covers how file lists are sorted into
 * slides and music.
 */
#include <gtest/gtest.h>

#include "fakes/FakeSlideShowParts.h"
#include "fakes/ScriptedMessages.h"
#include "slideshow/SlideShowRunner.h"

namespace {

using Phase = SlideShowRunner::Phase;

const QString kCannotDisplay = QStringLiteral(" Cannot be Displayed - Check File Path ");

class SlideShowRunnerTest : public ::testing::Test
{
protected:
    SlideShowRunnerTest()
    {
        // With these settings a decoded slide takes 3000 ms: 1000 for the wipe and then 2000 of
        // hold. Tests that keep them build their Advance calls on these figures.
        show.Settings.PaintEffect = 2001; // a wipe of one second
        show.Settings.SlideSeconds = 2;
        show.Settings.OmitFrame = true;
        show.Slides = {"/p/a.jpg", "/p/b.jpg", "/p/c.jpg"};
        show.Music = {"/m/one.mp3", "/m/two.mp3"};
    }

    // Tests change show before this call. A later call replaces the runner but keeps the same
    // fakes, so their state has to be reset by the caller; only finishedCount starts again from 0.
    SlideShowRunner& Make()
    {
        SlideShowRunner::Parts parts;
        parts.Decoder = &decoder;
        parts.Music = &music;
        parts.Clock = clock.Function();
        parts.Screen = {32, 18};
        runner = std::make_unique<SlideShowRunner>(show, parts);
        finishedCount = 0;
        QObject::connect(runner.get(), &SlideShowRunner::finished, [this] { ++finishedCount; });
        return *runner;
    }
    void Advance(int ms)
    {
        clock.Now += ms;
        runner->Tick();
    }
    // Loads the current slide, plays its effect and holds it to the end.
    void PlayCurrentSlide()
    {
        decoder.CompleteAll();
        // Two ticks, one at each boundary: the first ends the effect, the second ends the hold and
        // brings up the next slide or the end of the show.
        Advance(1000);
        Advance(2000);
    }

    RunnerShow show;
    FakeSlideDecoder decoder;
    FakeSlideMusic music;
    FakeClock clock;
    ScriptedMessages messages;
    // Declared after the fakes it points to, so it is destroyed before them.
    std::unique_ptr<SlideShowRunner> runner;
    int finishedCount = 0;
};

} // namespace

TEST_F(SlideShowRunnerTest, SlidesComeInOrderEachWithItsEffectAndHold)
{
    SlideShowRunner& r = Make();
    r.Start();
    EXPECT_EQ(r.CurrentPhase(), Phase::Loading);
    EXPECT_EQ(decoder.Asked, QList<int>{0});

    ASSERT_TRUE(decoder.CompleteNext(Qt::white));
    EXPECT_EQ(r.CurrentPhase(), Phase::Effect);
    // The next slide decodes while this one shows.
    EXPECT_EQ(decoder.Asked, QList<int>({0, 1}));
    EXPECT_EQ(r.Screen().pixelColor(0, 0), QColor(Qt::black)); // the background first

    Advance(500); // half the wipe
    // The wipe runs from left to right: halfway, column 0 already shows the new picture while
    // column 31 still shows what was there before.
    EXPECT_EQ(r.Screen().pixelColor(0, 0), QColor(Qt::white));
    EXPECT_EQ(r.Screen().pixelColor(31, 0), QColor(Qt::black));
    Advance(500);
    EXPECT_EQ(r.CurrentPhase(), Phase::Holding);
    EXPECT_EQ(r.Screen().pixelColor(31, 0), QColor(Qt::white));
    // The hold counts from the end of the effect, so the change comes at 1000 + 2000 ms and not a
    // millisecond earlier.
    Advance(1999);
    EXPECT_EQ(r.SlideIndex(), 0);
    Advance(1);
    EXPECT_EQ(r.SlideIndex(), 1);

    // Slide 1 was decoded ahead: the effect starts from slide 0's picture.
    ASSERT_TRUE(decoder.CompleteNext(Qt::red));
    EXPECT_EQ(r.CurrentPhase(), Phase::Effect);
    Advance(500);
    EXPECT_EQ(r.Screen().pixelColor(0, 0), QColor(Qt::red));
    EXPECT_EQ(r.Screen().pixelColor(31, 0), QColor(Qt::white));
    Advance(500);
    Advance(2000);
    EXPECT_EQ(r.SlideIndex(), 2);
    PlayCurrentSlide();
    EXPECT_EQ(r.CurrentPhase(), Phase::Finished);
    EXPECT_EQ(finishedCount, 1);
    EXPECT_EQ(decoder.Asked, QList<int>({0, 1, 2}));
    EXPECT_TRUE(messages.Texts().isEmpty());
}

TEST_F(SlideShowRunnerTest, MusicStartsAtASlideChangeOnlyWhenThePlayerIsStopped)
{
    show.Slides = {"/p/1.jpg", "/p/2.jpg", "/p/3.jpg", "/p/4.jpg"};
    show.Music = {"/m/one.mp3", "/m/two.mp3", "/m/three.mp3"};
    SlideShowRunner& r = Make();
    r.Start();
    EXPECT_EQ(music.Log, QStringList{"play /m/one.mp3"});
    PlayCurrentSlide(); // slide 2 begins while one.mp3 still plays
    EXPECT_EQ(music.Log, QStringList{"play /m/one.mp3"});
    music.End();
    PlayCurrentSlide(); // slide 3
    EXPECT_EQ(music.Log, QStringList({"play /m/one.mp3", "play /m/two.mp3"}));
    PlayCurrentSlide(); // slide 4: two.mp3 plays on
    PlayCurrentSlide();
    EXPECT_EQ(r.CurrentPhase(), Phase::Finished);
    // three.mp3 never plays, and the music stops with the show.
    EXPECT_EQ(music.Log, QStringList({"play /m/one.mp3", "play /m/two.mp3", "stop"}));
}

TEST_F(SlideShowRunnerTest, APictureThatCannotBeShownIsReportedAndTheShowGoesOn)
{
    SlideShowRunner& r = Make();
    r.Start();
    decoder.CompleteNext(Qt::white, 20009); // slide 0 refused by the imaging engine
    EXPECT_EQ(messages.Texts(), QStringList{"File : /p/a.jpg" + kCannotDisplay});
    // No effect runs for a failed picture: the phase goes straight to Holding, so 2000 ms and not
    // 3000 lead to slide 1.
    EXPECT_EQ(r.CurrentPhase(), Phase::Holding); // its seconds still pass
    Advance(2000);
    EXPECT_EQ(r.SlideIndex(), 1);
    PlayCurrentSlide();
    PlayCurrentSlide();
    EXPECT_EQ(r.CurrentPhase(), Phase::Finished);
    EXPECT_EQ(messages.Texts().size(), 1);
    EXPECT_EQ(decoder.Asked, QList<int>({0, 1, 2}));
}

TEST_F(SlideShowRunnerTest, MusicThatCannotStartEndsTheShowWithItsMessage)
{
    music.Failing = {"/m/one.mp3"};
    SlideShowRunner& r = Make();
    r.Start();
    EXPECT_EQ(messages.Texts(),
              QStringList{"/m/one.mp3 - 53 - File not found - Remove File From Slide Show."});
    EXPECT_EQ(r.CurrentPhase(), Phase::Finished);
    EXPECT_EQ(finishedCount, 1);
    EXPECT_TRUE(decoder.Pending.isEmpty());
}

TEST_F(SlideShowRunnerTest, AShowWithoutSlidesEndsAtOnceAndPlaysNoMusic)
{
    show.Slides.clear();
    SlideShowRunner& r = Make();
    r.Start();
    EXPECT_EQ(r.CurrentPhase(), Phase::Finished);
    EXPECT_EQ(finishedCount, 1);
    EXPECT_TRUE(music.Log.isEmpty());
    EXPECT_TRUE(decoder.Asked.isEmpty());
}

TEST_F(SlideShowRunnerTest, StopKeysEndTheShowAtOnceLowerCaseEDoesNot)
{
    enum When { Loading, Effect, Holding };
    const struct
    {
        // In ASCII 69 is E and 101 is e: the exact code decides, so only the capital stops the
        // show.
        int key;
        When when;
        bool stops;
    } cases[] = {
        {69, Effect, true},  {27, Effect, true},    {35, Effect, true},   {101, Effect, false},
        {69, Holding, true}, {27, Holding, true},   {35, Holding, true},  {101, Holding, false},
        {69, Loading, true}, {101, Loading, false}, {13, Holding, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "key " << c.key << " when " << c.when);
        // The cases share the fakes, so requests left by the previous runner are dropped;
        // otherwise CompleteNext could answer one of those instead of the new one.
        decoder.Pending.clear();
        music = FakeSlideMusic();
        SlideShowRunner& r = Make();
        r.Start();
        if (c.when != Loading)
            decoder.CompleteNext(Qt::white);
        if (c.when == Effect)
            Advance(250);
        if (c.when == Holding)
            Advance(1500);
        r.HandleShowKey(c.key);
        EXPECT_EQ(r.CurrentPhase() == Phase::Finished, c.stops);
        EXPECT_EQ(r.SlideIndex(), 0);
        if (!c.stops)
            continue;
        EXPECT_EQ(music.Log, QStringList({"play /m/one.mp3", "stop"}));
        // At Loading there is no decoded picture to look for. At Effect only a quarter of the wipe
        // has run, so the last column turns white only through the stop.
        if (c.when != Loading) { // an effect shows its final frame first
            EXPECT_EQ(r.Screen().pixelColor(31, 17), QColor(Qt::white));
        }
        Advance(10000);
        EXPECT_EQ(r.SlideIndex(), 0); // no later slide shows
        EXPECT_EQ(finishedCount, 1);
    }
}

namespace {

// Answers every box with OK after the given time has passed on the clock,
// as a user reading it would.
class SlowReader final : public MessageService
{
public:
    SlowReader(FakeClock& clock, int ms) : clock_(clock), ms_(ms), installation_(this) {}
    MessageAnswer Ask(const MessageRequest& request) override
    {
        Shown.append(request);
        clock_.Now += ms_;
        return MessageAnswer::Ok;
    }
    QList<MessageRequest> Shown;

private:
    FakeClock& clock_;
    int ms_;
    // Declared last, so it is set up after Shown and taken down before it; the list exists for as
    // long as this service is installed.
    ScopedMessageService installation_;
};

} // namespace

TEST_F(SlideShowRunnerTest, PauseWaitsForTheMessageAndResumesOnlyMusicThatWasPlaying)
{
    SlowReader reader(clock, 60000);
    SlideShowRunner& r = Make();
    r.Start();
    decoder.CompleteNext();
    Advance(1000);
    ASSERT_EQ(r.CurrentPhase(), Phase::Holding);
    // This uses up 500 of the 2000 ms hold and leaves 1500 for after the pause: 1499 keep slide 0
    // and one more brings slide 1.
    Advance(500);

    r.HandleShowKey(80); // "P" while the music plays
    ASSERT_EQ(reader.Shown.size(), 1);
    EXPECT_EQ(reader.Shown[0].Text, "Pausing . . . Click OK to Continue...");
    EXPECT_TRUE(reader.Shown[0].Title.isEmpty());
    EXPECT_EQ(music.Log, QStringList({"play /m/one.mp3", "pause", "resume"}));
    // The minute the message was up does not count towards the hold.
    Advance(1499);
    EXPECT_EQ(r.SlideIndex(), 0);
    Advance(1);
    EXPECT_EQ(r.SlideIndex(), 1);

    // "p" after the music ended: the message, but no music starts again.
    music.End();
    music.Log.clear();
    r.HandleShowKey(112);
    EXPECT_EQ(reader.Shown.size(), 2);
    EXPECT_TRUE(music.Log.isEmpty());
    // Slide 1 was requested but not yet completed, so this pause falls into Loading, and the
    // decode still leads on to its effect afterwards.
    EXPECT_EQ(r.CurrentPhase(), Phase::Loading);
    decoder.CompleteAll();
    EXPECT_EQ(r.CurrentPhase(), Phase::Effect);
}

TEST_F(SlideShowRunnerTest, ALongShowHoldsOnlyTheCurrentAndNextSlides)
{
    show.Settings.PaintEffect = 0; // at once
    show.Settings.SlideSeconds = 1;
    show.Slides.clear();
    for (int i = 0; i < 1000; ++i)
        show.Slides << QStringLiteral("/p/%1.jpg").arg(i);
    SlideShowRunner& r = Make();
    r.Start();
    int shown = 0;
    // Each pass completes one decode and uses up one second, so 1000 passes finish the show; the
    // bound of 2000 ends the loop if the runner gets stuck.
    while (r.CurrentPhase() != Phase::Finished && shown < 2000) {
        decoder.CompleteNext(QColor::fromHsv(shown % 360, 255, 255));
        Advance(1000);
        ++shown;
    }
    EXPECT_EQ(r.CurrentPhase(), Phase::Finished);
    EXPECT_EQ(decoder.Asked.size(), 1000);
    EXPECT_LE(decoder.MostPending, 2);
}

TEST(RunnerShowTest, FileLinesAndFolderFilesBecomeSlidesAndMusic)
{
    SlideShowFileContents file;
    file.Settings.MultipleEffects = true;
    // Lines that are not music become slides in the order given, even the empty one and the one
    // without an extension; .MP3 shows that case does not matter.
    file.PathLines = {"/p/a.jpg", "/m/b.MP3", "/v/c.avi", "/m/d.snd", "", "/p/noext", "/m/e.m3u"};
    const RunnerShow fromFile = RunnerShow::FromFile(file);
    EXPECT_EQ(fromFile.Slides, QStringList({"/p/a.jpg", "/v/c.avi", "/m/d.snd", "", "/p/noext"}));
    EXPECT_EQ(fromFile.Music, QStringList({"/m/b.MP3", "/m/e.m3u"}));
    EXPECT_TRUE(fromFile.FrameSet);
    EXPECT_TRUE(fromFile.Settings.MultipleEffects);

    // From a folder only the pictures are taken: the .mp3 is dropped rather than played, and the
    // settings are the runner's defaults.
    const RunnerShow fromFolder =
        RunnerShow::FromFolder({"/f/a.JPG", "/f/b.txt", "/f/c.png", "/f/d.mp3", "/f/e"});
    EXPECT_EQ(fromFolder.Slides, QStringList({"/f/a.JPG", "/f/c.png"}));
    EXPECT_TRUE(fromFolder.Music.isEmpty());
    EXPECT_FALSE(fromFolder.FrameSet);
    EXPECT_EQ(fromFolder.Settings, SlideShowSettings::RunnerDefaults());
}
