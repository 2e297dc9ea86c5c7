// The Properties sheet's Radio page: its texts, its two modes (radio calls or the node's address
// and port, with the own call in both), the packet engine's ports, the calls in capitals and cut to
// what is read back, the fields checked on OK, the list of further nodes, the transport change
// taken at the next attempt, and the calls while connected.
#include "clusternodes.h"
#include "homestation.h"
#include "propertiesfixture.h"
#include "radiopage.h"
#include "terminalwindow.h"

#include "spin.h"

#include <QSpinBox>
#include <QTableWidget>
#include <QTcpServer>
#include <QTcpSocket>

class TestRadioPage : public QObject
{
    Q_OBJECT

private slots:
    void texts()
    {
        checkPageTexts(RadioTab,
                       {"RadioPort", "Select The RadioPort for Accessing The DXCLUSTER.",
                        "Radio Calls", "MyCall :", "ClusterCall", "MyCountry Prefix :",
                        "If You run a Script File To connect To a Far Cluster. Enter The "
                        "Call of The first Station.",
                        "TCP/IP(Winsock)", "Cluster Address", "Port", "Start-up Commands",
                        "Further nodes, tried in turn when a node keeps failing. Start-up "
                        "commands are sent after the login, separated by ;",
                        "Add Node", "Remove Node", "Failures Before Next Node"});
    }

    // Calls and prefix in capitals as typed, and never longer than what the program reads back: a
    // 17-character call keeps its first 14.
    void calls_data()
    {
        QTest::addColumn<QByteArray>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QByteArray>("section");
        QTest::addColumn<QByteArray>("key");
        QTest::addColumn<QByteArray>("stored");
        QTest::newRow("call") << QByteArray("myCall") << "ea8/dl1abc/qrp-12" << QByteArray("PACKET")
                              << QByteArray("MYCALL") << QByteArray("EA8/DL1ABC/QRP");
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
            QVERIFY(call->isEnabled()); // the own call is the login over TCP/IP
            QVERIFY(!child<QLineEdit>(*page, "clusterCall")->isEnabled());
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
    // radio port shown there would switch the next attempt to radio mode). The own call can be
    // edited, and a file without one shows none (the placeholder is nobody's login).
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
            QVERIFY(child<QLineEdit>(*page, "myCall")->isEnabled());
            QVERIFY(!child<QLineEdit>(*page, "clusterCall")->isEnabled());
            press(sheet, QDialogButtonBox::Ok);
        });
        QCOMPARE(station.settings.read(keys::TcpIp), 1);
        QCOMPARE(station.settings.read(keys::Port), 0);
        QVERIFY(!station.settings.written.contains("MYCALL"));

        station.settings.write(keys::MyCall, "G0ABC");
        station.properties([&](PropertiesSheet &sheet) {
            QWidget *page = showTab(sheet, RadioTab);
            QLineEdit *call = child<QLineEdit>(*page, "myCall");
            QCOMPARE(call->text(), QStringLiteral("G0ABC"));
            type(call, QStringLiteral("g0xyz-3"));
            press(sheet, QDialogButtonBox::Ok);
        });
        QCOMPARE(station.settings.read(keys::MyCall), QByteArray("G0XYZ-3"));
        QCOMPARE(station.session().radioCalls().myCall, QByteArray("G0XYZ-3"));
    }

    // A change of transport counts from the next attempt, without a restart: stopped in radio mode
    // for want of a packet engine, the program connects over TCP/IP once TCP/IP is chosen; while a
    // connection is up it stays, and the change waits for the next attempt. Each is told once.
    void transportChangeAtTheNextAttempt()
    {
        QTcpServer node;
        QVERIFY(node.listen(QHostAddress::LocalHost, 0));
        Station station; // radio mode, no engine: stopped
        Session &session = station.session();
        ConnectionController &ctl = session.controller();
        QVERIFY(!ctl.linkUsable());
        TextPane &pane = station.desk->terminal()->text();
        const auto shown = [&] {
            pane.flush();
            return pane.toPlainText();
        };
        const auto choose = [&](int entry, bool withNode = false) {
            station.properties([&](PropertiesSheet &sheet) {
                QWidget *page = showTab(sheet, RadioTab);
                child<QComboBox>(*page, "ports")->setCurrentIndex(entry);
                if (withNode) {
                    type(child<QLineEdit>(*page, "clusterAddress"), QStringLiteral("127.0.0.1"));
                    type(child<QLineEdit>(*page, "tcpPort"), QString::number(node.serverPort()));
                }
                press(sheet, QDialogButtonBox::Ok);
            });
        };
        const QString overTcp = QStringLiteral(
            "*** From the next connection attempt the program connects over TCP/IP.");
        choose(1, true);
        QCOMPARE(shown().count(overTcp), 1);
        QVERIFY(ctl.tcpMode());
        QVERIFY(ctl.linkUsable());
        choose(1); // stored again: nothing new to tell
        QCOMPARE(shown().count(overTcp), 1);
        station.clock.t += 31;
        session.tick();
        session.tick();
        QVERIFY(node.waitForNewConnection(10000));
        QTcpSocket *peer = node.nextPendingConnection();
        QVERIFY(!session.connectionIdle());

        // Connected: radio chosen waits, TCP/IP chosen again keeps the connection as it is.
        choose(0);
        closeMessageBoxes(*station.desk); // "The Changes Of Calls ..."
        QVERIFY(shown().contains(QStringLiteral("*** From the next connection attempt the program "
                                                "connects through the packet engine; the present "
                                                "connection stays.")));
        QVERIFY(ctl.tcpMode());
        choose(1, true); // the file says radio now: the node's fields are empty again
        closeMessageBoxes(*station.desk);
        QCOMPARE(shown().count(QStringLiteral("*** The program keeps connecting over TCP/IP.")), 1);
        choose(0);
        closeMessageBoxes(*station.desk);
        QVERIFY(ctl.tcpMode());
        peer->close();
        QTRY_VERIFY_WITH_TIMEOUT(session.connectionIdle(), 10000);
        QVERIFY(ctl.tcpMode()); // until the next attempt is due
        station.clock.t = ctl.connDue() + 1;
        session.tick();
        QVERIFY(!ctl.tcpMode());
        QVERIFY(spinUntil([&] { return session.engineLink()->setUpFinished(); }));
        closeMessageBoxes(*station.desk); // no engine: its boxes, and radio mode stops again
        QVERIFY(!ctl.linkUsable());
    }

    // The fields are checked when OK is pressed, on the page the operator sees: a call that is no
    // call, an empty address, a port outside 1 to 65535, a further node without host or with a bad
    // port. The message names the field, the sheet stays open, and nothing at all is written.
    void fieldChecks_data()
    {
        QTest::addColumn<bool>("tcp");
        QTest::addColumn<QString>("call");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("port");
        QTest::addColumn<QStringList>("node"); // a further node's row: host, port
        QTest::addColumn<QString>("message");  // empty: accepted
        const QStringList none;
        QTest::newRow("radio, good call") << false << "g0abc"
                                          << ""
                                          << "" << none << "";
        QTest::newRow("radio, call without digit") << false << "abc"
                                                   << ""
                                                   << "" << none << "MyCall: \"ABC\" is no call.";
        QTest::newRow("tcp, call with a blank")
            << true << "g0 abc"
            << "dx.example.net"
            << "7300" << none << "MyCall: \"G0 ABC\" is no call.";
        QTest::newRow("tcp, empty call leaves it") << true << ""
                                                   << "dx.example.net"
                                                   << "7300" << none << "";
        QTest::newRow("tcp, empty address") << true << "g0abc"
                                            << ""
                                            << "7300" << none << "Cluster Address is empty.";
        QTest::newRow("tcp, port 0") << true << "g0abc"
                                     << "dx.example.net"
                                     << "0" << none << "Port: \"0\" is no TCP port.";
        QTest::newRow("tcp, port 65536") << true << "g0abc"
                                         << "dx.example.net"
                                         << "65536" << none << "Port: \"65536\" is no TCP port.";
        QTest::newRow("tcp, no port") << true << "g0abc"
                                      << "dx.example.net"
                                      << "" << none << "Port: \"\" is no TCP port.";
        QTest::newRow("tcp, port 65535") << true << "g0abc"
                                         << "dx.example.net"
                                         << "65535" << none << "";
        QTest::newRow("node without host")
            << true << "g0abc"
            << "dx.example.net"
            << "7300" << QStringList{"", "7373"} << "Node 2: the host is empty.";
        QTest::newRow("node with a bad port")
            << true << "g0abc"
            << "dx.example.net"
            << "7300" << QStringList{"b.example.net", "x"} << "Node 2: \"x\" is no TCP port.";
        QTest::newRow("good node") << true << "g0abc"
                                   << "dx.example.net"
                                   << "7300" << QStringList{"b.example.net", "7373"} << "";
    }
    void fieldChecks()
    {
        QFETCH(bool, tcp);
        QFETCH(QString, call);
        QFETCH(QString, address);
        QFETCH(QString, port);
        QFETCH(QStringList, node);
        QFETCH(QString, message);
        Station station;
        QString shown;
        bool stayedOpen = false;
        station.properties([&](PropertiesSheet &sheet) {
            QWidget *page = showTab(sheet, RadioTab);
            child<QComboBox>(*page, "ports")->setCurrentIndex(tcp ? 1 : 0);
            type(child<QLineEdit>(*page, "myCall"), call);
            if (tcp) {
                type(child<QLineEdit>(*page, "clusterAddress"), address);
                type(child<QLineEdit>(*page, "tcpPort"), port);
            }
            if (!node.isEmpty()) {
                child<QPushButton>(*page, "addNode")->click();
                auto *nodes = child<QTableWidget>(*page, "nodes");
                nodes->item(0, RadioPage::HostColumn)->setText(node.at(0));
                nodes->item(0, RadioPage::PortColumn)->setText(node.at(1));
            }
            if (!message.isEmpty())
                whenShown<QMessageBox>([&](QMessageBox &box) {
                    shown = box.text();
                    box.accept();
                });
            press(sheet, QDialogButtonBox::Ok);
            stayedOpen = sheet.isVisible();
        });
        QCOMPARE(shown.section(u'\n', 0, 0), message);
        QCOMPARE(stayedOpen, !message.isEmpty());
        if (!message.isEmpty())
            QCOMPARE(station.settings.written, QByteArrayList{});
        else
            QVERIFY(station.settings.written.contains("TCPIP"));
    }

    // Further nodes: added in the table, stored in [NODES] with their start-up commands and the
    // number of failures that lead on; shown again; removed, their keys emptied. Node 1's start-up
    // commands are the TCP/IP group's own field.
    void furtherNodes()
    {
        Station station(QByteArray("[PACKET]\nTCPIP=1\nTCPADR=a.example.net\nTCPPORT=7300\n"));
        station.properties([&](PropertiesSheet &sheet) {
            QWidget *page = showTab(sheet, RadioTab);
            type(child<QLineEdit>(*page, "startupCommands"), QStringLiteral("set/skimmer; sh/dx"));
            auto *nodes = child<QTableWidget>(*page, "nodes");
            QCOMPARE(nodes->rowCount(), 0);
            const QList<QStringList> rows{{"b.example.net", "7373", "", "sh/dx 30"},
                                          {"", "", "", ""}, // left empty: no node
                                          {"c.example.net", "23", "c.scr", ""}};
            for (const QStringList &row : rows) {
                child<QPushButton>(*page, "addNode")->click();
                for (int column = 0; column < RadioPage::NodeColumns; ++column)
                    nodes->item(nodes->rowCount() - 1, column)->setText(row.at(column));
            }
            child<QSpinBox>(*page, "nodeFailures")->setValue(2);
            press(sheet, QDialogButtonBox::Ok);
        });
        const auto nodesKey = [&](const char *name) {
            return station.settings.readString("NODES", name, "<absent>", 100);
        };
        QCOMPARE(nodesKey("COMMANDS1"), QByteArray("set/skimmer; sh/dx"));
        QCOMPARE(nodesKey("HOST2"), QByteArray("b.example.net"));
        QCOMPARE(nodesKey("PORT2"), QByteArray("7373"));
        QCOMPARE(nodesKey("COMMANDS2"), QByteArray("sh/dx 30"));
        QCOMPARE(nodesKey("HOST3"), QByteArray("c.example.net"));
        QCOMPARE(nodesKey("PORT3"), QByteArray("23"));
        QCOMPARE(nodesKey("SCRIPT3"), QByteArray("c.scr"));
        QCOMPARE(nodesKey("HOST4"), QByteArray("<absent>")); // no empty keys for nodes never there
        QCOMPARE(nodesKey("FAILURES"), QByteArray("2"));

        station.properties([&](PropertiesSheet &sheet) {
            QWidget *page = showTab(sheet, RadioTab);
            auto *nodes = child<QTableWidget>(*page, "nodes");
            QCOMPARE(nodes->rowCount(), 2);
            QCOMPARE(nodes->item(1, RadioPage::HostColumn)->text(),
                     QStringLiteral("c.example.net"));
            QCOMPARE(child<QSpinBox>(*page, "nodeFailures")->value(), 2);
            nodes->setCurrentCell(0, 0);
            child<QPushButton>(*page, "removeNode")->click();
            press(sheet, QDialogButtonBox::Ok);
        });
        QCOMPARE(nodesKey("HOST2"), QByteArray("c.example.net"));
        QCOMPARE(nodesKey("SCRIPT2"), QByteArray("c.scr"));
        QCOMPARE(nodesKey("COMMANDS2"), QByteArray(""));
        QCOMPARE(nodesKey("HOST3"), QByteArray(""));
        QCOMPARE(nodesKey("PORT3"), QByteArray(""));
        const QList<ClusterNode> list = clusternodes::read(station.settings);
        QCOMPARE(list.size(), 2);
        QCOMPARE(list.at(1).host, QByteArray("c.example.net"));
        QCOMPARE(list.at(1).port, 23);
    }

    // The file keeps nine further nodes: Add Node stops there, rather than take a row that OK
    // would drop, and comes back when a row is removed.
    void noMoreNodesThanTheFileKeeps()
    {
        Station station(QByteArray("[PACKET]\nTCPIP=1\nTCPADR=a.example.net\nTCPPORT=7300\n"));
        station.properties([&](PropertiesSheet &sheet) {
            QWidget *page = showTab(sheet, RadioTab);
            auto *nodes = child<QTableWidget>(*page, "nodes");
            auto *add = child<QPushButton>(*page, "addNode");
            for (int n = 2; n <= 10; ++n) {
                QVERIFY(add->isEnabled());
                add->click();
                nodes->item(nodes->rowCount() - 1, RadioPage::HostColumn)
                    ->setText(QStringLiteral("n%1.example.net").arg(n));
                nodes->item(nodes->rowCount() - 1, RadioPage::PortColumn)
                    ->setText(QStringLiteral("7300"));
            }
            QVERIFY(!add->isEnabled());
            QCOMPARE(nodes->rowCount(), 9);
            nodes->setCurrentCell(0, 0);
            child<QPushButton>(*page, "removeNode")->click();
            QVERIFY(add->isEnabled());
            add->click();
            nodes->item(8, RadioPage::HostColumn)->setText(QStringLiteral("last.example.net"));
            nodes->item(8, RadioPage::PortColumn)->setText(QStringLiteral("23"));
            press(sheet, QDialogButtonBox::Ok);
        });
        const QList<ClusterNode> list = clusternodes::read(station.settings);
        QCOMPARE(list.size(), 10);
        QCOMPARE(list.at(1).host, QByteArray("n3.example.net"));
        QCOMPARE(list.last().host, QByteArray("last.example.net"));
        // A file that already holds all nine shows the button off at once.
        station.properties([&](PropertiesSheet &sheet) {
            QWidget *page = showTab(sheet, RadioTab);
            QVERIFY(!child<QPushButton>(*page, "addNode")->isEnabled());
        });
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
        if (tcpIp == "1") { // TCP/IP needs a node
            type(child<QLineEdit>(*page, "clusterAddress"), QStringLiteral("dx.example.net"));
            type(child<QLineEdit>(*page, "tcpPort"), QStringLiteral("7300"));
        }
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
