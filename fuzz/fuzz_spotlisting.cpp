// Any line of a node's answer to SH/DX: the record's text fields stay NUL-terminated inside their
// room, the frequency is a positive number, the DX call and spotter are words without blanks, the
// comment keeps to 31 characters and the time is a whole minute; and the store takes the spot once.
#include "numtext.h"
#include "spotlisting.h"
#include "spotstore.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

template <std::size_t N> bool terminated(const char (&field)[N])
{
    return std::memchr(field, 0, N) != nullptr;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray line(reinterpret_cast<const char *>(data), qsizetype(size));
    const std::optional<SpotRecord> spot = spotlisting::parse(line);
    if (!spot)
        return 0;
    if (!terminated(spot->frequency) || !terminated(spot->dxCall) || !terminated(spot->spotter) ||
        !terminated(spot->comment))
        std::abort();
    const QByteArrayView frequency = fieldText(spot->frequency);
    if (frequency.isEmpty() || atoiPrefix(frequency) <= 0)
        std::abort();
    for (const QByteArrayView call : {fieldText(spot->dxCall), fieldText(spot->spotter)}) {
        if (call.isEmpty() || call.contains(' '))
            std::abort();
    }
    if (fieldText(spot->comment).size() > 31 || spot->time % 60 != 0)
        std::abort();
    static std::unique_ptr<SpotStore> store = std::make_unique<SpotStore>();
    if (store->addListed(*spot) && store->addListed(*spot))
        std::abort();
    return 0;
}
