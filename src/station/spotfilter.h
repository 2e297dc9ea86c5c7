#pragma once
// What the operator wants to see of the spot flood: bands, modes, the DX's and the spotter's
// continent, CQ zones, needs, calls with wildcards, and whether skimmer spots show. A value with
// one predicate over a spot and its place; the DX list asks it per row, the settings keep it.
#include "spotplace.h"

#include <QByteArrayList>
#include <QByteArrayView>

namespace continents {

inline constexpr int Count = 7;
// "AF", "AN", "AS", "EU", "NA", "OC", "SA" as 0..6, case ignored; -1 for anything else.
int index(QByteArrayView name);
QByteArrayView name(int index);

} // namespace continents

struct SpotFilter {
    // Each set is a bit per value; an empty set lets every value through.
    quint64 bands = 0;            // bit per band index of the band plan
    quint32 modes = 0;            // bit per bandplan::Mode
    quint8 dxContinents = 0;      // bit per continents::index
    quint8 spotterContinents = 0; // bit per continents::index
    quint64 cqZones = 0;          // bit per CQ zone 1..40
    quint8 needs = 0;             // bit per Need; Need::Unknown is never chosen
    QByteArrayList calls;         // call patterns (callpattern)
    bool hideSkimmers = false;

    static constexpr int MaxCqZone = 40;

    // Whether a spot passes. A chosen set hides a spot whose value is not known (no band, no
    // country, no log): the operator asked for something the spot cannot be shown to have.
    bool shows(QByteArrayView dxCall, const SpotPlace &place, bool skimmer) const;
    // Nothing is filtered.
    bool isOpen() const;

    bool operator==(const SpotFilter &) const = default;
};
