/*
 * Wildcard matching of calls and lists of patterns. parseList turns the operator's text into
 * unique upper-case patterns, matchesAny tests a call against them through matches, and joinList
 * writes them back. oneEditApart is a separate test for calls that differ by one character.
 */
#include "callpattern.h"

#include "asciitext.h"

namespace callpattern {

bool matches(QByteArrayView pattern, QByteArrayView call)
{
    // An empty pattern matches nothing, not even an empty call.
    if (pattern.size() > MaxPatternLength || pattern.isEmpty())
        return false;
    // Greedy with one saved star: linear for a single '*', never worse than pattern x call.
    qsizetype p = 0;
    qsizetype c = 0;
    qsizetype star = -1;
    // star is the position of the last '*' seen; starCall is the call position up to which that
    // star is currently taken to reach.
    qsizetype starCall = 0;
    while (c < call.size()) {
        if (p < pattern.size() &&
            (pattern[p] == '?' || asciitext::upper(pattern[p]) == asciitext::upper(call[c]))) {
            ++p;
            ++c;
        } else if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            starCall = c;
        } else if (star >= 0) {
            p = star + 1;
            c = ++starCall;
        } else {
            return false;
        }
    }
    // Trailing stars match nothing, so "VK*" matches "VK".
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

QByteArrayList parseList(QByteArrayView text)
{
    QByteArrayList patterns;
    qsizetype i = 0;
    const auto separator = [](char c) { return c == ',' || c == ' ' || c == '\t'; };
    while (i < text.size()) {
        while (i < text.size() && separator(text[i]))
            ++i;
        const qsizetype start = i;
        while (i < text.size() && !separator(text[i]))
            ++i;
        if (i > start) {
            const QByteArray pattern = text.sliced(start, i - start).toByteArray().toUpper();
            // Duplicates are compared after upper-casing, so "vk*, VK*" keeps one pattern.
            if (!patterns.contains(pattern))
                patterns.append(pattern);
        }
    }
    return patterns;
}

QByteArray joinList(const QByteArrayList &patterns)
{
    return patterns.join(',');
}

bool matchesAny(const QByteArrayList &patterns, QByteArrayView call)
{
    if (patterns.isEmpty())
        return true;
    for (const QByteArray &pattern : patterns) {
        if (matches(pattern, call))
            return true;
    }
    return false;
}

bool oneEditApart(QByteArrayView a, QByteArrayView b)
{
    if (a.size() < b.size())
        std::swap(a, b);
    const qsizetype longer = a.size();
    const qsizetype shorter = b.size();
    if (longer - shorter > 1)
        return false;
    const auto same = [](char x, char y) { return asciitext::upper(x) == asciitext::upper(y); };
    qsizetype i = 0;
    while (i < shorter && same(a[i], b[i]))
        ++i;
    if (i == shorter)
        return longer != shorter; // one extra character at the end, or equal
    // The rest must agree after skipping one character of the longer (or of both for a
    // substitution).
    const qsizetype skipB = longer == shorter ? 1 : 0;
    // For "G0ABC" and "G0AC" the scan stops at index 3. skipB is 0, so a[4] 'C' is compared with
    // b[3] 'C' and the result is true.
    for (qsizetype j = i + 1, k = i + skipB; j < longer; ++j, ++k) {
        if (!same(a[j], b[k]))
            return false;
    }
    return true;
}

} // namespace callpattern
