// Any file handed to the speaker as a sound: reading its length never reads past the bytes given
// and never reports a negative length.
#include "wavinfo.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView header(reinterpret_cast<const char *>(data), qsizetype(size));
    const std::optional<int> ms = wavinfo::durationMs(header, qint64(size));
    if (ms && *ms < 0)
        std::abort();
    return 0;
}
