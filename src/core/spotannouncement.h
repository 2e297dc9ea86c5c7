#pragma once
// The texts of a spot's re-announcement: the frame text in the cluster's own line layout and the
// digipeater list of the operator's setting. Pure functions, used by the SpotDecoder.
#include "spotrecord.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QByteArrayView>

namespace spotannouncement {

// "DX de <spotter>: <frequency> <dx call> <comment> <hhmm>Z" ended by one CR, the columns cut
// and padded as a cluster node writes them.
QByteArray text(const SpotRecord &spot);

// The callsigns of the setting, split at commas and blanks; empty pieces are dropped.
QByteArrayList digipeaters(QByteArrayView via);

} // namespace spotannouncement
