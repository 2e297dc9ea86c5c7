#pragma once
// rivaz's engine in the test's process with its ports on simulated air: every call reaches a TCP
// cluster node directly, so the client's link and session tests meet the real conversation server
// without a radio. Records what the client pokes and sends it records of the test's choosing; the
// engine's own switches make it misbehave (a refused set-up step, unanswered pokes...).
#include "enginenames.h"
#include "enginerecord.h"
#include "engineserver.h"
#include "packetengine.h"
#include "radioport.h"

#include <QByteArrayList>

#include <memory>

struct SimulatedEngineOptions {
    QByteArrayList ports{"144.800 MHz 1200 Bd", "438.300 MHz 9600 Bd"};
    QString nodeHost = QStringLiteral("127.0.0.1");
    quint16 nodePort = 9000;
    int packetLength = 128;
    int heardSeconds = 0; // a station heard this often on simulated air; 0: never
    EngineServer::Options server;
};

class SimulatedEngine
{
public:
    using Options = SimulatedEngineOptions;

    explicit SimulatedEngine(const Options &options = {})
    {
        EngineConfig config;
        for (const QByteArray &name : options.ports) {
            EngineConfig::Port port;
            port.address.kind = PortAddress::Kind::SimulatedAir;
            port.address.host = options.nodeHost;
            port.address.port = options.nodePort;
            port.name = name;
            config.ports << port;
        }
        config.link.paclen = options.packetLength;
        config.simulatedHeardSeconds = options.heardSeconds;
        config.server = options.server;
        engine_ = std::make_unique<PacketEngine>(config);
        QObject::connect(&engine_->server(), &EngineServer::recordReceived,
                         [this](const QByteArray &record) { records_ << record; });
    }

    bool start()
    {
        QString why;
        if (engine_->start(&why))
            return true;
        qWarning("%s", qPrintable(why));
        return false;
    }
    PacketEngine &engine() { return *engine_; }
    EngineServer &server() { return engine_->server(); }

    // Every record poked on the monitor conversation, as it arrived (also the ones left
    // unanswered).
    const QByteArrayList &records() const { return records_; }
    const QByteArrayList &myCalls() const { return engine_->server().myCalls(); }
    int conversationCount() const { return engine_->server().conversationCount(); }
    // Connected-mode links that are up, by the remote station's call.
    QByteArrayList linkedStations() const
    {
        QByteArrayList up;
        for (const RadioPort *port : engine_->ports()) {
            for (const RadioPort::LinkInfo &link : port->links()) {
                if (link.state == "connected")
                    up << link.remote;
            }
        }
        return up;
    }

    // Records towards the client, on every data conversation with the advise loop running.
    void sendIncomingConnect(const QByteArray &call, int port = 0)
    {
        server().sendStatus(port, "*** CONNECTED To Station " + call);
    }
    void sendUnknownRecord(char kind = 'Q') { server().sendUnknownRecord(kind); }
    void sendHeard(const QByteArray &call, quint32 firstHeard, quint32 lastHeard, int port = 0)
    {
        InboundRecord r;
        r.port = quint8(port);
        r.kind = 'H';
        r.call = call;
        r.firstHeard = firstHeard;
        r.lastHeard = lastHeard;
        server().sendRaw(engine::StatusData, r.encode());
    }
    void sendRaw(const QByteArray &item, const QByteArray &record)
    {
        server().sendRaw(item, record);
    }
    void dropConversations() { server().dropConversations(); }

private:
    std::unique_ptr<PacketEngine> engine_;
    QByteArrayList records_;
};
