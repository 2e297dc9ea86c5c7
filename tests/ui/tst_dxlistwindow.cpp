// The DX list window: columns, headings and texts, the station's columns and the marks of needed
// spots, the order after heading clicks and across new spots, the ring, the kept selection, and
// the spot actions of the pop-up menu and the double-click.
#include "dxlistwindow.h"
#include "spotorder.h"
#include "spots.h"

#include <QAction>
#include <QHeaderView>
#include <QMenu>
#include <QSignalSpy>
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
    s.time = utcSeconds(2026, 12, 6, 15, minute, second);
    return s;
}

struct OwnStore {
    SpotStore store;
};

// The window over a store of its own, fed the way the session feeds it: the store first, then the
// window is told of a new spot.
struct ListWindow : private OwnStore, public DxListWindow {
    ListWindow() : DxListWindow(OwnStore::store) {}
    bool addSpot(const SpotRecord &spot, const SpotPlace &place = {})
    {
        if (!OwnStore::store.add(spot))
            return false;
        OwnStore::store.setPlace(OwnStore::store.newestSlot(), place);
        spotAdded();
        return true;
    }
    void setPlace(int slot, const SpotPlace &place) { OwnStore::store.setPlace(slot, place); }
    const SpotStore &store() const { return OwnStore::store; }
};

Country country(const char *name, const char *continent, int cq)
{
    Country c;
    c.name = name;
    c.cqZone = cq;
    qstrncpy(c.continent, continent, sizeof c.continent);
    return c;
}

SpotPlace placeIn(const Country &c, int bearing, int distance, Need need)
{
    SpotPlace p;
    p.country = &c;
    p.cqZone = qint16(c.cqZone);
    qstrncpy(p.continent, c.continent, sizeof p.continent);
    p.bearing = qint16(bearing);
    p.distanceKm = distance;
    p.need = need;
    return p;
}

const Country australia = country("Australia", "OC", 30);
const Country germany = country("Fed. Rep. of Germany", "EU", 14);
const Country japan = country("Japan", "AS", 25);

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
        QCOMPARE(list.model().columnCount(), 11);
        const QStringList headings{"DXStation", "Frequency", "Info", "GMT", "AUTHOR"};
        const QList<int> widths{100, 80, 180, 180, 120};
        const QList<Qt::Alignment> align{Qt::AlignLeft, Qt::AlignRight, Qt::AlignLeft,
                                         Qt::AlignLeft, Qt::AlignRight};
        for (int c = 0; c < 5; ++c) {
            QCOMPARE(list.model().headerData(c, Qt::Horizontal, Qt::DisplayRole).toString(),
                     headings[c]);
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

    void stationColumns()
    {
        ListWindow list;
        list.addSpot(spot("VK2IO", "14025.0", 10), placeIn(australia, 72, 14868, Need::NewCountry));
        list.addSpot(spot("DL6FBL", "21025.0", 11), placeIn(germany, 99, 610, Need::NewBand));
        list.addSpot(spot("JA1BRK", "14074.0", 12), placeIn(japan, 33, 9511, Need::NewMode));
        SpotPlace worked = placeIn(germany, 99, 610, Need::Worked);
        list.addSpot(spot("DL1XYZ", "14025.0", 13), worked);
        list.addSpot(spot("XX1XX", "14025.0", 14)); // nothing known
        list.rebuildRows();                         // sorted by call
        const QStringList headings{"Country", "Cont", "CQ", "Bearing", "km", "Need"};
        const QList<int> widths{150, 40, 35, 60, 60, 65};
        for (int c = 5; c < 11; ++c) {
            QCOMPARE(list.model().headerData(c, Qt::Horizontal, Qt::DisplayRole).toString(),
                     headings[c - 5]);
            QCOMPARE(list.view()->header()->sectionSize(c), widths[c - 5]);
        }
        QCOMPARE(column(list, 0), (QStringList{"DL1XYZ", "DL6FBL", "JA1BRK", "VK2IO", "XX1XX"}));
        QCOMPARE(column(list, 5), (QStringList{"Fed. Rep. of Germany", "Fed. Rep. of Germany",
                                               "Japan", "Australia", ""}));
        QCOMPARE(column(list, 6), (QStringList{"EU", "EU", "AS", "OC", ""}));
        QCOMPARE(column(list, 7), (QStringList{"14", "14", "25", "30", ""}));
        QCOMPARE(column(list, 8),
                 (QStringList{"99\u00B0", "99\u00B0", "33\u00B0", "72\u00B0", ""}));
        QCOMPARE(column(list, 9), (QStringList{"610", "610", "9511", "14868", ""}));
        QCOMPARE(column(list, 10), (QStringList{"", "Band", "Mode", "Country", ""}));
        // Needed spots carry a colour of their need; the others none.
        const auto background = [&list](int row) {
            return list.model().index(row, 0).data(Qt::BackgroundRole).value<QColor>();
        };
        QVERIFY(!background(0).isValid());
        QCOMPARE(background(1), DxListModel::needColour(Need::NewBand));
        QCOMPARE(background(2), DxListModel::needColour(Need::NewMode));
        QCOMPARE(background(3), DxListModel::needColour(Need::NewCountry));
        QVERIFY(!background(4).isValid());
        QVERIFY(background(1) != background(2) && background(2) != background(3));
        QCOMPARE(list.model().index(3, 9).data(Qt::ForegroundRole).value<QColor>(),
                 QColor(Qt::black));
    }

    void stationColumnsSort_data()
    {
        QTest::addColumn<int>("clicked");
        QTest::addColumn<QStringList>("calls");
        QTest::newRow("country, unknown last")
            << 5 << QStringList{"VK2IO", "DL6FBL", "JA1BRK", "XX1XX"};
        QTest::newRow("continent") << 6 << QStringList{"JA1BRK", "DL6FBL", "VK2IO", "XX1XX"};
        QTest::newRow("CQ zone") << 7 << QStringList{"DL6FBL", "JA1BRK", "VK2IO", "XX1XX"};
        QTest::newRow("bearing") << 8 << QStringList{"JA1BRK", "VK2IO", "DL6FBL", "XX1XX"};
        QTest::newRow("distance") << 9 << QStringList{"DL6FBL", "JA1BRK", "VK2IO", "XX1XX"};
        QTest::newRow("need: most needed first")
            << 10 << QStringList{"VK2IO", "JA1BRK", "DL6FBL", "XX1XX"};
    }
    void stationColumnsSort()
    {
        QFETCH(int, clicked);
        ListWindow list;
        list.addSpot(spot("VK2IO", "14025.0", 10), placeIn(australia, 72, 14868, Need::NewCountry));
        list.addSpot(spot("DL6FBL", "21025.0", 11), placeIn(germany, 99, 610, Need::Worked));
        list.addSpot(spot("JA1BRK", "14074.0", 12), placeIn(japan, 33, 9511, Need::NewMode));
        list.addSpot(spot("XX1XX", "14025.0", 14));
        emit list.view()->header()->sectionClicked(clicked);
        QTEST(column(list, 0), "calls");
        QCOMPARE(list.model().sortKey(), clicked);
    }

    void placesChangedKeepsTheOrderTrue()
    {
        // A new log changes the needs: the rows sorted by need are put in order again.
        ListWindow list;
        list.addSpot(spot("VK2IO", "14025.0", 10), placeIn(australia, 72, 14868, Need::Worked));
        list.addSpot(spot("JA1BRK", "14074.0", 12), placeIn(japan, 33, 9511, Need::NewMode));
        list.sortByColumn(spotorder::NeedColumn);
        QCOMPARE(column(list, 0), (QStringList{"JA1BRK", "VK2IO"}));
        list.setPlace(0, placeIn(australia, 72, 14868, Need::NewCountry));
        list.placesChanged();
        QCOMPARE(column(list, 0), (QStringList{"VK2IO", "JA1BRK"}));
        QCOMPARE(column(list, 10), (QStringList{"Country", "Mode"}));
    }

    // The pop-up menu offers the spot actions it was given, in order, and acts on the spot under
    // the pointer: that spot is selected before the menu shows, so the actions' owner can enable
    // them for it.
    void popUpMenuOffersTheSpotActions()
    {
        ListWindow list;
        list.addSpot(spot("M1M", "7000", 10));
        list.addSpot(spot("Z1Z", "7000", 11));
        list.resize(680, 300);
        list.show();
        list.rebuildRows();
        QAction rotate(QStringLiteral("rotate")), tune(QStringLiteral("tune")),
            need(QStringLiteral("need"));
        list.setSpotActions({&rotate, &tune, &need}, &tune);
        QCOMPARE(list.contextMenu()->actions(), (QList<QAction *>{&rotate, &tune, &need}));
        QCOMPARE(list.selectedSlot(), -1);
        QSignalSpy selection(&list, &DxListWindow::selectionChanged);
        QList<int> slotWhenShown;
        connect(list.contextMenu(), &QMenu::aboutToShow, this,
                [&] { slotWhenShown << list.selectedSlot(); });
        const QRect second = list.view()->visualRect(list.model().index(1, 0));
        emit list.view()->customContextMenuRequested(second.center());
        QCOMPARE(slotWhenShown, QList<int>{1}); // Z1Z, the second row
        QVERIFY(selection.count() > 0);
        QVERIFY(list.contextMenu()->isVisible());
        list.contextMenu()->close();
        // Given again, the menu holds the new actions only.
        list.setSpotActions({&need}, nullptr);
        QCOMPARE(list.contextMenu()->actions(), QList<QAction *>{&need});
    }

    void doubleClickTunesTheRig()
    {
        ListWindow list;
        list.addSpot(spot("M1M", "7000", 10));
        list.resize(680, 300);
        list.show();
        list.rebuildRows();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        QAction rotate, tune;
        list.setSpotActions({&rotate, &tune}, &tune);
        QSignalSpy tuned(&tune, &QAction::triggered);
        QSignalSpy rotated(&rotate, &QAction::triggered);
        QSignalSpy selection(&list, &DxListWindow::selectionChanged);
        const QPoint row = list.view()->visualRect(list.model().index(0, 1)).center();
        QTest::mouseClick(list.view()->viewport(), Qt::LeftButton, {}, row);
        QTest::mouseDClick(list.view()->viewport(), Qt::LeftButton, {}, row);
        QVERIFY(selection.count() > 0);
        QCOMPARE(list.selectedSlot(), 0);
        QCOMPARE(tuned.size(), 1);
        QCOMPARE(rotated.size(), 0);
    }

    void selectionOfASpotThatLeavesTheRingIsDropped()
    {
        ListWindow list;
        list.addSpot(spot("C000", "7000", 1));
        list.rebuildRows();
        list.view()->setCurrentIndex(list.model().index(0, 0));
        QCOMPARE(list.selectedSlot(), 0);
        QSignalSpy selection(&list, &DxListWindow::selectionChanged);
        for (int i = 1; i < 500; ++i)
            list.addSpot(spot("C" + QByteArray::number(i).rightJustified(3, '0'), "7000", 1));
        // The flood's redraw has not come yet: the selected row's slot holds C499 by now, which
        // is not the spot the operator chose.
        QCOMPARE(fieldText(list.store().at(list.model().slotAt(0)).dxCall), "C499");
        QCOMPARE(list.selectedSlot(), -1);
        list.rebuildRows();
        QCOMPARE(list.selectedSlot(), -1);
        QVERIFY(list.view()->selectionModel()->selectedRows().isEmpty());
        QCOMPARE(list.model().rowCount(), 499);
        QVERIFY(!column(list, 0).contains(QStringLiteral("C000")));
        QVERIFY(selection.count() > 0); // the desk hears of it and greys the spot commands
    }
};

QTEST_MAIN(TestDxList)
#include "tst_dxlistwindow.moc"
