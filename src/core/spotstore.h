#pragma once
// The last 499 spots in a fixed ring, with the repeat rule that keeps a node's echoes out, and
// beside each spot where it is and what it means to the station (its SpotPlace). Owned by the
// Session, which places every new spot; the DX list window shows its spots through its model. Each
// spot has an arrival number (its serial) that names it for as long as it is held.
#include "spotplace.h"
#include "spotrecord.h"

#include <QtGlobal>

#include <array>

class SpotStore
{
public:
    static constexpr int Capacity = 499;

    // Stores an announced spot unless it repeats one already held (same four texts, same UTC date
    // and minute; the hour and seconds are not compared); true when it was stored.
    bool add(const SpotRecord &spot);
    // Stores a spot of the node's answer to SH/DX unless the store holds it already (same DX call,
    // frequency and spotter, same UTC minute; the comment is cut differently in listings), or it
    // would push out a spot newer than itself; true when it was stored.
    bool addListed(const SpotRecord &spot);

    int count() const { return count_; }
    int writeSlot() const { return writeSlot_; }
    // The slot of the spot stored last; -1 while the store is empty.
    int newestSlot() const { return count_ ? (writeSlot_ + Capacity - 1) % Capacity : -1; }
    const SpotRecord &at(int slot) const { return slots_[static_cast<std::size_t>(slot)]; }
    // A new spot has an empty place until the session sets it.
    const SpotPlace &place(int slot) const { return places_[static_cast<std::size_t>(slot)]; }
    void setPlace(int slot, const SpotPlace &place)
    {
        places_[static_cast<std::size_t>(slot)] = place;
    }
    // Whether the spot in a slot came from a listing rather than an announcement.
    bool listed(int slot) const { return listed_[static_cast<std::size_t>(slot)]; }

    // Arrival number of the spot in a slot: it tells a spot from the one that later replaced it.
    quint64 serial(int slot) const { return serials_[static_cast<std::size_t>(slot)]; }
    // The serials held run without a gap from firstSerial() up to, not including, endSerial().
    quint64 firstSerial() const { return nextSerial_ - quint64(count_); }
    quint64 endSerial() const { return nextSerial_; }
    // The slot of the spot with this serial; -1 once it has left the store (or never came).
    int slotOfSerial(quint64 serial) const
    {
        if (serial < firstSerial() || serial >= nextSerial_)
            return -1;
        return int((quint64(writeSlot_) + Capacity - (nextSerial_ - serial)) % Capacity);
    }

private:
    // What the repeat rule compares (the four texts, the UTC date and the minute of the hour)
    // folded into one number, kept beside each slot: a new spot is compared with 499 of them, and
    // under a flood all of them share its minute, so only an equal number is worth comparing text
    // by text.
    static quint64 repeatKey(const SpotRecord &spot);
    static bool sameTexts(const SpotRecord &a, const SpotRecord &b);
    void put(const SpotRecord &spot, quint64 key, bool listed);

    std::array<SpotRecord, Capacity> slots_{};
    std::array<quint64, Capacity> keys_{};
    std::array<SpotPlace, Capacity> places_{};
    std::array<quint64, Capacity> serials_{};
    std::array<bool, Capacity> listed_{};
    int count_ = 0;
    int writeSlot_ = 0;
    quint64 nextSerial_ = 1;
};
