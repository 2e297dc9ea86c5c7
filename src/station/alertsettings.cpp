/*
 * Moves AlertSettings to and from the settings store. read parses three per-kind list keys into
 * one entries list and adds the sound and quiet time. write splits the list back by kind, storing
 * each kind only as far as whole entries fit its key. The quiet time is stored in minutes and held
 * in seconds.
 */
#include "alertsettings.h"

#include "settings.h"

namespace {

using Kind = WatchEntry::Kind;

void append(std::vector<WatchEntry> &to, std::vector<WatchEntry> from)
{
    for (WatchEntry &e : from)
        to.push_back(std::move(e));
}

// Whole entries only: one cut at the key's room would watch for something else.
QByteArray fitting(Kind kind, const std::vector<WatchEntry> &entries, const StringKey &key)
{
    // Entries of the other kinds are skipped, so each key holds only its own kind, in list order.
    std::vector<WatchEntry> kept;
    for (const WatchEntry &e : entries) {
        if (e.kind != kind)
            continue;
        kept.push_back(e);
        // The text is rebuilt after each added entry. The first entry that makes it reach
        // bufferSize is removed, and it and all later entries are dropped.
        if (watchtext::listText(kind, kept).size() >= key.bufferSize) {
            kept.pop_back();
            break;
        }
    }
    return watchtext::listText(kind, kept);
}

// The whole value must be a number in range: "abc" or "-5" would otherwise read as 0, an alert
// for every spot.
int quietMinutes(const Settings &settings)
{
    const IntKey &key = keys::AlertQuietMinutes;
    const QByteArray text = settings.readString(key.section, key.name, "", 16).trimmed();
    // At most four characters, all digits: "90" gives 90, while "2000" (over 1440), "12a" or an
    // empty value give the key's default.
    bool ok = !text.isEmpty() && text.size() <= 4;
    int minutes = 0;
    for (const char c : text) {
        ok = ok && c >= '0' && c <= '9';
        minutes = minutes * 10 + (c - '0');
    }
    return ok && minutes <= AlertSettings::MaxQuietMinutes ? minutes : key.defaultValue;
}

} // namespace

AlertSettings AlertSettings::read(const Settings &settings)
{
    AlertSettings s;
    append(s.watch.entries, watchtext::parseEntries(Kind::Call, settings.read(keys::AlertCalls)));
    append(s.watch.entries,
           watchtext::parseEntries(Kind::Country, settings.read(keys::AlertCountries)));
    append(s.watch.entries, watchtext::parseEntries(Kind::Need, settings.read(keys::AlertNeeds)));
    s.soundFile = settings.read(keys::AlertSound).trimmed();
    // Minutes to seconds: 10 becomes 600.
    s.quietSeconds = quietMinutes(settings) * 60;
    return s;
}

void AlertSettings::write(Settings &settings) const
{
    settings.write(keys::AlertCalls, fitting(Kind::Call, watch.entries, keys::AlertCalls));
    settings.write(keys::AlertCountries,
                   fitting(Kind::Country, watch.entries, keys::AlertCountries));
    settings.write(keys::AlertNeeds, fitting(Kind::Need, watch.entries, keys::AlertNeeds));
    settings.write(keys::AlertSound, soundFile);
    // The division truncates: a quietSeconds of 90 is written as "1".
    settings.write(keys::AlertQuietMinutes, QByteArray::number(quietSeconds / 60));
}
