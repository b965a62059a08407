// Moves of the video player's position tracker while a clip plays through
// the real back end: after each, playback goes on from where it was asked,
// its pictures moving and its sound heard. The clip's picture tells its own
// time (a white bar crossing a blue field) and its sound is one long tone,
// played to a sound server's discarding sink and recorded from there.

#include <QElapsedTimer>
#include <QImage>
#include <QProcess>
#include <QSlider>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>

#include "NullSoundServer.h"
#include "SinkRecording.h"
#include "components/media/MediaPlayer.h"
#include "support/EventLoopHelpers.h"

namespace {

constexpr int kClipSeconds = 16;
constexpr int kClipWidth = 320;
// The bar's centre stands at kBarStart + kBarSpeed * t pixels.
constexpr double kBarStart = 12;
constexpr double kBarSpeed = 18;
// Far beyond any wait here on a loaded machine: only a stuck player runs it out.
constexpr int kWait = 20000;

// The clip, made once per test program with ffmpeg; empty when it could
// not be made.
QString MakeClip(const QString& folder)
{
    const QString ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
    if (ffmpeg.isEmpty())
        return {};
    const QString path = folder + QStringLiteral("/clip.mov");
    const QString seconds = QString::number(kClipSeconds);
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // A key frame every two seconds, as in ordinary videos: an exact seek
    // decodes from the one before.
    process.start(
        ffmpeg,
        {"-v",
         "error",
         "-y",
         "-f",
         "lavfi",
         "-i",
         QStringLiteral("color=c=0x000090:s=%1x240:r=25:d=%2").arg(kClipWidth).arg(seconds),
         "-f",
         "lavfi",
         "-i",
         QStringLiteral("color=c=white:s=8x240:r=25:d=%1").arg(seconds),
         "-f",
         "lavfi",
         "-i",
         QStringLiteral("sine=frequency=440:sample_rate=44100:duration=%1").arg(seconds),
         "-filter_complex",
         QStringLiteral("[0][1]overlay=x='%1+%2*t':y=0[v]").arg(kBarStart - 4).arg(kBarSpeed),
         "-map",
         "[v]",
         "-map",
         "2",
         "-c:v",
         "libx264",
         "-g",
         "50",
         "-pix_fmt",
         "yuv420p",
         "-c:a",
         "aac",
         "-b:a",
         "96k",
         "-t",
         seconds,
         path});
    if (!process.waitForFinished(120000) || process.exitCode() != 0)
        return {};
    return path;
}

// The clip's time in seconds that a picture of the output shows, or -1 where
// it shows none (black).
double ShownSeconds(const QImage& shown)
{
    if (shown.isNull())
        return -1;
    const int y = shown.height() / 2;
    int left = -1;
    int right = -1;
    double barSum = 0;
    int barCount = 0;
    for (int x = 0; x < shown.width(); ++x) {
        const QColor c = shown.pixelColor(x, y);
        const bool white = c.red() > 170 && c.green() > 170 && c.blue() > 170;
        if (!white && c.blue() < 70)
            continue; // black round the picture
        if (left < 0)
            left = x;
        right = x;
        if (white) {
            barSum += x;
            ++barCount;
        }
    }
    if (barCount == 0 || right <= left)
        return -1;
    const double centre = (barSum / barCount - left + 0.5) * kClipWidth / (right - left + 1);
    return (centre - kBarStart) / kBarSpeed;
}

// How much of a recording from sample from on is the tone, in milliseconds
// (50 ms windows louder than the silence the sink sends meanwhile).
int HeardMs(const QByteArray& recording, qsizetype from)
{
    constexpr int kWindow = SinkRecording::kRate / 20;
    const auto* samples = reinterpret_cast<const qint16*>(recording.constData());
    const qsizetype count = recording.size() / 2;
    int loud = 0;
    for (qsizetype at = from; at + kWindow <= count; at += kWindow) {
        double energy = 0;
        for (int i = 0; i < kWindow; ++i)
            energy += double(samples[at + i]) * samples[at + i];
        if (std::sqrt(energy / kWindow) > 500)
            ++loud;
    }
    return loud * 50;
}

// The cases' moves reach the fixture's parts through it.
class SeekPlaybackTest : public ::testing::Test
{
public:
    static void SetUpTestSuite()
    {
        folder_ = new QTemporaryDir;
        if (folder_->isValid())
            clip_ = MakeClip(folder_->path());
    }
    static void TearDownTestSuite()
    {
        delete folder_;
        folder_ = nullptr;
    }

    void SetUp() override
    {
        ASSERT_FALSE(clip_.isEmpty()) << "ffmpeg could not make the clip";
        if (!sound_.Start())
            GTEST_SKIP() << "no sound server to record from";
        ASSERT_TRUE(recording_.Start());
    }

    // A video player shown with its tracker, playing the clip from its
    // start, its pictures moving.
    void StartPlaying()
    {
        player_ = std::make_unique<MediaPlayer>(MediaPlayer::Kind::Video);
        player_->resize(480, 420);
        player_->SetShowControlBar(true);
        player_->SetShowPositionTracker(true);
        player_->show();
        QObject::connect(player_.get(), &MediaPlayer::EndOfStream, player_.get(),
                         [this] { ++ends_; });
        player_->SetMediaFileName(clip_);
        tracker_ = player_->findChild<QSlider*>(QStringLiteral("PositionTracker"));
        auto* area = player_->findChild<QWidget*>(QStringLiteral("PictureArea"));
        ASSERT_TRUE(tracker_ && area);
        player_->PlayMedia();
        ASSERT_TRUE(WaitFor([&] { return player_->PlayState() == MediaPlayer::Playing; }, kWait))
            << player_->FailureText().toStdString();
        output_ = area->findChild<QWidget*>();
        ASSERT_TRUE(output_);
        ASSERT_TRUE(
            WaitFor([&] { return tracker_->maximum() >= (kClipSeconds - 1) * 1000; }, kWait));
        ASSERT_TRUE(WaitForPicture([](double t) { return t >= 0.3; }))
            << "the pictures did not start moving";
    }

    // As the user's moves of the tracker do: the player seeks at once.
    void Seek(int ms) { tracker_->setSliderPosition(ms); }

    // The user's pace between moves, the player's events handled meanwhile.
    static void Pause(int ms)
    {
        WaitFor([] { return false; }, ms);
    }

    double Shown() const { return ShownSeconds(output_->grab().toImage()); }

    // Waits until the output shows a time that holds; the times seen go to
    // seen_.
    bool WaitForPicture(const std::function<bool(double)>& holds)
    {
        QElapsedTimer sinceGrab;
        return WaitFor(
            [&] {
                if (sinceGrab.isValid() && sinceGrab.elapsed() < 20)
                    return false;
                sinceGrab.start();
                const double t = Shown();
                if (seen_.isEmpty() || seen_.last() != t)
                    seen_.append(t);
                return holds(t);
            },
            kWait);
    }

    QString Seen() const
    {
        QStringList times;
        for (double t : seen_)
            times.append(QString::number(t, 'f', 2));
        return times.join(QLatin1Char(' '));
    }

    // From where the last move asked for: the pictures land there and move
    // on two seconds, and the tone is heard meanwhile, for at least one of
    // them.
    void ExpectPlayingOnFrom(int ms)
    {
        const qsizetype from = recording_.Recorded().size() / 2;
        const double target = ms / 1000.0;
        seen_.clear();
        const bool landed =
            WaitForPicture([&](double t) { return t >= target - 0.3 && t <= target + 1.0; });
        EXPECT_TRUE(landed) << "no picture near " << target << " s; seen: " << Seen().toStdString();
        const bool movedOn = WaitForPicture([&](double t) { return t >= target + 2.0; });
        EXPECT_TRUE(movedOn) << "the pictures stopped; seen: " << Seen().toStdString();
        EXPECT_GE(HeardMs(recording_.Recorded(), from), 1000) << "the sound stopped";
        EXPECT_EQ(player_->PlayState(), MediaPlayer::Playing);
    }

    NullSoundServer sound_;
    SinkRecording recording_;
    std::unique_ptr<MediaPlayer> player_;
    QSlider* tracker_ = nullptr;
    QWidget* output_ = nullptr;
    int ends_ = 0;
    QList<double> seen_;

    static inline QTemporaryDir* folder_ = nullptr;
    static inline QString clip_;
};

struct SeekCase
{
    const char* Name;
    // The user's moves; returns where playback goes on from, in ms.
    std::function<int(SeekPlaybackTest&)> Moves;
};

// Seeks while the clip plays, in the ways a user moves the tracker.
TEST_F(SeekPlaybackTest, PlaybackGoesOnAfterEachKindOfSeek)
{
    const SeekCase cases[] = {
        {"one click", [](SeekPlaybackTest& t) { return t.Seek(9000), 9000; }},
        {"two clicks 0.1 s apart",
         [](SeekPlaybackTest& t) {
             t.Seek(4000);
             t.Pause(100);
             return t.Seek(10000), 10000;
         }},
        {"two clicks 0.5 s apart",
         [](SeekPlaybackTest& t) {
             t.Seek(11000);
             t.Pause(500);
             return t.Seek(3000), 3000;
         }},
        {"ten clicks in a second",
         [](SeekPlaybackTest& t) {
             int at = 0;
             for (int i = 0; i < 10; ++i) {
                 at = 1000 + (i * 3700) % 12000;
                 t.Seek(at);
                 t.Pause(100);
             }
             return at;
         }},
        {"a drag of the handle",
         [](SeekPlaybackTest& t) {
             int at = 2000;
             for (; at <= 8000; at += 100) {
                 t.Seek(at);
                 t.Pause(16);
             }
             return at - 100;
         }},
    };
    for (const SeekCase& c : cases) {
        SCOPED_TRACE(c.Name);
        StartPlaying();
        if (HasFatalFailure())
            return;
        ExpectPlayingOnFrom(c.Moves(*this));
    }
}

// Pause, Play and Stop after a seek, a seek while paused, and one after the
// clip has ended: its picture shows, and Play goes on from there.
TEST_F(SeekPlaybackTest, PlayPauseAndStopWorkAfterASeek)
{
    const SeekCase cases[] = {
        {"seek, pause, play",
         [](SeekPlaybackTest& t) {
             t.Seek(6000);
             t.Pause(300);
             t.player_->PauseMedia();
             t.Pause(300);
             t.player_->PlayMedia();
             return 6000;
         }},
        {"seek, stop, play",
         [](SeekPlaybackTest& t) {
             t.Seek(6000);
             t.Pause(300);
             t.player_->StopMedia();
             t.player_->PlayMedia();
             return 0;
         }},
        {"pause, seek, play",
         [](SeekPlaybackTest& t) {
             t.player_->PauseMedia();
             t.Seek(7000);
             t.Pause(300);
             t.player_->PlayMedia();
             return 7000;
         }},
        {"seek after the end, play",
         [](SeekPlaybackTest& t) {
             t.Seek((kClipSeconds - 1) * 1000);
             const bool ended = WaitFor([&] { return t.ends_ > 0; }, kWait);
             EXPECT_TRUE(ended) << "the clip did not end";
             t.Seek(5000);
             t.seen_.clear();
             const bool shown = t.WaitForPicture([](double s) { return s >= 4.7 && s <= 5.3; });
             EXPECT_TRUE(shown) << "no picture of 5 s after the end; seen: "
                                << t.Seen().toStdString();
             t.player_->PlayMedia();
             return 5000;
         }},
    };
    for (const SeekCase& c : cases) {
        SCOPED_TRACE(c.Name);
        StartPlaying();
        if (HasFatalFailure())
            return;
        ExpectPlayingOnFrom(c.Moves(*this));
    }
}

} // namespace
