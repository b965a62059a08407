#include "LateSoundOutput.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <pthread.h>
#include <sched.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kRate = 44100;
constexpr int kFrameBytes = 4; // 16-bit stereo
// Louder than the server's silence and a resampler's ripple.
constexpr int kLoud = 2000;
// Quiet this long before a loud sample makes it the start of a sound.
constexpr std::int64_t kQuietBytes = kRate / 10 * kFrameBytes;
// A wait for the server this long is a gap in its sound.
constexpr std::int64_t kGapBytes = kRate / 50 * kFrameBytes;
// A turn of the output this late (it waits 2 ms between turns) is the
// machine standing still.
constexpr auto kStill = std::chrono::milliseconds(20);

} // namespace

LateSoundOutput::~LateSoundOutput()
{
    stopping_ = true;
    begun_ = true;
    if (reader_.joinable())
        reader_.join();
    server_.reset();
    if (pipe_ >= 0)
        ::close(pipe_);
}

bool LateSoundOutput::Start(int heldBytes)
{
    if (!dir_.isValid())
        return false;
    const QByteArray path = QFile::encodeName(QDir(dir_.path()).filePath(QStringLiteral("output")));
    if (::mkfifo(path.constData(), 0600) != 0)
        return false;
    // Opened before the server, which takes the pipe's size for its own, and
    // sized so that the pipe holds what the output is to take before it
    // begins, not the third of a second it would.
    pipe_ = ::open(path.constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (pipe_ < 0)
        return false;
    if (::fcntl(pipe_, F_SETPIPE_SZ, heldBytes) < heldBytes)
        return false;
    server_ = std::make_unique<NullSoundServer>(
        QStringLiteral("module-pipe-sink sink_name=discard format=s16le rate=%1 channels=2 "
                       "file=%2")
            .arg(kRate)
            .arg(QFile::decodeName(path)));
    if (!server_->Start())
        return false;
    reader_ = std::thread([this] { Play(); });
    return true;
}

void LateSoundOutput::Begin()
{
    begun_ = true;
}

namespace {

std::optional<LateSoundOutput::Clock::time_point> TimeOf(LateSoundOutput::Clock::rep at)
{
    if (at == 0)
        return std::nullopt;
    return LateSoundOutput::Clock::time_point(LateSoundOutput::Clock::duration(at));
}

} // namespace

std::optional<LateSoundOutput::Clock::time_point> LateSoundOutput::FirstSound() const
{
    return TimeOf(firstSound_);
}

std::optional<LateSoundOutput::Clock::time_point> LateSoundOutput::LastSound() const
{
    return TimeOf(lastSound_);
}

std::vector<LateSoundOutput::Clock::time_point> LateSoundOutput::Onsets() const
{
    std::lock_guard lock(mutex_);
    return onsets_;
}

std::vector<LateSoundOutput::Gap> LateSoundOutput::Gaps() const
{
    std::lock_guard lock(mutex_);
    return gaps_;
}

std::vector<LateSoundOutput::Gap> LateSoundOutput::Stills() const
{
    std::lock_guard lock(mutex_);
    return stills_;
}

LateSoundOutput::Clock::duration LateSoundOutput::StoodStill(Clock::time_point from,
                                                             Clock::time_point to) const
{
    std::lock_guard lock(mutex_);
    Clock::duration still{};
    for (const Gap& s : stills_)
        if (s.At + s.Length > from && s.At < to)
            still += s.Length;
    return still;
}

void LateSoundOutput::Play()
{
    // A device plays on in its own time however busy the machine is, so
    // this thread, which stands in for one, runs before ordinary threads,
    // as a desktop sound server's own do. Where that is not allowed it runs
    // as an ordinary thread, and cannot tell the machine standing still.
    sched_param priority{};
    priority.sched_priority = sched_get_priority_min(SCHED_FIFO);
    const bool realTime = pthread_setschedparam(pthread_self(), SCHED_FIFO, &priority) == 0;
    while (!begun_)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    const Clock::time_point start = Clock::now();
    const double bytesPerSecond = double(kRate) * kFrameBytes;
    std::int64_t played = 0;
    std::int64_t lastLoud = -1;
    std::int64_t without = -1; // where the output went without sound; -1 while it has some
    bool sent = false;         // whether the server has sent anything yet
    const auto timeOf = [&](std::int64_t byte) {
        const std::chrono::duration<double> at(byte / bytesPerSecond);
        return start + std::chrono::duration_cast<Clock::duration>(at);
    };
    char chunk[4096];
    Clock::time_point turn = Clock::now();
    while (!stopping_) {
        // Running before all ordinary threads, a turn this late is the whole
        // machine standing still.
        const Clock::time_point now = Clock::now();
        if (realTime && now - turn > kStill) {
            std::lock_guard lock(mutex_);
            stills_.push_back({turn, now - turn});
        }
        turn = now;
        const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
        const auto due =
            static_cast<std::int64_t>(elapsed * bytesPerSecond) / kFrameBytes * kFrameBytes;
        bool any = false;
        while (played < due) {
            const auto wanted = static_cast<size_t>(std::min<std::int64_t>(due - played, 4096));
            const ssize_t got = ::read(pipe_, chunk, wanted);
            if (got <= 0) {
                // The server's sink writes nothing while no stream plays
                // through it; a device plays silence meanwhile, and its
                // time goes on. (A pipe emptied by this read is the server
                // being slow to refill it, not silence.)
                if (!any) {
                    if (sent && without < 0)
                        without = played;
                    played = due;
                }
                break;
            }
            // Short waits are the pipe's own: the server refills it only
            // once it is empty.
            if (without >= 0 && played - without >= kGapBytes) {
                std::lock_guard lock(mutex_);
                gaps_.push_back({timeOf(without), timeOf(played) - timeOf(without)});
            }
            without = -1;
            sent = true;
            any = true;
            for (ssize_t i = 0; i + 1 < got; i += 2) {
                std::int16_t sample;
                std::memcpy(&sample, chunk + i, sizeof sample);
                if (std::abs(sample) <= kLoud)
                    continue;
                const std::int64_t byte = played + i;
                // Played when the output's own steady rate came to it, as a
                // device plays, however late this thread read it.
                const Clock::time_point when = timeOf(byte);
                if (lastLoud < 0 || byte - lastLoud >= kQuietBytes) {
                    if (firstSound_ == 0)
                        firstSound_ = when.time_since_epoch().count();
                    std::lock_guard lock(mutex_);
                    onsets_.push_back(when);
                }
                lastSound_ = when.time_since_epoch().count();
                lastLoud = byte;
            }
            played += got;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}
