/*
 * Decides per spot whether it passes each chosen set. Each of the spot's values is mapped to a bit
 * index, -1 when unknown, and tested against its set. An empty set passes everything, and a set
 * with any bit set never passes -1.
 */
#include "spotfilter.h"

#include "asciitext.h"
#include "callpattern.h"

namespace continents {
namespace {

constexpr const char *names[Count] = {"AF", "AN", "AS", "EU", "NA", "OC", "SA"};

} // namespace

int index(QByteArrayView name)
{
    for (int i = 0; i < Count; ++i) {
        if (asciitext::isWord(name.trimmed(), names[i]))
            return i;
    }
    return -1;
}

QByteArrayView name(int index)
{
    return index >= 0 && index < Count ? QByteArrayView(names[index]) : QByteArrayView();
}

} // namespace continents

namespace {

template <typename Bits> bool chosen(Bits set, int value)
{
    // Out-of-range indexes, -1 among them, are never chosen, and the shift stays within the type's
    // width.
    return value >= 0 && value < int(sizeof(Bits) * 8) && (set >> value) & 1;
}

template <typename Bits> bool passes(Bits set, int value)
{
    return set == 0 || chosen(set, value);
}

int continentOf(const char (&field)[3])
{
    // qstrnlen stops at three bytes in case the field fills its whole array.
    return continents::index(QByteArrayView(field, qstrnlen(field, sizeof field)));
}

// Worked but not confirmed is worked before, as far as the filter asks.
int needChosen(Need need)
{
    if (need == Need::Unknown)
        return -1;
    // Unconfirmed spots test the Worked bit.
    return int(need == Need::Unconfirmed ? Need::Worked : need);
}

} // namespace

bool SpotFilter::shows(QByteArrayView dxCall, const SpotPlace &place, bool skimmer) const
{
    return !(hideSkimmers && skimmer) && passes(bands, place.band) &&
           passes(modes, place.mode == bandplan::Mode::Unknown ? -1 : int(place.mode)) &&
           passes(dxContinents, continentOf(place.continent)) &&
           passes(spotterContinents, continentOf(place.spotterContinent)) &&
           passes(cqZones, place.cqZone >= 1 && place.cqZone <= MaxCqZone ? place.cqZone : -1) &&
           passes(needs, needChosen(place.need)) && callpattern::matchesAny(calls, dxCall);
}

bool SpotFilter::isOpen() const
{
    // Compares every field, the call patterns included, with a default-constructed filter.
    return *this == SpotFilter{};
}
