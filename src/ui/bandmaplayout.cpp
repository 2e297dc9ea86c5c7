/*
 * Pure geometry for a vertical band map. yOf and kHzAt map frequencies to pixel rows linearly and
 * back. zoomed, scrolled and centredOn all end in keptInside, which holds a span inside its band.
 * place sorts the frequencies in view and fills label columns greedily from the top.
 */
#include "bandmaplayout.h"

#include <algorithm>
#include <cmath>

namespace bandmaplayout {

double yOf(double kHz, Span view, int height)
{
    // A view of zero width would divide by zero. For example, with a view of 14000 to 14100 and a
    // height of 500, 14025 maps to row 125.
    if (view.width() <= 0)
        return 0;
    return (kHz - view.low) / view.width() * height;
}

double kHzAt(double y, Span view, int height)
{
    if (height <= 0)
        return view.low;
    return view.low + y / height * view.width();
}

namespace {

// The span of this width starting as near to `low` as the band allows.
Span keptInside(double low, double width, Span band)
{
    // The width is clamped first so that band.high - width is never below band.low, which
    // std::clamp needs.
    width = std::min(width, band.width());
    low = std::clamp(low, band.low, band.high - width);
    return {low, low + width};
}

} // namespace

Span zoomed(Span view, Span band, double aboutKHz, double factor)
{
    // !(factor > 0) also catches NaN; any bad input gives the whole band.
    if (band.width() <= 0 || view.width() <= 0 || !(factor > 0))
        return keptInside(band.low, band.width(), band);
    const double width =
        std::clamp(view.width() * factor, std::min(MinWidthKHz, band.width()), band.width());
    aboutKHz = std::clamp(aboutKHz, view.low, view.high);
    // The frequency under the pointer stays under it.
    const double share = (aboutKHz - view.low) / view.width();
    return keptInside(aboutKHz - share * width, width, band);
}

Span scrolled(Span view, Span band, double byKHz)
{
    return keptInside(view.low + byKHz, view.width(), band);
}

Span centredOn(double kHz, double width, Span band)
{
    return keptInside(kHz - width / 2, width, band);
}

double scaleStep(Span view, int height, int minPixels)
{
    if (view.width() <= 0 || height <= 0)
        return 1;
    // For example, with 100 kHz on 500 pixels and minPixels 40, there are 5 px per kHz and the
    // least step is 8 kHz. With power 1, the steps 1, 2 and 5 are all too small, so power becomes
    // 10 and the answer is 10.
    const double pixelsPerKHz = height / view.width();
    const double least = std::max(1, minPixels) / pixelsPerKHz;
    double power = std::pow(10.0, std::floor(std::log10(least)));
    for (;;) {
        for (const double mantissa : {1.0, 2.0, 5.0}) {
            // A small tolerance: 0.1 * 10 is not quite 1 in binary.
            if (mantissa * power >= least * (1 - 1e-9))
                return mantissa * power;
        }
        power *= 10;
    }
}

Layout place(const std::vector<double> &kHz, Span band, Span view, int textHeight, int height,
             int columns, int maxShift, int keep)
{
    Layout layout;
    std::vector<int> order;
    order.reserve(kHz.size());
    // Counts off-band frequencies first, then those off either end of the view, and keeps only the
    // indices of frequencies in view.
    for (int i = 0; i < int(kHz.size()); ++i) {
        const double f = kHz[std::size_t(i)];
        if (!band.contains(f))
            ++layout.outsideBand;
        else if (f < view.low)
            ++layout.above;
        else if (f > view.high)
            ++layout.below;
        else
            order.push_back(i);
    }
    // A stable sort, so equal frequencies keep the caller's order.
    std::stable_sort(order.begin(), order.end(),
                     [&kHz](int a, int b) { return kHz[std::size_t(a)] < kHz[std::size_t(b)]; });

    columns = std::max(1, columns);
    textHeight = std::max(1, textHeight);
    // The lowest top row a label can have and still fit inside the strip.
    const int lowestTop = std::max(0, height - textHeight);
    const auto anchorOf = [&](int i) {
        return int(std::lround(yOf(kHz[std::size_t(i)], view, height)));
    };
    const auto wantedOf = [&](int anchor) {
        return std::clamp(anchor - textHeight / 2, 0, lowestTop);
    };
    // The label kept in place holds its row of the first column; the others make way for it.
    const bool keeping = std::find(order.begin(), order.end(), keep) != order.end();
    const int kept = keeping ? wantedOf(anchorOf(keep)) : 0;
    // The first free pixel row of each column.
    std::vector<int> free(std::size_t(columns), 0);
    layout.placed.reserve(order.size());
    for (const int i : order) {
        const int anchor = anchorOf(i);
        if (keeping && i == keep) {
            layout.placed.push_back({i, 0, kept, anchor});
            // Reserves the kept label's rows in column 0, so the labels that follow start below it
            // there.
            free[0] = std::max(free[0], kept + textHeight);
            continue;
        }
        const int wanted = wantedOf(anchor);
        bool placed = false;
        for (int c = 0; c < columns && !placed; ++c) {
            int &columnFree = free[std::size_t(c)];
            int top = std::max(wanted, columnFree);
            // A label that would overlap the kept one in column 0 is pushed below it; if that is
            // more than maxShift, it moves to the next column.
            if (c == 0 && keeping && top < kept + textHeight && top + textHeight > kept)
                top = kept + textHeight;
            // Too far from its frequency, or off the bottom of the strip: try the next column.
            if (top - wanted > maxShift || top > lowestTop)
                continue;
            layout.placed.push_back({i, c, top, anchor});
            columnFree = top + textHeight;
            placed = true;
        }
        if (!placed)
            ++layout.crowded;
    }
    return layout;
}

} // namespace bandmaplayout
