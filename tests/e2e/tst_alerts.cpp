// Alerts through a whole session against the demo node: the spots the node announces go through
// the decoder and the store to the watch list; a match gives the terminal line, the trace line,
// the sound, the desktop notice and the row's mark, once per call and band within the quiet time
// on the fake clock; the node's answer to SH/DX alerts for nothing.
#include "alerter.h"
#include "clustercommands.h"
#include "demonodesession.h"
#include "desktopnotifications.h"
#include "homestation.h"
#include "inifile.h"
#include "runtimedir.h"
#include "sessionfakes.h"
#include "tracecapture.h"

#include <QTemporaryDir>
#include <QTest>

namespace {

constexpr int Generous = 10000; // ms; only waits for socket events, never measures them

struct RecordingNotice : DesktopNotice {
    QByteArrayList shown;
    void show(const QByteArray &summary, const QByteArray &body) override
    {
        shown << summary + " | " + body;
    }
};

} // namespace

class TestAlerts : public QObject
{
    Q_OBJECT

private slots:
    void spotsOfTheNodeAlert()
    {
        TraceCapture trace;
        PrivateRuntimeDir runtime;
        DemoNodeSession demo;
        IniFile &settings = demo.settings;
        // Another user spots a watched call before the session connects: it comes back only in
        // the node's answer to SH/DX.
        QVERIFY(demo.spotByAnotherUser("DX 7012.5 3y0j cq cq", "3Y0J"));

        settings.write(keys::Speech, "0");
        settings.write(keys::AlertCalls, "3Y0*,VP8PJ");
        settings.write(keys::AlertCountries, "Japan[15m]");
        SessionFakes fakes;
        RecordingNotice notice;
        Session::Ports ports = fakes.ports();
        ports.desktopNotice = &notice;
        FakeClock clock;
        clock.t = QDateTime::currentSecsSinceEpoch(); // the node dates its listing so
        Session session(settings, &clock);
        session.setUp(ports);
        QTRY_VERIFY_WITH_TIMEOUT(!session.homeStation().countriesLoading(), Generous);
        QVERIFY(DemoNodeSession::logIn(session, clock, fakes.terminal));
        const SpotStore &store = session.spotStore();

        // The first spot of VP8PJ alerts; its row is marked.
        session.sendTypedLine("DX 14025.0 vp8pj up 1\n");
        QTRY_COMPARE_WITH_TIMEOUT(store.count(), 1, Generous);
        QVERIFY(fakes.terminal.all().contains("\r\n*** ALERT VP8PJ 14025.0 call VP8PJ\r\n"));
        QVERIFY(store.place(store.newestSlot()).alerted);
        // Another spot of it on the same band within ten minutes does not, but one on another
        // band does, and so does a Japanese station on 15 m; one on 20 m is not watched.
        clock.t += 300;
        session.sendTypedLine("DX 14026.0 vp8pj qsx\n");
        session.sendTypedLine("DX 21025.0 vp8pj cq\n");
        session.sendTypedLine("DX 21030.0 ja1brk cq\n");
        session.sendTypedLine("DX 14030.0 ja1abc cq\n");
        QTRY_COMPARE_WITH_TIMEOUT(store.count(), 5, Generous);
        QVERIFY(!store.place(1).alerted);
        QVERIFY(store.place(2).alerted);
        QVERIFY(store.place(3).alerted);
        QVERIFY(!store.place(4).alerted);
        // Ten minutes after the first, the same band alerts again.
        clock.t += 301;
        session.sendTypedLine("DX 14027.0 vp8pj qrt soon\n");
        QTRY_COMPARE_WITH_TIMEOUT(store.count(), 6, Generous);
        QVERIFY(store.place(5).alerted);

        // The node's answer to SH/DX brings 3Y0J, which the list watches: no alert.
        const qsizetype before = fakes.terminal.all().size();
        session.commands().askDxList();
        QTRY_VERIFY_WITH_TIMEOUT(fakes.terminal.all().mid(before).contains("dxdemo >"), Generous);
        QTRY_COMPARE_WITH_TIMEOUT(store.count(), 7, Generous);
        QCOMPARE(fieldText(store.at(store.newestSlot()).dxCall), "3Y0J");
        QVERIFY(!store.place(store.newestSlot()).alerted);

        const QByteArrayList expected{
            "alert VP8PJ 14025.0 call VP8PJ", "alert VP8PJ 21025.0 call VP8PJ",
            "alert JA1BRK 21030.0 country Japan", "alert VP8PJ 14027.0 call VP8PJ"};
        QCOMPARE(TraceCapture::starting("alert "), expected);
        QCOMPARE(fakes.terminal.all().count("*** ALERT "), 4);
        QVERIFY(fakes.terminal.all().contains("*** ALERT JA1BRK 21030.0 country Japan"));
        QCOMPARE(notice.shown.size(), 4);
        QCOMPARE(notice.shown[2], QByteArray("ALERT JA1BRK 21030.0 | country Japan"));
        // With speech off, the sounds are the alerts'.
        QCOMPARE(fakes.speaker.played.size(), 4);
        session.shutDown();
    }

    // The operator's new watch list is taken after Properties, while connected.
    void newWatchListAfterProperties()
    {
        QTemporaryDir dir;
        IniFile settings(dir.filePath(QStringLiteral("DORIVIDE.INI")));
        SessionFakes fakes;
        RecordingNotice notice;
        Session::Ports ports = fakes.ports();
        ports.desktopNotice = &notice;
        FakeClock clock;
        Session session(settings, &clock);
        session.setUp(ports);
        QVERIFY(session.alerter().settings().watch.isEmpty());
        settings.write(keys::AlertCalls, "K1*");
        settings.write(keys::AlertQuietMinutes, "2");
        session.reloadAfterProperties();
        QCOMPARE(session.alerter().settings().quietSeconds, 120);
        QCOMPARE(session.alerter().settings().watch.entries.size(), std::size_t(1));
        session.shutDown();
    }
};

QTEST_GUILESS_MAIN(TestAlerts)
#include "tst_alerts.moc"
