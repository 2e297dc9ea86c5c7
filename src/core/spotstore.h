#pragma once
// The last 499 spots in a fixed ring, with the repeat rule that keeps a node's echoes out.
// Owned by the Session; the DX list window shows its slots through its model.
#include "spotrecord.h"

#include <QtGlobal>

#include <array>

class SpotStore
{
public:
    static constexpr int Capacity = 499;

    // Stores the spot unless it repeats one already held; true when it was stored.
    bool add(const SpotRecord &spot);

    int count() const { return count_; }
    int writeSlot() const { return writeSlot_; }
    const SpotRecord &at(int slot) const { return slots_[static_cast<std::size_t>(slot)]; }
    // Arrival number of the spot in a slot: it tells a spot from the one that later replaced it.
    quint64 serial(int slot) const { return serials_[static_cast<std::size_t>(slot)]; }

    // Same four texts, same year, month, day and minute (hour and seconds are not compared).
    static bool isRepeat(const SpotRecord &a, const SpotRecord &b);

private:
    std::array<SpotRecord, Capacity> slots_{};
    std::array<quint64, Capacity> serials_{};
    int count_ = 0;
    int writeSlot_ = 0;
    quint64 nextSerial_ = 1;
};
