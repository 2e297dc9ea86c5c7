#pragma once
// The orders of the DX list's columns: what a heading click sorts by. Pure functions over two
// records, used by the DX list model and by tests.
#include "spotrecord.h"

#include <QtGlobal>

namespace spotorder {

enum Column : int { DxCall = 0, Frequency = 1, Info = 2, Time = 3, Spotter = 4 };

// The sort key a click on a column leaves behind: "Info" and "GMT" both sort by time and leave the
// key of "Info".
int sortKeyFor(int column);

// Negative when a goes first, 0 when equal, positive when b goes first.
int compare(const SpotRecord &a, const SpotRecord &b, int sortKey);

// The moment of a spot as milliseconds in one ordered number; -1 for fields that form no valid
// date and time, which sort as the oldest.
qint64 timeKey(const SpotTime &t);

} // namespace spotorder
