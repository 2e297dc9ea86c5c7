#pragma once
// The Window menu's arrangements that QMdiArea lacks: tiling side by side or one above the other,
// and lining up minimised children. Used by the main frame on the desk's MDI area.
#include <Qt>

class QMdiArea;

namespace mdiarrange {

// Qt::Horizontal: side by side ("Tile Vertically"); Qt::Vertical: one above the other.
void tile(QMdiArea &area, Qt::Orientation direction);
// Minimised children in a row along the bottom edge.
void arrangeIcons(QMdiArea &area);

} // namespace mdiarrange
