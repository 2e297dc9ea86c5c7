/*
 * Caches country lookups for short calls in a direct-mapped table of power-of-two size, where a
 * colliding call replaces a slot's entry. The cache belongs to one table pointer, and a different
 * table clears it first. Calls longer than MaxCachedCall always go to the table.
 */
#include "countrycache.h"

#include <bit>
#include <cstring>

CountryCache::CountryCache(std::size_t places) : places_(std::bit_ceil(places)) {}

CountryMatch CountryCache::lookup(const std::shared_ptr<const CountryTable> &table,
                                  QByteArrayView call)
{
    if (!table)
        return {};
    if (table != table_) {
        std::fill(places_.begin(), places_.end(), Place{});
        table_ = table;
    }
    if (call.size() > MaxCachedCall)
        return table->lookup(call);
    // FNV-1a: a few cycles a byte for calls of a dozen bytes.
    quint32 hash = 2166136261u;
    for (const char c : call) {
        hash ^= quint8(c);
        hash *= 16777619u;
    }
    // The high hash bits are folded into the low ones before masking; the mask works because the
    // size is a power of two.
    Place &place = places_[(hash ^ (hash >> 16)) & (places_.size() - 1)];
    if (place.size == call.size() &&
        std::memcmp(place.call, call.data(), std::size_t(call.size())) == 0) {
        ++hits_;
        return place.match;
    }
    // A miss or collision replaces the slot, including the stored call bytes used by the
    // comparison above.
    place.match = table->lookup(call);
    place.size = qint8(call.size());
    std::memcpy(place.call, call.data(), std::size_t(call.size()));
    return place.match;
}
