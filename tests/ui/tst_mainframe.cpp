// The frame's menus, toolbar and status bar: every item with its command id and enabled state,
// the View toggles, the About box and the toolbar lists' commands.
#include "aboutdialog.h"
#include "commands.h"
#include "desk.h"
#include "dxlistwindow.h"
#include "inifile.h"
#include "mainframe.h"
#include "session.h"
#include "spotrecord.h"
#include "texts.h"
#include "toolbarcombobox.h"

#include <QAction>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>

#include <memory>

class TestMainFrame : public QObject
{
    Q_OBJECT

    QTemporaryDir dir_;
    std::unique_ptr<IniFile> settings_;
    std::unique_ptr<MainFrame> frame_;

    // One line per menu entry: "title|text|id|enabled", separators as "title|-".
    QStringList menuLines() const
    {
        QStringList lines;
        for (QAction *menuAction : frame_->menuBar()->actions()) {
            const QString title = menuAction->text();
            for (QAction *item : menuAction->menu()->actions()) {
                if (item->isSeparator())
                    lines << title + QStringLiteral("|-");
                else
                    lines << QStringLiteral("%1|%2|%3|%4")
                                 .arg(title, item->text())
                                 .arg(item->data().toInt())
                                 .arg(item->isEnabled() ? 1 : 0);
            }
        }
        return lines;
    }

    QMenu *menuTitled(const QString &title) const
    {
        for (QAction *menuAction : frame_->menuBar()->actions())
            if (menuAction->text() == title)
                return menuAction->menu();
        return nullptr;
    }
    // The Window menu's entry for a child: its caption after the number.
    static QAction *childItem(QMenu *menu, const QString &caption)
    {
        for (QAction *item : menu->actions())
            if (item->text().endsWith(QLatin1Char(' ') + caption))
                return item;
        return nullptr;
    }

private slots:
    void init()
    {
        settings_ = std::make_unique<IniFile>(dir_.filePath(QStringLiteral("DORIVIDE.INI")));
        frame_ = std::make_unique<MainFrame>(*settings_);
        frame_->setUp();
    }
    void cleanup() { frame_.reset(); }

    void captionAndStatus()
    {
        QCOMPARE(frame_->windowTitle(), QStringLiteral("DUZEZEVEVO"));
        QCOMPARE(frame_->centralWidget(), &frame_->desk());
        QCOMPARE(frame_->statusField()->text(), QStringLiteral("Cluster Idle"));
        QCOMPARE(frame_->linkIndicator()->property("image").toInt(), 1);
        QVERIFY(!frame_->linkIndicator()->pixmap().isNull());
        const QList<QMdiSubWindow *> children = frame_->desk().subWindowList();
        QCOMPARE(children.size(), 2);
        QCOMPARE(children[0]->windowTitle(), QStringLiteral("Terminal"));
        QCOMPARE(children[1]->windowTitle(), QStringLiteral("DX-LIST"));
    }

    void statusBeforeSetUp()
    {
        MainFrame fresh(*settings_);
        QCOMPARE(fresh.statusField()->text(), QStringLiteral("BBS Idle"));
    }

    void linkIndicatorImages()
    {
        emit frame_->desk().linkIndicatorChanged(0);
        const QImage up = frame_->linkIndicator()->pixmap().toImage();
        emit frame_->desk().linkIndicatorChanged(1);
        const QImage down = frame_->linkIndicator()->pixmap().toImage();
        QVERIFY(!up.isNull());
        QVERIFY(up != down);
    }

    void menus()
    {
        const QStringList expected = {
            "&File|&Properties|1000|1",
            "&File|-",
            "&File|E&xit|24310|1",
            "F&onts|&Fonts Selection|625|1",
            "&Actions|&Connect Cluster Now|1002|1",
            "&Actions|Dis&connect Cluster Now|1003|1",
            "&Actions|-",
            QStringLiteral("&Actions|&Beacon TX|1004|%1").arg(frame_->desk().hasHandler(1004)),
            "&Actions|-",
            QStringLiteral("&Actions|Ask &Dx List|1001|%1").arg(frame_->desk().hasHandler(1001)),
            "&Actions|Ask &User List|1006|0",
            QStringLiteral("&Actions|Ask &WWV|1009|%1").arg(frame_->desk().hasHandler(1009)),
            "&Actions|-",
            QStringLiteral("&Actions|Send &Announce|1007|%1").arg(frame_->desk().hasHandler(1007)),
            QStringLiteral("&Actions|&Send Dx Spot|1008|%1").arg(frame_->desk().hasHandler(1008)),
            "&Actions|-",
            "&Actions|&Rotate Antena to This|1013|0",
            "&Actions|Set TRCVR &Freq to This|1014|0",
            "&Actions|Do &I Need This?|1015|0",
            "&View|&Toolbar|32041|1",
            "&View|&Statusbar|32040|1",
            "&Window|&Cascade|24361|1",
            "&Window|&Tile Vertically|24362|1",
            "&Window|&Tile Horizontal|24363|1",
            "&Window|Arrange &Icons|24364|1",
            "&Window|-",
            "&Window|&1 Terminal|0|1",
            "&Window|&2 DX-LIST|0|1",
            QStringLiteral("&Help|&Help Topics|901|%1").arg(frame_->desk().hasHandler(901)),
            "&Help|&What's This?|902|0",
            "&Help|-",
            "&Help|&About|1010|1",
        };
        QCOMPARE(menuLines(), expected);
    }

    void deskHandlers()
    {
        // The commands this build carries out on the desk; items follow hasHandler exactly. The
        // spot commands (1013 to 1015) need a selected spot: none is selected here
        // (tst_stationcommands selects one).
        for (const int id : {1000, 1001, 1002, 1003, 1004, 1007, 1008, 1009, 901, 625, 2500, 2510})
            QVERIFY2(frame_->desk().hasHandler(id), qPrintable(QString::number(id)));
        for (const int id : {1006, 1013, 1014, 1015, 902})
            QVERIFY2(!frame_->desk().hasHandler(id), qPrintable(QString::number(id)));
    }

    void menuReachesTheDesk()
    {
        ConnectionController &controller = frame_->desk().session().controller();
        const qint64 firstAttempt = controller.connDue();
        frame_->action(cmd::ConnectNow)->trigger();
        QVERIFY(controller.connDue() < firstAttempt);
    }

    void toolbar()
    {
        QStringList lines;
        for (QAction *action : frame_->toolBar()->actions()) {
            if (action->isSeparator())
                lines << QStringLiteral("-");
            else
                lines << QStringLiteral("%1|%2")
                             .arg(action->data().toInt())
                             .arg(action->isEnabled() ? 1 : 0);
        }
        const auto on = [this](int id) {
            return QStringLiteral("%1|%2").arg(id).arg(frame_->desk().hasHandler(id) ? 1 : 0);
        };
        const QStringList expected = {on(1000), "-",      on(1002), on(1003), on(1004),
                                      "-",      on(1001), on(1007), on(1008), on(1009),
                                      "-",      "1013|0", "1014|0", "-",      "-",
                                      "2500|1", "-",      "2510|1", "-"};
        QCOMPARE(lines, expected);
        for (const int id : {1000, 1001, 1002, 1003, 1004, 1007, 1008, 1009, 1013, 1014})
            QVERIFY2(!frame_->action(id)->icon().isNull(), qPrintable(QString::number(id)));
        QCOMPARE(frame_->faceList()->width(), 180);
        QCOMPARE(frame_->sizeList()->width(), 50);
    }

    void viewToggles_data()
    {
        QTest::addColumn<int>("id");
        QTest::newRow("toolbar") << int(cmd::ViewToolbar);
        QTest::newRow("status bar") << int(cmd::ViewStatusBar);
    }
    void viewToggles()
    {
        QFETCH(int, id);
        frame_->show();
        QWidget *bar = id == cmd::ViewToolbar ? static_cast<QWidget *>(frame_->toolBar())
                                              : frame_->statusBar();
        QAction *action = frame_->action(id);
        QVERIFY(action->isCheckable());
        QVERIFY(action->isChecked());
        action->trigger();
        QVERIFY(!bar->isVisible());
        QVERIFY(!action->isChecked());
        action->trigger();
        QVERIFY(bar->isVisible());
        QVERIFY(action->isChecked());
    }

    void aboutIsModeless()
    {
        frame_->show();
        frame_->action(cmd::About)->trigger();
        auto *about = frame_->findChild<AboutDialog *>();
        QVERIFY(about);
        QVERIFY(about->isVisible());
        QVERIFY(!about->isModal());
        QCOMPARE(about->windowTitle(), QStringLiteral("VUX CLUSTER 32"));
        QStringList shown;
        for (QLabel *label : about->findChildren<QLabel *>())
            shown << label->text();
        QVERIFY(shown.contains(QStringLiteral("DUZEZEVEVO")));
        QVERIFY(shown.contains(QStringLiteral("VER 95.20")));
        QVERIFY(frame_->isEnabled());
    }

    void listChoiceIsACommand_data()
    {
        QTest::addColumn<int>("id");
        QTest::newRow("face") << int(cmd::FontFaceList);
        QTest::newRow("size") << int(cmd::FontSizeList);
    }
    void listChoiceIsACommand()
    {
        QFETCH(int, id);
        ToolbarComboBox list(id);
        list.addItems({QStringLiteral("a"), QStringLiteral("b")});
        QSignalSpy spy(&list, &ToolbarComboBox::command);
        list.setCurrentIndex(1); // the program's own selection is no command
        QCOMPARE(spy.size(), 0);
        emit list.activated(0);
        QCOMPARE(spy.size(), 1);
        QCOMPARE(spy.first().first().toInt(), id);
    }

    // A child closed with its close box is only hidden; the Window menu lists both children,
    // checked while shown, and brings a hidden one back in front. Spots still reach it meanwhile.
    void windowMenuBringsAClosedChildBack_data()
    {
        QTest::addColumn<int>("index");
        QTest::newRow("Terminal") << 0;
        QTest::newRow("DX-LIST") << 1;
    }
    void windowMenuBringsAClosedChildBack()
    {
        QFETCH(int, index);
        frame_->show();
        QVERIFY(QTest::qWaitForWindowExposed(frame_.get()));
        Desk &desk = frame_->desk();
        QMdiSubWindow *child = index == 0 ? desk.terminalChild() : desk.dxListChild();
        QMdiSubWindow *other = index == 0 ? desk.dxListChild() : desk.terminalChild();
        QVERIFY(child->close());
        QVERIFY(!child->isVisible());
        SpotRecord spot;
        setField(spot.dxCall, "XX1XX");
        setField(spot.frequency, "14025.0");
        QVERIFY(desk.session().spotList().addSpot(spot));

        QMenu *window = menuTitled(QStringLiteral("&Window"));
        QVERIFY(window);
        emit window->aboutToShow();
        QAction *item = childItem(window, child->windowTitle());
        QAction *otherItem = childItem(window, other->windowTitle());
        QVERIFY(item && otherItem);
        QVERIFY(item->isCheckable() && item->isEnabled());
        QVERIFY(!item->isChecked());
        QVERIFY(otherItem->isChecked());

        item->trigger();
        QVERIFY(child->isVisible());
        QVERIFY(child->widget()->isVisible());          // its content too, not an empty frame
        QCOMPARE(desk.dxList()->model().rowCount(), 1); // the spot arrived while it was hidden
        QCOMPARE(desk.activeSubWindow(), child);
        QVERIFY(!child->isMinimized());
        emit window->aboutToShow();
        QVERIFY(childItem(window, child->windowTitle())->isChecked());
        // Choosing a child that is shown leaves it shown and brings it to the front.
        otherItem->trigger();
        QVERIFY(other->isVisible());
        QCOMPARE(desk.activeSubWindow(), other);
    }

    // Cascade as desktop programs do: every visible child large enough to use, each offset from
    // the one behind it by a title bar, so every title bar can be reached.
    void cascadeKeepsTheChildrenUsable()
    {
        frame_->show();
        QVERIFY(QTest::qWaitForWindowExposed(frame_.get()));
        Desk &desk = frame_->desk();
        frame_->resize(frame_->size() + QSize(1000, 640) - desk.viewport()->size());
        QTRY_COMPARE(desk.viewport()->size(), QSize(1000, 640));
        frame_->action(cmd::Cascade)->trigger();
        const QList<QMdiSubWindow *> order = desk.subWindowList(QMdiArea::StackingOrder);
        QCOMPARE(order.size(), 2);
        const QRect back = order[0]->geometry();
        const QRect front = order[1]->geometry();
        const int titleBar = front.height() - order[1]->widget()->height();
        QVERIFY(titleBar > 10);
        for (const QRect &r : {back, front}) {
            QVERIFY2(r.width() >= 700 && r.height() >= 450,
                     qPrintable(QStringLiteral("%1x%2").arg(r.width()).arg(r.height())));
            QVERIFY(QRect(QPoint(), desk.viewport()->size()).contains(r));
        }
        QCOMPARE(back.topLeft(), QPoint(0, 0));
        QVERIFY(front.top() - back.top() >= titleBar - 4);
        QVERIFY(front.left() > back.left());
        QCOMPARE(desk.activeSubWindow(), order[1]);
    }

    void exitClosesInOrder()
    {
        frame_->show();
        QSignalSpy closed(frame_.get(), &MainFrame::closed);
        frame_->action(cmd::Exit)->trigger();
        QCOMPARE(closed.size(), 1);
        QVERIFY(!frame_->isVisible());
        QVERIFY(settings_->readString("WINDOW", "PLACE", "", 300).size() > 2);
    }
};

QTEST_MAIN(TestMainFrame)
#include "tst_mainframe.moc"
