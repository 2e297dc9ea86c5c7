// The operator's filter over the DX list window: it chooses the rows shown and the window's count
// says so, a spot that arrives filtered out neither shows nor counts as new, the store keeps every
// spot, and opening the filter again brings every row back.
#include "dxfilterbar.h"
#include "dxlistwindow.h"
#include "fakes.h"
#include "filtersettings.h"
#include "inifile.h"
#include "spots.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace {

// The clock is fixed within the same hour as the spot times, so spots at minutes 50 to 56 are a
// few minutes old.
const qint64 Now = utcSeconds(2026, 12, 6, 15, 59, 30);

// Each field is filled through setField, and the time is set to the given minute of the hour.
SpotRecord spot(const char *dx, const char *freq, const char *spotter, const char *comment,
                int minute)
{
    SpotRecord s;
    setField(s.dxCall, dx);
    setField(s.frequency, freq);
    setField(s.spotter, spotter);
    setField(s.comment, comment);
    s.time = utcSeconds(2026, 12, 6, 15, minute, 0);
    return s;
}

// The band and mode come from the kHz value through bandplan. The spotter continent defaults to
// EU, and qstrncpy bounds each copy to its array.
SpotPlace placeOf(const char *freq, const char *continent, int zone, Need need)
{
    SpotPlace p;
    p.kHz = QByteArray(freq).toDouble();
    p.band = qint8(bandplan::bandOf(p.kHz));
    p.mode = bandplan::spotMode(p.kHz, {});
    p.cqZone = qint16(zone);
    qstrncpy(p.continent, continent, sizeof p.continent);
    qstrncpy(p.spotterContinent, "EU", sizeof p.spotterContinent);
    p.need = need;
    return p;
}

// The store and clock are declared before the list, so they are constructed before the list that
// takes them in its constructor.
struct Fixture {
    SpotStore store;
    FakeClock clock;
    DxListWindow list{store, clock};
    Fixture() { clock.t = Now; }
    // The spot is added, its place is set on the newest slot, and the list is told so.
    // showNewSpots then brings the new row into view as if the operator were at the top.
    void add(const SpotRecord &s, const SpotPlace &p)
    {
        QVERIFY(store.add(s));
        store.setPlace(store.newestSlot(), p);
        list.spotAdded();
        list.showNewSpots();
    }
    // The calls are sorted, so the comparisons do not depend on row order.
    QStringList calls() const
    {
        QStringList out;
        for (int r = 0; r < list.model().rowCount(); ++r)
            out << list.model().index(r, spotorder::DxCall).data().toString();
        out.sort();
        return out;
    }
};

// Four spots: two on 14 MHz, one on 7 MHz and one on 21 MHz. Only JA1XX has an NA spotter. As the
// rows of the tests show, VP8PJ is the only one that is not a skimmer spot.
void fill(Fixture &f)
{
    f.add(spot("VP8PJ", "14025.0", "G3SXW", "loud", 50),
          placeOf("14025.0", "SA", 13, Need::NewCountry));
    f.add(spot("VK2ABC", "7012.0", "DL1ABC-#", "CW 12 dB 25 WPM CQ", 51),
          placeOf("7012.0", "OC", 30, Need::Worked));
    f.add(spot("DL1ABC/P", "14030.0", "W3LPL-2", "CW 8 dB 22 WPM", 52),
          placeOf("14030.0", "EU", 14, Need::NewBand));
    SpotPlace ja = placeOf("21074.0", "AS", 25, Need::NewMode);
    qstrncpy(ja.spotterContinent, "NA", sizeof ja.spotterContinent); // K1TTT
    f.add(spot("JA1XX", "21074.0", "K1TTT", "FT8 -12 dB", 53), ja);
}

// What the operator does: opens a list's menu with a click on its button and clicks an item.
void choose(QToolButton *button, const QString &item)
{
    // The loop keeps the last action whose text matches. No match leaves nullptr and fails the
    // test.
    QMenu *menu = button->menu();
    QAction *action = nullptr;
    for (QAction *a : menu->actions())
        action = a->text() == item ? a : action;
    QVERIFY2(action, qPrintable(item));
    // The timer is queued before the button is clicked. It fires once the event loop turns with
    // the menu open, then clicks the item at the centre of that item's rectangle.
    QTimer::singleShot(0, menu, [menu, action] {
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
    });
    QTimer::singleShot(3000, menu, &QMenu::close); // a click that missed must not hang the test
    QTest::mouseClick(button, Qt::LeftButton);
}

} // namespace

class TestDxListFilter : public QObject
{
    Q_OBJECT

private slots:
    void chosenRows_data()
    {
        QTest::addColumn<QByteArray>("section");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("open") << QByteArray()
                              << QStringList{"DL1ABC/P", "JA1XX", "VK2ABC", "VP8PJ"};
        QTest::newRow("20m") << QByteArray("BANDS=20m") << QStringList{"DL1ABC/P", "VP8PJ"};
        QTest::newRow("wildcards")
            << QByteArray("CALLS=VK*,*/P") << QStringList{"DL1ABC/P", "VK2ABC"};
        // The mark "-#" and the skimmer comment form both make a skimmer spot.
        QTest::newRow("skimmers hidden") << QByteArray("HIDESKIMMERS=1") << QStringList{"VP8PJ"};
        QTest::newRow("new country or band")
            << QByteArray("NEEDS=NEWCOUNTRY,NEWBAND") << QStringList{"DL1ABC/P", "VP8PJ"};
        // Two keys are written into one section, separated by CR LF.
        QTest::newRow("continent and zone")
            << QByteArray("DXCONTINENTS=AS,OC\r\nCQZONES=25") << QStringList{"JA1XX"};
        // No spot lies on 6 m, so the label reads 0 shown, 4 stored.
        QTest::newRow("nothing fits") << QByteArray("BANDS=6m") << QStringList{};
    }
    // The filter as the window reads it from the settings file at start.
    void chosenRows()
    {
        QFETCH(QByteArray, section);
        QFETCH(QStringList, shown);
        Fixture f;
        fill(f);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("DORIVIDE.INI"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The section is written with CR LF line ends before the settings file is opened.
        file.write("[FILTER]\r\n" + section + "\r\n");
        file.close();
        IniFile settings(path);
        f.list.readSettings(settings); // as at the start of the program
        QCOMPARE(f.calls(), shown);
        QCOMPARE(f.list.countLabel()->text(),
                 QString::number(shown.size()) + QStringLiteral(" shown, 4 stored"));
        QCOMPARE(f.store.count(), 4); // the filter never drops a spot
        // A default-constructed filter passes every spot, so all four rows come back.
        f.list.setFilter({});
        QCOMPARE(f.list.model().rowCount(), 4);
        QCOMPARE(f.list.countLabel()->text(), QStringLiteral("4 shown, 4 stored"));
    }

    // A spot that arrives while the filter hides it is neither shown nor counted as new for the
    // operator who scrolled away; one that passes is.
    void arrivalsUnderAFilter()
    {
        Fixture f;
        f.list.resize(680, 300);
        f.list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.list));
        fill(f);
        SpotFilter twenty;
        twenty.bands = filtertext::readBands("20m");
        f.list.setFilter(twenty);
        // ZL1AA on 7005 kHz is outside 20 m, so the row count stays at 2 even though the store
        // grows.
        f.add(spot("ZL1AA", "7005.0", "G3SXW", "", 55), placeOf("7005.0", "OC", 32, Need::Worked));
        QCOMPARE(f.list.model().rowCount(), 2);
        // ZL2BB on 14005 kHz passes the filter. The label counts all six spots stored but only
        // three shown.
        f.add(spot("ZL2BB", "14005.0", "G3SXW", "", 56),
              placeOf("14005.0", "OC", 32, Need::Worked));
        QCOMPARE(f.list.model().rowCount(), 3);
        QCOMPARE(f.list.countLabel()->text(), QStringLiteral("3 shown, 6 stored"));
    }

    // The lists of the bar: the items ticked choose the rows, the button says what is chosen, and
    // both are there again after a restart.
    void listsDrivenByTheOperator_data()
    {
        QTest::addColumn<int>("list");
        QTest::addColumn<QStringList>("clicks");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QString>("button");
        using L = DxFilterBar::List;
        QTest::newRow("mode") << int(L::Modes) << QStringList{"FT8"} << QStringList{"JA1XX"}
                              << "Mode: FT8";
        QTest::newRow("two dx continents") << int(L::DxContinents) << QStringList{"EU", "OC"}
                                           << QStringList{"DL1ABC/P", "VK2ABC"} << "DX: EU,OC";
        QTest::newRow("spotter continent") << int(L::SpotterContinents) << QStringList{"NA"}
                                           << QStringList{"JA1XX"} << "Spotter: NA";
        // The button lists the first three zones in ascending order and shows the rest as a count.
        // Here that is 13, 14 and 25, then +1 for zone 30.
        QTest::newRow("four zones, the button short")
            << int(L::CqZones) << QStringList{"30", "13", "25", "14"}
            << QStringList{"DL1ABC/P", "JA1XX", "VK2ABC", "VP8PJ"} << "CQ: 13,14,25,+1";
        // "any need" ticks the three new kinds. VK2ABC, only worked before, is left out.
        QTest::newRow("any need") << int(L::Needs) << QStringList{"any need"}
                                  << QStringList{"DL1ABC/P", "JA1XX", "VP8PJ"}
                                  << "Need: new country,new band,new mode";
        // Unticking "new band" after "any need" drops DL1ABC/P, the only new-band spot.
        QTest::newRow("any need, then new band off")
            << int(L::Needs) << QStringList{"any need", "new band"} << QStringList{"JA1XX", "VP8PJ"}
            << "Need: new country,new mode";
        QTest::newRow("worked before") << int(L::Needs) << QStringList{"worked before"}
                                       << QStringList{"VK2ABC"} << "Need: worked before";
        // CW is ticked, FT8 is ticked, CW is unticked, and "Show all" clears the rest. That leaves
        // every row and "Mode: any".
        QTest::newRow("ticked again, then all shown")
            << int(L::Modes) << QStringList{"CW", "FT8", "CW", "Show all"}
            << QStringList{"DL1ABC/P", "JA1XX", "VK2ABC", "VP8PJ"} << "Mode: any";
    }
    void listsDrivenByTheOperator()
    {
        QFETCH(int, list);
        QFETCH(QStringList, clicks);
        QFETCH(QStringList, shown);
        QFETCH(QString, button);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("DORIVIDE.INI"));
        {
            Fixture f;
            IniFile settings(path);
            f.list.readSettings(settings);
            f.list.resize(1200, 300);
            f.list.show();
            QVERIFY(QTest::qWaitForWindowExposed(&f.list));
            fill(f);
            QToolButton *chooser = f.list.filterBar()->listButton(DxFilterBar::List(list));
            QVERIFY(chooser->isVisible());
            for (const QString &item : clicks)
                choose(chooser, item);
            QCOMPARE(f.calls(), shown);
            QCOMPARE(chooser->text(), button);
            QCOMPARE(f.store.count(), 4);
            f.list.writeSettings(settings);
        }
        IniFile settings(path);
        Fixture f;
        f.list.readSettings(settings);
        fill(f);
        QCOMPARE(f.calls(), shown);
        QCOMPARE(f.list.filterBar()->listButton(DxFilterBar::List(list))->text(), button);
    }

    // The bar hidden (from the View menu) stays hidden after a restart.
    void barHiddenAcrossARestart()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("DORIVIDE.INI"));
        {
            Fixture f;
            IniFile settings(path);
            f.list.readSettings(settings);
            QVERIFY(f.list.filterBarShown());
            f.list.setFilterBarShown(false);
            f.list.writeSettings(settings);
        }
        IniFile settings(path);
        // The hidden bar is stored as BAR=0 in the FILTER section.
        QCOMPARE(settings.readString("FILTER", "BAR", "", 8), QByteArray("0"));
        Fixture f;
        f.list.readSettings(settings);
        f.list.show();
        QVERIFY(!f.list.filterBarShown());
        QVERIFY(!f.list.filterBar()->isVisible());
    }

    // The operator clicks bands, types calls and ticks "Hide skimmer spots"; the rows follow each
    // step, and the filter is there again after a restart.
    void barDrivenByTheOperator()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("DORIVIDE.INI"));
        {
            Fixture f;
            IniFile settings(path); // no file yet
            f.list.readSettings(settings);
            f.list.resize(900, 300);
            f.list.show();
            QVERIFY(QTest::qWaitForWindowExposed(&f.list));
            fill(f);
            DxFilterBar &bar = *f.list.filterBar();
            QVERIFY(bar.isVisible());
            QAbstractButton *twenty = bar.bandButton(bandplan::bandNamed("20m"));
            QAbstractButton *forty = bar.bandButton(bandplan::bandNamed("40m"));
            QCOMPARE(twenty->text(), QStringLiteral("20m"));
            QTest::mouseClick(twenty, Qt::LeftButton);
            QCOMPARE(f.calls(), (QStringList{"DL1ABC/P", "VP8PJ"}));
            QCOMPARE(f.list.countLabel()->text(), QStringLiteral("2 shown, 4 stored"));
            QTest::mouseClick(forty, Qt::LeftButton);
            QCOMPARE(f.calls(), (QStringList{"DL1ABC/P", "VK2ABC", "VP8PJ"}));
            // The calls are typed in lower case with a space after the comma. The field stores
            // them in capitals without spaces, as checked after the restart.
            QTest::keyClicks(bar.callsField(), "vk*, */p");
            QCOMPARE(f.calls(), (QStringList{"DL1ABC/P", "VK2ABC"}));
            QTest::mouseClick(bar.hideSkimmersBox(), Qt::LeftButton);
            // With skimmers hidden, both DL1ABC/P and VK2ABC go, so no row is left.
            QCOMPARE(f.calls(), QStringList{});
            QCOMPARE(f.list.countLabel()->text(), QStringLiteral("0 shown, 4 stored"));
            QTest::mouseClick(bar.hideSkimmersBox(), Qt::LeftButton);
            // With skimmers shown again and only 40 m left, the calls pattern leaves VK2ABC alone.
            QTest::mouseClick(twenty, Qt::LeftButton); // 20 m off again
            QCOMPARE(f.calls(), (QStringList{"VK2ABC"}));
            QCOMPARE(f.store.count(), 4);
            f.list.writeSettings(settings); // as the program closes
        }
        IniFile settings(path);
        QCOMPARE(settings.readString("FILTER", "BANDS", "", 64), QByteArray("40m"));
        QCOMPARE(settings.readString("FILTER", "CALLS", "", 64), QByteArray("VK*,*/P"));
        Fixture f;
        f.list.readSettings(settings);
        fill(f);
        QCOMPARE(f.calls(), (QStringList{"VK2ABC"}));
        DxFilterBar &bar = *f.list.filterBar();
        QVERIFY(bar.bandButton(bandplan::bandNamed("40m"))->isChecked());
        QVERIFY(!bar.bandButton(bandplan::bandNamed("20m"))->isChecked());
        QCOMPARE(bar.callsField()->text(), QStringLiteral("VK*,*/P"));
        // "Hide skimmer spots" was unticked before the save, so it comes back unticked.
        QVERIFY(!bar.hideSkimmersBox()->isChecked());
        // Clearing the field shows every 40 m spot again.
        bar.callsField()->clear();
        // With the calls field cleared, only the 40 m band remains. VK2ABC is the only 40 m spot,
        // so the rows do not change.
        QCOMPARE(f.calls(), (QStringList{"VK2ABC"}));
        // Unticking 40 m leaves no band chosen, and all four spots show.
        QTest::mouseClick(bar.bandButton(bandplan::bandNamed("40m")), Qt::LeftButton);
        QCOMPARE(f.list.model().rowCount(), 4);
    }
};

QTEST_MAIN(TestDxListFilter)
#include "tst_dxlistfilter.moc"
