#include "spotstore.h"

bool SpotStore::isRepeat(const SpotRecord &a, const SpotRecord &b)
{
    // QUIRK: the hour is not compared: the same spot an hour later (same date, same minute) is a
    // repeat, neither stored nor spoken; kept on purpose, as the list's operators know it.
    // The numbers first: they differ for most pairs and cost least.
    return spottime::minute(a.time) == spottime::minute(b.time) &&
           spottime::day(a.time) == spottime::day(b.time) &&
           fieldText(a.dxCall) == fieldText(b.dxCall) &&
           fieldText(a.frequency) == fieldText(b.frequency) &&
           fieldText(a.spotter) == fieldText(b.spotter) &&
           fieldText(a.comment) == fieldText(b.comment);
}

bool SpotStore::add(const SpotRecord &spot)
{
    for (int i = 0; i < count_; ++i) {
        if (isRepeat(spot, at(i)))
            return false;
    }
    const auto slot = static_cast<std::size_t>(writeSlot_);
    slots_[slot] = spot;
    places_[slot] = SpotPlace{};
    serials_[slot] = nextSerial_++;
    if (count_ < Capacity)
        ++count_;
    if (++writeSlot_ == Capacity)
        writeSlot_ = 0;
    return true;
}
