// Calls named with wildcards as the operator types them into the filter and the watch list, and
// the one-character test behind the busted-call hint.
#include "callpattern.h"

#include <QTest>

class TestCallPattern : public QObject
{
    Q_OBJECT

private slots:
    // * matches any run, including an empty one, and ? matches exactly one character. A pattern
    // must match the whole call, and case is ignored.
    void matching_data()
    {
        QTest::addColumn<QByteArray>("pattern");
        QTest::addColumn<QByteArray>("call");
        QTest::addColumn<bool>("matches");
        const auto row = [](const char *name, const char *pattern, const char *call, bool m) {
            QTest::newRow(name) << QByteArray(pattern) << QByteArray(call) << m;
        };
        row("prefix star", "VK*", "VK2ABC", true);
        row("prefix star, other country", "VK*", "ZL2ABC", false);
        row("prefix star, inside only", "VK*", "AVK2ABC", false);
        row("suffix", "*/P", "DL1ABC/P", true);
        row("suffix, not at the end", "*/P", "DL1ABC/PM", false);
        row("suffix, other", "*/P", "DL1ABC/M", false);
        row("exact", "VP8PJ", "VP8PJ", true);
        row("exact, longer call", "VP8PJ", "VP8PJA", false);
        row("case ignored", "vp8*", "VP8PJ", true);
        row("call in lower case", "VP8*", "vp8pj", true);
        row("question mark", "3Y0?", "3Y0J", true);
        row("question mark needs one", "3Y0?", "3Y0", false);
        row("star may be empty", "VK*2", "VK2", true);
        // The first star must give way to a later 1: DL1AB1 matches only when the final 1 is its
        // last character.
        row("middle star backtracks", "*1*1", "DL1AB1", true);
        row("middle star, no match", "*1*1", "DL1ABC", false);
        row("only star", "*", "ANY", true);
        row("stars everywhere", "**V**", "V", true);
        row("empty pattern", "", "VK2ABC", false);
        // A pattern past the length limit matches nothing, even where its stars would allow the
        // match.
        row("too long", "*******************************X", "X", false);
        // Case folding covers ASCII only, so these upper- and lower-case non-ASCII letters stay
        // different.
        row("non-ASCII kept apart", "\xc3\x87*", "\xc3\xa7X", false);
    }
    void matching()
    {
        QFETCH(QByteArray, pattern);
        QFETCH(QByteArray, call);
        QTEST(callpattern::matches(pattern, call), "matches");
    }

    // The text is split at commas, blanks and tabs are trimmed, and every piece is made upper
    // case. Empty pieces are dropped, and repeats are kept only once, in first place.
    void lists_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArrayList>("patterns");
        QTest::newRow("commas") << QByteArray("3Y0*,VP8PJ") << QByteArrayList{"3Y0*", "VP8PJ"};
        QTest::newRow("blanks and case")
            << QByteArray(" vk* ,  */p\t") << QByteArrayList{"VK*", "*/P"};
        QTest::newRow("empty pieces") << QByteArray(",,VK*,,") << QByteArrayList{"VK*"};
        QTest::newRow("repeats once") << QByteArray("VK*,vk*") << QByteArrayList{"VK*"};
        QTest::newRow("nothing") << QByteArray(" , ") << QByteArrayList{};
    }
    void lists()
    {
        QFETCH(QByteArray, text);
        QFETCH(QByteArrayList, patterns);
        // joinList followed by parseList must give the same list back, so a saved list reads back
        // unchanged.
        QCOMPARE(callpattern::parseList(text), patterns);
        // Written back and read again, the list stays the same.
        QCOMPARE(callpattern::parseList(callpattern::joinList(patterns)), patterns);
    }

    void anyOfAList()
    {
        // The two patterns are matched as alternatives: a call passes if either one matches.
        const QByteArrayList list = callpattern::parseList("VK*,*/P");
        QVERIFY(callpattern::matchesAny(list, "VK9XX"));
        QVERIFY(callpattern::matchesAny(list, "G0ABC/P"));
        QVERIFY(!callpattern::matchesAny(list, "G0ABC"));
        QVERIFY(callpattern::matchesAny({}, "G0ABC")); // no list: every call
    }

    // True only when exactly one substitution, insertion or deletion separates the two calls,
    // ignoring case. Equal calls give false, and a swap of two letters counts as two edits.
    void oneEdit_data()
    {
        QTest::addColumn<QByteArray>("a");
        QTest::addColumn<QByteArray>("b");
        QTest::addColumn<bool>("apart");
        const auto row = [](const char *name, const char *a, const char *b, bool apart) {
            QTest::newRow(name) << QByteArray(a) << QByteArray(b) << apart;
        };
        row("substitution", "DL1ABC", "DL1ABD", true);
        row("substitution first", "DL1ABC", "EL1ABC", true);
        row("insertion", "DL1ABC", "DL1ABBC", true);
        row("insertion at end", "DL1ABC", "DL1ABCE", true);
        row("insertion at start", "DL1ABC", "EDL1ABC", true);
        row("deletion", "DL1ABC", "DL1AC", true);
        row("deletion at end", "DL1ABC", "DL1AB", true);
        row("equal", "DL1ABC", "DL1ABC", false);
        row("equal, other case", "DL1ABC", "dl1abc", false);
        row("case only in the edit", "DL1ABC", "dl1abd", true);
        row("two substitutions", "DL1ABC", "DL2ABD", false);
        row("swap of two", "DL1ABC", "DL1BAC", false);
        row("two longer", "DL1ABC", "DL1ABCDE", false);
        row("empty and one", "", "A", true);
        row("both empty", "", "", false);
    }
    void oneEdit()
    {
        QFETCH(QByteArray, a);
        QFETCH(QByteArray, b);
        // Each pair is also checked in reverse, so every deletion row also tests an insertion and
        // the result must not depend on the order.
        QTEST(callpattern::oneEditApart(a, b), "apart");
        QTEST(callpattern::oneEditApart(b, a), "apart");
    }
};

QTEST_GUILESS_MAIN(TestCallPattern)
#include "tst_callpattern.moc"
