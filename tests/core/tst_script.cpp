// The connect-script language: file format, commands and their prefixes, the waits and the
// password challenge, run by the controller on a fake clock against a recording link.
#include "nofile.h"
#include "passwordchallenge.h"
#include "rig.h"
#include "scriptinterpreter.h"
#include "scriptline.h"
#include "texts.h"
#include "tracecapture.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTest>

#include <sys/stat.h>

namespace {

// A controller whose connect script is the given text, brought up to the script's start.
struct ScriptRig : Rig {
    // Built after the Rig base, so the controller and terminal it is given already exist; it is
    // declared before the constructor body runs, so the constructor can hand it to the controller.
    ScriptInterpreter interpreter{ctl, &terminal};

    // The order matters: the script port and step runner are set and the script installed before
    // the controller is brought up, and the early blocks are fed before the tick at 37, so they
    // model text that arrives as the link comes up but before the script starts.
    explicit ScriptRig(const QByteArray &script, const QByteArrayList &earlyBlocks = {},
                       StepRunner *steps = nullptr)
    {
        // The controller must already know the interpreter when bringUpTo reaches the script
        // sub-state, or it would have nothing to run the script with.
        ctl.setScriptPort(&interpreter);
        // Passed on as given; it stays null unless a test queues the script's steps itself, as
        // longScriptRunsInSteps does.
        ctl.setStepRunner(steps);
        useScript(script);
        bringUpTo(conn::ConnectScript);
        for (const QByteArray &block : earlyBlocks)
            feed(block);
        // The router tests show this tick taking the connection from ConnectScript onward, so any
        // early blocks are only handed to the script here.
        tickAt(37);
    }
    void feed(const QByteArray &block)
    {
        // Sent texts are logged before the new block, so replies to earlier blocks come before it
        // in the transcript, keeping the real order.
        recordSent();
        received << "<" + block;
        ctl.route(block);
    }
    void recordSent()
    {
        // sentSeen is a cursor into link.sent, so each sent text is logged once: with three texts
        // sent and sentSeen at 1, entries 1 and 2 are added and sentSeen ends at 3.
        for (; sentSeen < link.sent.size(); ++sentSeen)
            received << ">" + link.sent[sentSeen].text;
    }
    // What went each way, in order: "<" a block received, ">" a text sent.
    QByteArrayList finish()
    {
        // Collects texts sent after the last block, such as the final bare line end in several
        // language rows.
        recordSent();
        return received;
    }
    // The transcript so far, with "<" and ">" entries in the order they happened.
    QByteArrayList received;
    // How many entries of link.sent are already in received.
    qsizetype sentSeen = 0;
};

} // namespace

// Checks the connect-script reader, the password challenge and the script commands, each driven
// through the controller on a fake clock.
class TestScript : public QObject
{
    Q_OBJECT

private slots:
    // CR, LF and CR LF each end a line and empty lines are dropped; a line longer than 100
    // characters is cut into parts of at most 100.
    void readsLines_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QByteArrayList>("lines");
        QTest::newRow("cr, lf, cr lf, empty lines")
            << QByteArray("a\rb\nc\r\n\r\n\nd") << QByteArrayList{"a", "b", "c", "d"};
        QTest::newRow("150 characters: two lines")
            << QByteArray(150, 'x') + "\n"
            << QByteArrayList{QByteArray(100, 'x'), QByteArray(50, 'x')};
        // Exactly 100 characters followed by a line end give one line, not an extra empty one.
        QTest::newRow("100 characters and a line end: one line")
            << QByteArray(100, 'x') + "\r\ny" << QByteArrayList{QByteArray(100, 'x'), "y"};
        // The 11 bytes give "ab" (the text after the nul is dropped), then "" for the line that
        // starts with a nul, then "g"; so a nul line is kept as empty, unlike a line that is empty
        // because two line ends meet.
        QTest::newRow("a nul ends the line's text")
            << QByteArray("ab\0cd\n\0ef\ng", 11) << QByteArrayList{"ab", "", "g"};
        QTest::newRow("line ends only") << QByteArray("\r\n\n\r") << QByteArrayList{};
        QTest::newRow("empty file") << QByteArray() << QByteArrayList{};
    }
    void readsLines()
    {
        QFETCH(QByteArray, file);
        QFETCH(QByteArrayList, lines);
        QBuffer buffer(&file);
        QVERIFY(buffer.open(QIODevice::ReadOnly));
        QByteArrayList read;
        QByteArray line;
        // readScriptLine fills line and returns false once the buffer has no more lines.
        while (script::readScriptLine(buffer, line))
            read << line;
        QCOMPARE(read, lines);
    }

    // Positions are counted from 1 in the password, the first word of the block is never read as a
    // number, and only a run of exactly five numbers yields an answer, which ends in CR.
    void challenge_data()
    {
        QTest::addColumn<QByteArray>("block");
        QTest::addColumn<QByteArray>("password");
        QTest::addColumn<QByteArray>("answer"); // empty: no answer
        // 3, 1, 10, 2, 5 pick c, a, j, b, e from "abcdefghij", giving "cajbe\r".
        QTest::newRow("five numbers") << QByteArray("Pass> 3 1 10 2 5\r")
                                      << QByteArray("abcdefghij") << QByteArray("cajbe\r");
        QTest::newRow("four numbers")
            << QByteArray("Pass> 3 1 10 2\r") << QByteArray("abcdefghij") << QByteArray();
        // The word "x" breaks the run; six numbers after it are too many, while five after it (row
        // below: 3 to 7) give "cdefg\r".
        QTest::newRow("run broken, then six numbers")
            << QByteArray("Pass> 1 2 x 3 4 5 6 7 8\r") << QByteArray("abcdefghij") << QByteArray();
        QTest::newRow("run broken, then five numbers")
            << QByteArray("Pass> 1 2 x 3 4 5 6 7\r") << QByteArray("abcdefghij")
            << QByteArray("cdefg\r");
        // A zero closes the run, so 1 to 5 stand alone and give "abcde\r"; the block needs no line
        // end of its own.
        QTest::newRow("zero ends a run of five")
            << QByteArray("> 1 2 3 4 5 0 6 7") << QByteArray("abcdefghij") << QByteArray("abcde\r");
        QTest::newRow("tcp line end") << QByteArray("Password: 5 4 3 2 1\r\n")
                                      << QByteArray("abcde") << QByteArray("edcba\r");
        QTest::newRow("first word is never a number")
            << QByteArray("1 2 3 4 5") << QByteArray("abcde") << QByteArray();
        // A position outside "abc" becomes a blank: 1, -2, 4, 3, 2147483647 give a, blank, blank,
        // c, blank.
        QTest::newRow("positions outside the password")
            << QByteArray("> 1 -2 4 3 2147483647\r") << QByteArray("abc") << QByteArray("a  c \r");
        QTest::newRow("no blank at all")
            << QByteArray("12345") << QByteArray("abcde") << QByteArray();
    }
    void challenge()
    {
        QFETCH(QByteArray, block);
        QFETCH(QByteArray, password);
        QFETCH(QByteArray, answer);
        // value_or maps "no answer" to an empty array, so one column covers both cases; every
        // answer shown ends in CR and so is never empty.
        QCOMPARE(script::answerChallenge(block, password).value_or(QByteArray()), answer);
    }

    // In every row where no block is fed, the transcript ends with one more bare line end after
    // the script's own sends; rows that feed blocks do not have it.
    void language_data()
    {
        QTest::addColumn<QByteArray>("script");
        QTest::addColumn<QByteArrayList>("blocks");
        QTest::addColumn<QByteArrayList>("transcript");
        QTest::addColumn<int>("subState");

        const int online = conn::Online;
        // CR, LF and CR LF all end script lines, and the last line needs no line end.
        QTest::newRow("three sends, no wait")
            << QByteArray("SEND a\nSEND b\r\nSEND c\r") << QByteArrayList{}
            << QByteArrayList{">a\r", ">b\r", ">c\r", ">\r"} << online;
        // Command words are matched by prefix and case is ignored, so "send" and "SENDX" send,
        // while "WAIT", "SE" and a line starting with ";" do nothing; "waitforx ab" is taken by
        // "AB" because only "a" is compared.
        QTest::newRow("prefixes") << QByteArray(
                                         "send one\nSENDX two\nWAIT three\nSE four\n; SEND five\n"
                                         "waitforx ab\nSEND six\n")
                                  << QByteArrayList{"AB"}
                                  << QByteArrayList{">one\r", ">two\r", "<AB", ">six\r"} << online;
        // SEND with no text, or only a blank, sends just the line end.
        QTest::newRow("send alone sends the line end")
            << QByteArray("SEND\nSEND \n") << QByteArrayList{}
            << QByteArrayList{">\r", ">\r", ">\r"} << online;
        // A wait without its text is skipped rather than waited on; DISCCONTINUE needs both texts
        // around the comma.
        QTest::newRow("waits without their text are skipped")
            << QByteArray("WAITFOR\nWAITSEARCH \nPASSWORD   \nDISCCONTINUE Sorry\n"
                          "DISCCONTINUE Sorry,\nSEND ok\n")
            << QByteArrayList{} << QByteArrayList{">ok\r", ">\r"} << online;
        // "xx login: " fails because WAITFOR compares from the block's start; "LOGIN>" passes
        // since case is ignored and ":" against ">" is never compared.
        QTest::newRow("waitfor: start of block, last character not compared")
            << QByteArray("WAITFOR login:\nSEND ok\n") << QByteArrayList{"xx login: ", "LOGIN>"}
            << QByteArrayList{"<xx login: ", "<LOGIN>", ">ok\r"} << online;
        // With one character nothing is left to compare, so the first block satisfies it.
        QTest::newRow("waitfor: one character takes any block")
            << QByteArray("WAITFOR x\nSEND ok\n") << QByteArrayList{"anything"}
            << QByteArrayList{"<anything", ">ok\r"} << online;
        // A block shorter than the compared text never matches, so the script stays waiting in
        // InScript.
        QTest::newRow("waitfor: shorter block")
            << QByteArray("WAITFOR login:\nSEND ok\n") << QByteArrayList{"log"}
            << QByteArrayList{"<log"} << int(conn::InScript);
        // WAITSEARCH looks anywhere in the block but compares case, so "LOGIN:" fails.
        QTest::newRow("waitsearch: anywhere, same case")
            << QByteArray("WAITSEARCH login:\nSEND ok\n")
            << QByteArrayList{"LOGIN:", "welcome, login: "}
            << QByteArrayList{"<LOGIN:", "<welcome, login: ", ">ok\r"} << online;
        // Only one blank separates command and text, so the text is " >"; "a>b" fails and "a >b"
        // passes.
        QTest::newRow("waitsearch: leading blank kept")
            << QByteArray("WAITSEARCH  >\nSEND ok\n") << QByteArrayList{"a>b", "a >b"}
            << QByteArrayList{"<a>b", "<a >b", ">ok\r"} << online;
        // The text before the comma means failure and the one after success; a block holding both
        // counts as success, and a block with neither keeps waiting.
        QTest::newRow("discontinue: both texts in one block is success")
            << QByteArray("DISCCONTINUE Sorry,Welcome\nSEND ok\n")
            << QByteArrayList{"nothing yet", "Sorry? Welcome!"}
            << QByteArrayList{"<nothing yet", "<Sorry? Welcome!", ">ok\r"} << online;
        QTest::newRow("password: five numbers")
            << QByteArray("PASSWORD abcdefghij\nSEND ok\n") << QByteArrayList{"Pass> 3 1 10 2 5\r"}
            << QByteArrayList{"<Pass> 3 1 10 2 5\r", ">cajbe\r", ">ok\r"} << online;
        // Only the first word is the password; the four-number block is no answer, and the next
        // block's 3 1 10 2 4 gives "cajbd\r".
        QTest::newRow("password: four numbers keep waiting")
            << QByteArray("PASSWORD abcdefghij extra\nSEND ok\n")
            << QByteArrayList{"Pass> 3 1 10 2\r", "Pass> 3 1 10 2 4\r"}
            << QByteArrayList{"<Pass> 3 1 10 2\r", "<Pass> 3 1 10 2 4\r", ">cajbd\r", ">ok\r"}
            << online;
        // "node>" fails because ">" is its last character; "node> " passes with ">" next to last.
        QTest::newRow("waitprompt: next-to-last character")
            << QByteArray("WAITPROMPT\nSEND ok\n") << QByteArrayList{"node>", "node> "}
            << QByteArrayList{"<node>", "<node> ", ">ok\r"} << online;
        // The node's prompt passes with ">" just before a blank and CR LF, while a greeting line
        // with no ">" does not.
        QTest::newRow("waitprompt: a real node's prompt ends in CR LF")
            << QByteArray("WAITPROMPT\nSEND ok\n")
            << QByteArrayList{"Hello G0AAA\r\n", "G0AAA de GB7TST 12-Dec-2026 1806Z dxspider >\r\n"}
            << QByteArrayList{"<Hello G0AAA\r\n",
                              "<G0AAA de GB7TST 12-Dec-2026 1806Z dxspider >\r\n", ">ok\r"}
            << online;
        // Each WAITPROMPT is satisfied by one block: ">" followed by a lone CR, then ">" followed
        // by a blank and CR LF.
        QTest::newRow("waitprompt: a packet node's CR, a blank and a line end")
            << QByteArray("WAITPROMPT\nWAITPROMPT\nSEND ok\n")
            << QByteArrayList{"node>\r", "node> \r\n"}
            << QByteArrayList{"<node>\r", "<node> \r\n", ">ok\r"} << online;
        // None of these is a prompt: a bare line end, ">" followed by more text, and a lone ">".
        QTest::newRow("waitprompt: line ends alone are no prompt")
            << QByteArray("WAITPROMPT\nSEND ok\n") << QByteArrayList{"\r\n", "a > b\r\n", ">"}
            << QByteArrayList{"<\r\n", "<a > b\r\n", "<>"} << int(conn::InScript);
        // The first block satisfies WAITFOR but, holding five numbers, is not also taken by
        // PASSWORD; the next block's 5 4 3 2 1 answers "edcba\r".
        QTest::newRow("one wait per block")
            << QByteArray("WAITFOR login\nPASSWORD abcde\nSEND ok\n")
            << QByteArrayList{"login: 1 2 3 4 5\r", "x 5 4 3 2 1\r"}
            << QByteArrayList{"<login: 1 2 3 4 5\r", "<x 5 4 3 2 1\r", ">edcba\r", ">ok\r"}
            << online;
        // "SEND " plus 145 characters is 150, read as a 100-character line sending 95 a's and a
        // 50-character line that is no command.
        QTest::newRow("150 characters: second part ignored")
            << "SEND " + QByteArray(145, 'a') + "\n"
            << QByteArrayList{} << QByteArrayList{">" + QByteArray(95, 'a') + "\r", ">\r"}
            << online;
        // Here the second 100-character part starts with "SEND ", so it runs as its own command
        // and sends the 45 b's.
        QTest::newRow("150 characters: second part a command")
            << "SEND " + QByteArray(95, 'a') + "SEND " + QByteArray(45, 'b') + "\n"
            << QByteArrayList{}
            << QByteArrayList{">" + QByteArray(95, 'a') + "\r", ">" + QByteArray(45, 'b') + "\r",
                              ">\r"}
            << online;
        // The 23 bytes hold "SEND a", a line that starts with a nul and so is empty, and a last
        // "SEND c" with no line end.
        QTest::newRow("nul bytes and no final line end")
            << QByteArray("SEND a\0b\n\0SEND x\nSEND c", 23) << QByteArrayList{}
            << QByteArrayList{">a\r", ">c\r", ">\r"} << online;
        // The 100000 x's are read as 1000 lines of 100, none a command, and the SEND after them
        // still runs.
        QTest::newRow("a long file without line ends")
            << QByteArray(100'000, 'x') + "\nSEND end" << QByteArrayList{}
            << QByteArrayList{">end\r", ">\r"} << online;
    }
    // Besides the transcript, checks that the connection stays Active, the status text matches the
    // sub-state, and every sent text is of kind 'D'.
    void language()
    {
        QFETCH(QByteArray, script);
        QFETCH(QByteArrayList, blocks);
        QFETCH(QByteArrayList, transcript);
        QFETCH(int, subState);
        ScriptRig rig(script);
        for (const QByteArray &block : blocks)
            rig.feed(block);
        QCOMPARE(rig.finish(), transcript);
        QCOMPARE(rig.ctl.connState(), int(conn::Active));
        QCOMPARE(rig.ctl.connSubState(), subState);
        QCOMPARE(rig.bar.last(),
                 QByteArray(subState == conn::Online ? texts::Connected : texts::RunScriptStart));
        // The interpreter stays open only while a wait is still pending.
        QCOMPARE(rig.interpreter.isOpen(), subState == conn::InScript);
        for (const Sent &sent : rig.link.sent)
            QCOMPARE(sent.kind, 'D');
    }

    void lineEndOfTheLink()
    {
        Rig rig(true);
        ScriptInterpreter interpreter(rig.ctl, &rig.terminal);
        rig.ctl.setScriptPort(&interpreter);
        rig.useScript("SEND call\nPASSWORD abcde\n");
        rig.bringUpTo(conn::Online);
        // The first word ">" is skipped and 1 2 3 4 5 pick "abcde"; a block ending in LF alone is
        // enough for PASSWORD.
        rig.ctl.route("> 1 2 3 4 5\n");
        // SEND ends with the link's line end; the password answer always with a CR.
        QCOMPARE(rig.link.sent, (QList<Sent>{{"", "call\n", 'D'}, {"", "abcde\r", 'D'}}));
    }

    // A block holding the failure text ends the attempt: the link is dropped once, the script
    // closed, and a new connect is due 120 after the failure.
    void discContinueFailureRetries()
    {
        ScriptRig rig("DISCCONTINUE Sorry,Welcome\nSEND ok\n");
        // Moving the clock first shows the retry is counted from the failure, not from the
        // script's start.
        rig.clock.t += 5;
        rig.feed("Sorry, node full\r");
        QCOMPARE(rig.ctl.connState(), int(conn::Idle));
        QVERIFY(rig.bar.texts.contains(texts::ScriptFailure));
        QCOMPARE(rig.ctl.connDue(), rig.clock.t + 120);
        QCOMPARE(rig.link.disconnects, QByteArrayList{""});
        QVERIFY(!rig.interpreter.isOpen());
        QCOMPARE(rig.finish(), QByteArrayList{"<Sorry, node full\r"});
        // tickUntil takes times counted from rig.start, so the failure moment is converted the
        // same way.
        const qint64 failedAt = rig.clock.t - rig.start;
        // No new connect has happened yet at 120 after the failure; one has by 126.
        rig.tickUntil(failedAt + 120);
        QCOMPARE(rig.link.connects, 1);
        rig.tickUntil(failedAt + 126);
        QCOMPARE(rig.link.connects, 2);
    }

    // The node's first words arrive as the link comes up, before the tick starts the script.
    void promptBeforeTheScriptStarts_data()
    {
        // early is fed in the ScriptRig constructor before the tick that starts the script.
        QTest::addColumn<QByteArrayList>("early");
        QTest::addColumn<QByteArrayList>("transcript");
        QTest::addColumn<bool>("online");
        QTest::newRow("login prompt")
            << QByteArrayList{"login: "} << QByteArrayList{">call\r"} << false;
        QTest::newRow("banner, then the prompt")
            << QByteArrayList{"Welcome to GB7TST\r\n", "login: "} << QByteArrayList{">call\r"}
            << false;
        // Each block is judged on its own, so "log" and "in: " never form "login:" and nothing is
        // sent.
        QTest::newRow("a word cut in two is not joined, as live")
            << QByteArrayList{"log", "in: "} << QByteArrayList{} << false;
        QTest::newRow("a long banner before the prompt")
            << QByteArrayList{QByteArray(300, '.'), "login: "} << QByteArrayList{">call\r"}
            << false;
        // The node's prompt arrived before "call" was sent, yet it still satisfies the later
        // WAITPROMPT and the connection goes Online.
        QTest::newRow("prompt, then the node's prompt")
            << QByteArrayList{"login: ", "N0CALL de GB7TST >\r\n"} << QByteArrayList{">call\r"}
            << true;
    }
    void promptBeforeTheScriptStarts()
    {
        QFETCH(QByteArrayList, early);
        QFETCH(QByteArrayList, transcript);
        QFETCH(bool, online);
        ScriptRig rig("WAITFOR login:\nSEND call\nWAITPROMPT\n", early);
        // The first entries are the early blocks themselves, since nothing is sent before the
        // tick; only what follows is compared.
        QCOMPARE(rig.finish().mid(early.size()), transcript);
        QCOMPARE(rig.ctl.connSubState(), online ? int(conn::Online) : int(conn::InScript));
    }

    // A script name that is no script: each is refused with one terminal line, the window never
    // waits (a FIFO would block at open, /dev/zero would run for ever), and the connection carries
    // on as after a script that cannot be opened. The next attempt does not say it again.
    void refusesWhatIsNoScript_data()
    {
        // Adds rows with the same kind and problem columns fetched below.
        nofile::addCommonRows();
        // 10485760 bytes is the 10 * 1024 * 1024 passed to nofile::make below.
        QTest::newRow("10 MB") << QByteArray("large")
                               << QByteArray("10485760 bytes, more than a connect script may have "
                                             "(1 MB)");
        QTest::newRow("missing") << QByteArray("missing")
                                 << QByteArray("No such file or directory");
    }
    void refusesWhatIsNoScript()
    {
        QFETCH(QByteArray, kind);
        QFETCH(QByteArray, problem);
        Rig rig;
        ScriptInterpreter interpreter(rig.ctl, &rig.terminal);
        rig.ctl.setScriptPort(&interpreter);
        // An empty path means the item could not be made, which ends the test.
        const QByteArray path =
            nofile::make(kind, QFile::encodeName(rig.path("login.scr")), 10 * 1024 * 1024);
        QVERIFY(!path.isEmpty());
        rig.settings.write(keys::ScriptConnect, path);
        rig.bringUpTo(conn::Online);
        QCOMPARE(rig.ctl.connSubState(), int(conn::Online));
        QCOMPARE(rig.bar.last(), QByteArray(texts::Connected));
        // With the script refused, only the bare line end goes out, as after a script that ran
        // without sending.
        QCOMPARE(rig.link.sent, (QList<Sent>{{"", "\r", 'D'}}));
        const QByteArray told = "\r\n*** Script \"" + path + "\" is not run: " + problem + "\r\n";
        QCOMPARE(rig.terminal.all(), told);

        // The node closes the connection; the next attempt finds the same problem.
        rig.ctl.linkDown();
        // Cleared so that only what the second attempt writes is checked.
        rig.terminal.chunks.clear();
        rig.tickUntil(40 + conn::RetryDelay + 10);
        rig.ctl.linkUp();
        rig.tickUntil(40 + conn::RetryDelay + 13);
        QCOMPARE(rig.ctl.connSubState(), int(conn::Online));
        // The terminal text is printed if the check fails.
        QVERIFY2(!rig.terminal.all().contains("*** Script"), rig.terminal.all().constData());
    }

    // A script that came right after it was refused is run, and a later problem is told again.
    void scriptProblemToldAgainAfterItRan()
    {
        Rig rig;
        ScriptInterpreter interpreter(rig.ctl, &rig.terminal);
        const QString name = rig.path("login.scr");
        const QByteArray path = QFile::encodeName(name);
        // A directory in place of the script makes open fail; the second failed open writes
        // nothing more, so one chunk remains.
        QVERIFY(QDir().mkdir(name));
        QVERIFY(!interpreter.open(path));
        QVERIFY(!interpreter.open(path));
        QCOMPARE(rig.terminal.chunks.size(), 1);
        QVERIFY(QDir().rmdir(name));
        rig.useScript("SEND call\n");
        // A successful open in between lets the next problem be told again, making two chunks.
        QVERIFY(interpreter.open(path));
        interpreter.close();
        QVERIFY(QFile::remove(name));
        QVERIFY(QDir().mkdir(name));
        QVERIFY(!interpreter.open(path));
        QCOMPARE(rig.terminal.chunks.size(), 2);
    }

    // A long script runs in steps between which the event loop turns; text arriving meanwhile
    // waits for the wait the script reaches, as if the lines had run at once.
    void longScriptRunsInSteps()
    {
        QueuedSteps steps;
        QByteArray script;
        for (int i = 0; i < 1000; ++i)
            script += "SEND " + QByteArray::number(i) + "\n";
        script += "WAITFOR login:\nSEND call\n";
        ScriptRig rig(script, {}, &steps);
        // The first step sends only LinesPerStep lines, and "login: " arriving meanwhile sends
        // nothing more until the steps reach the WAITFOR.
        QCOMPARE(rig.link.sent.size(), ScriptInterpreter::LinesPerStep);
        rig.feed("login: ");
        QCOMPARE(rig.link.sent.size(), ScriptInterpreter::LinesPerStep);
        int turns = 0;
        // Counts the queued steps until runOnce reports that none ran.
        while (steps.runOnce() > 0)
            ++turns;
        QCOMPARE(turns, 1000 / ScriptInterpreter::LinesPerStep);
        // 1000 numbered sends plus "call": the held "login: " satisfied the WAITFOR once it was
        // reached.
        QCOMPARE(rig.link.sent.size(), 1001);
        QCOMPARE(rig.link.sent.last().text, QByteArray("call\r"));
        QCOMPARE(rig.ctl.connSubState(), int(conn::Online));
    }

    void stepOfAClosedScriptDoesNothing()
    {
        QueuedSteps steps;
        ScriptRig rig(QByteArray("SEND x\n").repeated(500), {}, &steps);
        // The link going down closes the script while later steps are still queued.
        rig.ctl.classifyLinkStatus("*** DISCONNECTED fm CLUSTER");
        const qsizetype sent = rig.link.sent.size();
        // The queued step runs but sends nothing.
        steps.runOnce();
        QCOMPARE(rig.link.sent.size(), sent);
        QCOMPARE(rig.ctl.connState(), int(conn::Idle));
    }

    void traceShowsLinesAndWaits()
    {
        TraceCapture trace;
        ScriptRig rig("; demo\nWAITFOR login:\nSEND call\n");
        rig.feed("login: ");
        // Each script line is traced with its number and text, then what satisfied the wait, then
        // the end.
        QCOMPARE(TraceCapture::starting("script "),
                 (QByteArrayList{"script 1 \"; demo\"", "script 2 \"WAITFOR login:\"",
                                 "script WAITFOR satisfied by \"login: \"",
                                 "script 3 \"SEND call\"", "script ends"}));
    }

    void traceNeverShowsThePassword()
    {
        TraceCapture trace;
        ScriptRig rig("PASSWORD abcdefghij\n");
        rig.feed("Password: 3 1 10 2 5\r");
        for (const QByteArray &line : TraceCapture::lines()) {
            QVERIFY2(!line.contains("abcdefghij"), line.constData());
            QVERIFY2(!line.contains("cajbe"), line.constData());
        }
        QCOMPARE(TraceCapture::starting("script 1"), QByteArrayList{"script 1 PASSWORD (hidden)"});
        // 6 is the length of "cajbe\r": the answer's size is traced, never its text.
        QCOMPARE(TraceCapture::starting("send"), QByteArrayList{"send 6 (hidden)"});
    }
};

// Runs the tests with a QCoreApplication, since nothing here needs a GUI.
QTEST_GUILESS_MAIN(TestScript)
#include "tst_script.moc"
