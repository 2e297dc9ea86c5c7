/*
 * Reads the wall clock through QDateTime for the core's Clock port.
 */
#include "systemclock.h"

#include <QDateTime>

qint64 SystemClock::now() const
{
    return QDateTime::currentSecsSinceEpoch();
}

qint64 SystemClock::milliseconds() const
{
    return QDateTime::currentMSecsSinceEpoch();
}
