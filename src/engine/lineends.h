#pragma once
// Line ends between the air and a TCP cluster node: packet stations end lines with CR alone; a
// node on TCP gets LF, as the client itself sends in TCP mode (some nodes take CR LF as a line and
// an empty line). One converter per direction of a link, because a CR LF pair can be split between
// two reads.
#include <QByteArray>
#include <QByteArrayView>

class LineEnds
{
public:
    // LF and CR LF become CR (towards the air).
    QByteArray toPacket(QByteArrayView text);
    // CR, CR LF and LF become LF (towards a TCP node).
    QByteArray toNetwork(QByteArrayView text);

private:
    bool lastWasCr_ = false;
};
