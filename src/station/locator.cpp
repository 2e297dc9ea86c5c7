/*
 * Turns a Maidenhead locator into the latitude and longitude of its centre, and works out the
 * short-path bearing and distance between two points on a sphere of EarthRadiusKm. The two
 * functions are independent: centre parses text into degrees, and shortPath takes positions in
 * degrees.
 */
#include "locator.h"

#include "asciitext.h"

#include <cmath>
#include <numbers>

namespace locator {
namespace {

constexpr double Radians = std::numbers::pi / 180.0;

} // namespace

std::optional<LatLon> centre(QByteArrayView text)
{
    text = text.trimmed();
    const qsizetype n = text.size();
    // Only whole pairs count, one to five of them, so an empty or odd-length text is no locator.
    if (n < 2 || n > 10 || n % 2 != 0)
        return std::nullopt;
    // Pairs alternate letters and digits: field A-R, square 0-9, subsquare A-X, then 0-9, A-X.
    double lon = -180;
    double lat = -90;
    double lonStep = 20;
    double latStep = 10;
    for (qsizetype pair = 0; pair < n / 2; ++pair) {
        const char x = asciitext::upper(text[2 * pair]);
        const char y = asciitext::upper(text[2 * pair + 1]);
        int base = 10;
        char first = '0';
        if (pair % 2 == 0) {
            base = pair == 0 ? 18 : 24;
            first = 'A';
        }
        const int xi = x - first;
        const int yi = y - first;
        if (xi < 0 || xi >= base || yi < 0 || yi >= base)
            return std::nullopt;
        // The first pair's steps are already 360/18 and 180/18 degrees, and each later pair
        // divides them by its own base. For "JO01", J=9 and O=14 give 0 E, 50 N, and "01" then
        // adds 0 and 1 degree in steps of 2 and 1.
        if (pair > 0) {
            lonStep /= base;
            latStep /= base;
        }
        lon += xi * lonStep;
        lat += yi * latStep;
    }
    // JO01 ends at 0 E, 51 N, and half a step on from there gives the centre 51.5 N, 1 E.
    return LatLon{lat + latStep / 2, lon + lonStep / 2};
}

GreatCircle shortPath(const LatLon &from, const LatLon &to)
{
    const double lat1 = from.latitude * Radians;
    const double lat2 = to.latitude * Radians;
    const double dLon = (to.longitude - from.longitude) * Radians;
    // Haversine for the distance: well-conditioned for short and long paths alike.
    const double a = std::sin((lat2 - lat1) / 2) * std::sin((lat2 - lat1) / 2) +
                     std::cos(lat1) * std::cos(lat2) * std::sin(dLon / 2) * std::sin(dLon / 2);
    // Rounding can push a just above 1 near the antipode, and the clamp keeps the square root
    // real.
    const double angle = 2 * std::atan2(std::sqrt(a), std::sqrt(std::max(0.0, 1 - a)));
    double bearing = std::atan2(std::sin(dLon) * std::cos(lat2),
                                std::cos(lat1) * std::sin(lat2) -
                                    std::sin(lat1) * std::cos(lat2) * std::cos(dLon)) /
                     Radians;
    // atan2 answers from -180 to 180 degrees, so -90 becomes 270 here.
    bearing = std::fmod(bearing + 360.0, 360.0);
    if (bearing >= 360.0)
        bearing = 0;
    return GreatCircle{bearing, angle * EarthRadiusKm};
}

} // namespace locator
