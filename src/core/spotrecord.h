#pragma once
// One decoded DX spot as a plain fixed-size value: the decoder fills it, the spot store keeps
// copies of it, the DX list shows it. Text fields are NUL-terminated and cut to their room.
#include <QByteArrayView>
#include <QtGlobal>

#include <cstddef>
#include <cstring>

// UTC, field for field as the operator's list sorts and compares it.
struct SpotTime {
    quint16 year = 0;
    quint16 month = 0;
    quint16 dayOfWeek = 0; // 0 = Sunday
    quint16 day = 0;
    quint16 hour = 0;
    quint16 minute = 0;
    quint16 second = 0;
    quint16 millisecond = 0;
};

struct SpotRecord {
    char frequency[20] = {};
    char dxCall[15] = {};
    char spotter[15] = {};
    char comment[80] = {};
    SpotTime time;
};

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
