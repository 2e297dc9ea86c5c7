/*
 * Hosts BandMapView with a band chooser, a rig status label and a scroll bar, decides which band
 * it shows and when its stations are gathered again. Spot notifications and rule changes mark the
 * stations stale and start a single-shot timer; refresh() collects the shown band's stations from
 * the store and hands them to the view. All three timers run only while the window is shown: one
 * delays refreshes, one polls the rig and rechecks band and label, one refreshes when the clock's
 * minute changes. The band shown is the chosen one, else the rig's while it answers, else the
 * selected spot's. Each band's last span is remembered and mirrored in the scroll bar.
 */
#include "bandmapwindow.h"

#include "bandplan.h"
#include "settings.h"
#include "settingskeys.h"
#include "spotstore.h"
#include "stationtooltip.h"
#include "termtext.h"
#include "windowtexts.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollBar>
#include <QVBoxLayout>

#include <cmath>

using bandmaplayout::Span;

namespace {

// The scroll bar counts in tenths of a kHz.
constexpr double ScrollUnitsPerKHz = 10;

int defaultBand()
{
    return bandplan::bandNamed("20m");
}

} // namespace

BandMapWindow::BandMapWindow(const SpotStore &store, const Clock &clock, QWidget *parent)
    : QWidget(parent), store_(store), clock_(clock), view_(new BandMapView(this)),
      chooser_(new QComboBox(this)), rigLabel_(new QLabel(this)),
      scroll_(new QScrollBar(Qt::Vertical, this))
{
    // The first entry carries NoBand, which chooseBand takes as following the rig.
    chooser_->addItem(QString::fromLatin1(windowtexts::BandFollow), bandplan::NoBand);
    for (int band = 0; band < bandplan::bandCount(); ++band)
        chooser_->addItem(QString::fromLatin1(bandplan::bandName(band).toByteArray()), band);
    chooser_->setToolTip(QString::fromLatin1(windowtexts::BandChooserTip));
    chooser_->setFocusPolicy(Qt::ClickFocus);
    // activated fires only on the operator's choice, not on setCurrentIndex, so chooseBand does
    // not call itself.
    connect(chooser_, &QComboBox::activated, this,
            [this](int index) { chooseBand(chooser_->itemData(index).toInt()); });
    rigLabel_->setMinimumWidth(1);
    // An ignored horizontal policy keeps a long rig text from widening the window.
    rigLabel_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    view_->setToolTip(QString());
    view_->setWhatsThis(QString::fromLatin1(windowtexts::BandMapHelp));
    // The view asks the window for each label's tip, so the DX list's tip can be used first.
    view_->setTipText([this](const MapStation &station) { return tipText(station); });

    auto *bar = new QHBoxLayout;
    bar->setContentsMargins(4, 2, 4, 2);
    bar->addWidget(chooser_);
    bar->addWidget(rigLabel_, 1);
    auto *map = new QHBoxLayout;
    map->setContentsMargins(0, 0, 0, 0);
    map->setSpacing(0);
    map->addWidget(view_, 1);
    map->addWidget(scroll_);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(bar);
    layout->addLayout(map, 1);

    connect(view_, &BandMapView::stationClicked, this, &BandMapWindow::spotClicked);
    connect(view_, &BandMapView::viewChanged, this, [this] {
        // Stored per band, so showBand later restores the span this band was left at.
        spans_.insert(view_->band(), view_->view());
        syncScrollBar();
    });
    connect(scroll_, &QScrollBar::valueChanged, this, [this](int value) {
        // syncing_ is set while syncScrollBar moves the bar, so those moves do not feed back into
        // the view; otherwise a value of 250 puts the view's low edge 25 kHz above the band's.
        if (syncing_)
            return;
        const Span band = view_->bandSpan();
        const double low = band.low + value / ScrollUnitsPerKHz;
        view_->setView({low, low + view_->view().width()});
    });

    // Single-shot and not restarted while running: any number of spots within 250 ms cause one
    // refresh.
    refresh_.setSingleShot(true);
    refresh_.setInterval(RefreshMilliseconds);
    connect(&refresh_, &QTimer::timeout, this, &BandMapWindow::refresh);
    rigTimer_.setInterval(RigMilliseconds);
    connect(&rigTimer_, &QTimer::timeout, this, [this] {
        // While the rig is silent it is asked only now and then.
        if (rigAnswers() || ++rigTicks_ % SilentRigTicks == 0)
            readRig();
        // Rechecked every tick, so a rig going silent hands the band back to the selected spot.
        updateBand();
        updateRigLabel();
    });
    ages_.setInterval(AgeMilliseconds);
    connect(&ages_, &QTimer::timeout, this, [this] {
        // Ages count in whole minutes: within one nothing fades further or leaves.
        if (spottime::floorDiv(clock_.now(), 60) != refreshedMinute_)
            refresh();
    });

    showBand(defaultBand());
    updateRigLabel();
}

BandMapWindow::~BandMapWindow() = default;

void BandMapWindow::spotAdded()
{
    scheduleRefresh();
}

void BandMapWindow::placesChanged()
{
    scheduleRefresh();
}

void BandMapWindow::scheduleRefresh()
{
    // stale_ is set even while hidden; showEvent refreshes then.
    stale_ = true;
    // Hidden, the map does nothing until it shows again.
    if (isVisible() && !refresh_.isActive())
        refresh_.start();
}

void BandMapWindow::setRules(const MapRules &rules)
{
    rules_ = rules;
    scheduleRefresh();
}

void BandMapWindow::setFilter(const SpotFilter &filter)
{
    // An equal filter changes nothing, so no refresh is spent.
    if (rules_.filter == filter)
        return;
    rules_.filter = filter;
    // The operator changed it: the map follows at once.
    stale_ = true;
    // Refreshed at once rather than after the timer; while hidden, stale_ carries it to showEvent.
    if (isVisible())
        refresh();
}

void BandMapWindow::setFadeMinutes(int minutes)
{
    // Negative minutes become 0, which means labels never fade.
    fadeMinutes_ = std::max(0, minutes);
    scheduleRefresh();
}

void BandMapWindow::refresh()
{
    // Stopping the timer keeps a pending scheduled refresh from repeating this one.
    refresh_.stop();
    stale_ = false;
    ++refreshes_;
    const qint64 now = clock_.now();
    // The minute the ages timer compares against.
    refreshedMinute_ = spottime::floorDiv(now, 60);
    view_->setStations(bandmapspots::collect(store_, rules_, now, view_->band()), now,
                       fadeMinutes_);
}

void BandMapWindow::setRigReader(RigReader reader)
{
    rigReader_ = std::move(reader);
    // The old reader's frequency and marker must not outlive it.
    rigKHz_.reset();
    rigConfigured_ = bool(rigReader_);
    view_->setRig(std::nullopt);
    // The rig is only asked while shown; showEvent asks otherwise.
    if (isVisible())
        readRig();
    updateRigLabel();
}

void BandMapWindow::readRig()
{
    if (!rigReader_) {
        rigConfigured_ = false;
        return;
    }
    // The answer comes from the rig's worker, perhaps after the window has gone.
    rigConfigured_ = rigReader_([window = QPointer<BandMapWindow>(this)](double kHz) {
        if (window)
            window->onRigAnswer(kHz);
    });
    // A reader that reports no rig clears any earlier reading and marker.
    if (!rigConfigured_) {
        rigKHz_.reset();
        view_->setRig(std::nullopt);
    }
}

void BandMapWindow::onRigAnswer(double kHz)
{
    rigKHz_ = kHz;
    // The answer's time is what rigAnswers measures against.
    rigAnsweredAt_ = clock_.now();
    view_->setRig(kHz);
    updateBand();
    // The marker stays in sight while the map follows the rig.
    if (chosenBand_ == bandplan::NoBand)
        view_->bringIntoView(kHz);
    updateRigLabel();
}

bool BandMapWindow::rigAnswers() const
{
    // Answered at 100, the rig still answers at 103 and no longer at 104.
    return rigConfigured_ && rigKHz_ && clock_.now() - rigAnsweredAt_ <= RigSilentSeconds;
}

void BandMapWindow::updateRigLabel()
{
    QString text;
    if (!rigConfigured_)
        text = QString::fromLatin1(windowtexts::BandMapNoRig);
    else if (!rigAnswers())
        text = QString::fromLatin1(windowtexts::BandMapRigSilent);
    else
        text = QString::fromLatin1(windowtexts::BandMapRigAt).arg(*rigKHz_, 0, 'f', 1);
    // Setting the same text every second would needlessly relayout the bar.
    if (rigLabel_->text() != text)
        rigLabel_->setText(text);
    // A rig that went silent leaves no marker where it was.
    if (!rigAnswers())
        view_->setRig(std::nullopt);
}

void BandMapWindow::setSelectedSpot(quint64 serial)
{
    selected_ = serial;
    view_->setSelectedSpot(serial);
    // A serial of 0, or one no longer in the store, gives no band.
    const int slot = serial ? store_.slotOfSerial(serial) : -1;
    const double kHz = slot >= 0 ? store_.place(slot).kHz : 0;
    selectedBand_ = slot >= 0 ? bandplan::bandOf(kHz) : bandplan::NoBand;
    updateBand();
    // After updateBand the spot's band may be the one shown; only then is its frequency brought
    // into view.
    if (selectedBand_ != bandplan::NoBand && selectedBand_ == view_->band())
        view_->bringIntoView(kHz);
}

void BandMapWindow::chooseBand(int band)
{
    // Any index outside the band plan means following the rig.
    chosenBand_ = band >= 0 && band < bandplan::bandCount() ? band : bandplan::NoBand;
    // Keeps the chooser in step when the band is chosen in code, as readSettings does.
    chooser_->setCurrentIndex(chooser_->findData(chosenBand_));
    updateBand();
}

void BandMapWindow::updateBand()
{
    int band = chosenBand_;
    if (band == bandplan::NoBand && rigAnswers())
        band = bandplan::bandOf(*rigKHz_);
    if (band == bandplan::NoBand)
        band = selectedBand_;
    // Showing the same band again would reset nothing useful and cost a refresh.
    if (band != bandplan::NoBand && band != view_->band())
        showBand(band);
}

void BandMapWindow::showBand(int band)
{
    const bandplan::Edges edges = bandplan::bandEdges(band);
    // The span last shown on this band, or the whole band the first time.
    view_->setBand(band, spans_.value(band, Span{edges.low, edges.high}));
    syncScrollBar();
    // Stations are collected per band, so a new band needs them gathered anew.
    refresh();
}

void BandMapWindow::syncScrollBar()
{
    const Span band = view_->bandSpan();
    const Span shown = view_->view();
    syncing_ = true;
    // In tenths of a kHz: a 350 kHz band showing 100 kHz scrolls from 0 to 2500, with a page of
    // 1000 and a single step of 50.
    scroll_->setRange(0, int(std::lround((band.width() - shown.width()) * ScrollUnitsPerKHz)));
    scroll_->setPageStep(int(std::lround(shown.width() * ScrollUnitsPerKHz)));
    scroll_->setSingleStep(std::max(1, scroll_->pageStep() / 20));
    scroll_->setValue(int(std::lround((shown.low - band.low) * ScrollUnitsPerKHz)));
    syncing_ = false;
}

void BandMapWindow::applyColours(const Settings &settings)
{
    BandMapView::Colours colours;
    const QPalette palette = view_->palette();
    colours.base = palette.color(QPalette::Base);
    colours.text = palette.color(QPalette::Text);
    colours.edge = termtext::colorFromColorRef(settings.read(keys::HeaderColor));
    colours.marker = termtext::colorFromColorRef(settings.read(keys::MyCallColor));
    view_->setColours(colours);
}

void BandMapWindow::readSettings(const Settings &settings)
{
    applyColours(settings);
    // A name bandNamed does not know leads chooseBand to follow the rig.
    const int band = bandplan::bandNamed(settings.read(keys::BandMapBand));
    const int spanHz = settings.read(keys::BandMapSpanHz);
    chooseBand(band);
    if (spanHz > 0) {
        const Span shown = view_->view();
        const double middle = (shown.low + shown.high) / 2;
        // The factor is the wanted width over the current one: 50000 Hz saved, 100 kHz shown,
        // gives 0.5.
        view_->zoomAbout(middle, spanHz / 1000.0 / shown.width());
    }
}

void BandMapWindow::writeSettings(Settings &settings) const
{
    settings.write(keys::BandMapBand, bandplan::bandName(chosenBand_).toByteArray());
    const Span shown = view_->view();
    // The whole band is saved as 0, which readSettings leaves as it is.
    const bool whole = shown == view_->bandSpan();
    settings.write(keys::BandMapSpanHz,
                   QByteArray::number(whole ? 0 : qint64(std::lround(shown.width() * 1000))));
}

QString BandMapWindow::tipText(const MapStation &station) const
{
    // The DX list's tip is preferred; an empty answer falls back to one made from the store.
    if (tipSource_) {
        const QString listed = tipSource_(station.serial);
        if (!listed.isEmpty())
            return listed;
    }
    // The tip covers every spot merged into the station, not just its newest.
    return stationtooltip::text(station.call, stationtooltip::storedSpots(store_, station.serials));
}

void BandMapWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Changes that arrived while hidden are gathered now, once.
    if (stale_)
        refresh();
    ages_.start();
    rigTimer_.start();
    // The rig is asked right away instead of after the first second.
    readRig();
    updateRigLabel();
}

void BandMapWindow::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // Hidden, no timer runs; stale_ keeps any pending change for showEvent.
    refresh_.stop();
    ages_.stop();
    rigTimer_.stop();
}
