// The spot commands as the operator reaches them: the frame's menu items and toolbar buttons
// (ANT, FQ), the DX list's pop-up menu and double-click, against the real Hamlib daemons with
// their dummy devices; "Do I need this?" with a log; the items greyed while no spot is selected or
// no device is configured; a missing daemon shown in the status bar, not in a box.
#include "desk.h"
#include "dxlistwindow.h"
#include "fakes.h"
#include "hamlibdaemon.h"
#include "homestation.h"
#include "inifile.h"
#include "loopbacknode.h"
#include "mainframe.h"
#include "modal.h"
#include "needwindow.h"
#include "packagecountries.h"
#include "samplelog.h"
#include "sendspotdialog.h"
#include "session.h"
#include "spin.h"
#include "spotorder.h"
#include "spots.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMessageBox>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QTreeView>

#include <memory>

namespace {

constexpr int Generous = 15000; // ms; waits for threads and daemons, never measures them

struct Operator {
    QTemporaryDir dir;
    FakeClock clock; // the connection moves only when a test moves it
    std::unique_ptr<IniFile> settings;
    std::unique_ptr<MainFrame> frame;

    Operator()
    {
        settings = std::make_unique<IniFile>(dir.filePath(QStringLiteral("DORIVIDE.INI")));
    }
    void writeLog()
    {
        const QString path = dir.filePath(QStringLiteral("log.adi"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(samplelog::text);
        settings->write(keys::LogFile, QFile::encodeName(path));
    }
    void start()
    {
        frame = std::make_unique<MainFrame>(*settings, &clock);
        frame->setUp();
        frame->show();
        // The test spots carry a fixed date: the list shows them whatever today's date is.
        list().setAgeLimits(30, 0);
    }
    Desk &desk() { return frame->desk(); }
    DxListWindow &list() { return *desk().dxList(); }
    void add(const QByteArray &dx, const QByteArray &frequency, const QByteArray &comment = "")
    {
        desk().session().spotList().addSpot(makeSpot(dx, frequency, comment),
                                            SpotSource::Announced);
        list().showNewSpots();
    }
    int rowOf(const QByteArray &dx)
    {
        for (int r = 0; r < list().model().rowCount(); ++r) {
            if (list().model().index(r, 0).data().toString() == QString::fromLatin1(dx))
                return r;
        }
        return -1;
    }
    void select(const QByteArray &dx)
    {
        list().view()->setCurrentIndex(list().model().index(rowOf(dx), 0));
    }
    const Desk::Actions &actions() { return desk().actions(); }
    // The three spot commands: rotator, rig, "Do I need this?".
    QList<QAction *> spotCommands()
    {
        return {actions().rotateAntenna, actions().setTrcvrFreq, actions().doINeedThis};
    }
    // Whether each spot command is enabled, in the menu and on the toolbar alike.
    QList<bool> enabled()
    {
        QList<bool> states;
        for (QAction *command : spotCommands())
            states << command->isEnabled();
        return states;
    }
    QString deviceLine() { return frame->deviceField()->text(); }
};

// A box about the rig or the rotator (boxes about other things are not this test's business).
bool deviceBoxShown()
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        const auto *box = qobject_cast<QMessageBox *>(w);
        if (box && box->isVisible() &&
            (box->text().contains(QStringLiteral("Rig")) ||
             box->text().contains(QStringLiteral("Rotator")) ||
             box->text().contains(QStringLiteral("refused"))))
            return true;
    }
    return false;
}

} // namespace

class TestStationCommands : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY2(HamlibDaemon::installed(), "install libhamlib-utils");
        QVERIFY2(!packagecountries::text().isEmpty(), packagecountries::missing);
    }

    void commandsOnTheSelectedSpot()
    {
        HamlibDaemon rig(HamlibDaemon::Rig);
        HamlibDaemon rotator(HamlibDaemon::Rotator);
        QVERIFY(rig.start());
        QVERIFY(rotator.start());
        Operator s;
        s.settings->write(keys::Locator, "JO01");
        s.settings->write(keys::RigPort, rig.address());
        s.settings->write(keys::RotPort, rotator.address());
        s.writeLog();
        s.start();
        s.add("JW/DL6FBL", "7012.5", "CW 17 dB 28 WPM");
        s.add("EA8/DL6FBL", "14195.0", "loud");
        s.add("VK2IO", "21074.0", "FT8 -08dB");

        // Nothing selected: the three items and the two buttons are grey.
        const QList<bool> none{false, false, false};
        const QList<bool> all{true, true, true};
        QCOMPARE(s.enabled(), none);

        s.select("JW/DL6FBL");
        QCOMPARE(s.enabled(), all);
        // FQ (menu item and toolbar button are one action): the dummy rig follows.
        QVERIFY(s.frame->toolBar()->actions().contains(s.actions().setTrcvrFreq));
        s.actions().setTrcvrFreq->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(s.deviceLine(), QStringLiteral("Rig: 7012.5 kHz CW"), Generous);
        QCOMPARE(rig.ask({"f", "m"}).mid(0, 2), (QList<QByteArray>{"7012500", "CW"}));
        // ANT: the dummy rotator turns to the bearing of Svalbard from JO01.
        s.actions().rotateAntenna->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(s.deviceLine(), QStringLiteral("Rotator: turning to 7 degrees"),
                                  Generous);
        QTRY_COMPARE_WITH_TIMEOUT(qRound(rotator.ask({"p"}).value(0).toDouble()), 7, Generous);

        // A double-click on a row tunes to that spot: SSB by band convention.
        const QPoint row =
            s.list().view()->visualRect(s.list().model().index(s.rowOf("EA8/DL6FBL"), 1)).center();
        QTest::mouseClick(s.list().view()->viewport(), Qt::LeftButton, {}, row);
        QTest::mouseDClick(s.list().view()->viewport(), Qt::LeftButton, {}, row);
        QTRY_COMPARE_WITH_TIMEOUT(s.deviceLine(), QStringLiteral("Rig: 14195.0 kHz USB"), Generous);
        QCOMPARE(rig.ask({"f", "m"}).mid(0, 2), (QList<QByteArray>{"14195000", "USB"}));

        // The DX list's pop-up menu: its items are the same commands.
        s.select("VK2IO");
        const QRect vk = s.list().view()->visualRect(s.list().model().index(s.rowOf("VK2IO"), 0));
        emit s.list().view()->customContextMenuRequested(vk.center());
        QMenu *menu = s.list().contextMenu();
        QCOMPARE(menu->actions(), s.spotCommands());
        QStringList items;
        for (QAction *item : menu->actions())
            items << item->text() + (item->isEnabled() ? "" : " (grey)");
        QCOMPARE(items, (QStringList{"&Rotate Antena to This", "Set TRCVR &Freq to This",
                                     "Do &I Need This?"}));
        menu->actions().at(1)->trigger();
        menu->close();
        QTRY_COMPARE_WITH_TIMEOUT(s.deviceLine(), QStringLiteral("Rig: 21074.0 kHz PKTUSB"),
                                  Generous);
        QCOMPARE(rig.ask({"f", "m"}).mid(0, 2), (QList<QByteArray>{"21074000", "PKTUSB"}));

        // Do I need this? The log loads off the window's thread; then it answers.
        QTRY_VERIFY_WITH_TIMEOUT(s.desk().session().homeStation().worked(), Generous);
        s.actions().doINeedThis->trigger();
        NeedWindow *need = s.desk().needWindow();
        QVERIFY(need);
        QVERIFY(need->isVisible());
        QCOMPARE(need->verdict(), QStringLiteral("New country: no QSO with Australia in the log."));
        QVERIFY(need->heading().startsWith(QStringLiteral("VK2IO - Australia")));
        // The DX list marks it too.
        QCOMPARE(s.list().model().index(s.rowOf("VK2IO"), 10).data().toString(),
                 QStringLiteral("Country"));
        s.select("EA8/DL6FBL");
        s.actions().doINeedThis->trigger();
        QCOMPARE(s.desk().needWindow(), need); // one window, filled again
        QCOMPARE(need->verdict(),
                 QStringLiteral("New country: no QSO with Canary Islands in the log."));

        s.list().view()->clearSelection();
        QCOMPARE(s.enabled(), none);
        QVERIFY(!deviceBoxShown());
    }

    // Spots arrive while the operator holds a row: the rows on screen stay still, so a
    // double-click lands on the spot it was aimed at and the rig goes there. A spot that leaves
    // the list between the two clicks tunes nothing, and the status bar says so.
    void doubleClickAfterSpotsArrived()
    {
        HamlibDaemon rig(HamlibDaemon::Rig);
        QVERIFY(rig.start());
        Operator s;
        s.settings->write(keys::RigPort, rig.address());
        s.settings->write(keys::RotModel, "0");
        s.start();
        s.desk().dxListChild()->resize(680, 300);
        const auto spotAt = [&](const QByteArray &dx, int khz, int minute) {
            s.desk().session().spotList().addSpot(
                makeSpot(dx, QByteArray::number(khz) + ".0", "CW", "G3SXW", minute),
                SpotSource::Announced);
        };
        for (int minute = 0; minute < 30; ++minute)
            spotAt("K" + QByteArray::number(minute) + "AA", 7000 + minute, minute);
        s.list().showNewSpots();
        s.list().sortBy(spotorder::Time, false); // newest first
        QTreeView *view = s.list().view();
        const int rowHeight = view->visualRect(s.list().model().index(0, 0)).height();
        view->verticalScrollBar()->setValue(8 * rowHeight);
        const QPoint aim = view->visualRect(s.list().model().index(s.rowOf("K19AA"), 1)).center();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, aim);

        for (int minute = 30; minute < 36; ++minute)
            spotAt("N" + QByteArray::number(minute) + "EW", 14000 + minute, minute);
        s.list().showNewSpots();
        QCOMPARE(s.list().newSpotCount(), 6);
        QCOMPARE(s.rowOf("N35EW"), 0);
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, aim);
        QTRY_COMPARE_WITH_TIMEOUT(s.deviceLine(), QStringLiteral("Rig: 7019.0 kHz CW"), Generous);
        QCOMPARE(rig.ask({"f"}).value(0), QByteArray("7019000"));

        // Clicked, then flooded out of the list before the second click.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, aim);
        for (int i = 0; i < SpotStore::Capacity; ++i)
            spotAt("F" + QByteArray::number(i), 21000 + i, 50);
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, aim);
        QCOMPARE(s.deviceLine(), QStringLiteral("K19AA has left the DX list: nothing done"));
        QCoreApplication::processEvents();
        QCOMPARE(rig.ask({"f"}).value(0), QByteArray("7019000"));

        // Selected, then flooded out of the store before the list caught up: FQ, still enabled,
        // tunes nothing and says which spot has gone.
        s.list().showNewSpots();
        s.select("F1");
        spotAt("G0", 24000, 51); // F0 goes
        s.list().showNewSpots();
        spotAt("G1", 24001, 51); // F1 goes; the list shows it at its next gathering
        QVERIFY(s.actions().setTrcvrFreq->isEnabled());
        s.actions().setTrcvrFreq->trigger();
        QCOMPARE(s.deviceLine(), QStringLiteral("F1 has left the DX list: nothing done"));
        QCoreApplication::processEvents();
        QCOMPARE(rig.ask({"f"}).value(0), QByteArray("7019000"));
    }

    void greyWithoutDevicesOrLog()
    {
        Operator s;
        s.settings->write(keys::RigModel, "0");
        s.settings->write(keys::RotModel, "0");
        s.start();
        s.add("VK2IO", "14025.0");
        s.select("VK2IO");
        QVERIFY(s.list().selectedSlot() >= 0);
        QCOMPARE(s.enabled(), (QList<bool>{false, false, false}));
        // A double-click, or the command reached some other way, does nothing then.
        const QPoint row =
            s.list().view()->visualRect(s.list().model().index(s.rowOf("VK2IO"), 1)).center();
        QTest::mouseDClick(s.list().view()->viewport(), Qt::LeftButton, {}, row);
        s.desk().setTrcvrFreq();
        s.desk().rotateAntenna();
        s.desk().doINeedThis();
        QCoreApplication::processEvents();
        QVERIFY(s.deviceLine().isEmpty());
        QVERIFY(!s.desk().needWindow());
    }

    // Send Dx Spot while the rig is on a frequency: the dialog starts with it, and the spot goes
    // out with it.
    void spotDialogStartsWithTheRigsFrequency()
    {
        HamlibDaemon rig(HamlibDaemon::Rig);
        QVERIFY(rig.start());
        rig.ask({"F", "21074000"});
        LoopbackNode node;
        Operator s;
        s.settings->write(keys::TcpIp, "1");
        s.settings->write(keys::TcpAdr, "127.0.0.1");
        s.settings->write(keys::TcpPort, QByteArray::number(node.server.serverPort()));
        s.settings->write(keys::RigPort, rig.address());
        s.start();
        Session &session = s.desk().session();
        s.clock.t += 31;
        QVERIFY(spinUntil([&] {
            s.clock.t += 3;
            session.tick();
            return session.controller().isConnected();
        }));
        QVERIFY(spinUntil([&] { return node.peer(); }));
        whenShown<SendSpotDialog>([](SendSpotDialog &dialog) {
            QTRY_COMPARE_WITH_TIMEOUT(dialog.frequency().text(), QStringLiteral("21074.0"),
                                      Generous);
            QTest::keyClicks(&dialog.dxStation(), QStringLiteral("vk2io"));
            dialog.accept();
        });
        s.actions().sendDxSpot->trigger();
        QVERIFY(spinUntil([&] { return node.received == "DX 21074.0 VK2IO \n"; }));
    }

    void missingDaemonIsOneStatusLine()
    {
        const QByteArray nobody = "127.0.0.1:" + QByteArray::number(HamlibDaemon::freePort());
        Operator s;
        s.settings->write(keys::RigPort, nobody);
        s.settings->write(keys::RotPort, nobody);
        s.settings->write(keys::Locator, "JO01");
        s.start();
        s.add("VK2IO", "14025.0");
        s.select("VK2IO");
        for (int i = 0; i < 5; ++i)
            s.actions().setTrcvrFreq->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(
            s.deviceLine(),
            QStringLiteral("Rig: connection refused on ") + QString::fromLatin1(nobody), Generous);
        s.actions().rotateAntenna->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(s.deviceLine(),
                                  QStringLiteral("Rotator: connection refused on ") +
                                      QString::fromLatin1(nobody),
                                  Generous);
        QVERIFY(!deviceBoxShown());
        // The window went on working all along: the items still answer.
        QVERIFY(s.actions().setTrcvrFreq->isEnabled());
    }
};

QTEST_MAIN(TestStationCommands)
#include "tst_stationcommands.moc"
