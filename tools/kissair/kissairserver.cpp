/*
 * Puts an AirChannel behind a TCP server on one monotonic clock. Each connection gets an id that
 * is never reused, which keys both the client table and the channel. Reads decode KISS, apply
 * TXDELAY and hand data frames to the channel, then rearm a single-shot timer. When the timer
 * fires, deliver pulls the ended frames, writes each to its receiver as a KISS data frame and
 * rearms the timer again. Every event is reported through note.
 */
#include "kissairserver.h"

#include "ax25frame.h"

#include <QTcpSocket>

namespace {

QByteArray shown(const QByteArray &frame)
{
    QString why;
    // Decoding here only builds the console text; the frame is put on the air whether or not it
    // parses as AX.25.
    if (const std::optional<Ax25Frame> f = Ax25Frame::decode(frame, &why))
        return monitorText(*f);
    return "(" + QByteArray::number(frame.size()) +
           " bytes that are no AX.25 frame: " + why.toUtf8() + ")";
}

} // namespace

KissAirServer::KissAirServer(const AirChannel::Options &options, QObject *parent)
    : QObject(parent), channel_(options)
{
    clock_.start();
    wake_.setSingleShot(true);
    connect(&wake_, &QTimer::timeout, this, &KissAirServer::deliver);
    connect(&server_, &QTcpServer::newConnection, this, &KissAirServer::onNewConnection);
}

KissAirServer::~KissAirServer()
{
    // The sockets are children of this server, so their signals are cut first and a closing socket
    // cannot reach onGone while the server is being destroyed.
    for (auto &[id, c] : clients_)
        c.socket->disconnect(this);
}

bool KissAirServer::listen(const QHostAddress &address, quint16 port)
{
    return server_.listen(address, port);
}

void KissAirServer::onNewConnection()
{
    // The loop drains every pending connection, since one signal can stand for several.
    while (QTcpSocket *socket = server_.nextPendingConnection()) {
        const int id = nextId_++;
        socket->setParent(this);
        // Turns off send coalescing so short KISS frames leave without delay.
        socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        Client &c = clients_[id];
        c.socket = socket;
        c.name = "client " + QByteArray::number(id) + " (" +
                 socket->peerAddress().toString().toUtf8() + ':' +
                 QByteArray::number(socket->peerPort()) + ')';
        channel_.addClient(id);
        connect(socket, &QTcpSocket::readyRead, this, [this, id] { onReadyRead(id); });
        connect(socket, &QTcpSocket::disconnected, this, [this, id] { onGone(id); });
        emit note(c.name + " on the air");
    }
}

void KissAirServer::onGone(int id)
{
    auto it = clients_.find(id);
    if (it == clients_.end())
        return;
    // reset() also clears a half-read frame; the note mentions it when reset() returns true.
    emit note(it->second.name + " left" +
              (it->second.decoder.reset() ? " in the middle of a frame" : ""));
    // deleteLater is used because this runs inside the socket's own disconnected signal.
    it->second.socket->deleteLater();
    channel_.removeClient(id);
    clients_.erase(it);
}

void KissAirServer::onReadyRead(int id)
{
    auto it = clients_.find(id);
    if (it == clients_.end())
        return;
    Client &c = it->second;
    const int errorsBefore = c.decoder.errors();
    const QList<kiss::Frame> frames = c.decoder.feed(c.socket->readAll());
    // Only one note is sent per read, carrying the last error, even if several frames failed.
    if (c.decoder.errors() != errorsBefore)
        emit note(c.name + ": KISS " + c.decoder.lastError().toUtf8() + "; frame dropped");
    const qint64 now = clock_.elapsed();
    for (const kiss::Frame &f : frames) {
        if (f.command == kiss::TxDelay && !f.payload.isEmpty()) {
            // The first payload byte is read as unsigned and counts in 10 ms units, so 0–255 gives
            // 0–2550 ms.
            channel_.setTxDelay(id, quint8(f.payload.at(0)));
            emit note(c.name + ": TXDELAY " + QByteArray::number(quint8(f.payload.at(0)) * 10) +
                      " ms");
        } else if (f.command == kiss::Data) {
            emit note(c.name + " sends " + shown(f.payload) + " (" +
                      QByteArray::number(channel_.airTimeMs(id, f.payload.size())) +
                      " ms on the air)");
            // Every frame from one read is sent at the same now; in listen-first mode they queue
            // behind each other.
            channel_.send(id, f.payload, now);
        }
    }
    // The next end time may have moved earlier, so the timer is rearmed after each read.
    schedule();
}

void KissAirServer::deliver()
{
    // The counters are compared before and after take so that only this round's losses are
    // reported.
    const AirChannel::Counts before = channel_.counts();
    for (const AirChannel::Delivery &d : channel_.take(clock_.elapsed())) {
        auto it = clients_.find(d.to);
        if (it != clients_.end())
            it->second.socket->write(kiss::dataFrame(0, d.frame));
    }
    const AirChannel::Counts &after = channel_.counts();
    if (after.lost > before.lost)
        emit note(QByteArray::number(after.lost - before.lost) + " reception(s) lost");
    if (after.collided > before.collided)
        emit note("collision: " + QByteArray::number(after.collided - before.collided) +
                  " frame(s) destroyed");
    schedule();
}

void KissAirServer::schedule()
{
    const std::optional<qint64> next = channel_.nextEvent();
    if (!next) {
        wake_.stop();
        return;
    }
    // An end time already past fires at once, clamped to 0 instead of a negative interval.
    wake_.start(int(std::max<qint64>(0, *next - clock_.elapsed())));
}
