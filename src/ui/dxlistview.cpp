#include "dxlistview.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>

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
