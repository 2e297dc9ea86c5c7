// Any received "DX de" line: the record's text fields stay NUL-terminated inside their room, and
// its announcement text is built without running past its buffer.
#include "spotannouncement.h"
#include "spotline.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray line =
        QByteArray("DX de") + QByteArray(reinterpret_cast<const char *>(data), qsizetype(size));
    const std::optional<SpotRecord> spot = spotline::parse(line, 1'800'000'000);
    if (!spot)
        return 0;
    if (!std::memchr(spot->frequency, 0, sizeof spot->frequency) ||
        !std::memchr(spot->dxCall, 0, sizeof spot->dxCall) ||
        !std::memchr(spot->spotter, 0, sizeof spot->spotter) ||
        !std::memchr(spot->comment, 0, sizeof spot->comment))
        std::abort();
    if (!spotannouncement::text(*spot).endsWith('\r'))
        std::abort();
    return 0;
}
