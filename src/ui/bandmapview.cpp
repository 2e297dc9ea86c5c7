/*
 * Paints one band's frequency scale with station labels beside it, and turns wheel, key and mouse
 * input into view changes or label clicks. Setters that change where labels go (view, stations,
 * selection, font, size) drop the cached layout through invalidate(); layout() rebuilds it with
 * bandmaplayout's place() only when next asked. The rig marker and the colours are not part of the
 * layout, so their setters only repaint. paintEvent, stationAt and labelRect all read that one
 * cached layout, so a hit test always matches what was last painted. Shaped label texts are cached
 * per string and dropped when the font changes.
 */
#include "bandmapview.h"

#include "bandplan.h"
#include "dxlistmodel.h"
#include "fading.h"
#include "windowtexts.h"

#include <QEvent>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <QWheelEvent>

#include <cmath>

using namespace bandmaplayout;
using fading::blend;

namespace {

// One notch of the wheel shows this share of the span.
constexpr double ZoomPerNotch = 0.8;
// A label moves at most this many text heights off its frequency before it takes the next column.
constexpr int ShiftInLines = 2;
// Shaped texts kept at most; beyond, the cache starts again.
constexpr int MaxTexts = 4000;

// The scale's numbers: as many decimals as the step needs.
QString frequencyText(double kHz, double step)
{
    // Decimals follow the major step: a step of 1 kHz or more gives none, 0.5 gives one, 0.05
    // gives two; a step of 0.2 at 14074 shows "14074.0".
    const int decimals = step >= 1 ? 0 : step >= 0.1 ? 1 : 2;
    return QString::number(kHz, 'f', decimals);
}

} // namespace

BandMapView::BandMapView(QWidget *parent) : QWidget(parent)
{
    // Without tracking, mouseMoveEvent would come only with a button held, and the cursor could
    // not change over labels.
    setMouseTracking(true);
    // Wheel focus lets the arrow, page and plus/minus keys work after the operator merely scrolled
    // over the map.
    setFocusPolicy(Qt::WheelFocus);
    // paintEvent fills the whole rect with the base colour first, so Qt need not erase the
    // background.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setToolTip(QString()); // tips come per label, from event()
    // Metrics must exist before the first layout, size hint or paint, since all of them read
    // metrics_.
    measure();
}

void BandMapView::setBand(int band, Span view)
{
    const bandplan::Edges edges = bandplan::bandEdges(band);
    band_ = band;
    // The band span is set before setView, which fits the view against it.
    bandSpan_ = {edges.low, edges.high};
    setView(view);
}

void BandMapView::setView(Span view)
{
    // A view with no width falls back to the whole band; otherwise zooming at factor 1 about its
    // low edge serves only to fit it to the band span.
    Span kept = view.width() > 0 ? zoomed(view, bandSpan_, view.low, 1.0) : bandSpan_;
    // An unchanged view neither relays out nor emits viewChanged, so the window's handler is not
    // run for nothing.
    if (kept == view_)
        return;
    view_ = kept;
    invalidate();
    emit viewChanged();
}

void BandMapView::zoomAbout(double kHz, double factor)
{
    setView(zoomed(view_, bandSpan_, kHz, factor));
}

void BandMapView::scrollBy(double kHz)
{
    setView(scrolled(view_, bandSpan_, kHz));
}

void BandMapView::bringIntoView(double kHz)
{
    // Nothing moves for a frequency off the band or already in view; otherwise the view keeps its
    // width and is centred on it.
    if (!bandSpan_.contains(kHz) || view_.contains(kHz))
        return;
    setView(centredOn(kHz, view_.width(), bandSpan_));
}

void BandMapView::setStations(std::vector<MapStation> stations, qint64 now, int fadeMinutes)
{
    // The stations change which labels exist and where, so the layout is dropped, not just
    // repainted.
    stations_ = std::move(stations);
    now_ = now;
    fadeMinutes_ = fadeMinutes;
    invalidate();
}

void BandMapView::setRig(std::optional<double> kHz)
{
    // Comparing the optionals covers both unknown, so a silent rig asked every second repaints
    // nothing.
    if (rig_ == kHz)
        return;
    rig_ = kHz;
    // The rig marker is drawn over the layout rather than placed by it, so a repaint suffices.
    update();
}

void BandMapView::setSelectedSpot(quint64 serial)
{
    if (selected_ == serial)
        return;
    selected_ = serial;
    // The selection decides which station place() must keep, so the layout is rebuilt.
    invalidate();
}

void BandMapView::setColours(const Colours &colours)
{
    colours_ = colours;
    update();
}

QString BandMapView::labelText(const MapStation &station)
{
    const QString call = QString::fromLatin1(station.call);
    // With none or one spotter the label is the bare call; three spotters give the call followed
    // by " (3)".
    if (station.spotters.size() < 2)
        return call;
    return QStringLiteral("%1 (%2)").arg(call).arg(station.spotters.size());
}

void BandMapView::measure()
{
    const QFontMetrics fm = fontMetrics();
    // Two pixels more than the font's line height keep adjacent labels from touching.
    metrics_.textHeight = fm.height() + 2;
    metrics_.gap = fm.averageCharWidth() * 2;
    // The widest frequency text the scale may show, plus a gap before the tick marks.
    metrics_.scaleWidth = fm.horizontalAdvance(QStringLiteral("1296150.00")) + metrics_.gap;
    // A long call with a two-digit spotter count.
    metrics_.columnWidth = fm.horizontalAdvance(QStringLiteral("DL1ABC/P (99)")) + 6;
    // One text line above and one below the strip hold the above, below and crowded counts that
    // paintCounts draws.
    metrics_.margin = metrics_.textHeight;
    // Texts shaped with the old font would draw at the wrong size, so the cache starts again.
    texts_.clear();
    invalidate();
}

void BandMapView::invalidate()
{
    layout_.reset();
    update();
}

int BandMapView::stripHeight() const
{
    // At least one pixel, so that place(), yOf and kHzAt never get a zero height on a tiny widget.
    return std::max(1, height() - 2 * metrics_.margin);
}

int BandMapView::columns() const
{
    // The room after the scale and its gap, divided by a column plus its gap: width 400, scale 80,
    // gap 16 and column 100 give 304 / 116, so two columns; never fewer than one.
    const int room = width() - metrics_.scaleWidth - metrics_.gap;
    return std::max(1, room / (metrics_.columnWidth + metrics_.gap));
}

int BandMapView::labelX(int column) const
{
    return metrics_.scaleWidth + metrics_.gap + column * (metrics_.columnWidth + metrics_.gap);
}

const Layout &BandMapView::layout() const
{
    // Built lazily and held in a mutable optional, so const hit tests and the paint functions
    // share one computation until invalidate() resets it.
    if (!layout_) {
        std::vector<double> kHz;
        kHz.reserve(stations_.size());
        for (const MapStation &s : stations_)
            kHz.push_back(s.kHz);
        // The selected station always shows.
        int keep = -1;
        // The loop runs only while a spot is selected; if several stations held it, the last one
        // found is kept.
        for (std::size_t i = 0; i < stations_.size() && selected_; ++i) {
            if (stations_[i].holds(selected_))
                keep = int(i);
        }
        layout_ = place(kHz, bandSpan_, view_, metrics_.textHeight, stripHeight(), columns(),
                        ShiftInLines * metrics_.textHeight, keep);
    }
    return *layout_;
}

QRect BandMapView::labelRect(int station) const
{
    // A linear search through the placed labels; a station that place() left out gets an empty
    // rect.
    for (const Placement &p : layout().placed) {
        if (p.index == station)
            return QRect(labelX(p.column), metrics_.margin + p.top, metrics_.columnWidth,
                         metrics_.textHeight);
    }
    return {};
}

int BandMapView::stationAt(const QPoint &pos) const
{
    for (const Placement &p : layout().placed) {
        // The same rect paintLabels fills, so a click lands exactly where the label shows.
        const QRect r(labelX(p.column), metrics_.margin + p.top, metrics_.columnWidth,
                      metrics_.textHeight);
        if (r.contains(pos))
            return p.index;
    }
    return -1;
}

const QStaticText &BandMapView::staticText(const QString &text)
{
    auto it = texts_.find(text);
    if (it == texts_.end()) {
        // The whole cache is dropped rather than trimmed, which keeps it bounded without tracking
        // use.
        if (texts_.size() >= MaxTexts)
            texts_.clear();
        QStaticText shaped(text);
        shaped.setTextFormat(Qt::PlainText);
        // Shaping ahead with the widget's font makes drawStaticText cheap on every later paint.
        shaped.prepare(QTransform(), font());
        it = texts_.insert(text, shaped);
    }
    // The reference stays valid only until the next insert or clear; paintLabels uses it before
    // asking for another text.
    return *it;
}

void BandMapView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), colours_.base);
    // Before any setBand there is no band, and only the background shows.
    if (band_ < 0)
        return;
    const int height = stripHeight();
    paintScale(painter, height);
    // The rig's line runs under the labels, which stay readable; its pointer on the scale shows.
    paintRig(painter, height);
    paintLabels(painter);
    paintCounts(painter);
}

void BandMapView::paintScale(QPainter &painter, int height)
{
    const int x = metrics_.scaleWidth;
    const int top = metrics_.margin;
    const QColor faint = blend(colours_.text, colours_.base, 0.6);
    painter.setPen(colours_.text);
    painter.drawLine(x, top, x, top + height);

    // The major step is chosen so that major marks stand at least two text heights apart; five
    // minor steps divide each.
    const double step = scaleStep(view_, height, metrics_.textHeight * 2);
    const double minor = step / 5;
    // Minor ticks show only when they fall four pixels or more apart.
    const bool minorShows = yOf(view_.low + minor, view_, height) >= 4;
    const int half = metrics_.textHeight / 2;
    // Counted in minor steps from zero, so that no sum of steps drifts off the marks.
    for (auto i = qint64(std::ceil(view_.low / minor - 1e-9)); i * minor <= view_.high + 1e-9;
         ++i) {
        const double f = i * minor;
        const int y = top + int(std::lround(yOf(f, view_, height)));
        // Counting from zero makes every fifth minor index land on a multiple of the major step,
        // where numbers go.
        const bool major = i % 5 == 0;
        if (major) {
            painter.setPen(colours_.text);
            painter.drawLine(x - half, y, x, y);
            // The number's box ends two pixels left of the tick, right-aligned against it.
            const QRect box(0, y - half, x - half - 2, metrics_.textHeight);
            painter.drawText(box, Qt::AlignRight | Qt::AlignVCenter, frequencyText(f, step));
        } else if (minorShows) {
            painter.setPen(faint);
            painter.drawLine(x - half / 2, y, x, y);
        }
    }

    // The band's edges, where they are in view, from the scale out (its number stays clear).
    painter.setPen(QPen(colours_.edge, 2));
    for (const double edge : {bandSpan_.low, bandSpan_.high}) {
        if (view_.contains(edge)) {
            const int y = top + int(std::lround(yOf(edge, view_, height)));
            // Edge lines start at the tick and run across the labels to the widget's right side.
            painter.drawLine(x - half, y, width(), y);
        }
    }
}

void BandMapView::paintLabels(QPainter &painter)
{
    const Layout &placed = layout();
    const QColor line = blend(colours_.text, colours_.base, 0.7);
    // The leaders first, so that no label is crossed by another's.
    painter.setPen(line);
    for (const Placement &p : placed.placed) {
        // The anchor is the station's frequency on the scale; the leader runs from there to the
        // middle of its label, which place() may have shifted.
        const int y = metrics_.margin + p.anchor;
        const int labelY = metrics_.margin + p.top + metrics_.textHeight / 2;
        painter.drawLine(metrics_.scaleWidth, y, labelX(p.column), labelY);
    }
    const int ascentShift = 1;
    for (const Placement &p : placed.placed) {
        const MapStation &station = stations_[std::size_t(p.index)];
        const QRect box(labelX(p.column), metrics_.margin + p.top, metrics_.columnWidth,
                        metrics_.textHeight);
        const QString text = labelText(station);
        // The station's age in minutes at now_ gives its fade, which fading::towardsBase turns
        // into how far its colours move toward the base.
        const double faded = fading::towardsBase(
            bandmapspots::fade(bandmapspots::ageMinutes(station.time, now_), fadeMinutes_));
        // An invalid colour means no need mark, and the label keeps the plain base and text
        // colours.
        const QColor marked = DxListModel::needColour(station.need);
        // A needed station keeps dark text on its light mark, as in the list.
        painter.fillRect(box,
                         marked.isValid() ? blend(marked, colours_.base, faded) : colours_.base);
        painter.setPen(
            blend(marked.isValid() ? QColor(Qt::black) : colours_.text, colours_.base, faded));
        const QStaticText &shaped = staticText(text);
        // Labels that fit within four pixels of padding use the cached shaped text; longer ones
        // are elided per paint and never cached.
        if (shaped.size().width() <= box.width() - 4) {
            painter.drawStaticText(box.left() + 3, box.top() + ascentShift, shaped);
        } else {
            const QString cut = fontMetrics().elidedText(text, Qt::ElideRight, box.width() - 4);
            painter.drawText(box.adjusted(3, 0, -1, 0), Qt::AlignLeft | Qt::AlignVCenter, cut);
        }
        // Only a nonzero selection can frame; serial 0 means nothing is selected.
        if (selected_ && station.holds(selected_)) {
            painter.setPen(QPen(colours_.edge, 2));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(box.adjusted(1, 1, -1, -1));
        }
    }
}

void BandMapView::paintRig(QPainter &painter, int height)
{
    // An unknown rig or one off the view draws nothing.
    if (!rig_ || !view_.contains(*rig_))
        return;
    const int y = metrics_.margin + int(std::lround(yOf(*rig_, view_, height)));
    const int half = metrics_.textHeight / 2;
    painter.setPen(QPen(colours_.marker, 2));
    painter.drawLine(metrics_.scaleWidth - half, y, width(), y);
    // A pointer on the scale, towards the labels.
    painter.setBrush(colours_.marker);
    const QPoint tip(metrics_.scaleWidth, y);
    // A triangle of half a text height whose tip touches the scale line, pointing toward the
    // labels.
    const QPoint arrow[] = {tip, tip + QPoint(-half, -half / 2 - 1),
                            tip + QPoint(-half, half / 2 + 1)};
    painter.drawPolygon(arrow, 3);
    painter.setBrush(Qt::NoBrush);
}

void BandMapView::paintCounts(QPainter &painter)
{
    const Layout &placed = layout();
    painter.setPen(colours_.text);
    const int x = metrics_.scaleWidth + metrics_.gap;
    const QRect topLine(x, 0, width() - x, metrics_.margin);
    const QRect bottomLine(x, height() - metrics_.margin, width() - x, metrics_.margin);
    // Stations above and below the view, and those place() could not fit, are counted by the
    // layout and written into the top and bottom margins.
    if (placed.above)
        painter.drawText(topLine, Qt::AlignLeft | Qt::AlignVCenter,
                         QString::fromLatin1(windowtexts::BandMapAbove).arg(placed.above));
    QStringList bottom;
    if (placed.below)
        bottom << QString::fromLatin1(windowtexts::BandMapBelow).arg(placed.below);
    if (placed.crowded)
        bottom << QString::fromLatin1(windowtexts::BandMapCrowded).arg(placed.crowded);
    if (!bottom.isEmpty())
        painter.drawText(bottomLine, Qt::AlignLeft | Qt::AlignVCenter,
                         bottom.join(QStringLiteral(", ")));
}

void BandMapView::wheelEvent(QWheelEvent *event)
{
    // One notch is 120 units of angle delta: one notch forward gives 0.8 to the power 1, so the
    // span shrinks to 0.8; one back gives 1.25.
    const double notches = event->angleDelta().y() / 120.0;
    if (notches == 0) {
        // A purely horizontal wheel is ignored so that a parent may use it.
        event->ignore();
        return;
    }
    // The frequency under the pointer stays put while the span changes around it.
    const double about = kHzAt(event->position().y() - metrics_.margin, view_, stripHeight());
    zoomAbout(about, std::pow(ZoomPerNotch, notches));
    event->accept();
}

void BandMapView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        // Other buttons go to QWidget, which may pass them on.
        QWidget::mousePressEvent(event);
        return;
    }
    const int station = stationAt(event->position().toPoint());
    if (station < 0)
        return;
    const MapStation &s = stations_[std::size_t(station)];
    // The click names the station's newest spot, not every spot merged into it.
    emit stationClicked(s.serial, s.call);
}

void BandMapView::mouseMoveEvent(QMouseEvent *event)
{
    setCursor(stationAt(event->position().toPoint()) >= 0 ? Qt::PointingHandCursor
                                                          : Qt::ArrowCursor);
    QWidget::mouseMoveEvent(event);
}

void BandMapView::keyPressEvent(QKeyEvent *event)
{
    // An arrow key moves a twentieth of the span; a page key nine tenths, so one old line stays in
    // sight.
    const double line = view_.width() / 20;
    switch (event->key()) {
    case Qt::Key_Up:
        scrollBy(-line);
        break;
    case Qt::Key_Down:
        scrollBy(line);
        break;
    case Qt::Key_PageUp:
        scrollBy(-view_.width() * 0.9);
        break;
    case Qt::Key_PageDown:
        scrollBy(view_.width() * 0.9);
        break;
    case Qt::Key_Plus:
        // Plus and minus zoom about the middle of the view by one notch's factor.
        zoomAbout((view_.low + view_.high) / 2, ZoomPerNotch);
        break;
    case Qt::Key_Minus:
        zoomAbout((view_.low + view_.high) / 2, 1 / ZoomPerNotch);
        break;
    default:
        QWidget::keyPressEvent(event);
    }
}

void BandMapView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // A new size changes the strip height and the column count, on which the layout rests.
    invalidate();
}

void BandMapView::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // Only a font change alters the metrics; other changes leave them.
    if (event->type() == QEvent::FontChange)
        measure();
}

bool BandMapView::event(QEvent *event)
{
    // Tooltips are answered here for every event, returning true, so the widget-wide tip never
    // shows.
    if (event->type() == QEvent::ToolTip) {
        const auto *help = static_cast<QHelpEvent *>(event);
        const int station = stationAt(help->pos());
        // Passing the label's rect makes Qt hide the tip once the pointer leaves that label.
        if (station >= 0 && tip_)
            QToolTip::showText(help->globalPos(), tip_(stations_[std::size_t(station)]), this,
                               labelRect(station));
        else
            QToolTip::hideText();
        return true;
    }
    return QWidget::event(event);
}

QSize BandMapView::sizeHint() const
{
    // Wide enough for two label columns after the scale: labelX(2) is where a third would start.
    return QSize(labelX(2), 40 * metrics_.textHeight);
}

QSize BandMapView::minimumSizeHint() const
{
    return QSize(labelX(1), 6 * metrics_.textHeight);
}
