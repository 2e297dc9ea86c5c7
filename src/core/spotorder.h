#pragma once
// The orders of the DX list's columns: what a heading click sorts by. Pure functions over two
// records (the first five columns) or two spot places (the station's columns after them), used by
// the DX list model and by tests.
#include "spotplace.h"
#include "spotrecord.h"

#include <QtGlobal>

namespace spotorder {

enum Column : int {
    DxCall = 0,
    Frequency = 1,
    Info = 2,
    Time = 3,
    Spotter = 4,
    // The station's columns: where the spot is and whether the log needs it.
    Country = 5,
    Continent = 6,
    CqZone = 7,
    Bearing = 8,
    Distance = 9,
    NeedColumn = 10,
    // Minutes since the spot's time; sorts like the time, the youngest first.
    Age = 11,
    // The station's row: how many spotters heard it, and what the skimmers among them read.
    Spotters = 12,
    Skimmers = 13,
    ColumnCount // how many there are
};

// Whether a sort key orders the places (the station's columns) rather than the records.
inline constexpr bool comparesPlaces(int sortKey)
{
    return sortKey >= Country && sortKey <= NeedColumn;
}

// Whether a column is ordered by the spot time, so that its natural order puts the newest spots
// first.
inline constexpr bool sortsByTime(int column)
{
    return column == Info || column == Time || column == Age;
}

// The sort key a click on a column leaves behind: "Info" and "GMT" both sort by time and leave the
// key of "Info".
int sortKeyFor(int column);

// Negative when a goes first, 0 when equal, positive when b goes first. The first five keys and
// the age compare the records, the others the places.
int compare(const SpotRecord &a, const SpotRecord &b, int sortKey);
// The station's columns: names and numbers ascending with the unknown ones last; the most needed
// spots first.
int comparePlaces(const SpotPlace &a, const SpotPlace &b, int sortKey);

} // namespace spotorder
