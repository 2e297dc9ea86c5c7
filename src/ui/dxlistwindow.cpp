#include "dxlistwindow.h"

#include "texts.h"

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
    for (int c = 0; c < DxListModel::Columns; ++c)
        header->resizeSection(c, DxListModel::Widths[c]);
    // The heading click sorts the same way every time: no reversal.
    connect(header, &QHeaderView::sectionClicked, this, &DxListWindow::sortByColumn);

    // The spot actions have no effect yet; they stay enabled, as the operator knows them.
    for (const char *text : texts::DxListMenu)
        menu_->addAction(QString::fromLatin1(text));
    view_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(view_, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { menu_->popup(view_->viewport()->mapToGlobal(pos)); });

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
        selected = store_.serial(model_->slotAt(rows.first().row()));
    change();
    const int row = selected ? model_->rowOfSerial(selected) : -1;
    if (row >= 0) {
        view_->selectionModel()->setCurrentIndex(
            model_->index(row, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
}
