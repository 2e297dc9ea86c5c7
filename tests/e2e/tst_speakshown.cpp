// "Speak only what is shown": off (the default) every new spot is spoken; on, only the spots the
// DX list's filter shows, whether the switch and the filter come from the settings file at start
// or are changed while the session runs. Spots come from the demo node; the speaker records.
#include "clustercommands.h"
#include "demonodesession.h"
#include "filtersettings.h"
#include "inifile.h"
#include "runtimedir.h"
#include "sessionfakes.h"

#include <QTest>

namespace {

constexpr int Generous = 10000; // ms; only waits for socket events, never measures them

} // namespace

class TestSpeakShown : public QObject
{
    Q_OBJECT

private slots:
    void spokenSpots_data()
    {
        QTest::addColumn<QByteArray>("section");
        QTest::addColumn<bool>("changeWhileRunning");
        QTest::addColumn<QByteArrayList>("spoken");
        QTest::newRow("off: every spot, whatever the filter")
            << QByteArray("BANDS=20m\r\nSPEAKSHOWN=0") << false
            << QByteArrayList{"XX1XX", "YY1YY", "ZZ1ZZ"};
        QTest::newRow("on: the 20 m spots only")
            << QByteArray("BANDS=20m\r\nSPEAKSHOWN=1") << false << QByteArrayList{"XX1XX", "ZZ1ZZ"};
        QTest::newRow("on, calls filtered")
            << QByteArray("CALLS=Y*\r\nSPEAKSHOWN=1") << false << QByteArrayList{"YY1YY"};
        QTest::newRow("on with an open filter: every spot")
            << QByteArray("SPEAKSHOWN=1") << false << QByteArrayList{"XX1XX", "YY1YY", "ZZ1ZZ"};
        QTest::newRow("switched on while running, 40 m shown")
            << QByteArray() << true << QByteArrayList{"YY1YY"};
    }
    void spokenSpots()
    {
        QFETCH(QByteArray, section);
        QFETCH(bool, changeWhileRunning);
        PrivateRuntimeDir runtime;
        DemoNodeSession demo;
        IniFile &settings = demo.settings;
        for (const QByteArray &line : section.split('\n')) {
            const QList<QByteArray> kv = line.trimmed().split('=');
            if (kv.size() == 2)
                settings.writeString("FILTER", kv[0], kv[1]);
        }
        SessionFakes fakes;
        FakeClock clock;
        clock.t = QDateTime::currentSecsSinceEpoch();
        Session session(settings, &clock);
        session.setUp(fakes.ports());
        if (changeWhileRunning) {
            QVERIFY(!session.speaksOnlyShown());
            SpotFilter forty;
            forty.bands = filtertext::readBands("40m");
            session.setSpeechFilter(true, forty);
        }
        QVERIFY(DemoNodeSession::logIn(session, clock, fakes.terminal));
        session.sendTypedLine("DX 14025.0 xx1xx test\n");
        session.sendTypedLine("DX 7012.0 yy1yy test\n");
        session.sendTypedLine("DX 14080.0 zz1zz test\n");
        QTRY_COMPARE_WITH_TIMEOUT(session.spotStore().count(), 3, Generous);
        QByteArrayList spoken;
        for (const QByteArrayList &files : fakes.speaker.played) {
            QByteArray call;
            for (const QByteArray &file : files.mid(1))
                call += file.first(file.indexOf('.'));
            spoken << call;
        }
        QTEST(spoken, "spoken");
        // The filter never keeps a spot from the store or the view.
        QCOMPARE(fakes.view.added, 3);
        session.shutDown();
    }
};

QTEST_MAIN(TestSpeakShown)
#include "tst_speakshown.moc"
