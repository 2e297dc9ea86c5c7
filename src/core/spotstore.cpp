#include "spotstore.h"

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
    const auto slot = static_cast<std::size_t>(writeSlot_);
    slots_[slot] = spot;
    moments_[slot] = moment;
    places_[slot] = SpotPlace{};
    serials_[slot] = nextSerial_++;
    if (count_ < Capacity)
        ++count_;
    if (++writeSlot_ == Capacity)
        writeSlot_ = 0;
    return true;
}
