#include "spotannouncement.h"

#include <cstdio>

namespace spotannouncement {

QByteArray text(const SpotRecord &spot)
{
    // Spotter 14, frequency 12, call 12, comment 30 and two numbers of at most 5 digits each stay
    // well inside the buffer.
    char line[128];
    const int n =
        std::snprintf(line, sizeof line, "DX de %s: %12.12s %-12.12s %-30.30s %2.2d%2.2dZ\r",
                      spot.spotter, spot.frequency, spot.dxCall, spot.comment,
                      spottime::hour(spot.time), spottime::minute(spot.time));
    return QByteArray(line, qBound(0, n, int(sizeof line) - 1));
}

QByteArrayList digipeaters(QByteArrayView via)
{
    QByteArrayList calls;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= via.size(); ++i) {
        if (i == via.size() || via[i] == ',' || via[i] == ' ') {
            if (i > start)
                calls << via.sliced(start, i - start).toByteArray();
            start = i + 1;
        }
    }
    return calls;
}

} // namespace spotannouncement
