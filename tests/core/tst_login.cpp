// The login without a connect script: the prompts real nodes send (DXSpider, AR-Cluster,
// CC-Cluster and others) answered with the own call once per connection, text that only mentions a
// login left alone, a connect script doing the login itself, and the node's start-up commands after
// the login. On the fake clock with recording ports.
#include "loginprompt.h"
#include "rig.h"
#include "texts.h"

#include <QTest>

namespace {

// A TCP-mode rig with the own call set, online with no script.
struct LoginRig : Rig {
    explicit LoginRig(const QByteArray &call = "G0ABC") : Rig(true)
    {
        if (!call.isNull())
            settings.write(keys::MyCall, call);
    }
    QByteArrayList sentTexts() const
    {
        QByteArrayList texts;
        for (const Sent &s : link.sent)
            texts << s.text;
        return texts;
    }
};

} // namespace

class TestLogin : public QObject
{
    Q_OBJECT

private slots:
    void prompts_data()
    {
        QTest::addColumn<QByteArray>("received");
        QTest::addColumn<bool>("prompt");
        // As the nodes send them, after their banners.
        QTest::newRow("DXSpider") << QByteArray("Welcome to GB7DJK\r\n\r\nlogin: ") << true;
        QTest::newRow("AR-Cluster")
            << QByteArray("Welcome to the AB5K-3 AR-Cluster node Telnet port!\r\n"
                          "Please enter your call: ")
            << true;
        QTest::newRow("CC-Cluster") << QByteArray("Please enter your call:") << true;
        QTest::newRow("Login:") << QByteArray("\r\nLogin:") << true;
        QTest::newRow("callsign") << QByteArray("Please enter your callsign: ") << true;
        QTest::newRow("capitals") << QByteArray("LOGIN: ") << true;
        QTest::newRow("line end after it") << QByteArray("Your call:\r\n") << true;
        QTest::newRow("LF only") << QByteArray("banner\nlogin: ") << true;
        // Text that only mentions a login, or a prompt with more text after it.
        QTest::newRow("last login")
            << QByteArray("Last login: Mon Jan  1 12:00 from 10.0.0.1\r\n") << false;
        QTest::newRow("login mid-line") << QByteArray("Please login: with your call\r\n") << false;
        QTest::newRow("word login alone") << QByteArray("login") << false;
        QTest::newRow("login in a word") << QByteArray("relogin:") << false;
        QTest::newRow("callsign in a path") << QByteArray("see /callsign:") << false;
        QTest::newRow("prompt, then the node's prompt")
            << QByteArray("login: \r\nG0ABC de GB7DJK 12-Jan-2024 1200Z dxspider >\r\n") << false;
        QTest::newRow("announcement")
            << QByteArray("To ALL de G0XYZ: anyone know the login: for the web site?\r\n") << false;
        QTest::newRow("nothing") << QByteArray() << false;
        QTest::newRow("blank lines") << QByteArray(" \r\n\r\n") << false;
    }
    void prompts()
    {
        QFETCH(QByteArray, received);
        QFETCH(bool, prompt);
        QCOMPARE(loginprompt::endsWithPrompt(received), prompt);
    }

    // The blocks as the link hands them on, once the connection is online without a script: the
    // call goes out once, after the prompt, however the prompt was cut.
    void answersThePromptOnce_data()
    {
        QTest::addColumn<QByteArrayList>("blocks");
        QTest::addColumn<bool>("answered");
        QTest::newRow("one block") << QByteArrayList{"Welcome\r\nlogin: "} << true;
        QTest::newRow("split over two reads") << QByteArrayList{"Welcome\r\nlog", "in: "} << true;
        QTest::newRow("asked twice") << QByteArrayList{"login: ", "\r\nlogin: "} << true;
        QTest::newRow("only mentions it")
            << QByteArrayList{"Last login: yesterday\r\n", "DX de K1AB: 14025.0 G0X cq 1200Z\r\n"}
            << false;
    }
    void answersThePromptOnce()
    {
        QFETCH(QByteArrayList, blocks);
        QFETCH(bool, answered);
        LoginRig rig;
        rig.bringUpTo(conn::Online);
        for (const QByteArray &block : blocks)
            rig.ctl.route(block);
        QCOMPARE(rig.sentTexts(), answered ? QByteArrayList{"G0ABC\n"} : QByteArrayList{});
        QCOMPARE(rig.terminal.echoes, answered ? QByteArrayList{"G0ABC"} : QByteArrayList{});
        QVERIFY(rig.ctl.isConnected());
    }

    // The prompt that arrived with the banner, before the tick that finds no script, is answered
    // once that tick routes it.
    void promptBeforeTheScriptStep()
    {
        LoginRig rig;
        rig.bringUpTo(conn::ConnectScript);
        rig.ctl.route("Welcome to the node\r\nPlease enter your call: ");
        QVERIFY(rig.link.sent.isEmpty());
        rig.tickAt(37);
        QCOMPARE(rig.sentTexts(), QByteArrayList{"G0ABC\n"});
    }

    // The answer waits for the event loop to turn: a prompt that text followed in the same read was
    // no prompt; one the node stopped at is answered.
    void answerWaitsForTheRead()
    {
        LoginRig rig;
        QueuedSteps steps;
        rig.ctl.setStepRunner(&steps);
        rig.bringUpTo(conn::Online);
        rig.ctl.route("Type your call at the login:");
        rig.ctl.route(" prompt below\r\n");
        steps.runOnce();
        QVERIFY(rig.link.sent.isEmpty());
        rig.ctl.route("login: ");
        QVERIFY(rig.link.sent.isEmpty());
        steps.runOnce();
        QCOMPARE(rig.sentTexts(), QByteArrayList{"G0ABC\n"});
        // Gone before the loop turned: no answer to a connection that is no more.
        LoginRig gone;
        gone.ctl.setStepRunner(&steps);
        gone.bringUpTo(conn::Online);
        gone.ctl.route("login: ");
        gone.ctl.linkDown();
        steps.runOnce();
        QVERIFY(gone.link.sent.isEmpty());
    }

    // Every connection logs in anew.
    void everyConnectionAnswersAgain()
    {
        LoginRig rig;
        rig.bringUpTo(conn::Online);
        rig.ctl.route("login: ");
        rig.ctl.linkDown();
        rig.tickAt(37 + 121);
        rig.tickAt(37 + 124);
        rig.ctl.linkUp();
        rig.tickAt(37 + 127);
        rig.ctl.route("login: ");
        QCOMPARE(rig.sentTexts(), (QByteArrayList{"G0ABC\n", "G0ABC\n"}));
    }

    // No call of the operator's (the file has none, or the placeholder): the node is not given the
    // placeholder; the terminal says what to do, once.
    void noCallNoAnswer_data()
    {
        QTest::addColumn<QByteArray>("call");
        QTest::newRow("no MYCALL") << QByteArray();
        QTest::newRow("placeholder") << QByteArray("XQ7VUX-12");
    }
    void noCallNoAnswer()
    {
        QFETCH(QByteArray, call);
        LoginRig rig(call);
        rig.bringUpTo(conn::Online);
        rig.ctl.route("login: ");
        rig.ctl.route("\r\nlogin: ");
        QVERIFY(rig.link.sent.isEmpty());
        QCOMPARE(rig.terminal.all().count(texts::NoCallForLogin), 1);
    }

    // A connect script does the login: the prompt is the script's, and is not answered again once
    // the script has ended.
    void scriptDoesTheLogin()
    {
        LoginRig rig;
        rig.useScript("SEND G0ABC\n");
        rig.script.waitsLeft = 1;
        rig.bringUpTo(conn::ConnectScript);
        rig.tickAt(37);
        QCOMPARE(rig.ctl.connSubState(), int(conn::InScript));
        rig.ctl.route("login: go");
        QCOMPARE(rig.ctl.connSubState(), int(conn::Online));
        rig.ctl.route("\r\nlogin: ");
        QVERIFY(rig.link.sent.isEmpty()); // the fake script sends nothing itself
        QVERIFY(rig.terminal.echoes.isEmpty());
    }

    // After the login the node's start-up commands go out, one per line and shown as typed: after
    // the answer to the prompt, or after the connect script (a script that cannot be opened counts
    // as an empty one), or, from a node that knows the caller and never asks, at its first spot.
    void startupCommandsAfterTheLogin_data()
    {
        QTest::addColumn<QByteArray>("script"); // "<file>": a script that ends at once
        QTest::addColumn<QByteArrayList>("received");
        QTest::addColumn<QByteArrayList>("sent");
        const QByteArrayList prompts{"login: ", "\r\nlogin: "};
        QTest::newRow("prompt answered")
            << QByteArray() << prompts << QByteArrayList{"G0ABC\n", "set/skimmer\n", "sh/dx 30\n"};
        QTest::newRow("script ended") << QByteArray("<file>") << prompts
                                      << QByteArrayList{"\n", "set/skimmer\n", "sh/dx 30\n"};
        QTest::newRow("script missing") << QByteArray("nothere.scr") << prompts
                                        << QByteArrayList{"\n", "set/skimmer\n", "sh/dx 30\n"};
        const QByteArray spot =
            "DX de K1ABC:     14025.0  JA1XYZ       CQ                 1200Z\r\n";
        QTest::newRow("no prompt, spots")
            << QByteArray() << QByteArrayList{"Hello G0ABC, welcome back\r\n", spot, spot}
            << QByteArrayList{"set/skimmer\n", "sh/dx 30\n"};
    }
    void startupCommandsAfterTheLogin()
    {
        QFETCH(QByteArray, script);
        QFETCH(QByteArrayList, received);
        QFETCH(QByteArrayList, sent);
        LoginRig rig;
        rig.settings.writeString("NODES", "COMMANDS1", " set/skimmer ;; sh/dx 30 ");
        if (script == "<file>")
            rig.useScript("SEND\n");
        else if (!script.isEmpty())
            rig.settings.write(keys::ScriptConnect, QFile::encodeName(rig.path(script)));
        rig.bringUpTo(conn::Online);
        for (const QByteArray &block : received)
            rig.ctl.route(block);
        QCOMPARE(rig.sentTexts(), sent);
        QCOMPARE(rig.terminal.echoes.mid(rig.terminal.echoes.size() - 2),
                 (QByteArrayList{"set/skimmer", "sh/dx 30"}));
    }

    // Radio mode logs in the same way, with the packet engine's line end; the node list and its
    // start-up commands are TCP/IP's.
    void radioModeAnswersWithItsLineEnd()
    {
        Rig rig(false);
        rig.settings.write(keys::MyCall, "G0ABC-1");
        rig.settings.writeString("NODES", "COMMANDS1", "sh/dx");
        rig.bringUpTo(conn::Online);
        rig.ctl.route("Please enter your call: ");
        QCOMPARE(rig.link.sent, (QList<Sent>{Sent{{}, "G0ABC-1\r", 'D'}}));
    }
};

QTEST_GUILESS_MAIN(TestLogin)
#include "tst_login.moc"
