/*
 * Builds the MDI desk around a Session, which supplies the controller, the cluster commands, the
 * spot store and the home station, and shows them through a terminal, a DX list and a band map.
 * Construction creates only the notifiers, the session, fonts, placement and the menu actions.
 * setUp then builds the three windows and only afterwards starts the session with this desk and
 * those windows as its ports. The DX list leads: the band map copies its filter, merge and age
 * rules and follows its selection, and the speech filter follows its filter. Spot commands act on
 * a slot chosen from the list's target, or from the clicked spot during a map click, and each is
 * enabled only when a spot is selected and the home station has that device.
 */
#include "desk.h"

#include "alertspage.h"
#include "announcedialog.h"
#include "bandmapwindow.h"
#include "beaconpage.h"
#include "clustercommands.h"
#include "codepage.h"
#include "customcolours.h"
#include "dxlistwindow.h"
#include "filtersettings.h"
#include "fontselection.h"
#include "helpwindow.h"
#include "homestation.h"
#include "mdiarrange.h"
#include "messageboxnotifier.h"
#include "needwindow.h"
#include "optionspage.h"
#include "propertiessheet.h"
#include "radiopage.h"
#include "scriptspage.h"
#include "sendspotdialog.h"
#include "session.h"
#include "settings.h"
#include "stationpage.h"
#include "terminalwindow.h"
#include "textpane.h"
#include "windowplacement.h"
#include "windowtexts.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>

#include <utility>
#include <vector>

// The session tells of new spots through one port: each spot window hears it.
class SpotViews : public SpotView
{
public:
    // Filled in by startSession with the DX list and the band map; until then, notices reach no
    // window.
    std::vector<SpotView *> views;
    void spotAdded() override
    {
        for (SpotView *view : views)
            view->spotAdded();
    }
    void placesChanged() override
    {
        for (SpotView *view : views)
            view->placesChanged();
    }
};

// The public form passes no clock and leaves the choice to Session.
Desk::Desk(Settings &settings, QWidget *parent) : Desk(settings, nullptr, parent) {}

// Only the actions are made here, because createDxList later hands them to the list; the windows
// and the session's ports wait for setUp.
Desk::Desk(Settings &settings, const Clock *clock, QWidget *parent)
    : QMdiArea(parent), settings_(settings),
      // Link errors come without a caption; the commands' refusal carries the program's name.
      linkNotifier_(std::make_unique<MessageBoxNotifier>(this, QString())),
      commandNotifier_(std::make_unique<MessageBoxNotifier>(
          this, QString::fromLatin1(windowtexts::ProgramName))),
      spotViews_(std::make_unique<SpotViews>()),
      session_(std::make_unique<Session>(settings, clock)),
      colourTables_(std::make_unique<ColourTables>()), fonts_(new FontSelection(settings, this)),
      placement_(new WindowPlacement(settings, *this, this))
{
    createActions();
}

// SpotViews is defined only in this file, so the destructor that deletes spotViews_ must be
// compiled here.
Desk::~Desk() = default;

void Desk::setUp()
{
    // The windows come first, because startSession hands them to the session as ports and reads
    // the list's filter.
    setUpWindows();
    startSession();
}

void Desk::setUpWindows()
{
    fonts_->load();
    createTerminal();
    createDxList();
    createBandMap();
}

void Desk::startSession()
{
    // std::exchange sets sessionStarted_ and returns its old value, so only the first call
    // proceeds, and no call proceeds after shutDown.
    if (shutDown_ || std::exchange(sessionStarted_, true))
        return;
    Session::Ports ports;
    ports.statusBar = this;
    // terminal_ is used without a check, so createTerminal must have run by now.
    ports.terminal = &terminal_->text();
    // Both windows were made in setUpWindows, which setUp runs before this function.
    spotViews_->views = {dxList_, bandMap_};
    ports.spotView = spotViews_.get();
    ports.linkNotifier = linkNotifier_.get();
    ports.commandNotifier = commandNotifier_.get();
    ports.deviceStatus = this;
    session_->setUp(ports);
    // The filter may have changed since the file was read (during the first start's welcome).
    if (dxList_)
        session_->setSpeechFilter(actions_.speakOnlyShown->isChecked(), dxList_->model().filter());
    // The own call may have been given just now (the first start's welcome).
    terminal_->reloadAfterProperties(session_->radioCalls().myCall);
}

void Desk::shutDown()
{
    // A second call returns at once. shutDown_ also stops any later startSession.
    if (shutDown_)
        return;
    shutDown_ = true;
    savePlacement();
    if (dxList_)
        dxList_->writeSettings(settings_);
    if (bandMap_)
        bandMap_->writeSettings(settings_);
    session_->shutDown();
    fonts_->releaseTable();
    if (terminal_)
        terminal_->saveSplit();
}

void Desk::createActions()
{
    // The toolbar images carry the commands' numbers in their names (resources/toolbar/1000.png).
    actions_.properties = makeAction("&Properties", &Desk::openProperties, 1000);
    actions_.connectNow = makeAction("&Connect Cluster Now", &Desk::connectNow, 1002);
    actions_.disconnectNow = makeAction("Dis&connect Cluster Now", &Desk::disconnectNow, 1003);
    actions_.beaconTx = makeAction("&Beacon TX", &Desk::beaconTx, 1004);
    actions_.askDxList = makeAction("Ask &Dx List", &Desk::askDxList, 1001);
    actions_.askWwv = makeAction("Ask &WWV", &Desk::askWwv, 1009);
    actions_.sendAnnounce = makeAction("Send &Announce", &Desk::sendAnnounce, 1007);
    actions_.sendDxSpot = makeAction("&Send Dx Spot", &Desk::sendDxSpot, 1008);
    actions_.rotateAntenna = makeAction("&Rotate Antena to This", &Desk::rotateAntenna, 1013);
    actions_.setTrcvrFreq = makeAction("Set TRCVR &Freq to This", &Desk::setTrcvrFreq, 1014);
    // Actions made without a number get no icon; see the zero test in makeAction.
    actions_.doINeedThis = makeAction("Do &I Need This?", &Desk::doINeedThis);
    actions_.showBandMap = makeAction("Band &Map", &Desk::showBandMap, 1015);
    actions_.fontsSelection = makeAction("&Fonts Selection", &Desk::fontsSelection);
    actions_.helpTopics = makeAction("&Help Topics", &Desk::helpTopics);
    actions_.viewFilterBar = new QAction(QString::fromLatin1(windowtexts::ViewFilterBar), this);
    actions_.speakOnlyShown = new QAction(QString::fromLatin1(windowtexts::SpeakOnlyShown), this);
    // These two toggles get no slot here; createDxList connects their toggled signals once the
    // list exists.
    for (QAction *toggle : {actions_.viewFilterBar, actions_.speakOnlyShown})
        toggle->setCheckable(true);
    // This runs before any window exists: dxList_ is null, selected is false, and so every spot
    // command starts disabled.
    updateSpotActions();
}

QAction *Desk::makeAction(const char *text, void (Desk::*slot)(), int image)
{
    auto *action = new QAction(QString::fromLatin1(text), this);
    // Zero means no icon. Any other number names a toolbar resource; for example, 1002 loads
    // :/toolbar/1002.png.
    if (image)
        action->setIcon(QIcon(QStringLiteral(":/toolbar/%1.png").arg(image)));
    // The icons appear on the toolbar only, not in the menus.
    action->setIconVisibleInMenu(false);
    connect(action, &QAction::triggered, this, slot);
    return action;
}

void Desk::updateSpotActions()
{
    // A negative selectedSlot means no row is chosen, so selected needs both a list and a chosen
    // row.
    const bool selected = dxList_ && dxList_->selectedSlot() >= 0;
    const HomeStation &station = session_->homeStation();
    actions_.rotateAntenna->setEnabled(selected && station.hasRotator());
    actions_.setTrcvrFreq->setEnabled(selected && station.hasRig());
    actions_.doINeedThis->setEnabled(selected && station.hasLog());
}

void Desk::openProperties()
{
    PropertiesSheet sheet(this);
    sheet.addPage(new BeaconPage(settings_));
    // The sheet is local, so the captured raw session pointer outlives every page that calls the
    // idle check.
    const Session *session = session_.get();
    sheet.addPage(new RadioPage(settings_,
                                {session->radioPortNames(), session->radioCalls().port,
                                 [session] { return session->connectionIdle(); }},
                                *commandNotifier_));
    sheet.addPage(new ScriptsPage(settings_));
    sheet.addPage(new OptionsPage(settings_, *colourTables_));
    sheet.addPage(new StationPage(settings_));
    sheet.addPage(new AlertsPage(settings_));
    // On cancel, the session, terminal, map and spot commands are left as they were.
    if (sheet.exec() != QDialog::Accepted)
        return;
    session_->reloadAfterProperties();
    // The terminal follows the session's working call, which a connection in progress keeps.
    if (terminal_)
        terminal_->reloadAfterProperties(session_->radioCalls().myCall);
    if (bandMap_)
        bandMap_->applyColours(settings_);
    // A rig or rotator configured or taken away enables or greys its spot command.
    updateSpotActions();
}

void Desk::fontsSelection()
{
    fonts_->runDialog(this);
}

void Desk::savePlacement()
{
    placement_->save(*window());
}

void Desk::restorePlacement()
{
    placement_->restore(*window());
}

void Desk::bringBack(QMdiSubWindow *child)
{
    // The close box closed the child's content too, which showing the child does not undo.
    if (QWidget *content = child->widget())
        content->show();
    // A minimized child is restored to normal size; otherwise show suffices. setActiveSubWindow
    // then brings it to the front.
    if (child->isMinimized())
        child->showNormal();
    else
        child->show();
    setActiveSubWindow(child);
}

// Right after tiling, the geometry of every visible, unminimized child is recorded; viewportEvent
// compares against it to tell whether the operator changed anything since.
void Desk::tile(Qt::Orientation direction)
{
    mdiarrange::tile(*this, direction);
    tiled_ = direction;
    tiledPlaces_.clear();
    for (QMdiSubWindow *child : subWindowList()) {
        if (child->isVisible() && !child->isMinimized())
            tiledPlaces_.insert(child, child->geometry());
    }
}

bool Desk::viewportEvent(QEvent *event)
{
    const bool handled = QMdiArea::viewportEvent(event);
    if (event->type() != QEvent::Resize || !tiled_)
        return handled;
    // Tiled children follow the frame; once the operator placed one by hand, they stay put.
    QHash<QMdiSubWindow *, QRect> places;
    for (QMdiSubWindow *child : subWindowList()) {
        if (child->isVisible() && !child->isMinimized())
            places.insert(child, child->geometry());
    }
    // Equal maps mean no child was moved, resized, shown, hidden or minimized since the last tile,
    // so tiling again in the same direction fits them to the new size. For example, two tiled
    // children with a widened frame still match and are spread across the new width. Any
    // difference ends tiled mode until tile is called again.
    if (places == tiledPlaces_)
        tile(*tiled_);
    else
        tiled_.reset();
    return handled;
}

void Desk::createTerminal()
{
    terminal_ = new TerminalWindow(settings_);
    connect(terminal_, &TerminalWindow::lineEntered, this,
            [this](const QByteArray &line) { session_->sendTypedLine(line); });
    terminalChild_ = addChild(terminal_, windowtexts::TerminalTitle, QSize(560, 380));
    // fonts_->load ran just before, in setUpWindows.
    fonts_->setTarget(terminal_);
}

void Desk::createDxList()
{
    // The list and the band map share the session's spot store and clock, so both work from the
    // same spots.
    dxList_ = new DxListWindow(session_->spotStore(), session_->clock());
    dxList_->readSettings(settings_);
    dxListChild_ = addChild(dxList_, windowtexts::DxListTitle, QSize(680, 300));
    dxList_->setSpotActions({actions_.rotateAntenna, actions_.setTrcvrFreq, actions_.doINeedThis},
                            actions_.setTrcvrFreq);
    connect(dxList_, &DxListWindow::selectionChanged, this, &Desk::updateSpotActions);
    // During a flood the selected row's spot may have left the store without a word.
    connect(dxList_->contextMenu(), &QMenu::aboutToShow, this, &Desk::updateSpotActions);
    // tellSpotLeft turns the list's report into a device-status message naming the call.
    connect(dxList_, &DxListWindow::spotLeft, this, &Desk::tellSpotLeft);
    updateSpotActions();

    // Both switches are kept in [FILTER] at once, as the filter is.
    actions_.viewFilterBar->setChecked(dxList_->filterBarShown());
    connect(actions_.viewFilterBar, &QAction::toggled, this, [this](bool shown) {
        dxList_->setFilterBarShown(shown);
        settings_.write(keys::FilterBar, shown ? "1" : "0");
    });
    actions_.speakOnlyShown->setChecked(FilterSettings::read(settings_).speakOnlyShown);
    connect(actions_.speakOnlyShown, &QAction::toggled, this, [this](bool onlyShown) {
        // The switch is sent together with the list's current filter, so speech matches what the
        // list shows right now.
        session_->setSpeechFilter(onlyShown, dxList_->model().filter());
        settings_.write(keys::FilterSpeakShown, onlyShown ? "1" : "0");
    });
    // A newly applied filter keeps the switch's current state, so speech follows the list whenever
    // either one changes.
    connect(dxList_, &DxListWindow::filterApplied, this, [this](const SpotFilter &filter) {
        session_->setSpeechFilter(actions_.speakOnlyShown->isChecked(), filter);
    });
}

void Desk::createBandMap()
{
    // Must run after createDxList, because dxList_ is used below without a check.
    bandMap_ = new BandMapWindow(session_->spotStore(), session_->clock());
    // The map shows what the list shows: its filter, its age limits, the same merging.
    bandMap_->setRules({dxList_->model().filter(), dxList_->spots().mergeWindows(),
                        dxList_->spots().hideMinutes()});
    bandMap_->setFadeMinutes(dxList_->spots().fadeMinutes());
    bandMap_->readSettings(settings_);
    // Later filter changes reach the map through this signal, while the merge and age limits are
    // copied only once above.
    connect(dxList_, &DxListWindow::filterApplied, bandMap_, &BandMapWindow::setFilter);
    // Hovering over a label shows the tip of the list's row.
    bandMap_->setTipSource([this](quint64 serial) {
        const DxListSortModel &rows = dxList_->model();
        const int row = rows.rowOfSpot(serial);
        // A negative row, for a spot the list does not show, yields an empty tip.
        return row < 0 ? QString() : rows.index(row, 0).data(Qt::ToolTipRole).toString();
    });
    connect(dxList_, &DxListWindow::selectionChanged, bandMap_, [this] {
        const int slot = dxList_->selectedSlot();
        // The map knows spots by serial, not slot; 0 stands for no selection, as it does for
        // targets in targetSlot.
        bandMap_->setSelectedSpot(slot >= 0 ? session_->spotStore().serial(slot) : 0);
    });
    connect(bandMap_, &BandMapWindow::spotClicked, this, &Desk::tuneFromMap);
    // With no rig configured, it returns false without calling answer; otherwise answer goes to
    // the home station's frequency read.
    bandMap_->setRigReader([this](std::function<void(double)> answer) {
        HomeStation &station = session_->homeStation();
        if (!station.hasRig())
            return false;
        station.readRigFrequency(std::move(answer));
        return true;
    });
    // Hidden right after addChild has shown it, so the map starts out of sight until showBandMap
    // brings it back.
    bandMapChild_ = addChild(bandMap_, windowtexts::BandMapTitle, QSize(380, 600),
                             WindowPlacement::Hidden::MayStay);
    bandMapChild_->hide();
}

void Desk::showBandMap()
{
    if (bandMapChild_)
        bringBack(bandMapChild_);
}

void Desk::tuneFromMap(quint64 serial, const QByteArray &dxCall)
{
    if (dxList_)
        dxList_->selectSpot(serial);
    // These override the list's target only while setTrcvrFreq runs. They are cleared afterwards,
    // so later commands use the list's selection again.
    mapSerial_ = serial;
    mapCall_ = dxCall;
    setTrcvrFreq();
    mapSerial_ = 0;
    mapCall_.clear();
}

int Desk::targetSlot()
{
    // Without a list, the target is value-initialized; a map click then replaces it.
    DxListWindow::Target target = dxList_ ? dxList_->commandTarget() : DxListWindow::Target{};
    if (mapSerial_)
        target = {mapSerial_, mapCall_};
    // Serial 0 means no target: the result is -1 and no message is shown.
    if (!target.serial)
        return -1;
    // The serial is looked up again because the spot may have left the store since it was chosen;
    // in that case the operator is told which call left, and -1 is returned.
    const int slot = session_->spotStore().slotOfSerial(target.serial);
    if (slot < 0)
        tellSpotLeft(target.dxCall);
    return slot;
}

void Desk::tellSpotLeft(const QByteArray &dxCall)
{
    emit deviceStatusChanged(
        QString::fromLatin1(windowtexts::SpotHasLeft).arg(QString::fromLatin1(dxCall)));
}

QMdiSubWindow *Desk::addChild(QWidget *widget, const char *caption, QSize size,
                              WindowPlacement::Hidden hidden)
{
    QMdiSubWindow *child = addSubWindow(widget);
    child->setWindowTitle(QString::fromLatin1(caption));
    // The children live for the whole run (the session feeds them, the placement keys count
    // them): closing one only hides it.
    child->setAttribute(Qt::WA_DeleteOnClose, false);
    QPixmap none(16, 16); // the children carry no icon, not the program's
    none.fill(Qt::transparent);
    child->setWindowIcon(QIcon(none));
    child->resize(size);
    child->show();
    placement_->addChild(child, hidden);
    return child;
}

void Desk::beaconTx()
{
    session_->beaconTx();
}

void Desk::setStatusText(const QByteArray &text)
{
    emit statusTextChanged(QString::fromLatin1(text));
}

void Desk::setLinkIndicator(int image)
{
    emit linkIndicatorChanged(image);
}

void Desk::setDeviceStatus(const QByteArray &text)
{
    emit deviceStatusChanged(QString::fromLatin1(text));
}

void Desk::rotateAntenna()
{
    // With no rotator, the list is never consulted, so no spot-has-left message can appear.
    if (!session_->homeStation().hasRotator())
        return;
    const int slot = targetSlot();
    if (slot >= 0)
        session_->homeStation().turnAntenna(slot);
}

void Desk::setTrcvrFreq()
{
    // Same order as rotateAntenna: first the device, then the target slot.
    if (!session_->homeStation().hasRig())
        return;
    const int slot = targetSlot();
    if (slot >= 0)
        session_->homeStation().tuneRig(slot);
}

NeedWindow *Desk::needWindow() const
{
    return need_;
}

void Desk::doINeedThis()
{
    if (!session_->homeStation().hasLog())
        return;
    const int slot = targetSlot();
    if (slot < 0)
        return;
    // The answer window is made on first use and then reused.
    if (!need_)
        need_ = new NeedWindow(this);
    need_->showAnswer(session_->homeStation().needOf(slot));
}

void Desk::connectNow()
{
    session_->controller().connectNow();
}

void Desk::disconnectNow()
{
    session_->controller().disconnectNow();
}

void Desk::askDxList()
{
    session_->commands().askDxList();
}

void Desk::askWwv()
{
    session_->commands().askWwv();
}

void Desk::sendAnnounce()
{
    session_->commands().announce([this]() -> std::optional<QByteArray> {
        AnnounceDialog dialog(this);
        connect(&dialog, &AnnounceDialog::helpRequested, this, &Desk::helpTopics);
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        return unicodeToOem(dialog.text());
    });
}

void Desk::sendDxSpot()
{
    session_->commands().sendDxSpot([this]() -> std::optional<ClusterCommands::DxSpot> {
        SendSpotDialog dialog(this);
        connect(&dialog, &SendSpotDialog::helpRequested, this, &Desk::helpTopics);
        // The rig answers from its worker; the dialog may be gone by then.
        session_->homeStation().readRigFrequency(
            [shown = QPointer<SendSpotDialog>(&dialog)](double kHz) {
                // The QPointer reads null once the dialog is destroyed, so a late answer is
                // dropped.
                if (shown)
                    shown->offerFrequency(kHz);
            });
        // exec runs a local event loop, during which the rig's answer can arrive and fill in the
        // frequency.
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        return ClusterCommands::DxSpot{unicodeToOem(dialog.frequency().text()),
                                       unicodeToOem(dialog.dxStation().text()),
                                       unicodeToOem(dialog.comments().text())};
    });
}

void Desk::helpTopics()
{
    // A modal dialog blocks every window but its own: its Help opens a window it owns.
    if (QWidget *modal = QApplication::activeModalWidget()) {
        // This window takes the modal dialog as its parent and is not kept in help_.
        auto *help = new HelpWindow(modal);
        help->show();
        return;
    }
    // help_ is only assigned here; if the shared window is gone, a new one is made.
    if (!help_)
        help_ = new HelpWindow(this);
    help_->show();
    help_->raise();
    help_->activateWindow();
}
