// The band map as the operator uses it, in the real frame: a click on a call tunes the rig
// (Hamlib's dummy rig behind rigctld) and selects the spot in the DX list; a spot selected in the
// list is framed on the map; the map follows the rig's band, else the selected spot's, else the
// band chosen; it shows what the list's filter shows, one label per station with its spotters, the
// newest place of a station; it does no work while hidden; its child's placement is kept.
#include "bandmapwindow.h"
#include "bandplan.h"
#include "desk.h"
#include "dxfilterbar.h"
#include "dxlistwindow.h"
#include "fakes.h"
#include "hamlibdaemon.h"
#include "homestation.h"
#include "inifile.h"
#include "mainframe.h"
#include "session.h"
#include "spin.h"
#include "spots.h"

#include <QAction>
#include <QComboBox>
#include <QHelpEvent>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolTip>
#include <QTreeView>

#include <memory>

namespace {

constexpr int Generous = 15000; // ms; waits for threads and daemons, never measures them

struct Operator {
    QTemporaryDir dir;
    FakeClock clock;
    std::unique_ptr<IniFile> settings;
    std::unique_ptr<MainFrame> frame;

    Operator()
    {
        settings = std::make_unique<IniFile>(dir.filePath(QStringLiteral("DORIVIDE.INI")));
    }
    void start(const QByteArray &rigPort = {})
    {
        if (rigPort.isEmpty()) {
            settings->write(keys::RigModel, "0");
        } else {
            settings->write(keys::RigModel, "2");
            settings->write(keys::RigPort, rigPort);
        }
        settings->write(keys::RotModel, "0");
        // The test spots carry a fixed date: nothing is too old to show.
        settings->write(keys::DxListHideMinutes, "0");
        frame = std::make_unique<MainFrame>(*settings, &clock);
        frame->setUp();
        frame->resize(1100, 800);
        frame->show();
        clock.t = utcSeconds(2026, 12, 6, 15, 30);
    }
    void restart()
    {
        frame->close();
        frame.reset();
        frame = std::make_unique<MainFrame>(*settings, &clock);
        frame->setUp();
        frame->resize(1100, 800);
        frame->show();
        desk().restorePlacement();
    }
    Desk &desk() { return frame->desk(); }
    DxListWindow &list() { return *desk().dxList(); }
    BandMapWindow &map() { return *desk().bandMap(); }
    void add(const QByteArray &dx, const QByteArray &frequency, const QByteArray &spotter = "G3SXW",
             int minute = 0, const QByteArray &comment = "CW")
    {
        desk().session().spotList().addSpot(makeSpot(dx, frequency, comment, spotter, minute),
                                            SpotSource::Announced);
        list().showNewSpots();
        map().refresh();
    }
    // The labels on the map, top to bottom: "call@kHz".
    QStringList labels()
    {
        QStringList shown;
        const auto &stations = map().view()->stations();
        for (const bandmaplayout::Placement &p : map().view()->layout().placed) {
            const MapStation &s = stations[std::size_t(p.index)];
            shown << BandMapView::labelText(s) + u'@' + QString::number(s.kHz, 'f', 1);
        }
        return shown;
    }
    int stationIndex(const QByteArray &call)
    {
        const auto &stations = map().view()->stations();
        for (std::size_t i = 0; i < stations.size(); ++i) {
            if (stations[i].call == call)
                return int(i);
        }
        return -1;
    }
    void clickLabel(const QByteArray &call)
    {
        const QRect label = map().view()->labelRect(stationIndex(call));
        QVERIFY2(label.isValid(), call.constData());
        QTest::mouseClick(map().view(), Qt::LeftButton, {}, label.center());
    }
    QString selectedCall()
    {
        const int slot = list().selectedSlot();
        if (slot < 0)
            return {};
        return QString::fromLatin1(
            fieldText(desk().session().spotStore().at(slot).dxCall).toByteArray());
    }
    quint64 serialOf(const QByteArray &call)
    {
        const SpotStore &store = desk().session().spotStore();
        for (quint64 s = store.endSerial(); s-- > store.firstSerial();) {
            if (fieldText(store.at(store.slotOfSerial(s)).dxCall) == call)
                return s;
        }
        return 0;
    }
    QString deviceLine() { return frame->deviceField()->text(); }
};

int band(const char *name)
{
    return bandplan::bandNamed(name);
}

} // namespace

class TestBandMap : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY2(HamlibDaemon::installed(), "install libhamlib-utils"); }

    // Reached from the toolbar and the Window menu; hidden until asked for.
    void reachedFromToolbarAndWindowMenu()
    {
        Operator s;
        s.start();
        QVERIFY(!s.desk().bandMapChild()->isVisible());
        QVERIFY(s.frame->toolBar()->actions().contains(s.desk().actions().showBandMap));
        s.desk().actions().showBandMap->trigger();
        QVERIFY(s.desk().bandMapChild()->isVisible());
        QCOMPARE(s.desk().bandMapChild()->windowTitle(), QStringLiteral("BAND MAP"));
        s.desk().bandMapChild()->close();
        QVERIFY(!s.desk().bandMapChild()->isVisible());
        QAction *entry = nullptr;
        for (QAction *menu : s.frame->menuBar()->actions()) {
            if (menu->text() != QStringLiteral("&Window"))
                continue;
            for (QAction *item : menu->menu()->actions()) {
                if (item->text().endsWith(QStringLiteral("BAND MAP")))
                    entry = item;
            }
        }
        QVERIFY(entry);
        entry->trigger();
        QVERIFY(s.desk().bandMapChild()->isVisible());
    }

    // A click on a call: the rig goes there in the spot's mode, and the list selects the spot;
    // the rig read back moves the marker and the map follows it to another band.
    void clickTunesTheRigAndTheMapFollowsIt()
    {
        HamlibDaemon rig(HamlibDaemon::Rig);
        QVERIFY(rig.start());
        rig.ask({"F", "14100000"});
        Operator s;
        s.start(rig.address());
        s.add("DL1ABC", "14025.0");
        s.add("K1AB", "14205.0", "W3LPL", 1, "USB");
        s.add("JA1XYZ", "7012.0");
        s.map().chooseBand(band("40m")); // the operator looked at 40 m last time
        s.map().chooseBand(bandplan::NoBand);
        s.desk().showBandMap();
        // The rig answers: the map shows its band, with the marker on its frequency.
        QTRY_VERIFY_WITH_TIMEOUT(s.map().rigKHz().has_value(), Generous);
        QCOMPARE(*s.map().rigKHz(), 14100.0);
        QCOMPARE(s.map().shownBand(), band("20m"));
        QCOMPARE(s.labels(), (QStringList{"DL1ABC@14025.0", "K1AB@14205.0"}));

        s.clickLabel("K1AB");
        QCOMPARE(s.selectedCall(), QStringLiteral("K1AB"));
        QTRY_COMPARE_WITH_TIMEOUT(s.deviceLine(), QStringLiteral("Rig: 14205.0 kHz USB"), Generous);
        QCOMPARE(rig.ask({"f"}).value(0), QByteArray("14205000"));
        QCOMPARE(rig.ask({"m"}).value(0), QByteArray("USB"));
        QCOMPARE(s.map().view()->selectedSpot(), s.serialOf("K1AB"));
        // The marker follows the rig once it is read again.
        QTRY_COMPARE_WITH_TIMEOUT(s.map().rigKHz().value_or(0), 14205.0, Generous);
        QCOMPARE(s.map().rigLabel()->text(), QStringLiteral("Rig 14205.0 kHz"));

        // Tuned by hand to 40 m: the map goes there.
        rig.ask({"F", "7012000"});
        QTRY_COMPARE_WITH_TIMEOUT(s.map().shownBand(), band("40m"), Generous);
        QCOMPARE(s.labels(), (QStringList{"JA1XYZ@7012.0"}));
        s.clickLabel("JA1XYZ");
        QTRY_COMPARE_WITH_TIMEOUT(s.deviceLine(), QStringLiteral("Rig: 7012.0 kHz CW"), Generous);
        QCOMPARE(rig.ask({"m"}).value(0), QByteArray("CW"));

        // The rig falls silent: once its answers are old, the marker goes and the map keeps its
        // band until something else names one.
        rig.stop();
        QTest::qWait(500); // a read already under way has answered by now
        s.clock.t += BandMapWindow::RigSilentSeconds + 1;
        QTRY_COMPARE_WITH_TIMEOUT(s.map().rigLabel()->text(), QStringLiteral("Rig not answering"),
                                  Generous);
        QVERIFY(!s.map().rigAnswers());
        QCOMPARE(s.map().shownBand(), band("40m"));
    }

    // Without a rig: the list's selection picks the band and is framed; a click selects in the
    // list and tunes nothing; a chosen band holds until "Follow rig" is chosen again.
    void selectionBothWaysWithoutRig()
    {
        Operator s;
        s.start();
        s.desk().showBandMap();
        s.add("DL1ABC", "14025.0");
        s.add("JA1XYZ", "7012.0");
        s.add("VK2IO", "7030.0");
        QCOMPARE(s.map().rigLabel()->text(), QStringLiteral("No rig"));

        const int jaRow = s.list().model().rowOfSpot(s.serialOf("JA1XYZ"));
        s.list().view()->setCurrentIndex(s.list().model().index(jaRow, 0));
        QCOMPARE(s.map().shownBand(), band("40m"));
        QCOMPARE(s.map().view()->selectedSpot(), s.serialOf("JA1XYZ"));
        QCOMPARE(s.labels(), (QStringList{"JA1XYZ@7012.0", "VK2IO@7030.0"}));

        s.clickLabel("VK2IO");
        QCOMPARE(s.selectedCall(), QStringLiteral("VK2IO"));
        QCOMPARE(s.map().view()->selectedSpot(), s.serialOf("VK2IO"));
        QCoreApplication::processEvents();
        QVERIFY(s.deviceLine().isEmpty());

        s.map().chooseBand(band("20m"));
        QCOMPARE(s.map().bandChooser()->currentText(), QStringLiteral("20m"));
        QCOMPARE(s.labels(), (QStringList{"DL1ABC@14025.0"}));
        s.list().view()->setCurrentIndex(s.list().model().index(jaRow, 0));
        QCOMPARE(s.map().shownBand(), band("20m"));
        s.map().chooseBand(bandplan::NoBand);
        QCOMPARE(s.map().shownBand(), band("40m"));
    }

    // One label per station with its spotter count; a station that moved shows where it went;
    // the list's filter applies to the map as the operator changes it.
    void stationsAsTheListShowsThem()
    {
        Operator s;
        s.start();
        s.desk().showBandMap();
        s.add("DL1ABC", "14025.0", "G3SXW", 0);
        s.add("DL1ABC", "14025.2", "W3LPL", 1);
        s.add("DL1ABC", "14025.1", "OH2BH", 2);
        s.add("K1AB", "14010.0", "G3SXW", 3);
        s.add("K1AB", "14030.0", "G3SXW", 9);
        s.add("F5XX", "14100.0", "G3SXW", 4);
        QCOMPARE(s.labels(), (QStringList{"DL1ABC (3)@14025.1", "K1AB@14030.0", "F5XX@14100.0"}));
        const int dl = s.stationIndex("DL1ABC");
        QCOMPARE(s.map().view()->stations()[std::size_t(dl)].spotters,
                 (QByteArrayList{"G3SXW", "W3LPL", "OH2BH"}));
        // Hovering over the label shows the tip of the list's row.
        const QRect label = s.map().view()->labelRect(dl);
        QHelpEvent hover(QEvent::ToolTip, label.center(),
                         s.map().view()->mapToGlobal(label.center()));
        QCoreApplication::sendEvent(s.map().view(), &hover);
        const int row = s.list().model().rowOfSpot(s.serialOf("DL1ABC"));
        const QString listTip = s.list().model().index(row, 0).data(Qt::ToolTipRole).toString();
        QVERIFY(listTip.contains(QStringLiteral("W3LPL")));
        QTRY_COMPARE(QToolTip::text(), listTip);

        s.list().filterBar()->callsField()->setText(QStringLiteral("K*"));
        QCOMPARE(s.labels(), (QStringList{"K1AB@14030.0"}));
        s.list().filterBar()->callsField()->clear();
        QCOMPARE(s.labels().size(), 3);
    }

    // A label's colour as painted: the list's need colours, fading towards the background with
    // age, dark text kept on a mark; the selected station framed in the header colour.
    void labelColours_data()
    {
        QTest::addColumn<int>("need");
        QTest::addColumn<int>("ageMinutes");
        QTest::addColumn<bool>("selected");
        QTest::addColumn<QColor>("fill");
        QTest::addColumn<QColor>("border");
        const QColor white(Qt::white);
        const QColor frame(0, 0, 255);
        QTest::newRow("new country, fresh") << int(Need::NewCountry) << 0 << false
                                            << QColor(255, 180, 180) << QColor(255, 180, 180);
        QTest::newRow("new country, half faded") << int(Need::NewCountry) << 15 << false
                                                 << QColor(255, 201, 201) << QColor(255, 201, 201);
        QTest::newRow("new country, fully faded") << int(Need::NewCountry) << 45 << false
                                                  << QColor(255, 221, 221) << QColor(255, 221, 221);
        QTest::newRow("new band") << int(Need::NewBand) << 0 << false << QColor(255, 216, 156)
                                  << QColor(255, 216, 156);
        QTest::newRow("worked: the background")
            << int(Need::Worked) << 0 << false << white << white;
        QTest::newRow("selected: framed")
            << int(Need::NewMode) << 0 << true << QColor(255, 244, 168) << frame;
    }
    void labelColours()
    {
        QFETCH(int, need);
        QFETCH(int, ageMinutes);
        QFETCH(bool, selected);
        QFETCH(QColor, fill);
        QFETCH(QColor, border);
        BandMapView view;
        view.resize(300, 400);
        view.setColours({Qt::white, Qt::black, QColor(0, 0, 255), Qt::red});
        view.setBand(band("20m"), {14000, 14350});
        MapStation station;
        station.call = "DL1ABC";
        station.kHz = 14100;
        station.time = utcSeconds(2026, 12, 6, 15, 0);
        station.need = Need(need);
        station.serial = 7;
        station.serials = {7};
        view.setStations({station}, station.time + ageMinutes * 60, 30);
        view.setSelectedSpot(selected ? 7 : 0);
        QImage image(view.size(), QImage::Format_RGB32);
        view.render(&image);
        const QRect label = view.labelRect(0);
        QVERIFY(label.isValid());
        QCOMPARE(image.pixelColor(label.right() - 8, label.center().y()), fill);
        QCOMPARE(image.pixelColor(label.right() - 1, label.center().y()), border);
    }

    // Sizes follow the font, so a larger font (or a screen of more dots per inch) keeps labels
    // readable: taller labels, wide enough for their text, fewer of them on the same height.
    void sizesFollowTheFont()
    {
        BandMapView view;
        view.resize(400, 500);
        view.setBand(band("20m"), {14000, 14350});
        std::vector<MapStation> stations;
        for (int i = 0; i < 60; ++i) {
            MapStation s;
            s.call = "DL" + QByteArray::number(i) + "ABC/P";
            s.kHz = 14000 + i * 2;
            s.serial = quint64(i + 1);
            stations.push_back(s);
        }
        view.setStations(stations, 0, 0);
        const int smallHeight = view.labelRect(0).height();
        const std::size_t smallCount = view.layout().placed.size();
        QFont big = view.font();
        big.setPointSizeF(big.pointSizeF() * 2);
        view.setFont(big);
        const QRect label = view.labelRect(0);
        QVERIFY(label.height() > smallHeight * 3 / 2);
        QVERIFY(QFontMetrics(big).horizontalAdvance(BandMapView::labelText(stations[0])) <
                label.width());
        QVERIFY(view.layout().placed.size() < smallCount);
    }

    // Hidden, new spots cost nothing; shown again, the map catches up at once. Shown, a burst of
    // spots is gathered into one refresh.
    void noWorkWhileHidden()
    {
        Operator s;
        s.start();
        const int before = s.map().refreshes();
        for (int i = 0; i < 50; ++i)
            s.desk().session().spotList().addSpot(
                makeSpot("K" + QByteArray::number(i) + "AA", "14010.0", "CW"),
                SpotSource::Announced);
        QTest::qWait(2 * BandMapWindow::RefreshMilliseconds);
        QCOMPARE(s.map().refreshes(), before);
        s.desk().showBandMap();
        QCOMPARE(s.map().refreshes(), before + 1);
        QCOMPARE(s.map().view()->stations().size(), std::size_t(50));
        for (int i = 50; i < 100; ++i)
            s.desk().session().spotList().addSpot(
                makeSpot("K" + QByteArray::number(i) + "AA", "14020.0", "CW"),
                SpotSource::Announced);
        QTRY_COMPARE(s.map().view()->stations().size(), std::size_t(100));
        QCOMPARE(s.map().refreshes(), before + 2);

        // Crowded out, a station still shows once it is selected.
        const int crowded = s.stationIndex("K77AA");
        QVERIFY(s.map().view()->layout().crowded > 0);
        QVERIFY(!s.map().view()->labelRect(crowded).isValid());
        const int row = s.list().model().rowOfSpot(s.serialOf("K77AA"));
        s.list().view()->setCurrentIndex(s.list().model().index(row, 0));
        QVERIFY(s.map().view()->labelRect(crowded).isValid());
    }

    // The child's place, size and whether it shows come back at the next start; so do the chosen
    // band and the span shown.
    void placementKept()
    {
        Operator s;
        s.start();
        QMdiSubWindow *child = s.desk().bandMapChild();
        s.desk().showBandMap();
        child->setGeometry(QRect(500, 20, 280, 420));
        s.map().chooseBand(band("40m"));
        s.map().view()->zoomAbout(7050, 0.5);
        const bandmaplayout::Span span = s.map().view()->view();
        s.restart();
        child = s.desk().bandMapChild();
        QVERIFY(child->isVisible());
        QCOMPARE(child->geometry(), QRect(500, 20, 280, 420));
        QCOMPARE(s.map().shownBand(), band("40m"));
        QCOMPARE(s.map().view()->view().width(), span.width());

        child->close();
        s.restart();
        QVERIFY(!s.desk().bandMapChild()->isVisible());
        QVERIFY(s.desk().dxListChild()->isVisible());
        s.desk().showBandMap();
        QCOMPARE(s.desk().bandMapChild()->geometry(), QRect(500, 20, 280, 420));
    }
};

QTEST_MAIN(TestBandMap)
#include "tst_bandmap.moc"
