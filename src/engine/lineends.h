#pragma once
// Line ends between the air and a TCP cluster node: packet stations end lines with CR alone, TCP
// nodes with LF or CR LF. One converter per direction of a link, because a CR LF pair can be split
// between two reads.
#include <QByteArray>
#include <QByteArrayView>

class LineEnds
{
public:
    // LF and CR LF become CR (towards the air).
    QByteArray toPacket(QByteArrayView text);
    // CR, CR LF and LF become CR LF (towards a TCP node).
    QByteArray toNetwork(QByteArrayView text);

private:
    bool lastWasCr_ = false;
};
