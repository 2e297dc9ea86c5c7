#include "spotlisting.h"

#include "numtext.h"
#include "spotline.h"

#include <QDate>

#include <algorithm>

namespace spotlisting {
namespace {

// The comment of a "DX de" line holds at most this many characters; a listed spot keeps the same.
constexpr qsizetype MaxComment = 31;
constexpr qsizetype MaxCall = 14; // the room of the record's call fields
constexpr qint64 UnixEpochJulianDay = 2440588;

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool isLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Reads a line word by word: a word ends at a blank; the reader skips the blanks between words.
struct Reader {
    QByteArrayView line;
    qsizetype at = 0;

    void skipBlanks()
    {
        while (at < line.size() && isBlank(line[at]))
            ++at;
    }
    // The next word, after at least one blank unless this is the first word; empty when there is
    // none.
    QByteArrayView word(bool first = false)
    {
        const qsizetype before = at;
        skipBlanks();
        if (!first && at == before)
            return {};
        const qsizetype start = at;
        while (at < line.size() && !isBlank(line[at]))
            ++at;
        return line.sliced(start, at - start);
    }
};

// A call as nodes write it: letters, digits and the signs of portable and skimmer calls, with at
// least one letter and one digit (a word of the text around it has no digit).
bool isCall(QByteArrayView text)
{
    if (text.isEmpty() || text.size() > MaxCall)
        return false;
    const bool allowed = std::all_of(text.begin(), text.end(), [](char c) {
        return isDigit(c) || isLetter(c) || c == '/' || c == '-' || c == '#';
    });
    return allowed && std::any_of(text.begin(), text.end(), isDigit) &&
           std::any_of(text.begin(), text.end(), isLetter);
}

bool allDigits(QByteArrayView text)
{
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), isDigit);
}

// "13-Dec-2026", "3-Dec-2026" or "13-Dec-26": days since 1970, or nothing.
std::optional<qint64> dateDays(QByteArrayView text)
{
    static constexpr const char *months[] = {"jan", "feb", "mar", "apr", "may", "jun",
                                             "jul", "aug", "sep", "oct", "nov", "dec"};
    const qsizetype dash1 = text.indexOf('-');
    const qsizetype dash2 = dash1 < 0 ? -1 : text.indexOf('-', dash1 + 1);
    if (dash1 < 1 || dash1 > 2 || dash2 != dash1 + 4)
        return std::nullopt;
    const QByteArrayView day = text.first(dash1);
    const QByteArrayView month = text.sliced(dash1 + 1, 3);
    const QByteArrayView year = text.sliced(dash2 + 1);
    if (!allDigits(day) || !allDigits(year) || (year.size() != 4 && year.size() != 2))
        return std::nullopt;
    const auto named = std::find_if(std::begin(months), std::end(months), [&](const char *m) {
        return month.compare(QByteArrayView(m), Qt::CaseInsensitive) == 0;
    });
    if (named == std::end(months))
        return std::nullopt;
    const int y = atoiPrefix(year) + (year.size() == 2 ? 2000 : 0);
    const QDate date(y, int(named - std::begin(months)) + 1, atoiPrefix(day));
    if (!date.isValid())
        return std::nullopt;
    return date.toJulianDay() - UnixEpochJulianDay;
}

// "0312Z": seconds since midnight, or nothing.
std::optional<int> timeOfDay(QByteArrayView text)
{
    if (text.size() != 5 || (text[4] != 'Z' && text[4] != 'z') || !allDigits(text.first(4)))
        return std::nullopt;
    const int hour = atoiPrefix(text.first(2));
    const int minute = atoiPrefix(text.sliced(2, 2));
    if (hour > 23 || minute > 59)
        return std::nullopt;
    return hour * 3600 + minute * 60;
}

} // namespace

std::optional<SpotRecord> parse(QByteArrayView line)
{
    // The end of the line: its last shown character, past blanks and control characters (CR, a
    // bell), must close the spotter's brackets.
    qsizetype end = line.size();
    while (end > 0 && quint8(line[end - 1]) <= ' ')
        --end;
    if (end == 0 || line[end - 1] != '>')
        return std::nullopt;
    const qsizetype open = line.first(end).lastIndexOf('<');
    if (open < 0)
        return std::nullopt;
    QByteArrayView spotter = line.sliced(open + 1, end - 1 - open - 1);
    // A node may name the spotter's node after an "@".
    if (const qsizetype at = spotter.indexOf('@'); at >= 0)
        spotter = spotter.first(at);
    if (!isCall(spotter))
        return std::nullopt;

    Reader reader{line.first(open)};
    const QByteArrayView frequency = reader.word(true);
    if (!spotline::isFrequencyText(frequency))
        return std::nullopt;
    const QByteArrayView dxCall = reader.word();
    if (!isCall(dxCall))
        return std::nullopt;
    const std::optional<qint64> days = dateDays(reader.word());
    if (!days)
        return std::nullopt;
    const std::optional<int> seconds = timeOfDay(reader.word());
    if (!seconds)
        return std::nullopt;

    // The comment: what stands between the time and the spotter, without the blanks around it.
    reader.skipBlanks();
    QByteArrayView comment = reader.line.sliced(reader.at);
    while (!comment.isEmpty() && isBlank(comment.back()))
        comment.chop(1);

    SpotRecord spot;
    setField(spot.frequency, frequency);
    setField(spot.dxCall, dxCall);
    setField(spot.spotter, spotter.toByteArray().toUpper());
    setField(spot.comment, comment.first(qMin(comment.size(), MaxComment)));
    spot.time = *days * spottime::SecondsPerDay + *seconds;
    return spot;
}

} // namespace spotlisting
