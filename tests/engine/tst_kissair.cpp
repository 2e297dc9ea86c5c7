// kissair's channel: air time at the bit rate with the sender's TXDELAY, one frame on the air at a
// time (listen before talk), overlapping frames destroyed when collisions are on, random loss per
// receiver; and its server relaying KISS frames between TCP clients, never back to the sender.
#include "airchannel.h"
#include "kissairserver.h"
#include "spin.h"

#include <QTcpSocket>
#include <QTest>

class TestKissAir : public QObject
{
    Q_OBJECT
private slots:
    void airTime_data();
    void airTime();
    void listensBeforeTalking();
    void collisionsDestroyBoth();
    void lossShare();
    void serverRelaysToTheOthers();
};

void TestKissAir::airTime_data()
{
    QTest::addColumn<int>("baud");
    QTest::addColumn<int>("txDelay");
    QTest::addColumn<int>("bytes");
    QTest::addColumn<qint64>("ms");
    // (bytes + 2 flags + 2 FCS) * 8 bits at the bit rate, after the key-up delay.
    QTest::newRow("1200 bd, 146 bytes") << 1200 << 0 << 146 << qint64(1000);
    QTest::newRow("1200 bd, TXDELAY 30") << 1200 << 30 << 146 << qint64(1300);
    QTest::newRow("9600 bd, 20 bytes") << 9600 << 0 << 20 << qint64(20);
}

void TestKissAir::airTime()
{
    QFETCH(int, baud);
    QFETCH(int, txDelay);
    QFETCH(int, bytes);
    QFETCH(qint64, ms);
    AirChannel air({baud, 0, false, 1});
    air.addClient(1);
    air.addClient(2);
    air.setTxDelay(1, txDelay);
    QCOMPARE(air.airTimeMs(1, bytes), ms);
    air.send(1, QByteArray(bytes, 'x'), 1000);
    QVERIFY(air.take(1000 + ms - 1).isEmpty());
    const QList<AirChannel::Delivery> got = air.take(1000 + ms);
    QCOMPARE(got.size(), 1);
    QCOMPARE(got.first().to, 2);
    QCOMPARE(got.first().frame, QByteArray(bytes, 'x'));
}

// Two stations send at once: the second waits until the first is off the air; nobody hears
// their own frame.
void TestKissAir::listensBeforeTalking()
{
    AirChannel air({1200, 0, false, 1});
    for (int c = 1; c <= 3; ++c)
        air.addClient(c);
    air.send(1, QByteArray(146, 'a'), 0);
    air.send(2, QByteArray(146, 'b'), 0);
    QCOMPARE(*air.nextEvent(), qint64(1000));
    const QList<AirChannel::Delivery> first = air.take(1000);
    QCOMPARE(first.size(), 2);
    for (const AirChannel::Delivery &d : first)
        QVERIFY(d.to != 1 && d.frame.startsWith('a'));
    QCOMPARE(*air.nextEvent(), qint64(2000));
    const QList<AirChannel::Delivery> second = air.take(2000);
    QCOMPARE(second.size(), 2);
    for (const AirChannel::Delivery &d : second)
        QVERIFY(d.to != 2 && d.frame.startsWith('b'));
    QCOMPARE(air.counts().collided, 0);
}

void TestKissAir::collisionsDestroyBoth()
{
    AirChannel air({1200, 0, true, 1});
    for (int c = 1; c <= 3; ++c)
        air.addClient(c);
    air.send(1, QByteArray(146, 'a'), 0);
    air.send(2, QByteArray(146, 'b'), 500);  // keys up while 1 is still on the air
    air.send(3, QByteArray(146, 'c'), 1600); // after both
    QVERIFY(air.take(1600).isEmpty());
    QCOMPARE(air.counts().collided, 2);
    const QList<AirChannel::Delivery> got = air.take(2600);
    QCOMPARE(got.size(), 2);
    QVERIFY(got.first().frame.startsWith('c'));
}

void TestKissAir::lossShare()
{
    AirChannel air({1'000'000, 0.3, false, 7});
    air.addClient(1);
    air.addClient(2);
    for (int i = 0; i < 2000; ++i)
        air.send(1, "frame", i);
    const qsizetype got = air.take(1'000'000).size();
    QVERIFY2(got > 1250 && got < 1550, qPrintable(QString::number(got)));
    QCOMPARE(air.counts().lost + got, 2000);
}

void TestKissAir::serverRelaysToTheOthers()
{
    KissAirServer server({9600, 0, false, 1});
    QVERIFY(server.listen(QHostAddress::LocalHost, 0));
    QTcpSocket a, b, c;
    for (QTcpSocket *s : {&a, &b, &c})
        s->connectToHost(QHostAddress::LocalHost, server.serverPort());
    QVERIFY(spinUntil([&] { return server.clients() == 3; }));
    // A TXDELAY, then a frame split in two writes.
    a.write(kiss::parameterFrame(0, kiss::TxDelay, 5));
    a.write(kiss::dataFrame(0, "hello").left(4));
    a.flush();
    QTest::qWait(20);
    a.write(kiss::dataFrame(0, "hello").mid(4));
    QByteArray gotB, gotC, gotA;
    QVERIFY(spinUntil([&] {
        gotA += a.readAll();
        gotB += b.readAll();
        gotC += c.readAll();
        return !gotB.isEmpty() && !gotC.isEmpty();
    }));
    QCOMPARE(gotB, kiss::dataFrame(0, "hello"));
    QCOMPARE(gotC, kiss::dataFrame(0, "hello"));
    QTest::qWait(50);
    QVERIFY(a.readAll().isEmpty() && gotA.isEmpty());
    c.abort();
    QVERIFY(spinUntil([&] { return server.clients() == 2; }));
}

QTEST_GUILESS_MAIN(TestKissAir)
#include "tst_kissair.moc"
