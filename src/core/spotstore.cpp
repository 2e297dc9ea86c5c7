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

qint64 SpotStore::repeatMoment(qint64 time)
{
    // QUIRK: the hour is not compared: the same spot an hour later (same date, same minute) is a
    // repeat, neither stored nor spoken; kept on purpose, as the list's operators know it.
    return spottime::day(time) * 60 + spottime::minute(time);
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
    // The moments first: they differ for most pairs and cost least.
    const qint64 moment = repeatMoment(spot.time);
    for (int i = 0; i < count_; ++i) {
        if (moments_[static_cast<std::size_t>(i)] == moment && sameTexts(spot, at(i)))
            return false;
    }
    put(spot, moment, false);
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
    put(spot, repeatMoment(spot.time), true);
    return true;
}

void SpotStore::put(const SpotRecord &spot, qint64 moment, bool listed)
{
    const auto slot = static_cast<std::size_t>(writeSlot_);
    slots_[slot] = spot;
    moments_[slot] = moment;
    places_[slot] = SpotPlace{};
    serials_[slot] = nextSerial_++;
    listed_[slot] = listed;
    if (count_ < Capacity)
        ++count_;
    if (++writeSlot_ == Capacity)
        writeSlot_ = 0;
}
