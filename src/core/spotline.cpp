#include "spotline.h"

#include "numtext.h"

#include <QDateTime>
#include <QTimeZone>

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

// Cut-to-range view: a position beyond the line counts as absent.
QByteArrayView columns(QByteArrayView line, qsizetype start, qsizetype length)
{
    if (start >= line.size())
        return {};
    return line.sliced(start, qMin(length, line.size() - start));
}

} // namespace

std::optional<SpotRecord> parse(QByteArrayView line, qint64 nowUtcSeconds)
{
    // Spotter: the call before the colon, however long it is. Some nodes cut a long call and leave
    // out the colon; a blank ends the call then.
    qsizetype i = skipBlanks(line, qMin(SpotterStart, line.size()));
    const qsizetype callStart = i;
    while (i < line.size() && line[i] != ':' && !isBlank(line[i]))
        ++i;
    const QByteArrayView spotter = line.sliced(callStart, i - callStart);
    i = skipBlanks(line, i);
    if (i < line.size() && line[i] == ':')
        ++i;

    // Frequency: the word after the call; a node that pushed it right does not lose it. In a line
    // whose call fits the standard columns the frequency column ends before the DX call column,
    // where a call may follow without a blank.
    const qsizetype freqEnd = i <= FrequencyStart + 1 ? DxCallStart : line.size();
    i = skipBlanks(line, i);
    const qsizetype freqStart = i;
    while (i < line.size() && i < freqEnd && !isBlank(line[i]))
        ++i;
    const QByteArrayView frequency =
        line.sliced(freqStart, i - freqStart).first(qMin(i - freqStart, MaxFrequency));
    if (atoiPrefix(frequency) == 0)
        return std::nullopt;

    // DX call: the next word, as long as it starts before the comment column (a spot without a
    // call must not take the comment's first word for one).
    i = skipBlanks(line, i);
    QByteArrayView dxCall;
    if (i < CommentStart) {
        const qsizetype dxStart = i;
        while (i < line.size() && !isBlank(line[i]))
            ++i;
        dxCall = line.sliced(dxStart, qMin(i - dxStart, MaxDxCall));
    }

    SpotRecord spot;
    setField(spot.spotter, spotter.toByteArray().toUpper());
    setField(spot.frequency, frequency);
    setField(spot.dxCall, dxCall);
    setField(spot.comment, columns(line, CommentStart, CommentLength));
    const QByteArrayView time = columns(line, TimeStart, TimeLength);
    spot.time =
        spotTime(atoiPrefix(columns(time, 0, 2)), atoiPrefix(columns(time, 2, 2)), nowUtcSeconds);
    return spot;
}

SpotTime spotTime(int hour, int minute, qint64 nowUtcSeconds)
{
    const QDateTime now = QDateTime::fromSecsSinceEpoch(nowUtcSeconds, QTimeZone::utc());
    QDate date = now.date();
    const QTime clock = now.time();
    const bool inRange = hour >= 0 && hour < 24 && minute >= 0 && minute < 60;
    if (inRange && hour * 60 + minute > clock.hour() * 60 + clock.minute() + MidnightSlackMinutes)
        date = date.addDays(-1);
    SpotTime t;
    t.year = static_cast<quint16>(date.year());
    t.month = static_cast<quint16>(date.month());
    t.dayOfWeek = static_cast<quint16>(date.dayOfWeek() % 7);
    t.day = static_cast<quint16>(date.day());
    // Out-of-range values are kept as the line gave them.
    t.hour = static_cast<quint16>(hour);
    t.minute = static_cast<quint16>(minute);
    t.second = static_cast<quint16>(clock.second());
    t.millisecond = 0;
    return t;
}

} // namespace spotline
