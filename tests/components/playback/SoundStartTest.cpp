// A video's pictures start moving with its sound, however late the sound
// output begins, and run on without standing still; through the real back
// end and a real sound server whose output begins when the test says.

#include <QMediaPlayer>
#include <QMutex>
#include <QTemporaryDir>
#include <QTimer>
#include <QVideoFrame>
#include <QVideoSink>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "HoldSoundOnce.h"
#include "LateSoundOutput.h"
#include "SinkRecording.h"
#include "components/playback/QtPlayback.h"
#include "support/EventLoopHelpers.h"

namespace {

using Clock = LateSoundOutput::Clock;

// The clips beep and show a white picture at every whole second, from 0.
QString Clip(const char* name)
{
    return QStringLiteral(LUMIVEX_PLAYBACK_CLIPS "/") + QLatin1String(name);
}

struct Shown
{
    Clock::time_point At;
    double Time; // the picture's time, in seconds
};

// Every picture as the video sink is given it to show, when it is due.
class ShownPictures
{
public:
    explicit ShownPictures(QVideoSink* sink)
    {
        QObject::connect(
            sink, &QVideoSink::videoFrameChanged, sink,
            [this](const QVideoFrame& frame) {
                if (!frame.isValid() || frame.startTime() < 0)
                    return;
                QMutexLocker lock(&mutex_);
                shown_.push_back({Clock::now(), frame.startTime() / 1e6});
            },
            Qt::DirectConnection);
    }

    std::vector<Shown> Pictures() const
    {
        QMutexLocker lock(&mutex_);
        return shown_;
    }

private:
    mutable QMutex mutex_;
    std::vector<Shown> shown_;
};

double Seconds(Clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

struct Case
{
    const char* Name;
    const char* File;
    int OutputLateMs;           // after the first picture; -1: the clip has no sound
    int OutputHeldBytes = 4096; // what the output takes before it begins
    // The sound's way into the sink is held back once, from this point of
    // the sound on, for this long; none where 0.
    int HoldAtMs = 0;
    int HoldForMs = 0;
};

class SoundStartTest : public ::testing::TestWithParam<Case>
{};

// The first picture shows at once. The motion, the first picture after it,
// comes no more than a tenth of a second before its own time after the
// first beep is heard, nor more than a fifth after; from there no picture
// stays more than a fifth of a second longer than its time says. Without
// sound the pictures run on their own from the first.
TEST_P(SoundStartTest, MotionStartsWithTheSoundAndNeverStandsStill)
{
    const Case& c = GetParam();
    LateSoundOutput output;
    if (!output.Start(c.OutputHeldBytes))
        GTEST_SKIP() << "no sound server to play through";
    if (c.OutputLateMs <= 0)
        output.Begin();
    std::optional<HoldSoundOnce> hold;
    if (c.HoldForMs > 0)
        hold.emplace(c.HoldAtMs * GST_MSECOND, std::chrono::milliseconds(c.HoldForMs));
    std::unique_ptr<PlaybackBackEnd> backEnd(LinkedPlayback().MakePlayback(nullptr));
    QWidget window;
    window.resize(320, 240);
    backEnd->MakeVideoOutput(&window)->resize(320, 240);
    window.show();
    auto* media = backEnd->findChild<QMediaPlayer*>();
    ASSERT_TRUE(media && media->videoSink());
    ShownPictures shown(media->videoSink());

    backEnd->SetSource(QUrl::fromLocalFile(Clip(c.File)));
    backEnd->Play();
    ASSERT_TRUE(WaitFor([&] { return !shown.Pictures().empty(); }, 60000));
    // The output is slow to start, as a device can be: it begins a while
    // after the stream has.
    if (c.OutputLateMs > 0)
        QTimer::singleShot(c.OutputLateMs, [&] { output.Begin(); });
    ASSERT_TRUE(WaitFor(
        [&] {
            const auto pictures = shown.Pictures();
            return pictures.back().Time - pictures.front().Time >= 2.0 ||
                   backEnd->MediaStatus() == PlaybackBackEnd::Status::Ended;
        },
        60000))
        << "the pictures stood still";
    const std::vector<Shown> pictures = shown.Pictures();
    backEnd.reset();
    if (hold) {
        EXPECT_TRUE(hold->Held());
    }

    ASSERT_GE(pictures.size(), 2U);
    ASSERT_GE(pictures.back().Time - pictures.front().Time, 2.0) << "the pictures did not run on";
    // A machine that stands still cuts the sound and holds the pictures
    // back; the limits grow by that time.
    const double still = Seconds(output.StoodStill());
    SCOPED_TRACE(QStringLiteral("the machine stood still for %1 s").arg(still).toStdString());
    size_t moved = 1;
    while (moved < pictures.size() && pictures[moved].Time <= pictures[0].Time)
        ++moved;
    ASSERT_LT(moved, pictures.size());
    if (c.OutputLateMs >= 0) {
        const auto sound = output.FirstSound();
        ASSERT_TRUE(sound.has_value()) << "no sound was heard";
        // The first picture is the white one of the first beep, whatever
        // time the container gives it.
        const double ahead =
            Seconds(*sound - pictures[moved].At) + pictures[moved].Time - pictures[0].Time;
        // Which pictures showed when, from the first sound on.
        std::string shownAt;
        for (size_t i = 0; i < pictures.size() && i < moved + 8; ++i)
            shownAt += " " + std::to_string(pictures[i].Time) + "@" +
                       std::to_string(Seconds(pictures[i].At - *sound));
        SCOPED_TRACE("pictures, at their time from the first sound:" + shownAt);
        EXPECT_LE(ahead, 0.1 + still) << "the motion started " << ahead << " s before the sound";
        // Nor does the first picture stand while the sound plays; but while
        // the sound's way is held before the output is known to play, the
        // motion waits too.
        const double held = c.OutputLateMs == 0 ? c.HoldForMs / 1000.0 : 0;
        EXPECT_GE(ahead, -0.2 - still - held)
            << "the motion started " << -ahead << " s after the sound";
        // The white picture of the next second shows with its beep: the
        // pictures do not run on behind the sound.
        const auto white = std::find_if(pictures.begin(), pictures.end(), [&](const Shown& p) {
            return p.Time - pictures[0].Time >= 1 - 0.02;
        });
        ASSERT_NE(white, pictures.end());
        double apart = std::numeric_limits<double>::infinity();
        for (const Clock::time_point onset : output.Onsets())
            if (std::abs(Seconds(white->At - onset)) < std::abs(apart))
                apart = Seconds(white->At - onset);
        EXPECT_LE(std::abs(apart), 0.1 + still)
            << "the picture of the second beep showed " << apart << " s after it";
    }
    double longest = 0;
    double at = 0;
    for (size_t i = moved; i + 1 < pictures.size(); ++i) {
        const double stood = Seconds(pictures[i + 1].At - pictures[i].At) -
                             (pictures[i + 1].Time - pictures[i].Time);
        if (stood > longest) {
            longest = stood;
            at = pictures[i].Time;
        }
    }
    EXPECT_LE(longest, 0.2 + still)
        << "the picture of " << at << " s stood still " << longest << " s too long";
}

INSTANTIATE_TEST_SUITE_P(
    Starts, SoundStartTest,
    ::testing::Values(Case{"OutputBeginsLate", "beeps.mov", 800},
                      Case{"OutputBeginsLateMpeg1", "beeps.mpg", 800},
                      // Beyond what the server buffers: 0.37 s.
                      Case{"OutputBeginsLateHoldingMore", "beeps.mov", 800, 65536},
                      // Held back as a busy machine holds a thread, after the
                      // sink's own buffer (0.47 s) is full and while the server
                      // and the output still take more.
                      Case{"OutputBeginsLateHeldWhileFilling", "beeps.mov", 800, 65536, 600, 100},
                      Case{"OutputBeginsAtOnce", "beeps.mov", 0},
                      // Held as a busy machine holds a thread just before the
                      // sink's own buffer is full, while the output already
                      // plays what it was sent: the motion waits for the hold,
                      // and is in step with the sound soon after.
                      Case{"OutputBeginsAtOnceHeldWhileFilling", "beeps.mov", 0, 4096, 500, 300},
                      Case{"NoSound", "silent.mov", -1}),
    [](const auto& test) { return std::string(test.param.Name); });

// A sound shorter than what the sink sends ahead, whose output begins only
// after the whole of it was sent, is heard to its end: the player's end
// waits for the sound, not for the sink's clock, which ran on while the
// output had not begun.
TEST(SoundEndTest, ASoundSentWholeBeforeTheOutputBeginsIsHeardToItsEnd)
{
    for (const int toneMs : {300, 600}) {
        SCOPED_TRACE(toneMs);
        LateSoundOutput output;
        if (!output.Start())
            GTEST_SKIP() << "no sound server to play through";
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("tone.wav"));
        ASSERT_TRUE(WriteToneWav(path, {440}, toneMs));
        std::unique_ptr<PlaybackBackEnd> backEnd(LinkedPlayback().MakePlayback(nullptr));
        backEnd->SetSource(QUrl::fromLocalFile(path));
        backEnd->Play();
        QTimer::singleShot(800, [&] { output.Begin(); });
        ASSERT_TRUE(WaitFor(
            [&] { return backEnd->MediaStatus() == PlaybackBackEnd::Status::Ended; }, 60000));
        // What the server still held when the player ended plays on, unless
        // the end took it away.
        const double whole = toneMs / 1000.0 - 0.05;
        double heard = 0;
        WaitFor(
            [&] {
                const auto first = output.FirstSound();
                const auto last = output.LastSound();
                heard = first && last ? Seconds(*last - *first) : 0;
                return heard >= whole;
            },
            3000);
        EXPECT_GE(heard, whole) << "heard for " << heard << " s";
    }
}

} // namespace
