// The Properties sheet's Radio page: its texts, its two modes (radio calls or the node's address
// and port), the packet engine's ports, the calls in capitals and cut to what is read back, the
// transport change told in the terminal, and the calls while connected.
#include "homestation.h"
#include "propertiesfixture.h"
#include "radiopage.h"
#include "terminalwindow.h"

#include <QTcpServer>
#include <QTcpSocket>

class TestRadioPage : public QObject
{
    Q_OBJECT

private slots:
    void texts()
    {
        checkPageTexts(RadioTab, {"RadioPort", "Select The RadioPort for Accessing The DXCLUSTER.",
                                  "Radio Calls", "MyCall :", "ClusterCall", "MyCountry Prefix :",
                                  "If You run a Script File To connect To a Far Cluster. Enter The "
                                  "Call of The first Station.",
                                  "TCP/IP(Winsock)", "Cluster Address", "Port"});
    }

    // Calls and prefix in capitals as typed, and never longer than what the program reads back: a
    // 20-character call keeps its first 14.
    void calls_data()
    {
        QTest::addColumn<QByteArray>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QByteArray>("section");
        QTest::addColumn<QByteArray>("key");
        QTest::addColumn<QByteArray>("stored");
        QTest::newRow("call") << QByteArray("myCall") << QString(20, u'a') << QByteArray("PACKET")
                              << QByteArray("MYCALL") << QByteArray(14, 'A');
        QTest::newRow("cluster call")
            << QByteArray("clusterCall") << "gb7djk" << QByteArray("CLUSTER")
            << QByteArray("CLUSTERCALL") << QByteArray("GB7DJK");
        QTest::newRow("prefix") << QByteArray("prefix") << "sv,sy,j4" << QByteArray("CLUSTER")
                                << QByteArray("PREFIX") << QByteArray("SV,SY,J4");
    }
    void calls()
    {
        QFETCH(QByteArray, field);
        QFETCH(QString, typed);
        QFETCH(QByteArray, section);
        QFETCH(QByteArray, key);
        QFETCH(QByteArray, stored);
        checkFieldStores(RadioTab, field.constData(), typed, section, key, stored);
    }

    // Radio mode with no packet engine: the calls shown are those start-up reads, the TCP fields
    // stay empty and greyed, and OK leaves the node's address and port as they were.
    void radioModeLeavesTheTcpKeys_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("no file") << QByteArray();
        QTest::newRow("node in the file") << QByteArray("[PACKET]\nTCPADR=dx.example.net\n"
                                                        "TCPPORT=7300\n");
    }
    void radioModeLeavesTheTcpKeys()
    {
        QFETCH(QByteArray, content);
        Station station(content.isEmpty() ? std::nullopt : std::optional(content));
        station.properties([&](PropertiesSheet &sheet) {
            QWidget *page = showTab(sheet, RadioTab);
            auto *ports = child<QComboBox>(*page, "ports");
            QCOMPARE(ports->count(), 2);
            QCOMPARE(ports->itemText(0), QStringLiteral("No Server Connection !"));
            QCOMPARE(ports->itemText(1), QStringLiteral("TCP/IP(Winsock)"));
            QCOMPARE(ports->currentIndex(), 0);
            QCOMPARE(child<QLineEdit>(*page, "myCall")->text(), QStringLiteral("XQ7VUX-12"));
            QCOMPARE(child<QLineEdit>(*page, "clusterCall")->text(), QStringLiteral("CLUSTER"));
            QCOMPARE(child<QLineEdit>(*page, "prefix")->text(), QStringLiteral("SV"));
            QVERIFY(child<QLineEdit>(*page, "myCall")->isEnabled());
            for (const char *name : {"clusterAddress", "tcpPort"}) {
                QVERIFY(child<QLineEdit>(*page, name)->text().isEmpty());
                QVERIFY(!child<QLineEdit>(*page, name)->isEnabled());
            }
            press(sheet, QDialogButtonBox::Ok);
        });
        QCOMPARE(station.settings.read(keys::TcpAdr),
                 content.isEmpty() ? QByteArray("127.0.0.1") : "dx.example.net");
        QCOMPARE(station.settings.read(keys::TcpPort), content.isEmpty() ? 9000 : 7300);
        QVERIFY(!station.settings.written.contains("TCPADR"));
        QVERIFY(!station.settings.written.contains("TCPPORT"));
        QCOMPARE(station.settings.read(keys::TcpIp), 0);
        QCOMPARE(station.settings.read(keys::MyCall), QByteArray("XQ7VUX-12"));
        QCOMPARE(station.settings.read(keys::ClusterCall), QByteArray("CLUSTER"));
    }

    // No packet engine, TCP/IP chosen: PORT 0 and TCPIP 1, the node's address and port as typed;
    // the groups follow the entry chosen, and the fields keep what was typed in them.
    void tcpChosenWithoutEngine()
    {
        Station station;
        station.properties([&](PropertiesSheet &sheet) {
            QWidget *page = showTab(sheet, RadioTab);
            auto *ports = child<QComboBox>(*page, "ports");
            auto *call = child<QLineEdit>(*page, "myCall");
            auto *address = child<QLineEdit>(*page, "clusterAddress");
            auto *port = child<QLineEdit>(*page, "tcpPort");
            type(call, QStringLiteral("g0abc-1"));
            ports->setCurrentIndex(1);
            QVERIFY(!call->isEnabled());
            QVERIFY(address->isEnabled());
            QVERIFY(port->isEnabled());
            QCOMPARE(call->text(), QStringLiteral("G0ABC-1"));
            type(address, QStringLiteral("dx.example.net"));
            type(port, QStringLiteral("7x3o0y0123"));
            QCOMPARE(port->text(), QStringLiteral("73001"));
            type(port, QStringLiteral("7300"));
            press(sheet, QDialogButtonBox::Ok);
        });
        QCOMPARE(station.settings.read(keys::Port), 0);
        QCOMPARE(station.settings.read(keys::TcpIp), 1);
        QCOMPARE(station.settings.read(keys::TcpAdr), QByteArray("dx.example.net"));
        QCOMPARE(station.settings.read(keys::TcpPort), 7300);
        QCOMPARE(station.settings.read(keys::MyCall), QByteArray("G0ABC-1"));
        QCOMPARE(station.session().radioCalls().myCall, QByteArray("G0ABC-1"));
    }

    // In TCP/IP mode the page shows the TCP/IP entry and the node, and OK keeps TCP/IP mode (a
    // radio port shown there would switch the next start to radio mode).
    void tcpModeStaysTcp()
    {
        Station station(QByteArray("[PACKET]\nTCPIP=1\nTCPADR=10.0.0.7\nTCPPORT=8000\n"));
        station.properties([&](PropertiesSheet &sheet) {
            QWidget *page = showTab(sheet, RadioTab);
            QCOMPARE(child<QComboBox>(*page, "ports")->currentText(),
                     QStringLiteral("TCP/IP(Winsock)"));
            QCOMPARE(child<QLineEdit>(*page, "clusterAddress")->text(), QStringLiteral("10.0.0.7"));
            QCOMPARE(child<QLineEdit>(*page, "tcpPort")->text(), QStringLiteral("8000"));
            QVERIFY(child<QLineEdit>(*page, "myCall")->text().isEmpty());
            QVERIFY(!child<QLineEdit>(*page, "myCall")->isEnabled());
            press(sheet, QDialogButtonBox::Ok);
        });
        QCOMPARE(station.settings.read(keys::TcpIp), 1);
        QCOMPARE(station.settings.read(keys::Port), 0);
        QVERIFY(!station.settings.written.contains("MYCALL"));
    }

    // The transport is chosen at start-up, so a change on the sheet is told in the terminal: once
    // when it is stored, not again at the next OK, and again when the operator switches back.
    void transportChangeIsTold()
    {
        Station station; // radio mode, no engine
        TextPane &pane = station.desk->terminal()->text();
        const auto chooseEntry = [&](int entry) {
            station.properties([&](PropertiesSheet &sheet) {
                child<QComboBox>(*showTab(sheet, RadioTab), "ports")->setCurrentIndex(entry);
                press(sheet, QDialogButtonBox::Ok);
            });
            pane.flush();
            return pane.toPlainText();
        };
        const QString nextStart =
            QStringLiteral("*** From the next start the program connects over TCP/IP.");
        const QString kept =
            QStringLiteral("*** The program keeps connecting through the packet engine.");
        const QString first = chooseEntry(1);
        QCOMPARE(first.count(nextStart), 1);
        QCOMPARE(chooseEntry(1), first);
        const QString back = chooseEntry(0);
        QCOMPARE(back.count(nextStart), 1);
        QCOMPARE(back.count(kept), 1);
        QVERIFY(!station.session().controller().tcpMode());
    }

    // With the packet engine's ports: the working port is selected, TCP/IP stores the index of
    // its entry, and a stored port the engine does not report leaves the transport and the port.
    void enginePorts_data()
    {
        QTest::addColumn<int>("working");
        QTest::addColumn<int>("choose");
        QTest::addColumn<QString>("selected");
        QTest::addColumn<QByteArray>("port");
        QTest::addColumn<QByteArray>("tcpIp");
        QTest::newRow("second port kept") << 1 << -1 << "UHF" << QByteArray("1") << QByteArray("0");
        QTest::newRow("first port chosen") << 1 << 0 << "UHF" << QByteArray("0") << QByteArray("0");
        QTest::newRow("TCP/IP chosen") << 0 << 2 << "VHF" << QByteArray("2") << QByteArray("1");
        QTest::newRow("unknown port") << 5 << -1 << "" << QByteArray("5") << QByteArray("0");
    }
    void enginePorts()
    {
        QFETCH(int, working);
        QFETCH(int, choose);
        QFETCH(QString, selected);
        QFETCH(QByteArray, port);
        QFETCH(QByteArray, tcpIp);
        QTemporaryDir dir;
        IniFile settings(dir.filePath(QStringLiteral("DORIVIDE.INI")));
        settings.write(keys::Port, QByteArray::number(working));
        settings.write(keys::TcpIp, "0");
        RecordingNotifier notifier;
        PropertiesSheet sheet;
        auto *page =
            new RadioPage(settings, {{"VHF", "UHF"}, working, [] { return true; }}, notifier);
        sheet.addPage(page);
        sheet.show();
        auto *ports = child<QComboBox>(*page, "ports");
        QCOMPARE(ports->count(), 3);
        QCOMPARE(ports->itemText(2), QStringLiteral("TCP/IP(Winsock)"));
        QCOMPARE(ports->currentText(), selected);
        if (choose >= 0)
            ports->setCurrentIndex(choose);
        press(sheet, QDialogButtonBox::Ok);
        QCOMPARE(settings.readString("PACKET", "PORT", "", 15), port);
        QCOMPARE(settings.readString("PACKET", "TCPIP", "", 15), tcpIp);
        QVERIFY(notifier.messages.isEmpty());
    }

    // Connected: the Radio page's OK says the new calls wait, stores them, and the working calls
    // and the terminal's own call stay until an OK given while idle; the station's locator is taken
    // over all the same.
    void callsWhileConnected()
    {
        QTcpServer node;
        QVERIFY(node.listen(QHostAddress::LocalHost, 0));
        Station station("[PACKET]\nTCPIP=1\nTCPADR=127.0.0.1\nTCPPORT=" +
                        QByteArray::number(node.serverPort()) + "\n");
        station.clock.t += 31;
        station.session().tick();
        station.session().tick();
        QVERIFY(!station.session().connectionIdle());
        QVERIFY(node.waitForNewConnection(10000));
        QTcpSocket *peer = node.nextPendingConnection();

        station.properties([&](PropertiesSheet &sheet) {
            QWidget *page = showTab(sheet, RadioTab);
            auto *ports = child<QComboBox>(*page, "ports");
            ports->setCurrentIndex(0); // the radio calls are edited in the radio group
            type(child<QLineEdit>(*page, "myCall"), QStringLiteral("G0ABC"));
            ports->setCurrentIndex(1);
            type(child<QLineEdit>(*showTab(sheet, StationTab), "locator"), QStringLiteral("JO01"));
            press(sheet, QDialogButtonBox::Ok);
        });
        QStringList boxes;
        for (QMessageBox *box : station.desk->findChildren<QMessageBox *>()) {
            boxes << box->text();
            box->close();
        }
        QCOMPARE(boxes,
                 QStringList{
                     "The Changes Of Calls Will Not Take Place\nWhile You are Connected with BBS"});
        QCOMPARE(station.settings.read(keys::MyCall), QByteArray("G0ABC"));
        QCOMPARE(station.settings.read(keys::TcpIp), 1);
        QCOMPARE(station.session().radioCalls().myCall, QByteArray("XQ7VUX-12"));
        // The station has nothing to do with the connection: its locator is in use at once.
        QVERIFY(station.session().homeStation().home());

        // The node hangs up; the next OK, given while idle, loads the stored call.
        peer->close();
        QTRY_VERIFY_WITH_TIMEOUT(station.session().connectionIdle(), 10000);
        station.properties([](PropertiesSheet &sheet) { press(sheet, QDialogButtonBox::Ok); });
        QCOMPARE(station.session().radioCalls().myCall, QByteArray("G0ABC"));
    }
};

QTEST_MAIN(TestRadioPage)
#include "tst_radiopage.moc"
