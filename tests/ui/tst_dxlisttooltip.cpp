// The tooltip of a station row: one line per spotter (its latest spot), the newest first, the
// busted hint, the node's texts escaped and a long list cut with a count of the rest.
#include "stationtooltip.h"

#include <QDateTime>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
#include <QTimeZone>

namespace {

// Gives seconds since the epoch for a time on one fixed UTC day; at(15, 58) is what the tooltip
// lays out as "15:58".
qint64 at(int hour, int minute)
{
    return QDateTime(QDate(2026, 12, 6), QTime(hour, minute), QTimeZone::utc()).toSecsSinceEpoch();
}

// What the operator reads: the rich text laid out, a table row as one line.
QStringList shown(const QString &tip)
{
    QTextDocument document;
    // Parsing the tip as HTML means markup the tip left unescaped would be rendered and lose its
    // tags, so the "<b>CW</b>" case can only pass if the tip escapes it.
    document.setHtml(tip);
    QStringList lines;
    // Each table cell is a block of its own, so the cells of one tooltip row arrive here one after
    // another.
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QString text = block.text().simplified();
        const QTextCursor at(block);
        const QTextTable *table = at.currentTable();
        // A cell past the first column joins the previous line; trimming drops the space an empty
        // cell leaves, so "K1TTT 11:48 14025.0" with an empty comment has no trailing blank.
        if (table && table->cellAt(at).column() > 0 && !lines.isEmpty())
            lines.last() = (lines.last() + u' ' + text).trimmed();
        else if (table)
            lines << text;
        else // a line break stays in its block
            lines << block.text().split(QChar::LineSeparator, Qt::SkipEmptyParts);
    }
    return lines;
}

} // namespace

// Lets QTest store QList<TipSpot> in a data column and QFETCH read it back.
Q_DECLARE_METATYPE(QList<TipSpot>)

class TestStationTooltip : public QObject
{
    Q_OBJECT

private slots:
    void lines_data()
    {
        QTest::addColumn<QList<TipSpot>>("spots");
        QTest::addColumn<QByteArray>("likely");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("one spotter")
            << QList<TipSpot>{{"DL1ABC", at(15, 58), "14025.0", "CQ up 2   "}} << QByteArray()
            << QStringList{"K1ABC heard by 1 spotter", "DL1ABC 15:58 14025.0 CQ up 2"};
        // W3LPL-# and w3lpl-# count as one spotter: only its 15:55 spot is listed, with that
        // spot's spelling, so the heading says 2 spotters.
        QTest::newRow("newest first, a spotter's older spot left out")
            << QList<TipSpot>{{"W3LPL-#", at(15, 40), "14025.1", "CW 12 dB 25 WPM CQ"},
                              {"DL1ABC", at(15, 50), "14025.0", "tnx"},
                              {"w3lpl-#", at(15, 55), "14025.2", "CW 18 dB 25 WPM CQ"}}
            << QByteArray()
            << QStringList{"K1ABC heard by 2 spotters", "w3lpl-# 15:55 14025.2 CW 18 dB 25 WPM CQ",
                           "DL1ABC 15:50 14025.0 tnx"};
        // With equal times, the spot given later comes first.
        QTest::newRow("equal times: the one given last first")
            << QList<TipSpot>{{"W3LPL", at(11, 48), "14025.0", ""},
                              {"K1TTT", at(11, 48), "14025.0", ""}}
            << QByteArray()
            << QStringList{"K1ABC heard by 2 spotters", "K1TTT 11:48 14025.0",
                           "W3LPL 11:48 14025.0"};
        QTest::newRow("busted, and the node's markup shown as text")
            << QList<TipSpot>{{"KM3T-#", at(9, 5), "7012.0", "<b>CW</b> 5 dB \x8E"}}
            << QByteArray("K1ABD")
            << QStringList{"K1ABC heard by 1 spotter", "busted? probably K1ABD",
                           QStringLiteral("KM3T-# 09:05 7012.0 <b>CW</b> 5 dB \u00C4")};
    }
    void lines()
    {
        QFETCH(QList<TipSpot>, spots);
        QFETCH(QByteArray, likely);
        // "K1ABC" becomes the station named in the heading line; the likely call adds the busted
        // line.
        QTEST(shown(stationtooltip::text("K1ABC", spots, likely)), "lines");
    }

    void longListIsCut()
    {
        QList<QByteArray> calls;
        QList<TipSpot> spots;
        // Five more spotters than fit, each one minute later than the last, so the last one given
        // is the newest.
        for (int i = 0; i < stationtooltip::MaxLines + 5; ++i)
            calls << "SK" + QByteArray::number(i) + "-#";
        for (int i = 0; i < calls.size(); ++i)
            spots.append({calls[i], at(12, i), "3525.0", "CW 10 dB 20 WPM"});
        const QStringList lines = shown(stationtooltip::text("K1ABC", spots));
        // One heading line, MaxLines spotter lines, and one line counting the rest; the "35
        // spotters" below holds only while MaxLines is 30.
        QCOMPARE(lines.size(), 1 + stationtooltip::MaxLines + 1);
        QCOMPARE(lines.first(), QStringLiteral("K1ABC heard by 35 spotters"));
        QVERIFY(lines[1].startsWith(QStringLiteral("SK34-# 12:34")));
        QCOMPARE(lines.last(), QStringLiteral("and 5 more spotters"));
    }
};

// Runs the private slots, each _data slot feeding the test of the same name.
QTEST_MAIN(TestStationTooltip)
#include "tst_dxlisttooltip.moc"
