#pragma once
// A cluster node's side of a TCP connection on loopback, on a port the system picks: accepts every
// connection and keeps what the client wrote. Tests write the node's text through peer().
#include <QList>
#include <QTcpServer>
#include <QTcpSocket>

struct LoopbackNode {
    QTcpServer server;
    QList<QTcpSocket *> peers;
    QByteArray received;

    LoopbackNode()
    {
        QObject::connect(&server, &QTcpServer::newConnection, [this] {
            while (QTcpSocket *peer = server.nextPendingConnection()) {
                peers << peer;
                QObject::connect(peer, &QTcpSocket::readyRead,
                                 [this, peer] { received += peer->readAll(); });
            }
        });
        server.listen(QHostAddress::LocalHost);
    }
    QTcpSocket *peer() const { return peers.isEmpty() ? nullptr : peers.last(); }
};
