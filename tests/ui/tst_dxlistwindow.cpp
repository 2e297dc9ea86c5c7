// The DX list window: columns, headings and texts, the order after heading clicks and across new
// spots, the ring, the kept selection, and the pop-up menu.
#include "dxlistwindow.h"
#include "texts.h"

#include <QAction>
#include <QHeaderView>
#include <QMenu>
#include <QTest>
#include <QTreeView>

namespace {

SpotRecord spot(const QByteArray &dx, const QByteArray &freq, int minute, int second = 0)
{
    SpotRecord s;
    setField(s.dxCall, dx);
    setField(s.frequency, freq);
    setField(s.spotter, "G0AAA");
    setField(s.comment, "test");
    s.time = SpotTime{2026, 12, 0, 6, 15, quint16(minute), quint16(second), 0};
    return s;
}

struct OwnStore {
    SpotStore store;
};

// The window over a store of its own, fed the way the session feeds it: the store first, then the
// window is told of a new spot.
struct ListWindow : private OwnStore, public DxListWindow {
    ListWindow() : DxListWindow(OwnStore::store) {}
    bool addSpot(const SpotRecord &spot)
    {
        if (!OwnStore::store.add(spot))
            return false;
        spotAdded();
        return true;
    }
};

QStringList column(const DxListWindow &list, int c)
{
    QStringList out;
    for (int r = 0; r < list.model().rowCount(); ++r)
        out << list.model().index(r, c).data().toString();
    return out;
}

} // namespace

class TestDxList : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void columns()
    {
        ListWindow list;
        const QList<int> widths{100, 80, 180, 180, 120};
        const QList<Qt::Alignment> align{Qt::AlignLeft, Qt::AlignRight, Qt::AlignLeft,
                                         Qt::AlignLeft, Qt::AlignRight};
        for (int c = 0; c < 5; ++c) {
            QCOMPARE(list.model().headerData(c, Qt::Horizontal, Qt::DisplayRole).toString(),
                     QString::fromLatin1(texts::DxListHeadings[c]));
            QCOMPARE(list.view()->header()->sectionSize(c), widths[c]);
            const auto a = list.model()
                               .headerData(c, Qt::Horizontal, Qt::TextAlignmentRole)
                               .value<Qt::Alignment>();
            QCOMPARE(a & Qt::AlignHorizontal_Mask, align[c]);
        }
    }

    void cellTexts()
    {
        ListWindow list;
        SpotRecord s = spot("XX1XX", "14025.0", 58);
        setField(s.comment, "\xC9\xCD\xBB \xE0\xE1\xE2 up 2       ");
        list.addSpot(s);
        list.rebuildRows();
        QCOMPARE(column(list, 0), QStringList{"XX1XX"});
        QCOMPARE(column(list, 1), QStringList{"14025.0"});
        QCOMPARE(column(list, 2), QStringList{QStringLiteral("╔═╗ αßΓ up 2")});
        QCOMPARE(column(list, 3), QStringList{"Sun,Dec 06 26>15:58"});
        QCOMPARE(column(list, 4), QStringList{"G0AAA"});
    }

    void hourOutOfRangeShownAsReceived()
    {
        SpotTime t{2026, 12, 0, 6, 25, 70, 0, 0};
        QCOMPARE(DxListModel::gmtText(t, QLocale()), QStringLiteral("Sun,Dec 06 26>25:70"));
    }

    void newSpotsAppearOnceTheFloodSettles()
    {
        // The first spot after a quiet spell shows at once; the ones right after it wait for the
        // next redraw, and then all show.
        ListWindow list;
        QVERIFY(list.addSpot(spot("A1A", "7000", 1)));
        QCOMPARE(list.model().rowCount(), 1);
        QVERIFY(!list.addSpot(spot("A1A", "7000", 1)));
        QVERIFY(list.addSpot(spot("B1B", "7000", 1)));
        QVERIFY(list.addSpot(spot("C1C", "7000", 1)));
        QCOMPARE(list.model().rowCount(), 1);
        QTRY_COMPARE(list.model().rowCount(), 3);
    }

    void order_data()
    {
        QTest::addColumn<int>("clicked");
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<int>("sortKey");
        QTest::newRow("before any click: call ascending")
            << -1 << QStringList{"AA1A", "K1K", "ZZ9Z"} << 0;
        QTest::newRow("frequency by whole kHz") << 1 << QStringList{"ZZ9Z", "K1K", "AA1A"} << 1;
        QTest::newRow("info: newest first") << 2 << QStringList{"AA1A", "ZZ9Z", "K1K"} << 2;
        QTest::newRow("gmt: newest first") << 3 << QStringList{"AA1A", "ZZ9Z", "K1K"} << 2;
        QTest::newRow("author") << 4 << QStringList{"K1K", "ZZ9Z", "AA1A"} << 4;
    }
    void order()
    {
        QFETCH(int, clicked);
        ListWindow list;
        SpotRecord k = spot("K1K", "14025.9", 10);
        setField(k.spotter, "DL1ABC");
        list.addSpot(k);
        list.addSpot(spot("ZZ9Z", "7005.5", 20));
        SpotRecord a = spot("AA1A", "21074.0", 30);
        setField(a.spotter, "W3LPL-2");
        list.addSpot(a);
        list.rebuildRows();
        if (clicked >= 0) {
            // Twice: the same heading sorts the same way again.
            emit list.view()->header()->sectionClicked(clicked);
            emit list.view()->header()->sectionClicked(clicked);
        }
        QTEST(column(list, 0), "calls");
        QTEST(list.model().sortKey(), "sortKey");
    }

    void orderSurvivesNewSpots()
    {
        ListWindow list;
        list.addSpot(spot("K1K", "14025", 10));
        list.rebuildRows();
        emit list.view()->header()->sectionClicked(3);
        list.addSpot(spot("ZZ9Z", "14025", 20));
        list.addSpot(spot("AA1A", "14025", 30));
        list.rebuildRows();
        QCOMPARE(column(list, 0), (QStringList{"AA1A", "ZZ9Z", "K1K"}));
    }

    void decimalsDoNotSortFrequencies()
    {
        ListWindow list;
        list.addSpot(spot("A1A", "14025.1", 10));
        list.addSpot(spot("B1B", "14025.9", 11));
        list.addSpot(spot("C1C", "14024.9", 12));
        list.sortByColumn(1);
        // The two 14025 spots are equal; equal spots show the newest first.
        QCOMPARE(column(list, 0), (QStringList{"C1C", "B1B", "A1A"}));
    }

    void ringShows499()
    {
        ListWindow list;
        for (int i = 0; i < 500; ++i)
            QVERIFY(
                list.addSpot(spot("C" + QByteArray::number(i).rightJustified(3, '0'), "7000", 1)));
        list.rebuildRows();
        QCOMPARE(list.model().rowCount(), 499);
        QCOMPARE(column(list, 0).first(), QStringLiteral("C001"));
        QVERIFY(!column(list, 0).contains(QStringLiteral("C000")));
    }

    void selectionStaysOnItsSpot()
    {
        ListWindow list;
        list.addSpot(spot("M1M", "7000", 10));
        list.addSpot(spot("Z1Z", "7000", 11));
        list.rebuildRows();
        list.view()->setCurrentIndex(list.model().index(0, 0)); // M1M
        list.addSpot(spot("A1A", "7000", 12));
        list.rebuildRows();
        const QModelIndexList selected = list.view()->selectionModel()->selectedRows();
        QCOMPARE(selected.size(), 1);
        QCOMPARE(selected.first().row(), 1);
        QCOMPARE(selected.first().data().toString(), QStringLiteral("M1M"));
    }

    void contextMenuOffersThreeItemsThatDoNothing()
    {
        ListWindow list;
        list.addSpot(spot("M1M", "7000", 10));
        list.rebuildRows();
        const QList<QAction *> actions = list.contextMenu()->actions();
        QCOMPARE(actions.size(), 3);
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(actions[i]->text(), QString::fromLatin1(texts::DxListMenu[i]));
            QVERIFY(actions[i]->isEnabled());
            actions[i]->trigger();
        }
        QCOMPARE(column(list, 0), QStringList{"M1M"});
    }
};

QTEST_MAIN(TestDxList)
#include "tst_dxlistwindow.moc"
