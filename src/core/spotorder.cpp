#include "spotorder.h"

#include "numtext.h"

namespace spotorder {
namespace {

bool isLeap(int y)
{
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

int daysInMonth(int y, int m)
{
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && isLeap(y) ? 29 : days[m - 1];
}

// Days since 1970-01-01 of a proleptic Gregorian date; cheap enough to run inside a sort.
qint64 daysFromCivil(int y, int m, int d)
{
    y -= m <= 2;
    const qint64 era = (y >= 0 ? y : y - 399) / 400;
    const int yoe = y - static_cast<int>(era * 400);
    const int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

int threeWay(qint64 a, qint64 b)
{
    return a < b ? -1 : (a > b ? 1 : 0);
}

} // namespace

int sortKeyFor(int column)
{
    return column == Time ? Info : column;
}

qint64 timeKey(const SpotTime &t)
{
    if (t.year < 1601 || t.month < 1 || t.month > 12 || t.day < 1 ||
        t.day > daysInMonth(t.year, t.month) || t.hour > 23 || t.minute > 59 || t.second > 59 ||
        t.millisecond > 999)
        return -1;
    const qint64 days = daysFromCivil(t.year, t.month, t.day) - daysFromCivil(1601, 1, 1);
    return (((days * 24 + t.hour) * 60 + t.minute) * 60 + t.second) * 1000 + t.millisecond;
}

int compare(const SpotRecord &a, const SpotRecord &b, int sortKey)
{
    switch (sortKey) {
    case DxCall:
        return fieldText(a.dxCall).compare(fieldText(b.dxCall));
    case Frequency:
        return threeWay(atoiPrefix(fieldText(a.frequency)), atoiPrefix(fieldText(b.frequency)));
    case Info:
    case Time:
        return threeWay(timeKey(b.time), timeKey(a.time));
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

// The most needed first: a new country, a new band, a new mode, then the rest.
int needRank(Need need)
{
    switch (need) {
    case Need::NewCountry:
        return 0;
    case Need::NewBand:
        return 1;
    case Need::NewMode:
        return 2;
    case Need::Worked:
        return 3;
    case Need::Unknown:
        break;
    }
    return 4;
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
