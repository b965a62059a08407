// What a user does to a playing video, in every video type the player
// takes: moves of the position tracker, and Play after Stop, Pause and the
// end. After each, the picture asked for shows at once, and pictures and
// sound go on within a fraction of a second, together. Each clip shows a
// white picture and beeps at every whole second; the sound plays through a
// sound server of the test's own to an output played at its steady rate,
// and every white picture must show with its beep.

#include <QMap>
#include <QMediaPlayer>
#include <QMutex>
#include <QProcess>
#include <QSlider>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QVideoFrame>
#include <QVideoSink>
#include <algorithm>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <optional>
#include <span>
#include <vector>

#include "LateSoundOutput.h"
#include "components/media/MediaPlayer.h"
#include "support/EventLoopHelpers.h"

namespace {

using Clock = LateSoundOutput::Clock;

constexpr int kClipSeconds = 12;
constexpr double kFrame = 0.04; // 25 pictures a second
// Far beyond any wait here on a loaded machine: only a stuck player runs it out.
constexpr int kWait = 20000;
// How late after its time a beep or its picture may come once a control was
// given: a Play after a Pause takes about a tenth of a second, on a busy
// machine up to a second; the checked build runs several times slower.
#if defined(__SANITIZE_ADDRESS__)
constexpr double kLate = 2.5;
#else
constexpr double kLate = 1.2;
#endif
// A stop before Play lasts well beyond that: a Play that waited as long as
// the player had been stopped fails clearly.
constexpr int kStopMs = static_cast<int>(kLate * 1000) + 2000;
// How far apart a white picture and its beep may be: at least one of the
// two checked after a control, and each of them on a busy machine, which
// may hold the pictures or the sound server back for a moment (two
// pictures then show at once) without their being out of step after it.
constexpr double kInStep = 0.15;
constexpr double kInStepBusy = 0.35;
// How long after a cut in the sound the sound server's time for it may
// still be catching up.
constexpr auto kCatchUp = std::chrono::seconds(2);

struct VideoType
{
    const char* Name;
    const char* Extension;
    QStringList Coding; // ffmpeg's output options
};

// A key picture every second, as in the files met.
const VideoType kTypes[] = {
    {"Mov", "mov", {"-c:v", "libx264", "-pix_fmt", "yuv420p", "-c:a", "aac", "-f", "mov"}},
    {"Avi",
     "avi",
     {"-c:v", "mpeg4", "-q:v", "4", "-c:a", "libmp3lame", "-b:a", "128k", "-f", "avi"}},
    {"Wmv", "wmv", {"-c:v", "wmv2", "-q:v", "4", "-c:a", "wmav2", "-b:a", "128k", "-f", "asf"}},
    {"Mpeg1",
     "mpg",
     {"-c:v", "mpeg1video", "-q:v", "4", "-c:a", "mp2", "-b:a", "192k", "-f", "mpeg"}},
    {"Mpeg2",
     "mpg",
     {"-c:v", "mpeg2video", "-q:v", "4", "-c:a", "mp2", "-b:a", "192k", "-f", "vob"}},
};

// The clip of type, made with ffmpeg in folder; empty when it could not be
// made.
QString MakeClip(const VideoType& type, const QString& folder)
{
    const QString ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
    if (ffmpeg.isEmpty())
        return {};
    const QString path = QStringLiteral("%1/%2.%3").arg(folder, type.Name, type.Extension);
    const QString seconds = QString::number(kClipSeconds);
    QStringList arguments = {
        "-v",
        "error",
        "-y",
        "-f",
        "lavfi",
        "-i",
        QStringLiteral("color=black:s=160x120:r=25:d=%1,drawbox=c=white:t=fill:"
                       "enable='lt(mod(t\\,1)\\,0.08)'")
            .arg(seconds),
        "-f",
        "lavfi",
        "-i",
        QStringLiteral("aevalsrc='if(lt(mod(t\\,1)\\,0.05)\\,0.8*sin(2*PI*1000*t)\\,0)':"
                       "s=44100:d=%1")
            .arg(seconds),
        "-g",
        "25",
        "-ac",
        "2",
    };
    arguments << type.Coding << "-t" << seconds << path;
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(ffmpeg, arguments);
    if (!process.waitForFinished(120000) || process.exitCode() != 0)
        return {};
    return path;
}

struct Picture
{
    Clock::time_point At; // when the sink was given it to show
    double Time;          // its time in seconds, as the stream gives it
    bool White;
};

// Whether the middle of a frame is white, in any memory format: the
// brightest of four bytes there (luma, or a colour channel).
bool IsWhite(QVideoFrame frame)
{
    if (!frame.map(QVideoFrame::ReadOnly))
        return false;
    const int line = frame.bytesPerLine(0);
    const uchar* middle = frame.bits(0) + (frame.height() / 2) * line + (line / 2 & ~3);
    const bool white = *std::max_element(middle, middle + 4) > 180;
    frame.unmap();
    return white;
}

// Every picture as the video sink is given it to show, when it is due.
class ShownPictures
{
public:
    void Watch(QVideoSink* sink)
    {
        QObject::connect(
            sink, &QVideoSink::videoFrameChanged, sink,
            [this](const QVideoFrame& frame) {
                if (!frame.isValid() || frame.startTime() < 0)
                    return;
                const Picture picture{Clock::now(), frame.startTime() / 1e6, IsWhite(frame)};
                QMutexLocker lock(&mutex_);
                shown_.push_back(picture);
            },
            Qt::DirectConnection);
    }

    // Those shown from since on.
    std::vector<Picture> Since(Clock::time_point since) const
    {
        QMutexLocker lock(&mutex_);
        std::vector<Picture> pictures;
        std::copy_if(shown_.begin(), shown_.end(), std::back_inserter(pictures),
                     [&](const Picture& p) { return p.At >= since; });
        return pictures;
    }

private:
    mutable QMutex mutex_;
    std::vector<Picture> shown_;
};

double Seconds(Clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

class SeekPlaybackTest : public ::testing::TestWithParam<VideoType>
{
public:
    static void SetUpTestSuite() { folder_ = new QTemporaryDir; }
    static void TearDownTestSuite()
    {
        delete folder_;
        folder_ = nullptr;
        clips_.clear();
    }

    void SetUp() override
    {
        // Made once per test program, and only the type its tests play.
        const VideoType& type = GetParam();
        if (!clips_.contains(QLatin1String(type.Name)) && folder_->isValid())
            clips_.insert(QLatin1String(type.Name), MakeClip(type, folder_->path()));
        clip_ = clips_.value(QLatin1String(type.Name));
        ASSERT_FALSE(clip_.isEmpty()) << "ffmpeg could not make the clip";
        if (!output_.Start())
            GTEST_SKIP() << "no sound server to play through";
        output_.Begin();
    }
    // The player goes before what watches its pictures.
    void TearDown() override { player_.reset(); }

    // A video player shown with its tracker, playing the clip from its
    // start, its pictures moving.
    void StartPlaying()
    {
        ends_ = 0;
        player_ = std::make_unique<MediaPlayer>(MediaPlayer::Kind::Video);
        player_->resize(320, 300);
        player_->SetShowControlBar(true);
        player_->SetShowPositionTracker(true);
        player_->show();
        QObject::connect(player_.get(), &MediaPlayer::EndOfStream, player_.get(),
                         [this] { ++ends_; });
        player_->SetMediaFileName(clip_);
        tracker_ = player_->findChild<QSlider*>(QStringLiteral("PositionTracker"));
        auto* media = player_->findChild<QMediaPlayer*>();
        ASSERT_TRUE(tracker_ && media && media->videoSink());
        shown_ = std::make_unique<ShownPictures>();
        shown_->Watch(media->videoSink());
        const Clock::time_point start = Clock::now();
        player_->PlayMedia();
        ASSERT_TRUE(WaitFor([&] { return player_->PlayState() == MediaPlayer::Playing; }, kWait))
            << player_->FailureText().toStdString();
        ASSERT_TRUE(
            WaitFor([&] { return tracker_->maximum() >= (kClipSeconds - 1) * 1000; }, kWait));
        // The stream's times may begin anywhere: its white pictures stand at
        // whole seconds from its first.
        ASSERT_TRUE(WaitFor(
            [&] {
                const auto pictures = shown_->Since(start);
                return !pictures.empty() &&
                       std::any_of(pictures.begin(), pictures.end(), [&](const Picture& p) {
                           return p.White && p.Time - pictures.front().Time > 0.5;
                       });
            },
            kWait))
            << "the pictures did not start moving";
        const auto pictures = shown_->Since(start);
        const auto white = std::find_if(pictures.begin(), pictures.end(), [&](const Picture& p) {
            return p.White && p.Time - pictures.front().Time > 0.5;
        });
        offset_ = white->Time - std::round(white->Time - pictures.front().Time);
    }

    // As the user's moves of the tracker do: the player seeks at once.
    void Seek(int ms) { tracker_->setSliderPosition(ms); }

    // Play, given now; playback is to go on from time seconds.
    std::pair<Clock::time_point, double> Play(double time)
    {
        const Clock::time_point at = Clock::now();
        player_->PlayMedia();
        return {at, time};
    }

    // Seeks to the last second and waits for the clip's end.
    void ToTheEnd()
    {
        Seek((kClipSeconds - 1) * 1000 + 500);
        ASSERT_TRUE(WaitFor([&] { return ends_ > 0; }, kWait)) << "the clip did not end";
    }

    // The user's pace between moves, the player's events handled meanwhile.
    static void Pause(int ms)
    {
        WaitFor([] { return false; }, ms);
    }

    // The whole second of the clip a white picture belongs to.
    double Second(const Picture& white) const { return std::round(white.Time - offset_); }

    // The clip's time of the picture shown last.
    double Last() const
    {
        const auto pictures = shown_->Since({});
        return pictures.empty() ? -1 : pictures.back().Time - offset_;
    }

    // The picture shown last, once the pictures hold still at time seconds
    // or near it; nullopt when none does.
    std::optional<double> StillNear(double time)
    {
        const bool shown = WaitFor([&] { return std::abs(Last() - time) < 2 * kFrame; }, kWait);
        return shown ? std::optional(Last()) : std::nullopt;
    }

    // From a control given at, from which playback goes on at time seconds
    // of the clip: the picture of that time shows first, and the white
    // pictures of the next two whole seconds show when their time says, each
    // with its beep, and no other sound is heard meanwhile.
    void ExpectInStepFrom(Clock::time_point at, double time)
    {
        const double first = std::ceil(time + 0.3);
        // The first white picture shown of each whole second: a picture may
        // be dropped on a busy machine, and each second has two.
        const auto whites = [&] {
            std::vector<Picture> found;
            for (const Picture& p : shown_->Since(at))
                if (p.White && Second(p) >= first &&
                    (found.empty() || Second(found.back()) != Second(p)))
                    found.push_back(p);
            return found;
        };
        const bool ran = WaitFor([&] { return whites().size() >= 2; }, kWait);
        const std::vector<Picture> pictures = shown_->Since(at);
        ASSERT_FALSE(pictures.empty()) << "no picture was shown; state " << player_->PlayState()
                                       << " " << player_->FailureText().toStdString();
        // Pictures of the place left may still come first.
        const auto landed = std::find_if(pictures.begin(), pictures.end(), [&](const Picture& p) {
            return std::abs(p.Time - offset_ - time) <= kFrame * 1.5;
        });
        EXPECT_NE(landed, pictures.end())
            << "the picture of " << time << " s did not show; the first shown was of "
            << pictures.front().Time - offset_ << " s";
        for (auto p = landed; p != pictures.end() && p + 1 != pictures.end(); ++p)
            EXPECT_GE(p[1].Time, p->Time) << "the pictures went back after the one asked for";
        ASSERT_TRUE(ran) << "the pictures stopped at " << Last() << " s";
        const std::vector<Picture> white = whites();
        // The output hears what the server sends at its own pace: its last
        // beep may still be on its way.
        WaitFor(
            [&] {
                const auto onsets = output_.Onsets();
                return !onsets.empty() &&
                       onsets.back() > white[1].At - std::chrono::milliseconds(150);
            },
            5000);
        const std::vector<Clock::time_point> onsets = output_.Onsets();
        SCOPED_TRACE(Timeline(at, onsets));
        // A machine that stands still cuts the sound, which is late by that
        // much afterwards; the sound server's time for it catches up over a
        // second or two, and the pictures follow that time meanwhile.
        const double still = Seconds(output_.StoodStill(at - kCatchUp, white[1].At));
        double closest = std::numeric_limits<double>::infinity();
        for (int i = 0; i < 2; ++i) {
            const double second = Second(white[i]);
            const double late = Seconds(white[i].At - at) - (second - time);
            EXPECT_LE(late, kLate)
                << "the picture of " << second << " s came " << late << " s late";
            const auto beep = std::min_element(
                onsets.begin(), onsets.end(), [&](Clock::time_point a, Clock::time_point b) {
                    return std::abs(Seconds(a - white[i].At)) < std::abs(Seconds(b - white[i].At));
                });
            ASSERT_NE(beep, onsets.end()) << "nothing was heard";
            const double apart = Seconds(white[i].At - *beep);
            EXPECT_LE(std::abs(apart), kInStepBusy + still)
                << "the picture of " << second << " s came " << apart << " s after its beep";
            closest = std::min(closest, std::abs(apart));
        }
        EXPECT_LE(closest, kInStep + still) << "neither picture came with its beep";
        // No sound but the clip's beeps: nothing of the place left, no click.
        // (Where playback goes on inside a beep, the rest of it is heard; the
        // beep of a white picture shown just before the control may still
        // be on its way.)
        const bool inBeep = time - std::floor(time) < 0.06 || std::ceil(time) - time < 0.06;
        const std::vector<Picture> around =
            shown_->Since(at - std::chrono::milliseconds(static_cast<int>(kInStepBusy * 1000)));
        for (const Clock::time_point onset : onsets) {
            const double since = Seconds(onset - at);
            if (since < 0 || (inBeep && since <= kLate) ||
                onset > white[1].At + std::chrono::milliseconds(500))
                continue;
            const bool beep =
                AtAWholeSecond(landed, pictures.end(), onset) ||
                std::any_of(around.begin(), around.end(), [&](const Picture& p) {
                    return p.White && std::abs(Seconds(onset - p.At)) <= kInStepBusy + still;
                });
            EXPECT_TRUE(beep) << "a sound not of a beep " << since << " s after the control";
        }
        EXPECT_EQ(player_->PlayState(), MediaPlayer::Playing);
    }

    // Whether a sound was heard where the clip has a beep, a whole second,
    // by the pictures shown around it: a busy machine may drop the white
    // pictures of a second, and its beep is still one.
    bool AtAWholeSecond(std::vector<Picture>::const_iterator from,
                        std::vector<Picture>::const_iterator to, Clock::time_point onset) const
    {
        if (from == to)
            return false;
        auto next = std::find_if(from, to, [&](const Picture& p) { return p.At > onset; });
        const Picture& before = next == from ? *from : next[-1];
        double time = before.Time - offset_ + Seconds(onset - before.At);
        if (next != to && next != from)
            time = std::min(time, next->Time - offset_);
        return std::abs(time - std::round(time)) <= kInStepBusy;
    }

    // What was seen and heard from at on, for a failure's message.
    std::string Timeline(Clock::time_point at, const std::vector<Clock::time_point>& onsets) const
    {
        QStringList seen;
        for (const Picture& p : shown_->Since(at))
            if (p.White)
                seen.append(QStringLiteral("white %1 s at %2")
                                .arg(p.Time - offset_, 0, 'f', 2)
                                .arg(Seconds(p.At - at), 0, 'f', 3));
        for (const Clock::time_point onset : onsets)
            if (onset >= at)
                seen.append(QStringLiteral("beep at %1").arg(Seconds(onset - at), 0, 'f', 3));
        for (const LateSoundOutput::Gap& gap : output_.Gaps())
            if (gap.At >= at)
                seen.append(QStringLiteral("no sound from the server at %1 for %2 s")
                                .arg(Seconds(gap.At - at), 0, 'f', 3)
                                .arg(Seconds(gap.Length), 0, 'f', 3));
        for (const LateSoundOutput::Gap& s : output_.Stills())
            if (s.At >= at - kCatchUp)
                seen.append(QStringLiteral("the machine stood still at %1 for %2 s")
                                .arg(Seconds(s.At - at), 0, 'f', 3)
                                .arg(Seconds(s.Length), 0, 'f', 3));
        return seen.join(QStringLiteral("; ")).toStdString();
    }

    LateSoundOutput output_;
    std::unique_ptr<MediaPlayer> player_;
    std::unique_ptr<ShownPictures> shown_;
    QSlider* tracker_ = nullptr;
    double offset_ = 0;
    int ends_ = 0;

    static inline QTemporaryDir* folder_ = nullptr;
    static inline QMap<QString, QString> clips_;

private:
    QString clip_;
};

struct Control
{
    const char* Name;
    // What the user does; returns when the last control was given and
    // from which time of the clip playback goes on.
    std::function<std::pair<Clock::time_point, double>(SeekPlaybackTest&)> Give;
};

// Each case on a fresh start of the clip: its controls, then playback going
// on from where they leave it.
void PlayEach(SeekPlaybackTest& t, std::span<const Control> controls)
{
    for (const Control& c : controls) {
        SCOPED_TRACE(c.Name);
        t.StartPlaying();
        if (::testing::Test::HasFatalFailure())
            return;
        const auto [at, time] = c.Give(t);
        if (::testing::Test::HasFatalFailure())
            return;
        t.ExpectInStepFrom(at, time);
    }
}

// Seeks while the clip plays, in the ways a user moves the tracker; each
// goes on from the last place asked for.
TEST_P(SeekPlaybackTest, PlaybackGoesOnInStepAfterEachKindOfSeek)
{
    const auto seek = [](SeekPlaybackTest& t, int ms) {
        const Clock::time_point at = Clock::now();
        t.Seek(ms);
        return std::pair(at, ms / 1000.0);
    };
    const Control controls[] = {
        {"one click", [&](SeekPlaybackTest& t) { return seek(t, 5500); }},
        {"two clicks 0.3 s apart",
         [&](SeekPlaybackTest& t) {
             t.Seek(3500);
             t.Pause(300);
             return seek(t, 7500);
         }},
        {"ten clicks in a second",
         [&](SeekPlaybackTest& t) {
             for (int i = 0; i < 9; ++i) {
                 t.Seek(1500 + (i * 3700) % 9000);
                 t.Pause(100);
             }
             return seek(t, 6500);
         }},
        {"a drag of the handle",
         [&](SeekPlaybackTest& t) {
             for (int ms = 2000; ms < 6320; ms += 80) {
                 t.Seek(ms);
                 t.Pause(16);
             }
             return seek(t, 6320);
         }},
    };
    PlayEach(*this, controls);
}

// Play after Stop, after Pause and after the end.
TEST_P(SeekPlaybackTest, PlayGoesOnInStepAfterStopPauseAndTheEnd)
{
    const Control controls[] = {
        {"stop, play",
         [](SeekPlaybackTest& t) {
             t.Pause(1000);
             t.player_->StopMedia();
             t.Pause(kStopMs);
             return t.Play(0);
         }},
        {"pause, play",
         [](SeekPlaybackTest& t) {
             t.Pause(1000);
             t.player_->PauseMedia();
             t.Pause(1500);
             return t.Play(t.Last());
         }},
        {"the end, play",
         [](SeekPlaybackTest& t) {
             t.ToTheEnd();
             t.Pause(1000);
             return t.Play(0);
         }},
    };
    PlayEach(*this, controls);
}

// The same after a seek; a seek while paused and one after the end show
// their picture, and Play goes on from there.
TEST_P(SeekPlaybackTest, PlayGoesOnInStepAfterASeek)
{
    const Control controls[] = {
        {"seek, stop, play",
         [](SeekPlaybackTest& t) {
             t.Seek(6500);
             t.Pause(300);
             t.player_->StopMedia();
             t.Pause(kStopMs);
             return t.Play(0);
         }},
        {"seek, pause, play",
         [](SeekPlaybackTest& t) {
             t.Seek(6500);
             t.Pause(300);
             t.player_->PauseMedia();
             t.Pause(300);
             return t.Play(t.Last());
         }},
        {"pause, seek, play",
         [](SeekPlaybackTest& t) {
             t.player_->PauseMedia();
             t.Seek(7500);
             const auto still = t.StillNear(7.5);
             EXPECT_TRUE(still) << "no picture of 7.5 s while paused; at " << t.Last() << " s";
             return t.Play(7.5);
         }},
        {"seek after the end, play",
         [](SeekPlaybackTest& t) {
             t.ToTheEnd();
             t.Seek(5500);
             const auto still = t.StillNear(5.5);
             EXPECT_TRUE(still) << "no picture of 5.5 s after the end; at " << t.Last() << " s";
             return t.Play(5.5);
         }},
    };
    PlayEach(*this, controls);
}

void PrintTo(const VideoType& type, std::ostream* out)
{
    *out << type.Name;
}

INSTANTIATE_TEST_SUITE_P(Types, SeekPlaybackTest, ::testing::ValuesIn(kTypes),
                         [](const auto& test) { return std::string(test.param.Name); });

} // namespace
