#include "spotstore.h"

namespace {

// A frequency text without the zeros that say nothing: "14025.00", "14025.0" and "14025" are one
// frequency.
QByteArrayView bareFrequency(QByteArrayView text)
{
    if (!text.contains('.'))
        return text;
    while (text.endsWith('0'))
        text.chop(1);
    if (text.endsWith('.'))
        text.chop(1);
    return text;
}

} // namespace

quint64 SpotStore::repeatKey(const SpotRecord &spot)
{
    // QUIRK: the hour is not compared: the same spot an hour later (same date, same minute) is a
    // repeat, neither stored nor spoken; kept on purpose, as the list's operators know it.
    const qint64 moment = spottime::day(spot.time) * 60 + spottime::minute(spot.time);
    // FNV-1a over the moment and the texts, each text ended by a byte no text holds, so that text
    // moved from one field to the next gives another key.
    quint64 key = 14695981039346656037ULL;
    const auto mix = [&key](unsigned char byte) {
        key ^= byte;
        key *= 1099511628211ULL;
    };
    for (int shift = 0; shift < 64; shift += 8)
        mix(static_cast<unsigned char>(quint64(moment) >> shift));
    for (const QByteArrayView text : {fieldText(spot.dxCall), fieldText(spot.frequency),
                                      fieldText(spot.spotter), fieldText(spot.comment)}) {
        for (const char c : text)
            mix(static_cast<unsigned char>(c));
        mix(0);
    }
    return key;
}

bool SpotStore::sameTexts(const SpotRecord &a, const SpotRecord &b)
{
    return fieldText(a.dxCall) == fieldText(b.dxCall) &&
           fieldText(a.frequency) == fieldText(b.frequency) &&
           fieldText(a.spotter) == fieldText(b.spotter) &&
           fieldText(a.comment) == fieldText(b.comment);
}

bool SpotStore::add(const SpotRecord &spot)
{
    // The keys first: equal keys of different spots are rare, and the texts then tell them apart.
    const quint64 key = repeatKey(spot);
    for (int i = 0; i < count_; ++i) {
        if (keys_[static_cast<std::size_t>(i)] == key && sameTexts(spot, at(i)))
            return false;
    }
    put(spot, key, false);
    return true;
}

bool SpotStore::addListed(const SpotRecord &spot)
{
    const qint64 minute = spottime::floorDiv(spot.time, 60);
    const QByteArrayView frequency = bareFrequency(fieldText(spot.frequency));
    for (int i = 0; i < count_; ++i) {
        const SpotRecord &held = at(i);
        if (spottime::floorDiv(held.time, 60) == minute &&
            fieldText(held.dxCall) == fieldText(spot.dxCall) &&
            fieldText(held.spotter) == fieldText(spot.spotter) &&
            bareFrequency(fieldText(held.frequency)) == frequency)
            return false;
    }
    // A long listing of old spots must not push the newer ones the operator already has out.
    if (count_ == Capacity && spot.time < at(writeSlot_).time)
        return false;
    put(spot, repeatKey(spot), true);
    return true;
}

void SpotStore::put(const SpotRecord &spot, quint64 key, bool listed)
{
    const auto slot = static_cast<std::size_t>(writeSlot_);
    slots_[slot] = spot;
    keys_[slot] = key;
    places_[slot] = SpotPlace{};
    serials_[slot] = nextSerial_++;
    listed_[slot] = listed;
    if (count_ < Capacity)
        ++count_;
    if (++writeSlot_ == Capacity)
        writeSlot_ = 0;
}
