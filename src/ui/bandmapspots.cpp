/*
 * Turns the spot store into the stations shown on one band's map. collect walks every stored
 * serial and drops spots with no frequency, spots that are too old and spots the filter hides; the
 * rest go into StationRows, which merges them under rules.merge. It then keeps the rows on the
 * band, one station per call (the one with the newest serial), sorted by frequency. ageMinutes and
 * fade give the whole minutes of age and the share of fading.
 */
#include "bandmapspots.h"

#include "bandplan.h"
#include "skimmerspot.h"
#include "spotstore.h"

#include <QHash>

#include <algorithm>

bool MapStation::holds(quint64 spot) const
{
    return std::find(serials.begin(), serials.end(), spot) != serials.end();
}

namespace bandmapspots {

qint64 ageMinutes(qint64 time, qint64 now)
{
    // floorDiv rounds down, and a time in the future gives 0. For example, 90 seconds is 1 minute.
    return std::max<qint64>(0, spottime::floorDiv(now - time, 60));
}

double fade(qint64 ageMinutes, int fadeMinutes)
{
    // A fade time of 0 or less means no fading. For example, 5 minutes of a 20-minute fade gives
    // 0.25.
    if (fadeMinutes <= 0)
        return 0;
    return std::min(1.0, double(ageMinutes) / fadeMinutes);
}

std::vector<MapStation> collect(const SpotStore &store, const MapRules &rules, qint64 now, int band)
{
    const bandplan::Edges edges = bandplan::bandEdges(band);
    StationRows rows(rules.merge);
    // Goes by serial and asks the store for the slot of each one.
    for (quint64 serial = store.firstSerial(); serial < store.endSerial(); ++serial) {
        const int slot = store.slotOfSerial(serial);
        const SpotRecord &spot = store.at(slot);
        const SpotPlace &place = store.place(slot);
        if (place.kHz <= 0)
            continue;
        if (rules.hideMinutes > 0 && ageMinutes(spot.time, now) >= rules.hideMinutes)
            continue;
        const QByteArrayView spotter = fieldText(spot.spotter);
        const QByteArrayView comment = fieldText(spot.comment);
        const SkimmerReading reading = skimmerspot::read(spotter, comment);
        if (!rules.filter.shows(fieldText(spot.dxCall), place, reading.skimmer))
            continue;
        rows.add({fieldText(spot.dxCall), place.kHz, spot.time, spotter, reading}, serial);
    }

    // Of each call only the station its newest spot on the band names: a station that moved shows
    // where it went, not where it was. (Another band is another station: multi-operator stations
    // work several at once.)
    QHash<QByteArray, std::size_t> newestOfCall;
    std::vector<MapStation> stations;
    for (const StationRow &row : rows.rows()) {
        if (!row.alive() || !(row.kHz >= edges.low && row.kHz <= edges.high))
            continue;
        MapStation station;
        station.call = row.call;
        station.kHz = row.kHz;
        station.time = row.time;
        station.spotters = row.spotters;
        station.serials.assign(row.spots.begin(), row.spots.end());
        // The station's newest spot gives its serial and its need.
        station.serial = *std::max_element(station.serials.begin(), station.serials.end());
        station.need = store.place(store.slotOfSerial(station.serial)).need;
        const auto known = newestOfCall.constFind(station.call);
        if (known == newestOfCall.cend()) {
            newestOfCall.insert(station.call, stations.size());
            stations.push_back(std::move(station));
        } else if (stations[*known].serial < station.serial) {
            stations[*known] = std::move(station);
        }
    }
    // A stable sort, so stations on the same frequency keep the order of the rows.
    std::stable_sort(stations.begin(), stations.end(),
                     [](const MapStation &a, const MapStation &b) { return a.kHz < b.kHz; });
    return stations;
}

} // namespace bandmapspots
