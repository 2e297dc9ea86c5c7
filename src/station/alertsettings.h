#pragma once
// The [ALERTS] keys as one value: the watch list, the sound an alert plays and the quiet time
// within which one call on one band alerts once. Read at start and after the Properties sheet
// closed with OK; the file may hold anything, so every value is checked: an entry that cannot be
// read is left out, a quiet time out of range falls back to its default.
#include "watchlist.h"

#include <QByteArray>

class Settings;

struct AlertSettings {
    WatchList watch;
    QByteArray soundFile; // empty: the program's own sound
    int quietSeconds = 600;

    static constexpr int MaxQuietMinutes = 1440;

    static AlertSettings read(const Settings &settings);
    void write(Settings &settings) const;

    bool operator==(const AlertSettings &) const = default;
};
