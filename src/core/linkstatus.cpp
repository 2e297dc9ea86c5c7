#include "linkstatus.h"

#include "texts.h"

namespace linkstatus {

namespace {

// Calls f with each word of the text, split at blanks, each cut at its first CR; stops when f
// returns false.
template <typename F> void forEachWord(QByteArrayView text, F f)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n) {
        while (i < n && text[i] == ' ')
            ++i;
        if (i >= n)
            return;
        qsizetype end = i;
        while (end < n && text[end] != ' ')
            ++end;
        QByteArrayView word = text.sliced(i, end - i);
        if (const qsizetype cr = word.indexOf('\r'); cr >= 0)
            word = word.first(cr);
        if (!f(word))
            return;
        i = end;
    }
}

} // namespace

// QUIRK: the markers are found anywhere in the text and with their case: any text holding "To" that
// is no disconnection counts as a station connecting to us, and any other text as our link up.
Report read(QByteArrayView text)
{
    Report report;
    if (text.contains(texts::DiscMarker)) {
        report.kind = Report::Disconnected;
        report.retryOut = text.contains(texts::RetryOutMarker);
        return report;
    }
    if (text.contains(texts::ToMarker)) {
        report.kind = Report::Incoming;
        int words = 0;
        forEachWord(text, [&](QByteArrayView word) {
            if (++words < 5)
                return true;
            report.caller = word.toByteArray();
            return false;
        });
        return report;
    }
    report.kind = Report::Connected;
    return report;
}

bool namesStation(QByteArrayView text, QByteArrayView station)
{
    if (station.isEmpty())
        return false;
    bool found = false;
    forEachWord(text, [&](QByteArrayView word) {
        found = word == station;
        return !found;
    });
    return found;
}

} // namespace linkstatus
