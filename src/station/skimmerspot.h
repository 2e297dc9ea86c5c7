#pragma once
// What a skimmer's spot says about the signal it decoded: the mode, the signal-to-noise ratio and
// the speed, read from the comment that skimmer networks write ("CW 24 dB 28 WPM CQ",
// "FT8 -12 dB", "RTTY 15 dB 45 BPS"), and the spotter's own call without the skimmer marks, for
// the country lookup. Pure functions: the spot store, the DX list's merged rows and the filter
// read them.
#include "bandplan.h"

#include <QByteArrayView>

struct SkimmerReading {
    bool skimmer = false;   // the spotter ends in "-#" or the comment has the skimmer form
    bool hasSignal = false; // the comment gave a signal-to-noise ratio
    bandplan::Mode mode = bandplan::Mode::Unknown;
    int snrDb = 0; // meaningful with hasSignal
    int speed = 0; // 0: not given
    enum class SpeedUnit : quint8 { None, Wpm, Bps } speedUnit = SpeedUnit::None;
};

namespace skimmerspot {

// The skimmer's reading of a spot. A comment counts when it starts with a mode word followed by a
// whole number of decibels ("24 dB" or "24dB", sign allowed); the speed is the number before
// "WPM" or "BPS" after it. Anything else leaves the reading empty unless the spotter is marked.
SkimmerReading read(QByteArrayView spotter, QByteArrayView comment);

// Whether the spotter's call carries the skimmer mark "-#".
bool isSkimmerCall(QByteArrayView spotter);

// The spotter's call without its "-#" mark or its SSID ("W3LPL-2" -> "W3LPL", "DL1ABC-#" ->
// "DL1ABC"): the call the country file knows. Anything else after a '-' is left as it stands.
QByteArrayView spotterCall(QByteArrayView spotter);

} // namespace skimmerspot
