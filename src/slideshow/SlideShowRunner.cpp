/*
 * Plays a show slide by slide as a state machine: each slide is loaded, drawn in through its
 * effect and held, then the next begins or the show finishes. A single-shot timer drives the
 * effect and the hold, while decoder callbacks deliver the pictures. Message boxes let events run
 * while they are open, so busy_ keeps ticks, keys and arriving pictures from moving the show on
 * until the box closes.
 */
#include "slideshow/SlideShowRunner.h"

#include <algorithm>
#include <limits>

#include "shared/FileTypes.h"
#include "shared/Messages.h"

namespace {

constexpr int kFrameIntervalMs = 10;

bool IsStopKey(int key)
{
    return key == 69 || key == 27 || key == 35; // "E", Esc, "#"
}

bool IsPauseKey(int key)
{
    return key == 80 || key == 112; // "P", "p"
}

} // namespace

RunnerShow RunnerShow::FromFile(const SlideShowFileContents& file)
{
    RunnerShow show;
    show.Settings = file.Settings;
    for (const QString& line : file.PathLines)
        (IsRunnerMusicLine(line) ? show.Music : show.Slides).append(line);
    return show;
}

// Keeps the order of the files and drops whatever is not a picture; the music list gets nothing
// from a folder.
RunnerShow RunnerShow::FromFolder(const QStringList& files)
{
    RunnerShow show;
    show.FrameSet = false;
    for (const QString& path : files) {
        if (FileClassOf(FindFileType(GetFileExt(path))) == FileClass::Picture)
            show.Slides.append(path);
    }
    return show;
}

// The plan is built from the member show_, since the parameter of nearly the same name has been
// moved from by then; show_ must therefore be initialised before plan_.
SlideShowRunner::SlideShowRunner(RunnerShow show, Parts parts, QObject* parent)
    : QObject(parent), show_(std::move(show)), parts_(std::move(parts)),
      plan_(BuildEffectPlan(show_.Settings, show_.FrameSet))
{
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, &SlideShowRunner::Tick);
    screen_ = QImage(parts_.Screen, QImage::Format_RGB32);
    screen_.fill(plan_.Background);
}

// Decode callbacks capture this object, so outstanding requests are cancelled before it goes.
SlideShowRunner::~SlideShowRunner()
{
    if (parts_.Decoder)
        parts_.Decoder->CancelAll();
}

void SlideShowRunner::Start()
{
    if (phase_ != Phase::Idle)
        return;
    // Music starts only at a slide: a show without slides plays none.
    if (show_.Slides.isEmpty()) {
        Finish();
        return;
    }
    // Made once and handed to the renderer of every slide.
    if (plan_.Transition)
        fill_ = EffectRenderer::MakeFill(plan_.Fill, parts_.Screen);
    BeginSlide(0);
}

void SlideShowRunner::BeginSlide(int index)
{
    index_ = index;
    renderer_.reset();
    StartMusicIfDue();
    // A track that fails to play ends the show inside StartMusicIfDue, and going on would set the
    // phase back to Loading.
    if (phase_ == Phase::Finished)
        return;
    phase_ = Phase::Loading;
    timer_.stop();
    const bool loaded = std::any_of(loaded_.cbegin(), loaded_.cend(),
                                    [index](const Loaded& slide) { return slide.Index == index; });
    // The picture may have been decoded ahead already, or still be on its way; in the second case
    // nothing is asked for again and OnDecoded shows it on arrival.
    if (loaded) {
        ShowLoadedSlide();
    } else if (!requested_.contains(index)) {
        requested_.append(index);
        parts_.Decoder->Decode(
            index, show_.Slides.at(index),
            [this](int i, const QImage& slide, int error) { OnDecoded(i, slide, error); });
    }
}

// Runs at the start of a slide, so a track that ends during a slide is followed by the next one
// only when the next slide begins. Each track is played once, as nextMusic_ only moves forward.
void SlideShowRunner::StartMusicIfDue()
{
    if (nextMusic_ >= show_.Music.size() || show_.Music.at(nextMusic_).isEmpty() ||
        !parts_.Music->IsStopped())
        return;
    const QString path = show_.Music.at(nextMusic_++);
    const std::optional<AppError> error = parts_.Music->Play(path);
    if (!error)
        return;
    busy_ = true;
    ShowMessage(path + QStringLiteral(" - %1 - ").arg(error->Number) + error->Description +
                QStringLiteral(" - Remove File From Slide Show."));
    busy_ = false;
    Finish();
}

void SlideShowRunner::OnDecoded(int index, const QImage& slide, int error)
{
    requested_.removeAll(index);
    // Only the current slide and the one after it are kept; with slide 3 current, results for 3
    // and 4 are stored and others dropped.
    if (phase_ == Phase::Finished || (index != index_ && index != index_ + 1))
        return;
    loaded_.append({index, slide, error});
    if (index == index_ && phase_ == Phase::Loading && !busy_)
        ShowLoadedSlide();
}

void SlideShowRunner::ShowLoadedSlide()
{
    const auto found = std::find_if(loaded_.begin(), loaded_.end(),
                                    [this](const Loaded& slide) { return slide.Index == index_; });
    if (found == loaded_.end())
        return;
    // Copied out first, because erasing makes the iterator invalid.
    const Loaded slide = *found;
    loaded_.erase(found);

    // The next slide decodes while this one shows.
    const int next = index_ + 1;
    if (next < show_.Slides.size() && !requested_.contains(next)) {
        requested_.append(next);
        parts_.Decoder->Decode(
            next, show_.Slides.at(next),
            [this](int i, const QImage& image, int error) { OnDecoded(i, image, error); });
    }

    // A slide that cannot be shown still takes its hold time, with the screen left as it was.
    if (slide.Error != 0 || slide.Slide.isNull()) {
        busy_ = true;
        ShowMessage(QStringLiteral("File : ") + show_.Slides.at(index_) +
                    QStringLiteral(" Cannot be Displayed - Check File Path "));
        busy_ = false;
        if (stopRequested_)
            Finish();
        else
            StartHolding();
        return;
    }
    // screen_ still holds what was last drawn, the background fill at first, so the effect starts
    // from there.
    renderer_ = std::make_unique<EffectRenderer>(plan_, parts_.Screen, screen_, slide.Slide, fill_);
    phase_ = Phase::Effect;
    effectStart_ = Now();
    Tick();
}

void SlideShowRunner::Tick()
{
    if (busy_)
        return;
    switch (phase_) {
    case Phase::Effect: {
        const qint64 elapsed = Now() - effectStart_;
        const int ms = static_cast<int>(std::min<qint64>(elapsed, std::numeric_limits<int>::max()));
        renderer_->RenderAt(ms, screen_);
        emit frameChanged();
        // Tested after drawing, so a late tick past the end still puts the final frame on the
        // screen.
        if (ms >= renderer_->TotalMs()) {
            renderer_.reset();
            StartHolding();
            return;
        }
        break;
    }
    case Phase::Holding:
        if (Now() >= holdEnd_) {
            if (index_ + 1 < show_.Slides.size())
                BeginSlide(index_ + 1);
            else
                Finish();
            return;
        }
        break;
    default:
        return;
    }
    Schedule();
}

void SlideShowRunner::StartHolding()
{
    phase_ = Phase::Holding;
    // Widened before multiplying, so a large number of seconds does not overflow an int.
    holdEnd_ = Now() + qint64(plan_.HoldSeconds) * 1000;
    Schedule();
}

// A hold is waited out in steps of at most 60 seconds: for 90 seconds the timer runs 60000 ms,
// Tick finds the end not reached, and the remaining 30000 ms are set. An end already past gives 0,
// not a negative interval.
void SlideShowRunner::Schedule()
{
    if (phase_ == Phase::Effect)
        timer_.start(kFrameIntervalMs);
    else if (phase_ == Phase::Holding)
        timer_.start(static_cast<int>(std::clamp<qint64>(holdEnd_ - Now(), 0, 60'000)));
    else
        timer_.stop();
}

void SlideShowRunner::HandleShowKey(int key)
{
    if (phase_ == Phase::Finished || busy_)
        return;
    if (IsStopKey(key)) {
        stopRequested_ = true;
        if (parts_.Music->IsPlaying())
            parts_.Music->Stop();
        // An effect under way shows its final frame before the show ends.
        if (phase_ == Phase::Effect && renderer_) {
            // The largest time lies at or beyond the end of any effect.
            renderer_->RenderAt(std::numeric_limits<int>::max(), screen_);
            emit frameChanged();
        }
        Finish();
        return;
    }
    if (!IsPauseKey(key))
        return;
    // The show waits with the music; only music that was playing goes on,
    // so a file that had ended does not start again.
    const bool wasPlaying = parts_.Music->IsPlaying();
    if (wasPlaying)
        parts_.Music->Pause();
    const qint64 pausedAt = Now();
    busy_ = true;
    ShowMessage(QStringLiteral("Pausing . . . Click OK to Continue..."), QString());
    busy_ = false;
    const qint64 paused = Now() - pausedAt;
    // Both times move by the length of the pause. An effect begun at 1000 and paused from 1400 to
    // 6400 now counts from 6000, so it goes on at 400 ms.
    effectStart_ += paused;
    holdEnd_ += paused;
    if (wasPlaying)
        parts_.Music->Resume();
    // A picture that arrived during the pause was stored but not shown, so it is picked up here;
    // if none has come yet, the call does nothing. In the other phases a tick during the pause
    // returned without setting the timer again, so it is restarted.
    if (phase_ == Phase::Loading)
        ShowLoadedSlide();
    else
        Schedule();
}

void SlideShowRunner::Finish()
{
    if (phase_ == Phase::Finished)
        return;
    // Set before the cancelling and stopping below, so a callback or a second call arriving from
    // them returns at once and finished() is emitted a single time.
    phase_ = Phase::Finished;
    timer_.stop();
    renderer_.reset();
    loaded_.clear();
    requested_.clear();
    if (parts_.Decoder)
        parts_.Decoder->CancelAll();
    if (parts_.Music)
        parts_.Music->Stop();
    emit finished();
}
