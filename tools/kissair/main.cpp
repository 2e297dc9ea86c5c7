// kissair, a simulated radio channel: `kissair [--port 8001] [--baud 1200] [--loss 10]
// [--collisions]`; --help lists every option. Engines connect to it as to a soundcard modem's
// KISS-over-TCP port; what one sends the others receive after its air time. Prints the channel's
// traffic, one line per frame.
#include "kissairserver.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTime>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "A simulated radio channel: KISS-over-TCP clients share it; a frame one sends reaches "
        "the others after its air time at the channel's bit rate (plus the sender's TXDELAY)."));
    parser.addHelpOption();
    // Builds an option that takes a value, with its value name and default shown in --help;
    // collisions and quiet are plain flags.
    const auto option = [](const char *name, const char *help, const char *value,
                           const char *byDefault) {
        return QCommandLineOption(QString::fromLatin1(name), QString::fromLatin1(help),
                                  QString::fromLatin1(value), QString::fromLatin1(byDefault));
    };
    const QCommandLineOption port = option("port", "TCP port to listen on (8001).", "port", "8001");
    const QCommandLineOption baud = option("baud", "Channel bit rate (1200).", "bd", "1200");
    const QCommandLineOption loss =
        option("loss", "Share of frames each receiver loses, in percent (0).", "percent", "0");
    const QCommandLineOption collisions(
        QStringLiteral("collisions"),
        QStringLiteral("Transmitters do not listen first: frames that overlap are destroyed."));
    const QCommandLineOption seed = option("seed", "Seed of the random losses (1).", "n", "1");
    const QCommandLineOption quiet(QStringLiteral("quiet"),
                                   QStringLiteral("Print only clients coming and going."));
    parser.addOptions({port, baud, loss, collisions, seed, quiet});
    parser.process(app);

    // ok is reused for each parse, while all collects every check so that one message covers any
    // bad option.
    bool ok = true, all = true;
    const uint portNumber = parser.value(port).toUInt(&ok);
    // The upper bound keeps the later quint16 cast lossless.
    all &= ok && portNumber > 0 && portNumber < 65536;
    AirChannel::Options options;
    options.baud = parser.value(baud).toInt(&ok);
    all &= ok && options.baud >= 50 && options.baud <= 10'000'000;
    const double percent = parser.value(loss).toDouble(&ok);
    all &= ok && percent >= 0 && percent <= 100;
    // Turns the percentage into the share that AirChannel compares with a uniform random draw, so
    // 10 becomes 0.1.
    options.lossShare = percent / 100;
    options.collisions = parser.isSet(collisions);
    options.seed = parser.value(seed).toUInt(&ok);
    all &= ok;
    if (!all) {
        std::fprintf(stderr, "kissair: --port 1-65535, --baud 50-10000000, --loss 0-100, --seed "
                             "a number; see kissair --help\n");
        // Exit code 2 marks bad arguments and 1 a failed listen.
        return 2;
    }

    KissAirServer air(options);
    const bool verbose = !parser.isSet(quiet);
    QObject::connect(&air, &KissAirServer::note, [verbose](const QByteArray &line) {
        // Quiet: clients coming ("... on the air") and going ("... left"), not their frames.
        if (!verbose && !line.endsWith(" on the air") && !line.contains(" left"))
            return;
        // Each line carries a millisecond wall-clock stamp, which makes air times and delays
        // visible across lines.
        std::printf("%s %s\n",
                    qPrintable(QTime::currentTime().toString(QStringLiteral("HH:mm:ss.zzz"))),
                    line.constData());
        // The flush makes lines appear at once when output goes to a pipe or a file.
        std::fflush(stdout);
    });
    // Only loopback is bound, so only programs on this machine can join the channel.
    if (!air.listen(QHostAddress::LocalHost, quint16(portNumber))) {
        std::fprintf(stderr, "kissair: cannot listen on port %u: %s\n", portNumber,
                     qPrintable(air.errorString()));
        return 1;
    }
    std::printf("kissair: channel at %d bd on 127.0.0.1:%u, %.1f%% lost%s\n", options.baud,
                portNumber, percent, options.collisions ? ", collisions" : "");
    std::fflush(stdout);
    // From here on, the server runs entirely in the event loop, driven by socket signals and its
    // wake timer.
    return app.exec();
}
