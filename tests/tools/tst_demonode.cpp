// The demo node: its "DX de" lines keep the columns real nodes use (and the client's decoder
// reads them back), its spots are all different, and it answers a user on loopback.
#include "demonode.h"
#include "spotgenerator.h"
#include "spotline.h"

#include <QTcpSocket>
#include <QTest>

namespace {
// QTRY polls until its check passes, so this limit only matters when a reply never comes; a node
// that answers at once costs no extra time.
constexpr int Generous = 10000; // ms; only waits for socket events
}

class TestDemoNode : public QObject
{
    Q_OBJECT

private slots:
    // frequencyEnd is the column just past the frequency. The short spotter and the one with an
    // SSID both end at 24, while the long spotter pushes it to 25.
    void dxDeColumns_data()
    {
        QTest::addColumn<QByteArray>("spotter");
        QTest::addColumn<QByteArray>("frequency");
        QTest::addColumn<int>("frequencyEnd");
        QTest::newRow("short spotter") << QByteArray("G0AAA") << QByteArray("14025.0") << 24;
        QTest::newRow("spotter with ssid") << QByteArray("W3LPL-2") << QByteArray("1820.0") << 24;
        // Too long to leave room: the frequency moves right, the DX call stays in its column.
        QTest::newRow("long spotter") << QByteArray("EA8/DL1ABC") << QByteArray("28143.3") << 25;
    }
    void dxDeColumns()
    {
        QFETCH(QByteArray, spotter);
        QFETCH(QByteArray, frequency);
        QFETCH(int, frequencyEnd);
        // 12:50 UTC is the time written as "1250Z" from column 70 onwards.
        const QDateTime at(QDate(2026, 12, 12), QTime(12, 50), Qt::UTC);
        const QByteArray line = dxDeLine({spotter, frequency, "XX1XX", "test", at});
        QVERIFY(line.startsWith("DX de " + spotter + ':'));
        // For "G0AAA", "14025.0" ends at 24, so it starts at 17 and lines up right against the DX
        // call's column at 26.
        QCOMPARE(line.indexOf(frequency) + frequency.size(), frequencyEnd);
        QCOMPARE(line.indexOf("XX1XX"), 26);
        QCOMPARE(line.indexOf("test"), 39);
        QCOMPARE(line.mid(70), QByteArray("1250Z\a\a\r\n"));
        // chopped(4) drops the two bell characters and the CR LF before the client's parser reads
        // the line; the spot's own time in seconds is passed along as the parser's reference.
        const auto spot = spotline::parse(line.chopped(4), at.toSecsSinceEpoch());
        QVERIFY(spot);
        QCOMPARE(QByteArray(spot->dxCall), QByteArray("XX1XX"));
        QCOMPARE(QByteArray(spot->frequency), frequency);
    }

    void streamSpotsAreAllDifferent()
    {
        SpotGenerator generator;
        QSet<QByteArray> calls;
        const QDateTime now = QDateTime::currentDateTimeUtc();
        // All 10000 spots are drawn at the same moment. A set of 10000 calls means no DX call came
        // twice.
        for (int i = 0; i < 10000; ++i)
            calls.insert(generator.next(now).dxCall);
        QCOMPARE(calls.size(), 10000);
    }

    void answersUserOnLoopback()
    {
        DemoNode::Options options;
        // With no spots per minute the node adds nothing of its own, so whatever the test reads
        // comes from its own commands.
        options.spotsPerMinute = 0;
        DemoNode node(options);
        // Port 0 lets the system choose a free port, which serverPort reads back.
        QVERIFY(node.listen(QHostAddress::LocalHost, 0));
        const quint16 port = node.serverPort();
        QTcpSocket user;
        QByteArray got;
        connect(&user, &QTcpSocket::readyRead, this, [&] { got += user.readAll(); });
        user.connectToHost(QHostAddress::LocalHost, port);
        // The greeting must be exactly "login: " before anything else is sent; the call typed in
        // lower case comes back upper case in the welcome.
        QTRY_COMPARE_WITH_TIMEOUT(got, QByteArray("login: "), Generous);
        user.write("g0xyz\r\n");
        QTRY_VERIFY_WITH_TIMEOUT(got.contains("G0XYZ de DEMO-1"), Generous);
        got.clear();
        user.write("DX 14025.0 xx1xx test\r\n");
        QTRY_VERIFY_WITH_TIMEOUT(got.contains(" dxdemo >"), Generous);
        // The user's own spot comes back as a "DX de" line in the same columns dxDeColumns checks.
        QVERIFY(got.startsWith("DX de G0XYZ:     14025.0  XX1XX        test "));
        got.clear();
        user.write("sh/dx\r\n");
        QTRY_VERIFY_WITH_TIMEOUT(got.contains(" dxdemo >"), Generous);
        QVERIFY(got.contains("XX1XX"));
        // sh/dx lists the spot, but not as a "DX de" line.
        QVERIFY(!got.contains("DX de"));
    }
};

// The node needs no widgets, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TestDemoNode)
#include "tst_demonode.moc"
