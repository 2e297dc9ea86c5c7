// The packet-engine simulator: `enginesim [--node 127.0.0.1:9000] [--ports "A;B"] ...`; --help
// lists every option. Prints the monitor (unproto frames) on standard output and what the engine
// does on standard error.
#include "packetenginesim.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>

namespace {

// Flushes after each line so output shows at once even when piped.
void print(std::FILE *to, const QByteArray &line)
{
    std::fprintf(to, "%s\n", line.constData());
    std::fflush(to);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Plays the packet engine on this machine: radio ports, connected-mode links bridged to a "
        "TCP cluster node, a monitor of unproto frames, heard stations."));
    parser.addHelpOption();
    // Every option takes a value and has a default, so each parser.value below has text unless the
    // user passes an empty one.
    const auto option = [](const char *name, const char *help, const char *value,
                           const char *byDefault) {
        return QCommandLineOption(QString::fromLatin1(name), QString::fromLatin1(help),
                                  QString::fromLatin1(value), QString::fromLatin1(byDefault));
    };
    const QCommandLineOption node =
        option("node", "The cluster node links are bridged to (127.0.0.1:9000).", "host:port",
               "127.0.0.1:9000");
    const QCommandLineOption ports =
        option("ports", "Radio port names, separated by ';' (two VHF/UHF ports).", "names", "");
    const QCommandLineOption paclen =
        option("paclen", "Longest packet of node text, in bytes (128).", "bytes", "128");
    const QCommandLineOption heard =
        option("heard", "Report a heard station every this many seconds (60; 0 = never).",
               "seconds", "60");
    const QCommandLineOption refuse =
        option("refuse-step",
               "Refuse one set-up step: 3 monitor topic, 4 registration, 5 data topic, 6 INFODATA "
               "advise, 7 MyCall, 8 STATUSDATA advise, 9 port list.",
               "step", "0");
    const QCommandLineOption drop =
        option("drop-after", "End every conversation after this many seconds.", "seconds", "0");
    const QCommandLineOption incoming =
        option("incoming-connect", "Let station XX1XX connect to us after this many seconds.",
               "seconds", "0");
    const QCommandLineOption unknown =
        option("unknown-record", "Send a record of the unknown kind 'Q' after this many seconds.",
               "seconds", "0");
    parser.addOptions({node, ports, paclen, heard, refuse, drop, incoming, unknown});
    parser.process(app);

    PacketEngineSim::Options options;
    const QString nodeValue = parser.value(node);
    const qsizetype colon = nodeValue.lastIndexOf(QLatin1Char(':'));
    bool portOk = false;
    const uint nodePort = colon > 0 ? nodeValue.mid(colon + 1).toUInt(&portOk) : 0;
    // Status 2 marks bad options; status 1 below marks a service that could not start.
    if (!portOk || nodePort == 0 || nodePort > 65535) {
        std::fprintf(stderr, "enginesim: --node wants host:port, not %s\n", qPrintable(nodeValue));
        return 2;
    }
    options.nodeHost = nodeValue.left(colon);
    options.nodePort = quint16(nodePort);
    // Without --ports the two default ports stay; "A;B" gives two names, and an empty value gives
    // one empty name.
    if (parser.isSet(ports))
        options.ports = parser.value(ports).toLatin1().split(';');
    // Values that are not numbers become 0, which for the timed options means off and for
    // --refuse-step means refuse nothing.
    options.packetLength = parser.value(paclen).toInt();
    options.heardSeconds = parser.value(heard).toInt();
    options.refuseStep = parser.value(refuse).toInt();
    options.dropAfterSeconds = parser.value(drop).toInt();
    options.incomingConnectSeconds = parser.value(incoming).toInt();
    options.unknownRecordSeconds = parser.value(unknown).toInt();
    // The check runs before the simulator is built; a length of 0 would make the node text loop
    // never advance.
    if (options.packetLength < 1 || options.packetLength > 256) {
        std::fprintf(stderr, "enginesim: --paclen must be 1 to 256\n");
        return 2;
    }

    PacketEngineSim sim(options);
    // The monitor goes to standard output alone, so it can be piped apart from the engine's notes
    // on standard error.
    QObject::connect(&sim, &PacketEngineSim::monitorLine,
                     [](const QByteArray &line) { print(stdout, line); });
    QObject::connect(&sim, &PacketEngineSim::note,
                     [](const QByteArray &line) { print(stderr, "enginesim: " + line); });
    if (!sim.start()) {
        std::fprintf(stderr, "enginesim: cannot serve %s: %s\n", qPrintable(sim.socketPath()),
                     qPrintable(sim.errorString()));
        return 1;
    }
    std::fprintf(stderr, "enginesim: serving on %s, links go to %s:%u\n",
                 qPrintable(sim.socketPath()), qPrintable(options.nodeHost), nodePort);
    // The simulator works only from the event loop; start above has armed its timers and listening
    // socket.
    return app.exec();
}
