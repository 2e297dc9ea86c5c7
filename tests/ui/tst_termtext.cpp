// The terminal's text rules by table: line ends, decoding per connection, pieces, colours, the
// highlight call.
#include "codepage.h"
#include "receiveddecoder.h"
#include "termtext.h"

#include <QTest>

using namespace termtext;

// Table-driven Qt tests for the termtext helpers and ReceivedDecoder. Each slot ending in _data
// adds named rows of input and expected result, and Qt then runs the slot of the same name without
// _data once per row, where QFETCH reads the columns and QCOMPARE checks the call. The decoder
// test works differently: it replays a list of steps against one ReceivedDecoder and builds a mock
// pane from the returned text and retractions, so it checks state kept across reads and
// connections rather than a single pure call. The slots without a _data table each make a few
// direct checks.
class TestTermText : public QObject
{
    Q_OBJECT

private slots:
    // Each row pairs raw bytes with the expected bytes: a CR LF pair, an LF CR pair and a lone CR
    // each become exactly one LF.
    void normalise_data()
    {
        QTest::addColumn<QByteArray>("in");
        QTest::addColumn<QByteArray>("out");
        QTest::newRow("cr lf") << QByteArray("abc\r\ndef\r\n") << QByteArray("abc\ndef\n");
        // LF followed by CR counts as one line end, so no blank line appears between a and b.
        QTest::newRow("lf cr") << QByteArray("a\n\rb") << QByteArray("a\nb");
        QTest::newRow("lone cr") << QByteArray("a\rb\r") << QByteArray("a\nb\n");
        QTest::newRow("two cr lf") << QByteArray("\r\n\r\n") << QByteArray("\n\n");
        // The CR LF pair is taken first, and the CR left over is then its own line end, giving
        // a\n\n.
        QTest::newRow("cr lf cr") << QByteArray("a\r\n\r") << QByteArray("a\n\n");
        QTest::newRow("no line end") << QByteArray("plain") << QByteArray("plain");
    }
    void normalise()
    {
        QFETCH(QByteArray, in);
        QFETCH(QByteArray, out);
        QCOMPARE(normaliseLineEnds(in), out);
    }

    void pieces_data()
    {
        QTest::addColumn<QString>("in");
        QTest::addColumn<bool>("lineOpen"); // the pane ends in the middle of a line
        QTest::addColumn<QStringList>("out");
        QTest::newRow("two lines") << "abc\ndef\n" << false << QStringList{"abc\n", "def\n"};
        // With no line open, a run of line ends collapses to a single \n piece, and an empty block
        // also yields one \n.
        QTest::newRow("line ends only") << "\n\n" << false << QStringList{"\n"};
        QTest::newRow("empty block") << "" << false << QStringList{"\n"};
        QTest::newRow("unfinished line stays open") << "abc" << false << QStringList{"abc"};
        // Line ends at the start of a block are dropped when no line is open, so the block never
        // starts with blank lines.
        QTest::newRow("leading line ends dropped")
            << "\n\nabc\ndef" << false << QStringList{"abc\n", "def"};
        // Only the first line is split off, and everything after it stays in one second piece, so
        // three lines give two pieces.
        QTest::newRow("many lines in the rest") << "a\nb\nc\n"
                                                << false << QStringList{"a\n", "b\nc\n"};
        // The node's line end came in the next block: it still ends the open line, so the two
        // lines are not joined, and no blank line appears.
        QTest::newRow("line end finishing an open line")
            << "\n\nDX de" << true << QStringList{"\n", "DX de"};
        QTest::newRow("only the line end of an open line") << "\n" << true << QStringList{"\n"};
        // With a line open, the block's first line continues it up to its \n, and the unfinished
        // DX stays as the last, open piece.
        QTest::newRow("open line continued")
            << "AA: 14025.0\nDX" << true << QStringList{"AA: 14025.0\n", "DX"};
    }
    void pieces()
    {
        QFETCH(QString, in);
        QFETCH(bool, lineOpen);
        QFETCH(QStringList, out);
        QCOMPARE(splitPieces(in, lineOpen), out);
    }

    // Lines cut at the pane's longest line with one mark; the rest of a cut line left out until
    // its line end, also in later blocks.
    void fitLines_data()
    {
        QTest::addColumn<QString>("in");
        // openLength is how many characters the pane's current line already holds before this
        // block arrives.
        QTest::addColumn<int>("openLength");
        QTest::addColumn<QString>("out");
        const int max = int(MaxLineLength);
        const QString mark = QStringLiteral(" [rest of the line not shown]");
        // No uncut line can be this long, so an openLength of cut means the open line was already
        // cut; the mark alone is 29 characters.
        const int cut = max + int(mark.size()); // the length of a cut line in the pane
        QTest::newRow("short lines") << "abc\ndef" << 10 << "abc\ndef";
        QTest::newRow("one too long") << QString(max + 10, u'x') << 0 << QString(max, u'x') + mark;
        // An open line of max - 3 leaves room for three more characters, so abcdef keeps abc and
        // the mark is added.
        QTest::newRow("open line near the limit") << "abcdef" << max - 3 << "abc" + mark;
        // Reaching the limit exactly is not a cut, so no mark is added.
        QTest::newRow("exactly the limit") << "abc" << max - 3 << "abc";
        // A line end adds no length, so an open line already at the limit ends without a cut and
        // the next line starts from zero.
        QTest::newRow("at the limit, a line end") << "\nnext" << max << "\nnext";
        // After a cut, the rest of that line stays hidden only up to its \n, and the next line is
        // shown whole.
        QTest::newRow("cut before: left out up to the line end") << "zzz\nnext" << cut << "\nnext";
        // Without a line end, the whole block belongs to the cut line, so nothing is shown.
        QTest::newRow("cut before, no line end") << "zzz" << cut << "";
        // Each new line counts from zero, so only the long second line is cut and the third is
        // kept.
        QTest::newRow("second line too long") << "a\n" + QString(max + 1, u'x') + "\nb" << 0
                                              << "a\n" + QString(max, u'x') + mark + "\nb";
    }
    void fitLines()
    {
        QFETCH(QString, in);
        QFETCH(int, openLength);
        QFETCH(QString, out);
        // The name is qualified because inside the class the slot fitLines hides the namespace
        // function of the same name.
        QCOMPARE(termtext::fitLines(in, openLength), out);
    }

    void colour_data()
    {
        QTest::addColumn<QString>("piece");
        QTest::addColumn<Colour>("colour");
        // A header that contains the call passed in by the test slot is coloured OwnCall, while a
        // header with other calls gets Header.
        QTest::newRow("header with own call") << "01:Fm G0AAA-3 To XQ7VUX-1 <UI>\n"
                                              << Colour::OwnCall;
        QTest::newRow("header with other calls") << "01:Fm G0AAA-3 To CLUSTER <I>\n"
                                                 << Colour::Header;
        // An echoed command starting with :> is expected as OwnCall.
        QTest::newRow("echo") << ":>sh/dx\n" << Colour::OwnCall;
        QTest::newRow("spot line") << "DX de XQ7VUX:  14025.0  G0AAA  test\n" << Colour::Normal;
        // A piece too short for the header form falls back to Normal.
        QTest::newRow("too short for a header") << "01:F" << Colour::Normal;
        // The Fm match is case-sensitive, so lower-case fm is not taken as a header.
        QTest::newRow("lower-case fm") << "01:fm XQ7VUX\n" << Colour::Normal;
    }
    void colour()
    {
        QFETCH(QString, piece);
        QFETCH(Colour, colour);
        // The own call is passed without an SSID, in the form that highlightCall returns.
        QCOMPARE(pieceColour(piece, QStringLiteral("XQ7VUX")), colour);
    }

    // The decoder of one terminal across reads and connections. A step is a chunk of a read,
    // "<end>" the end of a read (control back in the event loop), "<new>" a new connection; the
    // text is what the pane shows after the last step, retractions applied.
    void receivedDecoder_data()
    {
        // The encodings are stored as int columns and cast back to the enum in the test slot.
        QTest::addColumn<int>("encoding");
        QTest::addColumn<QByteArrayList>("steps");
        QTest::addColumn<QString>("shown");
        // oem is the decoder's mode after the last step, read through decoder.oem().
        QTest::addColumn<bool>("oem");
        const int automatic = int(ReceivedDecoder::Encoding::Auto);
        const int utf8 = int(ReceivedDecoder::Encoding::Utf8);
        const int oem = int(ReceivedDecoder::Encoding::Oem);
        QTest::newRow("utf-8") << automatic << QByteArrayList{"caf\xc3\xa9 \xce\xb1", "<end>"}
                               << QString::fromUtf8("café α") << false;
        QTest::newRow("oem") << automatic << QByteArrayList{"\xda\xc4\xbf", "<end>"}
                             << QString::fromUtf8("┌─┐") << true;
        // In Auto mode, once a connection has been taken as OEM, later valid UTF-8 on it is still
        // decoded as OEM.
        QTest::newRow("valid utf-8 after oem stays oem")
            << automatic << QByteArrayList{"\x82", "<end>", "\xc4\xbf \xc3\xa9", "<end>"}
            << QString::fromUtf8("é─┐ ├⌐") << true;
        // The whole read is decoded as OEM even with no <end> step, as the expected text shows.
        QTest::newRow("the whole read that shows oem is oem")
            << automatic << QByteArrayList{"\xc4\xbf\xc4\xc4"} << QString::fromUtf8("─┐──") << true;
        // <new> resets the Auto choice, so the same bytes can decode as UTF-8 on the next
        // connection.
        QTest::newRow("a new connection decides afresh")
            << automatic << QByteArrayList{"\x82", "<end>", "<new>", "\xc3\xa9", "<end>"}
            << QString::fromUtf8("éé") << false;
        // An overlong form and (in the next row) a surrogate have the shape of UTF-8 but are not
        // valid, so each counts as OEM.
        QTest::newRow("overlong form is no utf-8")
            << automatic << QByteArrayList{"\xc0\xaf"} << QString::fromUtf8("└»") << true;
        QTest::newRow("surrogate is no utf-8")
            << automatic << QByteArrayList{"\xed\xa0\x80"} << QString::fromUtf8("φáÇ") << true;
        // A sequence split across chunks of one read is held back until the next chunk completes
        // it.
        QTest::newRow("cut between chunks of one read")
            << automatic << QByteArrayList{"\xe2", "\x82", "\xac!"} << QString::fromUtf8("€!")
            << false;
        // endOfRead must leave nothing held, so the cut bytes are shown at once; when the next
        // read completes them, decode returns a retract count that chops that text before the
        // finished character is added.
        QTest::newRow("cut at the end of a read, completed by the next")
            << automatic << QByteArrayList{"a\xe2\x82", "<end>", "\xac!", "<end>"}
            << QString::fromUtf8("a€!") << false;
        QTest::newRow("four bytes over three reads")
            << automatic << QByteArrayList{"\xf0\x9f", "<end>", "\x98", "<end>", "\x80", "<end>"}
            << QString::fromUtf8("😀") << false;
        // When the next read does not continue the cut sequence, the connection turns OEM and the
        // earlier text is shown decoded as OEM.
        QTest::newRow("cut at the end of a read, not continued")
            << automatic << QByteArrayList{"a\xe2\x82", "<end>", "x\xc3\xa9", "<end>"}
            << QString::fromUtf8("aΓéx├⌐") << true;
        // A lead byte left at the end of a connection is released by the endOfRead in the <new>
        // step, and the decoder does not turn OEM.
        QTest::newRow("lead byte at the end of the connection's last read")
            << automatic << QByteArrayList{"table \xc4", "<end>", "<new>"}
            << QString::fromUtf8("table ─") << false;
        // Forced UTF-8 never turns OEM: an invalid byte becomes U+FFFD, and a cut sequence still
        // completes across reads.
        QTest::newRow("forced utf-8")
            << utf8 << QByteArrayList{"\x82 \xc3", "<end>", "\xa9", "<end>"}
            << QString::fromUtf8("\uFFFD é") << false;
        // startConnection keeps a forced encoding instead of going back to detection.
        QTest::newRow("forced utf-8 after a new connection")
            << utf8 << QByteArrayList{"<new>", "\xc4\xbf"} << QString::fromUtf8("Ŀ") << false;
        // Forced OEM decodes each byte at once, so a trailing lead byte is not held.
        QTest::newRow("forced oem") << oem << QByteArrayList{"\xc3\xa9", "<end>", "\xc3"}
                                    << QString::fromUtf8("├⌐├") << true;
    }
    void receivedDecoder()
    {
        QFETCH(int, encoding);
        QFETCH(QByteArrayList, steps);
        QFETCH(QString, shown);
        QFETCH(bool, oem);
        ReceivedDecoder decoder{ReceivedDecoder::Encoding(encoding)};
        QString pane;
        for (const QByteArray &step : steps) {
            if (step == "<end>") {
                // An end of read adds whatever the decoder released and then requires that nothing
                // is held, because the pane must be complete when control returns to the event
                // loop.
                pane += decoder.endOfRead();
                QVERIFY(!decoder.holding());
            } else if (step == "<new>") {
                // The read is flushed before the new connection starts, so bytes of the old
                // connection never join the new one.
                pane += decoder.endOfRead();
                decoder.startConnection();
            } else {
                const ReceivedDecoder::Text text = decoder.decode(step);
                // A retraction may only remove text already in the pane; chop with a larger count
                // would just empty it and hide the error.
                QVERIFY(text.retract <= pane.size());
                pane.chop(text.retract);
                pane += text.text;
            }
        }
        QCOMPARE(pane, shown);
        QCOMPARE(decoder.oem(), oem);
    }

    void encodingSetting_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<int>("encoding");
        // Values are matched ignoring case and surrounding spaces, as the " utf-8 " and UTF8 rows
        // show, and an unknown name falls back to Auto.
        QTest::newRow("default") << QByteArray("AUTO") << int(ReceivedDecoder::Encoding::Auto);
        QTest::newRow("utf-8") << QByteArray(" utf-8 ") << int(ReceivedDecoder::Encoding::Utf8);
        QTest::newRow("utf8") << QByteArray("UTF8") << int(ReceivedDecoder::Encoding::Utf8);
        QTest::newRow("oem") << QByteArray("oem") << int(ReceivedDecoder::Encoding::Oem);
        QTest::newRow("unknown") << QByteArray("latin1") << int(ReceivedDecoder::Encoding::Auto);
    }
    void encodingSetting()
    {
        QFETCH(QByteArray, value);
        QFETCH(int, encoding);
        QCOMPARE(int(ReceivedDecoder::fromSetting(value)), encoding);
    }

    void controlsAreNotDrawn()
    {
        // BEL, ESC and DEL are removed, but the printable text after ESC stays, so an ANSI
        // sequence leaves [0m visible.
        QCOMPARE(dropControls(QStringLiteral("1250Z\a\a\x1b[0m\x7f")), QStringLiteral("1250Z[0m"));
        // Tab and line feed are kept.
        QCOMPARE(dropControls(QStringLiteral("a\tb\n")), QStringLiteral("a\tb\n"));
    }

    void highlightCallDropsSsid()
    {
        // The SSID after the dash is removed, and a call without one comes back unchanged.
        QCOMPARE(highlightCall("XQ7VUX-12"), QStringLiteral("XQ7VUX"));
        QCOMPARE(highlightCall("G0AAA"), QStringLiteral("G0AAA"));
    }

    void colorRefIsRedGreenBlueFromLowByte()
    {
        // The decimal value holds red in the low byte, green in the next and blue in the third:
        // 16711680 is 0xFF0000, so blue is 255, and 32768 is 0x8000, so green is 128.
        QCOMPARE(colorFromColorRef("255"), QColor(255, 0, 0));
        QCOMPARE(colorFromColorRef("16711680"), QColor(0, 0, 255));
        QCOMPARE(colorFromColorRef("32768"), QColor(0, 128, 0));
    }

    void oemConversion()
    {
        // A character with no OEM equivalent becomes ?, as the euro sign does here.
        QCOMPARE(unicodeToOem(QString::fromUtf8("Très bien €")), QByteArray("Tr\x8as bien ?"));
        // The control character BEL passes through the reverse conversion unchanged.
        QCOMPARE(oemToUnicode("\x8a\x07"), QString::fromUtf8("è\a"));
    }
};

// Builds main with a QCoreApplication; the class is declared in this .cpp, so the moc output for
// its Q_OBJECT is included below.
QTEST_GUILESS_MAIN(TestTermText)
#include "tst_termtext.moc"
