#pragma once
// One radio port of the engine, as the conversation server and the gateway use it: connected-mode
// links from one of the engine's calls, their data, unproto frames, and what the port hears.
// Ax25RadioPort runs AX.25 over a KISS device; SimulatedAirPort plays the air for the demo and the
// tests by reaching a TCP cluster node directly.
#include <QByteArray>
#include <QByteArrayList>
#include <QObject>

class RadioPort : public QObject
{
    Q_OBJECT
public:
    enum class LinkChange {
        Connected,    // our call was answered
        Incoming,     // a station called one of our calls
        Disconnected, // either side ended it, or the peer refused
        RetryOut,     // no answer after every retry
    };
    struct LinkInfo {
        QByteArray local;
        QByteArray remote;
        QByteArray state;
        qsizetype queued = 0;
    };

    using QObject::QObject;

    // The name in the port list the client shows.
    virtual QByteArray name() const = 0;
    virtual bool isUp() const = 0;
    virtual void start() = 0;
    // Calls are texts as the client writes them ("N0CALL-1"); false when one is no valid call.
    virtual bool connectTo(const QByteArray &local, const QByteArray &remote) = 0;
    virtual void disconnectFrom(const QByteArray &local, const QByteArray &remote) = 0;
    // False when there is no link between the two.
    virtual bool sendData(const QByteArray &local, const QByteArray &remote,
                          const QByteArray &data) = 0;
    virtual bool sendUnproto(const QByteArray &source, const QByteArray &destination,
                             const QByteArrayList &via, const QByteArray &text) = 0;
    // Bytes given to a link and not yet acknowledged by the peer (the gateway holds back the node
    // while the air is behind).
    virtual qsizetype queuedBytes(const QByteArray &local, const QByteArray &remote) const = 0;
    // Our receiver on that link is full (true) or can take more (false).
    virtual void setBusy(const QByteArray &local, const QByteArray &remote, bool busy) = 0;
    virtual QList<LinkInfo> links() const = 0;

signals:
    void linkChanged(const QByteArray &local, const QByteArray &remote, LinkChange change);
    void dataReceived(const QByteArray &local, const QByteArray &remote, const QByteArray &data);
    // A frame from this station was heard (whoever it was for).
    void stationHeard(const QByteArray &call);
    // A frame heard or an unproto frame sent, as a monitor shows it.
    void monitor(const QByteArray &line);
    void upChanged(bool up);
    // What happens on the port, for the engine's console.
    void note(const QByteArray &line);
};
