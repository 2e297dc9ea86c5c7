// route(): received blocks cut into lines in memory, spot lines found wherever the blocks split,
// and blocks dispatched by sub-state.
#include "rig.h"
#include "texts.h"

#include <QTest>

namespace {
const QByteArray spot =
    "DX de G0AAA:     14025.0  XX1XX        test                           1250Z\a\a";
}

class TestRouter : public QObject
{
    Q_OBJECT

private slots:
    void everySplitPointYieldsOneWholeLine()
    {
        const QByteArray stream = "header\r\n" + spot + "\r\nnext line\r\n";
        for (qsizetype cut = 0; cut <= stream.size(); ++cut) {
            Rig rig;
            rig.bringUpTo(conn::Online);
            rig.ctl.route(QByteArrayView(stream).first(cut));
            rig.ctl.route(QByteArrayView(stream).sliced(cut));
            QCOMPARE(rig.spots.lines, QByteArrayList{spot});
        }
    }

    void lineEnds_data()
    {
        QTest::addColumn<QByteArray>("block");
        QTest::addColumn<int>("spots");
        QTest::newRow("three crlf lines") << spot + "\r\n" + spot + "\r\n" + spot + "\r\n" << 3;
        QTest::newRow("cr only lines") << spot + "\r" + spot + "\r" << 2;
        QTest::newRow("lf only lines") << spot + "\n" + spot + "\n" << 2;
        QTest::newRow("lf cr counts as two line ends") << spot + "\n\r" + spot + "\n" << 2;
        QTest::newRow("lower case is no spot") << QByteArray("dx de G0AAA: 14025.0 XX1XX\r\n") << 0;
        QTest::newRow("not at line start") << QByteArray("> DX de G0AAA: 14025.0 XX1XX\r\n") << 0;
        QTest::newRow("ctrl-z is ordinary") << QByteArray("junk\x1Ajunk\r\n") + spot + "\r\n" << 1;
        QTest::newRow("unfinished line waits") << spot << 0;
        QTest::newRow("colours around the line")
            << "\x1b[1;33m" + spot + "\x1b[0m\r\n" + "\x1b]0;title\a" + spot + "\r\n"
            << 2;
        QTest::newRow("bell and form feed before the line") << "\a\f" + spot + "\r\n" << 1;
        QTest::newRow("colour sequence cut off") << spot + "\r\n\x1b[" + "\r\n" << 1;
    }
    void lineEnds()
    {
        QFETCH(QByteArray, block);
        QFETCH(int, spots);
        Rig rig;
        rig.bringUpTo(conn::Online);
        rig.ctl.route(block);
        QCOMPARE(rig.spots.lines.size(), spots);
        for (const QByteArray &line : rig.spots.lines)
            QCOMPARE(line, spot);
    }

    // The other lines go to the decoder as possible lines of the node's SH/DX answer, as shown
    // (colours removed), and only while online.
    void otherLinesAreOfferedAsListing()
    {
        const QByteArray listing = " 14025.0  VU7A  13-Dec-2026 0312Z  CQ CQ  <DL1ABC>";
        Rig rig;
        rig.bringUpTo(conn::Online);
        rig.ctl.route("sh/dx\r\n\x1b[32m" + listing + "\x1b[0m\r\n" + spot + "\r\n");
        QCOMPARE(rig.spots.others, (QByteArrayList{"sh/dx", listing}));
        QCOMPARE(rig.spots.lines, QByteArrayList{spot});
        Rig script;
        script.bringUpTo(conn::ConnectScript);
        script.ctl.route(listing + "\r\n");
        QVERIFY(script.spots.others.isEmpty());
    }

    // A node's prompt has no line end: a spot that comes after it and a pause is a line of its
    // own, while text that merely continues a line is not taken for a spot.
    void spotAfterAPrompt_data()
    {
        QTest::addColumn<QByteArray>("first");
        QTest::addColumn<int>("pauseMs");
        QTest::addColumn<QByteArray>("then");
        QTest::addColumn<int>("spots");
        QTest::newRow("node prompt, 2 s")
            << QByteArray("G0XYZ de NODE-1 13-Dec-2026 0334Z >") << 2000 << spot + "\r\n"
            << 1;
        QTest::newRow("node prompt and a blank, bell first")
            << QByteArray("G0XYZ de NODE-1 13-Dec-2026 0334Z > ") << 2000 << "\a" + spot + "\r\n"
            << 1;
        QTest::newRow("login prompt") << QByteArray("login: ") << 2000 << spot + "\r\n" << 1;
        QTest::newRow("half a second") << QByteArray("dxspider >") << 500 << spot + "\r\n" << 1;
        QTest::newRow("no pause: one line of the node")
            << QByteArray("To ALL de G0ABC: ") << 0 << spot + "\r\n"
            << 0;
        QTest::newRow("a short pause is none")
            << QByteArray("To ALL de G0ABC: ") << 499 << spot + "\r\n"
            << 0;
        QTest::newRow("no prompt") << QByteArray("some text") << 2000 << spot + "\r\n" << 0;
        QTest::newRow("no spot after the prompt")
            << QByteArray("login: ") << 2000 << "G0XYZ\r\n" + spot + "\r\n"
            << 1;
    }
    void spotAfterAPrompt()
    {
        QFETCH(QByteArray, first);
        QFETCH(int, pauseMs);
        QFETCH(QByteArray, then);
        QFETCH(int, spots);
        Rig rig;
        rig.bringUpTo(conn::Online);
        rig.ctl.route(first);
        rig.clock.ms += pauseMs;
        rig.ctl.route(then);
        QCOMPARE(rig.spots.lines.size(), spots);
        for (const QByteArray &line : rig.spots.lines)
            QCOMPARE(line, spot);
    }

    // The same when the prompt and the spot came before the connection was online, held until
    // the script step: they keep the moments they came at.
    void spotAfterAPromptHeldForTheScriptStep()
    {
        Rig rig;
        rig.bringUpTo(conn::ConnectScript);
        rig.ctl.route("Welcome\r\nG0XYZ de NODE-1 13-Dec-2026 0334Z >");
        rig.clock.ms += 2000;
        rig.ctl.route(spot + "\r\n");
        QVERIFY(rig.spots.lines.isEmpty());
        rig.tickAt(37);
        QCOMPARE(rig.ctl.connSubState(), int(conn::Online));
        QCOMPARE(rig.spots.lines, QByteArrayList{spot});
    }

    void crAtBlockEndThenLf()
    {
        Rig rig;
        rig.bringUpTo(conn::Online);
        rig.ctl.route(spot + "\r");
        rig.ctl.route("\n" + spot + "\r\n");
        QCOMPARE(rig.spots.lines, (QByteArrayList{spot, spot}));
    }

    void noCharacterIsDropped()
    {
        // A 99-character line keeps all its characters, and so does a long one.
        Rig rig;
        rig.bringUpTo(conn::Online);
        const QByteArray longLine = "DX de " + QByteArray(300, 'x');
        rig.ctl.route(longLine + "\n" + longLine.left(99) + "\n");
        QCOMPARE(rig.spots.lines, (QByteArrayList{longLine, longLine.left(99)}));
    }

    void endlessLineIsBounded()
    {
        Rig rig;
        rig.bringUpTo(conn::Online);
        const QByteArray chunk(255, 'y');
        for (int i = 0; i < 100; ++i)
            rig.ctl.route("DX de " + chunk);
        rig.ctl.route("\r\n" + spot + "\r\n");
        QCOMPARE(rig.spots.lines.size(), 2);
        QCOMPARE(rig.spots.lines.first().size(), LineSplitter::MaxLine);
        QCOMPARE(rig.spots.lines.last(), spot);
    }

    void tailIsDroppedWhenTheLinkGoesDown()
    {
        Rig rig;
        rig.bringUpTo(conn::Online);
        rig.ctl.route(spot.left(30));
        rig.ctl.classifyLinkStatus("*** DISCONNECTED fm CLUSTER");
        // The sub-state stays 16 while idle, so text still arriving is searched, but the half
        // line of the old connection is not joined to it.
        rig.ctl.route(spot.mid(30) + "\r\n" + spot + "\r\n");
        QCOMPARE(rig.spots.lines, QByteArrayList{spot});
    }

    void tailIsDroppedWhenTheOperatorDisconnects()
    {
        // Over the packet engine the controller goes idle itself; the engine's later report of
        // the disconnection is ignored, so the tail must go with the state change and not be
        // joined to the first text of the next connection.
        Rig rig;
        rig.bringUpTo(conn::Online);
        rig.ctl.route(spot.left(30));
        rig.ctl.disconnectNow();
        rig.tickAt(40);
        QCOMPARE(rig.ctl.connState(), int(conn::Idle));
        rig.tickUntil(166);
        QCOMPARE(rig.ctl.connSubState(), int(conn::Connecting));
        rig.ctl.linkUp();
        rig.tickUntil(169);
        QCOMPARE(rig.ctl.connSubState(), int(conn::Online));
        rig.ctl.route(spot.mid(30) + "\r\n" + spot + "\r\n");
        QCOMPARE(rig.spots.lines, QByteArrayList{spot});
    }

    void dataMarksTraffic()
    {
        Rig rig;
        rig.bringUpTo(conn::Online);
        rig.ctl.route("hello\r\n");
        QCOMPARE(rig.bar.last(), QByteArray(texts::ConnectedTraffic));
    }

    // Spots a node sends the moment the connection opens, before the tick that goes online: none
    // is lost, however the node cut them, and a script still sees the text first.
    void spotsBeforeGoingOnline_data()
    {
        QTest::addColumn<int>("cut");
        QTest::addColumn<bool>("script");
        QTest::newRow("line by line") << 0 << false;
        QTest::newRow("one byte at a time") << 1 << false;
        QTest::newRow("after a login script") << 0 << true;
    }
    void spotsBeforeGoingOnline()
    {
        QFETCH(int, cut);
        QFETCH(bool, script);
        Rig rig;
        rig.script.proceedOn = "login:";
        if (script) {
            rig.useScript("WAITFOR login:\n");
            rig.script.waitsLeft = 1;
        }
        rig.bringUpTo(conn::ConnectScript);
        if (script) {
            rig.ctl.route("Welcome\r\n");
            rig.ctl.route("login: ");
        }
        QByteArray stream;
        for (int i = 0; i < 100; ++i)
            stream += spot + "\r\n";
        if (cut == 0) {
            for (qsizetype at = 0; at < stream.size(); at += spot.size() + 2)
                rig.ctl.route(QByteArrayView(stream).sliced(at, spot.size() + 2));
        } else {
            for (const char c : stream)
                rig.ctl.route(QByteArrayView(&c, 1));
        }
        QVERIFY(rig.spots.lines.isEmpty());
        rig.tickAt(37);
        QCOMPARE(rig.ctl.connSubState(), int(conn::Online));
        QCOMPARE(rig.spots.lines.size(), 100);
        QCOMPARE(rig.spots.lines.last(), spot);
        if (script)
            QCOMPARE(rig.script.blocks, (QByteArrayList{"Welcome\r\n", "login: "}));
    }

    void earlyTextIsBounded()
    {
        Rig rig;
        rig.bringUpTo(conn::ConnectScript);
        const QByteArray junk(255, 'j');
        for (int i = 0; i < 1000; ++i)
            rig.ctl.route(junk);
        rig.ctl.route("\r\n" + spot + "\r\n");
        rig.tickAt(37);
        QCOMPARE(rig.spots.lines, QByteArrayList{spot});
    }

    void dataOutsideOnlineIsDropped_data()
    {
        QTest::addColumn<int>("subState");
        QTest::newRow("connecting") << int(conn::Connecting);
        QTest::newRow("script pending") << int(conn::ConnectScript);
    }
    void dataOutsideOnlineIsDropped()
    {
        QFETCH(int, subState);
        Rig rig;
        rig.bringUpTo(subState);
        const QByteArrayList texts = rig.bar.texts;
        rig.ctl.route(spot + "\r\n");
        QVERIFY(rig.spots.lines.isEmpty());
        QVERIFY(rig.script.blocks.isEmpty());
        QCOMPARE(rig.bar.texts, texts);
    }
};

QTEST_GUILESS_MAIN(TestRouter)
#include "tst_router.moc"
