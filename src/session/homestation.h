#pragma once
// The operator's station as the spot list sees it: the country table, the locator, what the log
// says is worked, and the rig and rotator. The Session places every new spot with it and hands it
// the operator's spot commands (tune the rig, turn the antenna, "do I need this?"). It reads the
// country file and the log off the window's thread and tells the terminal about them, and the
// device status field about the rig and rotator; when the places of stored spots change it
// re-places them and tells the spot view.
#include "countrycache.h"
#include "filerule.h"
#include "latestworker.h"
#include "logloader.h"
#include "ports.h"
#include "rigandrotator.h"
#include "spotplace.h"
#include "stationsettings.h"

#include <QByteArray>

#include <functional>

#include <memory>
#include <optional>

class SpotStore;
struct SpotRecord;

class HomeStation
{
public:
    struct Ports {
        Terminal *terminal = nullptr;
        DeviceStatus *deviceStatus = nullptr;
        SpotView *spotView = nullptr;
    };

    // The answer to "Do I need this?" for one spot.
    struct NeedReport {
        Need need = Need::Unknown;
        QByteArray heading; // call, country, zone, frequency and mode
        QByteArray verdict;
    };

    explicit HomeStation(SpotStore &store);
    ~HomeStation();

    void setPorts(const Ports &ports) { ports_ = ports; }
    // Takes the [STATION] settings: at start-up and after the operator changed them. What changed
    // is loaded again and every stored spot placed anew.
    void apply(const StationSettings &settings);

    // Where a spot is and what it means to this station, with what is known now.
    SpotPlace place(const SpotRecord &spot) const;

    bool hasRig() const { return devices_.hasRig(); }
    bool hasRotator() const { return devices_.hasRotator(); }
    bool hasLog() const { return settings_.hasLog(); }

    // The rig's frequency in kHz, told to done once the rig answered (never without a rig, or
    // when it cannot be reached).
    void readRigFrequency(std::function<void(double kHz)> done)
    {
        devices_.readFrequency(std::move(done));
    }
    // The operator's commands on the spot in a store slot.
    void tuneRig(int slot);
    void turnAntenna(int slot);
    NeedReport needOf(int slot) const;

    // The country file is being read (off the window's thread); spots are placed anew once it is.
    bool countriesLoading() const { return countriesLoading_; }
    const std::optional<LatLon> &home() const { return home_; }
    const WorkedIndex *worked() const { return worked_.get(); }
    // The country table in use (empty while the first one is read).
    const CountryTable &countries() const { return *countries_; }
    const StationSettings &settings() const { return settings_; }
    // The log's confirmations that count (adif::Confirmation bits).
    quint8 confirmations() const { return confirmations_; }

private:
    struct LoadedCountries {
        QByteArray path;
        std::shared_ptr<const CountryTable> table; // empty when the file could not be read
        QByteArray problem;                        // why not
        int skipped = 0;
    };
    // The work of one load of the country file, on whatever thread calls it.
    static LoadedCountries readCountries(const QByteArray &path);
    void loadCountries(const QByteArray &path);
    void onCountriesLoaded(const LoadedCountries &loaded);
    void watchLog();
    void onLogLoaded(const LogLoader::Result &result);
    void replaceAll();
    void say(const QByteArray &text);
    void deviceLine(const QByteArray &text);

    SpotStore &store_;
    Ports ports_;
    StationSettings settings_;
    quint8 confirmations_ = 0; // of settings_, read once per change rather than per spot
    bool applied_ = false;
    std::shared_ptr<const CountryTable> countries_;
    mutable CountryCache lookups_; // of countries_, for every new spot
    std::optional<LatLon> home_;
    std::vector<GreatCircle> paths_; // from home to every country of the table
    std::shared_ptr<const WorkedIndex> worked_;
    QString logError_; // why the log could not be read; empty while it loads or once it did
    bool countriesLoading_ = false;
    filerule::ProblemMemory problems_; // of the country file and the log
    RigAndRotator devices_;
    LogLoader log_;
    LatestWorker countryWorker_; // last: gone first, before what its results reach
};
