#pragma once
// Everything the engine is told: its radio ports in port-list order, its gateways, the AX.25 link
// parameters, the KISS channel-access parameters and the conversation server's options. Read from
// the engine's own settings file (INI, like the client's); the command line overrides it.
//
//   [PORTS]     PORT1=kiss-tcp:127.0.0.1:8001=144.800 MHz
//               (ADDRESS or ADDRESS=NAME, PORT1 to PORT16)
//   [GATEWAYS]  GATEWAY1=DEMO-1=127.0.0.1:9000   (GATEWAY1 to GATEWAY16)
//   [AX25]      PACLEN=128 MAXFRAME=4 RETRIES=10 T1=6 T2=200 T3=180
//               (T1 the first T1 in seconds, T2 in milliseconds, T3 in seconds)
//   [KISS]      TXDELAY=30 PERSIST=63 SLOTTIME=10
//   [ENGINE]    HEARDREPORT=600
#include "datalink.h"
#include "engineserver.h"
#include "gateway.h"
#include "kissdevice.h"
#include "portaddress.h"

#include <QList>
#include <QStringList>

class Settings;

struct EngineConfig {
    struct Port {
        PortAddress address;
        QByteArray name; // in the port list; the address as written unless named
    };
    static constexpr int MaxPorts = 16;

    QList<Port> ports;
    QList<Gateway::Target> gateways;
    DataLink::Params link;
    KissDevice::Parameters kiss;
    EngineServer::Options server;
    int simulatedHeardSeconds = 60;
    bool serveClient = true; // false: ports and gateways only, no conversation socket

    // "ADDRESS" or "ADDRESS=NAME".
    static std::optional<Port> parsePort(const QString &text, QString *error);
    // Adds the file's ports and gateways and takes its parameters; false with every problem in
    // *errors when a value is wrong.
    bool read(const Settings &settings, QStringList *errors);
    // Keeps values in their ranges; false with the problems in *errors.
    bool check(QStringList *errors) const;
};
