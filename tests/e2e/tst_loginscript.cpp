// A connect script against a node on loopback over the real TCP link: the node asks "login: " the
// moment the connection is up, then sets a password challenge, then shows its prompt. The
// controller runs on the fake clock; only socket events are waited for.
#include "rig.h"
#include "scriptinterpreter.h"
#include "tcplink.h"
#include "texts.h"

#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

namespace {

constexpr int Generous = 10000; // ms; only waits for socket events, never measures them

// A node with a login: the call, then a challenge for five characters of "secret99".
struct LoginNode {
    QTcpServer server;
    QTcpSocket *peer = nullptr;
    QByteArray received;                   // since the node's last question
    QByteArray all;                        // everything the client wrote
    QByteArray expectedAnswer = "cseer\r"; // positions 3 1 5 2 4 of "secret99"
    int step = 0;

    LoginNode()
    {
        QObject::connect(&server, &QTcpServer::newConnection, [this] {
            peer = server.nextPendingConnection();
            QObject::connect(peer, &QTcpSocket::readyRead, [this] { onData(); });
            peer->write("login: ");
        });
        server.listen(QHostAddress::LocalHost);
    }
    void onData()
    {
        const QByteArray data = peer->readAll();
        received += data;
        all += data;
        if (step == 0 && received.contains('\n')) {
            step = 1;
            received.clear();
            peer->write("Password: 3 1 5 2 4\r\n");
        } else if (step == 1 && received.contains('\r')) {
            step = 2;
            peer->write(received.startsWith(expectedAnswer) ? "Welcome\r\nnode> "
                                                            : "Wrong password\r\n");
        }
    }
};

} // namespace

class TestLoginScript : public QObject
{
    Q_OBJECT

private slots:
    void logsInAndGoesOnline_data()
    {
        QTest::addColumn<QByteArray>("password");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<int>("subState");
        QTest::addColumn<QByteArray>("status");
        QTest::newRow("right password") << QByteArray("secret99") << QByteArray("cseer\r")
                                        << int(conn::Online) << QByteArray(texts::Connected);
        QTest::newRow("wrong password") << QByteArray("guess") << QByteArray("egsus\r")
                                        << int(conn::InScript) << QByteArray(texts::RunScriptStart);
    }
    void logsInAndGoesOnline()
    {
        QFETCH(QByteArray, password);
        QFETCH(QByteArray, answer);
        QFETCH(int, subState);
        QFETCH(QByteArray, status);
        LoginNode node;
        Rig rig(true);
        RecordingTerminal terminal;
        RecordingNotifier notifier;
        TcpLink tcp{{&rig.ctl, &terminal, &notifier, &rig.settings}};
        ScriptInterpreter interpreter(rig.ctl, &terminal);
        rig.ctl.setLink(&tcp);
        rig.ctl.setScriptPort(&interpreter);
        rig.settings.write(keys::TcpAdr, "127.0.0.1");
        rig.settings.write(keys::TcpPort, QByteArray::number(node.server.serverPort()));
        const QString script = rig.path("login.scr");
        QFile f(script);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("WAITFOR login:\nSEND N0CALL\nPASSWORD " + password + "\nWAITPROMPT\n");
        f.close();
        rig.settings.write(keys::ScriptConnect, QFile::encodeName(script));

        rig.bringUpTo(conn::Connecting);
        // The node's "login: " arrives before the tick that starts the script.
        QTRY_COMPARE_WITH_TIMEOUT(terminal.all(), QByteArray("login: "), Generous);
        QCOMPARE(rig.ctl.connSubState(), int(conn::ConnectScript));
        rig.tickAt(37);
        QTRY_COMPARE_WITH_TIMEOUT(node.step, 2, Generous);
        QTRY_VERIFY_WITH_TIMEOUT(
            terminal.all().endsWith(password == "secret99" ? "node> " : "password\r\n"), Generous);
        QCOMPARE(rig.ctl.connSubState(), subState);
        QCOMPARE(rig.ctl.statusText(), status);
        QCOMPARE(node.all, "N0CALL\n" + answer);
    }
};

QTEST_GUILESS_MAIN(TestLoginScript)
#include "tst_loginscript.moc"
