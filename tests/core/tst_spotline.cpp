// Spot lines cut into records: the standard layout, skimmer lines, long spotters that push the
// frequency right, short lines, lines that are no spots, and the date of a spot made before
// midnight.
#include "spotline.h"

#include <QDateTime>
#include <QTest>
#include <QTimeZone>

namespace {

// 2026-12-06 15:58:41 UTC, a Sunday.
const qint64 sunday =
    QDateTime(QDate(2026, 12, 6), QTime(15, 58, 41), QTimeZone::utc()).toSecsSinceEpoch();

// A line in the standard columns as nodes write it: spotter and colon from 6, frequency ending at
// 23, DX call from 26, comment from 39 (31 columns), time from 70.
QByteArray standardLine(const QByteArray &spotter, const QByteArray &freq, const QByteArray &dx,
                        const QByteArray &comment, const QByteArray &time)
{
    QByteArray line = "DX de " + spotter + ':';
    line += QByteArray(24 - line.size() - freq.size(), ' ') + freq + "  ";
    line += dx.leftJustified(13, ' ') + comment.leftJustified(31, ' ') + time;
    return line;
}

// A line as a real node formats it for a user whose page is `width` columns wide: the spotter and
// colon in 7 columns, the frequency right-aligned in 11 with one decimal, two blanks, the DX call
// in 12 columns and one blank, the comment padded to 30 columns plus what the page is wider than
// 80, one blank and the time; a locator may follow. Longer fields push the rest along.
QByteArray nodeLine(const QByteArray &spotter, double kHz, const QByteArray &dx,
                    const QByteArray &comment, const QByteArray &time, int width = 80,
                    const QByteArray &locator = {})
{
    QByteArray line = "DX de " + (spotter + ':').leftJustified(7, ' ');
    line += QByteArray::number(kHz, 'f', 1).rightJustified(11, ' ') + "  ";
    line += dx.leftJustified(12, ' ') + ' ';
    line += comment.leftJustified(30 + width - 80, ' ') + ' ' + time;
    if (!locator.isEmpty())
        line += ' ' + locator;
    return line;
}

// A line as a node of today formats it: the spotter and colon padded to 9 columns, one blank, the
// frequency in 8 columns with one decimal (a longer one takes blanks from the spotter's padding),
// two blanks and the DX call padded to 12 columns; then blanks are taken back from the end for as
// long as the line is longer than 38 columns and ends in two blanks, so that the comment keeps its
// column 39 after a long spotter; one blank, the comment padded to 30 columns, one blank, the time.
QByteArray todaysNodeLine(const QByteArray &spotter, double kHz, const QByteArray &dx,
                          const QByteArray &comment, const QByteArray &time)
{
    QByteArray from = (spotter + ':').leftJustified(9, ' ');
    const QByteArray frequency = QByteArray::number(kHz, 'f', 1).rightJustified(8, ' ');
    while (frequency.size() >= 9 && from.size() + frequency.size() > 17 && from.endsWith(' '))
        from.chop(1);
    QByteArray front = "DX de " + from + ' ' + frequency + "  " + dx.leftJustified(12, ' ');
    while (front.size() > 38 && front.endsWith("  "))
        front.chop(1);
    return front + ' ' + comment.leftJustified(30, ' ') + ' ' + time;
}

} // namespace

class TestSpotLine : public QObject
{
    Q_OBJECT

    // The columns of the tables that fields() checks a decoded line against.
    static void addFieldColumns()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QByteArray>("spotter");
        QTest::addColumn<QByteArray>("frequency");
        QTest::addColumn<QByteArray>("dxCall");
        QTest::addColumn<QByteArray>("comment");
        QTest::addColumn<int>("hour");
        QTest::addColumn<int>("minute");
    }

private slots:
    void layoutIsStandard()
    {
        const QByteArray line = standardLine("G0AAA", "14025.0", "XX1XX", "test", "1250Z");
        QCOMPARE(line, QByteArray("DX de G0AAA:     14025.0  XX1XX        test                "
                                  "           1250Z"));
        QCOMPARE(nodeLine("G0AAA", 14025.0, "XX1XX", "test", "1250Z"), line);
    }

    void fields_data()
    {
        addFieldColumns();

        const QByteArray comment31 = "up 5 loud in EU QSL via bureau  ";
        QTest::newRow("standard") << standardLine("XQ7VUX", "14025.0", "XX1XX", comment31.left(31),
                                                  "1234Z") +
                                         "\a\a"
                                  << QByteArray("XQ7VUX") << QByteArray("14025.0")
                                  << QByteArray("XX1XX") << comment31.left(31) << 12 << 34;
        QTest::newRow("spotter upper-cased, dx call kept")
            << standardLine("g0aaa", "7005.5", "xx1xx/p", "cq", "0905Z") << QByteArray("G0AAA")
            << QByteArray("7005.5") << QByteArray("xx1xx/p")
            << QByteArray("cq").leftJustified(31, ' ') << 9 << 5;
        QTest::newRow("frequency up to 25, call from 26 without a blank")
            << QByteArray("DX de XQ7VUX:      14025.04X1XX").leftJustified(70, ' ') + "1234Z"
            << QByteArray("XQ7VUX") << QByteArray("14025.0") << QByteArray("4X1XX")
            << QByteArray(31, ' ') << 12 << 34;
        QTest::newRow("skimmer")
            << QByteArray("DX de DL1ABC-#:  14025.0  XX1XX        CW 12 dB 25 WPM CQ          "
                          "   1250Z")
            << QByteArray("DL1ABC-#") << QByteArray("14025.0") << QByteArray("XX1XX")
            << QByteArray("CW 12 dB 25 WPM CQ             ") << 12 << 50;
        QTest::newRow("7-character spotter, colon at 13")
            << standardLine("W3LPL-2", "21074.0", "XX1XX", "FT8", "1250Z") << QByteArray("W3LPL-2")
            << QByteArray("21074.0") << QByteArray("XX1XX")
            << QByteArray("FT8").leftJustified(31, ' ') << 12 << 50;
        QTest::newRow("9-character spotter pushes the frequency right")
            << QByteArray("DX de EA8/DL1AB: 14025.0  XX1XX        test                        "
                          "   1250Z")
            << QByteArray("EA8/DL1AB") << QByteArray("14025.0") << QByteArray("XX1XX")
            << QByteArray("test").leftJustified(31, ' ') << 12 << 50;
        QTest::newRow("long call cut by the node, no colon")
            << QByteArray("DX de W3LPL-2    14025.0  XX1XX        test                        "
                          "   1250Z")
            << QByteArray("W3LPL-2") << QByteArray("14025.0") << QByteArray("XX1XX")
            << QByteArray("test").leftJustified(31, ' ') << 12 << 50;
        QTest::newRow("spotter longer than the field")
            << QByteArray("DX de EA8/DL1ABC-12345: 14025.0 XX1XX test 0001Z")
            << QByteArray("EA8/DL1ABC-123") << QByteArray("14025.0") << QByteArray("XX1XX")
            << QByteArray("test ") << 0 << 1;
        QTest::newRow("compact line: the comment after the call")
            << QByteArray("DX de G0AAA: 14025.0 XX1XX up 2 loud 0907Z") << QByteArray("G0AAA")
            << QByteArray("14025.0") << QByteArray("XX1XX") << QByteArray("up 2 loud ") << 9 << 7;
        QTest::newRow("comment with leading blanks in its column")
            << standardLine("G0AAA", "14025.0", "XX1XX", "  up 2", "1250Z") << QByteArray("G0AAA")
            << QByteArray("14025.0") << QByteArray("XX1XX")
            << QByteArray("  up 2").leftJustified(31, ' ') << 12 << 50;
        QTest::newRow("a time in the comment: the last one counts")
            << standardLine("G0AAA", "14025.0", "XX1XX", "QRV 0800Z daily", "1250Z")
            << QByteArray("G0AAA") << QByteArray("14025.0") << QByteArray("XX1XX")
            << QByteArray("QRV 0800Z daily").leftJustified(31, ' ') << 12 << 50;
        QTest::newRow("colour reset after the time")
            << standardLine("G0AAA", "14025.0", "XX1XX", "cq", "1250Z") + "\x1b[0m\a"
            << QByteArray("G0AAA") << QByteArray("14025.0") << QByteArray("XX1XX")
            << QByteArray("cq").leftJustified(31, ' ') << 12 << 50;
        QTest::newRow("ten-digit frequency")
            << standardLine("G0AAA", "10368100.0", "XX1XX", "EME", "1250Z") << QByteArray("G0AAA")
            << QByteArray("10368100.0") << QByteArray("XX1XX")
            << QByteArray("EME").leftJustified(31, ' ') << 12 << 50;
        QTest::newRow("241 GHz") << standardLine("G0AAA", "241920000.0", "XX1XX", "", "1250Z")
                                 << QByteArray("G0AAA") << QByteArray("241920000.0")
                                 << QByteArray("XX1XX") << QByteArray(31, ' ') << 12 << 50;
        QTest::newRow("largest whole part a node carries")
            << QByteArray("DX de G0AAA: 2147483647.0 XX1XX test 1250Z") << QByteArray("G0AAA")
            << QByteArray("2147483647.0") << QByteArray("XX1XX") << QByteArray("test ") << 12 << 50;
    }

    // Lines of a real node: the usual layout, calls longer than the call column, a page wider than
    // 80 columns, a locator after the time, long spotters and the skimmer layout. The DX call is
    // the whole word, the comment what stands between it and the time, the time the last
    // HHMMZ word.
    void realNodeLines_data()
    {
        addFieldColumns();
        const QByteArray comment = "CQ up 2 loud";
        const auto padded = [](const QByteArray &text, int width) {
            return text.leftJustified(width, ' ');
        };
        QTest::newRow("usual layout")
            << nodeLine("G0AAA", 14025.0, "XX1XX", comment, "1250Z") << QByteArray("G0AAA")
            << QByteArray("14025.0") << QByteArray("XX1XX") << padded(comment, 31) << 12 << 50;
        QTest::newRow("12-character call")
            << nodeLine("G0AAA", 7005.5, "KH6/W1ABC/QR", comment, "0018Z") << QByteArray("G0AAA")
            << QByteArray("7005.5") << QByteArray("KH6/W1ABC/QR") << padded(comment, 31) << 0 << 18;
        QTest::newRow("13-character call")
            << nodeLine("G0AAA", 7005.5, "KH6/W1ABC/QRP", comment, "0108Z") << QByteArray("G0AAA")
            << QByteArray("7005.5") << QByteArray("KH6/W1ABC/QRP") << padded(comment, 31) << 1 << 8;
        QTest::newRow("14-character call")
            << nodeLine("G0AAA", 7005.5, "VP2E/W1ABC/QRP", comment, "1459Z") << QByteArray("G0AAA")
            << QByteArray("7005.5") << QByteArray("VP2E/W1ABC/QRP") << padded(comment, 31) << 14
            << 59;
        QTest::newRow("set/width 100")
            << nodeLine("G0AAA", 14025.0, "XX1XX", QByteArray(45, 'w'), "1250Z", 100)
            << QByteArray("G0AAA") << QByteArray("14025.0") << QByteArray("XX1XX")
            << padded(QByteArray(45, 'w'), 51) << 12 << 50;
        QTest::newRow("locator after the time")
            << nodeLine("G0AAA", 14025.0, "XX1XX", comment, "1250Z", 80, "IO91")
            << QByteArray("G0AAA") << QByteArray("14025.0") << QByteArray("XX1XX")
            << padded(comment, 31) << 12 << 50;
        QTest::newRow("long spotter, nine-digit frequency")
            << nodeLine("EA8/DL1ABC-2", 10368100.0, "XX1XX", comment, "1250Z")
            << QByteArray("EA8/DL1ABC-2") << QByteArray("10368100.0") << QByteArray("XX1XX")
            << padded(comment, 31) << 12 << 50;
        QTest::newRow("skimmer")
            << QByteArray("DX de DL1ABC-#:  14025.0  XX1XX        CW 12 dB 25 WPM CQ          "
                          "   1250Z\a\a")
            << QByteArray("DL1ABC-#") << QByteArray("14025.0") << QByteArray("XX1XX")
            << QByteArray("CW 12 dB 25 WPM CQ             ") << 12 << 50;
    }
    void realNodeLines() { fields(); }

    // Lines of a node of today, which keeps the comment in its column 39 when a long spotter or a
    // long frequency pushes the DX call right, and puts it after a call that overran its column.
    void todaysNodeLines_data()
    {
        addFieldColumns();
        const auto padded = [](const QByteArray &text) { return text.leftJustified(31, ' '); };
        QTest::newRow("usual layout")
            << todaysNodeLine("G0AAA", 14025.0, "XX1XX", "CQ up 2", "1250Z") << QByteArray("G0AAA")
            << QByteArray("14025.0") << QByteArray("XX1XX") << padded("CQ up 2") << 12 << 50;
        QTest::newRow("long spotter: comment in its column")
            << todaysNodeLine("EA8/DL1ABC", 14010.0, "K1ABC", "by test long spotter", "0312Z")
            << QByteArray("EA8/DL1ABC") << QByteArray("14010.0") << QByteArray("K1ABC")
            << padded("by test long spotter") << 3 << 12;
        QTest::newRow("long spotter and a long call")
            << todaysNodeLine("EA8/DL1ABC", 14010.0, "KH6/W1ABC", "by test", "0312Z")
            << QByteArray("EA8/DL1ABC") << QByteArray("14010.0") << QByteArray("KH6/W1ABC")
            << padded("by test") << 3 << 12;
        QTest::newRow("10 GHz from a 7-character spotter")
            << todaysNodeLine("W3LPL-2", 10368100.0, "XX1XX", "EME", "1459Z")
            << QByteArray("W3LPL-2") << QByteArray("10368100.0") << QByteArray("XX1XX")
            << padded("EME") << 14 << 59;
        QTest::newRow("call that overran its column")
            << todaysNodeLine("EA8/DL1ABC", 14010.0, "VP2E/W1ABC/QRP", "up 5", "0312Z")
            << QByteArray("EA8/DL1ABC") << QByteArray("14010.0") << QByteArray("VP2E/W1ABC/QRP")
            << padded("up 5") << 3 << 12;
    }
    void todaysNodeLines() { fields(); }

    // The line of the long spotter, as a node sent it.
    void todaysLayoutIsTheNodes()
    {
        QCOMPARE(todaysNodeLine("EA8/DL1ABC", 14010.0, "K1ABC", "by test long spotter", "0312Z"),
                 QByteArray("DX de EA8/DL1ABC:  14010.0  K1ABC      by test long spotter        "
                            "   0312Z"));
        QCOMPARE(todaysNodeLine("G0AAA", 14025.0, "XX1XX", "test", "1250Z"),
                 nodeLine("G0AAA", 14025.0, "XX1XX", "test", "1250Z"));
    }
    void fields()
    {
        QFETCH(QByteArray, line);
        const std::optional<SpotRecord> spot = spotline::parse(line, sunday);
        QVERIFY(spot);
        QTEST(fieldText(spot->spotter).toByteArray(), "spotter");
        QTEST(fieldText(spot->frequency).toByteArray(), "frequency");
        QTEST(fieldText(spot->dxCall).toByteArray(), "dxCall");
        QTEST(fieldText(spot->comment).toByteArray(), "comment");
        QFETCH(int, hour);
        QFETCH(int, minute);
        QCOMPARE(QDateTime::fromSecsSinceEpoch(spot->time, QTimeZone::utc()),
                 QDateTime(QDate(2026, 12, 6), QTime(hour, minute, 41), QTimeZone::utc()));
    }

    void notSpots_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::newRow("no digits") << standardLine("G0AAA", "abc", "XX1XX", "", "1250Z");
        QTest::newRow("integer part zero") << standardLine("G0AAA", "0.5", "XX1XX", "", "1250Z");
        QTest::newRow("nothing after the spotter") << QByteArray("DX de G0AAA:");
        QTest::newRow("bare prefix") << QByteArray("DX de");
        QTest::newRow("negative frequency")
            << standardLine("G0AAA", "-14025.0", "XX1XX", "", "1250Z");
        QTest::newRow("20-digit frequency")
            << QByteArray("DX de G0AAA: 12345678901234567890 XX1XX  test  1250Z");
        QTest::newRow("frequency of 14 characters")
            << nodeLine("G0AAA", 123456789012.0, "XX1XX", "", "1250Z");
        QTest::newRow("two decimal points")
            << standardLine("G0AAA", "14.025.0", "XX1XX", "", "1250Z");
        QTest::newRow("time -1-1") << standardLine("G0AAA", "14025.0", "XX1XX", "", "-1-1Z");
        QTest::newRow("time 9999") << standardLine("G0AAA", "14025.0", "XX1XX", "", "9999Z");
        QTest::newRow("time 2561") << standardLine("G0AAA", "14025.0", "XX1XX", "", "2561Z");
        QTest::newRow("time 2400") << standardLine("G0AAA", "14025.0", "XX1XX", "", "2400Z");
        // What a node cannot carry, or a line that lacks a part a spot must have.
        QTest::newRow("frequency beyond 32 bits")
            << standardLine("G0AAA", "2147483648", "XX1XX", "", "1250Z");
        QTest::newRow("point without decimals")
            << standardLine("G0AAA", "7.", "XX1XX", "", "1250Z");
        QTest::newRow("no spotter") << QByteArray("DX de :       14025.0  XX1XX        test      "
                                                  "                   1250Z");
        QTest::newRow("no dx call: the comment is not taken for one")
            << standardLine("G0AAA", "14025.0", "", "tnx qso", "1250Z");
        QTest::newRow("short line: no call, comment or time")
            << QByteArray("DX de G0AAA:     14025.0");
        QTest::newRow("no time") << standardLine("G0AAA", "14025.0", "XX1XX", "", "").left(39) +
                                        QByteArray(40, 'c');
        QTest::newRow("a call ending in Z is no time")
            << QByteArray("DX de G0AAA:     14025.0  K3LRZ");
        QTest::newRow("spotter that begins with a NUL")
            << standardLine(QByteArray("\0G0AAA", 6), "14025.0", "XX1XX", "", "1250Z");
        QTest::newRow("dx call that begins with a NUL")
            << standardLine("G0AAA", "14025.0", QByteArray("\0XX1XX", 6), "", "1250Z");
    }
    void notSpots()
    {
        QFETCH(QByteArray, line);
        QVERIFY(!spotline::parse(line, sunday));
    }

    void spotBeforeMidnight_data()
    {
        QTest::addColumn<QTime>("clock");
        QTest::addColumn<int>("hour");
        QTest::addColumn<int>("minute");
        QTest::addColumn<int>("day");
        QTest::newRow("spotted before midnight") << QTime(0, 3) << 23 << 58 << 6;
        QTest::newRow("spotted after midnight") << QTime(0, 3) << 0 << 2 << 7;
        QTest::newRow("node clock a little ahead") << QTime(0, 3) << 0 << 10 << 7;
        QTest::newRow("node clock ahead by the slack") << QTime(0, 3) << 0 << 13 << 7;
        QTest::newRow("node clock too far ahead") << QTime(0, 3) << 0 << 14 << 6;
        QTest::newRow("late evening") << QTime(23, 59) << 23 << 58 << 7;
    }
    void spotBeforeMidnight()
    {
        QFETCH(QTime, clock);
        QFETCH(int, hour);
        QFETCH(int, minute);
        QFETCH(int, day);
        const qint64 now =
            QDateTime(QDate(2026, 12, 7), clock, QTimeZone::utc()).toSecsSinceEpoch() + 17;
        const qint64 t = spotline::spotTime(hour, minute, now);
        QCOMPARE(QDateTime::fromSecsSinceEpoch(t, QTimeZone::utc()),
                 QDateTime(QDate(2026, 12, day), QTime(hour, minute, 17), QTimeZone::utc()));
    }

    void monthAndYearBoundary()
    {
        const qint64 now =
            QDateTime(QDate(2027, 1, 1), QTime(0, 1), QTimeZone::utc()).toSecsSinceEpoch();
        QCOMPARE(QDateTime::fromSecsSinceEpoch(spotline::spotTime(23, 59, now), QTimeZone::utc()),
                 QDateTime(QDate(2026, 12, 31), QTime(23, 59), QTimeZone::utc()));
    }

    // A test clock may stand before 1970 or just after it: the day before is still a whole day.
    void clockNearTheEpoch()
    {
        QCOMPARE(spotline::spotTime(23, 58, 180), qint64(-120));
        QCOMPARE(spotline::spotTime(0, 2, 180), qint64(120));
        QCOMPARE(spotline::spotTime(22, 58, -3600), qint64(-3720));
    }
};

QTEST_GUILESS_MAIN(TestSpotLine)
#include "tst_spotline.moc"
