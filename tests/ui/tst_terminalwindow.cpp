// The terminal window: what the text pane shows and in which colour, trimming of exactly n
// characters, and the input pane's sending, echo, 250-character cut and 12-line limit.
#include "fakes.h"
#include "inifile.h"
#include "inputpane.h"
#include "settings.h"
#include "terminalwindow.h"
#include "termtext.h"
#include "textpane.h"

#include <QAbstractButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>

#include <memory>

namespace {

const TextPane::Colours paneColours{Qt::blue, Qt::black, Qt::red};

QColor colourOfBlock(const TextPane &pane, int block)
{
    const QTextBlock b = pane.document()->findBlockByNumber(block);
    return b.begin().fragment().charFormat().foreground().color();
}

void show(TextPane &pane, const QByteArrayList &blocks)
{
    for (const QByteArray &b : blocks)
        pane.appendText(b);
    pane.flush();
}

// A pane of 400 x 200 pixels on screen, holding the given number of lines "line 0", "line 1" ...
std::unique_ptr<TextPane> paneOnScreen(int lineLimit, int lines)
{
    auto pane = std::make_unique<TextPane>(lineLimit, paneColours, QStringLiteral("XQ7VUX"));
    pane->resize(400, 200);
    pane->show();
    QByteArray text;
    for (int i = 0; i < lines; ++i)
        text += "line " + QByteArray::number(i) + "\r\n";
    show(*pane, {text});
    return pane;
}

// Reads as a link delivers them: the chunks of one read one after another, then control goes back
// to the event loop until the next read.
using Reads = QList<QByteArrayList>;

void showReads(TextPane &pane, const Reads &reads)
{
    for (const QByteArrayList &read : reads) {
        for (const QByteArray &chunk : read)
            pane.appendText(chunk);
        QCoreApplication::processEvents();
    }
    pane.flush();
}

// The pieces of a text of the given size, as the TCP link reads them.
QByteArrayList chunked(const QByteArray &text, qsizetype size = 255)
{
    QByteArrayList chunks;
    for (qsizetype at = 0; at < text.size(); at += size)
        chunks << text.mid(at, size);
    return chunks;
}

} // namespace

class TestTerminal : public QObject
{
    Q_OBJECT

private slots:
    void quietTextShowsAtOnceAndAFloodIsBatched()
    {
        TextPane pane(500, paneColours, QStringLiteral("XQ7VUX"));
        pane.appendText(":>sh/dx\n");
        QCOMPARE(pane.toPlainText(), QStringLiteral(":>sh/dx\n"));
        pane.appendText("one\n");
        pane.appendText("two\n");
        QCOMPARE(pane.toPlainText(), QStringLiteral(":>sh/dx\n")); // waits for the next redraw
        QTRY_COMPARE(pane.toPlainText(), QStringLiteral(":>sh/dx\none\ntwo\n"));
    }

    // A line longer than one read is shown as the node sent it: one line, not one per read.
    void longLineAcrossReadsIsOneLine_data()
    {
        QTest::addColumn<Reads>("reads");
        QByteArray line;
        for (int i = 0; i < 600; ++i)
            line += char('a' + i % 26);
        QTest::newRow("chunks of one read") << Reads{chunked(line + "\r\n")};
        Reads apart;
        for (const QByteArray &chunk : chunked(line + "\r\n"))
            apart << QByteArrayList{chunk};
        QTest::newRow("one read per chunk") << apart;
        QTest::newRow("line end in the next read") << Reads{chunked(line), QByteArrayList{"\r\n"}};
    }
    void longLineAcrossReadsIsOneLine()
    {
        QFETCH(Reads, reads);
        TextPane pane(500, paneColours, QStringLiteral("XQ7VUX"));
        showReads(pane, reads);
        const QString text = pane.toPlainText();
        QCOMPARE(text.count(u'\n'), 1);
        QCOMPARE(text.size(), 601);
        QCOMPARE(pane.document()->blockCount(), 2); // the line and the empty one after it
    }

    // A node that never ends its line: the pane shows the line up to its limit with one mark, and
    // the next line of the node as usual, whichever way the reads cut the text.
    void endlessLineIsCutWithAMark()
    {
        TextPane pane(500, paneColours, QStringLiteral("XQ7VUX"));
        show(pane, {"before\r\n"});
        const QByteArray chunk(255, 'x');
        for (int i = 0; i < 4000; ++i) // a megabyte
            pane.appendText(chunk);
        pane.appendText("\r\nnext line\r\n");
        pane.flush();
        const QString mark = QStringLiteral(" [rest of the line not shown]");
        const QString expected = QStringLiteral("before\n") +
                                 QString(termtext::MaxLineLength, u'x') + mark +
                                 QStringLiteral("\nnext line\n");
        QCOMPARE(pane.toPlainText(), expected);
        // A line just at the limit is shown whole.
        show(pane, {QByteArray(termtext::MaxLineLength, 'y') + "\r\n"});
        QVERIFY(pane.toPlainText().endsWith(QString(termtext::MaxLineLength, u'y') + u'\n'));
    }

    // A spot that comes a while after the node's prompt is shown on a line of its own; text that
    // continues a line at once stays on it.
    void spotAfterAPromptOnItsOwnLine_data()
    {
        QTest::addColumn<QByteArray>("prompt");
        QTest::addColumn<int>("pauseMs");
        QTest::addColumn<QString>("text");
        const QByteArray spot = "DX de G0AAA:     14025.0  XX1XX        test            1250Z";
        QTest::newRow("node prompt, 2 s")
            << QByteArray("G0XYZ de NODE-1 13-Dec-2026 0334Z >") << 2000
            << "G0XYZ de NODE-1 13-Dec-2026 0334Z >\n" + QString::fromLatin1(spot) + u'\n';
        QTest::newRow("login prompt")
            << QByteArray("login: ") << 2000 << "login: \n" + QString::fromLatin1(spot) + u'\n';
        QTest::newRow("no pause") << QByteArray("To ALL de G0ABC: ") << 10
                                  << "To ALL de G0ABC: " + QString::fromLatin1(spot) + u'\n';
    }
    void spotAfterAPromptOnItsOwnLine()
    {
        QFETCH(QByteArray, prompt);
        QFETCH(int, pauseMs);
        QFETCH(QString, text);
        FakeClock clock;
        TextPane pane(500, paneColours, QStringLiteral("XQ7VUX"));
        pane.setClock(&clock);
        pane.appendText(prompt);
        clock.ms += pauseMs;
        pane.appendText("DX de G0AAA:     14025.0  XX1XX        test            1250Z\a\a\r\n");
        pane.flush();
        QCOMPARE(pane.toPlainText(), text);
    }

    // What the pane shows of what the links deliver: line ends, controls, the notice on its own
    // line; the code page decided per connection (UTF-8 until the node sends a sequence that is
    // no UTF-8, then the OEM code page for the rest of it); nothing held back once a read ended.
    void shown_data()
    {
        QTest::addColumn<Reads>("reads");
        QTest::addColumn<QString>("text");
        QTest::newRow("two lines") << Reads{{"abc\r\ndef\r\n"}} << "abc\ndef\n";
        QTest::newRow("line ends only") << Reads{{"\r\n\r\n"}} << "\n";
        QTest::newRow("empty read") << Reads{{""}} << "\n";
        QTest::newRow("notice on its own line")
            << Reads{{"partial", QByteArray("\r\n") + "*** Disconnected TCPIP Socket" + "\r\n"}}
            << "partial\n*** Disconnected TCPIP Socket\n";
        QTest::newRow("notice after a finished line")
            << Reads{{"bye\r\n", QByteArray("\r\n") + "*** Disconnected TCPIP Socket" + "\r\n"}}
            << "bye\n*** Disconnected TCPIP Socket\n";
        QTest::newRow("bells alone draw nothing") << Reads{{"abc", "\a\a", "def"}} << "abcdef";
        QTest::newRow("spot line bells not drawn")
            << Reads{{"DX de G0AAA:  14025.0  XX1XX  1250Z\a\a\r\n"}}
            << "DX de G0AAA:  14025.0  XX1XX  1250Z\n";
        QTest::newRow("utf-8") << Reads{{"caf\xc3\xa9 \xce\xb1\r\n"}}
                               << QString::fromUtf8("café α\n");
        QTest::newRow("oem box drawing")
            << Reads{{"\xda\xc4\xc4\xbf\r\n"}} << QString::fromUtf8("┌──┐\n");
        QTest::newRow("C4 BF after oem text of the same connection")
            << Reads{{"\xda\xc4\xc4\xbf\r\n"}, {"\xc4\xbf\r\n"}} << QString::fromUtf8("┌──┐\n─┐\n");
        QTest::newRow("oem after utf-8 of the same connection")
            << Reads{{"caf\xc3\xa9\r\n"}, {"\x82t\x82\r\n"}, {"\xc3\xa9\r\n"}}
            << QString::fromUtf8("café\nété\n├⌐\n");
        QTest::newRow("read ending in a box-drawing byte")
            << Reads{{"table \xc4"}} << QString::fromUtf8("table ─");
        QTest::newRow("read ending in a greek byte")
            << Reads{{"\x80\xe0"}} << QString::fromUtf8("Çα");
        QTest::newRow("utf-8 character cut between chunks of one read")
            << Reads{{"caf\xc3", "\xa9\r\n"}} << QString::fromUtf8("café\n");
        QTest::newRow("utf-8 character cut between two reads")
            << Reads{{"caf\xc3"}, {"\xa9\r\n"}, {"\xce\xb1\r\n"}} << QString::fromUtf8("café\nα\n");
        QTest::newRow("unfinished character then other text")
            << Reads{{"x \xc4"}, {"y\r\n"}, {"\xc4\xbf\r\n"}} << QString::fromUtf8("x ─y\n─┐\n");
    }
    void shown()
    {
        QFETCH(Reads, reads);
        QFETCH(QString, text);
        TextPane pane(500, paneColours, QStringLiteral("XQ7VUX"));
        showReads(pane, reads);
        QCOMPARE(pane.toPlainText(), text);
    }

    void readEndingInALeadByteIsShownAtOnce()
    {
        TextPane pane(500, paneColours, QStringLiteral("XQ7VUX"));
        pane.appendText("table \xc4");
        QTRY_COMPARE(pane.toPlainText(), QString::fromUtf8("table ─"));
    }

    // The pane follows new text only while the view is at the end; further up it stays where the
    // operator reads and shows that new text arrived, until the view is back at the end.
    void followsTheEndOnlyAtTheEnd()
    {
        const auto shown = paneOnScreen(500, 100);
        TextPane &pane = *shown;
        QVERIFY(QTest::qWaitForWindowExposed(&pane));
        QScrollBar *bar = pane.verticalScrollBar();
        QVERIFY(bar->maximum() > 50);
        QCOMPARE(bar->value(), bar->maximum());
        QWidget *sign = pane.findChild<QAbstractButton *>();
        QVERIFY(sign);
        QVERIFY(!sign->isVisible());

        bar->setValue(10);
        show(pane, {"new 1\r\nnew 2\r\n"});
        QCOMPARE(bar->value(), 10);
        QVERIFY(sign->isVisible());
        QVERIFY(pane.viewport()->geometry().contains(sign->geometry()));

        // Back at the end: the sign goes, and the view follows again.
        QTest::mouseClick(sign, Qt::LeftButton);
        QCOMPARE(bar->value(), bar->maximum());
        QVERIFY(!sign->isVisible());
        show(pane, {"new 3\r\n"});
        QCOMPARE(bar->value(), bar->maximum());
        QVERIFY(!sign->isVisible());
        QVERIFY(pane.toPlainText().endsWith(QStringLiteral("new 3\n")));
    }

    // Trimming at the top while the operator reads further up does not move the text read.
    void viewStaysOnItsLinesWhileTrimming()
    {
        const auto shown = paneOnScreen(60, 60);
        TextPane &pane = *shown;
        QVERIFY(QTest::qWaitForWindowExposed(&pane));
        pane.verticalScrollBar()->setValue(30);
        const auto topLine = [&pane] {
            return pane.cursorForPosition(QPoint(2, 2)).block().text();
        };
        const QString reading = topLine();
        for (int i = 0; i < 5; ++i)
            show(pane, {"a longer line that trims more than one line at the top " +
                        QByteArray::number(i) + "\r\n"});
        QVERIFY(!pane.toPlainText().startsWith(QStringLiteral("line 0\n")));
        QCOMPARE(topLine(), reading);
        QVERIFY(pane.newTextSign()->isVisible());
    }

    void colours_data()
    {
        QTest::addColumn<QByteArray>("block");
        QTest::addColumn<QColor>("first");
        QTest::addColumn<QColor>("second");
        QTest::newRow("header with own call, then normal")
            << QByteArray("01:Fm G0AAA To XQ7VUX-1 <I>\r\nhello\r\n") << QColor(Qt::red)
            << QColor(Qt::black);
        QTest::newRow("header with other calls")
            << QByteArray("01:Fm G0AAA To CLUSTER <I>\r\n01:Fm XQ7VUX\r\n") << QColor(Qt::blue)
            << QColor(Qt::red);
        QTest::newRow("plain lines")
            << QByteArray("abc\r\ndef\r\n") << QColor(Qt::black) << QColor(Qt::black);
        QTest::newRow("echo") << QByteArray(":>sh/dx\nDX de G0AAA: 1\n") << QColor(Qt::red)
                              << QColor(Qt::black);
    }
    void colours()
    {
        QFETCH(QByteArray, block);
        QFETCH(QColor, first);
        QFETCH(QColor, second);
        TextPane pane(500, paneColours, QStringLiteral("XQ7VUX"));
        show(pane, {block});
        QCOMPARE(colourOfBlock(pane, 0), first);
        QCOMPARE(colourOfBlock(pane, 1), second);
    }

    void trimming_data()
    {
        QTest::addColumn<int>("limit");
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("removed");
        // 30-character lines: the 40-character block cuts the second line in two.
        QTest::newRow("over the limit") << 3 << 4 << 40;
        QTest::newRow("at the limit") << 3 << 2 << 0;
        QTest::newRow("one line over") << 3 << 3 << 40;
        QTest::newRow("large limit") << 100 << 60 << 0;
    }
    void trimming()
    {
        QFETCH(int, limit);
        QFETCH(int, lines);
        QFETCH(int, removed);
        TextPane pane(limit, paneColours, QStringLiteral("XQ7VUX"));
        QByteArray before;
        for (int i = 0; i < lines; ++i)
            before += QByteArray(29, char('a' + i % 26)) + '\n';
        show(pane, {before}); // one block into an empty pane: nothing to trim yet
        QCOMPARE(pane.toPlainText(), QString::fromLatin1(before));
        const QByteArray block = QByteArray(39, '#') + '\n';
        show(pane, {block});
        QCOMPARE(pane.toPlainText(), QString::fromLatin1(before.mid(removed) + block));
    }

    void lineLimitIsAtMost500()
    {
        QCOMPARE(TextPane(8000, paneColours, {}).lineLimit(), 500);
        QCOMPARE(TextPane(100, paneColours, {}).lineLimit(), 100);
    }

    void typedLineIsSentAndEchoed_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QByteArray>("sent");
        QTest::addColumn<QString>("echo");
        QTest::newRow("sh/dx") << "sh/dx" << QByteArray("sh/dx\n") << ":>sh/dx\n";
        QTest::newRow("accent in the oem code page")
            << QString::fromUtf8("très") << QByteArray("tr\x8as\n")
            << QString::fromUtf8(":>très\n");
        QTest::newRow("300 characters cut to 250")
            << QString(300, u'x') << QByteArray(250, 'x') + '\n'
            << ":>" + QString(250, u'x') + '\n';
    }
    void typedLineIsSentAndEchoed()
    {
        QFETCH(QString, typed);
        QFETCH(QByteArray, sent);
        QFETCH(QString, echo);
        QTemporaryDir dir;
        IniFile settings(dir.filePath(QStringLiteral("DORIVIDE.INI")));
        TerminalWindow terminal(settings);
        QSignalSpy spy(&terminal, &TerminalWindow::lineEntered);
        terminal.input().insertPlainText(typed);
        QTest::keyClick(&terminal.input(), Qt::Key_Return);
        QCOMPARE(spy.size(), 1);
        QCOMPARE(spy[0][0].toByteArray(), sent);
        terminal.text().flush();
        QCOMPARE(terminal.text().toPlainText(), echo);
        QCOMPARE(colourOfBlock(terminal.text(), 0), QColor(Qt::red));
    }

    // The echo starts a line of its own after a prompt the node left open, and being in the OEM
    // code page it does not decide how the node's text is read.
    void echoAfterAPromptLeavesTheCodePageAlone()
    {
        QTemporaryDir dir;
        IniFile settings(dir.filePath(QStringLiteral("DORIVIDE.INI")));
        TerminalWindow terminal(settings);
        terminal.text().appendText("login: ");
        terminal.input().insertPlainText(QString::fromUtf8("très"));
        QTest::keyClick(&terminal.input(), Qt::Key_Return);
        terminal.text().appendText("caf\xc3\xa9\r\n");
        terminal.text().flush();
        QCOMPARE(terminal.text().toPlainText(), QString::fromUtf8("login: \n:>très\ncafé\n"));
    }

    // Whatever went to the node (a script's answer, the keep-alive) ends the line its prompt left
    // open, as a terminal's cursor moves on after Enter; on a fresh line it adds no blank line.
    void sendingEndsThePromptLine_data()
    {
        QTest::addColumn<QByteArrayList>("received");
        QTest::addColumn<QString>("shown");
        QTest::newRow("prompt, answer, greeting")
            << QByteArrayList{"login: ", "", "Hello G0ABC\r\n"} << "login: \nHello G0ABC\n";
        QTest::newRow("fresh line") << QByteArrayList{"Hello\r\n", "", "node>"} << "Hello\nnode>";
        QTest::newRow("two sends") << QByteArrayList{"node>", "", "", "ok\r\n"} << "node>\nok\n";
    }
    void sendingEndsThePromptLine()
    {
        QFETCH(QByteArrayList, received);
        QFETCH(QString, shown);
        QTemporaryDir dir;
        IniFile settings(dir.filePath(QStringLiteral("DORIVIDE.INI")));
        TerminalWindow terminal(settings);
        for (const QByteArray &block : received) {
            if (block.isEmpty())
                terminal.text().endOpenLine(); // "" stands for a text sent to the node
            else
                terminal.text().appendText(block);
        }
        terminal.text().flush();
        QCOMPARE(terminal.text().toPlainText(), shown);
    }

    void enterWithModifiersSendsTheNewLineOnce_data()
    {
        QTest::addColumn<int>("modifiers");
        QTest::newRow("shift") << int(Qt::ShiftModifier);
        QTest::newRow("control") << int(Qt::ControlModifier);
    }
    void enterWithModifiersSendsTheNewLineOnce()
    {
        QFETCH(int, modifiers);
        InputPane input;
        QSignalSpy spy(&input, &InputPane::lineEntered);
        QTest::keyClicks(&input, QStringLiteral("DX 14025 XX1XX"));
        QTest::keyClick(&input, Qt::Key_Return);
        QTest::keyClicks(&input, QStringLiteral("sh/dx"));
        QTest::keyClick(&input, Qt::Key_Return, Qt::KeyboardModifiers(modifiers));
        QCOMPARE(spy.size(), 2);
        QCOMPARE(spy[1][0].toByteArray(), QByteArray("sh/dx\n"));
    }

    void thirteenthLineRemovesTheFirst_data()
    {
        QTest::addColumn<int>("entered");
        QTest::addColumn<QString>("firstLine");
        QTest::newRow("twelve lines stay") << 12 << "line1";
        QTest::newRow("thirteenth removes the first") << 13 << "line2";
    }
    void thirteenthLineRemovesTheFirst()
    {
        QFETCH(int, entered);
        QFETCH(QString, firstLine);
        InputPane input;
        for (int i = 1; i <= entered; ++i) {
            QTest::keyClicks(&input, QStringLiteral("line%1").arg(i));
            QTest::keyClick(&input, Qt::Key_Return);
        }
        QCOMPARE(input.document()->firstBlock().text(), firstLine);
        QCOMPARE(input.document()->blockCount(), std::min(entered, 12) + 1);
    }

    void splitIsReadAndWrittenBack()
    {
        QTemporaryDir dir;
        IniFile settings(dir.filePath(QStringLiteral("DORIVIDE.INI")));
        settings.write(keys::Spliter, "0.25");
        TerminalWindow terminal(settings);
        terminal.resize(400, 400);
        terminal.show();
        QVERIFY(QTest::qWaitForWindowExposed(&terminal));
        QVERIFY(std::abs(terminal.splitFraction() - 0.25) < 0.02);
        terminal.setSizes({200, 200});
        terminal.saveSplit();
        QCOMPARE(settings.read(keys::Spliter), QByteArray("0.500000"));
    }

    void unusableSplitFallsBackToDefault()
    {
        QTemporaryDir dir;
        IniFile settings(dir.filePath(QStringLiteral("DORIVIDE.INI")));
        settings.write(keys::Spliter, "1.5");
        TerminalWindow terminal(settings);
        QCOMPARE(terminal.splitFraction(), 0.8);
    }
};

QTEST_MAIN(TestTerminal)
#include "tst_terminalwindow.moc"
