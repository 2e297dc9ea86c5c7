// The operator's ADIF log: the fields that are read, damaged and unfinished records, and what the
// log says a spot is (new country, new band, new mode, worked before) against the package's
// cty.dat.
#include "adiflog.h"
#include "countrytable.h"
#include "packagecountries.h"
#include "samplelog.h"
#include "spotplace.h"
#include "workedindex.h"

#include <QTest>

class TestAdifLog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        countries_ = packagecountries::table();
        QVERIFY2(!countries_.isEmpty(), packagecountries::missing);
    }

    void readsTheFields()
    {
        const AdifLog log = adif::read(samplelog::text);
        QCOMPARE(int(log.qsos.size()), samplelog::qsos);
        QCOMPARE(log.skipped, samplelog::skipped);
        const Qso &first = log.qsos[0];
        QCOMPARE(first.call, QByteArray("DL6FBL"));
        QCOMPARE(bandplan::bandName(first.band).toByteArray(), QByteArray("20m"));
        QCOMPARE(first.mode, QByteArray("CW"));
        QCOMPARE(first.modeClass, bandplan::ModeClass::Cw);
        QCOMPARE(first.date, 20230105);
        QCOMPARE(first.time, 120000);
        const Qso &lower = log.qsos[1]; // names in lower case, the band from FREQ in MHz
        QCOMPARE(lower.call, QByteArray("DL1XYZ"));
        QCOMPARE(bandplan::bandName(lower.band).toByteArray(), QByteArray("40m"));
        QCOMPARE(lower.modeClass, bandplan::ModeClass::Phone);
        QCOMPARE(log.qsos[2].dxcc, 339);
        const Qso &sub = log.qsos[4]; // the submode is what the operator saw
        QCOMPARE(sub.mode, QByteArray("USB"));
        QCOMPARE(sub.modeClass, bandplan::ModeClass::Phone);
        QCOMPARE(sub.time, 81500);
    }

    void records_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("qsos");
        QTest::addColumn<int>("skipped");
        const QByteArray qso = "<CALL:4>W1AW <BAND:3>20m <EOR>";
        QTest::newRow("no header") << qso << 1 << 0;
        QTest::newRow("empty file") << QByteArray() << 0 << 0;
        QTest::newRow("header only") << QByteArray("log\n<EOH>\n") << 0 << 0;
        QTest::newRow("header without EOH") << QByteArray("log ") + qso << 1 << 0;
        QTest::newRow("type after the length") << QByteArray("<CALL:4:S>W1AW<EOR>") << 1 << 0;
        QTest::newRow("data holding < and >")
            << QByteArray("<COMMENT:9><EOR> <x><CALL:4>W1AW<EOR>") << 1 << 0;
        QTest::newRow("no call") << QByteArray("<BAND:3>20m <EOR>") + qso << 1 << 1;
        QTest::newRow("length beyond the end") << qso + "<CALL:99>W1AW" << 1 << 1;
        QTest::newRow("length not a number") << QByteArray("<CALL:-4>W1AW<EOR>") + qso << 1 << 1;
        QTest::newRow("huge length") << QByteArray("<CALL:99999999999>W1AW<EOR>") + qso << 1 << 1;
        QTest::newRow("tag never closed") << qso + "<CALL:4" << 1 << 1;
        QTest::newRow("cut inside a record") << qso + "<CALL:4>W1AW <BAND:3>20m" << 1 << 1;
        QTest::newRow("end marks only") << QByteArray("<EOR><EOR><eor>") << 0 << 0;
        QTest::newRow("binary") << QByteArray(2048, '\xff') << 0 << 0;
        QTest::newRow("zero length") << QByteArray("<CALL:0><EOR>") + qso << 1 << 1;
    }
    void records()
    {
        QFETCH(QByteArray, text);
        const AdifLog log = adif::read(text);
        QTEST(int(log.qsos.size()), "qsos");
        QTEST(log.skipped, "skipped");
    }

    void needs_data()
    {
        QTest::addColumn<QByteArray>("call");
        QTest::addColumn<QByteArray>("frequency");
        QTest::addColumn<QByteArray>("comment");
        QTest::addColumn<int>("need");
        QTest::newRow("new country") << QByteArray("VK2IO") << QByteArray("14025.0")
                                     << QByteArray("CW") << int(Need::NewCountry);
        QTest::newRow("new band") << QByteArray("DL2ABC") << QByteArray("21025.0")
                                  << QByteArray("CW") << int(Need::NewBand);
        QTest::newRow("new mode") << QByteArray("DL2ABC") << QByteArray("14074.0")
                                  << QByteArray("FT8") << int(Need::NewMode);
        QTest::newRow("worked") << QByteArray("DL2ABC") << QByteArray("14025.0") << QByteArray("")
                                << int(Need::Worked);
        QTest::newRow("worked through a WAE country")
            << QByteArray("I2ABC") << QByteArray("21025.0") << QByteArray("CW")
            << int(Need::Worked);
        QTest::newRow("worked by DXCC number") << QByteArray("JA7XYZ") << QByteArray("14075.0")
                                               << QByteArray("FT8") << int(Need::Worked);
        QTest::newRow("a number-only QSO counts")
            << QByteArray("K5ABC") << QByteArray("50313.0") << QByteArray("") << int(Need::Worked);
        QTest::newRow("no band: only the country is asked")
            << QByteArray("DL2ABC") << QByteArray("9000.0") << QByteArray("") << int(Need::Worked);
        QTest::newRow("maritime mobile") << QByteArray("DL2ABC/MM") << QByteArray("14025.0")
                                         << QByteArray("") << int(Need::Unknown);
    }
    void needs()
    {
        QFETCH(QByteArray, call);
        QFETCH(QByteArray, frequency);
        QFETCH(QByteArray, comment);
        const AdifLog log = adif::read(samplelog::text);
        const WorkedIndex worked = WorkedIndex::build(log.qsos, countries_);
        QCOMPARE(worked.qsoCount(), samplelog::qsos);
        QCOMPARE(worked.unresolved(), 0);
        SpotPlace place = spotplace::locate(countries_, call, "G3SXW", frequency, comment);
        spotplace::judge(place, &worked);
        QTEST(int(place.need), "need");
        spotplace::judge(place, nullptr); // without a log nothing is needed
        QCOMPARE(place.need, Need::Unknown);
    }

    void lastQsoIsTheLatest()
    {
        const WorkedIndex worked = WorkedIndex::build(adif::read(samplelog::text).qsos, countries_);
        const LastQso *usa = worked.last(291);
        QVERIFY(usa);
        QCOMPARE(usa->date, 20240615);
        QCOMPARE(bandplan::bandName(usa->band).toByteArray(), QByteArray("15m"));
        QCOMPARE(usa->mode, QByteArray("USB"));
        QVERIFY(!worked.last(150)); // Australia
    }

    void unresolvedQsosAreCounted()
    {
        const AdifLog log = adif::read("<CALL:5>Q1ABC<EOR><CALL:4>W1AW<EOR><CALL:7>W1AW/MM<EOR>");
        const WorkedIndex worked = WorkedIndex::build(log.qsos, countries_);
        QCOMPARE(worked.qsoCount(), 1);
        QCOMPARE(worked.unresolved(), 2);
    }

private:
    CountryTable countries_;
};

QTEST_GUILESS_MAIN(TestAdifLog)
#include "tst_adiflog.moc"
