#pragma once
// The tooltip of a station seen by several spotters: the call, how many spotters heard it, the
// likely call when it looks busted, and one line per spotter with the time, frequency and comment
// of its latest spot, the newest first. A pure function over plain values, shared by the DX list's
// rows and the band map's labels.
#include <QByteArrayView>
#include <QString>

#include <span>
#include <vector>

class SpotStore;

struct TipSpot {
    QByteArrayView spotter;
    qint64 time = 0;          // seconds since the epoch, UTC
    QByteArrayView frequency; // as the node wrote it
    QByteArrayView comment;   // in the node's OEM code page
};

namespace stationtooltip {

// A long list is cut here; the tip says how many spotters it leaves out.
inline constexpr int MaxLines = 30;

// Rich text for QToolTip. `spots` come oldest first (of equal times, a later one is the newer) and
// may hold several spots of one spotter (only its latest is listed); every text from the node is
// escaped.
QString text(QByteArrayView call, std::span<const TipSpot> spots, QByteArrayView likelyCall = {});

// The spots of a station that the store still holds, named by their serials, oldest first. The
// views point into the store: use them before it changes.
std::vector<TipSpot> storedSpots(const SpotStore &store, std::span<const quint64> serials);

} // namespace stationtooltip
