#pragma once
// Where the band map draws things: frequencies to pixels on a vertical strip (the low end at the
// top), the zoom and scroll of the span shown within a band, the steps of the frequency scale, and
// the places of the station labels so that none hides another. Pure functions; BandMapView paints
// what they answer, the tests check them with tables.
#include <vector>

namespace bandmaplayout {

// A stretch of frequencies in kHz, low below high.
struct Span {
    double low = 0;
    double high = 0;
    double width() const { return high - low; }
    bool contains(double kHz) const { return kHz >= low && kHz <= high; }
    bool operator==(const Span &) const = default;
};

// The pixel row of a frequency on a strip of `height` pixels showing `view`, and back.
double yOf(double kHz, Span view, int height);
double kHzAt(double y, Span view, int height);

// The narrowest span the wheel zooms in to.
inline constexpr double MinWidthKHz = 2;

// `view` zoomed by `factor` (below 1 closer, above 1 further) about `aboutKHz`, which keeps its
// place on the strip; never wider than the band nor narrower than MinWidthKHz (or the band), and
// always inside the band.
Span zoomed(Span view, Span band, double aboutKHz, double factor);
// `view` moved by `byKHz` (positive: towards the band's high end), stopping at its edges.
Span scrolled(Span view, Span band, double byKHz);
// The span of `width` kHz inside the band that has `kHz` in its middle, or as near as the band's
// edges allow.
Span centredOn(double kHz, double width, Span band);

// The distance in kHz between labelled marks of the scale: 1, 2 or 5 times a power of ten, the
// smallest that keeps marks at least `minPixels` apart.
double scaleStep(Span view, int height, int minPixels);

struct Placement {
    int index = 0;  // of the frequency in the caller's list
    int column = 0; // 0 next to the scale, then further out
    int top = 0;    // pixel row of the label's top
    int anchor = 0; // pixel row of its frequency on the scale
};

struct Layout {
    std::vector<Placement> placed; // in order of frequency, then of the caller's list
    int outsideBand = 0;           // frequencies off the band
    int above = 0;                 // on the band, below the view's low end (above the strip)
    int below = 0;                 // on the band, beyond the view's high end
    int crowded = 0;               // in view but with no room left in any column
};

// Places a label of `textHeight` pixels for each frequency in `view` on a strip of `height`
// pixels with `columns` columns of labels. A label sits centred on its frequency, kept inside the
// strip; one that would overlap the label before it in a column moves down by up to `maxShift`
// pixels, else tries the next column; with none left it is counted as crowded rather than drawn
// over another. The label `keep` (the selected station; -1 for none), when in view, always gets
// its place in the first column, and the others make way for it.
Layout place(const std::vector<double> &kHz, Span band, Span view, int textHeight, int height,
             int columns, int maxShift, int keep = -1);

} // namespace bandmaplayout
