#pragma once
// Bridges calls to the engine's gateway calls to TCP cluster nodes: a station that connects to
// DEMO-1 over the air talks to the node DEMO-1 names, with line ends turned from CR to LF on the
// way in and back on the way out. The node is read only as fast as the air takes its text, so
// a node that floods never fills the engine's memory. Ends the TCP side when the link ends, and
// the link (after its queued text) when the node closes.
#include "callbook.h"
#include "lineends.h"
#include "radioport.h"

#include <QObject>
#include <QTimer>

#include <map>
#include <memory>

class QTcpSocket;

class Gateway : public QObject
{
    Q_OBJECT
public:
    struct Target {
        QByteArray call; // as written, e.g. "DEMO-1"
        QString host;
        quint16 port = 0;
    };
    // Node text waiting for the air above this many bytes holds back reading the node.
    static constexpr qsizetype AirBacklog = 2048;

    Gateway(QList<Target> targets, QList<RadioPort *> ports, CallBook &calls,
            QObject *parent = nullptr);
    ~Gateway() override;

    // "CALL=HOST:PORT"; nothing and the reason when it is not that.
    static std::optional<Target> parse(const QString &text, QString *error);
    int bridges() const { return int(bridges_.size()); }

signals:
    void note(const QByteArray &line);

private:
    struct Bridge {
        RadioPort *port = nullptr;
        QByteArray local;
        QByteArray remote;
        std::unique_ptr<QTcpSocket> socket;
        QByteArray waiting; // air text before the node answered
        LineEnds toNode;
        LineEnds toAir;
        bool nodeUp = false;
        bool closing = false;
    };

    void onLinkChanged(RadioPort *port, const QByteArray &local, const QByteArray &remote,
                       RadioPort::LinkChange change);
    void onAirData(RadioPort *port, const QByteArray &local, const QByteArray &remote,
                   const QByteArray &data);
    void open(RadioPort *port, const QByteArray &local, const QByteArray &remote,
              const Target &target);
    void pumpNode(const QByteArray &key);
    void endNode(const QByteArray &key);
    static QByteArray key(RadioPort *port, const QByteArray &local, const QByteArray &remote);

    QList<Target> targets_;
    QList<RadioPort *> ports_;
    std::map<QByteArray, Bridge> bridges_;
    QTimer throttle_;
};
