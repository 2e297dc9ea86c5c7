// The telnet protocol taken out of a node's text: option offers and requests refused once, sub-
// negotiations dropped, a doubled 0xFF kept, and the same result wherever the reads split.
#include "telnetfilter.h"

#include <QTest>

namespace {

// Each int is cut to one char, so 255 becomes the byte 0xFF; that is how the rows spell telnet
// commands next to plain text.
QByteArray iac(std::initializer_list<int> bytes)
{
    QByteArray out;
    for (const int b : bytes)
        out += char(b);
    return out;
}

constexpr int IAC = 255, DONT = 254, DO = 253, WONT = 252, WILL = 251, SB = 250, SE = 240, GA = 249,
              NOP = 241, ECHO = 1, SGA = 3, TTYPE = 24, NAWS = 31;

} // namespace

class TestTelnetFilter : public QObject
{
    Q_OBJECT

private slots:
    // Each row gives the bytes a node sends, the text the filter should pass on and the bytes it
    // should send back. An empty reply means nothing is answered.
    void filters_data()
    {
        QTest::addColumn<QByteArray>("stream");
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("reply");
        QTest::newRow("plain text")
            << QByteArray("login: ") << QByteArray("login: ") << QByteArray();
        // Every WILL is answered with DONT and every DO with WONT, in the order they arrived, and
        // the prompt after them comes through untouched.
        QTest::newRow("offers and requests before the prompt")
            << iac({IAC, WILL, ECHO, IAC, WILL, SGA, IAC, DO, TTYPE, IAC, DO, NAWS}) + "login: "
            << QByteArray("login: ")
            << iac({IAC, DONT, ECHO, IAC, DONT, SGA, IAC, WONT, TTYPE, IAC, WONT, NAWS});
        QTest::newRow("an offer repeated is answered once")
            << iac({IAC, WILL, ECHO}) + "a" + iac({IAC, WILL, ECHO}) + "b" << QByteArray("ab")
            << iac({IAC, DONT, ECHO});
        QTest::newRow("withdrawals need no answer")
            << iac({IAC, WONT, ECHO, IAC, DONT, SGA}) + "x" << QByteArray("x") << QByteArray();
        QTest::newRow("sub-negotiation dropped, IAC IAC inside it too")
            << "a" + iac({IAC, SB, TTYPE, 1, IAC, IAC, 7, IAC, SE}) + "b" << QByteArray("ab")
            << QByteArray();
        QTest::newRow("go ahead and no-operation dropped")
            << "DX de" + iac({IAC, GA, IAC, NOP}) + " G0AAA" << QByteArray("DX de G0AAA")
            << QByteArray();
        QTest::newRow("doubled 0xFF is one literal byte") << "a" + iac({IAC, IAC}) + "b"
                                                          << "a" + iac({IAC}) + "b" << QByteArray();
        // A stray sub-negotiation start never swallows the rest of the connection: it ends at
        // the line end, or at its cap, and what follows is text again.
        QTest::newRow("stray FF FA ends at the line end")
            << "a" + iac({IAC, SB}) + "garbage\r\nDX de G0AAA: 14025.0 XX1XX"
            << QByteArray("a\r\nDX de G0AAA: 14025.0 XX1XX") << QByteArray();
        QTest::newRow("stray FF FA ends at a lone LF")
            << iac({IAC, SB, TTYPE}) + "\nnext" << QByteArray("\nnext") << QByteArray();
        // After IAC SB come MaxSubnegotiation bytes with no IAC SE and no line end, yet "text"
        // still comes out, because the cap closes the sub-negotiation.
        QTest::newRow("stray FF FA ends at its cap")
            << iac({IAC, SB}) + QByteArray(TelnetFilter::MaxSubnegotiation, 'x') + "text"
            << QByteArray("text") << QByteArray();
        // A sub-negotiation that closes with IAC SE close to the cap is still dropped in full, so
        // none of its 'x' bytes leak into the text.
        QTest::newRow("a sub-negotiation within its cap is dropped whole")
            << iac({IAC, SB, TTYPE}) + QByteArray(TelnetFilter::MaxSubnegotiation - 2, 'x') +
                   iac({IAC, SE}) + "text"
            << QByteArray("text") << QByteArray();
        QTest::newRow("an option after a stray FF FA is refused")
            << iac({IAC, SB}) + "\n" + iac({IAC, WILL, ECHO}) + "x" << QByteArray("\nx")
            << iac({IAC, DONT, ECHO});
        QTest::newRow("0xFF of a node without telnet kept")
            << "caf" + iac({IAC}) + "e"
            << "caf" + iac({IAC}) + "e" << QByteArray();
    }
    // Every cut from 0 to the stream's size is tried, including an empty first or second read. The
    // two feeds share gotText and gotReply, so the result must build up across both calls.
    void filters()
    {
        QFETCH(QByteArray, stream);
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, reply);
        // Whole, and cut at every point into two reads: the same result.
        for (qsizetype cut = 0; cut <= stream.size(); ++cut) {
            // A new filter for each cut keeps what was answered, or a half-read command, from
            // carrying into the next cut.
            TelnetFilter filter;
            QByteArray gotText;
            QByteArray gotReply;
            filter.feed(QByteArrayView(stream).first(cut), gotText, gotReply);
            filter.feed(QByteArrayView(stream).sliced(cut), gotText, gotReply);
            QCOMPARE(gotText, text);
            QCOMPARE(gotReply, reply);
        }
    }

    void newConnectionStartsAfresh()
    {
        TelnetFilter filter;
        QByteArray text;
        QByteArray reply;
        // Here ECHO has been answered once and a sub-negotiation is left open when the connection
        // ends.
        filter.feed(iac({IAC, WILL, ECHO, IAC, SB}), text, reply);
        // Without the reset, the open SB would swallow the next bytes and the repeated offer would
        // go unanswered. The expected reply holds two DONT ECHO.
        filter.reset();
        filter.feed(iac({IAC, WILL, ECHO}) + "hi", text, reply);
        QCOMPARE(text, QByteArray("hi"));
        QCOMPARE(reply, iac({IAC, DONT, ECHO, IAC, DONT, ECHO}));
    }
};

// The slots run under a non-GUI application.
QTEST_GUILESS_MAIN(TestTelnetFilter)
#include "tst_telnetfilter.moc"
