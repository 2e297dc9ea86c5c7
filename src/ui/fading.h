#pragma once
// How old spots fade, the same in the DX list's rows and on the band map's labels: a colour moves
// towards the background with age, and a fully faded one keeps a share of itself, so an old spot
// is still readable, plainly old.
#include <QColor>

namespace fading {

// A fully faded colour keeps this much of its own.
inline constexpr double KeptShare = 0.45;

// How far a colour moves towards the background at a fade of 0 (new) to 1 (fully faded).
inline double towardsBase(double fade)
{
    return fade * (1 - KeptShare);
}

// `from` moved by `share` (0 to 1) towards `to`.
inline QColor blend(const QColor &from, const QColor &to, double share)
{
    const auto mix = [share](int a, int b) { return int(a + (b - a) * share + 0.5); };
    return QColor(mix(from.red(), to.red()), mix(from.green(), to.green()),
                  mix(from.blue(), to.blue()));
}

} // namespace fading
