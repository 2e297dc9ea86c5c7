#pragma once
// One cluster session for the whole run: builds the link the settings ask for (and the
// packet-engine link in both modes) and owns the connection controller with its 3-second tick, the
// spot pipeline (decoder, store with each spot's place from the HomeStation, re-announcer, speech),
// the connect script, the beacon, the keep-alive, the operator's cluster commands and the
// HomeStation (countries, log, rig and rotator). Works with the windows only through the ports the
// desk hands it, so it runs headless in tests.
#include "connectioncontroller.h"
#include "engineport.h"
#include "ports.h"
#include "radiocalls.h"
#include "settings.h"
#include "spotfilter.h"
#include "spotstore.h"

#include <QObject>
#include <QTimer>

#include <memory>
#include <optional>

class Beacon;
class ClusterCommands;
class HomeStation;
class KeepAlive;
class PacketEngineLink;
class ScriptInterpreter;
class SoundEffectSpeaker;
class SpotDecoder;
class SpotReannouncer;
class SystemClock;
class TcpLink;

class Session : public QObject,
                private SpotList,
                private RadioPorts,
                private StepRunner,
                private EnginePort
{
    Q_OBJECT
public:
    struct Ports {
        StatusBar *statusBar = nullptr;
        Terminal *terminal = nullptr;
        SpotView *spotView = nullptr;
        Notifier *linkNotifier = nullptr;     // the links' error boxes
        Notifier *commandNotifier = nullptr;  // "Cluster Not Connected"
        Speaker *speaker = nullptr;           // none: the session speaks through the sound device
        DeviceStatus *deviceStatus = nullptr; // the rig's and rotator's status line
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
    // The operator's "&Beacon TX": the beacon goes out now, and the terminal says whether it did.
    void beaconTx();
    // After the Properties sheet closed with OK: the beacon as above; the station as below; a new
    // transport, taken at once while idle and else at the next attempt; and only while the
    // connection is idle, the radio-mode working values and the re-announcer's own call from the
    // file (a connection in progress keeps the calls it was made with).
    void reloadAfterProperties();
    // After the operator changed the [STATION] settings: what changed is loaded again and the
    // stored spots are placed anew.
    void reloadStation();

    ConnectionController &controller() { return *controller_; }
    // The clock the session was given, or the system clock.
    const Clock &clock() const { return *clock_; }
    bool connectionIdle() const { return controller_->connState() == conn::Idle; }
    // The link of the chosen mode, once set up.
    Link *link() const;
    ClusterCommands &commands() { return *commands_; }
    const SpotStore &spotStore() const { return store_; }
    HomeStation &homeStation() { return *homeStation_; }
    // Where decoded spots go: the store, then the spot view when the spot was new.
    SpotList &spotList() { return *this; }
    // With `onlyShown`, only the spots the filter shows are spoken and re-announced; without it
    // (the default), every new spot is. Read from [FILTER] at set-up; the desk keeps it in step.
    void setSpeechFilter(bool onlyShown, const SpotFilter &filter);
    bool speaksOnlyShown() const { return speakOnlyShown_; }
    bool ticking() const { return tick_.isActive(); }
    // The beacon's schedule; none before set-up.
    const Beacon *beacon() const { return beacon_.get(); }
    // The radio-mode working values (port and calls) as read at start-up, and again after a
    // Properties OK given while idle.
    const RadioCalls &radioCalls() const { return radioCalls_; }
    // The radio ports the packet engine reported, in its order; empty while it reported none.
    const QByteArrayList &radioPortNames() const;
    // The link with the packet engine, set up in both link modes (null before setUp()).
    PacketEngineLink *engineLink() const { return engine_.get(); }

private:
    // The links of a link mode: the packet engine's (carrying the connection in radio mode, only
    // the re-announcements in TCP mode) and in TCP mode the TCP link to the node the controller
    // chooses. The engine's set-up runs on from the event loop.
    void setUpLinks(bool tcpMode);
    // The other link mode, while the connection is idle: the old links go, the new ones are set
    // up, and the next attempt uses them.
    void switchTransport(bool tcpMode);
    // A transport stored while a connection was under way, taken when the next attempt is due.
    void takePendingTransport();
    // After the operator changed the settings: beacon interval and file read again, next beacon
    // in 10 seconds.
    void reloadBeacon();
    // A transport the Properties sheet stored: taken at once while idle, else at the next attempt,
    // and told once in the terminal.
    void takeTransportChange();
    void notice(const QByteArray &text);
    void setUpSpots();
    void setUpScriptAndSchedules();
    void closeLinks();

    bool addSpot(const SpotRecord &spot, SpotSource source) override;
    int radioPortCount() const override { return int(radioPortNames().size()); }
    void post(std::function<void()> step) override;
    // The re-announcer's records go to the packet-engine link of the moment.
    void poke(const QByteArray &record) override;
    // A failed read or write of the settings file, told in the terminal.
    void tell(const Settings::Problem &problem);

    Settings &settings_;
    std::unique_ptr<SystemClock> systemClock_;
    const Clock *clock_;
    Ports ports_;
    RadioCalls radioCalls_;
    // The transport the settings asked for when the operator was last told about it, and one still
    // to take because a connection was under way when it was stored.
    bool storedTcpMode_ = false;
    std::optional<bool> pendingTcpMode_;
    std::unique_ptr<ConnectionController> controller_;
    std::unique_ptr<ClusterCommands> commands_;
    std::unique_ptr<PacketEngineLink> engine_;
    std::unique_ptr<TcpLink> tcpLink_;
    SpotStore store_;
    std::unique_ptr<HomeStation> homeStation_;
    bool speakOnlyShown_ = false;
    SpotFilter speechFilter_;
    std::unique_ptr<SoundEffectSpeaker> ownSpeaker_;
    std::unique_ptr<SpotReannouncer> reannouncer_;
    std::unique_ptr<SpotDecoder> spotDecoder_;
    std::unique_ptr<ScriptInterpreter> script_;
    std::unique_ptr<Beacon> beacon_;
    std::unique_ptr<KeepAlive> keepAlive_;
    QTimer tick_;
    bool shutDown_ = false;
};
