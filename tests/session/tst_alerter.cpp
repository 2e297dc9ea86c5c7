// The alerter on the fake clock: one alert per call and band within the quiet time, another band
// or the end of the quiet time alerting again; what one alert gives (terminal line, trace line,
// sound, desktop notice); the program's own sound when the operator chose none.
#include "alerter.h"
#include "desktopnotifications.h"
#include "fakes.h"
#include "packagecountries.h"
#include "spots.h"
#include "tracecapture.h"
#include "wavinfo.h"

#include <QFile>
#include <QTest>

namespace {

struct RecordingNotice : DesktopNotice {
    QList<std::pair<QByteArray, QByteArray>> shown;
    void show(const QByteArray &summary, const QByteArray &body) override
    {
        shown.append({summary, body});
    }
};

const CountryTable &countries()
{
    static const CountryTable table = packagecountries::table();
    return table;
}

struct Bench {
    FakeClock clock;
    RecordingTerminal terminal;
    RecordingSpeaker speaker;
    RecordingNotice notice;
    Alerter alerter{clock};

    explicit Bench(const QByteArray &calls, int quietSeconds = 600)
    {
        AlertSettings s;
        s.watch.entries = watchtext::parseEntries(WatchEntry::Kind::Call, calls);
        s.quietSeconds = quietSeconds;
        alerter.setPorts({&terminal, &speaker, &notice});
        alerter.apply(s);
    }
    bool offer(const QByteArray &call, const QByteArray &frequency)
    {
        const SpotRecord spot = makeSpot(call, frequency);
        const SpotPlace place = spotplace::locate(countries(), call, "G3SXW", frequency, "");
        return alerter.offer(spot, place, countries());
    }
};

} // namespace

class TestAlerter : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY2(!countries().isEmpty(), packagecountries::missing); }

    // Each row: spots offered one after another, "CALL FREQ +SECONDS" (seconds after the first),
    // and which of them alert.
    void quietTime_data()
    {
        QTest::addColumn<QByteArrayList>("spots");
        QTest::addColumn<QByteArray>("alerts");

        QTest::newRow("same call and band within the time")
            << QByteArrayList{"VP8PJ 14025.0 +0", "VP8PJ 14025.5 +60", "VP8PJ 14010.0 +599"}
            << QByteArray("100");
        QTest::newRow("other band")
            << QByteArrayList{"VP8PJ 14025.0 +0", "VP8PJ 21025.0 +60", "VP8PJ 14025.0 +120"}
            << QByteArray("110");
        QTest::newRow("after the time")
            << QByteArrayList{"VP8PJ 14025.0 +0", "VP8PJ 14025.0 +600", "VP8PJ 14025.0 +900",
                              "VP8PJ 14025.0 +1200"}
            << QByteArray("1101");
        QTest::newRow("other call")
            << QByteArrayList{"VP8PJ 14025.0 +0", "3Y0J 14025.0 +1"} << QByteArray("11");
        QTest::newRow("call case does not matter")
            << QByteArrayList{"VP8PJ 14025.0 +0", "vp8pj 14025.0 +1"} << QByteArray("10");
        QTest::newRow("not watched")
            << QByteArrayList{"DL6FBL 14025.0 +0", "VP8PJ 14025.0 +1"} << QByteArray("01");
        QTest::newRow("clock set back")
            << QByteArrayList{"VP8PJ 14025.0 +600", "VP8PJ 14025.0 +0"} << QByteArray("11");
    }

    void quietTime()
    {
        QFETCH(QByteArrayList, spots);
        QFETCH(QByteArray, alerts);
        Bench b("VP8PJ,3Y0*");
        const qint64 start = b.clock.t;
        QByteArray raised;
        for (const QByteArray &s : spots) {
            const QByteArrayList f = s.split(' ');
            b.clock.t = start + f[2].mid(1).toLongLong();
            raised += b.offer(f[0], f[1]) ? '1' : '0';
        }
        QCOMPARE(raised, alerts);
        QCOMPARE(b.notice.shown.size(), alerts.count('1'));
        QCOMPARE(b.speaker.played.size(), alerts.count('1'));
    }

    // A flood of calls: letting go of those whose quiet time is over never lets go of one still
    // quiet.
    void manyCallsKeepTheirQuietTime()
    {
        Bench b("*");
        const qint64 start = b.clock.t;
        for (int i = 0; i < 9000; ++i) {
            b.clock.t = start + i / 10;
            QVERIFY(b.offer("K" + QByteArray::number(i) + "X", "14025.0"));
        }
        // The first calls are more than ten minutes old by now, the last ones not.
        QVERIFY(b.offer("K0X", "14025.0"));
        QVERIFY(!b.offer("K8999X", "14025.0"));
        QVERIFY(!b.offer("K8000X", "14025.0"));
        b.clock.t = start + 899 + 600;
        QVERIFY(b.offer("K8999X", "14025.0"));
    }

    void noQuietTime()
    {
        Bench b("VP8PJ", 0);
        QVERIFY(b.offer("VP8PJ", "14025.0"));
        QVERIFY(b.offer("VP8PJ", "14025.0"));
    }

    void oneAlertSaysItEverywhere()
    {
        TraceCapture trace;
        Bench b("3Y0*");
        QVERIFY(b.offer("3Y0J", " 14025.0"));
        QCOMPARE(b.terminal.all(), QByteArray("\r\n*** ALERT 3Y0J 14025.0 call 3Y0*\r\n"));
        QCOMPARE(TraceCapture::starting("alert "), QByteArrayList{"alert 3Y0J 14025.0 call 3Y0*"});
        QCOMPARE(b.notice.shown.size(), 1);
        QCOMPARE(b.notice.shown[0].first, QByteArray("ALERT 3Y0J 14025.0"));
        QCOMPARE(b.notice.shown[0].second, QByteArray("call 3Y0*"));
        // The program's own sound, copied where the speaker can play it: a WAV it accepts.
        QCOMPARE(b.speaker.played.size(), 1);
        QCOMPARE(b.speaker.played[0].size(), 1);
        QFile own(QFile::decodeName(b.speaker.played[0][0]));
        QVERIFY(own.open(QIODevice::ReadOnly));
        const QByteArray bytes = own.readAll();
        const wavinfo::Check check = wavinfo::check(bytes, bytes.size());
        QVERIFY2(check.durationMs, check.problem.constData());
        QVERIFY(*check.durationMs > 100 && *check.durationMs < 1000);
    }

    void operatorsSound()
    {
        Bench b("VP8PJ");
        AlertSettings s = b.alerter.settings();
        s.soundFile = "/home/op/bell.wav";
        b.alerter.apply(s);
        QVERIFY(b.offer("VP8PJ", "14025.0"));
        QCOMPARE(b.speaker.played, QList<QByteArrayList>{{"/home/op/bell.wav"}});
    }

    void unknownCountryIsToldOnce()
    {
        Bench b("");
        AlertSettings s;
        s.watch.entries = watchtext::parseEntries(WatchEntry::Kind::Country, "Atlantis;Japan");
        b.alerter.apply(s);
        QVERIFY(b.offer("JA1BRK", "21025.0"));
        QVERIFY(!b.offer("DL6FBL", "21025.0"));
        QCOMPARE(b.terminal.all().count("Atlantis"), 1);
        QVERIFY(b.terminal.all().contains(
            "Alert country \"Atlantis\" is no country of the country file."));
        QVERIFY(b.terminal.all().contains("*** ALERT JA1BRK 21025.0 country Japan"));
    }
};

QTEST_GUILESS_MAIN(TestAlerter)
#include "tst_alerter.moc"
