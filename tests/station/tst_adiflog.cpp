// The operator's ADIF log: the fields that are read, damaged and unfinished records, and what the
// log says a spot is (new country, new band, new mode, worked before, worked but not confirmed by
// the confirmations that count) against the package's cty.dat.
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
    // Runs once before every other slot and fills countries_, which all the later slots read. An
    // empty table fails the whole run with the packagecountries::missing message, so no later
    // result is ever judged against no countries.
    void initTestCase()
    {
        countries_ = packagecountries::table();
        QVERIFY2(!countries_.isEmpty(), packagecountries::missing);
    }

    void readsTheFields()
    {
        // The expected record and skip counts come from samplelog itself, so the sample text and
        // this test cannot drift apart.
        const AdifLog log = adif::read(samplelog::text);
        QCOMPARE(int(log.qsos.size()), samplelog::qsos);
        QCOMPARE(log.skipped, samplelog::skipped);
        const Qso &first = log.qsos[0];
        QCOMPARE(first.call, QByteArray("DL6FBL"));
        QCOMPARE(bandplan::bandName(first.band).toByteArray(), QByteArray("20m"));
        QCOMPARE(first.mode, QByteArray("CW"));
        QCOMPARE(first.modeClass, bandplan::ModeClass::Cw);
        // Date and time are read as plain integers in the form YYYYMMDD and HHMMSS: 2023-01-05
        // 12:00:00 becomes 20230105 and 120000.
        QCOMPARE(first.date, 20230105);
        QCOMPARE(first.time, 120000);
        const Qso &lower = log.qsos[1]; // names in lower case, the band from FREQ in MHz
        QCOMPARE(lower.call, QByteArray("DL1XYZ"));
        QCOMPARE(bandplan::bandName(lower.band).toByteArray(), QByteArray("40m"));
        QCOMPARE(lower.modeClass, bandplan::ModeClass::Phone);
        // A DXCC field is kept as an integer on the QSO, apart from the call.
        QCOMPARE(log.qsos[2].dxcc, 339);
        const Qso &sub = log.qsos[4]; // the submode is what the operator saw
        QCOMPARE(sub.mode, QByteArray("USB"));
        QCOMPARE(sub.modeClass, bandplan::ModeClass::Phone);
        // An early morning time loses its leading zero in the integer, so 08:15:00 becomes 81500.
        QCOMPARE(sub.time, 81500);
    }

    // Each row gives the raw text, the number of QSOs kept and the number of records counted as
    // skipped. Damaged or unfinished records are skipped and counted, and the records after them
    // are still read. Bare end marks, a header and bytes with no tags yield nothing and count
    // nothing.
    void records_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("qsos");
        QTest::addColumn<int>("skipped");
        const QByteArray qso = "<CALL:4>W1AW <BAND:3>20m <EOR>";
        QTest::newRow("no header") << qso << 1 << 0;
        QTest::newRow("empty file") << QByteArray() << 0 << 0;
        QTest::newRow("header only") << QByteArray("log\n<EOH>\n") << 0 << 0;
        // Text before the first tag is passed over even when no EOH follows it, so the record is
        // still read.
        QTest::newRow("header without EOH") << QByteArray("log ") + qso << 1 << 0;
        QTest::newRow("type after the length") << QByteArray("<CALL:4:S>W1AW<EOR>") << 1 << 0;
        // The counted length decides where the data ends: the nine bytes "<EOR> <x>" are comment
        // text, not an end mark and a tag.
        QTest::newRow("data holding < and >")
            << QByteArray("<COMMENT:9><EOR> <x><CALL:4>W1AW<EOR>") << 1 << 0;
        // A record with no CALL is skipped and counted, and the following record is still kept.
        QTest::newRow("no call") << QByteArray("<BAND:3>20m <EOR>") + qso << 1 << 1;
        QTest::newRow("length beyond the end") << qso + "<CALL:99>W1AW" << 1 << 1;
        // A minus sign is not read as a number, so the length is rejected rather than moving the
        // read backwards.
        QTest::newRow("length not a number") << QByteArray("<CALL:-4>W1AW<EOR>") + qso << 1 << 1;
        // A length far too large for the text makes the record skipped; it does not stop the read.
        QTest::newRow("huge length") << QByteArray("<CALL:99999999999>W1AW<EOR>") + qso << 1 << 1;
        QTest::newRow("tag never closed") << qso + "<CALL:4" << 1 << 1;
        // Fields with no EOR after them at the end of the text count as a skipped record, not as a
        // QSO.
        QTest::newRow("cut inside a record") << qso + "<CALL:4>W1AW <BAND:3>20m" << 1 << 1;
        QTest::newRow("end marks only") << QByteArray("<EOR><EOR><eor>") << 0 << 0;
        QTest::newRow("binary") << QByteArray(2048, '\xff') << 0 << 0;
        // A zero length gives an empty call, which is skipped like a record with no call.
        QTest::newRow("zero length") << QByteArray("<CALL:0><EOR>") + qso << 1 << 1;
    }
    void records()
    {
        QFETCH(QByteArray, text);
        const AdifLog log = adif::read(text);
        QTEST(int(log.qsos.size()), "qsos");
        QTEST(log.skipped, "skipped");
    }

    // Each row is a spot: DX call, frequency in kHz, comment and the expected Need when judged
    // against the sample log. A frequency outside every band, such as 9000 kHz, leaves only the
    // country to judge.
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
        // A /MM call gets no country, so its need stays Unknown.
        QTest::newRow("maritime mobile") << QByteArray("DL2ABC/MM") << QByteArray("14025.0")
                                         << QByteArray("") << int(Need::Unknown);
    }
    // Builds the index from the sample log and first checks that it holds every QSO and has none
    // unresolved, so a wrong need cannot come from a dropped QSO.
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
        // The same SpotPlace is then judged again with no index, which shows that judge overwrites
        // an earlier need.
        spotplace::judge(place, &worked);
        QTEST(int(place.need), "need");
        spotplace::judge(place, nullptr); // without a log nothing is needed
        QCOMPARE(place.need, Need::Unknown);
    }

    // Germany confirmed by card on 20 m CW and by LoTW on 40 m SSB, Japan by eQSL on 20 m FT8 and
    // not at all on 15 m CW, the USA not at all ("N", "R"), Australia by a card written "y".
    void confirmations_data()
    {
        // Each row adds the set of confirmation kinds that count, as a comma list. The Need is
        // judged against the six-QSO log built in confirmations.
        QTest::addColumn<QByteArray>("call");
        QTest::addColumn<QByteArray>("frequency");
        QTest::addColumn<QByteArray>("comment");
        QTest::addColumn<QByteArray>("counted");
        QTest::addColumn<int>("need");
        // Builds one row from plain C strings, so the table below stays one call per line.
        const auto row = [](const char *name, const char *call, const char *frequency,
                            const char *comment, const char *counted, Need need) {
            QTest::newRow(name) << QByteArray(call) << QByteArray(frequency) << QByteArray(comment)
                                << QByteArray(counted) << int(need);
        };
        row("card counts", "DL2ABC", "14025.0", "CW", "QSL", Need::Worked);
        // The 20 m CW QSO is confirmed only by card, so with only LOTW counted the spot is worked
        // but unconfirmed.
        row("card not chosen", "DL2ABC", "14025.0", "CW", "LOTW", Need::Unconfirmed);
        row("LoTW on its band and mode", "DL2ABC", "7150.0", "SSB", "LOTW", Need::Worked);
        // The band and the mode may be confirmed by different QSOs. The 40 m SSB QSO confirms 40 m
        // by LoTW, and the 20 m CW QSO confirms CW by card, so a 40 m CW spot counts as confirmed.
        row("band by LoTW, mode by card", "DL2ABC", "7025.0", "CW", "QSL,LOTW", Need::Worked);
        row("band by LoTW, mode by a card not chosen", "DL2ABC", "7025.0", "CW", "LOTW",
            Need::Unconfirmed);
        row("eQSL not chosen", "JA1XYZ", "14074.0", "FT8", "QSL,LOTW", Need::Unconfirmed);
        row("eQSL chosen", "JA1XYZ", "14074.0", "FT8", "EQSL", Need::Worked);
        row("worked, confirmed on no QSO of the band", "JA1XYZ", "21025.0", "CW", "QSL,LOTW,EQSL",
            Need::Unconfirmed);
        row("N and R confirm nothing", "W1XYZ", "14025.0", "CW", "QSL,LOTW,EQSL",
            Need::Unconfirmed);
        row("lower-case y", "VK2IO", "14025.0", "CW", "QSL", Need::Worked);
        // An empty set asks for no confirmation, so any worked spot stays Worked.
        row("nothing chosen: worked is worked", "W1XYZ", "14025.0", "CW", "", Need::Worked);
        // Confirmation choices only refine a worked spot; they never turn NewBand or NewCountry
        // into something else.
        row("a new band stays a new band", "DL2ABC", "21025.0", "CW", "QSL", Need::NewBand);
        row("a new country stays one", "ZL2IFB", "14025.0", "CW", "QSL", Need::NewCountry);
        row("no band: the country alone", "DL2ABC", "9000.0", "", "LOTW", Need::Worked);
        // With no band, the country alone must be confirmed, and no W1 QSO is.
        row("no band, country not confirmed", "W1XYZ", "9000.0", "", "QSL", Need::Unconfirmed);
    }
    void confirmations()
    {
        QFETCH(QByteArray, call);
        QFETCH(QByteArray, frequency);
        QFETCH(QByteArray, comment);
        QFETCH(QByteArray, counted);
        // The inline log holds one record for each confirmation case: Y, lower-case y, N, R, an
        // absent field and each of the three kinds.
        const AdifLog log = adif::read(
            "<CALL:6>DL6FBL <BAND:3>20m <MODE:2>CW <QSL_RCVD:1>Y <LOTW_QSL_RCVD:1>N <EOR>\n"
            "<CALL:6>DL1XYZ <BAND:3>40m <MODE:3>SSB <LOTW_QSL_RCVD:1>Y <EOR>\n"
            "<CALL:6>JA1BRK <BAND:3>20m <MODE:3>FT8 <EQSL_QSL_RCVD:1>Y <EOR>\n"
            "<CALL:6>JA1ABC <BAND:3>15m <MODE:2>CW <EOR>\n"
            "<CALL:4>W1AW <BAND:3>20m <MODE:2>CW <QSL_RCVD:1>N <LOTW_QSL_RCVD:1>R <EOR>\n"
            "<CALL:5>VK2IO <BAND:3>20m <MODE:2>CW <qsl_rcvd:1>y <EOR>\n");
        QCOMPARE(int(log.qsos.size()), 6);
        // The first record has QSL_RCVD Y and LOTW_QSL_RCVD N, so only the card bit is set.
        QCOMPARE(log.qsos[0].confirmations, quint8(adif::QslCard));
        // Neither N nor R sets a bit.
        QCOMPARE(log.qsos[4].confirmations, quint8(0));
        const WorkedIndex worked = WorkedIndex::build(log.qsos, countries_);
        SpotPlace place = spotplace::locate(countries_, call, "G3SXW", frequency, comment);
        spotplace::judge(place, &worked, adif::confirmationsNamed(counted));
        QTEST(int(place.need), "need");
    }

    // Names are parsed into a set and written back in the fixed order QSL, LOTW, EQSL, whatever
    // order and case they were given in. Unknown words, empty pieces and stray bytes are dropped.
    void confirmationNames_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("kept");
        QTest::newRow("all") << QByteArray("QSL,LOTW,EQSL") << QByteArray("QSL,LOTW,EQSL");
        QTest::newRow("case, blanks, order") << QByteArray(" eqsl , Qsl") << QByteArray("QSL,EQSL");
        QTest::newRow("unknown words") << QByteArray("QRZ,LOTW,,Y") << QByteArray("LOTW");
        QTest::newRow("none") << QByteArray() << QByteArray();
        // The length 7 is given so that the embedded NUL byte stays inside the array instead of
        // ending it.
        QTest::newRow("binary") << QByteArray("\xff\x00,LOTW", 7) << QByteArray("LOTW");
    }
    void confirmationNames()
    {
        QFETCH(QByteArray, text);
        // Checks the round trip: text to set, then set back to text.
        QTEST(adif::confirmationsText(adif::confirmationsNamed(text)), "kept");
    }

    // last() returns the QSO with the latest date for a DXCC number, or null when the log has
    // none.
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
        // Q1ABC and W1AW/MM resolve to no country, while W1AW does.
        const AdifLog log = adif::read("<CALL:5>Q1ABC<EOR><CALL:4>W1AW<EOR><CALL:7>W1AW/MM<EOR>");
        const WorkedIndex worked = WorkedIndex::build(log.qsos, countries_);
        // An unresolved QSO is left out of qsoCount and counted in unresolved instead, so the two
        // together cover every QSO read.
        QCOMPARE(worked.qsoCount(), 1);
        QCOMPARE(worked.unresolved(), 2);
    }

private:
    // Filled once in initTestCase and shared by every slot.
    CountryTable countries_;
};

// Runs the slots under a QCoreApplication, without a GUI.
QTEST_GUILESS_MAIN(TestAdifLog)
#include "tst_adiflog.moc"
