#pragma once
// The [STATION] keys as one value: the operator's locator, the country file, the rig and rotator
// (Hamlib model and port), the ADIF log and which of its confirmations count. The Session reads it
// at start-up and when the operator changed the settings; a settings page edits it and writes it
// back.
#include <QByteArray>

class Settings;

struct StationSettings {
    QByteArray locator;
    QByteArray countryFile;
    int rigModel = 0; // 0: no rig
    QByteArray rigPort;
    int rotModel = 0; // 0: no rotator
    QByteArray rotPort;
    QByteArray logFile;     // empty: no log
    QByteArray confirmedBy; // the log's confirmations that count: "QSL,LOTW,EQSL" or fewer

    static StationSettings read(const Settings &settings);
    // Writes every key, numbers as "%d".
    void write(Settings &settings) const;

    bool hasRig() const { return rigModel != 0; }
    bool hasRotator() const { return rotModel != 0; }
    bool hasLog() const { return !logFile.trimmed().isEmpty(); }

    bool operator==(const StationSettings &) const = default;
};
