#include "spotorder.h"

#include "numtext.h"

namespace spotorder {
namespace {

int threeWay(qint64 a, qint64 b)
{
    return a < b ? -1 : (a > b ? 1 : 0);
}

} // namespace

int sortKeyFor(int column)
{
    // QUIRK: "Info" sorts by time like "GMT", and a click on "GMT" leaves the key of "Info"; kept
    // on purpose, as the list's operators know it.
    return column == Time ? Info : column;
}

int compare(const SpotRecord &a, const SpotRecord &b, int sortKey)
{
    switch (sortKey) {
    case DxCall:
        return fieldText(a.dxCall).compare(fieldText(b.dxCall));
    case Frequency:
        // QUIRK: by whole kilohertz, the decimals ignored (14025.1 and 14025.9 are equal); kept on
        // purpose, as the list's operators know it.
        return threeWay(atoiPrefix(fieldText(a.frequency)), atoiPrefix(fieldText(b.frequency)));
    case Info:
    case Time:
    case Age:
        return threeWay(b.time, a.time); // newest first
    case Spotter:
        return fieldText(a.spotter).compare(fieldText(b.spotter));
    default:
        return 0;
    }
}

namespace {

// Known values ascending, then the unknown ones.
int knownFirst(bool aKnown, bool bKnown, int byValue)
{
    if (aKnown != bKnown)
        return aKnown ? -1 : 1;
    return aKnown ? byValue : 0;
}

// The most needed first: a new country, a new band, a new mode, a confirmation, then the rest.
int needRank(Need need)
{
    switch (need) {
    case Need::NewCountry:
        return 0;
    case Need::NewBand:
        return 1;
    case Need::NewMode:
        return 2;
    case Need::Unconfirmed:
        return 3;
    case Need::Worked:
        return 4;
    case Need::Unknown:
        break;
    }
    return 5;
}

} // namespace

int comparePlaces(const SpotPlace &a, const SpotPlace &b, int sortKey)
{
    switch (sortKey) {
    case Country:
        return knownFirst(a.country, b.country,
                          a.country && b.country ? a.country->name.compare(b.country->name) : 0);
    case Continent:
        return knownFirst(a.country, b.country,
                          QByteArrayView(a.continent).compare(QByteArrayView(b.continent)));
    case CqZone:
        return knownFirst(a.country, b.country, threeWay(a.cqZone, b.cqZone));
    case Bearing:
        return knownFirst(a.bearing >= 0, b.bearing >= 0, threeWay(a.bearing, b.bearing));
    case Distance:
        return knownFirst(a.distanceKm >= 0, b.distanceKm >= 0,
                          threeWay(a.distanceKm, b.distanceKm));
    case NeedColumn:
        return threeWay(needRank(a.need), needRank(b.need));
    default:
        return 0;
    }
}

} // namespace spotorder
