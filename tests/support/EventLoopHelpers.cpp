/*
 * Polls the condition, alternating a round of event processing with a short sleep; it is tested
 * before the clock, so one that already holds succeeds even when ms is 0.
 */
#include "support/EventLoopHelpers.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

bool WaitFor(const std::function<bool()>& condition, int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(1);
    }
    return true;
}
