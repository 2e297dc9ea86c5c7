#include "dxlistwindow.h"

#include <QAction>
#include <QHeaderView>
#include <QMenu>
#include <QTreeView>
#include <QVBoxLayout>

DxListWindow::DxListWindow(const SpotStore &store, QWidget *parent)
    : QWidget(parent), store_(store), model_(new DxListModel(store_, this)),
      view_(new QTreeView(this)), menu_(new QMenu(this))
{
    view_->setModel(model_);
    view_->setRootIsDecorated(false);
    view_->setUniformRowHeights(true);
    view_->setAllColumnsShowFocus(true);
    view_->setSelectionBehavior(QAbstractItemView::SelectRows);
    view_->setSelectionMode(QAbstractItemView::SingleSelection);
    view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    QHeaderView *header = view_->header();
    header->setSectionsMovable(true);
    header->setSectionsClickable(true);
    header->setSortIndicatorShown(false);
    header->setStretchLastSection(false);
    for (int c = 0; c < spotorder::ColumnCount; ++c)
        header->resizeSection(c, DxListModel::Widths[c]);
    // QUIRK: a heading click sorts the same way every time, never in reverse; kept on purpose, as
    // the list's operators know it.
    connect(header, &QHeaderView::sectionClicked, this, &DxListWindow::sortByColumn);

    view_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(view_, &QWidget::customContextMenuRequested, this, &DxListWindow::showMenu);
    // A double-click tunes the rig to the spot, as in every client operators use.
    connect(view_, &QAbstractItemView::doubleClicked, this, [this] {
        if (doubleClick_)
            doubleClick_->trigger();
    });
    connect(view_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &DxListWindow::selectionChanged);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view_);

    refresh_.setSingleShot(true);
    refresh_.setInterval(RefreshMilliseconds);
    connect(&refresh_, &QTimer::timeout, this, [this] {
        if (!rowsStale_)
            return;
        rebuildRows();
        refresh_.start();
    });
}

DxListWindow::~DxListWindow() = default;

void DxListWindow::spotAdded()
{
    rowsStale_ = true;
    if (!refresh_.isActive()) {
        rebuildRows();
        refresh_.start();
    }
}

void DxListWindow::placesChanged()
{
    // The places sort the station's columns: the rows are put in order again.
    rebuildRows();
}

int DxListWindow::selectedSlot() const
{
    const QModelIndexList rows = view_->selectionModel()->selectedRows();
    if (rows.isEmpty())
        return -1;
    // During a flood the slot may already hold a newer spot than the row shows: that is not the
    // spot the operator chose.
    const int row = rows.first().row();
    const int slot = model_->slotAt(row);
    return store_.serial(slot) == model_->serialAt(row) ? slot : -1;
}

void DxListWindow::setSpotActions(const QList<QAction *> &menu, QAction *doubleClick)
{
    menu_->clear();
    menu_->addActions(menu);
    doubleClick_ = doubleClick;
}

void DxListWindow::showMenu(const QPoint &pos)
{
    // The menu acts on the spot under the pointer.
    const QModelIndex index = view_->indexAt(pos);
    if (index.isValid()) {
        view_->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect |
                                                            QItemSelectionModel::Rows);
    }
    menu_->popup(view_->viewport()->mapToGlobal(pos));
}

void DxListWindow::rebuildRows()
{
    rowsStale_ = false;
    keepSelection([this] { model_->rebuild(); });
}

void DxListWindow::sortByColumn(int column)
{
    rowsStale_ = false; // sorting rebuilds from the store
    keepSelection([this, column] { model_->sortBy(column); });
}

void DxListWindow::keepSelection(const std::function<void()> &change)
{
    quint64 selected = 0;
    const QModelIndexList rows = view_->selectionModel()->selectedRows();
    if (!rows.isEmpty())
        selected = model_->serialAt(rows.first().row());
    change();
    const int row = selected ? model_->rowOfSerial(selected) : -1;
    if (row >= 0) {
        view_->selectionModel()->setCurrentIndex(
            model_->index(row, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    // A model reset drops the selection without a word; the spot may be gone for good.
    emit selectionChanged();
}
