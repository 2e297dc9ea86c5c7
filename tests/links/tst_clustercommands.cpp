// The operator's cluster commands: the connected check, the exact lines composed, and the dialog
// asked only when the cluster is connected.
#include "clustercommands.h"
#include "rig.h"
#include "texts.h"

#include <QTest>

// Exercises ClusterCommands against a Rig whose link records every frame and a notifier that
// records every message: the connected check, the exact lines, a cancelled dialog and the cutting
// of long fields.
class TestClusterCommands : public QObject
{
    Q_OBJECT

private slots:
    // Each row is a state short of Online; -1 leaves the rig idle, because notConnected calls
    // bringUpTo only for values of zero or more.
    void notConnected_data()
    {
        QTest::addColumn<int>("subState");
        QTest::newRow("idle") << -1;
        QTest::newRow("connecting") << int(conn::Connecting);
        QTest::newRow("connect script pending") << int(conn::ConnectScript);
    }
    void notConnected()
    {
        QFETCH(int, subState);
        // The bool is the same tcpMode the lines rows vary; true is enough here, since nothing may
        // be sent either way.
        Rig rig(true);
        if (subState >= 0)
            rig.bringUpTo(subState);
        RecordingNotifier notifier;
        ClusterCommands commands(rig.ctl, notifier);
        // Counts how often a dialog callback runs; it must stay zero, so the connected check has
        // to come before any dialog is asked.
        int asked = 0;
        commands.askDxList();
        commands.askWwv();
        // The comma operator counts the call first and then returns the dialog's answer, so a
        // wrongly asked dialog would still get a value.
        commands.announce([&] { return ++asked, std::optional<QByteArray>("x"); });
        commands.sendDxSpot([&] { return ++asked, std::optional<ClusterCommands::DxSpot>({}); });
        // One ClusterNotConnected message for each of the four commands, and no frame on the link.
        QCOMPARE(notifier.messages, QByteArrayList(4, texts::ClusterNotConnected));
        QCOMPARE(asked, 0);
        QVERIFY(rig.link.sent.isEmpty());
    }

    // The line's ending follows the connection: "\n" in the TCP rows and "\r" in the radio rows.
    void lines_data()
    {
        QTest::addColumn<bool>("tcpMode");
        QTest::addColumn<int>("command");
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QByteArray>("status");
        const QByteArray online = texts::ConnectedTraffic;
        QTest::newRow("sh/dx tcp")
            << true << 1001 << QByteArray("SH/DX\n") << QByteArray(texts::AskDxList);
        QTest::newRow("sh/dx radio")
            << false << 1001 << QByteArray("SH/DX\r") << QByteArray(texts::AskDxList);
        QTest::newRow("sh/wwv") << true << 1009 << QByteArray("SH/WWV\n")
                                << QByteArray(texts::AskWwv);
        QTest::newRow("announce radio")
            << false << 1007 << QByteArray("Announce ABC\r") << QByteArray(texts::Connected);
        QTest::newRow("spot, empty comments")
            << true << 1008 << QByteArray("DX 14285.34 XQ7VUX \n") << QByteArray(texts::Connected);
    }
    void lines()
    {
        QFETCH(bool, tcpMode);
        QFETCH(int, command);
        QFETCH(QByteArray, line);
        QFETCH(QByteArray, status);
        Rig rig(tcpMode);
        rig.bringUpTo(conn::Online);
        // The status is set to Connected first, so the announce and spot rows show it left alone,
        // while the SH/DX and SH/WWV rows show those commands replacing it.
        rig.ctl.setStatusText(texts::Connected);
        RecordingNotifier notifier;
        ClusterCommands commands(rig.ctl, notifier);
        // The row's number only picks the command through this switch.
        switch (command) {
        case 1001:
            commands.askDxList();
            break;
        case 1009:
            commands.askWwv();
            break;
        case 1007:
            commands.announce([] { return std::optional<QByteArray>("ABC"); });
            break;
        case 1008:
            commands.sendDxSpot([] {
                // Empty comments still leave the space that separates them, so the line ends in a
                // space before its "\n".
                return std::optional<ClusterCommands::DxSpot>({"14285.34", "XQ7VUX", ""});
            });
            break;
        }
        // Each command sends exactly one frame with an empty destination and kind 'D'.
        QCOMPARE(rig.link.sent, (QList<Sent>{{{}, line, 'D'}}));
        QCOMPARE(rig.ctl.statusText(), status);
        QVERIFY(notifier.messages.isEmpty());
    }

    void cancelledDialogSendsNothing()
    {
        Rig rig(true);
        rig.bringUpTo(conn::Online);
        RecordingNotifier notifier;
        ClusterCommands commands(rig.ctl, notifier);
        // An empty optional is a cancelled dialog: no frame is sent and the operator gets no
        // message.
        commands.announce([] { return std::optional<QByteArray>(); });
        commands.sendDxSpot([] { return std::optional<ClusterCommands::DxSpot>(); });
        QVERIFY(rig.link.sent.isEmpty());
        QVERIFY(notifier.messages.isEmpty());
    }

    void overlongFieldsAreCut()
    {
        Rig rig(true);
        rig.bringUpTo(conn::Online);
        RecordingNotifier notifier;
        ClusterCommands commands(rig.ctl, notifier);
        // Over TCP the announce text of 400 bytes is cut to 249, so the line is 9 + 249 + 1 = 259
        // bytes.
        commands.announce([] { return std::optional<QByteArray>(QByteArray(400, 'a')); });
        commands.sendDxSpot([] {
            return std::optional<ClusterCommands::DxSpot>(
                {QByteArray(30, '1'), QByteArray(30, 'C'), QByteArray(40, 'c')});
        });
        QCOMPARE(rig.link.sent.size(), 2);
        // Each spot field is cut on its own: 30 digits to 19, 30 letters to 19 and 40 comment
        // bytes to 29.
        QCOMPARE(rig.link.sent[0].text, "Announce " + QByteArray(249, 'a') + "\n");
        QCOMPARE(rig.link.sent[1].text, "DX " + QByteArray(19, '1') + ' ' + QByteArray(19, 'C') +
                                            ' ' + QByteArray(29, 'c') + "\n");
    }
};

// A QCoreApplication main, so the tests run without a display.
QTEST_GUILESS_MAIN(TestClusterCommands)
#include "tst_clustercommands.moc"
