#pragma once
// Cuts one "DX de" line into a SpotRecord. Pure functions, used by the SpotDecoder and by tests;
// the current time comes in as a parameter.
#include "spotrecord.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QtGlobal>

#include <optional>

namespace spotline {

// Columns of the standard layout for the parts that nodes keep in place.
inline constexpr qsizetype SpotterStart = 6;
inline constexpr qsizetype FrequencyStart = 13;
inline constexpr qsizetype DxCallStart = 26;
inline constexpr qsizetype CommentStart = 39;
inline constexpr qsizetype TimeStart = 70;
inline constexpr qsizetype MaxFrequency = 13;
// A spot time this far ahead of the clock was made before midnight.
inline constexpr int MidnightSlackMinutes = 10;

// The whole part of a frequency may be at most this (kHz): what a node's 32-bit field carries.
inline constexpr qint64 MaxWholeFrequency = 2147483647;

// The spot, or nothing when the line is none: it has no spotter, its frequency is no plain
// positive number of at most MaxFrequency characters, it has no DX call, or it has no time (the
// last "HHMMZ" word after the DX call) or one that is no time of day. The DX call is the whole
// word; the comment is what stands between the node's comment column (or, when the call overran
// it or was pushed right, the first word after the call) and the time, so a long call or a wider
// page that pushes the right-hand columns along changes nothing.
std::optional<SpotRecord> parse(QByteArrayView line, qint64 nowUtcSeconds);

// The line as a terminal shows it: ANSI escape sequences (colours) removed, and the control
// characters before its first shown character (a bell, a form feed) dropped. The result is the
// line itself when there is nothing to remove, else built in `scratch`.
QByteArrayView shownText(QByteArrayView line, QByteArray &scratch);

// Today's UTC date and the current seconds with the spot's hour and minute (a time of day, as
// parse() takes it from the line), in seconds since the epoch; the previous day when that moment
// would lie ahead of the clock.
qint64 spotTime(int hour, int minute, qint64 nowUtcSeconds);

// Whether a text is a frequency as spot lines write it: digits with at most one decimal point, a
// whole part above zero, at most MaxFrequency characters.
bool isFrequencyText(QByteArrayView text);

} // namespace spotline
