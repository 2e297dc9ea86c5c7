/*
 * Simulates the air by bridging each connected-mode link to its own TCP socket on the cluster
 * node. links_ is keyed by the remote call, so there is at most one link per remote station,
 * whatever the local call. The socket's signals mark the link up, pass node text on and forget the
 * link when it fails or ends. Node text goes through the link's LineEnds and out in pieces of
 * packetLength bytes. Unproto frames only reach the monitor, and a timer cycles through
 * HeardCalls.
 */
#include "simulatedairport.h"

#include <QTcpSocket>

namespace {
// Stations the simulated air "hears" now and then.
const QByteArrayList HeardCalls{"G4ABC-7", "DL1XYZ", "SV1QRM-2", "EA8/ON4AA", "W1AW-5"};
} // namespace

SimulatedAirPort::SimulatedAirPort(const Options &options, QObject *parent)
    : RadioPort(parent), options_(options)
{
    // A packetLength of zero or less would keep the chunking loop in onNodeText from advancing, so
    // it is held at 1 or more.
    options_.packetLength = qMax(1, options_.packetLength);
    connect(&heardTimer_, &QTimer::timeout, this, &SimulatedAirPort::hearOne);
}

SimulatedAirPort::~SimulatedAirPort()
{
    // Signals are cut before abort, so the lambdas that capture this never run while the port is
    // being destroyed.
    for (auto &[call, link] : links_) {
        link.socket->disconnect(this);
        link.socket->abort();
    }
}

void SimulatedAirPort::start()
{
    emit note("simulated air: calls reach " + options_.nodeHost.toUtf8() + ':' +
              QByteArray::number(options_.nodePort));
    if (options_.heardSeconds > 0)
        heardTimer_.start(options_.heardSeconds * 1000);
    emit upChanged(true);
}

void SimulatedAirPort::hearOne()
{
    // The modulo wraps the count: with five calls, the sixth hearing is the first call again.
    emit stationHeard(HeardCalls.at(heardIndex_++ % HeardCalls.size()));
}

bool SimulatedAirPort::connectTo(const QByteArray &local, const QByteArray &remote)
{
    // operator[] makes an empty Bridge for a new remote. A connected link answers Connected again
    // with its first local call, and one still connecting returns true without a second socket.
    Bridge &link = links_[remote];
    if (link.up) {
        emit linkChanged(link.local, remote, LinkChange::Connected);
        return true;
    }
    if (link.socket)
        return true; // on its way
    link.local = local;
    link.socket = std::make_unique<QTcpSocket>();
    QTcpSocket *socket = link.socket.get();
    connect(socket, &QTcpSocket::connected, this, [this, remote, local] {
        if (auto it = links_.find(remote); it != links_.end())
            it->second.up = true;
        emit linkChanged(local, remote, LinkChange::Connected);
    });
    connect(socket, &QTcpSocket::readyRead, this, [this, remote] { onNodeText(remote); });
    connect(socket, &QTcpSocket::errorOccurred, this, [this, remote, local] {
        auto it = links_.find(remote);
        // Only a link that never came up fails here, as RetryOut.
        if (it == links_.end() || it->second.up)
            return; // an open link ends in disconnected()
        forget(it);
        emit linkChanged(local, remote, LinkChange::RetryOut);
    });
    connect(socket, &QTcpSocket::disconnected, this, [this, remote, local] {
        // What the node sent last is read first, so it reaches the client before the Disconnected
        // change.
        onNodeText(remote);
        auto it = links_.find(remote);
        if (it == links_.end())
            return;
        forget(it);
        emit linkChanged(local, remote, LinkChange::Disconnected);
    });
    socket->connectToHost(options_.nodeHost, options_.nodePort);
    return true;
}

void SimulatedAirPort::disconnectFrom(const QByteArray &local, const QByteArray &remote)
{
    auto it = links_.find(remote);
    if (it != links_.end()) {
        // Cutting signals before abort keeps the disconnected handler from forgetting the link and
        // emitting a second Disconnected. Disconnected is emitted even for an unknown remote.
        it->second.socket->disconnect(this);
        it->second.socket->abort();
        forget(it);
    }
    emit linkChanged(local, remote, LinkChange::Disconnected);
}

// The socket goes from the event loop: one of its own signals may be running.
void SimulatedAirPort::forget(std::map<QByteArray, Bridge>::iterator it)
{
    // release() takes the socket out of the unique_ptr, so the erase does not delete it inside its
    // own signal.
    it->second.socket.release()->deleteLater();
    links_.erase(it);
}

bool SimulatedAirPort::sendData(const QByteArray &, const QByteArray &remote,
                                const QByteArray &data)
{
    auto it = links_.find(remote);
    // The local call is ignored: a link is found by the remote call alone.
    if (it == links_.end() || !it->second.up)
        return false;
    it->second.socket->write(data);
    return true;
}

bool SimulatedAirPort::sendUnproto(const QByteArray &source, const QByteArray &destination,
                                   const QByteArrayList &via, const QByteArray &text)
{
    QByteArray line = "Fm " + source + " To " + destination;
    if (!via.isEmpty())
        line += " Via " + via.join(',');
    QByteArray shown = text;
    // Trailing CR and LF are dropped and inner CRs shown as LF, so "hi\rthere\r" shows
    // "hi\nthere".
    while (shown.endsWith('\r') || shown.endsWith('\n'))
        shown.chop(1);
    line += " <UI>: " + shown.replace('\r', '\n');
    emit monitor(line);
    return true;
}

void SimulatedAirPort::onNodeText(const QByteArray &station)
{
    auto it = links_.find(station);
    if (it == links_.end())
        return;
    Bridge &link = it->second;
    const QByteArray text = link.lineEnds.toPacket(link.socket->readAll());
    // With packetLength 128, 300 bytes go out as 128, 128 and 44 bytes, all with the link's local
    // call.
    for (qsizetype at = 0; at < text.size(); at += options_.packetLength)
        emit dataReceived(link.local, station, text.mid(at, options_.packetLength));
}

qsizetype SimulatedAirPort::queuedBytes(const QByteArray &, const QByteArray &remote) const
{
    auto it = links_.find(remote);
    // An unknown link reports 0; otherwise it reports what the socket has not yet written to the
    // node.
    return it == links_.end() ? 0 : qsizetype(it->second.socket->bytesToWrite());
}

QList<RadioPort::LinkInfo> SimulatedAirPort::links() const
{
    QList<LinkInfo> all;
    for (const auto &[remote, link] : links_)
        all << LinkInfo{link.local, remote, link.up ? "connected" : "connecting", 0};
    return all;
}
