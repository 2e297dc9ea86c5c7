#pragma once
// Spot records for tests, as the decoder makes them, and spot times written as dates.
#include "spotrecord.h"

#include <QByteArray>
#include <QDateTime>
#include <QTimeZone>

// A UTC date and time as a spot time (seconds since the epoch).
inline qint64 utcSeconds(int year, int month, int day, int hour, int minute, int second = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second), QTimeZone::utc())
        .toSecsSinceEpoch();
}

inline SpotRecord makeSpot(const QByteArray &dx, const QByteArray &frequency,
                           const QByteArray &comment = "", const QByteArray &spotter = "G3SXW",
                           int minute = 0)
{
    SpotRecord s;
    setField(s.dxCall, dx);
    setField(s.frequency, frequency);
    setField(s.spotter, spotter);
    setField(s.comment, comment);
    s.time = utcSeconds(2026, 12, 6, 15, minute);
    return s;
}
