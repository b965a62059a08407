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

void LateSoundOutput::Play()
{
    // A device plays on in its own time however busy the machine is, so
    // this thread, which stands in for one, runs before ordinary threads,
    // as the sound server's own do. Where that is not allowed it runs as
    // an ordinary thread.
    sched_param priority{};
    priority.sched_priority = sched_get_priority_min(SCHED_FIFO);
    pthread_setschedparam(pthread_self(), SCHED_FIFO, &priority);
    while (!begun_)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    const Clock::time_point start = Clock::now();
    const double bytesPerSecond = double(kRate) * kFrameBytes;
    std::int64_t played = 0;
    std::int64_t lastLoud = -1;
    char chunk[4096];
    while (!stopping_) {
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
                if (!any)
                    played = due;
                break;
            }
            any = true;
            for (ssize_t i = 0; i + 1 < got; i += 2) {
                std::int16_t sample;
                std::memcpy(&sample, chunk + i, sizeof sample);
                if (std::abs(sample) <= kLoud)
                    continue;
                const std::int64_t byte = played + i;
                // Played when the output's own steady rate came to it, as a
                // device plays, however late this thread read it.
                const std::chrono::duration<double> at(byte / bytesPerSecond);
                const Clock::time_point when =
                    start + std::chrono::duration_cast<Clock::duration>(at);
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
