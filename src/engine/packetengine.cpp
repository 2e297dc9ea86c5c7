/*
 * Builds every part of the engine from an EngineConfig and keeps them together. The constructor
 * makes one RadioPort per configured port, in configuration order, which numbers ports from 1 in
 * the notes and the status text. It then hands the port list and calls_ to the Gateway and the
 * EngineServer and forwards their notes as this object's note. start() announces the ports and
 * gateways, then starts the server. statusText() reports ports, links and the server's heard list.
 */
#include "packetengine.h"

#include "ax25radioport.h"
#include "enginerecord.h"
#include "engineserver.h"
#include "gateway.h"
#include "kissserialdevice.h"
#include "kisstcpdevice.h"
#include "simulatedairport.h"

PacketEngine::PacketEngine(const EngineConfig &config, QObject *parent)
    : QObject(parent), config_(config)
{
    for (const EngineConfig::Port &p : config_.ports) {
        RadioPort *port = nullptr;
        switch (p.address.kind) {
        case PortAddress::Kind::KissTcp:
            // The port owns its KissTcpDevice through the unique_ptr; both KISS kinds share
            // config_.link and config_.kiss.
            port = new Ax25RadioPort(
                p.name,
                std::make_unique<KissTcpDevice>(p.address.host, p.address.port, config_.kiss),
                config_.link, calls_, this);
            break;
        case PortAddress::Kind::KissSerial:
            port = new Ax25RadioPort(
                p.name,
                std::make_unique<KissSerialDevice>(p.address.device, p.address.baud, config_.kiss),
                config_.link, calls_, this);
            break;
        case PortAddress::Kind::SimulatedAir: {
            SimulatedAirPort::Options o;
            o.name = p.name;
            o.nodeHost = p.address.host;
            o.nodePort = p.address.port;
            // The simulated port gets the link's paclen as its packet length.
            o.packetLength = config_.link.paclen;
            o.heardSeconds = config_.simulatedHeardSeconds;
            port = new SimulatedAirPort(o, this);
            break;
        }
        }
        // The entry at index i is port number i + 1.
        ports_ << port;
    }
    // The gateway and server are made only after the loop, so they receive the full port list.
    gateway_ = std::make_unique<Gateway>(config_.gateways, ports_, calls_);
    server_ = std::make_unique<EngineServer>(config_.server, ports_, calls_);
    connect(gateway_.get(), &Gateway::note, this, &PacketEngine::note);
    connect(server_.get(), &EngineServer::note, this, &PacketEngine::note);
}

PacketEngine::~PacketEngine()
{
    // The server and the gateway go before the ports they listen to.
    server_.reset();
    gateway_.reset();
    // Ports are deleted in the body, before calls_ and config_ are destroyed; through their
    // QObject parent they would go only after those members.
    qDeleteAll(ports_);
}

bool PacketEngine::start(QString *error)
{
    // Ports and gateways are announced before the server starts, so they reach the console even
    // when start fails.
    for (int i = 0; i < ports_.size(); ++i)
        emit note("port " + QByteArray::number(i + 1) + ": " + ports_.at(i)->name());
    for (const Gateway::Target &g : config_.gateways)
        emit note("gateway " + g.call + " leads to " + g.host.toUtf8() + ':' +
                  QByteArray::number(g.port));
    // The flag decides whether the client is served; on failure the server's errorString becomes
    // the reason.
    if (!server_->start(config_.serveClient)) {
        if (error)
            *error = QStringLiteral("cannot serve the client: %1").arg(server_->errorString());
        return false;
    }
    if (config_.serveClient)
        emit note("serving the client on " + server_->socketPath().toUtf8());
    else
        emit note("serving no client (--no-client)");
    return true;
}

QByteArray PacketEngine::statusText() const
{
    QByteArray text;
    for (int i = 0; i < ports_.size(); ++i) {
        const RadioPort *p = ports_.at(i);
        text += "port " + QByteArray::number(i + 1) + " " + p->name() +
                (p->isUp() ? ": up\n" : ": down\n");
        for (const RadioPort::LinkInfo &l : p->links())
            text += "  link " + l.local + " <> " + l.remote + ": " + l.state + ", " +
                    QByteArray::number(l.queued) + " bytes waiting\n";
    }
    const QList<HeardList::Entry> &heard = server_->heardList().entries();
    // One station gives "1 station"; any other count gives "stations".
    text += "heard: " + QByteArray::number(heard.size()) +
            (heard.size() == 1 ? " station\n" : " stations\n");
    for (const HeardList::Entry &e : heard) {
        // An InboundRecord is filled only so that heardLine gives the line its usual format. The
        // times are cast to 32 bits, and trimmed() removes the surrounding whitespace before the
        // frame count.
        InboundRecord r;
        r.port = quint8(e.port);
        r.call = e.call;
        r.firstHeard = quint32(e.first);
        r.lastHeard = quint32(e.last);
        text += "  " + heardLine(r).trimmed() + "  (" + QByteArray::number(e.frames) + " frames)\n";
    }
    return text;
}
