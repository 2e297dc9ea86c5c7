#pragma once
// The cluster connection over TCP: opens a new socket for every attempt, hands what the node sends
// to the Terminal and to the connection (LinkEvents) in chunks, tells the connection whether the
// attempt succeeded and when the node closed it, and writes the sender's text.
#include "clusternodes.h"
#include "ports.h"
#include "telnetfilter.h"

#include <QHostAddress>
#include <QObject>
#include <QPointer>

#include <functional>
#include <utility>

class QHostInfo;
class QTcpSocket;
class Settings;

class TcpLink : public QObject, public Link
{
    Q_OBJECT
public:
    // One read hands on at most this many bytes; the rest waits for the next read of the loop.
    // QUIRK: kept so, as a script's waits look at one block at a time.
    static constexpr qint64 ChunkSize = 255;
    // What the socket may hold unread; a flood then waits in the operating system, not here.
    static constexpr qint64 ReadBufferSize = 64 * 1024;

    struct Ports {
        LinkEvents *events = nullptr;
        Terminal *terminal = nullptr;
        Notifier *notifier = nullptr;
        const Settings *settings = nullptr;
    };

    explicit TcpLink(const Ports &ports, QObject *parent = nullptr);
    ~TcpLink() override;

    // Where the node of each attempt comes from (the connection's list of nodes); without it, node
    // 1: [PACKET] TCPADR and TCPPORT.
    void setNodeSource(std::function<ClusterNode()> node) { node_ = std::move(node); }

    void connectRequest() override;
    void disconnectRequest(const QByteArray &station) override;
    void send(const QByteArray &destination, const QByteArray &text, char kind) override;

    // What one read from the node brought: the telnet protocol is answered and taken out, the
    // text goes to the terminal and the router.
    void received(QByteArrayView bytes);

    bool lookupPending() const { return lookupPending_; }
    // The socket of this attempt is connected to the node.
    bool connected() const { return connected_; }
    // How many sockets this link has created: one per connect attempt.
    int socketsCreated() const { return socketsCreated_; }

private:
    void newSocket();
    void openConnection(const QHostAddress &address);
    void onLookupDone(const QHostInfo &info);
    void onConnected();
    void onError();
    void onReadyRead();
    void onDisconnected();
    // Reads until nothing is left; false when a read failed.
    bool drain();
    QByteArray socketErrorText() const;

    Ports ports_;
    std::function<ClusterNode()> node_;
    QPointer<QTcpSocket> socket_;
    quint16 port_ = 0;
    QByteArray host_; // as TCPADR gave it, for the operator
    bool lookupPending_ = false;
    int lookupId_ = -1;
    bool connected_ = false; // the current socket completed its connect
    int socketsCreated_ = 0;
    TelnetFilter telnet_;
};
