/*
 * Turns the filter keys of the settings into a FilterSettings and back. The filtertext functions
 * map comma-separated words to bit sets, with one bit per band, mode, continent, CQ zone or need
 * at the index its name function gives, and write the set bits back as names in index order. read
 * checks each number against its range and falls back to the key's default outside it. write
 * stores the same values as text, keeping only the call patterns that fit the key.
 */
#include "filtersettings.h"

#include "asciitext.h"
#include "callpattern.h"
#include "settings.h"

#include <functional>

namespace filtertext {
namespace {

// Calls back with each comma-separated word, trimmed, empty ones skipped.
void eachWord(QByteArrayView text, const std::function<void(QByteArrayView)> &take)
{
    // start may equal the size, so an empty text or a trailing comma yields one empty word, which
    // is skipped.
    qsizetype start = 0;
    while (start <= text.size()) {
        qsizetype end = text.indexOf(',', start);
        if (end < 0)
            end = text.size();
        const QByteArrayView word = text.sliced(start, end - start).trimmed();
        if (!word.isEmpty())
            take(word);
        start = end + 1;
    }
}

template <typename Bits> void add(Bits &set, int value)
{
    // Values below zero or past the width of Bits, such as 8 for a quint8, set nothing.
    if (value >= 0 && value < int(sizeof(Bits) * 8))
        set |= Bits(1) << value;
}

template <typename Bits>
QByteArray join(Bits set, int count, const std::function<QByteArray(int)> &nameOf)
{
    QByteArrayList names;
    // Names follow bit order and stop at count or at the width of Bits, whichever comes first.
    for (int i = 0; i < count && i < int(sizeof(Bits) * 8); ++i) {
        if ((set >> i) & 1)
            names.append(nameOf(i));
    }
    return names.join(',');
}

constexpr int ModeCount = int(bandplan::Mode::Fm) + 1;

struct NeedName {
    Need need;
    const char *name;
};
constexpr NeedName needNames[] = {
    {Need::NewCountry, "NEWCOUNTRY"},
    {Need::NewBand, "NEWBAND"},
    {Need::NewMode, "NEWMODE"},
    {Need::Worked, "WORKED"},
};

// A whole number of at most six digits, or -1.
int readSmallNumber(QByteArrayView word)
{
    // Six digits at most keep n within int; the largest is 999999.
    if (word.isEmpty() || word.size() > 6)
        return -1;
    int n = 0;
    for (const char c : word) {
        if (c < '0' || c > '9')
            return -1;
        n = n * 10 + (c - '0');
    }
    return n;
}

} // namespace

quint64 readBands(QByteArrayView text)
{
    quint64 bands = 0;
    eachWord(text, [&](QByteArrayView word) { add(bands, bandplan::bandNamed(word)); });
    return bands;
}

QByteArray bandsText(quint64 bands)
{
    return join(bands, bandplan::bandCount(),
                [](int i) { return bandplan::bandName(i).toByteArray(); });
}

quint32 readModes(QByteArrayView text)
{
    quint32 modes = 0;
    eachWord(text, [&](QByteArrayView word) {
        // Mode 0 is never read, and modesText masks its bit, so it never reaches the file.
        for (int i = 1; i < ModeCount; ++i) {
            const QByteArray name = bandplan::modeName(bandplan::Mode(i)).toByteArray();
            if (asciitext::isWord(word, name.constData()))
                add(modes, i);
        }
    });
    return modes;
}

QByteArray modesText(quint32 modes)
{
    return join(modes & ~quint32(1), ModeCount,
                [](int i) { return bandplan::modeName(bandplan::Mode(i)).toByteArray(); });
}

quint8 readContinents(QByteArrayView text)
{
    quint8 set = 0;
    eachWord(text, [&](QByteArrayView word) { add(set, continents::index(word)); });
    return set;
}

QByteArray continentsText(quint8 set)
{
    return join(set, continents::Count, [](int i) { return continents::name(i).toByteArray(); });
}

quint64 readZones(QByteArrayView text)
{
    quint64 zones = 0;
    eachWord(text, [&](QByteArrayView word) {
        const int zone = readSmallNumber(word);
        // Zone 0 and zones above MaxCqZone are dropped. zonesText masks bit 0 and passes MaxCqZone
        // + 1 as the count, so the highest zone is still written.
        if (zone >= 1 && zone <= SpotFilter::MaxCqZone)
            add(zones, zone);
    });
    return zones;
}

QByteArray zonesText(quint64 zones)
{
    return join(zones & ~quint64(1), SpotFilter::MaxCqZone + 1,
                [](int i) { return QByteArray::number(i); });
}

quint8 readNeeds(QByteArrayView text)
{
    quint8 needs = 0;
    eachWord(text, [&](QByteArrayView word) {
        for (const NeedName &n : needNames) {
            if (asciitext::isWord(word, n.name))
                add(needs, int(n.need));
        }
    });
    return needs;
}

QByteArray needsText(quint8 needs)
{
    QByteArrayList names;
    for (const NeedName &n : needNames) {
        // Written in the order of needNames, not in bit order.
        if ((needs >> int(n.need)) & 1)
            names.append(n.name);
    }
    return names.join(',');
}

} // namespace filtertext

namespace {

// The key's number when it lies in [low, high]; its default otherwise.
int readInRange(const Settings &settings, const IntKey &key, int low, int high)
{
    const int value = settings.read(key);
    // A value out of range gives the default, not the nearest bound: 150000 for FilterMergeHz
    // gives its default, not 100000.
    return value >= low && value <= high ? value : key.defaultValue;
}

bool readFlag(const Settings &settings, const IntKey &key)
{
    return readInRange(settings, key, 0, 1) != 0;
}

} // namespace

FilterSettings FilterSettings::read(const Settings &settings)
{
    using namespace filtertext;
    FilterSettings s;
    s.filter.bands = readBands(settings.read(keys::FilterBands));
    s.filter.modes = readModes(settings.read(keys::FilterModes));
    s.filter.dxContinents = readContinents(settings.read(keys::FilterDxContinents));
    s.filter.spotterContinents = readContinents(settings.read(keys::FilterSpotterContinents));
    s.filter.cqZones = readZones(settings.read(keys::FilterCqZones));
    s.filter.needs = readNeeds(settings.read(keys::FilterNeeds));
    s.filter.calls = callpattern::parseList(settings.read(keys::FilterCalls));
    s.filter.hideSkimmers = readFlag(settings, keys::FilterHideSkimmers);
    s.speakOnlyShown = readFlag(settings, keys::FilterSpeakShown);
    s.barShown = readFlag(settings, keys::FilterBar);
    // Up to 100 kHz and a day: beyond that a row would hold unrelated spots.
    s.merge.hz = readInRange(settings, keys::FilterMergeHz, 0, 100000);
    // Kept in minutes but used in seconds, so 1440 minutes gives 86400 seconds.
    s.merge.seconds = readInRange(settings, keys::FilterMergeMinutes, 0, 1440) * 60;
    // The bust rules need at least two spotters and at least one minute, while the merge windows
    // may be 0.
    s.bust.minSpotters = readInRange(settings, keys::FilterBustSpotters, 2, 99);
    s.bust.hz = readInRange(settings, keys::FilterBustHz, 0, 10000);
    s.bust.seconds = readInRange(settings, keys::FilterBustMinutes, 1, 1440) * 60;
    return s;
}

void FilterSettings::write(Settings &settings) const
{
    using namespace filtertext;
    settings.write(keys::FilterBands, bandsText(filter.bands));
    settings.write(keys::FilterModes, modesText(filter.modes));
    settings.write(keys::FilterDxContinents, continentsText(filter.dxContinents));
    settings.write(keys::FilterSpotterContinents, continentsText(filter.spotterContinents));
    settings.write(keys::FilterCqZones, zonesText(filter.cqZones));
    settings.write(keys::FilterNeeds, needsText(filter.needs));
    // Whole patterns only: one cut at the key's room would match other calls.
    QByteArrayList fitting;
    for (const QByteArray &pattern : filter.calls) {
        fitting.append(pattern);
        // The join must stay below the key's bufferSize. The first pattern that reaches it is
        // taken back, and every later one is left out, even a shorter one that would fit.
        if (callpattern::joinList(fitting).size() >= keys::FilterCalls.bufferSize) {
            fitting.removeLast();
            break;
        }
    }
    settings.write(keys::FilterCalls, callpattern::joinList(fitting));
    settings.write(keys::FilterHideSkimmers, filter.hideSkimmers ? "1" : "0");
    settings.write(keys::FilterSpeakShown, speakOnlyShown ? "1" : "0");
    settings.write(keys::FilterBar, barShown ? "1" : "0");
    settings.write(keys::FilterMergeHz, QByteArray::number(merge.hz));
    // Seconds are written as whole minutes, rounded down: 90 seconds is written as 1 and read back
    // as 60.
    settings.write(keys::FilterMergeMinutes, QByteArray::number(merge.seconds / 60));
    settings.write(keys::FilterBustSpotters, QByteArray::number(bust.minSpotters));
    settings.write(keys::FilterBustHz, QByteArray::number(bust.hz));
    settings.write(keys::FilterBustMinutes, QByteArray::number(bust.seconds / 60));
}
