#include "mdiarrange.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace mdiarrange {

void tile(QMdiArea &area, Qt::Orientation direction)
{
    QList<QMdiSubWindow *> children;
    for (QMdiSubWindow *child : area.subWindowList())
        if (child->isVisible() && !child->isMinimized())
            children.append(child);
    if (children.isEmpty())
        return;
    const QRect space = area.viewport()->rect();
    const int count = static_cast<int>(children.size());
    for (int i = 0; i < count; ++i) {
        QMdiSubWindow *child = children[i];
        if (child->isMaximized())
            child->showNormal();
        if (direction == Qt::Horizontal) {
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
        child->move(x, space.bottom() + 1 - size.height());
        x += size.width();
    }
}

} // namespace mdiarrange
