#pragma once
// Raises the operator's alerts: a new spot the node announced that the watch list matches gives one
// line in the terminal ("*** ALERT VP8PJ 14025.0 new country South Georgia Island"), one trace
// line, the alert sound through the Speaker and a desktop notice; one call on one band alerts once
// within the quiet time, counted on the Clock. The Session offers it every new spot and marks the
// spot's row when it raised; the [ALERTS] settings are applied at start and after Properties.
#include "alertsettings.h"
#include "ports.h"

#include <QByteArray>
#include <QHash>

#include <memory>

class CountryTable;
class DesktopNotice;
class QTemporaryDir;
struct SpotRecord;

class Alerter
{
public:
    struct Ports {
        Terminal *terminal = nullptr;
        Speaker *speaker = nullptr;
        DesktopNotice *notice = nullptr;
    };

    explicit Alerter(const Clock &clock);
    ~Alerter();

    void setPorts(const Ports &ports) { ports_ = ports; }
    // The watch list, sound and quiet time to use from now on; what was raised before still keeps
    // its call and band quiet.
    void apply(AlertSettings settings);
    const AlertSettings &settings() const { return settings_; }

    // A new spot with its place; the countries it was placed with name the watched countries.
    // True when it raised an alert.
    bool offer(const SpotRecord &spot, const SpotPlace &place, const CountryTable &countries);

    // The file the alert sound plays from: the operator's, or a copy of the program's own.
    QByteArray soundFile();

private:
    void resolveCountries(const CountryTable &countries);
    bool quiet(const QByteArray &key, qint64 now);

    const Clock &clock_;
    Ports ports_;
    AlertSettings settings_;
    const CountryTable *resolvedWith_ = nullptr;
    qsizetype resolvedSize_ = 0;
    QHash<QByteArray, qint64> lastRaised_; // "CALL band" -> when
    qsizetype pruneAt_ = 4096;
    std::unique_ptr<QTemporaryDir> ownSoundDir_;
};
