// The terminal fed by the real TCP link from a node on loopback, as an operator sees it: a line
// longer than one read, OEM text and a read that ends in the middle of what could be a UTF-8
// character, the disconnection notice on a line of its own, and the code page decided afresh for
// the next connection.
#include "loopbacknode.h"
#include "rig.h"
#include "tcplink.h"
#include "textpane.h"

#include <QTest>

namespace {

constexpr int Generous = 10000; // ms; only waits for socket events, never measures them

// A controller that reaches the node through a real TcpLink, which writes into a real text pane.
struct PaneRig : Rig {
    LoopbackNode node;
    TextPane pane{500, {Qt::blue, Qt::black, Qt::red}, QStringLiteral("XQ7VUX")};
    RecordingNotifier notifier;
    TcpLink tcp{{&ctl, &pane, &notifier, &settings}};

    PaneRig() : Rig(true)
    {
        settings.write(keys::TcpAdr, "127.0.0.1");
        settings.write(keys::TcpPort, QByteArray::number(node.server.serverPort()));
        ctl.setLink(&tcp);
    }
};

} // namespace

class TestTerminalLink : public QObject
{
    Q_OBJECT

private slots:
    void longLineIsOneLine()
    {
        PaneRig rig;
        rig.bringUpTo(conn::Connecting);
        QTRY_VERIFY_WITH_TIMEOUT(rig.node.peer(), Generous);
        QByteArray line;
        for (int i = 0; i < 600; ++i)
            line += char('A' + i % 26);
        rig.node.peer()->write(line + "\r\n");
        QTRY_COMPARE_WITH_TIMEOUT(rig.pane.toPlainText(), QString::fromLatin1(line) + u'\n',
                                  Generous);
    }

    void codePageIsDecidedPerConnection()
    {
        PaneRig rig;
        rig.bringUpTo(conn::Connecting);
        QTRY_VERIFY_WITH_TIMEOUT(rig.node.peer(), Generous);
        rig.node.peer()->write("\xda\xc4\xc4\xbf\r\n");
        QTRY_COMPARE_WITH_TIMEOUT(rig.pane.toPlainText(), QString::fromUtf8("┌──┐\n"), Generous);
        rig.node.peer()->write("\xc4\xbf\r\n");
        QTRY_COMPARE_WITH_TIMEOUT(rig.pane.toPlainText(), QString::fromUtf8("┌──┐\n─┐\n"),
                                  Generous);
        // The node's last text ends in a byte that could begin a UTF-8 character: it is shown at
        // once, not when the next block comes.
        rig.node.peer()->write("table \xc4");
        QTRY_COMPARE_WITH_TIMEOUT(rig.pane.toPlainText(), QString::fromUtf8("┌──┐\n─┐\ntable ─"),
                                  Generous);
        rig.node.peer()->disconnectFromHost();
        const QString first =
            QString::fromUtf8("┌──┐\n─┐\ntable ─\n*** Disconnected TCPIP Socket\n");
        QTRY_COMPARE_WITH_TIMEOUT(rig.pane.toPlainText(), first, Generous);

        // The next connection starts in UTF-8 again.
        rig.tickAt(37 + 121);
        rig.tickAt(37 + 124);
        QTRY_COMPARE_WITH_TIMEOUT(rig.node.peers.size(), 2, Generous);
        QTRY_COMPARE_WITH_TIMEOUT(rig.ctl.connSubState(), int(conn::ConnectScript), Generous);
        rig.node.peer()->write("caf\xc3\xa9 \xce\xb1\r\n");
        QTRY_COMPARE_WITH_TIMEOUT(rig.pane.toPlainText(), first + QString::fromUtf8("café α\n"),
                                  Generous);
    }
};

QTEST_MAIN(TestTerminalLink)
#include "tst_terminallink.moc"
