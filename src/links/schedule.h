#pragma once
// The interval rule shared by the beacon and the keep-alive: a setting that is 0, negative or not a
// number means "practically never" rather than "on every tick".
#include <QtGlobal>

namespace schedule {

inline constexpr qint64 Never = 1'000'000;

inline qint64 intervalOrNever(qint64 seconds)
{
    return seconds > 0 ? seconds : Never;
}

} // namespace schedule
