#pragma once
// Runs the event loop until a condition holds: socket events are handled as they come, where the
// QTRY macros would sleep 10 ms between looks (a local conversation makes dozens of hops).
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTimer>

#include <functional>

inline bool spinUntil(const std::function<bool()> &done, int timeoutMs = 10000)
{
    QTimer heartbeat; // wakes the loop now and then, so the deadline is seen without events
    heartbeat.start(10);
    const QDeadlineTimer deadline(timeoutMs);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}
