// rivaz, the packet engine: radio ports over KISS (TCP or serial) or simulated air, AX.25
// connected-mode links and unproto frames on them, gateways from the air to TCP cluster nodes, and
// the conversation layer the client talks to. `rivaz --help` lists every option. Writes what it
// does to standard output, one line each, with the time.
#include "inifile.h"
#include "packetengine.h"
#include "signalcloser.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>
#include <QTime>
#include <QTimer>

#include <cstdio>

namespace {

// Each part gets the HH:mm:ss time of the call. Empty parts are skipped, but only the line's first
// part, even an empty one, goes without indent.
void print(const QByteArray &line)
{
    const QByteArray time = QTime::currentTime().toString(QStringLiteral("HH:mm:ss")).toLatin1();
    // A monitored frame of several lines: the lines after the first are indented under it.
    bool first = true;
    for (const QByteArray &part : line.split('\n')) {
        if (!part.isEmpty())
            std::fprintf(stdout, "%s %s%s\n", time.constData(), first ? "" : "    ",
                         part.constData());
        first = false;
    }
    // Flushing shows each line at once even when stdout is a pipe.
    std::fflush(stdout);
}

// Several lines that stand each on its own (the status table).
void printEach(const QByteArray &text)
{
    // Unlike print on the whole text, every line gets its own time and no indent.
    for (const QByteArray &line : text.split('\n')) {
        if (!line.isEmpty())
            print(line);
    }
}

// Exits with 2 when used as a return value; the error loop below also calls it just to print.
int fail(const QString &text)
{
    std::fprintf(stderr, "rivaz: %s\n", qPrintable(text));
    return 2;
}

QCommandLineOption option(const char *name, const char *help, const char *value = nullptr)
{
    // Without a value name the option is a flag.
    return value ? QCommandLineOption(QString::fromLatin1(name), QString::fromLatin1(help),
                                      QString::fromLatin1(value))
                 : QCommandLineOption(QString::fromLatin1(name), QString::fromLatin1(help));
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("rivaz"));
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "The packet engine: drives TNCs and soundcard modems through KISS, runs AX.25 "
        "connected-mode links and unproto frames on them, and serves the DX cluster client on "
        "this machine.\n\n"
        "Ports (in the order of the client's port list):\n"
        "  kiss-tcp:HOST:PORT       a soundcard modem or TNC with KISS over TCP (tried again "
        "every 10 s while it is away)\n"
        "  kiss-serial:DEVICE:BAUD  a TNC in KISS mode on a serial line\n"
        "  sim:HOST:PORT            simulated air: every call reaches the TCP cluster node "
        "HOST:PORT\n"
        "Add =NAME to name a port in the list, e.g. \"kiss-tcp:127.0.0.1:8001=144.800 MHz\".\n\n"
        "Settings file (INI; the command line wins): [PORTS] PORT1..PORT16, [GATEWAYS] "
        "GATEWAY1..GATEWAY16, [AX25] PACLEN MAXFRAME RETRIES T1 T2 T3, [KISS] TXDELAY PERSIST "
        "SLOTTIME, [ENGINE] HEARDREPORT."));
    parser.addHelpOption();
    const QCommandLineOption port = option(
        "port", "A radio port (repeatable; replaces the settings file's ports).", "kind:address");
    const QCommandLineOption gateway =
        option("gateway",
               "Bridge calls to CALL over the air to the TCP cluster node HOST:PORT (repeatable).",
               "CALL=HOST:PORT");
    const QCommandLineOption settings =
        option("settings",
               "The engine's settings file (default: rivaz.ini here, when there is one).", "file");
    const QCommandLineOption paclen =
        option("paclen", "Most bytes in one I frame (1-256, default 128).", "bytes");
    const QCommandLineOption window =
        option("maxframe", "Unacknowledged I frames, k (1-7, default 4).", "frames");
    const QCommandLineOption retries =
        option("retries", "Tries before a link gives up, N2 (default 10).", "count");
    const QCommandLineOption t1 =
        option("t1", "First T1 in seconds, before the round trip is measured (default 6).", "s");
    const QCommandLineOption t2 =
        option("t2", "How long an acknowledgement waits to ride on data, ms (default 200).", "ms");
    const QCommandLineOption t3 =
        option("t3", "Idle time before a link is checked, seconds (default 180).", "s");
    const QCommandLineOption txdelay =
        option("txdelay", "KISS TXDELAY sent when a port opens, 10 ms units (default 30).", "n");
    const QCommandLineOption persist =
        option("persist", "KISS persistence sent when a port opens, 0-255 (default 63).", "n");
    const QCommandLineOption slottime =
        option("slottime", "KISS slot time sent when a port opens, 10 ms units (default 10).", "n");
    const QCommandLineOption heardReport = option(
        "heard-report",
        "Tell the client of a station heard again after this many silent seconds (default 600).",
        "s");
    const QCommandLineOption noClient =
        option("no-client", "Serve no client on this machine: only the ports and gateways (a "
                            "second engine beside the client's, say).");
    const QCommandLineOption status = option(
        "status-every", "Print ports, links and heard stations every this many seconds.", "s");
    const QCommandLineOption simHeard =
        option("sim-heard",
               "Simulated air: a station is heard this often, seconds (default 60; 0 never).", "s");
    const QCommandLineOption refuse =
        option("refuse-step",
               "Test switch: refuse one client set-up step: 3 monitor topic, 4 registration, 5 "
               "data topic, 6 INFODATA advise, 7 MyCall, 8 STATUSDATA advise, 9 port list.",
               "step");
    const QCommandLineOption drop =
        option("drop-after", "Test switch: end every conversation after this many seconds.", "s");
    const QCommandLineOption incoming =
        option("incoming-connect",
               "Test switch: report station XX1XX calling us after this many seconds.", "s");
    const QCommandLineOption unknown =
        option("unknown-record",
               "Test switch: send a record of the unknown kind 'Q' after this many "
               "seconds.",
               "s");
    const QCommandLineOption slow = option(
        "slow-answers",
        "Test switch: carry out each record at once but answer it only after this many ms.", "ms");
    parser.addOptions({port,   gateway,  settings, noClient, paclen,   window,   retries,
                       t1,     t2,       t3,       txdelay,  persist,  slottime, heardReport,
                       status, simHeard, refuse,   drop,     incoming, unknown,  slow});
    parser.process(app);
    // Positional arguments are refused.
    if (!parser.positionalArguments().isEmpty())
        return fail(QStringLiteral("unexpected argument \"%1\"; see rivaz --help")
                        .arg(parser.positionalArguments().first()));

    EngineConfig config;
    QStringList errors;
    QString settingsPath = parser.value(settings);
    // The default rivaz.ini is looked for only in the working directory and is skipped silently
    // when absent; a file named by --settings must exist.
    if (settingsPath.isEmpty() && QFileInfo::exists(QStringLiteral("rivaz.ini")))
        settingsPath = QStringLiteral("rivaz.ini");
    if (!settingsPath.isEmpty()) {
        if (!QFileInfo(settingsPath).isFile())
            return fail(QStringLiteral("no settings file %1").arg(settingsPath));
        IniFile file(settingsPath);
        // Problems in the file go into errors, so they are reported together with command-line
        // errors.
        file.setProblemHandler([&](const Settings::Problem &p) {
            errors << QStringLiteral("%1: %2").arg(QString::fromUtf8(p.file),
                                                   QString::fromUtf8(p.reason));
        });
        config.read(file, &errors);
    }
    // Any --port drops every port from the settings file, even when none of the given values
    // parses.
    if (parser.isSet(port))
        config.ports.clear();
    for (const QString &text : parser.values(port)) {
        QString why;
        if (const std::optional<EngineConfig::Port> p = EngineConfig::parsePort(text, &why))
            config.ports << *p;
        else
            errors << why;
    }
    for (const QString &text : parser.values(gateway)) {
        QString why;
        if (const std::optional<Gateway::Target> g = Gateway::parse(text, &why))
            config.gateways << *g;
        else
            errors << why;
    }
    // Reads an integer option into any field. The value is multiplied by scale and cast to the
    // field's type, with no range test here. An option that is not set leaves the field as it is.
    const auto number = [&](const QCommandLineOption &o, auto &into, qint64 scale = 1) {
        if (!parser.isSet(o))
            return;
        bool ok = false;
        const qint64 v = parser.value(o).toLongLong(&ok);
        if (!ok)
            errors << QStringLiteral("--%1 wants a number, not \"%2\"")
                          .arg(o.names().first(), parser.value(o));
        else
            into = std::remove_reference_t<decltype(into)>(v * scale);
    };
    number(paclen, config.link.paclen);
    number(window, config.link.window);
    number(retries, config.link.retries);
    // The option is in seconds and is stored times 500, so 6 becomes 3000.
    number(t1, config.link.initialRoundTripMs, 500);
    number(t2, config.link.ackDelayMs);
    // Seconds become milliseconds: 180 gives 180000.
    number(t3, config.link.idleCheckMs, 1000);
    number(txdelay, config.kiss.txDelay);
    number(persist, config.kiss.persistence);
    number(slottime, config.kiss.slotTime);
    number(heardReport, config.server.heardReportSeconds);
    number(simHeard, config.simulatedHeardSeconds);
    number(refuse, config.server.refuseStep);
    number(drop, config.server.dropAfterSeconds);
    number(incoming, config.server.incomingConnectSeconds);
    number(unknown, config.server.unknownRecordSeconds);
    number(slow, config.server.slowAnswersMs);
    config.serveClient = !parser.isSet(noClient);
    int statusEvery = 0;
    // statusEvery stays 0 unless --status-every is given, and 0 starts no timer.
    number(status, statusEvery);
    config.check(&errors);
    // This message is added only when nothing else went wrong, so ports that failed to parse show
    // their own reasons instead.
    if (config.ports.isEmpty() && errors.isEmpty())
        errors << QStringLiteral("no radio port: give one with --port (for example --port "
                                 "kiss-tcp:127.0.0.1:8001) or in the settings file");
    // Every error is printed before the exit with 2.
    if (!errors.isEmpty()) {
        for (const QString &e : errors)
            fail(e);
        return 2;
    }

    PacketEngine engine(config);
    // Every note from the engine becomes one timed console line.
    QObject::connect(&engine, &PacketEngine::note, &print);
    QString why;
    if (!engine.start(&why)) {
        fail(why);
        // Exit code 1 tells a start failure apart from the configuration errors above, which exit
        // with 2.
        return 1;
    }
    QTimer statusTimer;
    if (statusEvery > 0) {
        QObject::connect(&statusTimer, &QTimer::timeout,
                         [&engine] { printEach(engine.statusText()); });
        // The option is in seconds and the timer runs in milliseconds.
        statusTimer.start(statusEvery * 1000);
    }
    SignalCloser closer;
    // On a close request the final status is printed before the event loop stops; app.exec() then
    // returns.
    QObject::connect(&closer, &SignalCloser::closeRequested, &app, [&] {
        printEach(engine.statusText());
        print("stopping");
        QCoreApplication::quit();
    });
    return app.exec();
}
