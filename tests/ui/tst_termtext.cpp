// The terminal's text rules by table: line ends, decoding, pieces, colours, the highlight call.
#include "codepage.h"
#include "termtext.h"

#include <QTest>

using namespace termtext;

class TestTermText : public QObject
{
    Q_OBJECT

private slots:
    void normalise_data()
    {
        QTest::addColumn<QByteArray>("in");
        QTest::addColumn<QByteArray>("out");
        QTest::newRow("cr lf") << QByteArray("abc\r\ndef\r\n") << QByteArray("abc\ndef\n");
        QTest::newRow("lf cr") << QByteArray("a\n\rb") << QByteArray("a\nb");
        QTest::newRow("lone cr") << QByteArray("a\rb\r") << QByteArray("a\nb\n");
        QTest::newRow("two cr lf") << QByteArray("\r\n\r\n") << QByteArray("\n\n");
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
        QTest::newRow("line ends only") << "\n\n" << false << QStringList{"\n"};
        QTest::newRow("empty block") << "" << false << QStringList{"\n"};
        QTest::newRow("unfinished line is ended") << "abc" << false << QStringList{"abc\n"};
        QTest::newRow("leading line ends dropped")
            << "\n\nabc\ndef" << false << QStringList{"abc\n", "def"};
        QTest::newRow("many lines in the rest") << "a\nb\nc\n"
                                                << false << QStringList{"a\n", "b\nc\n"};
        // The node's line end came in the next block: it still ends the open line, so the two
        // lines are not joined, and no blank line appears.
        QTest::newRow("line end finishing an open line")
            << "\n\nDX de" << true << QStringList{"\n", "DX de\n"};
        QTest::newRow("only the line end of an open line") << "\n" << true << QStringList{"\n"};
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

    void colour_data()
    {
        QTest::addColumn<QString>("piece");
        QTest::addColumn<Colour>("colour");
        QTest::newRow("header with own call") << "01:Fm G0AAA-3 To XQ7VUX-1 <UI>\n"
                                              << Colour::OwnCall;
        QTest::newRow("header with other calls") << "01:Fm G0AAA-3 To CLUSTER <I>\n"
                                                 << Colour::Header;
        QTest::newRow("echo") << ":>sh/dx\n" << Colour::OwnCall;
        QTest::newRow("spot line") << "DX de XQ7VUX:  14025.0  G0AAA  test\n" << Colour::Normal;
        QTest::newRow("too short for a header") << "01:F" << Colour::Normal;
        QTest::newRow("lower-case fm") << "01:fm XQ7VUX\n" << Colour::Normal;
    }
    void colour()
    {
        QFETCH(QString, piece);
        QFETCH(Colour, colour);
        QCOMPARE(pieceColour(piece, QStringLiteral("XQ7VUX")), colour);
    }

    void decode_data()
    {
        QTest::addColumn<QByteArray>("in");
        QTest::addColumn<QString>("out");
        QTest::newRow("utf-8") << QByteArray("caf\xc3\xa9") << QString::fromUtf8("café");
        QTest::newRow("oem 437") << QByteArray("caf\x82 \x9c") << QString::fromUtf8("café £");
        QTest::newRow("bells and controls dropped")
            << QByteArray("1250Z\a\a\x1b[0m\x7f") << QStringLiteral("1250Z[0m");
        QTest::newRow("tab and lf kept") << QByteArray("a\tb\n") << QStringLiteral("a\tb\n");
    }
    void decode()
    {
        QFETCH(QByteArray, in);
        QFETCH(QString, out);
        QCOMPARE(decodeReceived(in), out);
    }

    void carry_data()
    {
        QTest::addColumn<QByteArrayList>("blocks");
        QTest::addColumn<QByteArrayList>("ready");
        const QByteArray euro = "\xe2\x82\xac";
        QTest::newRow("two-byte split")
            << QByteArrayList{"a\xc3", "\xa9z"} << QByteArrayList{"a", "\xc3\xa9z"};
        QTest::newRow("three-byte split twice")
            << QByteArrayList{euro.left(1), euro.mid(1, 1), euro.mid(2) + "!"}
            << QByteArrayList{"", "", euro + "!"};
        QTest::newRow("whole character kept")
            << QByteArrayList{"x" + euro} << QByteArrayList{"x" + euro};
        QTest::newRow("oem byte at the end is no lead")
            << QByteArrayList{"x\x82", "y"} << QByteArrayList{"x\x82", "y"};
        QTest::newRow("lead byte that is not continued")
            << QByteArrayList{"x\xe9", " y"} << QByteArrayList{"x", "\xe9 y"};
    }
    void carry()
    {
        QFETCH(QByteArrayList, blocks);
        QFETCH(QByteArrayList, ready);
        Utf8Carry carry;
        QByteArrayList got;
        for (const QByteArray &b : blocks)
            got << carry.take(b);
        QCOMPARE(got, ready);
    }

    void highlightCallDropsSsid()
    {
        QCOMPARE(highlightCall("XQ7VUX-12"), QStringLiteral("XQ7VUX"));
        QCOMPARE(highlightCall("G0AAA"), QStringLiteral("G0AAA"));
    }

    void colorRefIsRedGreenBlueFromLowByte()
    {
        QCOMPARE(colorFromColorRef("255"), QColor(255, 0, 0));
        QCOMPARE(colorFromColorRef("16711680"), QColor(0, 0, 255));
        QCOMPARE(colorFromColorRef("32768"), QColor(0, 128, 0));
    }

    void oemConversion()
    {
        QCOMPARE(unicodeToOem(QString::fromUtf8("Très bien €")), QByteArray("Tr\x8as bien ?"));
        QCOMPARE(oemToUnicode("\x8a\x07"), QString::fromUtf8("è\a"));
    }
};

QTEST_GUILESS_MAIN(TestTermText)
#include "tst_termtext.moc"
