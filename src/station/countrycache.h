#pragma once
// The country lookup of calls asked for again and again (the spotters, a DX station spotted by
// many): the answers of one country table kept in a small table of fixed size, one place per call
// by its hash, a newer call taking the place of an older one. Forgotten when another country table
// comes. Used by the HomeStation on the window's thread for every new spot; not shared between
// threads.
#include "countrytable.h"

#include <memory>
#include <vector>

class CountryCache
{
public:
    // Rounded up to a power of two.
    static constexpr std::size_t DefaultPlaces = 1024;
    // Longer calls are looked up every time.
    static constexpr int MaxCachedCall = 15;

    explicit CountryCache(std::size_t places = DefaultPlaces);

    // What table->lookup(call) answers. The table is held while its answers are kept (they point
    // into it); another table clears them.
    CountryMatch lookup(const std::shared_ptr<const CountryTable> &table, QByteArrayView call);
    // How many lookups were answered from the cache.
    quint64 hits() const { return hits_; }

private:
    struct Place {
        qint8 size = -1; // -1: empty
        char call[MaxCachedCall] = {};
        CountryMatch match;
    };
    std::shared_ptr<const CountryTable> table_;
    std::vector<Place> places_;
    quint64 hits_ = 0;
};
