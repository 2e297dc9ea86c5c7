/*
 * Bridges air links made to gateway calls with TCP connections to the nodes named for those calls,
 * one Bridge per port and call pair in bridges_, found by key(). An incoming link to a target's
 * call opens the socket; air text is held in waiting until the node connects, then written with
 * its line ends converted. pumpNode moves node text to the air only while the link's queue is
 * below AirBacklog, and the throttle_ timer retries while text remains. When the node closes the
 * bridge ends after its text is on the link; when the link ends the bridge goes at once.
 */
#include "gateway.h"

#include <QTcpSocket>

// Each target's valid call goes into the call book as a gateway call, which makes EngineServer
// leave those links alone; an invalid call is skipped without a note.
Gateway::Gateway(QList<Target> targets, QList<RadioPort *> ports, CallBook &calls, QObject *parent)
    : QObject(parent), targets_(std::move(targets)), ports_(std::move(ports))
{
    for (const Target &t : targets_) {
        if (const std::optional<Ax25Address> a = Ax25Address::fromText(t.call))
            calls.add(*a, true);
    }
    for (RadioPort *p : ports_) {
        connect(p, &RadioPort::linkChanged, this,
                [this, p](const QByteArray &l, const QByteArray &r, RadioPort::LinkChange c) {
                    onLinkChanged(p, l, r, c);
                });
        connect(p, &RadioPort::dataReceived, this,
                [this, p](const QByteArray &l, const QByteArray &r, const QByteArray &d) {
                    onAirData(p, l, r, d);
                });
    }
    // While the air is behind, the node is looked at again now and then.
    throttle_.setInterval(200);
    // Keys are copied first because pumpNode may erase the bridge it pumps, which would break a
    // loop over bridges_ itself.
    connect(&throttle_, &QTimer::timeout, this, [this] {
        QByteArrayList keys;
        for (const auto &[k, b] : bridges_)
            keys << k;
        for (const QByteArray &k : keys)
            pumpNode(k);
    });
}

// Each socket is cut off from this object's slots before abort, so no disconnected or error signal
// reaches a gateway being destroyed.
Gateway::~Gateway()
{
    for (auto &[k, b] : bridges_) {
        b.socket->disconnect(this);
        b.socket->abort();
    }
}

// The host is everything between the first '=' and the last ':', so colons inside it stay:
// "AB1CD-1=::1:7300" gives host "::1" and port 7300; an empty call or host is refused.
std::optional<Gateway::Target> Gateway::parse(const QString &text, QString *error)
{
    const auto fail = [&](const QString &why) -> std::optional<Target> {
        if (error)
            *error = QStringLiteral("gateway \"%1\": %2").arg(text, why);
        return std::nullopt;
    };
    const qsizetype eq = text.indexOf(QLatin1Char('='));
    const qsizetype colon = text.lastIndexOf(QLatin1Char(':'));
    if (eq <= 0 || colon < eq + 2)
        return fail(QStringLiteral("write it as CALL=HOST:PORT"));
    Target t;
    const std::optional<Ax25Address> call = Ax25Address::fromText(text.left(eq).toLatin1());
    if (!call)
        return fail(QStringLiteral("\"%1\" is no AX.25 call (1 to 6 letters and digits, SSID 0 "
                                   "to 15)")
                        .arg(text.left(eq)));
    // The call is kept as Ax25Address writes it, since onLinkChanged compares it with the link's
    // local call byte for byte.
    t.call = call->text();
    t.host = text.mid(eq + 1, colon - eq - 1);
    bool ok = false;
    const uint port = text.mid(colon + 1).toUInt(&ok);
    if (!ok || port == 0 || port > 65535)
        return fail(QStringLiteral("the TCP port must be 1 to 65535"));
    t.port = quint16(port);
    return t;
}

QByteArray Gateway::key(RadioPort *port, const QByteArray &local, const QByteArray &remote)
{
    // The port's address keeps links with the same calls on different ports apart.
    return QByteArray::number(quintptr(port)) + ':' + local + '>' + remote;
}

void Gateway::onLinkChanged(RadioPort *port, const QByteArray &local, const QByteArray &remote,
                            RadioPort::LinkChange change)
{
    const QByteArray k = key(port, local, remote);
    // An incoming link opens a bridge only when its local call equals a target's call; the first
    // matching target is used.
    if (change == RadioPort::LinkChange::Incoming) {
        for (const Target &t : targets_) {
            if (t.call == local) {
                open(port, local, remote, t);
                return;
            }
        }
        return;
    }
    // With the air side gone, the socket is detached and closed, then deleted later rather than at
    // once; node text not yet read is dropped.
    if (change == RadioPort::LinkChange::Disconnected ||
        change == RadioPort::LinkChange::RetryOut) {
        auto it = bridges_.find(k);
        if (it == bridges_.end())
            return;
        emit note("gateway " + local + ": " + remote + " left; closing the node connection");
        it->second.socket->disconnect(this);
        it->second.socket->disconnectFromHost();
        it->second.socket.release()->deleteLater();
        bridges_.erase(it);
    }
}

void Gateway::open(RadioPort *port, const QByteArray &local, const QByteArray &remote,
                   const Target &target)
{
    const QByteArray k = key(port, local, remote);
    Bridge &b = bridges_[k];
    b.port = port;
    b.local = local;
    b.remote = remote;
    b.socket = std::make_unique<QTcpSocket>();
    // Read the node only as fast as the air takes it.
    b.socket->setReadBufferSize(AirBacklog);
    QTcpSocket *socket = b.socket.get();
    emit note("gateway " + local + ": " + remote + " connected; opening " + target.host.toUtf8() +
              ':' + QByteArray::number(target.port));
    // Each handler looks the bridge up by key, since it may be gone when the signal arrives.
    connect(socket, &QTcpSocket::connected, this, [this, k] {
        auto it = bridges_.find(k);
        if (it == bridges_.end())
            return;
        it->second.nodeUp = true;
        // Text the station sent before the node answered goes out in one write.
        if (!it->second.waiting.isEmpty())
            it->second.socket->write(it->second.toNode.toNetwork(it->second.waiting));
        it->second.waiting.clear();
    });
    connect(socket, &QTcpSocket::readyRead, this, [this, k] { pumpNode(k); });
    connect(socket, &QTcpSocket::disconnected, this, [this, k] { endNode(k); });
    // Errors matter only before the connection is up: the station hears that the node cannot be
    // reached and the bridge winds down through endNode.
    connect(socket, &QTcpSocket::errorOccurred, this, [this, k, socket] {
        auto it = bridges_.find(k);
        if (it == bridges_.end() || it->second.nodeUp)
            return; // an open connection ends in disconnected()
        emit note("gateway: the node cannot be reached: " + socket->errorString().toUtf8());
        it->second.port->sendData(it->second.local, it->second.remote,
                                  "*** the cluster node cannot be reached\r");
        endNode(k);
    });
    socket->connectToHost(target.host, target.port);
}

void Gateway::onAirData(RadioPort *port, const QByteArray &local, const QByteArray &remote,
                        const QByteArray &data)
{
    auto it = bridges_.find(key(port, local, remote));
    if (it == bridges_.end())
        return;
    Bridge &b = it->second;
    if (b.nodeUp)
        b.socket->write(b.toNode.toNetwork(data));
    else
        b.waiting += data;
}

void Gateway::pumpNode(const QByteArray &k)
{
    auto it = bridges_.find(k);
    if (it == bridges_.end())
        return;
    Bridge &b = it->second;
    // room is what the link can still take below AirBacklog: with 1500 bytes queued at most 548
    // are read from the node; toAir turns line ends back for the air.
    const qsizetype room = AirBacklog - b.port->queuedBytes(b.local, b.remote);
    if (room > 0 && b.socket->bytesAvailable() > 0) {
        const QByteArray text = b.toAir.toPacket(b.socket->read(room));
        b.port->sendData(b.local, b.remote, text);
    }
    // Text left on the socket keeps the throttle running; a closing bridge with nothing left ends
    // the link after its queued text and is removed.
    if (b.socket->bytesAvailable() > 0) {
        throttle_.start();
    } else if (b.closing) {
        // Everything the node said is queued on the link: the link ends after it.
        b.port->disconnectFrom(b.local, b.remote);
        b.socket.release()->deleteLater();
        bridges_.erase(it);
    }
}

// closing makes a second call do nothing; detaching the socket stops readyRead, so the rest is
// drained by pumpNode and the throttle.
void Gateway::endNode(const QByteArray &k)
{
    auto it = bridges_.find(k);
    if (it == bridges_.end() || it->second.closing)
        return;
    emit note("gateway " + it->second.local + ": the node closed the connection of " +
              it->second.remote);
    it->second.closing = true;
    it->second.socket->disconnect(this);
    pumpNode(k);
}
