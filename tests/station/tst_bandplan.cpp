// Bands and modes: the mode a spot is in (comment first, then the calling channels and the band's
// segments), the rig mode set for it, the band of a frequency and of an ADIF band name, and the
// award class of a logged mode.
#include "bandplan.h"

#include <QTest>

using bandplan::Mode;
using bandplan::ModeClass;

class TestBandPlan : public QObject
{
    Q_OBJECT

private slots:
    // Each row gives a frequency, a spot comment and the rig mode string expected. A mode word in
    // the comment wins over the band segment, and the first mode word wins. A word only counts
    // when it stands alone. An empty rig mode means that no mode is set.
    void spotModes_data()
    {
        QTest::addColumn<double>("kHz");
        QTest::addColumn<QByteArray>("comment");
        QTest::addColumn<QByteArray>("rigMode");
        const auto row = [](const char *name, double kHz, const char *comment, const char *rig) {
            QTest::newRow(name) << kHz << QByteArray(comment) << QByteArray(rig);
        };
        row("skimmer CW", 14025.0, "CW 12 dB 25 WPM CQ", "CW");
        row("WPM alone says CW", 7012.5, "17 dB 28 WPM", "CW");
        row("FT8 in the comment", 21074.0, "FT8 -08dB", "PKTUSB");
        row("ft8 in lower case", 7074.0, "ft8 tnx", "PKTUSB");
        row("FT4 in the comment", 14080.0, "FT4", "PKTUSB");
        row("RTTY", 14085.0, "RTTY 45 BPS", "RTTY");
        row("BPS says RTTY", 21085.0, "22 dB 45 BPS", "RTTY");
        row("PSK31", 14070.5, "PSK31", "PKTUSB");
        row("the comment beats the band", 14250.0, "CW up 2", "CW");
        // "FT8 not CW" gives FT8 because FT8 comes first, even though CW is also a whole word.
        row("first mode word wins", 14075.0, "FT8 not CW", "PKTUSB");
        row("CW segment", 14022.3, "up 1", "CW");
        // The sideband follows the band: the rows expect USB on 20 m, 10 m and 60 m, and LSB on 40
        // m, 80 m and 160 m.
        row("phone segment, 20 m: upper sideband", 14195.0, "loud", "USB");
        row("phone segment, 40 m: lower sideband", 7150.0, "", "LSB");
        row("phone segment, 80 m: lower sideband", 3799.0, "59", "LSB");
        row("phone segment, 160 m: lower sideband", 1850.0, "", "LSB");
        row("60 m is upper sideband", 5360.0, "SSB", "USB");
        row("SSB word on 10 m", 28495.0, "SSB loud in NA", "USB");
        row("FT8 channel without a word", 14075.5, "", "PKTUSB");
        row("FT4 channel without a word", 7049.0, "", "PKTUSB");
        // The digital segment alone does not tell which digital mode is in use, so no rig mode is
        // set.
        row("digital segment without a word", 14090.0, "", "");
        row("30 m is CW", 10114.0, "QSX up 2", "CW");
        row("outside every band", 15000.0, "", "");
        // CW inside CWOPS is not a mode word, so the 20 m phone segment decides and gives USB.
        row("mode word in a longer word is none", 14250.0, "CWOPS member", "USB");
        row("AM is a time of day", 14250.0, "QRV till 10 AM", "USB");
        row("FM on 2 m", 145500.0, "FM", "FM");
    }
    void spotModes()
    {
        QFETCH(double, kHz);
        QFETCH(QByteArray, comment);
        const Mode mode = bandplan::spotMode(kHz, comment);
        // rigMode also takes the frequency, because the same SSB mode becomes USB or LSB depending
        // on the band.
        QTEST(bandplan::rigMode(mode, kHz).toByteArray(), "rigMode");
    }

    // The band edges are inclusive: 1800 and 7300 kHz fall inside their bands. Gaps between bands,
    // zero and negative frequencies give no band.
    void bands_data()
    {
        QTest::addColumn<double>("kHz");
        QTest::addColumn<QByteArray>("band");
        QTest::newRow("160 m low edge") << 1800.0 << QByteArray("160m");
        QTest::newRow("80 m") << 3799.0 << QByteArray("80m");
        QTest::newRow("40 m top edge") << 7300.0 << QByteArray("40m");
        QTest::newRow("20 m") << 14025.0 << QByteArray("20m");
        QTest::newRow("17 m") << 18100.0 << QByteArray("17m");
        QTest::newRow("10 m") << 29600.0 << QByteArray("10m");
        QTest::newRow("6 m") << 50313.0 << QByteArray("6m");
        QTest::newRow("2 m") << 144300.0 << QByteArray("2m");
        QTest::newRow("70 cm") << 432100.0 << QByteArray("70cm");
        QTest::newRow("between bands") << 7500.0 << QByteArray();
        QTest::newRow("zero") << 0.0 << QByteArray();
        QTest::newRow("negative") << -14025.0 << QByteArray();
    }
    void bands()
    {
        QFETCH(double, kHz);
        QFETCH(QByteArray, band);
        const int index = bandplan::bandOf(kHz);
        // bandName, bandNamed and bandOf are checked against each other, so the name, the index
        // and the edges have to agree.
        QCOMPARE(bandplan::bandName(index).toByteArray(), band);
        const bandplan::Edges edges = bandplan::bandEdges(index);
        if (!band.isEmpty()) {
            QCOMPARE(bandplan::bandNamed(band), index);
            QCOMPARE(bandplan::bandNamed(band.toUpper()), index); // ADIF ignores case
            QVERIFY(edges.low <= kHz && kHz <= edges.high);
            // Mapping each edge back to the same band confirms that both ends of the range are
            // inclusive.
            QCOMPARE(bandplan::bandOf(edges.low), index);
            QCOMPARE(bandplan::bandOf(edges.high), index);
        } else {
            // NoBand gives an empty name and the edges 0.0 to 0.0.
            QCOMPARE(index, bandplan::NoBand);
            QCOMPARE(edges.low, 0.0);
            QCOMPARE(edges.high, 0.0);
        }
    }

    // Near misses, such as an unknown metre value, a number with no unit or a doubled unit, are
    // not bands. Blanks around a valid name are ignored.
    void adifBandsThatAreNoBands()
    {
        for (const char *name : {"", "21m", "20", "m", "20mm", "2190"})
            QCOMPARE(bandplan::bandNamed(name), bandplan::NoBand);
        // 14000 kHz is the lower edge of 20 m, so " 20m " must give the 20 m index.
        QCOMPARE(bandplan::bandNamed(" 20m "), bandplan::bandOf(14000));
    }

    // Each ADIF mode maps to an award class, ignoring case. SSTV counts as phone, MFSK, RTTY and
    // PSK count as digital, and an empty mode is Unknown.
    void modeClasses_data()
    {
        QTest::addColumn<QByteArray>("adifMode");
        QTest::addColumn<int>("modeClass");
        QTest::newRow("CW") << QByteArray("CW") << int(ModeClass::Cw);
        QTest::newRow("cw") << QByteArray("cw") << int(ModeClass::Cw);
        QTest::newRow("SSB") << QByteArray("SSB") << int(ModeClass::Phone);
        QTest::newRow("USB") << QByteArray("USB") << int(ModeClass::Phone);
        QTest::newRow("AM") << QByteArray("AM") << int(ModeClass::Phone);
        QTest::newRow("FM") << QByteArray("FM") << int(ModeClass::Phone);
        QTest::newRow("SSTV counts as phone") << QByteArray("SSTV") << int(ModeClass::Phone);
        QTest::newRow("FT8") << QByteArray("FT8") << int(ModeClass::Digital);
        QTest::newRow("MFSK (FT4)") << QByteArray("MFSK") << int(ModeClass::Digital);
        QTest::newRow("RTTY") << QByteArray("RTTY") << int(ModeClass::Digital);
        QTest::newRow("PSK") << QByteArray("PSK") << int(ModeClass::Digital);
        QTest::newRow("none") << QByteArray("") << int(ModeClass::Unknown);
    }
    void modeClasses()
    {
        QFETCH(QByteArray, adifMode);
        QTEST(int(bandplan::adifModeClass(adifMode)), "modeClass");
    }

    // Every spot mode is named, the name is read back as an ADIF mode, and its class must equal
    // classOf. This makes a spot and a logged QSO of the same mode fall into one class.
    void spotModesAndLogModesMeet()
    {
        // A spot's mode falls in the class its ADIF name falls in.
        for (Mode mode :
             {Mode::Cw, Mode::Ssb, Mode::Ft8, Mode::Ft4, Mode::Rtty, Mode::Psk, Mode::Am, Mode::Fm})
            QCOMPARE(bandplan::classOf(mode), bandplan::adifModeClass(bandplan::modeName(mode)));
        QCOMPARE(bandplan::classOf(Mode::Unknown), ModeClass::Unknown);
    }
};

QTEST_GUILESS_MAIN(TestBandPlan)
#include "tst_bandplan.moc"
