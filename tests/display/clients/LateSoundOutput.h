#pragma once

#include <QString>
#include <QTemporaryDir>
#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "NullSoundServer.h"

// A sound output that begins when told, as a device that is slow to start:
// a sound server of the test's own (NullSoundServer) whose one sink writes
// into a pipe that this output reads, at the rate the sound plays, only from
// Begin on. Until then the server takes what a player sends as far as its
// buffers go, and then nothing more; its stream runs as if played. What is
// read is what is heard, at the output's steady rate from Begin on (the
// server sending nothing counts as silence played), and the time the first
// loud sample was played so is when the sound began. The output may hold more than the server's own
// buffers before it begins, as a device with a buffer of its own does.
class LateSoundOutput
{
public:
    using Clock = std::chrono::steady_clock;

    LateSoundOutput() = default;
    ~LateSoundOutput();
    LateSoundOutput(const LateSoundOutput&) = delete;
    LateSoundOutput& operator=(const LateSoundOutput&) = delete;

    // True once the server answers with the output not yet begun; the
    // players of this process use it from then on (PULSE_SERVER). The
    // output takes up to heldBytes of sound (rounded up to whole pages)
    // before it begins; by default a few milliseconds' worth.
    bool Start(int heldBytes = 4096);
    // The output begins to play what the server sends it.
    void Begin();
    // When the first sample louder than silence was played; nothing before.
    std::optional<Clock::time_point> FirstSound() const;
    // When the last sample louder than silence so far was played; nothing
    // before the first.
    std::optional<Clock::time_point> LastSound() const;
    // When each sound began that was played: a loud sample after a tenth of
    // a second or more without one (a beep of a clip, the first one after a
    // seek).
    std::vector<Clock::time_point> Onsets() const;
    // Each time the server, having sent sound, sent nothing for a while:
    // when the output first went without, and for how long. A stream that
    // pauses or ends leaves one; so does a server held back by a busy
    // machine, which delays all that follows as an output's underrun does.
    struct Gap
    {
        Clock::time_point At;
        Clock::duration Length;
    };
    std::vector<Gap> Gaps() const;
    // Each time the whole machine stood still for a while, as a virtual
    // machine held back by its host does, so that no thread ran, not even
    // this output's (which runs before all ordinary threads): the output's
    // time went on, and the server could send it nothing meanwhile. Every
    // player's sound is cut and late by that much afterwards. None where
    // this output may not run before ordinary threads.
    std::vector<Gap> Stills() const;
    // How long the machine stood still between from and to, all told.
    Clock::duration StoodStill(Clock::time_point from = {},
                               Clock::time_point to = Clock::time_point::max()) const;

private:
    void Play();

    QTemporaryDir dir_;
    int pipe_ = -1;
    std::unique_ptr<NullSoundServer> server_;
    std::thread reader_;
    std::atomic<bool> begun_{false};
    std::atomic<bool> stopping_{false};
    std::atomic<Clock::rep> firstSound_{0}; // since the clock's epoch; 0 for none
    std::atomic<Clock::rep> lastSound_{0};
    mutable std::mutex mutex_;
    std::vector<Clock::time_point> onsets_;
    std::vector<Gap> gaps_;
    std::vector<Gap> stills_;
};
