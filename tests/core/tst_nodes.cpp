// The list of cluster nodes over TCP on the fake clock: failed attempts move along the list after
// the set number, round and round, the status bar and the terminal name the node tried, a login
// starts a node's count again and sends its start-up commands, and a single node behaves as it
// always did (an attempt every 120 seconds, no node named).
#include "rig.h"
#include "texts.h"

#include <QTest>

namespace {

struct NodesRig : Rig {
    NodesRig() : Rig(true)
    {
        settings.write(keys::TcpAdr, "alpha.example.net");
        settings.write(keys::TcpPort, "7300");
        settings.write(keys::MyCall, "G0ABC");
    }
    void addNode(int n, const QByteArray &host, int port)
    {
        settings.writeString("NODES", "HOST" + QByteArray::number(n), host);
        settings.writeString("NODES", "PORT" + QByteArray::number(n), QByteArray::number(port));
    }
    // The next attempt, up to the connect request: the node it called.
    QByteArray attempt()
    {
        clock.t = qMax(clock.t, ctl.connDue()) + 1;
        ctl.tick();
        clock.t += 3;
        ctl.tick();
        if (ctl.connSubState() != conn::Connecting)
            return "not connecting";
        return ctl.currentNode().host;
    }
    // Attempts that all fail; the nodes they called, in order.
    QByteArrayList failedAttempts(int count)
    {
        QByteArrayList called;
        for (int i = 0; i < count; ++i) {
            called << attempt();
            ctl.attemptFailed({});
        }
        return called;
    }
};

const QByteArray Alpha = "alpha.example.net";
const QByteArray Bravo = "bravo.example.net";
const QByteArray Charlie = "charlie.example.net";

} // namespace

class TestNodes : public QObject
{
    Q_OBJECT

private slots:
    // With the default of 3, and with 1: the next node after that many failures, round and round.
    void failuresMoveAlongTheList_data()
    {
        QTest::addColumn<QByteArray>("failures"); // [NODES] FAILURES; empty: absent
        QTest::addColumn<QByteArrayList>("called");
        QTest::newRow("default 3")
            << QByteArray() << QByteArrayList{Alpha, Alpha,   Alpha,   Bravo,   Bravo,
                                              Bravo, Charlie, Charlie, Charlie, Alpha};
        QTest::newRow("1") << QByteArray("1")
                           << QByteArrayList{Alpha, Bravo, Charlie, Alpha, Bravo};
        QTest::newRow("0 counts as 1") << QByteArray("0") << QByteArrayList{Alpha, Bravo, Charlie};
    }
    void failuresMoveAlongTheList()
    {
        QFETCH(QByteArray, failures);
        QFETCH(QByteArrayList, called);
        NodesRig rig;
        rig.addNode(2, Bravo, 7301);
        rig.addNode(5, Charlie, 7373); // a gap a hand edit left is closed up
        if (!failures.isEmpty())
            rig.settings.writeString("NODES", "FAILURES", failures);
        QCOMPARE(rig.failedAttempts(int(called.size())), called);
        // Every attempt waited the usual 120 seconds after the failure before it.
        QCOMPARE(rig.ctl.connDue(), rig.clock.t + conn::RetryDelay);
    }

    // The status bar and the terminal name the node of each attempt, and the failure says which
    // node comes next.
    void theNodeTriedIsNamed()
    {
        NodesRig rig;
        rig.addNode(2, Bravo, 7301);
        rig.settings.writeString("NODES", "FAILURES", "1");
        QCOMPARE(rig.attempt(), Alpha);
        QCOMPARE(rig.bar.last(), QByteArray("CLUSTER:Try Connect alpha.example.net:7300"));
        QVERIFY(rig.terminal.all().contains("*** Trying node 1 of 2: alpha.example.net port 7300"));
        rig.ctl.attemptFailed({});
        QVERIFY(rig.terminal.all().contains(" UTC with node 2 (bravo.example.net port 7301)"));
        QCOMPARE(rig.attempt(), Bravo);
        QCOMPARE(rig.bar.last(), QByteArray("CLUSTER:Try Connect bravo.example.net:7301"));
        QVERIFY(rig.terminal.all().contains("*** Trying node 2 of 2: bravo.example.net port 7301"));
    }

    // A node that took the login starts its count again: after it drops, it keeps its place for
    // as many failures as a fresh node.
    void loginStartsTheCountAgain()
    {
        NodesRig rig;
        rig.addNode(2, Bravo, 7301);
        QCOMPARE(rig.failedAttempts(2), (QByteArrayList{Alpha, Alpha}));
        QCOMPARE(rig.attempt(), Alpha);
        rig.ctl.linkUp();
        rig.clock.t += 3;
        rig.ctl.tick();
        rig.ctl.route("login: ");
        QVERIFY(rig.ctl.isConnected());
        rig.ctl.linkDown();
        QCOMPARE(rig.failedAttempts(3), (QByteArrayList{Alpha, Alpha, Bravo}));
    }

    // The node that took the login gets its own start-up commands (and its own connect script).
    void eachNodeHasItsStartupCommands()
    {
        NodesRig rig;
        rig.settings.writeString("NODES", "COMMANDS1", "sh/dx");
        rig.addNode(2, Bravo, 7301);
        rig.settings.writeString("NODES", "COMMANDS2", "set/skimmer;sh/dx 30");
        const QByteArray script = rig.useScript("SEND G0ABC\n", keys::ScriptConnect, "b.scr");
        rig.settings.write(keys::ScriptConnect, "XQ7VUX");
        rig.settings.writeString("NODES", "SCRIPT2", script);
        rig.settings.writeString("NODES", "FAILURES", "1");
        rig.failedAttempts(1);
        QCOMPARE(rig.attempt(), Bravo);
        rig.ctl.linkUp();
        rig.clock.t += 3;
        rig.ctl.tick(); // node 2's script runs (the fake script ends at once)
        QCOMPARE(rig.script.runs, 1);
        QCOMPARE(
            rig.link.sent,
            (QList<Sent>{{{}, "\n", 'D'}, {{}, "set/skimmer\n", 'D'}, {{}, "sh/dx 30\n", 'D'}}));
        QCOMPARE(rig.terminal.echoes, (QByteArrayList{"set/skimmer", "sh/dx 30"}));
    }

    // One node: every attempt goes to it, 120 seconds after each failure, with the status texts
    // of old and no node named in the terminal.
    void oneNodeAsBefore()
    {
        NodesRig rig;
        QCOMPARE(rig.failedAttempts(5), QByteArrayList(5, Alpha));
        QCOMPARE(rig.link.connects, 5);
        QVERIFY(rig.bar.texts.contains(texts::TryConnect));
        for (const QByteArray &text : rig.bar.texts)
            QVERIFY2(!text.startsWith("CLUSTER:Try Connect "), text.constData());
        QVERIFY(!rig.terminal.all().contains("Trying node"));
        QVERIFY(!rig.terminal.all().contains(" with node "));
        QCOMPARE(rig.ctl.connDue(), rig.clock.t + conn::RetryDelay);
    }

    // The list is read at every attempt: a node added meanwhile takes its turn, and when the node
    // tried last is removed the list starts again.
    void theListIsReadAtEveryAttempt()
    {
        NodesRig rig;
        rig.settings.writeString("NODES", "FAILURES", "1");
        QCOMPARE(rig.failedAttempts(2), (QByteArrayList{Alpha, Alpha}));
        rig.addNode(2, Bravo, 7301);
        QCOMPARE(rig.failedAttempts(1), QByteArrayList{Alpha});
        QCOMPARE(rig.failedAttempts(1), QByteArrayList{Bravo});
        rig.settings.writeString("NODES", "HOST2", "");
        QCOMPARE(rig.failedAttempts(2), (QByteArrayList{Alpha, Alpha}));
    }

    // The operator's disconnect is no failure of the node.
    void disconnectIsNoFailure()
    {
        NodesRig rig;
        rig.addNode(2, Bravo, 7301);
        rig.settings.writeString("NODES", "FAILURES", "1");
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(rig.attempt(), Alpha);
            rig.ctl.disconnectNow();
            rig.clock.t += 3;
            rig.ctl.tick();
            QCOMPARE(rig.ctl.connState(), int(conn::Idle));
        }
    }
};

QTEST_GUILESS_MAIN(TestNodes)
#include "tst_nodes.moc"
