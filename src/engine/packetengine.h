#pragma once
// The whole engine for one run: builds the radio ports, the gateway and the conversation server
// from an EngineConfig and starts them; the rivaz program and the tests each make one.
#include "callbook.h"
#include "engineconfig.h"

#include <QObject>

#include <memory>

class EngineServer;
class Gateway;
class RadioPort;

class PacketEngine : public QObject
{
    Q_OBJECT
public:
    explicit PacketEngine(const EngineConfig &config, QObject *parent = nullptr);
    ~PacketEngine() override;

    // Starts serving the client and opens the ports; false with the reason when it cannot serve.
    bool start(QString *error);
    EngineServer &server() { return *server_; }
    Gateway &gateway() { return *gateway_; }
    const QList<RadioPort *> &ports() const { return ports_; }
    // Ports, links and heard stations as the console shows them.
    QByteArray statusText() const;

signals:
    void note(const QByteArray &line);

private:
    EngineConfig config_;
    CallBook calls_;
    QList<RadioPort *> ports_;
    std::unique_ptr<Gateway> gateway_;
    std::unique_ptr<EngineServer> server_;
};
