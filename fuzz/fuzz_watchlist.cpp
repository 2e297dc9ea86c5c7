// Any text in an [ALERTS] list: the reader keeps the entries it can read, each written back reads
// as itself, and matching a spot with them never fails.
#include "watchlist.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView text(reinterpret_cast<const char *>(data), qsizetype(size));
    WatchList list;
    for (const WatchEntry::Kind kind :
         {WatchEntry::Kind::Call, WatchEntry::Kind::Country, WatchEntry::Kind::Need}) {
        const std::vector<WatchEntry> entries = watchtext::parseEntries(kind, text);
        const QByteArray written = watchtext::listText(kind, entries);
        if (watchtext::parseEntries(kind, written) != entries)
            std::abort();
        list.entries.insert(list.entries.end(), entries.begin(), entries.end());
    }
    SpotPlace place;
    place.band = 5;
    place.mode = bandplan::Mode::Cw;
    list.match(text.first(qMin<qsizetype>(size, 20)), place);
    return 0;
}
