#pragma once
// The stations the band map shows on one band: the stored spots the DX list's filter lets through
// and that are young enough, merged per station with the [FILTER] merge windows (StationRows), and
// of each call only the station its newest spot on the band names. A value computed afresh from the
// store whenever something changed; BandMapWindow paints it.
#include "spotfilter.h"
#include "spotplace.h"
#include "stationrows.h"

#include <QByteArray>
#include <QByteArrayList>

#include <vector>

class SpotStore;

struct MapStation {
    QByteArray call;              // upper case
    double kHz = 0;               // of its newest spot
    qint64 time = 0;              // of its newest spot
    QByteArrayList spotters;      // distinct, in the order they first spotted it
    Need need = Need::Unknown;    // of its newest spot
    quint64 serial = 0;           // its newest spot, the one a click acts on
    std::vector<quint64> serials; // every spot merged into it, oldest first
    bool holds(quint64 spot) const;
};

struct MapRules {
    SpotFilter filter;
    MergeWindows merge;
    int hideMinutes = 60; // 0: never too old
};

namespace bandmapspots {

// Whole minutes a spot of `time` is old at `now`; never negative.
qint64 ageMinutes(qint64 time, qint64 now);
// How far a label of that age has faded: 0 (new) to 1 (fully), over `fadeMinutes` (0: never).
double fade(qint64 ageMinutes, int fadeMinutes);

// The stations on `band` (bandplan index), ordered by frequency.
std::vector<MapStation> collect(const SpotStore &store, const MapRules &rules, qint64 now,
                                int band);

} // namespace bandmapspots
