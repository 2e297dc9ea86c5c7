// The demo cluster node: `demonode [--port 9000] [--no-login] [--rate N] [--flood N]`.
#include "demonode.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>

// Exit status 1 means the node could not listen; the address, port, --no-login, --rate and --flood
// options feed DemoNode::Options and listen below.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("A small DX cluster node for trying the client"));
    parser.addHelpOption();
    const QCommandLineOption address(QStringLiteral("address"),
                                     QStringLiteral("Address to listen on (127.0.0.1)."),
                                     QStringLiteral("address"), QStringLiteral("127.0.0.1"));
    const QCommandLineOption port(QStringLiteral("port"), QStringLiteral("TCP port (9000)."),
                                  QStringLiteral("port"), QStringLiteral("9000"));
    const QCommandLineOption noLogin(QStringLiteral("no-login"),
                                     QStringLiteral("Skip the login: prompt."));
    const QCommandLineOption rate(QStringLiteral("rate"),
                                  QStringLiteral("Spots per minute in the stream (3; 0 = none)."),
                                  QStringLiteral("spots"), QStringLiteral("3"));
    const QCommandLineOption flood(
        QStringLiteral("flood"),
        QStringLiteral("Send this many spots to each user right after login, as fast as it goes."),
        QStringLiteral("count"), QStringLiteral("0"));
    parser.addOptions({address, port, noLogin, rate, flood});
    parser.process(app);

    DemoNode::Options options;
    options.askLogin = !parser.isSet(noLogin);
    options.spotsPerMinute = parser.value(rate).toDouble();
    options.floodCount = parser.value(flood).toInt();
    DemoNode node(options);
    // An address QHostAddress cannot parse gives a null address, and listen then fails, which ends
    // the program with status 1.
    const QHostAddress host(parser.value(address));
    // toUShort gives 0 for text that is not a number from 0 to 65535, and listening on port 0
    // takes any free port.
    const quint16 p = parser.value(port).toUShort();
    if (!node.listen(host, p)) {
        std::fprintf(stderr, "demonode: cannot listen on %s:%u\n",
                     qPrintable(parser.value(address)), unsigned(p));
        return 1;
    }
    std::fprintf(stderr, "demonode: listening on %s:%u\n", qPrintable(parser.value(address)),
                 unsigned(p));
    // DemoNode does all its work from here on, in the event loop, until the process is stopped.
    return app.exec();
}
