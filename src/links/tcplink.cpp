#include "tcplink.h"

#include "settings.h"
#include "textformat.h"
#include "texts.h"

#include <QHostInfo>
#include <QSocketNotifier>
#include <QTcpSocket>

#include <cerrno>
#include <cstring>

namespace {

// The operating system's error number (errno) for what the socket reports: Qt keeps only its own
// kind of error, and the operator's message shows the platform's number and text.
int socketErrno(QAbstractSocket::SocketError error, QAbstractSocket::SocketState state)
{
    using E = QAbstractSocket::SocketError;
    switch (error) {
    case E::ConnectionRefusedError:
        return ECONNREFUSED;
    case E::RemoteHostClosedError:
        return ECONNRESET;
    case E::HostNotFoundError:
        return EHOSTUNREACH;
    case E::SocketAccessError:
        return EACCES;
    case E::SocketResourceError:
        return EMFILE;
    case E::SocketTimeoutError:
        return ETIMEDOUT;
    case E::DatagramTooLargeError:
        return EMSGSIZE;
    case E::NetworkError:
        return ENETUNREACH;
    case E::AddressInUseError:
        return EADDRINUSE;
    case E::SocketAddressNotAvailableError:
        return EADDRNOTAVAIL;
    case E::UnsupportedSocketOperationError:
        return EOPNOTSUPP;
    case E::TemporaryError:
        return EAGAIN;
    default:
        // Qt's own refusals (an operation the socket's state does not allow, or no kind at all):
        // reading or writing a socket that is not connected.
        return state == QAbstractSocket::ConnectedState ? EIO : ENOTCONN;
    }
}

} // namespace

TcpLink::TcpLink(const Ports &ports, QObject *parent) : QObject(parent), ports_(ports)
{
    ownClock_.start();
    readPause_.setSingleShot(true);
    readPause_.setInterval(ReadPauseMs);
    connect(&readPause_, &QTimer::timeout, this, &TcpLink::resumeReading);
}

qint64 TcpLink::nowMs() const
{
    return ports_.clock ? ports_.clock->milliseconds() : ownClock_.elapsed();
}

TcpLink::~TcpLink()
{
    if (lookupId_ >= 0)
        QHostInfo::abortHostLookup(lookupId_);
    if (socket_) {
        socket_->disconnect(this);
        socket_->abort();
    }
}

void TcpLink::newSocket()
{
    // The socket of the previous attempt goes, with everything it might still report.
    if (socket_) {
        socket_->disconnect(this);
        socket_->abort();
        socket_->deleteLater();
    }
    socket_ = new QTcpSocket(this);
    socket_->setReadBufferSize(ReadBufferSize);
    ++socketsCreated_;
    connected_ = false;
    telnet_.reset();
    stopPause();
    lastReadMs_ = -1;
    connect(socket_, &QTcpSocket::connected, this, &TcpLink::onConnected);
    connect(socket_, &QTcpSocket::errorOccurred, this, &TcpLink::onError);
    connect(socket_, &QTcpSocket::readyRead, this, &TcpLink::onReadyRead);
    connect(socket_, &QTcpSocket::disconnected, this, &TcpLink::onDisconnected);
}

void TcpLink::connectRequest()
{
    const ClusterNode node = node_ ? node_() : clusternodes::first(*ports_.settings);
    // A port out of range would be cut to 16 bits and call some other port of the node.
    const int port = node.port;
    if (port < 1 || port > 65535) {
        const QByteArray number = QByteArray::number(port);
        ports_.terminal->appendNotice("*** " + clusternodes::portKeyName(node.number) + '=' +
                                      number + texts::TcpPortRefused);
        ports_.events->attemptFailed(texts::BadTcpPort + number);
        return;
    }
    newSocket();
    port_ = static_cast<quint16>(port);
    host_ = node.host;
    const QString host = QString::fromLatin1(host_);
    QHostAddress address;
    if (address.setAddress(host) && address.protocol() == QAbstractSocket::IPv4Protocol) {
        openConnection(address);
        return;
    }
    if (host.isEmpty()) {
        ports_.terminal->appendNotice("*** " + clusternodes::hostKeyName(node.number) +
                                      texts::TcpAdrEmpty);
        ports_.events->attemptFailed({});
        return;
    }
    if (lookupId_ >= 0)
        QHostInfo::abortHostLookup(lookupId_);
    lookupPending_ = true;
    lookupId_ = QHostInfo::lookupHost(host, this, &TcpLink::onLookupDone);
}

void TcpLink::onLookupDone(const QHostInfo &info)
{
    // Only the answer to the newest lookup counts; an older one belongs to an attempt long gone.
    if (!lookupPending_ || info.lookupId() != lookupId_)
        return;
    lookupId_ = -1;
    const QList<QHostAddress> addresses = info.addresses();
    QHostAddress address;
    for (const QHostAddress &a : addresses) {
        if (a.protocol() == QAbstractSocket::IPv4Protocol) {
            address = a;
            break;
        }
    }
    if (address.isNull() && !addresses.isEmpty())
        address = addresses.first();
    // QUIRK: a failed lookup leaves lookupPending set; only a successful one clears it.
    if (info.error() != QHostInfo::NoError || address.isNull()) {
        // The name in quotes shows a mistake such as a comment copied into the value.
        ports_.terminal->appendNotice(texts::LookupFailed + ('"' + host_ + "\": ") +
                                      info.errorString().toLocal8Bit());
        ports_.events->attemptFailed({});
        return;
    }
    lookupPending_ = false;
    openConnection(address);
}

void TcpLink::openConnection(const QHostAddress &address)
{
    // The outcome arrives later, as connected() or errorOccurred(); a socket that cannot even be
    // created reports through errorOccurred() too.
    socket_->connectToHost(address, port_);
}

void TcpLink::onConnected()
{
    connected_ = true;
    ports_.terminal->connectionStarted();
    ports_.events->linkUp();
}

void TcpLink::onError()
{
    // A connect that fails reports only an error, never a disconnect: it must still fail the
    // attempt, or the connection would wait in Connecting for ever.
    if (!connected_) {
        // The operator sees why ("Connection refused", a timeout): a node that is down is told
        // from a wrong address.
        ports_.terminal->appendNotice(
            textformat::fill(texts::ConnectFailed, host_, port_,
                             socket_ ? socket_->errorString().toLocal8Bit() : QByteArray()));
        ports_.events->attemptFailed({});
        return;
    }
    // Errors of an open connection end in disconnected(), which reports the loss once.
    if (socket_ && socket_->state() == QAbstractSocket::UnconnectedState)
        onDisconnected();
}

void TcpLink::onReadyRead()
{
    const qint64 now = nowMs();
    const bool flood = lastReadMs_ >= 0 && now - lastReadMs_ < FloodGapMs;
    lastReadMs_ = now;
    if (drain() && flood)
        pauseReading();
}

QSocketNotifier *TcpLink::readNotifier() const
{
    // Qt keeps the socket's read notifier among the socket's own objects. Without one of its own
    // kind there, the link simply reads at every wake-up.
    if (!socket_)
        return nullptr;
    const QList<QSocketNotifier *> notifiers = socket_->findChildren<QSocketNotifier *>();
    for (QSocketNotifier *notifier : notifiers) {
        if (notifier->type() == QSocketNotifier::Read &&
            notifier->socket() == socket_->socketDescriptor())
            return notifier;
    }
    return nullptr;
}

void TcpLink::pauseReading()
{
    QSocketNotifier *notifier = readNotifier();
    if (!notifier || !notifier->isEnabled())
        return;
    // What the node sends meanwhile waits in the operating system, whole and in order.
    notifier->setEnabled(false);
    paused_ = notifier;
    readPause_.start();
}

void TcpLink::stopPause()
{
    readPause_.stop();
    resumeReading();
}

void TcpLink::resumeReading()
{
    // The socket announces what waited with the next turn of the event loop, all of it at once.
    if (paused_ && paused_ == readNotifier())
        paused_->setEnabled(true);
    paused_ = nullptr;
}

bool TcpLink::drain()
{
    // The socket does not announce again what is already waiting, so read until none is left.
    QPointer<QTcpSocket> socket = socket_;
    char buffer[ChunkSize];
    while (socket && socket == socket_ && socket->bytesAvailable() > 0) {
        const qint64 n = socket->read(buffer, ChunkSize);
        if (n < 0) {
            ports_.notifier->message(QByteArray(texts::ErrorReadData) + "\n\n" + socketErrorText());
            return false;
        }
        received(QByteArrayView(buffer, n));
    }
    return true;
}

void TcpLink::received(QByteArrayView bytes)
{
    QByteArray text;
    QByteArray reply;
    telnet_.feed(bytes, text, reply);
    if (!reply.isEmpty() && socket_)
        socket_->write(reply);
    if (text.isEmpty())
        return;
    ports_.terminal->appendText(text);
    ports_.events->route(text);
}

void TcpLink::onDisconnected()
{
    if (!socket_ || !connected_)
        return;
    connected_ = false;
    // What the node sent before it closed is still shown and routed, then the loss.
    stopPause();
    drain();
    // On a line of its own: the node's last line may have been left open.
    ports_.terminal->appendNotice(texts::DisconnectedSocket);
    ports_.events->linkDown();
}

void TcpLink::disconnectRequest(const QByteArray &)
{
    // A lookup still under way would otherwise open a connection nobody reads.
    if (lookupId_ >= 0) {
        QHostInfo::abortHostLookup(lookupId_);
        lookupId_ = -1;
    }
    if (!socket_)
        return;
    // Our own shutdown: the connection goes idle by itself, so the socket is silenced first.
    stopPause();
    socket_->disconnect(this);
    connected_ = false;
    socket_->disconnectFromHost();
}

void TcpLink::send(const QByteArray &, const QByteArray &text, char)
{
    if (!socket_)
        return;
    // The socket queues what it cannot take at once and sends it in order; -1 is a real failure,
    // such as a connection the node has closed.
    if (socket_->write(text) < 0)
        ports_.notifier->message(QByteArray(texts::ErrorWriteData) + "\n\n" + socketErrorText());
}

QByteArray TcpLink::socketErrorText() const
{
    if (!socket_)
        return {};
    const int number = socketErrno(socket_->error(), socket_->state());
    return QString::fromLatin1(texts::SocketErrorFormat)
        .arg(number)
        .arg(QString::fromLocal8Bit(std::strerror(number)))
        .toUtf8();
}
