/*
 * Shows the store's spots in a tree view through a model and a sorting, filtering model, with a
 * filter bar above and a strip of colour marks and a row count below. New spots are gathered: the
 * first arrival shows at once, and later ones wait for the gather timer, so a flood syncs the
 * model at most once per interval. Every change that can move rows runs through keepSteady. That
 * call either stays at the newest end or holds the selected or top row still on screen, and spots
 * that arrived out of sight are counted on a button that floats over the view. Commands act on a
 * Target named by serial and call: the spot being acted on, else the menu's spot, else the
 * selection.
 */
#include "dxlistwindow.h"

#include "dxfilterbar.h"
#include "dxlistdelegate.h"
#include "dxlistview.h"
#include "filtersettings.h"
#include "settings.h"
#include "windowtexts.h"

#include <QAction>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// A label that gives way when the window is narrow rather than holding it wide.
QLabel *yieldingLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    // A minimum of one pixel lets the layout squeeze the label below its text's width, and the
    // Maximum policy keeps it from growing past that width.
    label->setMinimumWidth(1);
    label->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    return label;
}

} // namespace

DxListWindow::DxListWindow(const SpotStore &store, const Clock &clock, QWidget *parent)
    : QWidget(parent), store_(store), clock_(clock), spots_(new DxListModel(store_, this)),
      rows_(new DxListSortModel(*spots_, this)), filterBar_(new DxFilterBar(this)),
      view_(new DxListView(this)), menu_(new QMenu(this)), headingMenu_(new QMenu(this))
{
    view_->setModel(rows_);
    view_->setRootIsDecorated(false);
    view_->setUniformRowHeights(true);
    view_->setAllColumnsShowFocus(true);
    view_->setSelectionBehavior(QAbstractItemView::SelectRows);
    view_->setSelectionMode(QAbstractItemView::SingleSelection);
    view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Rows held still to the pixel while others come and go above them.
    view_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    view_->setItemDelegate(new DxListDelegate(view_));
    // Only the view's resizes are watched, so that the new-spots button can be placed again.
    view_->installEventFilter(this);

    QHeaderView *header = view_->header();
    header->setSectionsMovable(true);
    header->setSectionsClickable(true);
    header->setSortIndicatorShown(true);
    header->setStretchLastSection(false);
    header->setContextMenuPolicy(Qt::CustomContextMenu);
    // The default columns are applied before any sorting, so the first shown column is known when
    // rows are selected or anchored.
    applyColumns(dxlistlayout::defaults());
    connect(header, &QHeaderView::sectionClicked, this, &DxListWindow::sortByColumn);
    connect(header, &QWidget::customContextMenuRequested, this, &DxListWindow::showHeadingMenu);

    view_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(view_, &QWidget::customContextMenuRequested, this, &DxListWindow::showMenu);
    connect(menu_, &QMenu::aboutToHide, this, [this] {
        // The chosen item runs right after the menu hides: the spot stays named until then.
        QTimer::singleShot(0, this, [this] { menuSpot_ = {}; });
    });
    connect(view_, &DxListView::rowPressed, this, [this](const QModelIndex &index) {
        // The spot is named at the press, so the double-click that follows acts on it even if
        // other rows moved under the pointer in between. A press below the rows clears it.
        pressed_ = index.isValid() ? targetOfRow(index.row()) : Target{};
    });
    // A double-click tunes the rig to the spot, as in every client operators use; Enter too.
    connect(view_, &DxListView::rowDoubleClicked, this, [this] { act(pressed_); });
    connect(view_, &DxListView::enterPressed, this, [this] {
        // selected_ is only used while a row is still selected; after the selection is cleared it
        // may still name the old spot.
        if (view_->selectionModel()->hasSelection())
            act(selected_);
    });
    // Back at the newest end with nothing selected, by any means: the count has said its piece.
    const auto whenFollowing = [this] {
        // Inside keepSteady the view's own relayout moves the scroll bar; steadying_ keeps that
        // from clearing the count, and keepSteady decides the count itself.
        if (!steadying_ && following())
            setNewSpots(0);
    };
    // The selection model exists only once the model has been set above. selected_ is named when
    // the selection changes, so a later reordering does not retarget it.
    connect(view_->selectionModel(), &QItemSelectionModel::selectionChanged, this, [=, this] {
        const QModelIndexList rows = view_->selectionModel()->selectedRows();
        selected_ = rows.isEmpty() ? Target{} : targetOfRow(rows.first().row());
        whenFollowing();
        emit selectionChanged();
    });
    connect(view_->verticalScrollBar(), &QScrollBar::valueChanged, this, whenFollowing);

    connect(filterBar_, &DxFilterBar::filterChanged, this, &DxListWindow::setFilter);

    // The button is a child of the view, so it floats over the rows. It stays hidden until
    // setNewSpots has a count to show.
    auto *button = new QToolButton(view_);
    button->setToolTip(QString::fromLatin1(windowtexts::NewSpotsTip));
    button->setCursor(Qt::ArrowCursor);
    button->setFocusPolicy(Qt::NoFocus);
    button->hide();
    connect(button, &QToolButton::clicked, this, &DxListWindow::showNewest);
    newSpotsButton_ = button;

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(filterBar_);
    layout->addWidget(view_, 1);
    layout->addWidget(makeLegend());

    // The timer restarts itself only when spots were pending. For example, a spot arriving while
    // it is idle shows at once and starts it; spots during the interval only set pending_ and show
    // at the timeout; a timeout with nothing pending lets the timer stop, so the next spot shows
    // at once again.
    gather_.setSingleShot(true);
    gather_.setInterval(GatherMilliseconds);
    connect(&gather_, &QTimer::timeout, this, [this] {
        if (!pending_)
            return;
        showNewSpots();
        gather_.start();
    });
    ages_.setInterval(AgeMilliseconds);
    connect(&ages_, &QTimer::timeout, this, &DxListWindow::refreshAges);
    ages_.start();

    // The fade colours are set before the first sync, so the spots already in the store are
    // coloured from the start.
    applyFadeColours();
    updateSortIndicator();
    showNewSpots();
}

DxListWindow::~DxListWindow() = default;

QWidget *DxListWindow::makeLegend()
{
    auto *strip = new QWidget(this);
    auto *row = new QHBoxLayout(strip);
    row->setContentsMargins(4, 2, 4, 2);
    row->setSpacing(4);
    const auto addMark = [&](const char *name, const QColor &colour) {
        QLabel *mark = yieldingLabel(QString::fromLatin1(name), strip);
        mark->setAutoFillBackground(true);
        mark->setContentsMargins(4, 0, 4, 0);
        QPalette colours = mark->palette();
        colours.setColor(QPalette::Window, colour);
        colours.setColor(QPalette::WindowText, Qt::black);
        mark->setPalette(colours);
        row->addWidget(mark);
    };
    // The four needs come in this order, followed by the alert mark.
    for (const Need need : {Need::NewCountry, Need::NewBand, Need::NewMode, Need::Unconfirmed})
        addMark(windowtexts::NeedLegend[int(need)], DxListModel::needColour(need));
    addMark(windowtexts::AlertLegend, DxListModel::alertColour());
    row->addStretch(1);
    // The count sits after the stretch, at the strip's right end.
    count_ = yieldingLabel(QString(), strip);
    count_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    row->addWidget(count_);
    return strip;
}

QTreeView *DxListWindow::view() const
{
    return view_;
}

QAbstractButton *DxListWindow::newSpotsButton() const
{
    return newSpotsButton_;
}

void DxListWindow::spotAdded()
{
    pending_ = true;
    if (!gather_.isActive()) {
        showNewSpots();
        gather_.start();
    }
}

void DxListWindow::showNewSpots()
{
    pending_ = false;
    // The store's end before the sync marks where the new arrivals begin for countNewSpots.
    const quint64 from = spots_->endSerial();
    // keepSteady returns true when the view was following the newest. Then the operator sees the
    // arrivals, and nothing is counted.
    if (keepSteady([this] { spots_->sync(clock_.now()); }))
        setNewSpots(0);
    else
        countNewSpots(from);
    // A command acts on the latest spot of the station chosen.
    const QModelIndexList selected = view_->selectionModel()->selectedRows();
    // A row stands for a station, and after the sync its serial may be a newer spot, so the target
    // is read again from the same row.
    if (!selected.isEmpty())
        selected_ = targetOfRow(selected.first().row());
    updateCount();
}

void DxListWindow::refreshAges()
{
    // Pending arrivals are shown first, so the ages change on a model that holds them.
    if (pending_)
        showNewSpots();
    keepSteady([this] { spots_->setNow(clock_.now()); });
    updateCount();
}

void DxListWindow::placesChanged()
{
    if (pending_)
        showNewSpots();
    // The places sort the station's columns: the rows move to their new places.
    keepSteady([this] { spots_->placesChanged(); });
}

void DxListWindow::setAgeLimits(int fadeMinutes, int hideMinutes)
{
    keepSteady([&] { spots_->setAgeLimits(fadeMinutes, hideMinutes); });
    updateCount();
}

void DxListWindow::setFilter(const SpotFilter &filter)
{
    keepSteady([&] { rows_->setFilter(filter); });
    filterBar_->setFilter(filter);
    updateCount();
    emit filterApplied(filter);
}

void DxListWindow::setFilterBarShown(bool shown)
{
    filterBar_->setVisible(shown);
}

bool DxListWindow::filterBarShown() const
{
    return !filterBar_->isHidden();
}

void DxListWindow::setMerging(MergeWindows windows, BustRules bust)
{
    if (pending_)
        showNewSpots();
    // The bust rules are set before the merge windows, which build the rows anew.
    spots_->setBustRules(bust);
    // The rows are built anew: what was held is let go, the newest show.
    spots_->setMergeWindows(windows);
    showNewest();
    updateCount();
}

void DxListWindow::countNewSpots(quint64 from)
{
    int arrived = 0;
    // Serials below the store's first are gone. For example, from 100 with the store holding 120
    // to 129 checks only 120 to 129.
    for (quint64 serial = std::max(from, store_.firstSerial()); serial < store_.endSerial();
         ++serial) {
        // Spots of a listing are old news; spots too old to show or filtered out are not seen.
        if (!store_.listed(store_.slotOfSerial(serial)) && rows_->rowOfSpot(serial) >= 0)
            ++arrived;
    }
    // A zero count leaves the button as it is rather than placing it again.
    if (arrived)
        setNewSpots(newSpots_ + arrived);
}

void DxListWindow::setNewSpots(int count)
{
    newSpots_ = count;
    if (count == 0) {
        newSpotsButton_->hide();
        return;
    }
    // One spot takes the singular text; any larger count is filled into the plural text.
    newSpotsButton_->setText(count == 1 ? QString::fromLatin1(windowtexts::NewSpot)
                                        : QString::fromLatin1(windowtexts::NewSpots).arg(count));
    placeNewSpotsButton();
    newSpotsButton_->show();
}

void DxListWindow::placeNewSpotsButton()
{
    newSpotsButton_->adjustSize();
    // The viewport's geometry is in the view's coordinates, which are the button's too. For
    // example, with a right edge at 299 and a button 80 wide, x is 299 - 80 - 6 = 213.
    const QRect area = view_->viewport()->geometry();
    const int margin = 6;
    const int x = area.right() - newSpotsButton_->width() - margin;
    const int y =
        newestAtBottom() ? area.bottom() - newSpotsButton_->height() - margin : area.top() + margin;
    // In a viewport narrower than the button, it is kept from going past the left edge.
    newSpotsButton_->move(std::max(area.left(), x), y);
    // Raised above the viewport, which would otherwise cover it.
    newSpotsButton_->raise();
}

void DxListWindow::showNewest()
{
    // Back to the list as it comes: nothing held, the newest in sight.
    view_->clearSelection();
    scrollToNewest();
    setNewSpots(0);
}

bool DxListWindow::newestAtBottom() const
{
    // Only a time column sorted reversed puts the newest last; unreversed, the time columns put
    // the newest first.
    return spotorder::sortsByTime(rows_->sortedColumn()) && rows_->reversed();
}

bool DxListWindow::following() const
{
    // A selection means the operator holds a spot, so the list is not following.
    if (view_->selectionModel()->hasSelection())
        return false;
    const QScrollBar *bar = view_->verticalScrollBar();
    return newestAtBottom() ? bar->value() >= bar->maximum() : bar->value() <= bar->minimum();
}

void DxListWindow::scrollToNewest()
{
    if (newestAtBottom())
        view_->scrollToBottom();
    else
        view_->scrollToTop();
}

// The first shown column in visual order, or 0 when all are hidden, so the rectangles measured are
// those of a column on screen.
int DxListWindow::shownColumn() const
{
    const QHeaderView *header = view_->header();
    for (int visual = 0; visual < header->count(); ++visual) {
        const int column = header->logicalIndex(visual);
        if (!header->isSectionHidden(column))
            return column;
    }
    return 0;
}

bool DxListWindow::keepSteady(const std::function<void()> &change)
{
    // Cleared on both returns, so the scroll moves made in here never reset the count.
    steadying_ = true;
    if (following()) {
        change();
        // Laid out at once rather than at the view's next turn of the event loop, which would
        // wake the program once more for every gathering. At the bottom the view is then moved
        // to the newest.
        view_->layoutNow();
        if (newestAtBottom())
            scrollToNewest();
        steadying_ = false;
        return true;
    }

    // What must not move: the selected row when it is on screen, else the first row that is; the
    // other rows on screen stand in for them should they leave.
    // A row a new spot joined (or that lost a spotter) may move to another place in the order:
    // only the selected one is followed there, the others give way to the rows that stayed.
    struct Anchor {
        // The row's key, its top on screen before the change, and its station's latest spot and
        // spotter count, to tell afterwards whether the row changed.
        quint64 key;
        int y;
        bool selected;
        quint64 latest;
        qsizetype spotters;
    };
    std::vector<Anchor> anchors;
    const int column = shownColumn();
    const QRect screen = view_->viewport()->rect();
    const auto anchorAt = [&](int row, int y, bool isSelected) {
        const StationRow &station =
            spots_->stationAt(rows_->mapToSource(rows_->index(row, 0)).row());
        anchors.push_back(
            {rows_->keyAt(row), y, isSelected, station.latest, station.spotters.size()});
    };
    const QModelIndexList selected = view_->selectionModel()->selectedRows(column);
    // The selected row is anchored first, so it wins whenever it survives the change.
    if (!selected.isEmpty()) {
        const QRect r = view_->visualRect(selected.first());
        if (r.intersects(screen))
            anchorAt(selected.first().row(), r.top(), true);
    }
    // The row at the viewport's top edge, which may be partly hidden. With no rows the loop starts
    // at rowCount and anchors nothing.
    const QModelIndex top = view_->indexAt(QPoint(screen.left() + 1, screen.top()));
    for (int row = top.isValid() ? top.row() : rows_->rowCount(); row < rows_->rowCount(); ++row) {
        const QRect r = view_->visualRect(rows_->index(row, column));
        if (r.top() > screen.bottom())
            break;
        anchorAt(row, r.top(), false);
    }

    change();
    // Laid out before measuring, so visualRect gives the rows' new places.
    view_->layoutNow();

    QScrollBar *bar = view_->verticalScrollBar();
    for (const Anchor &anchor : anchors) {
        const int row = rows_->rowOfKey(anchor.key);
        // A row that left gives way to the next anchor.
        if (row < 0)
            continue;
        const StationRow &station =
            spots_->stationAt(rows_->mapToSource(rows_->index(row, 0)).row());
        if (!anchor.selected &&
            (station.latest != anchor.latest || station.spotters.size() != anchor.spotters))
            continue;
        const QRect r = view_->visualRect(rows_->index(row, column));
        // The first usable anchor is put back where it was. For example, a row that was at y 40
        // and is now at 100 moves the bar by 60; per-pixel scrolling makes this exact.
        bar->setValue(bar->value() + r.top() - anchor.y);
        break;
    }
    steadying_ = false;
    // Not following: the caller counts the arrivals instead.
    return false;
}

void DxListWindow::sortByColumn(int column)
{
    // The sorted column's heading reverses the order; another heading sorts its own way.
    const bool reversed = column == rows_->sortedColumn() && !rows_->reversed();
    sortBy(column, reversed);
}

void DxListWindow::sortBy(int column, bool reversed)
{
    // An out-of-range column is ignored and leaves the order unchanged.
    if (column < 0 || column >= spotorder::ColumnCount)
        return;
    // Pending spots are synced first, so they are sorted with the rest.
    if (pending_)
        showNewSpots();
    rows_->sortBy(column, reversed);
    updateSortIndicator();
    // Laid out before scrolling, so the scrolls use the new places.
    view_->layoutNow();
    // The whole order changed: the operator's spot stays in sight; without one, the newest do.
    const QModelIndexList selected = view_->selectionModel()->selectedRows();
    if (selected.isEmpty())
        scrollToNewest();
    else
        view_->scrollTo(selected.first(), QAbstractItemView::PositionAtCenter);
    // The newest end may have moved between top and bottom, so the count is either cleared or its
    // button is placed again.
    if (following())
        setNewSpots(0);
    else if (newSpots_)
        placeNewSpotsButton();
}

void DxListWindow::updateSortIndicator()
{
    // The arrow shows how the values run: the time columns put the newest, the largest, first.
    const int column = rows_->sortedColumn();
    const bool timeFirst = column == spotorder::Info || column == spotorder::Time;
    // For example, Time unreversed shows descending, DX call unreversed shows ascending, and Time
    // reversed shows ascending.
    view_->header()->setSortIndicator(column, timeFirst != rows_->reversed() ? Qt::DescendingOrder
                                                                             : Qt::AscendingOrder);
}

void DxListWindow::updateCount()
{
    // The rows the filter lets through, then all the spots the store holds.
    count_->setText(QString::fromLatin1(windowtexts::RowsShownStored)
                        .arg(rows_->rowCount())
                        .arg(store_.count()));
}

void DxListWindow::applyFadeColours()
{
    const QPalette colours = view_->palette();
    // Faded rows blend from the text colour toward the base; a palette change applies them again.
    spots_->setFadeColours(colours.color(QPalette::Text), colours.color(QPalette::Base));
}

void DxListWindow::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        applyFadeColours();
}

bool DxListWindow::eventFilter(QObject *watched, QEvent *event)
{
    // The button is placed again only while it shows a count.
    if (watched == view_ && event->type() == QEvent::Resize && newSpots_)
        placeNewSpotsButton();
    return QWidget::eventFilter(watched, event);
}

void DxListWindow::applyColumns(const std::vector<dxlistlayout::Column> &columns)
{
    QHeaderView *header = view_->header();
    for (int visual = 0; visual < int(columns.size()); ++visual) {
        const dxlistlayout::Column &c = columns[std::size_t(visual)];
        // Each column is moved to its place in the list's order, so the list gives both the order
        // and which columns are shown.
        header->moveSection(header->visualIndex(c.column), visual);
        header->setSectionHidden(c.column, false);
        header->resizeSection(c.column, c.width);
        // The width is kept too, so a column that is hidden here comes back at it.
        hiddenWidths_[std::size_t(c.column)] = c.width;
        header->setSectionHidden(c.column, c.hidden);
    }
}

void DxListWindow::showColumn(int column, bool shown)
{
    QHeaderView *header = view_->header();
    if (!shown) {
        // A hidden section's width is kept before hiding, so showing it again restores it.
        hiddenWidths_[std::size_t(column)] = header->sectionSize(column);
        header->setSectionHidden(column, true);
        return;
    }
    header->setSectionHidden(column, false);
    // A section shown again narrower than the minimum width takes back its kept width.
    if (header->sectionSize(column) < dxlistlayout::MinWidth)
        header->resizeSection(column, hiddenWidths_[std::size_t(column)]);
}

void DxListWindow::showHeadingMenu(const QPoint &pos)
{
    headingMenu_->clear();
    const QHeaderView *header = view_->header();
    int shown = 0;
    // Counted first, so the last shown column's item can be disabled.
    for (int c = 0; c < header->count(); ++c)
        shown += header->isSectionHidden(c) ? 0 : 1;
    for (int visual = 0; visual < header->count(); ++visual) {
        const int column = header->logicalIndex(visual);
        QAction *item =
            headingMenu_->addAction(QString::fromLatin1(windowtexts::DxListHeadings[column]));
        item->setCheckable(true);
        item->setChecked(!header->isSectionHidden(column));
        // The last column shown stays: a list without columns could not be got back.
        item->setEnabled(header->isSectionHidden(column) || shown > 1);
        connect(item, &QAction::toggled, this,
                [this, column](bool checked) { showColumn(column, checked); });
    }
    headingMenu_->popup(view_->header()->mapToGlobal(pos));
}

void DxListWindow::readSettings(const Settings &settings)
{
    // An unknown sort column falls back to the DX call. Sorting comes before the merging, which
    // then brings the newest into sight.
    applyColumns(dxlistlayout::parse(settings.read(keys::DxListColumns)));
    const int column = dxlistlayout::columnOf(settings.read(keys::DxListSortColumn));
    sortBy(column < 0 ? int(spotorder::DxCall) : column,
           settings.read(keys::DxListSortReversed) != 0);
    setAgeLimits(settings.read(keys::DxListFadeMinutes), settings.read(keys::DxListHideMinutes));
    const FilterSettings filter = FilterSettings::read(settings);
    setMerging(filter.merge, filter.bust);
    setFilter(filter.filter);
    setFilterBarShown(filter.barShown);
}

void DxListWindow::writeSettings(Settings &settings) const
{
    const QHeaderView *header = view_->header();
    std::vector<dxlistlayout::Column> columns;
    for (int visual = 0; visual < header->count(); ++visual) {
        const int column = header->logicalIndex(visual);
        const bool hidden = header->isSectionHidden(column);
        columns.push_back(
            {column, hidden ? hiddenWidths_[std::size_t(column)] : header->sectionSize(column),
             hidden});
    }
    settings.write(keys::DxListColumns, dxlistlayout::format(columns));
    settings.write(keys::DxListSortColumn, dxlistlayout::headingOf(rows_->sortedColumn()));
    settings.write(keys::DxListSortReversed, rows_->reversed() ? "1" : "0");
    // The stored filter settings are read first, so their merge and bust parts are written back
    // unchanged.
    FilterSettings filter = FilterSettings::read(settings);
    filter.filter = rows_->filter();
    filter.barShown = filterBarShown();
    filter.write(settings);
}

DxListWindow::Target DxListWindow::targetOfRow(int row) const
{
    Target target;
    target.serial = rows_->serialAt(row);
    const int slot = store_.slotOfSerial(target.serial);
    // A row whose spot is no longer in the store names nothing, serial 0.
    if (slot < 0)
        return {};
    // The call is copied, so the target still names the station after the spot leaves the store.
    target.dxCall = fieldText(store_.at(slot).dxCall).toByteArray();
    return target;
}

DxListWindow::Target DxListWindow::commandTarget() const
{
    // The spot being acted on comes first, then the menu's spot, then the selection while there is
    // one.
    if (acting_.serial)
        return acting_;
    if (menuSpot_.serial)
        return menuSpot_;
    return view_->selectionModel()->hasSelection() ? selected_ : Target{};
}

int DxListWindow::selectedSlot() const
{
    const QModelIndexList selected = view_->selectionModel()->selectedRows();
    // -1 when no row is selected.
    return selected.isEmpty() ? -1 : rows_->slotAt(selected.first().row());
}

bool DxListWindow::selectSpot(quint64 serial)
{
    // Pending spots are synced first, so a spot that just arrived has a row.
    if (pending_)
        showNewSpots();
    const int row = rows_->rowOfSpot(serial);
    if (row < 0)
        return false;
    const QModelIndex index = rows_->index(row, shownColumn());
    view_->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect |
                                                        QItemSelectionModel::Rows);
    view_->scrollTo(index);
    return true;
}

void DxListWindow::act(const Target &target)
{
    // Nothing happens without a spot or without an action set for the double-click.
    if (!target.serial || !doubleClick_)
        return;
    if (store_.slotOfSerial(target.serial) < 0) {
        // The spot has left the store: only its call is reported.
        emit spotLeft(target.dxCall);
        return;
    }
    // Named while the action runs, so commandTarget returns this spot during the trigger, and
    // cleared right after.
    acting_ = target;
    doubleClick_->trigger();
    acting_ = {};
}

void DxListWindow::setSpotActions(const QList<QAction *> &menu, QAction *doubleClick)
{
    menu_->clear();
    menu_->addActions(menu);
    // The action that a double-click or Enter triggers.
    doubleClick_ = doubleClick;
}

void DxListWindow::showMenu(const QPoint &pos)
{
    // The menu acts on the spot under the pointer: selected, so the actions' owner enables them
    // for it, and named, so a command still finds it after the rows moved.
    const QModelIndex index = view_->indexAt(pos);
    if (index.isValid()) {
        view_->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect |
                                                            QItemSelectionModel::Rows);
        menuSpot_ = targetOfRow(index.row());
    } else {
        // Below the rows, the menu acts on whatever the commands would act on anyway.
        menuSpot_ = commandTarget();
    }
    menu_->popup(view_->viewport()->mapToGlobal(pos));
}
