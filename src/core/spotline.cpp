#include "spotline.h"

#include "numtext.h"

#include <algorithm>

namespace spotline {
namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

qsizetype skipBlanks(QByteArrayView line, qsizetype i)
{
    while (i < line.size() && isBlank(line[i]))
        ++i;
    return i;
}

qsizetype wordEnd(QByteArrayView line, qsizetype i)
{
    while (i < line.size() && !isBlank(line[i]))
        ++i;
    return i;
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool isNumberText(QByteArrayView text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return isDigit(c) || c == '.'; });
}

// A plain positive number as a node carries it: digits with at most one decimal point that has
// digits on both sides, a whole part from 1 up to what a 32-bit field holds (some 2 THz in kHz,
// far above any band a spot is made on).
bool isFrequency(QByteArrayView text)
{
    if (text.isEmpty() || text.size() > MaxFrequency || !isDigit(text.front()) ||
        !isDigit(text.back()) || !isNumberText(text) || text.count('.') > 1)
        return false;
    qint64 whole = 0;
    for (qsizetype i = 0; i < text.size() && text[i] != '.'; ++i) {
        whole = whole * 10 + (text[i] - '0');
        if (whole > MaxWholeFrequency)
            return false;
    }
    return whole > 0;
}

struct TimeWord {
    qsizetype start = -1; // -1: the line has no time
    int hour = 0;
    int minute = 0;
    bool valid = true;
};

// The last word from `from` on that is meant as a time: four digits or signs and a "Z". Words end
// at blanks and control characters (nodes ring the bell after the time). In the standard columns
// a comment that fills its 31 columns runs into the time without a blank.
TimeWord lastTimeWord(QByteArrayView line, qsizetype from)
{
    TimeWord found;
    qsizetype i = from;
    while (i < line.size()) {
        while (i < line.size() && quint8(line[i]) <= ' ')
            ++i;
        const qsizetype start = i;
        while (i < line.size() && quint8(line[i]) > ' ')
            ++i;
        if (i - start < 5 || (i - start > 5 && i - 5 != TimeStart) || line[i - 1] != 'Z')
            continue;
        const QByteArrayView hhmm = line.sliced(i - 5, 4);
        if (!std::all_of(hhmm.begin(), hhmm.end(),
                         [](char c) { return isDigit(c) || c == '-' || c == '+'; }))
            continue;
        found.start = i - 5;
        found.valid = std::all_of(hhmm.begin(), hhmm.end(), isDigit);
        if (found.valid) {
            found.hour = atoiPrefix(hhmm.first(2));
            found.minute = atoiPrefix(hhmm.sliced(2));
            found.valid = found.hour < 24 && found.minute < 60;
        }
    }
    return found;
}

} // namespace

bool isFrequencyText(QByteArrayView text)
{
    return isFrequency(text);
}

std::optional<SpotRecord> parse(QByteArrayView line, qint64 nowUtcSeconds)
{
    // Spotter: the call before the colon, however long it is. Some nodes cut a long call and leave
    // out the colon; a blank ends the call then.
    qsizetype i = skipBlanks(line, qMin(SpotterStart, line.size()));
    const qsizetype callStart = i;
    while (i < line.size() && line[i] != ':' && !isBlank(line[i]))
        ++i;
    const QByteArrayView spotter = line.sliced(callStart, i - callStart);
    if (spotter.isEmpty())
        return std::nullopt;
    i = skipBlanks(line, i);
    if (i < line.size() && line[i] == ':')
        ++i;

    // Frequency: the word after the call; a node that pushed it right does not lose it. In a line
    // whose call fits the standard columns the frequency column ends before the DX call column,
    // where a call may follow without a blank: a word that is no number as a whole is cut there
    // (a number too long for a frequency is no spot, not a frequency and a call).
    const bool shortSpotter = i <= FrequencyStart + 1;
    i = skipBlanks(line, i);
    const qsizetype freqStart = i;
    qsizetype freqEnd = wordEnd(line, i);
    if (shortSpotter && freqEnd > DxCallStart &&
        !isNumberText(line.sliced(freqStart, freqEnd - freqStart)))
        freqEnd = DxCallStart;
    const QByteArrayView frequency =
        line.sliced(freqStart, qMax<qsizetype>(0, freqEnd - freqStart));
    if (!isFrequency(frequency))
        return std::nullopt;
    i = freqEnd;

    // DX call: the next word, as long as it starts before the comment column (a spot without a
    // call must not take the comment's first word for one).
    i = skipBlanks(line, i);
    if (i >= CommentStart || i >= line.size())
        return std::nullopt;
    const qsizetype dxStart = i;
    i = wordEnd(line, i);
    const QByteArrayView dxCall = line.sliced(dxStart, i - dxStart);
    // The comment stands where the node put it: in its column after a call in its own column;
    // after a call that overran that column, or that a long spotter pushed along, where its first
    // word is (a node that keeps the comment in its column and one that pushes it along agree).
    const bool standardColumns =
        dxStart == DxCallStart && i < CommentStart && skipBlanks(line, i) >= CommentStart;
    const qsizetype commentStart = standardColumns ? CommentStart : skipBlanks(line, i);

    const TimeWord time = lastTimeWord(line, i);
    if (time.start < 0 || !time.valid)
        return std::nullopt;
    const qsizetype commentEnd = time.start;

    SpotRecord spot;
    setField(spot.spotter, spotter.toByteArray().toUpper());
    setField(spot.frequency, frequency);
    setField(spot.dxCall, dxCall);
    // A call that begins with a NUL is stored empty: no call.
    if (fieldText(spot.spotter).isEmpty() || fieldText(spot.dxCall).isEmpty())
        return std::nullopt;
    if (commentStart < commentEnd)
        setField(spot.comment, line.sliced(commentStart, commentEnd - commentStart));
    spot.time = spotTime(time.hour, time.minute, nowUtcSeconds);
    return spot;
}

QByteArrayView shownText(QByteArrayView line, QByteArray &scratch)
{
    constexpr char Esc = '\x1b';
    const auto isControl = [](char c) { return quint8(c) < ' ' || c == '\x7f'; };
    if ((line.isEmpty() || !isControl(line.front())) && !line.contains(Esc))
        return line;
    scratch.clear();
    scratch.reserve(line.size());
    qsizetype i = 0;
    const qsizetype n = line.size();
    while (i < n) {
        const char c = line[i];
        if (c != Esc) {
            if (!scratch.isEmpty() || !isControl(c))
                scratch += c;
            ++i;
            continue;
        }
        ++i; // the escape; what follows it belongs to the sequence
        if (i < n && line[i] == '[') {
            // Control sequence: parameters and intermediates up to a final byte from @ to ~.
            ++i;
            while (i < n && !(line[i] >= '@' && line[i] <= '~'))
                ++i;
            ++i;
        } else if (i < n && line[i] == ']') {
            // Operating-system command: up to a bell or the string terminator ESC backslash.
            ++i;
            while (i < n && line[i] != '\a' &&
                   !(line[i] == Esc && i + 1 < n && line[i + 1] == '\\'))
                ++i;
            i += i < n && line[i] == Esc ? 2 : 1;
        } else {
            ++i; // a two-character sequence
        }
    }
    return scratch;
}

qint64 spotTime(int hour, int minute, qint64 nowUtcSeconds)
{
    qint64 date = spottime::day(nowUtcSeconds) * spottime::SecondsPerDay;
    const qint64 sinceMidnight = nowUtcSeconds - date;
    if (hour * 60 + minute > sinceMidnight / 60 + MidnightSlackMinutes)
        date -= spottime::SecondsPerDay;
    return date + hour * 3600 + minute * 60 + sinceMidnight % 60;
}

} // namespace spotline
