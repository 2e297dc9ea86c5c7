// The lines of a node's answer to SH/DX as spots: the layouts real nodes send, and the lines that
// hold a frequency, a date or a call but are no listing.
#include "spotlisting.h"
#include "spots.h"

#include <QTest>

// spotlisting::parse turns one line of a node's answer into an optional record. These rows pin
// down which layouts it accepts and which near misses it refuses.
class TestSpotListing : public QObject
{
    Q_OBJECT

private slots:
    void taken_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QByteArray>("frequency");
        QTest::addColumn<QByteArray>("dxCall");
        // The time is compared as whole UTC seconds built from the line's own date and time, with
        // no clock involved.
        QTest::addColumn<qint64>("time");
        QTest::addColumn<QByteArray>("comment");
        QTest::addColumn<QByteArray>("spotter");
        const qint64 t0312 = utcSeconds(2026, 12, 13, 3, 12);
        // The node's own layout: frequency in 8 columns, call in 11, a 28-column comment running
        // into the spotter's brackets.
        QTest::newRow("columns of the common node software")
            << QByteArray(" 14025.0  VU7A        13-Dec-2026 0312Z  CQ CQ                       "
                          "<DL1ABC>")
            << QByteArray("14025.0") << QByteArray("VU7A") << t0312 << QByteArray("CQ CQ")
            << QByteArray("DL1ABC");
        // A day written with a leading blank is read like a two-digit one.
        QTest::newRow("single-digit day padded with a blank")
            << QByteArray("  7003.5  UA0FZ        3-Dec-2026 2112Z  tnx QSO                 "
                          "<SM5XX>")
            << QByteArray("7003.5") << QByteArray("UA0FZ") << utcSeconds(2026, 12, 3, 21, 12)
            << QByteArray("tnx QSO") << QByteArray("SM5XX");
        // A comment that runs straight into '<' ends at the bracket, so no blank is needed before
        // the spotter.
        QTest::newRow("comment filling its columns, no blank before the spotter")
            << QByteArray(" 21074.0  JA1BRK      13-Dec-2026 0312Z  FT8 -12 dB from PM95 loud "
                          "h<W3LPL-2>")
            << QByteArray("21074.0") << QByteArray("JA1BRK") << t0312
            << QByteArray("FT8 -12 dB from PM95 loud h") << QByteArray("W3LPL-2");
        // Fields are found word by word rather than by column, so single blanks between them are
        // enough.
        QTest::newRow("single blanks, as in the report")
            << QByteArray("14025.0  VU7A  13-Dec-2026 0312Z  CQ CQ  <DL1ABC>")
            << QByteArray("14025.0") << QByteArray("VU7A") << t0312 << QByteArray("CQ CQ")
            << QByteArray("DL1ABC");
        // A trailing bell and CR after the spotter are ignored, and one blank between the time and
        // the comment is enough.
        QTest::newRow("the demo node's layout, CR LF and a bell")
            << QByteArray("  14025.0  VU7A         13-Dec-2026 0312Z CQ CQ                     "
                          "    <G0AAA>\a\r")
            << QByteArray("14025.0") << QByteArray("VU7A") << t0312 << QByteArray("CQ CQ")
            << QByteArray("G0AAA");
        // With nothing between the time and the bracket, the comment is empty, and the spotter is
        // upper-cased.
        QTest::newRow("no comment")
            << QByteArray("1840.0  K1TTT 13-Dec-2026 0312Z <ve7cc>") << QByteArray("1840.0")
            << QByteArray("K1TTT") << t0312 << QByteArray() << QByteArray("VE7CC");
        // The two-digit year 26 is read as 2026, the month name is matched in any case, and the
        // skimmer's "-#" stays part of the spotter.
        QTest::newRow("two-digit year, lower-case month")
            << QByteArray("  3505.0  ZL2IFB      13-dec-26 0312Z  cw <EA8/DL1ABC-#>")
            << QByteArray("3505.0") << QByteArray("ZL2IFB") << t0312 << QByteArray("cw")
            << QByteArray("EA8/DL1ABC-#");
        // Everything from '@' on is dropped from the spotter.
        QTest::newRow("the spotter's node after an @")
            << QByteArray("10368100.0  OH0X  13-Dec-2026 0312Z  EME <OH2BH@OH2RBI>")
            << QByteArray("10368100.0") << QByteArray("OH0X") << t0312 << QByteArray("EME")
            << QByteArray("OH2BH");
        // A '<' inside the comment does not end it, because the spotter is taken from the last
        // bracketed word. A 12-character call is accepted.
        QTest::newRow("a comment with angle brackets and a long call")
            << QByteArray("14195.0  VP2V/W1AW/MM 13-Dec-2026 0312Z <- QSX 14200 <K1TTT>")
            << QByteArray("14195.0") << QByteArray("VP2V/W1AW/MM") << t0312
            << QByteArray("<- QSX 14200") << QByteArray("K1TTT");
        // A 34-character comment is cut to its first 31 characters.
        QTest::newRow("a long comment is cut like a spot line's")
            << QByteArray("14025.0 XX1XX 13-Dec-2026 0312Z 0123456789012345678901234567890123 "
                          "<G0AAA>")
            << QByteArray("14025.0") << QByteArray("XX1XX") << t0312
            << QByteArray("0123456789012345678901234567890") << QByteArray("G0AAA");
        // February 29 is accepted in a leap year.
        QTest::newRow("leap day") << QByteArray("14025.0 XX1XX 29-Feb-2028 2359Z x <G0AAA>")
                                  << QByteArray("14025.0") << QByteArray("XX1XX")
                                  << utcSeconds(2028, 2, 29, 23, 59) << QByteArray("x")
                                  << QByteArray("G0AAA");
    }
    void taken()
    {
        QFETCH(QByteArray, line);
        const std::optional<SpotRecord> spot = spotlisting::parse(line);
        QVERIFY(spot);
        QTEST(fieldText(spot->frequency).toByteArray(), "frequency");
        QTEST(fieldText(spot->dxCall).toByteArray(), "dxCall");
        QTEST(spot->time, "time");
        QTEST(fieldText(spot->comment).toByteArray(), "comment");
        QTEST(fieldText(spot->spotter).toByteArray(), "spotter");
    }

    // Each row breaks one rule the taken rows keep: a number, a digit in the call, a real date, a
    // time of HHMMZ below 2400, or a non-empty single-word spotter in brackets that ends the line.
    void notTaken_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("the node's prompt")
            << QByteArray("G0AAA de GB7TST 13-Dec-2026 0312Z dxspider >");
        QTest::newRow("a spot line") << QByteArray(
            "DX de G0AAA:     14025.0  XX1XX        CQ up 2                  1250Z <G0AAA>");
        QTest::newRow("a WWV line") << QByteArray(
            "13-Dec-2026   15   142   8   2 No Storms -> No Storms                <VE7CC>");
        QTest::newRow("a talk line")
            << QByteArray("DL1ABC: 14025.0 VU7A 13-Dec-2026 0312Z is he there? <DL1ABC>");
        QTest::newRow("no spotter") << QByteArray("14025.0  VU7A  13-Dec-2026 0312Z  CQ CQ");
        QTest::newRow("text after the spotter")
            << QByteArray("14025.0  VU7A  13-Dec-2026 0312Z  CQ CQ  <DL1ABC> 73");
        QTest::newRow("empty brackets") << QByteArray("14025.0  VU7A  13-Dec-2026 0312Z  CQ <>");
        QTest::newRow("a spotter of words")
            << QByteArray("14025.0  VU7A  13-Dec-2026 0312Z  CQ <no one>");
        QTest::newRow("frequency zero") << QByteArray("0.0  VU7A  13-Dec-2026 0312Z  CQ <DL1ABC>");
        QTest::newRow("two decimal points")
            << QByteArray("14.025.0  VU7A  13-Dec-2026 0312Z  CQ <DL1ABC>");
        QTest::newRow("frequency too long")
            << QByteArray("12345678901234567  VU7A  13-Dec-2026 0312Z  CQ <DL1ABC>");
        QTest::newRow("a call without digits")
            << QByteArray("14025.0  TEST  13-Dec-2026 0312Z  CQ <DL1ABC>");
        QTest::newRow("no date") << QByteArray("14025.0  VU7A  0312Z  CQ <DL1ABC>");
        QTest::newRow("31 November") << QByteArray("14025.0  VU7A  31-Nov-2026 0312Z  <DL1ABC>");
        QTest::newRow("no such month") << QByteArray("14025.0  VU7A  13-Dez-2026 0312Z <DL1ABC>");
        QTest::newRow("three-digit year") << QByteArray("14025.0  VU7A  13-Dec-202 0312Z <G0AAA>");
        QTest::newRow("hour 24") << QByteArray("14025.0  VU7A  13-Dec-2026 2400Z  CQ <DL1ABC>");
        QTest::newRow("minute 60") << QByteArray("14025.0  VU7A  13-Dec-2026 0360Z  CQ <DL1ABC>");
        QTest::newRow("time without Z") << QByteArray("14025.0  VU7A  13-Dec-2026 0312  <DL1ABC>");
        QTest::newRow("date and time run together")
            << QByteArray("14025.0  VU7A  13-Dec-20260312Z  CQ <DL1ABC>");
        QTest::newRow("only the brackets") << QByteArray("<DL1ABC>");
        // sizeof binary - 1 keeps the embedded NUL and drops only the terminating one. Built from
        // the pointer alone, the QByteArray would stop at the NUL.
        static constexpr char binary[] = "14025.0 \xff\x00\x01 13-Dec-2026 0312Z <G0AAA>";
        QTest::newRow("binary") << QByteArray(binary, sizeof binary - 1); // the NUL inside too
    }
    void notTaken()
    {
        QFETCH(QByteArray, line);
        QVERIFY(!spotlisting::parse(line));
    }

    // Every cut of a valid line short of its end is no listing (nothing reads past the end).
    void cutLines()
    {
        // The closing '>' is the last character, so every shorter cut lacks it, down to the empty
        // one at n = 0.
        const QByteArray line = " 14025.0  VU7A        13-Dec-2026 0312Z  CQ CQ      <DL1ABC>";
        for (qsizetype n = 0; n < line.size(); ++n)
            QVERIFY2(!spotlisting::parse(line.first(n)), line.first(n).constData());
        // The whole line must parse, so the refusals above come from the cuts and not from the
        // line itself.
        QVERIFY(spotlisting::parse(line));
    }
};

// The test runs without a GUI application, and the moc include serves the Q_OBJECT class declared
// in this file.
QTEST_GUILESS_MAIN(TestSpotListing)
#include "tst_spotlisting.moc"
