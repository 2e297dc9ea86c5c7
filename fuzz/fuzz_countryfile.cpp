// Any country file: the parser keeps what it can and never reads past the text; every call looked
// up in the table it built (parts of the input as well as fixed ones) resolves to one of its
// countries or to none, with zones and a continent of the file's kinds.
#include "countrytable.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void check(const CountryTable &table, QByteArrayView call)
{
    const CountryMatch match = table.lookup(call);
    if (!match.country)
        return;
    const auto &all = table.countries();
    if (match.country < all.data() || match.country >= all.data() + all.size())
        std::abort();
    if (match.cqZone < 0 || match.cqZone > 99 || match.ituZone < 0 || match.ituZone > 99)
        std::abort();
    if (match.continent[2] != 0 || match.latitude < -90 || match.latitude > 90)
        std::abort();
    if (table.byEntity(match.country->entity) == nullptr)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView text(reinterpret_cast<const char *>(data), qsizetype(size));
    CountryTable::Report report;
    const CountryTable table = CountryTable::parse(text, &report);
    if (report.countries != int(table.countries().size()) || report.skipped < 0)
        std::abort();
    for (const char *call :
         {"W1AW", "DL6FBL/P", "EA8/DL6FBL", "UA9BA/1", "KH6/W1AW/P", "W1AW/MM", "A/B/C/D", "/", ""})
        check(table, call);
    // Pieces of the input as calls: whatever a node might send as a DX call.
    for (qsizetype at = 0; at + 1 < text.size() && at < 256; at += 7)
        check(table, text.sliced(at, qMin<qsizetype>(16, text.size() - at)));
    return 0;
}
