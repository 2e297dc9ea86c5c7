#pragma once
// The Window menu's arrangements as desktop programs make them (QMdiArea's own cascade shrinks the
// children to their smallest size): cascading, tiling side by side or one above the other, and
// lining up minimised children. Used by the main frame on the desk's MDI area.
#include <Qt>

class QMdiArea;

namespace mdiarrange {

// Every shown child as large as the area allows, each offset from the one behind it by a title
// bar; the front child stays in front and active.
void cascade(QMdiArea &area);
// Qt::Horizontal: side by side ("Tile Vertically"); Qt::Vertical: one above the other.
void tile(QMdiArea &area, Qt::Orientation direction);
// Minimised children in a row along the bottom edge.
void arrangeIcons(QMdiArea &area);

} // namespace mdiarrange
