#include "spotplace.h"

#include <cmath>
#include <cstring>

namespace spotplace {

SpotPlace locate(const CountryTable &countries, QByteArrayView dxCall, QByteArrayView spotter,
                 QByteArrayView frequency, QByteArrayView comment)
{
    SpotPlace place;
    const CountryMatch dx = countries.lookup(dxCall);
    place.country = dx.country;
    place.noCountry = dx.noCountry;
    if (dx.country) {
        place.cqZone = qint16(dx.cqZone);
        std::memcpy(place.continent, dx.continent, sizeof place.continent);
        place.latitude = float(dx.latitude);
        place.longitude = float(dx.longitude);
    }
    const CountryMatch from = countries.lookup(spotter);
    if (from.country)
        std::memcpy(place.spotterContinent, from.continent, sizeof place.spotterContinent);
    bool ok = false;
    const double kHz = frequency.trimmed().toDouble(&ok);
    if (ok && std::isfinite(kHz) && kHz > 0) {
        place.kHz = kHz;
        place.band = qint8(bandplan::bandOf(kHz));
        place.mode = bandplan::spotMode(kHz, comment);
    }
    return place;
}

void aim(SpotPlace &place, const std::optional<LatLon> &home)
{
    place.bearing = -1;
    place.distanceKm = -1;
    if (!home || !place.country)
        return;
    const GreatCircle path = locator::shortPath(*home, LatLon{place.latitude, place.longitude});
    place.bearing = qint16(std::lround(path.bearing) % 360);
    place.distanceKm = qint32(std::lround(path.distanceKm));
}

void judge(SpotPlace &place, const WorkedIndex *worked)
{
    place.need = worked && place.country ? worked->need(place.country->entity, place.band,
                                                        bandplan::classOf(place.mode))
                                         : Need::Unknown;
}

} // namespace spotplace
