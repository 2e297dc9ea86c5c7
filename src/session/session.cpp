#include "session.h"

#include "alerter.h"
#include "beacon.h"
#include "clustercommands.h"
#include "desktopnotifications.h"
#include "filtersettings.h"
#include "homestation.h"
#include "keepalive.h"
#include "packetenginelink.h"
#include "scriptinterpreter.h"
#include "settings.h"
#include "skimmerspot.h"
#include "soundeffectspeaker.h"
#include "spotdecoder.h"
#include "spotreannouncer.h"
#include "stationsettings.h"
#include "systemclock.h"
#include "tcplink.h"
#include "textformat.h"
#include "texts.h"

#include <utility>

Session::Session(Settings &settings, const Clock *clock, QObject *parent)
    : QObject(parent), settings_(settings),
      systemClock_(clock ? nullptr : std::make_unique<SystemClock>()),
      clock_(clock ? clock : systemClock_.get()),
      homeStation_(std::make_unique<HomeStation>(store_)),
      alerter_(std::make_unique<Alerter>(*clock_))
{
    ConnectionController::Ports ports;
    ports.clock = clock_;
    ports.settings = &settings_;
    controller_ = std::make_unique<ConnectionController>(ports);
    controller_->setStepRunner(this);
    controller_->setAttemptHook([this] { takePendingTransport(); });
    tick_.setInterval(conn::TickMilliseconds);
    connect(&tick_, &QTimer::timeout, this, &Session::tick);
}

Session::~Session()
{
    settings_.setProblemHandler({});
    tick_.stop();
    // The controller may still hold the decoder as its spot sink and the link as its link.
    controller_->setSpotSink(nullptr);
    closeLinks();
}

void Session::setUp(const Ports &ports)
{
    ports_ = ports;
    controller_->setStatusBar(ports_.statusBar);
    controller_->setTerminal(ports_.terminal);
    settings_.setProblemHandler([this](const Settings::Problem &problem) { tell(problem); });
    const bool tcpMode = settings_.read(keys::TcpIp) != 0;
    controller_->setUp(tcpMode);
    storedTcpMode_ = tcpMode;
    radioCalls_ = RadioCalls::read(settings_);
    commands_ =
        std::make_unique<ClusterCommands>(*controller_, *ports_.commandNotifier, ports_.terminal);
    setUpLinks(tcpMode);
    homeStation_->setPorts({ports_.terminal, ports_.deviceStatus, ports_.spotView});
    homeStation_->apply(StationSettings::read(settings_));
    setUpSpots();
    setUpScriptAndSchedules();
    tick_.start();
}

// The packet engine is set up in both modes: in radio mode it carries the cluster connection, in
// TCP mode only the spot re-announcements. Its set-up runs on from the event loop.
void Session::setUpLinks(bool tcpMode)
{
    PacketEngineLink::Ports engine;
    engine.events = controller_.get();
    engine.terminal = ports_.terminal;
    engine.notifier = ports_.linkNotifier;
    engine.settings = &settings_;
    engine.calls = &radioCalls_;
    engine_ = std::make_unique<PacketEngineLink>(engine, !tcpMode);
    if (tcpMode) {
        TcpLink::Ports ports;
        ports.events = controller_.get();
        ports.terminal = ports_.terminal;
        ports.notifier = ports_.linkNotifier;
        ports.settings = &settings_;
        ports.clock = clock_;
        tcpLink_ = std::make_unique<TcpLink>(ports);
        tcpLink_->setNodeSource([this] { return controller_->currentNode(); });
        controller_->setLink(tcpLink_.get());
    } else {
        controller_->setLink(engine_.get());
    }
    engine_->setUp();
}

Link *Session::link() const
{
    if (tcpLink_)
        return tcpLink_.get();
    return engine_.get();
}

// Received spot lines -> decoder -> store -> spot view and speaker, and the re-announcer.
void Session::setUpSpots()
{
    Speaker *speaker = ports_.speaker;
    if (!speaker) {
        ownSpeaker_ = std::make_unique<SoundEffectSpeaker>(ports_.terminal);
        speaker = ownSpeaker_.get();
    }
    reannouncer_ = std::make_unique<SpotReannouncer>(static_cast<EnginePort *>(this), radioCalls_);
    SpotDecoder::Ports ports;
    ports.clock = clock_;
    ports.settings = &settings_;
    ports.list = this;
    ports.speaker = speaker;
    ports.announcer = reannouncer_.get();
    ports.radioPorts = this;
    ports.wanted = [this](const SpotRecord &spot) {
        if (!speakOnlyShown_)
            return true;
        const bool skimmer =
            skimmerspot::read(fieldText(spot.spotter), fieldText(spot.comment)).skimmer;
        return speechFilter_.shows(fieldText(spot.dxCall), homeStation_->place(spot), skimmer);
    };
    const FilterSettings filter = FilterSettings::read(settings_);
    setSpeechFilter(filter.speakOnlyShown, filter.filter);
    spotDecoder_ = std::make_unique<SpotDecoder>(ports);
    DesktopNotice *notice = ports_.desktopNotice;
    if (!notice) {
        ownNotice_ = std::make_unique<DesktopNotifications>(QStringLiteral("duzezevevo"));
        notice = ownNotice_.get();
    }
    alerter_->setPorts({ports_.terminal, speaker, notice});
    alerter_->apply(AlertSettings::read(settings_));
    spotDecoder_->setUp();
    controller_->setSpotSink(spotDecoder_.get());
}

// The connect-script interpreter answers the controller's script steps; the beacon and then the
// keep-alive run on every tick before the state machine.
void Session::setUpScriptAndSchedules()
{
    script_ = std::make_unique<ScriptInterpreter>(*controller_, ports_.terminal);
    controller_->setScriptPort(script_.get());
    const qint64 now = clock_->now();
    beacon_ = std::make_unique<Beacon>(*controller_, settings_, ports_.terminal);
    beacon_->readSettings(now);
    keepAlive_ = std::make_unique<KeepAlive>(*controller_, settings_);
    keepAlive_->setUp(now);
    controller_->addTickTask(beacon_.get());
    controller_->addTickTask(keepAlive_.get());
}

void Session::shutDown()
{
    if (shutDown_)
        return;
    shutDown_ = true;
    tick_.stop();
    closeLinks();
}

void Session::closeLinks()
{
    controller_->setLink(nullptr);
    tcpLink_.reset();
    // Kept until the session goes or the transport changes, but silent from here on.
    if (engine_)
        engine_->close();
}

const QByteArrayList &Session::radioPortNames() const
{
    static const QByteArrayList none;
    return engine_ ? engine_->portNames() : none;
}

void Session::takeTransportChange()
{
    const bool tcpMode = settings_.read(keys::TcpIp) != 0;
    if (tcpMode == storedTcpMode_)
        return;
    storedTcpMode_ = tcpMode;
    const QByteArray how = tcpMode ? texts::OverTcp : texts::ThroughEngine;
    if (tcpMode == controller_->tcpMode()) {
        // Switched back before the change was taken: the connection goes on as it is.
        pendingTcpMode_.reset();
        notice(texts::KeepsConnecting + how + '.');
        return;
    }
    if (connectionIdle()) {
        switchTransport(tcpMode);
        notice(texts::ConnectsFromNextAttempt + how + '.');
        return;
    }
    pendingTcpMode_ = tcpMode;
    notice(texts::ConnectsFromNextAttempt + how + texts::PresentConnectionStays);
}

void Session::takePendingTransport()
{
    if (const std::optional<bool> tcpMode = std::exchange(pendingTcpMode_, std::nullopt))
        switchTransport(*tcpMode);
}

void Session::switchTransport(bool tcpMode)
{
    if (tcpMode == controller_->tcpMode())
        return;
    closeLinks();
    engine_.reset();
    controller_->setTransport(tcpMode);
    // A call stored for radio mode while connected over TCP is the one the engine now registers.
    radioCalls_ = RadioCalls::read(settings_);
    setUpLinks(tcpMode);
}

void Session::poke(const QByteArray &record)
{
    if (engine_)
        engine_->poke(record);
}

void Session::notice(const QByteArray &text)
{
    if (ports_.terminal)
        ports_.terminal->appendNotice(text);
}

void Session::tick()
{
    controller_->tick();
}

void Session::tell(const Settings::Problem &problem)
{
    const bool read = problem.kind == Settings::Problem::Read;
    const QByteArray text = (read ? texts::SettingsNotRead : texts::SettingsNotSaved) +
                            ('"' + problem.file + "\" (" + problem.reason + ')') +
                            (read ? texts::SettingsDefaultsUsed : texts::SettingsLeftAsItWas);
    // Also on standard error: a write that fails at shut-down is seen there, not in the terminal.
    qWarning("%s", text.constData());
    if (ports_.terminal)
        ports_.terminal->appendNotice(text);
    // A change the operator made is lost: the status bar says so at once, not only the terminal.
    if (!read)
        controller_->setStatusText(texts::SettingsNotSavedStatus + problem.reason);
}

void Session::post(std::function<void()> step)
{
    // Gone with the session: a step never runs on a controller that no longer exists.
    QTimer::singleShot(0, this, std::move(step));
}

void Session::setSpeechFilter(bool onlyShown, const SpotFilter &filter)
{
    speakOnlyShown_ = onlyShown;
    speechFilter_ = filter;
}

bool Session::addSpot(const SpotRecord &spot, SpotSource source)
{
    if (!(source == SpotSource::Listed ? store_.addListed(spot) : store_.add(spot)))
        return false;
    // Once per new spot: a repeat is not looked up.
    SpotPlace place = homeStation_->place(spot);
    // A spot of a SH/DX listing is old news: it never alerts.
    if (source == SpotSource::Announced)
        place.alerted = alerter_->offer(spot, place, homeStation_->countries());
    store_.setPlace(store_.newestSlot(), place);
    if (ports_.spotView)
        ports_.spotView->spotAdded();
    return true;
}

void Session::sendTypedLine(const QByteArray &line)
{
    controller_->sendToCluster({}, line, 'D', ClusterConnection::Tracing::Shown);
}

void Session::beaconTx()
{
    if (!beacon_)
        return;
    using textformat::fill;
    const QByteArray &file = beacon_->fileName();
    switch (beacon_->sendForOperator()) {
    case Beacon::Outcome::NotFound:
        notice(fill(texts::BeaconNotFound, file));
        return;
    case Beacon::Outcome::Refused: // the beacon told why
        return;
    case Beacon::Outcome::Empty:
        notice(fill(texts::BeaconEmpty, file));
        return;
    case Beacon::Outcome::Sent:
        break;
    }
    // What the link could not carry was dropped: over TCP the beacon goes to the node, over radio
    // to the packet engine.
    if (controller_->tcpMode() && !(tcpLink_ && tcpLink_->connected()))
        notice(texts::BeaconNoCluster);
    else if (!controller_->tcpMode() && !(engine_ && engine_->monitorOpen()))
        notice(texts::BeaconNoEngine);
    else
        notice(fill(texts::BeaconSent, file));
}

void Session::reloadStation()
{
    homeStation_->apply(StationSettings::read(settings_));
}

void Session::reloadBeacon()
{
    if (beacon_)
        beacon_->readSettings(clock_->now());
}

void Session::reloadAfterProperties()
{
    reloadBeacon();
    takeTransportChange();
    // The station has nothing to do with the connection: its keys are taken over while connected
    // too.
    reloadStation();
    alerter_->apply(AlertSettings::read(settings_));
    if (!connectionIdle())
        return;
    // The engine link and the re-announcer read the calls from here at every record.
    radioCalls_ = RadioCalls::read(settings_);
}
