/*
 * Reads and writes the watch list's written form and answers whether a spot is on it. parseEntries
 * cuts the text at the kind's separator, readEntry checks each piece, and readLimits and takeLimit
 * turn a bracketed tail into band and mode bit sets; entryText and limitsText write it back in a
 * form parseEntries reads again. resolve must run before match, because a country entry keeps
 * entity 0 until resolve finds its country, and match skips entity 0. match then makes three
 * passes over the entries (needs, calls, countries), each pass also gated by WatchLimits::allows.
 */
#include "watchlist.h"

#include "asciitext.h"
#include "callpattern.h"
#include "countrytable.h"
#include "filtersettings.h"

namespace {

using asciitext::upper;

// Mode values run from 0 to Fm; takeLimit and allows only use 1 up to ModeCount - 1, so value 0
// never becomes a limit bit.
constexpr int ModeCount = int(bandplan::Mode::Fm) + 1;
// Longer than any country's name in the country file.
constexpr qsizetype MaxCountryText = 48;

// Pairs a Need with the word written for it in the list.
struct NeedWord {
    Need need;
    const char *word;
};
// readEntry matches these words with case ignored and stores the word from this table, so
// "newband" and "NEWBAND" become equal entries and parseEntries keeps only one of them.
constexpr NeedWord needWords[] = {
    {Need::NewCountry, "NEWCOUNTRY"},
    {Need::NewBand, "NEWBAND"},
    {Need::NewMode, "NEWMODE"},
};

// Equal only when the lengths agree and each pair of characters is the same after upper(). For
// example, "cw" and "CW" are equal, and "cw" and "cwx" are not.
bool sameText(QByteArrayView a, QByteArrayView b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (upper(a[i]) != upper(b[i]))
            return false;
    }
    return true;
}

// The size test comes first so that first() is never asked for more characters than the text
// holds.
bool beginsWith(QByteArrayView text, QByteArrayView start)
{
    return text.size() >= start.size() && sameText(text.first(start.size()), start);
}

// Letters, digits and '/', plus '*' and '?', which callpattern::matches reads as wildcards.
bool isCallCharacter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '/' ||
           c == '*' || c == '?';
}

// Printable ASCII except the brackets, which mark limits, and ';', which separates country
// entries; a name that passes can be written back and read again unchanged.
bool isCountryCharacter(char c)
{
    return c >= ' ' && c <= '~' && c != '[' && c != ']' && c != ';';
}

// A text with a blank is never a prefix. "Bouvet" has no digit and more than three letters, so it
// is read only as a name.
bool isPrefixLike(QByteArrayView text)
{
    if (text.contains(' '))
        return false;
    bool digit = false;
    for (const char c : text)
        digit = digit || (c >= '0' && c <= '9');
    return digit || text.size() <= 3;
}

// One limit word: a band name of the band plan or a mode name; false when it is neither.
bool takeLimit(QByteArrayView word, WatchLimits &limits)
{
    // Only band indices 0 to 63 have a bit in the quint64 set; a word naming a higher band falls
    // through to the mode names.
    const int band = bandplan::bandNamed(word);
    if (band != bandplan::NoBand && band < 64) {
        limits.bands |= quint64(1) << band;
        return true;
    }
    // The loop starts at 1, so the name of mode value 0 is not accepted as a limit.
    for (int i = 1; i < ModeCount; ++i) {
        if (sameText(word, bandplan::modeName(bandplan::Mode(i)))) {
            limits.modes |= quint32(1) << i;
            return true;
        }
    }
    return false;
}

// "[20m 17m CW]" (blanks or commas between the words); false for an unknown word or an empty pair.
bool readLimits(QByteArrayView inside, WatchLimits &limits)
{
    // Set only once a word has been taken, so "[ , ]" and "[]" give false.
    bool any = false;
    qsizetype i = 0;
    const auto blank = [](char c) { return c == ' ' || c == ',' || c == '\t'; };
    while (i < inside.size()) {
        while (i < inside.size() && blank(inside[i]))
            ++i;
        const qsizetype start = i;
        while (i < inside.size() && !blank(inside[i]))
            ++i;
        // Only happens after trailing blanks at the end of the text.
        if (i == start)
            break;
        if (!takeLimit(inside.sliced(start, i - start), limits))
            return false;
        any = true;
    }
    return any;
}

// One written entry, or false.
bool readEntry(WatchEntry::Kind kind, QByteArrayView text, WatchEntry &entry)
{
    // Resets every field, so nothing is left over from an earlier use of the same entry.
    entry = WatchEntry{};
    entry.kind = kind;
    const qsizetype open = text.indexOf('[');
    QByteArrayView what = text;
    if (open >= 0) {
        // The slice runs from just after '[' to just before the final ']'. For "3Y0*[20m CW]",
        // open is 4 and the size is 12, so sliced(5, 6) gives "20m CW".
        if (!text.endsWith(']') ||
            !readLimits(text.sliced(open + 1, text.size() - open - 2), entry.limits))
            return false;
        // Trimmed, so "3Y0* [20m]" reads the same as "3Y0*[20m]".
        what = text.first(open).trimmed();
    } else if (text.contains(']')) {
        return false;
    }
    if (what.isEmpty())
        return false;
    switch (kind) {
    case WatchEntry::Kind::Call:
        if (what.size() > callpattern::MaxPatternLength)
            return false;
        for (const char c : what) {
            if (!isCallCharacter(c))
                return false;
        }
        // Upper case, so entries that differ only in case compare equal.
        entry.text = what.toByteArray().toUpper();
        return true;
    case WatchEntry::Kind::Country:
        if (what.size() > MaxCountryText)
            return false;
        for (const char c : what) {
            if (!isCountryCharacter(c))
                return false;
        }
        // Kept as written; resolve compares names with case ignored.
        entry.text = what.toByteArray();
        return true;
    case WatchEntry::Kind::Need:
        for (const NeedWord &n : needWords) {
            if (sameText(what, n.word)) {
                entry.need = n.need;
                entry.text = n.word;
                return true;
            }
        }
        return false;
    }
    // Reached only for a kind value outside the three listed.
    return false;
}

// Joins bands and modes with a comma, then turns every comma into a blank. The limits are
// therefore written with blanks, which readLimits accepts.
QByteArray limitsText(const WatchLimits &limits)
{
    QByteArray words = filtertext::bandsText(limits.bands);
    const QByteArray modes = filtertext::modesText(limits.modes);
    if (!words.isEmpty() && !modes.isEmpty())
        words += ',';
    words += modes;
    return words.replace(',', ' ');
}

// Reads place.country without a check; match calls it only after testing that the country is set.
QByteArray reasonOfNeed(Need need, const SpotPlace &place)
{
    const QByteArray country = place.country->name;
    switch (need) {
    case Need::NewCountry:
        return "new country " + country;
    case Need::NewBand:
        return "new band " + country + " on " + bandplan::bandName(place.band).toByteArray();
    case Need::NewMode:
        return "new mode " + country + " in " +
               bandplan::className(bandplan::classOf(place.mode)).toByteArray();
    // Entries hold only the three needs in needWords, so match never reaches this case.
    default:
        return {};
    }
}

} // namespace

// An empty set allows anything. With a band limit, a band outside 0 to 63, such as NoBand, fails.
// With a mode limit, mode 0 or a value past Fm fails.
bool WatchLimits::allows(const SpotPlace &place) const
{
    if (bands != 0 && (place.band < 0 || place.band >= 64 || !((bands >> place.band) & 1)))
        return false;
    const int mode = int(place.mode);
    if (modes != 0 && (mode <= 0 || mode >= ModeCount || !((modes >> mode) & 1)))
        return false;
    return true;
}

// Writes entity into each country entry. The pointers it returns point into entries and stay valid
// only while that vector is not resized.
std::vector<const WatchEntry *> WatchList::resolve(const CountryTable &countries)
{
    std::vector<const WatchEntry *> unknown;
    const std::vector<Country> &all = countries.countries();
    for (WatchEntry &entry : entries) {
        if (entry.kind != WatchEntry::Kind::Country)
            continue;
        const Country *found = nullptr;
        for (const Country &c : all) {
            if (sameText(c.name, entry.text)) {
                found = &c;
                break;
            }
        }
        // "South Georgia" for "South Georgia Island", when no other name begins so.
        if (!found) {
            // Counts the names that begin with the text. When two names begin so, beginning
            // reaches 2 and found is cleared.
            int beginning = 0;
            for (const Country &c : all) {
                // The counter rises only when beginsWith holds, and found keeps the first name
                // that matched.
                if (beginsWith(c.name, entry.text) && ++beginning == 1)
                    found = &c;
            }
            if (beginning != 1)
                found = nullptr;
        }
        // A prefix holds a digit or is short ("VP8", "3Y/b", "JA", "K"); any other word is a name,
        // and one that names no country ("Atlantis") is not read as the call it might spell.
        if (!found && isPrefixLike(entry.text))
            found = countries.lookup(entry.text).country;
        // A text that names nothing gets entity 0, which match never accepts.
        entry.entity = found ? found->entity : 0;
        if (!found)
            unknown.push_back(&entry);
    }
    return unknown;
}

// Three passes, not one, so a need anywhere in the list beats a call, and a call beats a country,
// whatever the order of the entries.
QByteArray WatchList::match(QByteArrayView dxCall, const SpotPlace &place) const
{
    for (const WatchEntry &e : entries) {
        // place.country must be set, because reasonOfNeed reads its name.
        if (e.kind == WatchEntry::Kind::Need && place.country && place.need == e.need &&
            e.limits.allows(place))
            return reasonOfNeed(e.need, place);
    }
    for (const WatchEntry &e : entries) {
        if (e.kind == WatchEntry::Kind::Call && callpattern::matches(e.text, dxCall) &&
            e.limits.allows(place))
            return "call " + e.text;
    }
    for (const WatchEntry &e : entries) {
        if (e.kind == WatchEntry::Kind::Country && e.entity != 0 && place.country &&
            place.country->entity == e.entity && e.limits.allows(place))
            return "country " + place.country->name;
    }
    return {};
}

namespace watchtext {

char separator(WatchEntry::Kind kind)
{
    return kind == WatchEntry::Kind::Country ? ';' : ',';
}

QByteArray entryText(const WatchEntry &entry)
{
    // Open limits are written as the bare text, with no brackets.
    if (entry.limits.isOpen())
        return entry.text;
    return entry.text + '[' + limitsText(entry.limits) + ']';
}

// Looping while start <= size also visits the piece after a trailing separator. Empty pieces are
// skipped, so "A,,B," gives only A and B.
std::vector<WatchEntry> parseEntries(WatchEntry::Kind kind, QByteArrayView text,
                                     QByteArray *firstBad)
{
    std::vector<WatchEntry> entries;
    const char sep = separator(kind);
    bool told = false;
    qsizetype start = 0;
    while (start <= text.size()) {
        // A separator inside the brackets of the limits does not end the entry.
        qsizetype end = start;
        bool inside = false;
        // Separators inside brackets are passed over. An unclosed '[' runs the entry on to the end
        // of the text.
        while (end < text.size() && (inside || text[end] != sep)) {
            if (text[end] == '[')
                inside = true;
            else if (text[end] == ']')
                inside = false;
            ++end;
        }
        const QByteArrayView piece = text.sliced(start, end - start).trimmed();
        // Steps past the separator.
        start = end + 1;
        if (piece.isEmpty())
            continue;
        WatchEntry entry;
        if (!readEntry(kind, piece, entry)) {
            // told stops later bad pieces from overwriting the first one.
            if (firstBad && !told)
                *firstBad = piece.toByteArray();
            told = true;
            continue;
        }
        bool repeated = false;
        // operator== ignores entity, so two entries that differ only in resolution still count as
        // repeats.
        for (const WatchEntry &e : entries)
            repeated = repeated || e == entry;
        if (!repeated)
            entries.push_back(std::move(entry));
    }
    return entries;
}

// Entries of other kinds are left out, so one list of all kinds can be written out kind by kind.
QByteArray listText(WatchEntry::Kind kind, const std::vector<WatchEntry> &entries)
{
    QByteArrayList texts;
    for (const WatchEntry &e : entries) {
        if (e.kind == kind)
            texts.append(entryText(e));
    }
    return texts.join(separator(kind));
}

} // namespace watchtext
