#pragma once
// Simulated air, for the demo and the client's tests on one machine without a radio: a call to
// any station reaches the TCP cluster node behind the port directly (the node's text cut into
// packets with CR line ends), unproto frames are only shown, and a station is "heard" now and
// then.
#include "lineends.h"
#include "radioport.h"

#include <QTimer>

#include <map>
#include <memory>

class QTcpSocket;

class SimulatedAirPort : public RadioPort
{
    Q_OBJECT
public:
    struct Options {
        QByteArray name;
        QString nodeHost = QStringLiteral("127.0.0.1");
        quint16 nodePort = 9000;
        int packetLength = 128;
        int heardSeconds = 60; // a station heard this often; 0: never
    };

    explicit SimulatedAirPort(const Options &options, QObject *parent = nullptr);
    ~SimulatedAirPort() override;

    QByteArray name() const override { return options_.name; }
    bool isUp() const override { return true; }
    void start() override;
    bool connectTo(const QByteArray &local, const QByteArray &remote) override;
    void disconnectFrom(const QByteArray &local, const QByteArray &remote) override;
    bool sendData(const QByteArray &local, const QByteArray &remote,
                  const QByteArray &data) override;
    bool sendUnproto(const QByteArray &source, const QByteArray &destination,
                     const QByteArrayList &via, const QByteArray &text) override;
    qsizetype queuedBytes(const QByteArray &local, const QByteArray &remote) const override;
    void setBusy(const QByteArray &, const QByteArray &, bool) override {}
    QList<LinkInfo> links() const override;

private:
    struct Bridge {
        std::unique_ptr<QTcpSocket> socket;
        QByteArray local;
        bool up = false;
        LineEnds lineEnds;
    };

    void onNodeText(const QByteArray &station);
    void forget(std::map<QByteArray, Bridge>::iterator it);
    void hearOne();

    Options options_;
    std::map<QByteArray, Bridge> links_; // by the remote station's call
    QTimer heardTimer_;
    int heardIndex_ = 0;
};
