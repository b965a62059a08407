#pragma once

#include <QImage>
#include <QList>
#include <QObject>
#include <QSize>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>

#include "shared/AppError.h"
#include "slideshow/EffectPlan.h"
#include "slideshow/EffectRenderer.h"
#include "slideshow/SlideShowFile.h"

// What the runner plays: its own copy of the settings and its two lists.
struct RunnerShow
{
    SlideShowSettings Settings = SlideShowSettings::RunnerDefaults();
    QStringList Slides;
    QStringList Music;
    bool FrameSet = true; // a folder shows its pictures without a frame

    // A file as the runner reads it: MID, WAV, RMI, MP3 and M3U lines are
    // music, every other line a slide.
    static RunnerShow FromFile(const SlideShowFileContents& file);
    // Every picture (file types 0 to 39) among a folder's files, in the
    // order given, on the runner's defaults.
    static RunnerShow FromFolder(const QStringList& files);
};

// The music the runner plays, one file after another.
class SlideMusicPlayer
{
public:
    virtual ~SlideMusicPlayer() = default;
    // Starts a file; the error when it cannot start.
    virtual std::optional<AppError> Play(const QString& path) = 0;
    virtual void Pause() = 0;
    virtual void Resume() = 0;
    virtual void Stop() = 0;
    virtual bool IsPlaying() const = 0;
    // Nothing started, stopped, or the file has ended: the next may start.
    // A paused file is not stopped.
    virtual bool IsStopped() const = 0;
};

// Decodes slides away from the user-interface thread.
class SlideDecoder
{
public:
    // The slide ready to show (as EffectRenderer::ComposeSlide makes it),
    // or the imaging error that kept the picture from being shown.
    using Done = std::function<void(int index, const QImage& slide, int error)>;

    virtual ~SlideDecoder() = default;
    // Starts on slide index; done runs later on the user-interface thread.
    virtual void Decode(int index, const QString& path, Done done) = 0;
    // Results not delivered yet are dropped.
    virtual void CancelAll() = 0;
};

// Decodes on the thread pool through the safe decoder, fits the picture
// to the screen's picture box (enlarging a small one) and composes the
// slide there, so the user-interface thread only copies pixels.
std::unique_ptr<SlideDecoder> MakeThreadedSlideDecoder(const EffectPlan& plan, QSize screen);

// The show as a state machine driven by a timer: each slide is loaded,
// brought in with the transition and paint passes, and held for its
// seconds while the next one is decoded; music starts at a slide change
// when the player is stopped. Frames are worked out from the clock, so a
// slow frame shortens nothing. Keys: E, Esc and # stop the show (during an
// effect after its final frame); P and p pause the music until the pause
// message is confirmed.
class SlideShowRunner : public QObject
{
    Q_OBJECT

public:
    enum class Phase { Idle, Loading, Effect, Holding, Finished };

    struct Parts
    {
        SlideDecoder* Decoder = nullptr;   // not owned
        SlideMusicPlayer* Music = nullptr; // not owned
        std::function<qint64()> Clock;     // milliseconds, steadily rising
        QSize Screen;
    };

    SlideShowRunner(RunnerShow show, Parts parts, QObject* parent = nullptr);
    ~SlideShowRunner() override;

    // Starts with the first slide; a show without slides finishes at once.
    void Start();
    // Does what is due by the clock; the runner's timer calls it.
    void Tick();
    // A key pressed while the show runs, by its character code (27 Esc).
    void HandleShowKey(int keyAscii);

    Phase CurrentPhase() const { return phase_; }
    int SlideIndex() const { return index_; }
    bool StopRequested() const { return stopRequested_; }
    const EffectPlan& Plan() const { return plan_; }
    // What the screen shows now.
    const QImage& Screen() const { return screen_; }

signals:
    void frameChanged();
    void finished();

private:
    void BeginSlide(int index);
    void StartMusicIfDue();
    void OnDecoded(int index, const QImage& slide, int error);
    void ShowLoadedSlide();
    void StartHolding();
    void Finish();
    void Schedule();
    qint64 Now() const { return parts_.Clock(); }

    RunnerShow show_;
    Parts parts_;
    EffectPlan plan_;
    QImage fill_;
    QImage screen_;
    QTimer timer_;

    Phase phase_ = Phase::Idle;
    int index_ = -1;
    int nextMusic_ = 0;
    bool stopRequested_ = false;
    bool busy_ = false; // a message box is up: the clock's work waits

    struct Loaded
    {
        int Index = -1;
        QImage Slide;
        int Error = 0;
    };
    // Decoded slides not shown yet: the current one and the next.
    QList<Loaded> loaded_;
    QList<int> requested_;
    std::unique_ptr<EffectRenderer> renderer_;
    qint64 effectStart_ = 0;
    qint64 holdEnd_ = 0;
};
