// The first start as a new operator meets it, from a folder with no settings file: the welcome
// dialog over the program's window before anything connects; OK writes the file and the program
// goes on with it (here: to the demo node, whose login the own call answers with no script);
// Cancel goes on with the defaults and writes nothing; every field is checked, naming the one to
// mend; a file that says how to connect (the demo's, an operator's) never sees the dialog.
#include "application.h"
#include "demonode.h"
#include "desk.h"
#include "fakes.h"
#include "homestation.h"
#include "inifile.h"
#include "mainframe.h"
#include "modal.h"
#include "packetenginelink.h"
#include "publicnodes.h"
#include "runtimedir.h"
#include "session.h"
#include "settingspath.h"
#include "spin.h"
#include "terminalwindow.h"
#include "textpane.h"
#include "welcomedialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

constexpr int Generous = 10000; // ms; only waits for socket events, never measures them

// Types into a field as the operator does, key by key through its validator.
void type(QLineEdit &field, const QString &text)
{
    field.selectAll();
    QTest::keyClick(&field, Qt::Key_Delete);
    QTest::keyClicks(&field, text);
}

void pressOk(WelcomeDialog &dialog)
{
    dialog.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
}

} // namespace

class TestWelcome : public QObject
{
    Q_OBJECT

    QTemporaryDir dir_;
    PrivateRuntimeDir runtime_; // no packet engine is ever found

    QString file() const { return dir_.filePath(QStringLiteral("DORIVIDE.INI")); }
    QByteArray fileText() const
    {
        QFile f(file());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static WelcomeDialog *welcomeOf(Application &program)
    {
        return program.frame()->findChild<WelcomeDialog *>();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(QDir::setCurrent(dir_.path()));
        buildSettingsPath();
    }
    void init() { QFile::remove(file()); }

    // OK: the file holds what was given, and the program, without a restart, connects to the node
    // it names and logs in with the call.
    void okConnectsAndLogsIn()
    {
        DemoNode::Options options;
        options.spotsPerMinute = 0;
        DemoNode node(options);
        QVERIFY(node.listen(QHostAddress::LocalHost, 0));
        FakeClock clock;
        Application program(&clock);
        program.start();
        WelcomeDialog *welcome = welcomeOf(program);
        QVERIFY(welcome);
        QVERIFY(welcome->isVisible());
        QVERIFY(welcome->isModal());
        Session &session = program.frame()->desk().session();
        QVERIFY(!session.ticking()); // nothing connects before the operator answered
        QVERIFY(!QFile::exists(file()));

        type(welcome->call(), QStringLiteral("n0call"));
        type(welcome->locator(), QStringLiteral("jo01"));
        type(welcome->ownHost(), QStringLiteral("127.0.0.1"));
        type(welcome->ownPort(), QString::number(node.serverPort()));
        QVERIFY(welcome->ownNode().isChecked()); // typing there chose it
        pressOk(*welcome);
        QTRY_VERIFY(!welcomeOf(program));

        const QByteArray text = fileText();
        for (const QByteArray &line : {QByteArray("TCPIP=1"), QByteArray("TCPADR=127.0.0.1"),
                                       "TCPPORT=" + QByteArray::number(node.serverPort()),
                                       QByteArray("MYCALL=N0CALL"), QByteArray("LOCATOR=JO01")})
            QVERIFY2(text.contains(line), text.constData());
        QVERIFY(!text.contains("SCRIPTCONNECT"));
        QVERIFY(session.ticking());
        ConnectionController &ctl = session.controller();
        QVERIFY(ctl.tcpMode());
        QVERIFY(session.homeStation().home()); // the locator is in use at once

        // The first attempt comes within seconds, not after 30.
        clock.t += 6;
        session.tick();
        session.tick();
        QTRY_COMPARE_WITH_TIMEOUT(ctl.connSubState(), int(conn::ConnectScript), Generous);
        TextPane &pane = program.frame()->desk().terminal()->text();
        QTRY_VERIFY_WITH_TIMEOUT((pane.flush(), pane.toPlainText().endsWith("login: ")), Generous);
        session.tick();
        QTRY_VERIFY_WITH_TIMEOUT(
            (pane.flush(), pane.toPlainText().contains("Hello N0CALL, this is DEMO-1")), Generous);
        QVERIFY(pane.toPlainText().contains(QStringLiteral(":>N0CALL")));
        QVERIFY(ctl.isConnected());
    }

    // Cancel: the program goes on with the defaults (radio mode; no packet engine here, so its
    // boxes), and writes nothing of the dialog's.
    void cancelGoesOnWithTheDefaults()
    {
        Application program;
        program.start();
        WelcomeDialog *welcome = welcomeOf(program);
        QVERIFY(welcome);
        welcome->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Cancel)->click();
        QTRY_VERIFY(!welcomeOf(program));
        Session &session = program.frame()->desk().session();
        QVERIFY(session.ticking());
        QVERIFY(!session.controller().tcpMode());
        QVERIFY(spinUntil([&] { return session.engineLink()->setUpFinished(); }));
        closeMessageBoxes(*program.frame());
        QVERIFY(!fileText().contains("TCPIP"));
        QVERIFY(!fileText().contains("MYCALL"));
    }

    // A public node from the shipped list: the first one is chosen unless the operator picks
    // another or types host:port.
    void publicNodes_data()
    {
        QTest::addColumn<int>("entry"); // -1: typed
        QTest::addColumn<QString>("typed");
        QTest::newRow("first, as offered") << 0 << QString();
        QTest::newRow("another one") << 2 << QString();
        QTest::newRow("typed") << -1 << QStringLiteral("dx.example.org:7300");
        QTest::newRow("typed with a blank") << -1 << QStringLiteral("dx.example.org 8000");
    }
    void publicNodes()
    {
        QFETCH(int, entry);
        QFETCH(QString, typed);
        const QList<PublicNode> shipped = publicnodes::shipped();
        QVERIFY(shipped.size() >= 3);
        IniFile settings(file());
        WelcomeDialog dialog(settings);
        dialog.show();
        QVERIFY(dialog.publicNode().isChecked());
        QCOMPARE(dialog.nodeList().count(), shipped.size());
        QCOMPARE(dialog.nodeList().currentIndex(), 0);
        type(dialog.call(), QStringLiteral("g0abc-2"));
        QByteArray host;
        int port = 0;
        if (entry >= 0) {
            dialog.nodeList().setCurrentIndex(entry);
            host = shipped.at(entry).host;
            port = shipped.at(entry).port;
            QCOMPARE(dialog.findChild<QLabel *>(QStringLiteral("nodeAbout"))->text(),
                     QString::fromLatin1(shipped.at(entry).about));
        } else {
            type(*dialog.nodeList().lineEdit(), typed);
            host = "dx.example.org";
            port = typed.endsWith(QStringLiteral("8000")) ? 8000 : 7300;
        }
        pressOk(dialog);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(settings.read(keys::TcpIp), 1);
        QCOMPARE(settings.read(keys::TcpAdr), host);
        QCOMPARE(settings.read(keys::TcpPort), port);
        QCOMPARE(settings.read(keys::MyCall), QByteArray("G0ABC-2"));
        QVERIFY(!settings.holds("STATION", "LOCATOR"));
    }

    void radioThroughTheEngine()
    {
        IniFile settings(file());
        WelcomeDialog dialog(settings);
        dialog.show();
        type(dialog.call(), QStringLiteral("g0abc"));
        dialog.radio().click();
        pressOk(dialog);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(settings.read(keys::TcpIp), 0);
        QVERIFY(settings.holds("PACKET", "TCPIP"));
        QCOMPARE(settings.read(keys::MyCall), QByteArray("G0ABC"));
        QVERIFY(!settings.holds("PACKET", "TCPADR"));
    }

    // Every field that cannot work is refused with a message naming it; the dialog stays open and
    // nothing is written.
    void refusals_data()
    {
        QTest::addColumn<QString>("call");
        QTest::addColumn<QString>("locator");
        QTest::addColumn<QString>("way"); // public, own
        QTest::addColumn<QString>("node");
        QTest::addColumn<QString>("port");
        QTest::addColumn<QString>("message");
        QTest::newRow("no call") << ""
                                 << ""
                                 << "public"
                                 << ""
                                 << ""
                                 << "Your Call: \"\" is no call.";
        QTest::newRow("call without digit") << "gabc"
                                            << ""
                                            << "public"
                                            << ""
                                            << ""
                                            << "Your Call: \"GABC\" is no call.";
        QTest::newRow("bad locator") << "g0abc"
                                     << "jo0"
                                     << "public"
                                     << ""
                                     << ""
                                     << "Locator: \"jo0\" is no Maidenhead locator.";
        QTest::newRow("public node without port")
            << "g0abc"
            << ""
            << "public"
            << "dx.example.org"
            << ""
            << "Public node: \"dx.example.org\" names no node.";
        QTest::newRow("public node, port 0") << "g0abc"
                                             << ""
                                             << "public"
                                             << "dx.example.org:0"
                                             << ""
                                             << "Public node: \"dx.example.org:0\" names no node.";
        QTest::newRow("own, no host") << "g0abc"
                                      << ""
                                      << "own"
                                      << ""
                                      << "7300"
                                      << "Own node: the host is empty.";
        QTest::newRow("own, port 0") << "g0abc"
                                     << ""
                                     << "own"
                                     << "127.0.0.1"
                                     << "0"
                                     << "Own node: \"0\" is no TCP port.";
        QTest::newRow("own, port too high") << "g0abc"
                                            << ""
                                            << "own"
                                            << "127.0.0.1"
                                            << "65536"
                                            << "Own node: \"65536\" is no TCP port.";
        QTest::newRow("own, no port") << "g0abc"
                                      << ""
                                      << "own"
                                      << "127.0.0.1"
                                      << ""
                                      << "Own node: \"\" is no TCP port.";
    }
    void refusals()
    {
        QFETCH(QString, call);
        QFETCH(QString, locator);
        QFETCH(QString, way);
        QFETCH(QString, node);
        QFETCH(QString, port);
        QFETCH(QString, message);
        IniFile settings(file());
        WelcomeDialog dialog(settings);
        dialog.show();
        type(dialog.call(), call);
        type(dialog.locator(), locator);
        if (way == QLatin1String("own")) {
            dialog.ownNode().click();
            type(dialog.ownHost(), node);
            type(dialog.ownPort(), port);
        } else if (!node.isEmpty()) {
            type(*dialog.nodeList().lineEdit(), node);
        }
        QString shown;
        whenShown<QMessageBox>([&](QMessageBox &box) {
            shown = box.text();
            box.accept();
        });
        pressOk(dialog);
        QTRY_VERIFY(!shown.isEmpty());
        QVERIFY2(shown.startsWith(message), qPrintable(shown));
        QVERIFY(dialog.isVisible());
        QVERIFY(!QFile::exists(file()));
    }

    // A file that says how to connect never sees the dialog: the program starts as it always did.
    void fileWithTransportStartsAtOnce_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("demo's") << QByteArray("[PACKET]\nTCPIP=1\nTCPADR=127.0.0.1\n");
        QTest::newRow("radio mode") << QByteArray("[PACKET]\nTCPIP=0\n");
        QTest::newRow("empty value") << QByteArray("[PACKET]\nTCPIP=\n");
    }
    void fileWithTransportStartsAtOnce()
    {
        QFETCH(QByteArray, content);
        {
            QFile f(file());
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(content);
        }
        Application program;
        program.start();
        QVERIFY(!welcomeOf(program));
        Session &session = program.frame()->desk().session();
        QVERIFY(session.ticking());
        QVERIFY(spinUntil([&] { return session.engineLink()->setUpFinished(); }));
        closeMessageBoxes(*program.frame());
    }

    // A file that does not say how to connect (kept from an older start, or written by hand) asks
    // too; OK adds the answers and keeps every other line of the file where it was.
    void fileWithoutTransportAsks()
    {
        const QByteArray before = "; my own notes\r\n"
                                  "[PACKET]\r\n"
                                  "BEACONEVERY=600\r\n"
                                  "[OPTIONS]\r\n"
                                  "; ding\r\n"
                                  "SOUND=0\r\n";
        {
            QFile f(file());
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(before);
        }
        Application program;
        program.start();
        WelcomeDialog *welcome = welcomeOf(program);
        QVERIFY(welcome);
        Session &session = program.frame()->desk().session();
        QVERIFY(!session.ticking());
        type(welcome->call(), QStringLiteral("g0abc"));
        type(welcome->ownHost(), QStringLiteral("dx.example.org"));
        type(welcome->ownPort(), QStringLiteral("7300"));
        pressOk(*welcome);
        QTRY_VERIFY(!welcomeOf(program));
        QVERIFY(session.ticking());
        QVERIFY(session.controller().tcpMode());
        const QByteArray after = fileText();
        QVERIFY2(after.startsWith("; my own notes\r\n[PACKET]\r\n"), after.constData());
        QVERIFY2(after.contains("BEACONEVERY=600\r\n"), after.constData());
        QVERIFY2(after.contains("[OPTIONS]\r\n; ding\r\nSOUND=0\r\n"), after.constData());
        for (const QByteArray &line : {QByteArray("TCPIP=1"), QByteArray("TCPADR=dx.example.org"),
                                       QByteArray("TCPPORT=7300"), QByteArray("MYCALL=G0ABC")})
            QVERIFY2(after.contains(line), after.constData());
        // The answers went into their section, not after the operator's last one.
        QVERIFY2(after.indexOf("TCPIP=1") < after.indexOf("[OPTIONS]"), after.constData());
    }

    // The shipped list as the dialog reads it: a broken line is left out, not offered.
    void nodeListLines()
    {
        const QList<PublicNode> nodes =
            publicnodes::parse("# comment\n"
                               "\n"
                               "good.example.org 7300 G0AAA, DX Spider\n"
                               "noport.example.org\n"
                               "badport.example.org 70000 x\n"
                               "  tabs.example.org\t23 \t words  \r\n");
        QCOMPARE(nodes, (QList<PublicNode>{{"good.example.org", 7300, "G0AAA, DX Spider"},
                                           {"tabs.example.org", 23, "words"}}));
        for (const PublicNode &node : publicnodes::shipped()) {
            QVERIFY(!node.host.isEmpty());
            QVERIFY(!node.about.isEmpty());
        }
    }
};

QTEST_MAIN(TestWelcome)
#include "tst_welcome.moc"
