// Any received "DX de" line: the record's text fields stay NUL-terminated inside their room, its
// announcement text is built without running past its buffer, and a line with no time of day, no
// plain positive frequency a node carries, no spotter or no DX call is no spot.
#include "numtext.h"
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
    const qint64 now = 1'800'000'000;
    const std::optional<SpotRecord> spot = spotline::parse(line, now);
    if (!spot)
        return 0;
    if (!std::memchr(spot->frequency, 0, sizeof spot->frequency) ||
        !std::memchr(spot->dxCall, 0, sizeof spot->dxCall) ||
        !std::memchr(spot->spotter, 0, sizeof spot->spotter) ||
        !std::memchr(spot->comment, 0, sizeof spot->comment))
        std::abort();
    if (!spotannouncement::text(*spot).endsWith('\r'))
        std::abort();
    // A stored spot has a frequency that is a positive number and a time within the day before
    // the clock, or a few minutes ahead of it.
    if (spot->time <= now - spottime::SecondsPerDay ||
        spot->time > now + spotline::MidnightSlackMinutes * 60)
        std::abort();
    const QByteArrayView frequency = fieldText(spot->frequency);
    if (frequency.isEmpty() || frequency.front() < '0' || frequency.front() > '9' ||
        frequency.back() < '0' || frequency.back() > '9' || atoiPrefix(frequency) <= 0)
        std::abort();
    // A number a node carries: its whole part within 32 bits (atoiPrefix saturates there).
    const qsizetype point = frequency.indexOf('.');
    QByteArrayView whole = point < 0 ? frequency : frequency.first(point);
    while (whole.startsWith('0'))
        whole = whole.sliced(1);
    if (whole.size() > 10 || (whole.size() == 10 && whole > QByteArrayView("2147483647")))
        std::abort();
    // A spot has a spotter and a DX call.
    if (fieldText(spot->spotter).isEmpty() || fieldText(spot->dxCall).isEmpty())
        std::abort();
    return 0;
}
