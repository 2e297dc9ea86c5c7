#pragma once
// Calls the operator names with wildcards ("VK*", "*/P", "3Y0?"): the DX list's filter and the
// alert watch list read them. '*' stands for any run of characters (none too), '?' for one; ASCII
// letters match in either case. Pure functions.
#include <QByteArrayList>
#include <QByteArrayView>

namespace callpattern {

// Patterns longer than this match nothing: a call is never longer.
inline constexpr qsizetype MaxPatternLength = 31;

bool matches(QByteArrayView pattern, QByteArrayView call);

// The patterns of a list as the operator types it: separated by commas or blanks, empty ones
// left out, in upper case ("vk*, */p" -> "VK*", "*/P").
QByteArrayList parseList(QByteArrayView text);
// The list as it is written back: comma-separated.
QByteArray joinList(const QByteArrayList &patterns);

// True when any pattern of the list matches the call; an empty list matches every call.
bool matchesAny(const QByteArrayList &patterns, QByteArrayView call);

// Whether two calls are one character apart: one substitution, insertion or deletion
// (case ignored). Equal calls are not.
bool oneEditApart(QByteArrayView a, QByteArrayView b);

} // namespace callpattern
