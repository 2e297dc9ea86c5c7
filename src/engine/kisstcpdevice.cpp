/*
 * Opens a TCP socket for KissDevice on each try. A connection leads to opened() and any socket
 * error to lost(); close() aborts the socket and deletes it later.
 */
#include "kisstcpdevice.h"

KissTcpDevice::KissTcpDevice(const QString &host, quint16 port, const Parameters &parameters,
                             QObject *parent)
    : KissDevice(parameters, parent), host_(host), port_(port)
{
}

QString KissTcpDevice::description() const
{
    return QStringLiteral("KISS over TCP at %1:%2").arg(host_).arg(port_);
}

void KissTcpDevice::open()
{
    socket_ = new QTcpSocket(this);
    // Turns off Nagle's delay, so short KISS frames go out at once.
    socket_->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    QTcpSocket *socket = socket_;
    connect(socket, &QTcpSocket::connected, this, [this, socket] {
        // Signals from a socket already replaced by a newer try are ignored.
        if (socket == socket_)
            opened(socket);
    });
    connect(socket, &QTcpSocket::errorOccurred, this, [this, socket] {
        if (socket == socket_)
            lost(QStringLiteral("%1: %2").arg(description(), socket->errorString()));
    });
    socket_->connectToHost(host_, port_);
}

void KissTcpDevice::close()
{
    if (!socket_)
        return;
    QTcpSocket *socket = socket_;
    socket_ = nullptr;
    socket->disconnect(this);
    // abort() drops the connection at once, without flushing pending writes.
    socket->abort();
    socket->deleteLater();
}
