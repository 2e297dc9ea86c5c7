// Any file handed to the speaker as a sound: reading its length never reads past the bytes given,
// never reports a negative length, and a refused file always comes with its reason.
#include "wavinfo.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView header(reinterpret_cast<const char *>(data), qsizetype(size));
    const wavinfo::Check checked = wavinfo::check(header, qint64(size));
    // A length, or a reason for the operator: never both, never neither.
    if (checked.durationMs.has_value() == !checked.problem.isEmpty())
        std::abort();
    if (checked.durationMs && *checked.durationMs < 0)
        std::abort();
    return 0;
}
