#include "dxlistview.h"

#include "dxlistdelegate.h"
#include "dxlistsortmodel.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace {

// The list's heading. The tree view lays its heading out again with every layout of its rows, and
// the heading repaints itself for it, ten times a second under a flood; while the sections stand
// as the model's columns, the rows' layout leaves them alone.
class DxListHeading : public QHeaderView
{
public:
    explicit DxListHeading(DxListView *view) : QHeaderView(Qt::Horizontal, view), view_(view)
    {
        // As the tree view makes its own.
        setSectionsMovable(true);
        setStretchLastSection(true);
        setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    }

    void doItemsLayout() override
    {
        if (view_->layingOutRows() && model() && count() == model()->columnCount(rootIndex()))
            return;
        QHeaderView::doItemsLayout();
    }

private:
    const DxListView *view_;
};

} // namespace

DxListView::DxListView(QWidget *parent) : QTreeView(parent)
{
    setHeader(new DxListHeading(this));
}

void DxListView::doItemsLayout()
{
    layingOutRows_ = true;
    QTreeView::doItemsLayout();
    layingOutRows_ = false;
}

DxListView::Extent DxListView::extent() const
{
    Extent e;
    e.rows = model() ? model()->rowCount(rootIndex()) : 0;
    e.rowHeight = e.rows > 0 ? rowHeight(model()->index(0, 0, rootIndex())) : 0;
    e.size = size();
    e.viewport = viewport()->size();
    e.headingLength = header()->length();
    e.headingShown = !header()->isHidden();
    e.headingHeight = e.headingShown ? header()->sizeHint().height() : 0;
    return e;
}

void DxListView::updateGeometries()
{
    // The rows' layout is done (the tree view calls this after it), so their number and height
    // are the ones the scroll bars are about to be set from.
    const Extent now = extent();
    if (now == laidOut_)
        return;
    QTreeView::updateGeometries();
    laidOut_ = extent();
}

void DxListView::rowsAboutToBeRemoved(const QModelIndex &parent, int start, int end)
{
    const QModelIndex current = currentIndex();
    if (current.isValid() && current.parent() == parent && current.row() >= start &&
        current.row() <= end)
        selectionModel()->clearCurrentIndex();
    QTreeView::rowsAboutToBeRemoved(parent, start, end);
}

void DxListView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        emit rowPressed(indexAt(event->position().toPoint()));
    QTreeView::mousePressEvent(event);
}

void DxListView::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QTreeView::mouseDoubleClickEvent(event);
        return;
    }
    // The second press changes neither the selection nor anything else: the first one chose.
    emit rowDoubleClicked();
}

void DxListView::keyPressEvent(QKeyEvent *event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        emit enterPressed();
        return;
    }
    QTreeView::keyPressEvent(event);
}

void DxListView::drawRow(QPainter *painter, const QStyleOptionViewItem &option,
                         const QModelIndex &index) const
{
    const auto *rows = qobject_cast<const DxListSortModel *>(model());
    const auto *cells = qobject_cast<const DxListDelegate *>(itemDelegate());
    // The selected and the current row keep the style's look (highlight, focus frame) cell by cell.
    if (!drawsPlainRows_ || !rows || !cells || selectionModel()->isSelected(index) ||
        index.row() == currentIndex().row()) {
        QTreeView::drawRow(painter, option, index);
        return;
    }
    const DxListModel &spots = rows->spots();
    const int row = rows->mapToSource(index).row();
    if (row < 0)
        return;
    // The call's cell may carry the alert's mark; every other cell has the row's colours.
    const DxListModel::CellColours call = spots.colours(row, spotorder::DxCall);
    const DxListModel::CellColours plain = spots.colours(row, spotorder::Frequency);
    const QHeaderView *heading = header();
    const int right = viewport()->width();
    painter->setFont(option.font);
    for (int visual = 0; visual < heading->count(); ++visual) {
        const int column = heading->logicalIndex(visual);
        if (heading->isSectionHidden(column))
            continue;
        const int x = heading->sectionViewportPosition(column);
        if (x >= right)
            break;
        const int width = heading->sectionSize(column);
        if (x + width <= 0)
            continue;
        const QRect cell(x, option.rect.y(), width, option.rect.height());
        const DxListModel::CellColours &colours = column == spotorder::DxCall ? call : plain;
        if (colours.mark.isValid())
            painter->fillRect(cell, colours.mark);
        if (colours.ink.isValid())
            cells->drawText(painter, cell, spots.text(row, column), column,
                            DxListModel::alignment(column), colours.ink, option.fontMetrics, this);
    }
}
