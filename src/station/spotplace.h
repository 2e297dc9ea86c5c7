#pragma once
// Where a spot is and what it means to this station: the DX call's country with its zone,
// continent and position, the spotter's continent, the bearing and distance from the operator's
// locator, the spot's band and mode, and whether the log needs it. Worked out once per new spot
// and kept beside it in the spot store; the DX list shows it, the rig and rotator commands use it.
#include "bandplan.h"
#include "countrytable.h"
#include "locator.h"
#include "workedindex.h"

#include <QByteArrayView>

#include <optional>
#include <vector>

struct SpotPlace {
    const Country *country = nullptr; // nullptr: unknown, or no country
    bool noCountry = false;           // /MM, /AM
    qint16 cqZone = 0;
    char continent[3] = {};
    char spotterContinent[3] = {};
    float latitude = 0;
    float longitude = 0;
    qint16 bearing = -1;    // whole degrees, -1 when not known (no locator or no country)
    qint32 distanceKm = -1; // -1 when not known
    double kHz = 0;
    qint8 band = bandplan::NoBand;
    bandplan::Mode mode = bandplan::Mode::Unknown;
    Need need = Need::Unknown;
    bool alerted = false; // the spot raised an alert (the watch list); kept when placed anew
};

namespace spotplace {

// The country of the DX call and the spotter's continent, the band and the mode.
SpotPlace locate(const CountryTable &countries, QByteArrayView dxCall, QByteArrayView spotter,
                 QByteArrayView frequency, QByteArrayView comment);
// The same with the DX call and the spotter already looked up.
SpotPlace locate(const CountryMatch &dx, const CountryMatch &spotter, QByteArrayView frequency,
                 QByteArrayView comment);
// Bearing and distance from the operator's locator; cleared without one. The paths to the
// countries' own positions are worked out beforehand (one per country of the table, in its order):
// the trigonometry is done once per country, not once per spot.
void aim(SpotPlace &place, const CountryTable &countries, const std::vector<GreatCircle> &paths,
         const std::optional<LatLon> &home);
std::vector<GreatCircle> pathsTo(const CountryTable &countries, const LatLon &home);
// The need from the log; Unknown without a log or a country. confirmations: the kinds that count
// (adif::Confirmation bits; none: worked and confirmed are not told apart).
void judge(SpotPlace &place, const WorkedIndex *worked, quint8 confirmations = 0);

} // namespace spotplace
