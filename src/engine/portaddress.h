#pragma once
// A radio port as the operator writes it on the command line or in the settings file:
//   kiss-tcp:HOST:PORT      a soundcard modem or TNC offering KISS over TCP
//   kiss-serial:DEVICE:BAUD a TNC in KISS mode on a serial line
//   sim:HOST:PORT           simulated air: every call reaches the TCP cluster node HOST:PORT
// Pure parser with a message that says what is wrong; the engine builds its ports from it.
#include <QByteArray>
#include <QString>

#include <optional>

struct PortAddress {
    enum class Kind { KissTcp, KissSerial, SimulatedAir };
    Kind kind = Kind::KissTcp;
    QString host; // KissTcp, SimulatedAir
    quint16 port = 0;
    QString device; // KissSerial
    qint32 baud = 0;
    QString text; // as written

    static std::optional<PortAddress> parse(const QString &text, QString *error);
    static QString forms();
};
