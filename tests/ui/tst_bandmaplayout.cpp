// Where the band map puts its labels and how its span moves: labels stacked so that none hides
// another, kept inside the strip at the band's edges, spots off the band or out of view counted,
// the zoom about the pointer, the scroll and the scale's steps.
#include "bandmaplayout.h"

#include <QTest>

using namespace bandmaplayout;

// Checks the pure placement and span functions of bandmaplayout with no widgets, each case a data
// row run through one of place, zoomed, scrolled, centredOn, scaleStep, yOf and kHzAt. The label
// rows all use the 20 m band on a 350-pixel strip with labels 10 pixels high; only the view, the
// columns, the allowed shift and the kept index vary. A layout is flattened to one string by
// describe, so a single comparison checks each placement and all four counts together. Span is
// registered here so it can be a data column.
Q_DECLARE_METATYPE(bandmaplayout::Span)

namespace {

// 350 kHz wide, so a 350-pixel strip gives one pixel per kHz.
const Span Band20{14000, 14350};

// "index/column/top" of each label in order, then the counts: "| off above below crowded".
QString describe(const Layout &layout)
{
    // Placements are printed in the layout's own order, so a row also checks that order: by
    // frequency in every row shown.
    QStringList parts;
    for (const Placement &p : layout.placed)
        parts << QStringLiteral("%1/%2/%3").arg(p.index).arg(p.column).arg(p.top);
    // Off the band, then the view's low side, its high side, then the labels with no room; a row
    // of "| 0 0 0 0" means everything was placed.
    parts << QStringLiteral("| %1 %2 %3 %4")
                 .arg(layout.outsideBand)
                 .arg(layout.above)
                 .arg(layout.below)
                 .arg(layout.crowded);
    return parts.join(u' ');
}

} // namespace

class TestBandMapLayout : public QObject
{
    Q_OBJECT

private slots:
    // One pixel per kHz on 20 m unless the row says otherwise; labels 10 pixels high.
    void labels_data()
    {
        QTest::addColumn<QList<double>>("kHz");
        QTest::addColumn<Span>("view");
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("maxShift");
        QTest::addColumn<int>("keep");
        QTest::addColumn<QString>("expected");

        QTest::newRow("one, centred on its frequency")
            << QList<double>{14175} << Band20 << 2 << 20 << -1 << "0/0/170 | 0 0 0 0";
        QTest::newRow("in frequency order, whatever the order given")
            << QList<double>{14200, 14100} << Band20 << 2 << 20 << -1 << "1/0/95 0/0/195 | 0 0 0 0";
        QTest::newRow("overlapping: the higher moves down below the lower")
            << QList<double>{14100, 14100.5} << Band20 << 2 << 20 << -1
            << "0/0/95 1/0/105 | 0 0 0 0";
        QTest::newRow("just touching: nobody moves")
            << QList<double>{14100, 14110} << Band20 << 1 << 0 << -1 << "0/0/95 1/0/105 | 0 0 0 0";
        QTest::newRow("same frequency, stacked within the allowed shift")
            << QList<double>{14100, 14100, 14100} << Band20 << 2 << 20 << -1
            << "0/0/95 1/0/105 2/0/115 | 0 0 0 0";
        QTest::newRow("shift too far: the next column")
            << QList<double>{14100, 14100, 14100} << Band20 << 2 << 15 << -1
            << "0/0/95 1/0/105 2/1/95 | 0 0 0 0";
        QTest::newRow("no column left: crowded, not drawn over")
            << QList<double>{14100, 14100, 14100} << Band20 << 1 << 0 << -1 << "0/0/95 | 0 0 0 2";
        QTest::newRow("low band edge: inside the strip")
            << QList<double>{14000} << Band20 << 1 << 0 << -1 << "0/0/0 | 0 0 0 0";
        // 14350 would put the top at 345; it is held at 340 so the label ends at the strip's 350.
        QTest::newRow("high band edge: inside the strip")
            << QList<double>{14350} << Band20 << 1 << 0 << -1 << "0/0/340 | 0 0 0 0";
        QTest::newRow("two on the high edge: no room below, the next column")
            << QList<double>{14350, 14350} << Band20 << 2 << 20 << -1
            << "0/0/340 1/1/340 | 0 0 0 0";
        QTest::newRow("off the band: counted, not placed")
            << QList<double>{7025, 14350.1, 13999.9, 14010} << Band20 << 1 << 0 << -1
            << "3/0/5 | 3 0 0 0";
        // 35 kHz on 350 pixels: ten pixels a kHz.
        QTest::newRow("zoomed in: close spots come apart")
            << QList<double>{14010, 14011} << Span{14000, 14035} << 1 << 0 << -1
            << "0/0/95 1/0/105 | 0 0 0 0";
        // Ten pixels a kHz from 14010: 14015 gives 50 - 5 = 45. Frequency grows down the strip, so
        // 14005 counts above and 14050 and 14349 below.
        QTest::newRow("zoomed in: the rest of the band above and below")
            << QList<double>{14005, 14015, 14050, 14349} << Span{14010, 14045} << 1 << 0 << -1
            << "1/0/45 | 0 1 2 0";
        // The kept index 2 takes column 0 at 95; index 0 goes to column 1, and index 1, with no
        // shift allowed, is crowded.
        QTest::newRow("the selected one keeps its place, the others make way")
            << QList<double>{14100, 14100, 14100} << Band20 << 2 << 0 << 2
            << "0/1/95 2/0/95 | 0 0 0 1";
        // The kept 14101 sits at 96; 14100 would overlap it and drops to 106, pushing 14120 from
        // 115 to 116.
        QTest::newRow("the one before the selected makes way below it")
            << QList<double>{14100, 14101, 14120} << Band20 << 1 << 20 << 1
            << "0/0/106 1/0/96 2/0/116 | 0 0 0 0";
        QTest::newRow("the selected one off the view: as usual")
            << QList<double>{14100, 14100, 14300} << Span{14000, 14200} << 1 << 0 << 2
            << "0/0/170 | 0 0 1 1";
        QTest::newRow("nothing") << QList<double>{} << Band20 << 1 << 0 << -1 << "| 0 0 0 0";
    }
    void labels()
    {
        QFETCH(QList<double>, kHz);
        QFETCH(Span, view);
        QFETCH(int, columns);
        QFETCH(int, maxShift);
        QFETCH(int, keep);
        QFETCH(QString, expected);
        const std::vector<double> frequencies(kHz.begin(), kHz.end());
        // The band stays 20 m whatever the view, so "off the band" and "outside the view" are told
        // apart: a spot in the band but out of the view is counted above or below, never as off
        // the band.
        const Layout layout = place(frequencies, Band20, view, 10, 350, columns, maxShift, keep);
        QCOMPARE(describe(layout), expected);
        // Whatever the case, no two labels of a column overlap.
        for (std::size_t a = 0; a < layout.placed.size(); ++a) {
            for (std::size_t b = a + 1; b < layout.placed.size(); ++b) {
                const Placement &p = layout.placed[a];
                const Placement &q = layout.placed[b];
                // Labels are 10 high, so two in one column must have tops at least 10 apart;
                // touching, as 95 and 105, is allowed.
                QVERIFY(p.column != q.column || p.top + 10 <= q.top || q.top + 10 <= p.top);
            }
        }
    }

    void zoom_data()
    {
        QTest::addColumn<Span>("view");
        QTest::addColumn<double>("about");
        QTest::addColumn<double>("factor");
        QTest::addColumn<Span>("expected");
        // The width is multiplied by the factor and the pointer keeps its place in the view: 350 x
        // 0.5 = 175, split evenly about the middle.
        QTest::newRow("in, about the middle") << Band20 << 14175.0 << 0.5 << Span{14087.5, 14262.5};
        QTest::newRow("in, about the low edge") << Band20 << 14000.0 << 0.5 << Span{14000, 14175};
        QTest::newRow("out, never wider than the band")
            << Span{14100, 14200} << 14150.0 << 8.0 << Band20;
        // 3 x 0.1 would be 0.3 kHz; the result is held at 2 kHz about 14101.5.
        QTest::newRow("in, never narrower than the least width")
            << Span{14100, 14103} << 14101.5 << 0.1 << Span{14100.5, 14102.5};
        // 100 kHz with the pointer at four fifths gives 14260 to 14360, then shifted down to end
        // at the band's edge.
        QTest::newRow("out near the edge: stays on the band")
            << Span{14300, 14350} << 14340.0 << 2.0 << Span{14250, 14350};
        QTest::newRow("a pointer off the view counts as its end")
            << Span{14100, 14200} << 13000.0 << 0.5 << Span{14100, 14150};
    }
    void zoom()
    {
        QFETCH(Span, view);
        QFETCH(double, about);
        QFETCH(double, factor);
        QFETCH(Span, expected);
        const Span result = zoomed(view, Band20, about, factor);
        QCOMPARE(result.low, expected.low);
        QCOMPARE(result.high, expected.high);
    }

    void scroll_data()
    {
        QTest::addColumn<Span>("view");
        QTest::addColumn<double>("by");
        QTest::addColumn<Span>("expected");
        QTest::newRow("up the band") << Span{14000, 14100} << 50.0 << Span{14050, 14150};
        // The width is kept: 14280 to 14380 runs past the band and is moved back to end at 14350.
        QTest::newRow("stops at the high edge") << Span{14200, 14300} << 80.0 << Span{14250, 14350};
        QTest::newRow("stops at the low edge") << Span{14020, 14120} << -80.0 << Span{14000, 14100};
    }
    void scroll()
    {
        QFETCH(Span, view);
        QFETCH(double, by);
        QFETCH(Span, expected);
        QCOMPARE(scrolled(view, Band20, by), expected);
    }

    void centring()
    {
        QCOMPARE(centredOn(14100, 50, Band20), (Span{14075, 14125}));
        QCOMPARE(centredOn(14010, 50, Band20), (Span{14000, 14050}));
        // A width wider than the band, about a frequency off it, gives the whole band.
        QCOMPARE(centredOn(7000, 500, Band20), Band20);
    }

    void scaleSteps_data()
    {
        QTest::addColumn<Span>("view");
        QTest::addColumn<int>("height");
        QTest::addColumn<double>("step");
        QTest::newRow("a whole band") << Band20 << 350 << 50.0;
        // 0.8 pixels a kHz: 50 kHz is exactly the 40 pixels asked, so it is kept.
        QTest::newRow("exactly a step") << Band20 << 280 << 50.0; // 40 px = 50 kHz
        // Ten pixels a kHz: 40 pixels cover 4 kHz, and the step chosen is 5 kHz.
        QTest::newRow("zoomed in") << Span{14000, 14035} << 350 << 5.0;
        QTest::newRow("below a kHz") << Span{14000, 14010} << 1000 << 0.5;
        QTest::newRow("tall screen") << Span{14000, 14002} << 2000 << 0.05;
    }
    void scaleSteps()
    {
        QFETCH(Span, view);
        QFETCH(int, height);
        QFETCH(double, step);
        QCOMPARE(scaleStep(view, height, 40), step);
    }

    void pixelsAndFrequencies()
    {
        // 350 kHz on 700 pixels is two pixels a kHz, so the middle of the band is at 350.
        QCOMPARE(yOf(14175, Band20, 700), 350.0);
        QCOMPARE(kHzAt(350, Band20, 700), 14175.0);
        // With zero width the answer is 0 rather than a division by zero.
        QCOMPARE(yOf(14175, Span{14175, 14175}, 700), 0.0); // an empty span divides by nothing
    }
};

// No QApplication is created: nothing here draws.
QTEST_APPLESS_MAIN(TestBandMapLayout)
#include "tst_bandmaplayout.moc"
