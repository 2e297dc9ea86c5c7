#pragma once
// Spot records for tests, as the decoder makes them.
#include "spotrecord.h"

#include <QByteArray>

inline SpotRecord makeSpot(const QByteArray &dx, const QByteArray &frequency,
                           const QByteArray &comment = "", const QByteArray &spotter = "G3SXW",
                           int minute = 0)
{
    SpotRecord s;
    setField(s.dxCall, dx);
    setField(s.frequency, frequency);
    setField(s.spotter, spotter);
    setField(s.comment, comment);
    s.time = SpotTime{2026, 12, 0, 6, 15, quint16(minute), 0, 0};
    return s;
}
