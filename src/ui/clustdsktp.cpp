/*
 * Builds the MDI desk around a ConnectionController and drives it with a QTimer whose timeout
 * calls the controller's tick. The constructor creates only what needs no settings: the clock, the
 * controller with this desk as its status bar, the two notifiers and the cluster commands. setUp
 * must follow; it picks a TcpLink or a RefusingLink from the TcpIp setting, creates the terminal
 * and DX-list children, builds the spot chain and the beacon and keep-alive tasks, and starts the
 * timer last. Command ids reach a slot through handlerFor's switch of member-function pointers,
 * which both command and hasHandler consult. The desk also answers the status-bar, terminal and
 * radio-port calls of the parts it builds, turning them into signals or terminal text.
 */
#include "clustdsktp.h"

#include "announcedial.h"
#include "beacon.h"
#include "clustercommands.h"
#include "codepage.h"
#include "commands.h"
#include "fontselection.h"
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
#include "windowplacement.h"

#include <QApplication>
#include <QLineEdit>
#include <QMdiSubWindow>

CLUSTDSKTP::CLUSTDSKTP(Settings &settings, QWidget *parent)
    : QMdiArea(parent), settings_(settings), clock_(std::make_unique<SystemClock>()),
      fonts_(new FontSelection(settings, this)),
      placement_(new WindowPlacement(settings, *this, this))
{
    ConnectionController::Ports ports;
    ports.clock = clock_.get();
    ports.statusBar = this;
    ports.settings = &settings_;
    // The ports hold a raw pointer into clock_. clock_ is declared before controller_, so it is
    // built first and destroyed after the controller.
    controller_ = std::make_unique<ConnectionController>(ports);
    // Link errors come without a caption; the commands' refusal carries the program's name.
    linkNotifier_ = std::make_unique<MessageBoxNotifier>(this, QString());
    commandNotifier_ =
        std::make_unique<MessageBoxNotifier>(this, QString::fromLatin1(texts::ProgramName));
    // ClusterCommands takes the controller and the command notifier by reference, so both must
    // exist by now.
    commands_ = std::make_unique<ClusterCommands>(*controller_, *commandNotifier_);
    tick_.setInterval(conn::TickMilliseconds);
    // The lambda captures this. tick_ is declared after controller_ and is also stopped in the
    // destructor, so no timeout reaches a destroyed controller.
    connect(&tick_, &QTimer::timeout, this, [this] { controller_->tick(); });
}

CLUSTDSKTP::~CLUSTDSKTP()
{
    // Stopped first, so no tick runs while the members are torn down.
    tick_.stop();
    // The controller may still hold the decoder as its spot sink.
    controller_->setSpotSink(nullptr);
}

// Order matters: the link must be set before the tick starts, the DX list must exist before the
// decoder that receives it, and the timer starts only once everything is in place.
void CLUSTDSKTP::setUp()
{
    controller_->setStatusText(texts::ClusterIdle);
    setLinkIndicator(1);
    // Any non-zero TcpIp value selects TCP mode; zero selects the radio link.
    const bool tcpMode = settings_.read(keys::TcpIp) != 0;
    controller_->setUp(tcpMode);
    fonts_->load();
    // The packet-engine conversation is set up here, in both link modes, once it exists.
    if (tcpMode) {
        TcpLink::Ports ports;
        ports.controller = controller_.get();
        ports.terminal = this;
        ports.statusBar = this;
        ports.notifier = linkNotifier_.get();
        ports.settings = &settings_;
        // TcpLink writes received text through this desk's Terminal port. The terminal child is
        // created only after the link, which is why appendText checks terminal_ for null.
        link_ = std::make_unique<TcpLink>(ports);
    } else {
        // The packet-engine link is not in this build: radio-mode attempts fail and are retried.
        link_ = std::make_unique<RefusingLink>(*controller_);
    }
    // The controller holds only a raw pointer to the link; closeLinks clears it before link_ is
    // reset.
    controller_->setLink(link_.get());
    createTerminal();
    // Must precede setUpSpots, which hands dxList_ to the decoder; if called later, the decoder
    // would get a null list.
    createDxList();
    setUpSpots();
    setUpScriptAndSchedules();
    // Started last, so the first tick finds the link, the spot sink and both tick tasks in place.
    tick_.start();
}

void CLUSTDSKTP::shutDown()
{
    // A second call returns at once, so each step runs at most once.
    if (shutDown_)
        return;
    shutDown_ = true;
    savePlacement();
    // Stopped before closeLinks, so no tick runs against a link that is being dropped.
    tick_.stop();
    closeLinks();
    fonts_->releaseTable();
    if (terminal_)
        terminal_->saveSplit();
}

// FontFaceList and FontSizeList share one handler. Unknown ids yield nullptr, which both
// hasHandler and command test, so an enabled item always has a slot to run.
CLUSTDSKTP::Handler CLUSTDSKTP::handlerFor(int id) const
{
    switch (id) {
    case cmd::ConnectNow:
        return &CLUSTDSKTP::connectNow;
    case cmd::DisconnectNow:
        return &CLUSTDSKTP::disconnectNow;
    case cmd::BeaconTx:
        return &CLUSTDSKTP::beaconTx;
    case cmd::AskDxList:
        return &CLUSTDSKTP::askDxList;
    case cmd::AskWwv:
        return &CLUSTDSKTP::askWwv;
    case cmd::SendAnnounce:
        return &CLUSTDSKTP::sendAnnounce;
    case cmd::SendDxSpot:
        return &CLUSTDSKTP::sendDxSpot;
    case cmd::HelpTopics:
        return &CLUSTDSKTP::helpTopics;
    case cmd::FontsSelection:
        return &CLUSTDSKTP::fontsSelection;
    case cmd::FontFaceList:
    case cmd::FontSizeList:
        return &CLUSTDSKTP::fontListChoice;
    default:
        return nullptr;
    }
}

bool CLUSTDSKTP::hasHandler(int id) const
{
    return handlerFor(id) != nullptr;
}

void CLUSTDSKTP::command(int id)
{
    if (const Handler handler = handlerFor(id))
        (this->*handler)();
}

void CLUSTDSKTP::fontsSelection()
{
    fonts_->runDialog(this);
}

void CLUSTDSKTP::fontListChoice()
{
    fonts_->applyComboChoice();
}

void CLUSTDSKTP::savePlacement()
{
    placement_->save(*window());
}

void CLUSTDSKTP::restorePlacement()
{
    placement_->restore(*window());
}

void CLUSTDSKTP::createTerminal()
{
    // Created without a parent; addSubWindow then reparents it into its MDI child.
    terminal_ = new TERMINAL(settings_);
    connect(terminal_, &TERMINAL::lineEntered, this,
            [this](const QByteArray &line) { controller_->sendToCluster({}, line, 'D'); });
    terminalWindow_ = addChild(terminal_, texts::TerminalTitle, QSize(560, 380));
    // Set only once the terminal exists; fonts_->load ran earlier in setUp.
    fonts_->setTarget(terminal_);
}

void CLUSTDSKTP::createDxList()
{
    dxList_ = new TDXLIST;
    dxListWindow_ = addChild(dxList_, texts::DxListTitle, QSize(680, 300));
}

QMdiSubWindow *CLUSTDSKTP::addChild(QWidget *widget, const char *caption, QSize size)
{
    QMdiSubWindow *child = addSubWindow(widget);
    child->setWindowTitle(QString::fromLatin1(caption));
    // Both children live for the whole run (the links and the decoder feed them, the placement
    // keys count them): closing one only hides it.
    child->setAttribute(Qt::WA_DeleteOnClose, false);
    QPixmap none(16, 16); // the children carry no icon, not the program's
    none.fill(Qt::transparent);
    child->setWindowIcon(QIcon(none));
    child->resize(size);
    child->show();
    // The placement is told of the children in creation order, terminal then DX list; swapping the
    // calls in setUp would swap which saved geometry each child gets.
    placement_->addChild(child);
    return child;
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
    // Every pointer in these ports refers to a member of this desk that was created before the
    // decoder.
    spotDecoder_ = std::make_unique<SpotDecoder>(ports);
    spotDecoder_->setUp();
    // Registered only after the decoder's setUp, so the controller never passes spots to an
    // unprepared decoder; the destructor clears it again.
    controller_->setSpotSink(spotDecoder_.get());
}

void CLUSTDSKTP::closeLinks()
{
    // Cleared before the reset, so the controller is never left pointing at a destroyed link.
    controller_->setLink(nullptr);
    link_.reset();
}

// The connect-script interpreter answers the controller's script steps; the beacon and then the
// keep-alive run on every tick before the state machine.
void CLUSTDSKTP::setUpScriptAndSchedules()
{
    script_ = std::make_unique<ScriptInterpreter>(*controller_);
    controller_->setScriptPort(script_.get());
    // One timestamp serves both schedules, so the beacon and the keep-alive count from the same
    // moment.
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
    // beacon_ is null before setUp, so a Beacon TX command arriving then does nothing.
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
    // Latin-1 maps each byte to exactly one character, so no byte is dropped.
    emit statusTextChanged(QString::fromLatin1(text));
}

void CLUSTDSKTP::setLinkIndicator(int image)
{
    emit linkIndicatorChanged(image);
}

void CLUSTDSKTP::appendText(QByteArrayView bytes)
{
    // Text that arrives before createTerminal has run is dropped.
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
    // ClusterCommands gets a function that shows the dialog. It returns nullopt when the operator
    // cancels; otherwise it returns the text passed through unicodeToOem.
    commands_->announce([this]() -> std::optional<QByteArray> {
        ANNOUNCEDIAL dialog(this);
        // Help pressed inside the modal dialog reaches helpTopics, which then gives the help
        // window the dialog as its parent.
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
        // The braces fill DxSpot in member order, so the frequency, station and comments fields
        // must stay in this sequence.
        return ClusterCommands::DxSpot{unicodeToOem(dialog.frequency().text()),
                                       unicodeToOem(dialog.dxStation().text()),
                                       unicodeToOem(dialog.comments().text())};
    });
}

void CLUSTDSKTP::helpTopics()
{
    // A modal dialog blocks every window but its own: its Help opens a window it owns.
    if (QWidget *modal = QApplication::activeModalWidget()) {
        // This window is not kept in help_. Its parent is the modal widget, so a new one is made
        // on each such request.
        auto *help = new HelpWindow(modal);
        help->show();
        return;
    }
    // help_ is a QPointer, so it reads null after the shared window is deleted, and a new one is
    // made.
    if (!help_)
        help_ = new HelpWindow(this);
    help_->show();
    help_->raise();
    help_->activateWindow();
}
