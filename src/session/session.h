#pragma once
// One cluster session for the whole run: builds the link the settings ask for and owns the
// connection controller with its 3-second tick, the spot pipeline (decoder, store, re-announcer,
// speech), the connect script, the beacon, the keep-alive and the operator's cluster commands.
// Works with the windows only through the ports the desk hands it, so it runs headless in tests.
#include "connectioncontroller.h"
#include "ports.h"
#include "radiocalls.h"
#include "settings.h"
#include "spotstore.h"

#include <QObject>
#include <QTimer>

#include <memory>

class Beacon;
class ClusterCommands;
class KeepAlive;
class ScriptInterpreter;
class SoundEffectSpeaker;
class SpotDecoder;
class SpotReannouncer;
class SystemClock;

class Session : public QObject, private SpotList, private RadioPorts, private StepRunner
{
    Q_OBJECT
public:
    struct Ports {
        StatusBar *statusBar = nullptr;
        Terminal *terminal = nullptr;
        SpotView *spotView = nullptr;
        Notifier *linkNotifier = nullptr;    // the links' error boxes
        Notifier *commandNotifier = nullptr; // "Cluster Not Connected"
        Speaker *speaker = nullptr;          // none: the session speaks through the sound device
    };

    // Without a clock the session reads the system clock.
    explicit Session(Settings &settings, const Clock *clock = nullptr, QObject *parent = nullptr);
    ~Session() override;

    // Reads the start-up settings, builds the link of the chosen mode, the spot pipeline, the
    // script and the schedules, and starts the tick. Runs once.
    void setUp(const Ports &ports);
    // The end of the run: tick stopped, links closed. Nothing is sent to the cluster.
    void shutDown();
    // One tick now; the timer calls this every 3 seconds.
    void tick();

    // A line the operator typed, already in the cluster's code page with its line end.
    void sendTypedLine(const QByteArray &line);
    void beaconTx();
    // After the operator changed the settings: beacon interval and file read again, next beacon
    // in 10 seconds.
    void reloadBeacon();

    ConnectionController &controller() { return *controller_; }
    // The link of the chosen mode, once set up.
    Link *link() const { return link_.get(); }
    ClusterCommands &commands() { return *commands_; }
    const SpotStore &spotStore() const { return store_; }
    // Where decoded spots go: the store, then the spot view when the spot was new.
    SpotList &spotList() { return *this; }
    bool ticking() const { return tick_.isActive(); }
    // The radio-mode working values (port, calls, prefix) as read at start-up.
    const RadioCalls &radioCalls() const { return radioCalls_; }
    // The radio ports the packet engine reported, in its order; empty while it reported none
    // (there is no packet-engine link in this build yet).
    const QByteArrayList &radioPortNames() const { return radioPortNames_; }

private:
    void setUpLink(bool tcpMode);
    void setUpSpots();
    void setUpScriptAndSchedules();
    void closeLinks();

    bool addSpot(const SpotRecord &spot) override;
    int radioPortCount() const override { return int(radioPortNames_.size()); }
    void post(std::function<void()> step) override;
    // A failed read or write of the settings file, told in the terminal.
    void tell(const Settings::Problem &problem);

    Settings &settings_;
    std::unique_ptr<SystemClock> systemClock_;
    const Clock *clock_;
    Ports ports_;
    RadioCalls radioCalls_;
    QByteArrayList radioPortNames_;
    std::unique_ptr<ConnectionController> controller_;
    std::unique_ptr<ClusterCommands> commands_;
    std::unique_ptr<Link> link_;
    SpotStore store_;
    std::unique_ptr<SoundEffectSpeaker> ownSpeaker_;
    std::unique_ptr<SpotReannouncer> reannouncer_;
    std::unique_ptr<SpotDecoder> spotDecoder_;
    std::unique_ptr<ScriptInterpreter> script_;
    std::unique_ptr<Beacon> beacon_;
    std::unique_ptr<KeepAlive> keepAlive_;
    QTimer tick_;
    bool shutDown_ = false;
};
