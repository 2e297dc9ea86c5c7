// Calls as the operator types them on the welcome dialog and the Radio page: real calls of every
// shape pass, typing slips and node aliases that are no call do not.
#include "callsign.h"

#include <QTest>

class TestCallsign : public QObject
{
    Q_OBJECT

private slots:
    // A call needs a digit in its base part, so an alias with no digit, or digits only in the SSID
    // as in DEMO-1, is rejected. An SSID is one or two digits, and at most three slash-separated
    // parts are allowed.
    void calls_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("call");
        QTest::newRow("plain") << QByteArray("G0ABC") << true;
        QTest::newRow("lower case") << QByteArray("dl1abc") << true;
        QTest::newRow("digit first") << QByteArray("2E0XYZ") << true;
        QTest::newRow("short") << QByteArray("K1A") << true;
        QTest::newRow("ends in digits") << QByteArray("4U1UN") << true;
        QTest::newRow("ssid") << QByteArray("G0ABC-2") << true;
        QTest::newRow("ssid 15") << QByteArray("N0CALL-15") << true;
        QTest::newRow("two-digit ssid 99") << QByteArray("G0ABC-99") << true;
        QTest::newRow("three-digit ssid") << QByteArray("G0ABC-100") << false;
        QTest::newRow("prefix") << QByteArray("EA8/DL1ABC") << true;
        QTest::newRow("suffix") << QByteArray("DL1ABC/P") << true;
        QTest::newRow("both") << QByteArray("EA8/DL1ABC/QRP") << true;
        QTest::newRow("special event") << QByteArray("GB100RSGB") << true;
        QTest::newRow("alias, no digit") << QByteArray("MBCDX") << false;
        QTest::newRow("node call") << QByteArray("DEMO-1") << false;
        QTest::newRow("empty") << QByteArray() << false;
        QTest::newRow("digits only") << QByteArray("12345") << false;
        QTest::newRow("blank inside") << QByteArray("G0 ABC") << false;
        QTest::newRow("dash, no ssid") << QByteArray("G0ABC-") << false;
        QTest::newRow("ssid of letters") << QByteArray("G0ABC-X") << false;
        QTest::newRow("trailing slash") << QByteArray("G0ABC/") << false;
        QTest::newRow("four parts") << QByteArray("A/G0ABC/P/M") << false;
        // Twelve characters with no slash is over the length limit.
        QTest::newRow("too long") << QByteArray("G0ABCDEFGHIJ") << false;
        QTest::newRow("punctuation") << QByteArray("G0AB.C") << false;
        // The literal holds the non-ASCII letter in the source file's encoding, so it arrives as
        // bytes outside ASCII.
        QTest::newRow("non-ASCII letter") << QByteArray("G0ABÇ") << false;
    }
    void calls()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, call);
        QCOMPARE(callsign::isCall(text), call);
    }
};

QTEST_GUILESS_MAIN(TestCallsign)
#include "tst_callsign.moc"
