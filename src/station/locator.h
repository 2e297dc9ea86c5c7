#pragma once
// Maidenhead locators and great-circle paths: where the operator is, and which way and how far a
// spot's country lies from there. Pure functions; the HomeStation and the rotator command use them.
#include <QByteArrayView>

#include <optional>

struct LatLon {
    double latitude = 0;  // degrees, north positive
    double longitude = 0; // degrees, east positive
};

struct GreatCircle {
    double bearing = 0;    // degrees from true north, 0 up to but not including 360 (short path)
    double distanceKm = 0; // along the short path
};

namespace locator {

// Mean earth radius, as amateur radio programs use it.
inline constexpr double EarthRadiusKm = 6371.0;

// The centre of a locator of 2, 4, 6, 8 or 10 characters ("JO01", "jo01aa"); nothing when the
// text is no locator.
std::optional<LatLon> centre(QByteArrayView locator);

GreatCircle shortPath(const LatLon &from, const LatLon &to);

} // namespace locator
