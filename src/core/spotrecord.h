#pragma once
// One decoded DX spot as a plain fixed-size value: the decoder fills it, the spot store keeps
// copies of it, the DX list shows it. Text fields are NUL-terminated and cut to their room.
#include <QByteArrayView>
#include <QtGlobal>

#include <cstddef>
#include <cstring>

struct SpotRecord {
    char frequency[20] = {};
    char dxCall[15] = {};
    char spotter[15] = {};
    char comment[80] = {};
    // Seconds since 1970-01-01 UTC: the date and seconds of the decoding with the hour and minute
    // of the line. QDateTime turns it into a date where one is shown.
    qint64 time = 0;
};

// The parts of a spot time that the repeat rule and the re-announcement read. They count whole
// days, hours and minutes down from the epoch, so a time before 1970 (a test clock) splits right.
namespace spottime {

inline constexpr qint64 SecondsPerDay = 86400;

inline constexpr qint64 floorDiv(qint64 a, qint64 b)
{
    return a / b - (a % b < 0 ? 1 : 0);
}

// Whole days since 1970-01-01: equal for two times of the same UTC date.
inline constexpr qint64 day(qint64 time)
{
    return floorDiv(time, SecondsPerDay);
}

inline constexpr int hour(qint64 time)
{
    return int(floorDiv(time - day(time) * SecondsPerDay, 3600));
}

inline constexpr int minute(qint64 time)
{
    return int(floorDiv(time, 60) - floorDiv(time, 3600) * 60);
}

} // namespace spottime

// The text of a field up to its NUL (never past the field).
template <std::size_t N> QByteArrayView fieldText(const char (&field)[N])
{
    const void *nul = std::memchr(field, 0, N);
    const std::size_t n =
        nul ? static_cast<std::size_t>(static_cast<const char *>(nul) - field) : N;
    return QByteArrayView(field, static_cast<qsizetype>(n));
}

// Copies text into a field, cut to leave room for the NUL; the rest of the field is cleared.
template <std::size_t N> void setField(char (&field)[N], QByteArrayView text)
{
    const std::size_t n = qMin(static_cast<std::size_t>(text.size()), N - 1);
    std::memset(field, 0, N);
    if (n)
        std::memcpy(field, text.data(), n);
}
