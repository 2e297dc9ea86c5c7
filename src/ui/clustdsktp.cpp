#include "clustdsktp.h"

#include "announcedial.h"
#include "beacon.h"
#include "clustercommands.h"
#include "codepage.h"
#include "helpwindow.h"
#include "keepalive.h"
#include "messageboxnotifier.h"
#include "refusinglink.h"
#include "scriptinterpreter.h"
#include "senddxdial.h"
#include "settings.h"
#include "soundeffectspeaker.h"
#include "spotdecoder.h"
#include "spotreannouncer.h"
#include "systemclock.h"
#include "tcplink.h"
#include "tdxlist.h"
#include "terminal.h"
#include "texts.h"
#include "tterm.h"

#include <QLineEdit>
#include <QMdiSubWindow>

CLUSTDSKTP::CLUSTDSKTP(Settings &settings, QWidget *parent)
    : QMdiArea(parent), settings_(settings), clock_(std::make_unique<SystemClock>())
{
    ConnectionController::Ports ports;
    ports.clock = clock_.get();
    ports.statusBar = this;
    ports.settings = &settings_;
    controller_ = std::make_unique<ConnectionController>(ports);
    // Link errors come without a caption; the commands' refusal carries the program's name.
    linkNotifier_ = std::make_unique<MessageBoxNotifier>(this, QString());
    commandNotifier_ =
        std::make_unique<MessageBoxNotifier>(this, QString::fromLatin1(texts::ProgramName));
    commands_ = std::make_unique<ClusterCommands>(*controller_, *commandNotifier_);
    tick_.setInterval(conn::TickMilliseconds);
    connect(&tick_, &QTimer::timeout, this, [this] { controller_->tick(); });
}

CLUSTDSKTP::~CLUSTDSKTP()
{
    tick_.stop();
    if (terminal_)
        terminal_->saveSplit();
    // The controller may still hold the decoder as its spot sink.
    controller_->setSpotSink(nullptr);
}

void CLUSTDSKTP::setUp()
{
    controller_->setStatusText(texts::ClusterIdle);
    setLinkIndicator(1);
    const bool tcpMode = settings_.read(keys::TcpIp) != 0;
    controller_->setUp(tcpMode);
    createTerminal();
    if (tcpMode) {
        TcpLink::Ports ports;
        ports.controller = controller_.get();
        ports.terminal = this;
        ports.statusBar = this;
        ports.notifier = linkNotifier_.get();
        ports.settings = &settings_;
        link_ = std::make_unique<TcpLink>(ports);
    } else {
        // The packet-engine link is not in this build: radio-mode attempts fail and are retried.
        link_ = std::make_unique<RefusingLink>(*controller_);
    }
    controller_->setLink(link_.get());
    createDxList();
    setUpSpots();
    setUpScriptAndSchedules();
    tick_.start();
}

void CLUSTDSKTP::createDxList()
{
    dxList_ = new TDXLIST;
    QMdiSubWindow *child = addSubWindow(dxList_);
    child->setWindowTitle(QString::fromLatin1(texts::DxListTitle));
    // The list lives for the whole run (the decoder feeds it): closing the child only hides it.
    child->setAttribute(Qt::WA_DeleteOnClose, false);
    child->resize(680, 300);
    child->show();
}

void CLUSTDSKTP::setUpSpots()
{
    speaker_ = std::make_unique<SoundEffectSpeaker>();
    // The packet-engine link is not built yet; with no radio port nothing would reach it anyway.
    reannouncer_ = std::make_unique<SpotReannouncer>(nullptr);
    reannouncer_->setMyCall(settings_.read(keys::MyCall));
    SpotDecoder::Ports ports;
    ports.clock = clock_.get();
    ports.settings = &settings_;
    ports.list = dxList_;
    ports.speaker = speaker_.get();
    ports.announcer = reannouncer_.get();
    ports.radioPorts = this;
    spotDecoder_ = std::make_unique<SpotDecoder>(ports);
    spotDecoder_->setUp();
    controller_->setSpotSink(spotDecoder_.get());
}

void CLUSTDSKTP::createTerminal()
{
    terminal_ = new TERMINAL(settings_);
    QMdiSubWindow *child = addSubWindow(terminal_);
    child->setWindowTitle(tr("Terminal"));
    connect(terminal_, &TERMINAL::lineEntered, this,
            [this](const QByteArray &line) { controller_->sendToCluster({}, line, 'D'); });
    child->resize(560, 380);
    child->show();
}

// The connect-script interpreter answers the controller's script steps; the beacon and then the
// keep-alive run on every tick before the state machine.
void CLUSTDSKTP::setUpScriptAndSchedules()
{
    script_ = std::make_unique<ScriptInterpreter>(*controller_);
    controller_->setScriptPort(script_.get());
    const qint64 now = clock_->now();
    beacon_ = std::make_unique<Beacon>(*controller_, settings_);
    beacon_->readSettings(now);
    keepAlive_ = std::make_unique<KeepAlive>(*controller_, settings_);
    keepAlive_->setUp(now);
    controller_->addTickTask(beacon_.get());
    controller_->addTickTask(keepAlive_.get());
}

void CLUSTDSKTP::beaconTx()
{
    if (beacon_)
        beacon_->send();
}

void CLUSTDSKTP::reloadBeacon()
{
    if (beacon_)
        beacon_->readSettings(clock_->now());
}

void CLUSTDSKTP::setStatusText(const QByteArray &text)
{
    emit statusTextChanged(QString::fromLatin1(text));
}

void CLUSTDSKTP::setLinkIndicator(int image)
{
    emit linkIndicatorChanged(image);
}

void CLUSTDSKTP::appendText(QByteArrayView bytes)
{
    if (terminal_)
        terminal_->text().appendText(bytes);
}

void CLUSTDSKTP::connectNow()
{
    controller_->connectNow();
}

void CLUSTDSKTP::disconnectNow()
{
    controller_->disconnectNow();
}

void CLUSTDSKTP::askDxList()
{
    commands_->askDxList();
}

void CLUSTDSKTP::askWwv()
{
    commands_->askWwv();
}

void CLUSTDSKTP::sendAnnounce()
{
    commands_->announce([this]() -> std::optional<QByteArray> {
        ANNOUNCEDIAL dialog(this);
        connect(&dialog, &ANNOUNCEDIAL::helpRequested, this, &CLUSTDSKTP::helpTopics);
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        return unicodeToOem(dialog.text());
    });
}

void CLUSTDSKTP::sendDxSpot()
{
    commands_->sendDxSpot([this]() -> std::optional<ClusterCommands::DxSpot> {
        SENDDXDIAL dialog(this);
        connect(&dialog, &SENDDXDIAL::helpRequested, this, &CLUSTDSKTP::helpTopics);
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        return ClusterCommands::DxSpot{unicodeToOem(dialog.frequency().text()),
                                       unicodeToOem(dialog.dxStation().text()),
                                       unicodeToOem(dialog.comments().text())};
    });
}

void CLUSTDSKTP::helpTopics()
{
    if (!help_)
        help_ = new HelpWindow(this);
    help_->show();
    help_->raise();
    help_->activateWindow();
}
