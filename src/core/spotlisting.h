#pragma once
// Cuts one line of a node's answer to SH/DX ("  14025.0  VU7A  13-Dec-2026 0312Z  CQ CQ  <DL1ABC>")
// into a SpotRecord. A pure function, used by the SpotDecoder and by tests. The line carries its
// own date, so no clock is needed.
#include "spotrecord.h"

#include <QByteArrayView>

#include <optional>

namespace spotlisting {

// The spot, or nothing when the line is no listing line: it must be, from its first shown
// character, a frequency, a DX call (letters and digits), a date "13-Dec-2026" (or " 3-Dec-26"), a
// time "0312Z", a comment (may be empty) and the spotter in angle brackets at the end of the line.
// A node prompt, a WWV line or a talk line that happens to hold a date is none.
std::optional<SpotRecord> parse(QByteArrayView line);

} // namespace spotlisting
