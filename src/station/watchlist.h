#pragma once
// The operator's watch list: calls with wildcards, countries (by name or prefix) and needs (new
// country, new band, new mode), each entry optionally limited to bands and modes. A value with one
// pure question, match(), which the session's alerter asks for every new spot; the [ALERTS] keys
// keep it in the written form of entryText() and parseEntries().
#include "spotplace.h"

#include <QByteArray>
#include <QByteArrayView>

#include <vector>

class CountryTable;

// Bands and modes an entry is limited to; an empty set allows every value.
struct WatchLimits {
    quint64 bands = 0; // bit per band index of the band plan
    quint32 modes = 0; // bit per bandplan::Mode

    // A limit the spot cannot be shown to meet (no band, no mode) does not allow it.
    bool allows(const SpotPlace &place) const;
    bool isOpen() const { return bands == 0 && modes == 0; }
    bool operator==(const WatchLimits &) const = default;
};

struct WatchEntry {
    enum class Kind : quint8 { Call, Country, Need };
    Kind kind = Kind::Call;
    // Call: the pattern in upper case; Country: a name or prefix as the operator wrote it; Need:
    // the need's word (NEWCOUNTRY, NEWBAND, NEWMODE).
    QByteArray text;
    Need need = Need::Unknown; // Kind::Need only
    WatchLimits limits;
    // Kind::Country, after resolve(): the DXCC entity key it names, 0 when it names none.
    int entity = 0;

    bool operator==(const WatchEntry &other) const
    {
        return kind == other.kind && text == other.text && need == other.need &&
               limits == other.limits;
    }
};

class WatchList
{
public:
    std::vector<WatchEntry> entries;

    bool isEmpty() const { return entries.empty(); }
    // Finds the country of every country entry in the table: a whole name first (case ignored),
    // then the one name that begins with the text, then a text with a digit or of at most three
    // characters read as a prefix or call. Gives the entries that name no country.
    std::vector<const WatchEntry *> resolve(const CountryTable &countries);
    // Why the spot is on the watch list, in words ("new country South Georgia Island", "call
    // 3Y0*", "country Bouvet Island"); empty when it is not. A need says most and is given first,
    // then the calls, then the countries, each in the order of the list.
    QByteArray match(QByteArrayView dxCall, const SpotPlace &place) const;

    bool operator==(const WatchList &other) const { return entries == other.entries; }
};

namespace watchtext {

// One entry as it is written: "VP8PJ", "3Y0*[20m 17m CW]", "South Georgia Island[160m]",
// "NEWBAND[6m]".
QByteArray entryText(const WatchEntry &entry);
// The entries of one kind from their written list, separated by the kind's separator (a comma
// for calls and needs; a semicolon for countries, whose names may hold commas). An entry that
// cannot be read is left out and, when asked for, the first of them is told.
std::vector<WatchEntry> parseEntries(WatchEntry::Kind kind, QByteArrayView text,
                                     QByteArray *firstBad = nullptr);
QByteArray listText(WatchEntry::Kind kind, const std::vector<WatchEntry> &entries);
char separator(WatchEntry::Kind kind);

} // namespace watchtext
