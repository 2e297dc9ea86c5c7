// The frame's menus, toolbar and status bar: every item with its enabled state, the toolbar's
// buttons with their images, the windows the items open, the View toggles, the About box and the
// toolbar lists' choice.
#include "aboutdialog.h"
#include "desk.h"
#include "dxlistwindow.h"
#include "fontselection.h"
#include "helpwindow.h"
#include "inifile.h"
#include "mainframe.h"
#include "modal.h"
#include "propertiessheet.h"
#include "session.h"
#include "settle.h"
#include "spotrecord.h"

#include <QAction>
#include <QComboBox>
#include <QDateTime>
#include <QFontDialog>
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
    // settings_ is declared before frame_, so frame_ is destroyed first when the test object goes
    // away; this order matters because the frame is built from *settings_ and keeps working with
    // it.
    std::unique_ptr<IniFile> settings_;
    std::unique_ptr<MainFrame> frame_;

    // One line per menu entry: "title|text|enabled", separators as "title|-".
    QStringList menuLines() const
    {
        // Each row is the menu's title, the item's text and 1 or 0 for its enabled state, for
        // example "&Actions|Ask &User List|0" for a greyed item.
        QStringList lines;
        // This relies on every menu bar entry carrying a menu, because menu() is dereferenced
        // without a check.
        for (QAction *menuAction : frame_->menuBar()->actions()) {
            const QString title = menuAction->text();
            for (QAction *item : menuAction->menu()->actions()) {
                // Separators have no useful text or state, so they are recorded as the title
                // followed only by a dash.
                if (item->isSeparator())
                    lines << title + QStringLiteral("|-");
                else
                    lines << QStringLiteral("%1|%2|%3")
                                 .arg(title, item->text())
                                 .arg(item->isEnabled() ? 1 : 0);
            }
        }
        return lines;
    }

    // The item of a menu with this text.
    QAction *item(const QString &title, const QString &text) const
    {
        // Returns null when either the menu title or the item text is not found, and the first
        // item whose text matches wins.
        if (QMenu *menu = menuTitled(title)) {
            for (QAction *entry : menu->actions())
                if (entry->text() == text)
                    return entry;
        }
        return nullptr;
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
        // Window menu entries read like "&1 Terminal", so the caption is matched as a suffix after
        // a space, and the first match is returned.
        for (QAction *item : menu->actions())
            if (item->text().endsWith(QLatin1Char(' ') + caption))
                return item;
        return nullptr;
    }

private slots:
    void init()
    {
        // The temporary directory lives as long as the test object, so every test opens the same
        // file path; only the IniFile object is new each time.
        settings_ = std::make_unique<IniFile>(dir_.filePath(QStringLiteral("DORIVIDE.INI")));
        frame_ = std::make_unique<MainFrame>(*settings_);
        // setUp is what creates the desk's children and changes the status text, as
        // statusBeforeSetUp shows by leaving it out.
        frame_->setUp();
    }
    // Only the frame is dropped here; settings_ is replaced by the next init, which happens after
    // the frame that used it has already gone.
    void cleanup() { frame_.reset(); }

    void captionAndStatus()
    {
        QCOMPARE(frame_->windowTitle(), QStringLiteral("DUZEZEVEVO"));
        // The desk must be the frame's central widget itself, not a widget nested inside it.
        QCOMPARE(frame_->centralWidget(), &frame_->desk());
        QCOMPARE(frame_->statusField()->text(), QStringLiteral("Cluster Idle"));
        // After setUp the link indicator carries image 1, and a pixmap must actually have been
        // loaded for it.
        QCOMPARE(frame_->linkIndicator()->property("image").toInt(), 1);
        QVERIFY(!frame_->linkIndicator()->pixmap().isNull());
        // subWindowList's default order is creation order, so the three captions also check the
        // order in which setUp adds the children.
        const QList<QMdiSubWindow *> children = frame_->desk().subWindowList();
        QCOMPARE(children.size(), 3);
        QCOMPARE(children[0]->windowTitle(), QStringLiteral("Terminal"));
        QCOMPARE(children[1]->windowTitle(), QStringLiteral("DX-LIST"));
        QCOMPARE(children[2]->windowTitle(), QStringLiteral("BAND MAP"));
    }

    void statusBeforeSetUp()
    {
        // This frame shares the settings but never calls setUp, so its status field still shows
        // the text the constructor gave it; it is destroyed at the end of the test.
        MainFrame fresh(*settings_);
        QCOMPARE(fresh.statusField()->text(), QStringLiteral("BBS Idle"));
    }

    void linkIndicatorImages()
    {
        // The desk's signal is emitted directly to drive the indicator, and the pixmap is captured
        // after each state so the two images can be compared.
        emit frame_->desk().linkIndicatorChanged(0);
        const QImage up = frame_->linkIndicator()->pixmap().toImage();
        emit frame_->desk().linkIndicatorChanged(1);
        const QImage down = frame_->linkIndicator()->pixmap().toImage();
        QVERIFY(!up.isNull());
        QVERIFY(up != down);
    }

    // Every item in its place, greyed exactly where no command stands behind it (and the spot
    // commands, while no spot is selected).
    void menus()
    {
        const QStringList expected = {
            "&File|&Properties|1",
            "&File|-",
            "&File|E&xit|1",
            "F&onts|&Fonts Selection|1",
            "&Actions|&Connect Cluster Now|1",
            "&Actions|Dis&connect Cluster Now|1",
            "&Actions|-",
            "&Actions|&Beacon TX|1",
            "&Actions|-",
            "&Actions|Ask &Dx List|1",
            "&Actions|Ask &User List|0",
            "&Actions|Ask &WWV|1",
            "&Actions|-",
            "&Actions|Send &Announce|1",
            "&Actions|&Send Dx Spot|1",
            "&Actions|-",
            "&Actions|&Rotate Antena to This|0",
            "&Actions|Set TRCVR &Freq to This|0",
            "&Actions|Do &I Need This?|0",
            "&View|&Toolbar|1",
            "&View|&Statusbar|1",
            "&View|-",
            "&View|&Filter Bar|1",
            "&View|S&peak Only What Is Shown|1",
            "&Window|&Cascade|1",
            "&Window|&Tile Vertically|1",
            "&Window|&Tile Horizontal|1",
            "&Window|Arrange &Icons|1",
            "&Window|-",
            "&Window|&1 Terminal|1",
            "&Window|&2 DX-LIST|1",
            "&Window|&3 BAND MAP|1",
            "&Help|&Help Topics|1",
            "&Help|&What's This?|0",
            "&Help|-",
            "&Help|&About|1",
        };
        // The whole list is compared at once, so a moved item, a missing separator or a wrong
        // enabled flag all fail here.
        QCOMPARE(menuLines(), expected);
    }

    // The DX list's switches in the View menu: each acts at once and is kept in [FILTER].
    void viewMenuSwitchesOfTheDxList()
    {
        QAction *bar = item(QStringLiteral("&View"), QStringLiteral("&Filter Bar"));
        QAction *speak = item(QStringLiteral("&View"), QStringLiteral("S&peak Only What Is Shown"));
        // The filter bar starts switched on and speaking only what is shown starts off, so the
        // first trigger of each flips it to the other state.
        QVERIFY(bar->isChecked());
        QVERIFY(!speak->isChecked());
        bar->trigger();
        QVERIFY(!frame_->desk().dxList()->filterBarShown());
        // The setting is written as "0" or "1" at the moment of the toggle, not when the program
        // exits.
        QCOMPARE(settings_->readString("FILTER", "BAR", "", 8), QByteArray("0"));
        speak->trigger();
        QVERIFY(frame_->desk().session().speaksOnlyShown());
        QCOMPARE(settings_->readString("FILTER", "SPEAKSHOWN", "", 8), QByteArray("1"));
        // Triggering both again must restore the starting state, in the desk and in the file
        // alike.
        bar->trigger();
        speak->trigger();
        QVERIFY(frame_->desk().dxList()->filterBarShown());
        QVERIFY(!frame_->desk().session().speaksOnlyShown());
        QCOMPARE(settings_->readString("FILTER", "BAR", "", 8), QByteArray("1"));
    }

    void menuReachesTheDesk()
    {
        ConnectionController &controller = frame_->desk().session().controller();
        // The controller's due value is read before the trigger, and connecting now must move it
        // earlier than the value already planned.
        const qint64 firstAttempt = controller.connDue();
        item(QStringLiteral("&Actions"), QStringLiteral("&Connect Cluster Now"))->trigger();
        QVERIFY(controller.connDue() < firstAttempt);
    }

    // The items that open a window open theirs: the Properties sheet, the font dialog, the help.
    void itemsOpenTheirWindows()
    {
        // The frame is shown so the windows opened by the items have a visible parent.
        frame_->show();
        settle(frame_->desk());
        bool sheet = false;
        // The callback is registered before the trigger because the sheet appears while the
        // trigger call is still running, and the flag is checked as soon as it returns.
        whenShown<PropertiesSheet>([&](PropertiesSheet &) { sheet = true; });
        item(QStringLiteral("&File"), QStringLiteral("&Properties"))->trigger();
        QVERIFY(sheet);
        bool fonts = false;
        whenShown<QFontDialog>([&](QFontDialog &) { fonts = true; });
        item(QStringLiteral("F&onts"), QStringLiteral("&Fonts Selection"))->trigger();
        QVERIFY(fonts);
        // No help window exists before the item is chosen; afterwards one must exist as a child of
        // the frame and be visible.
        QVERIFY(!frame_->findChild<HelpWindow *>());
        item(QStringLiteral("&Help"), QStringLiteral("&Help Topics"))->trigger();
        auto *help = frame_->findChild<HelpWindow *>();
        QVERIFY(help && help->isVisible());
    }

    // The buttons in order, each with the image named by its command's number, then the two font
    // lists; the spot buttons greyed while no spot is selected.
    void toolbar()
    {
        QStringList lines;
        // Toolbar actions that host a widget are matched against the frame's two font lists by
        // that widget, while plain buttons are described by their text and enabled state.
        for (QAction *action : frame_->toolBar()->actions()) {
            QWidget *widget = frame_->toolBar()->widgetForAction(action);
            if (action->isSeparator())
                lines << QStringLiteral("-");
            else if (widget == frame_->faceList())
                lines << QStringLiteral("face list");
            else if (widget == frame_->sizeList())
                lines << QStringLiteral("size list");
            else
                lines
                    << QStringLiteral("%1|%2").arg(action->text()).arg(action->isEnabled() ? 1 : 0);
        }
        const QStringList expected = {"&Properties|1",
                                      "-",
                                      "&Connect Cluster Now|1",
                                      "Dis&connect Cluster Now|1",
                                      "&Beacon TX|1",
                                      "-",
                                      "Ask &Dx List|1",
                                      "Send &Announce|1",
                                      "&Send Dx Spot|1",
                                      "Ask &WWV|1",
                                      "-",
                                      "&Rotate Antena to This|0",
                                      "Set TRCVR &Freq to This|0",
                                      "-",
                                      "Band &Map|1",
                                      "-",
                                      "-",
                                      "face list",
                                      "-",
                                      "size list",
                                      "-"};
        QCOMPARE(lines, expected);
        // Only the buttons before the face list are collected, and separators are skipped, which
        // gives eleven buttons to set against the eleven image numbers.
        QList<QAction *> buttons;
        for (QAction *action : frame_->toolBar()->actions()) {
            if (frame_->toolBar()->widgetForAction(action) == frame_->faceList())
                break;
            if (!action->isSeparator())
                buttons << action;
        }
        // Numbers pair with buttons by position; for example the fifth button, "Ask &Dx List",
        // must match the picture ":/toolbar/1001.png".
        const QList<int> images{1000, 1002, 1003, 1004, 1001, 1007, 1008, 1009, 1013, 1014, 1015};
        QCOMPARE(buttons.size(), images.size());
        for (qsizetype i = 0; i < buttons.size(); ++i) {
            const QImage image =
                QIcon(QStringLiteral(":/toolbar/%1.png").arg(images[i])).pixmap(16).toImage();
            // The resource image must not be null, so a missing picture cannot pass by comparing
            // two empty images; the button's text names the one that failed.
            QVERIFY2(!image.isNull() && buttons[i]->icon().pixmap(16).toImage() == image,
                     qPrintable(buttons[i]->text()));
        }
        // Both lists are expected at fixed pixel widths.
        QCOMPARE(frame_->faceList()->width(), 180);
        QCOMPARE(frame_->sizeList()->width(), 50);
    }

    void viewToggles_data()
    {
        // One row checks the toolbar and the other the status bar through the same steps.
        QTest::addColumn<bool>("toolbar");
        QTest::newRow("toolbar") << true;
        QTest::newRow("status bar") << false;
    }
    void viewToggles()
    {
        QFETCH(bool, toolbar);
        // Children of a hidden window never report isVisible, so the frame has to be shown before
        // visibility can be tested.
        frame_->show();
        // The two branches have different pointer types, so one is cast to QWidget * to give the
        // conditional expression a common type.
        QWidget *bar = toolbar ? static_cast<QWidget *>(frame_->toolBar()) : frame_->statusBar();
        QAction *action = item(QStringLiteral("&View"),
                               toolbar ? QStringLiteral("&Toolbar") : QStringLiteral("&Statusbar"));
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
        item(QStringLiteral("&Help"), QStringLiteral("&About"))->trigger();
        // The About box is looked up among the frame's children after the trigger, which means it
        // is created with the frame as its parent.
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
        // A modeless box leaves the frame enabled, so the operator can keep using the frame while
        // it is open.
        QVERIFY(frame_->isEnabled());
    }

    // Only the operator's choice in a toolbar list applies a font: the program selecting an entry
    // does not.
    void listChoiceAppliesTheFont()
    {
        FontSelection &fonts = frame_->desk().fonts();
        // Filling the controls gives the size list its entries before any of them is chosen.
        fonts.fillFontControls();
        QComboBox *sizes = frame_->sizeList();
        const int height = fonts.description().height;
        const int at = sizes->findText(QStringLiteral("20"));
        // Size "20" must exist and must not already be selected, or setting it would change
        // nothing and prove nothing.
        QVERIFY(at >= 0 && sizes->currentIndex() != at);
        // Selecting an entry from the program changes the index without emitting activated, so the
        // font height must stay as it was.
        sizes->setCurrentIndex(at);
        QCOMPARE(fonts.description().height, height);
        // activated is QComboBox's signal for a user's choice; emitting it here plays that choice.
        emit sizes->activated(at);
        // The height is the point size converted to pixels and negated; for example at 96 dpi, 20
        // × 96 / 72 = 26.67, which rounds to 27 and gives -27.
        QCOMPARE(fonts.description().height, -qRound(20.0 * fonts.dpi() / 72));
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
        // Waiting until the frame is exposed lets visibility and activation behave as they would
        // on screen.
        QVERIFY(QTest::qWaitForWindowExposed(frame_.get()));
        Desk &desk = frame_->desk();
        QMdiSubWindow *child = index == 0 ? desk.terminalChild() : desk.dxListChild();
        QMdiSubWindow *other = index == 0 ? desk.dxListChild() : desk.terminalChild();
        // close() must report success, yet the same child pointer is used later, so the subwindow
        // is hidden rather than deleted.
        QVERIFY(child->close());
        QVERIFY(!child->isVisible());
        SpotRecord spot;
        setField(spot.dxCall, "XX1XX");
        setField(spot.frequency, "14025.0");
        spot.time = QDateTime::currentSecsSinceEpoch(); // young enough to be shown
        // addSpot must accept the spot; it is added while the child is hidden to show that the
        // list keeps receiving data in that time.
        QVERIFY(desk.session().spotList().addSpot(spot, SpotSource::Announced));

        QMenu *window = menuTitled(QStringLiteral("&Window"));
        QVERIFY(window);
        // The child entries are looked up only after aboutToShow is emitted, so the menu fills
        // them from the children's current state without being opened.
        emit window->aboutToShow();
        QAction *item = childItem(window, child->windowTitle());
        QAction *otherItem = childItem(window, other->windowTitle());
        QVERIFY(item && otherItem);
        QVERIFY(item->isCheckable() && item->isEnabled());
        QVERIFY(!item->isChecked());
        QVERIFY(otherItem->isChecked());

        // Choosing the hidden child's entry must show both the frame and its content, make it
        // active and leave it not minimized.
        item->trigger();
        QVERIFY(child->isVisible());
        QVERIFY(child->widget()->isVisible());          // its content too, not an empty frame
        QCOMPARE(desk.dxList()->model().rowCount(), 1); // the spot arrived while it was hidden
        QCOMPARE(desk.activeSubWindow(), child);
        QVERIFY(!child->isMinimized());
        // The signal is emitted again so the menu re-reads the children and now checks the child
        // that was restored.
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
        // The frame is grown by the viewport's shortfall; for example a 900×700 frame with a
        // 700×500 viewport becomes 1200×840, giving a 1000×640 viewport.
        frame_->resize(frame_->size() + QSize(1000, 640) - desk.viewport()->size());
        // Resizing can be applied by the window system later, so the size is polled until it
        // arrives.
        QTRY_COMPARE(desk.viewport()->size(), QSize(1000, 640));
        item(QStringLiteral("&Window"), QStringLiteral("&Cascade"))->trigger();
        // Stacking order runs from back to front, so after hidden children are removed order[0] is
        // the back child and order[1] the front one.
        QList<QMdiSubWindow *> order = desk.subWindowList(QMdiArea::StackingOrder);
        order.removeIf([](const QMdiSubWindow *child) { return !child->isVisible(); });
        QCOMPARE(order.size(), 2); // the band map stays hidden
        const QRect back = order[0]->geometry();
        const QRect front = order[1]->geometry();
        // The title bar height is the child frame's height minus its content's height; for example
        // a 480-pixel frame holding a 456-pixel widget gives 24.
        const int titleBar = front.height() - order[1]->widget()->height();
        QVERIFY(titleBar > 10);
        // Each child must be at least 700×450 and lie wholly inside the 1000×640 viewport, and the
        // reported size names the one that failed.
        for (const QRect &r : {back, front}) {
            QVERIFY2(r.width() >= 700 && r.height() >= 450,
                     qPrintable(QStringLiteral("%1x%2").arg(r.width()).arg(r.height())));
            QVERIFY(QRect(QPoint(), desk.viewport()->size()).contains(r));
        }
        // The back child starts at the viewport's corner, and the front one sits lower by nearly a
        // title bar, with up to 4 pixels allowed short, and further to the right.
        QCOMPARE(back.topLeft(), QPoint(0, 0));
        QVERIFY(front.top() - back.top() >= titleBar - 4);
        QVERIFY(front.left() > back.left());
        QCOMPARE(desk.activeSubWindow(), order[1]);
    }

    void exitClosesInOrder()
    {
        frame_->show();
        // The spy is attached before the trigger so the closed signal cannot be missed.
        QSignalSpy closed(frame_.get(), &MainFrame::closed);
        item(QStringLiteral("&File"), QStringLiteral("E&xit"))->trigger();
        QCOMPARE(closed.size(), 1);
        QVERIFY(!frame_->isVisible());
        // Exiting must have written the window placement into [WINDOW] as a value longer than two
        // bytes.
        QVERIFY(settings_->readString("WINDOW", "PLACE", "", 300).size() > 2);
    }
};

QTEST_MAIN(TestMainFrame)
#include "tst_mainframe.moc"
