#pragma once
// The cluster connection over TCP: opens a new socket for every attempt, hands what the node sends
// to the Terminal and to the connection (LinkEvents) in chunks, tells the connection whether the
// attempt succeeded and when the node closed it, and writes the sender's text. During a flood it
// reads the socket a few dozen times a second rather than at every packet the node sends.
#include "clusternodes.h"
#include "ports.h"
#include "telnetfilter.h"

#include <QElapsedTimer>
#include <QHostAddress>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <utility>

class QHostInfo;
class QSocketNotifier;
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
    // A read that comes less than FloodGapMs after the previous one is part of a flood: after it
    // the socket is left alone for ReadPauseMs, and what the node sends meanwhile waits in the
    // operating system, to be taken in with one wake-up. Every read is taken whole at once.
    static constexpr qint64 FloodGapMs = 50;
    static constexpr int ReadPauseMs = 40;

    struct Ports {
        LinkEvents *events = nullptr;
        Terminal *terminal = nullptr;
        Notifier *notifier = nullptr;
        const Settings *settings = nullptr;
        // Times the gaps between reads; none: a monotonic clock of the link's own.
        const Clock *clock = nullptr;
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
    // The socket is left alone for a moment during a flood.
    bool readPaused() const { return readPause_.isActive(); }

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
    QSocketNotifier *readNotifier() const;
    void pauseReading();
    void resumeReading();
    void stopPause();
    qint64 nowMs() const;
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
    QTimer readPause_;
    QPointer<QSocketNotifier> paused_; // the notifier the pause silenced
    qint64 lastReadMs_ = -1;           // none yet on this socket
    QElapsedTimer ownClock_;
};
