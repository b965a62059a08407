/*
 * The event loop's timer and Step write lastBeat_ as steady-clock ticks, and the watcher thread
 * compares it with the present until the destructor sets stop_ or the silence passes limit_.
 */
#include "Watchdog.h"

#include <cstdio>
#include <cstdlib>

namespace {

std::chrono::steady_clock::rep Now()
{
    return std::chrono::steady_clock::now().time_since_epoch().count();
}

} // namespace

Watchdog::Watchdog(std::chrono::seconds limit) : limit_(limit), lastBeat_(Now())
{
    beat_.setInterval(100);
    QObject::connect(&beat_, &QTimer::timeout, [this] { lastBeat_ = Now(); });
    beat_.start();
    watcher_ = std::thread([this] { Watch(); });
}

Watchdog::~Watchdog()
{
    stop_ = true;
    // The watcher may be in its 200 ms sleep, so this can wait that long; a std::thread destroyed
    // unjoined would end the program.
    watcher_.join();
}

void Watchdog::Step(const QString& step)
{
    // A step counts as a beat too, so the limit runs anew from here.
    lastBeat_ = Now();
    const std::lock_guard lock(stepLock_);
    step_ = step.toStdString();
}

void Watchdog::Watch()
{
    using namespace std::chrono;
    while (!stop_) {
        std::this_thread::sleep_for(milliseconds(200));
        const auto silent = steady_clock::duration(Now() - lastBeat_.load());
        if (silent > limit_) {
            const std::lock_guard lock(stepLock_);
            std::fprintf(stderr, "The program gave no answer for %lld s while: %s\n",
                         static_cast<long long>(duration_cast<seconds>(silent).count()),
                         step_.c_str());
            std::fflush(stderr);
            std::abort();
        }
    }
}
