// Skimmer spots as real feeds write them: the mode, signal and speed read from the comment, the
// spotter's marks taken off for the country file, and comments that only look alike left alone.
#include "countrytable.h"
#include "skimmerspot.h"
#include "spotplace.h"

#include <QTest>

using Mode = bandplan::Mode;
using Unit = SkimmerReading::SpeedUnit;

// Checks skimmerspot::read over comment forms, skimmerspot::spotterCall over spotter marks, and
// spotplace::locate giving the spotter's continent from a small parsed table.
class TestSkimmerSpot : public QObject
{
    Q_OBJECT

private slots:
    void readings_data()
    {
        QTest::addColumn<QByteArray>("spotter");
        QTest::addColumn<QByteArray>("comment");
        QTest::addColumn<bool>("skimmer");
        QTest::addColumn<bool>("hasSignal");
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("snr");
        QTest::addColumn<int>("speed");
        QTest::addColumn<int>("unit");
        // Mode and unit enums are stored as int because the columns are declared int.
        const auto row = [](const char *name, const char *spotter, const char *comment,
                            bool skimmer, bool signal, Mode mode, int snr, int speed, Unit unit) {
            QTest::newRow(name) << QByteArray(spotter) << QByteArray(comment) << skimmer << signal
                                << int(mode) << snr << speed << int(unit);
        };
        row("cw cq", "DL1ABC-#", "CW 24 dB 28 WPM CQ", true, true, Mode::Cw, 24, 28, Unit::Wpm);
        // As the node pads its columns.
        row("cw padded", "W3LPL-#", "CW    24 dB  28 WPM  CQ     ", true, true, Mode::Cw, 24, 28,
            Unit::Wpm);
        // A comment with no speed gives speed 0 and Unit::None; the signal is still read.
        row("ft8 negative", "K1TTT-#", "FT8 -12 dB", true, true, Mode::Ft8, -12, 0, Unit::None);
        row("ft8 with offset", "K1TTT-#", "FT8 -3 dB 1428 Hz", true, true, Mode::Ft8, -3, 0,
            Unit::None);
        row("rtty", "OH6BG-#", "RTTY 15 dB 45 BPS", true, true, Mode::Rtty, 15, 45, Unit::Bps);
        row("psk31", "OH6BG-#", "PSK31 9 dB 31 BPS CQ", true, true, Mode::Psk, 9, 31, Unit::Bps);
        // A leading plus sign is read as a positive SNR.
        row("ft4", "K1TTT-#", "FT4 +2 dB", true, true, Mode::Ft4, 2, 0, Unit::None);
        row("dB joined", "KM3T-2", "CW 7dB 22 WPM NCDXF B", true, true, Mode::Cw, 7, 22, Unit::Wpm);
        row("lower case", "VE7CC-1", "cw 30 db 19 wpm", true, true, Mode::Cw, 30, 19, Unit::Wpm);
        // Skimmer form from a spotter without the mark (some nodes pass the SSID only).
        row("form without mark", "W3LPL-2", "CW 11 dB 33 WPM BEACON", true, true, Mode::Cw, 11, 33,
            Unit::Wpm);
        // The mark alone makes it a skimmer spot, with nothing read.
        row("mark, other comment", "DL1ABC-#", "tnx qso", true, false, Mode::Unknown, 0, 0,
            Unit::None);
        row("mark, empty comment", "DL1ABC-#", "", true, false, Mode::Unknown, 0, 0, Unit::None);
        // Operators' comments that look a little like the form are no skimmer spots.
        row("human cw", "G3SXW", "CW up 2", false, false, Mode::Unknown, 0, 0, Unit::None);
        row("human report", "G3SXW", "599 in London", false, false, Mode::Unknown, 0, 0,
            Unit::None);
        row("dB without number", "G3SXW", "CW loud dB", false, false, Mode::Unknown, 0, 0,
            Unit::None);
        row("unknown mode word", "G3SXW", "SSB 20 dB", false, false, Mode::Unknown, 0, 0,
            Unit::None);
        // A six-digit number spoils the form, so the whole comment is not read as a reading.
        row("number too long", "G3SXW", "CW 123456 dB", false, false, Mode::Unknown, 0, 0,
            Unit::None);
        // A missing, non-numeric or zero speed still keeps the mode and SNR. Only the speed is
        // left at 0 with Unit::None.
        row("speed without unit", "DL1ABC-#", "CW 12 dB 25", true, true, Mode::Cw, 12, 0,
            Unit::None);
        row("speed of letters", "DL1ABC-#", "CW 12 dB xx WPM", true, true, Mode::Cw, 12, 0,
            Unit::None);
        row("zero speed", "DL1ABC-#", "CW 12 dB 0 WPM", true, true, Mode::Cw, 12, 0, Unit::None);
        // The # counts as a mark only after a final dash, so a # inside the call makes no skimmer.
        row("mark not at end", "DL1#ABC", "hello", false, false, Mode::Unknown, 0, 0, Unit::None);
    }
    // Every field is compared, so fields a row leaves unset must come out at their zero values.
    void readings()
    {
        QFETCH(QByteArray, spotter);
        QFETCH(QByteArray, comment);
        const SkimmerReading reading = skimmerspot::read(spotter, comment);
        QTEST(reading.skimmer, "skimmer");
        QTEST(reading.hasSignal, "hasSignal");
        QTEST(int(reading.mode), "mode");
        QTEST(reading.snrDb, "snr");
        QTEST(reading.speed, "speed");
        QTEST(int(reading.speedUnit), "unit");
    }

    void spotterCalls_data()
    {
        QTest::addColumn<QByteArray>("spotter");
        QTest::addColumn<QByteArray>("call");
        QTest::newRow("skimmer mark") << QByteArray("DL1ABC-#") << QByteArray("DL1ABC");
        QTest::newRow("ssid") << QByteArray("W3LPL-2") << QByteArray("W3LPL");
        // One or two digits after the dash are an SSID and are removed. Three digits or a letter
        // (the next rows) are kept as written.
        QTest::newRow("two-digit ssid") << QByteArray("VE7CC-15") << QByteArray("VE7CC");
        QTest::newRow("plain") << QByteArray("G3SXW") << QByteArray("G3SXW");
        QTest::newRow("portable with mark")
            << QByteArray("EA8/DL1ABC-#") << QByteArray("EA8/DL1ABC");
        QTest::newRow("other suffix kept") << QByteArray("DL1ABC-X") << QByteArray("DL1ABC-X");
        QTest::newRow("three digits kept") << QByteArray("DL1ABC-123") << QByteArray("DL1ABC-123");
        // With nothing before the dash, the text stays whole rather than becoming empty.
        QTest::newRow("dash only") << QByteArray("-#") << QByteArray("-#");
        QTest::newRow("blanks") << QByteArray(" K1TTT-# ") << QByteArray("K1TTT");
    }
    void spotterCalls()
    {
        QFETCH(QByteArray, spotter);
        // The result is converted to QByteArray to compare it with the column.
        QTEST(skimmerspot::spotterCall(spotter).toByteArray(), "call");
    }

    // The spotter's continent reaches the spot through the marks, also for an exact call of the
    // country file.
    void spotterContinentThroughMarks_data()
    {
        QTest::addColumn<QByteArray>("spotter");
        QTest::addColumn<QByteArray>("continent");
        QTest::newRow("skimmer of a prefix") << QByteArray("TL2AA-#") << QByteArray("EU");
        QTest::newRow("exact call with ssid") << QByteArray("TL1ABC-2") << QByteArray("NA");
        QTest::newRow("exact call skimmer") << QByteArray("TL1ABC-#") << QByteArray("NA");
        // A spotter the table does not know gives an empty continent.
        QTest::newRow("unknown") << QByteArray("ZZ9ZZ-#") << QByteArray();
    }
    void spotterContinentThroughMarks()
    {
        QFETCH(QByteArray, spotter);
        // TL1ABC is listed as an exact call under Westland (NA), so stripping the marks has to
        // leave the bare call for the exact match to win over Testland's TL.
        const CountryTable countries = CountryTable::parse(
            "Testland:  14:  27:  EU:   50.00:    -5.00:    -1.0:  TL:\n    TL;\n"
            "Westland:  05:  08:  NA:   40.00:    75.00:     5.0:  WL:\n    WL,=TL1ABC;\n");
        // The spotted call, frequency and comment stay the same in every row; only the spotter
        // changes.
        const SpotPlace place =
            spotplace::locate(countries, "TL3XX", spotter, "14025.0", "CW 12 dB 25 WPM");
        QTEST(QByteArray(place.spotterContinent), "continent");
    }
};

QTEST_GUILESS_MAIN(TestSkimmerSpot)
#include "tst_skimmerspot.moc"
