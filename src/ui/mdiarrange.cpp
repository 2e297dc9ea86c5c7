/*
 * Arranges the MDI children inside the area's viewport. cascade staggers the shown, unminimised
 * children by one title-bar step in stacking order, and tile splits the viewport evenly among them
 * in creation order. arrangeIcons lines the minimised children up along the bottom edge.
 */
#include "mdiarrange.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStyle>
#include <QStyleOptionTitleBar>

namespace mdiarrange {

namespace {

// The children an arrangement moves: shown and not minimised, in the given order.
QList<QMdiSubWindow *> arranged(const QMdiArea &area, QMdiArea::WindowOrder order)
{
    QList<QMdiSubWindow *> children;
    for (QMdiSubWindow *child : area.subWindowList(order))
        if (child->isVisible() && !child->isMinimized())
            children.append(child);
    return children;
}

// The height of a child's title bar with the frame above it.
int titleBarStep(const QMdiSubWindow &child)
{
    QStyleOptionTitleBar option;
    option.initFrom(&child);
    const QStyle *style = child.style();
    return style->pixelMetric(QStyle::PM_TitleBarHeight, &option, &child) +
           style->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, &child);
}

} // namespace

void cascade(QMdiArea &area)
{
    const QList<QMdiSubWindow *> children = arranged(area, QMdiArea::StackingOrder);
    if (children.isEmpty())
        return;
    const QRect space = area.viewport()->rect();
    const int count = static_cast<int>(children.size());
    const int step = titleBarStep(*children.first());
    // Each child is shrunk so that the last one still ends at the viewport's corner: with 3
    // children, a 24-pixel step and an 800×600 viewport, each is 752×552 and the last sits at
    // (48,48). None is made smaller than the first child's minimum size hint.
    const QSize size =
        QSize(space.width() - (count - 1) * step, space.height() - (count - 1) * step)
            .expandedTo(children.first()->minimumSizeHint());
    for (int i = 0; i < count; ++i) {
        QMdiSubWindow *child = children[i];
        if (child->isMaximized())
            child->showNormal();
        child->setGeometry(QRect(QPoint(i * step, i * step), size));
        // Raising each in turn leaves the last on top, and it is then made active.
        child->raise();
    }
    area.setActiveSubWindow(children.last());
}

void tile(QMdiArea &area, Qt::Orientation direction)
{
    const QList<QMdiSubWindow *> children = arranged(area, QMdiArea::CreationOrder);
    if (children.isEmpty())
        return;
    const QRect space = area.viewport()->rect();
    const int count = static_cast<int>(children.size());
    for (int i = 0; i < count; ++i) {
        QMdiSubWindow *child = children[i];
        if (child->isMaximized())
            child->showNormal();
        if (direction == Qt::Horizontal) {
            // The edges come from integer division of the whole width, so the parts fill it
            // exactly: 1000 pixels over 3 give 0–333, 333–666 and 666–1000.
            const int x = space.width() * i / count, next = space.width() * (i + 1) / count;
            child->setGeometry(x, 0, next - x, space.height());
        } else {
            const int y = space.height() * i / count, next = space.height() * (i + 1) / count;
            child->setGeometry(0, y, space.width(), next - y);
        }
    }
}

void arrangeIcons(QMdiArea &area)
{
    const QRect space = area.viewport()->rect();
    int x = 0;
    for (QMdiSubWindow *child : area.subWindowList()) {
        if (!child->isMinimized())
            continue;
        const QSize size = child->size();
        // Each sits with its bottom on the viewport's last pixel row; x grows by each width, left
        // to right in creation order.
        child->move(x, space.bottom() + 1 - size.height());
        x += size.width();
    }
}

} // namespace mdiarrange
