#pragma once
// The [FILTER] keys as one value: the DX list's filter, whether speech follows it, whether the
// filter bar shows, the windows that merge a station's spots into one row and the busted-call
// thresholds. Read at start and written when the operator changes the filter; the file may hold
// anything, so every value is checked and a wrong one falls back to its default.
#include "spotfilter.h"
#include "stationrows.h"

#include <QByteArray>

class Settings;

struct FilterSettings {
    SpotFilter filter;
    bool speakOnlyShown = false; // off: every new spot is spoken, shown or not
    bool barShown = true;
    MergeWindows merge;
    BustRules bust;

    static FilterSettings read(const Settings &settings);
    void write(Settings &settings) const;

    bool operator==(const FilterSettings &other) const
    {
        return filter == other.filter && speakOnlyShown == other.speakOnlyShown &&
               barShown == other.barShown && merge.hz == other.merge.hz &&
               merge.seconds == other.merge.seconds && bust.minSpotters == other.bust.minSpotters &&
               bust.hz == other.bust.hz && bust.seconds == other.bust.seconds;
    }
};

namespace filtertext {

// The lists as the file writes them: "20m,40m", "CW,FT8", "EU,NA", "14,15", "NEWCOUNTRY,WORKED".
// Reading skips words it does not know; writing gives the chosen values in their own order.
quint64 readBands(QByteArrayView text);
QByteArray bandsText(quint64 bands);
quint32 readModes(QByteArrayView text);
QByteArray modesText(quint32 modes);
quint8 readContinents(QByteArrayView text);
QByteArray continentsText(quint8 set);
quint64 readZones(QByteArrayView text);
QByteArray zonesText(quint64 zones);
quint8 readNeeds(QByteArrayView text);
QByteArray needsText(quint8 needs);

} // namespace filtertext
