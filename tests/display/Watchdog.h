#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

// Ends the test program when its event loop stops answering: a timer on
// the interface thread beats, a thread of its own checks the beat, and
// after limit without one it names the step that hung and aborts, so a
// hang fails the run at once instead of at the test's time-out.
class Watchdog
{
public:
    explicit Watchdog(std::chrono::seconds limit);
    ~Watchdog();
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

    // Names what the test does now, for the report of a hang.
    void Step(const QString& step);

private:
    void Watch();

    std::chrono::seconds limit_;
    QTimer beat_;
    std::atomic<std::chrono::steady_clock::rep> lastBeat_;
    std::atomic<bool> stop_{false};
    std::mutex stepLock_;
    std::string step_;
    std::thread watcher_;
};
