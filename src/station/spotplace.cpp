/*
 * Fills a SpotPlace in stages. locate copies the DX country's zone, continent and position, the
 * spotter's continent, and the band and mode from the frequency. aim then adds the bearing and
 * distance from the home locator, and judge adds the need from the log. pathsTo works out one path
 * per country of the table beforehand, so that aim can reuse a path by the country's index.
 */
#include "spotplace.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace spotplace {

SpotPlace locate(const CountryTable &countries, QByteArrayView dxCall, QByteArrayView spotter,
                 QByteArrayView frequency, QByteArrayView comment)
{
    return locate(countries.lookup(dxCall), countries.lookup(spotter), frequency, comment);
}

SpotPlace locate(const CountryMatch &dx, const CountryMatch &from, QByteArrayView frequency,
                 QByteArrayView comment)
{
    SpotPlace place;
    place.country = dx.country;
    place.noCountry = dx.noCountry;
    // Without a country, the zone, continent and position stay at their defaults.
    if (dx.country) {
        place.cqZone = qint16(dx.cqZone);
        std::memcpy(place.continent, dx.continent, sizeof place.continent);
        place.latitude = float(dx.latitude);
        place.longitude = float(dx.longitude);
    }
    if (from.country)
        std::memcpy(place.spotterContinent, from.continent, sizeof place.spotterContinent);
    // from_chars: no copy and no locale, once per new spot.
    frequency = frequency.trimmed();
    double kHz = 0;
    const auto [end, error] =
        std::from_chars(frequency.data(), frequency.data() + frequency.size(), kHz);
    // The whole trimmed text must be a number: "14025.0" reads, but "14025kHz" does not and leaves
    // kHz, band and mode unset.
    const bool ok = error == std::errc() && end == frequency.data() + frequency.size();
    if (ok && std::isfinite(kHz) && kHz > 0) {
        place.kHz = kHz;
        place.band = qint8(bandplan::bandOf(kHz));
        place.mode = bandplan::spotMode(kHz, comment);
    }
    return place;
}

namespace {

void setPath(SpotPlace &place, const GreatCircle &path)
{
    // A bearing of 359.6 rounds to 360 and wraps to 0.
    place.bearing = qint16(std::lround(path.bearing) % 360);
    place.distanceKm = qint32(std::lround(path.distanceKm));
}

// The path worked out for this spot alone.
void aimAlone(SpotPlace &place, const std::optional<LatLon> &home)
{
    place.bearing = -1;
    place.distanceKm = -1;
    if (!home || !place.country)
        return;
    setPath(place, locator::shortPath(*home, LatLon{place.latitude, place.longitude}));
}

} // namespace

void aim(SpotPlace &place, const CountryTable &countries, const std::vector<GreatCircle> &paths,
         const std::optional<LatLon> &home)
{
    const std::vector<Country> &all = countries.countries();
    // The pointer bounds make sure the country belongs to this table before its index picks a
    // path.
    if (home && place.country && !all.empty() && place.country >= all.data() &&
        place.country < all.data() + all.size()) {
        const auto index = std::size_t(place.country - all.data());
        // A call with a position of its own (an override in the file) is worked out for itself.
        if (index < paths.size() && place.latitude == float(place.country->latitude) &&
            place.longitude == float(place.country->longitude)) {
            setPath(place, paths[index]);
            return;
        }
    }
    aimAlone(place, home);
}

std::vector<GreatCircle> pathsTo(const CountryTable &countries, const LatLon &home)
{
    std::vector<GreatCircle> paths;
    paths.reserve(countries.countries().size());
    for (const Country &country : countries.countries()) {
        // Going through float matches the float position held in SpotPlace. That way aim's
        // equality test holds for a country's own position, and the stored path equals what
        // aimAlone would give.
        paths.push_back(locator::shortPath(
            home, LatLon{double(float(country.latitude)), double(float(country.longitude))}));
    }
    return paths;
}

void judge(SpotPlace &place, const WorkedIndex *worked, quint8 confirmations)
{
    // With no log or no country the need is Need::Unknown, which the filter never chooses.
    place.need = worked && place.country
                     ? worked->need(place.country->entity, place.band,
                                    bandplan::classOf(place.mode), confirmations)
                     : Need::Unknown;
}

} // namespace spotplace
