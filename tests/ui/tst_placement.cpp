// Saving and restoring the layout in [WINDOW]: the PLACE record, the round trip of frame and
// children through a restart, and the cases without a stored layout.
#include "desk.h"
#include "inifile.h"
#include "mainframe.h"
#include "windowplacement.h"

#include <QGuiApplication>
#include <QMdiSubWindow>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using placement::Record;

// Each test function, and each data row, starts from an empty DORIVIDE.INI in one temporary
// folder, because init recreates the file and the IniFile before every run, so keys written by one
// test never reach the next.
class TestPlacement : public QObject
{
    Q_OBJECT

    QTemporaryDir dir_;
    // Rebuilt in init, and dereferenced by startFrame and value, so both work only inside a test
    // function.
    std::unique_ptr<IniFile> settings_;

    // The frame reads and writes the shared settings; the tests close it inside a block and then
    // read the [WINDOW] keys it left behind.
    std::unique_ptr<MainFrame> startFrame()
    {
        auto frame = std::make_unique<MainFrame>(*settings_);
        frame->setUp();
        frame->show();
        return frame;
    }
    // Reads a [WINDOW] key as text, up to 300 bytes; "(absent)" lets a test tell a key never
    // written from an empty one.
    QByteArray value(const char *key) const
    {
        return settings_->readString("WINDOW", key, "(absent)", 300);
    }

private slots:
    void init()
    {
        // The old file goes before the IniFile is built, so a layout saved by the previous test
        // cannot be read back.
        QFile::remove(dir_.filePath(QStringLiteral("DORIVIDE.INI")));
        settings_ = std::make_unique<IniFile>(dir_.filePath(QStringLiteral("DORIVIDE.INI")));
    }

    void parsePlace_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<Record>("record");
        // Only ten comma-separated integers parse; a text that parses must also format back to
        // itself byte for byte, which parsePlace checks.
        QTest::newRow("ten numbers") << QByteArray("2,3,-1,-1,-8,-8,10,20,610,420") << true
                                     << Record{2, 3, -1, -1, -8, -8, 10, 20, 610, 420};
        QTest::newRow("default") << QByteArray("0") << false << Record{};
        QTest::newRow("two characters") << QByteArray("12") << false << Record{};
        QTest::newRow("nine numbers")
            << QByteArray("0,1,-1,-1,-1,-1,10,20,610") << false << Record{};
        QTest::newRow("not a number")
            << QByteArray("0,1,-1,-1,-1,-1,10,x,610,420") << false << Record{};
    }
    void parsePlace()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, valid);
        QFETCH(Record, record);
        const auto parsed = placement::parsePlace(text);
        QCOMPARE(parsed.has_value(), valid);
        if (valid) {
            QVERIFY(*parsed == record);
            QCOMPARE(placement::formatPlace(*parsed), text);
        }
    }

    // Record keeps right and bottom as exclusive edges: QRect(10, 20, 300, 200) gives right 10 +
    // 300 = 310 and bottom 20 + 200 = 220, where QRect::right() would give 309 and 219; rectOf
    // turns them back into the same rectangle.
    void rectanglesUseExclusiveEdges()
    {
        Record record;
        placement::setRect(record, QRect(10, 20, 300, 200));
        QCOMPARE(record.right, 310);
        QCOMPARE(record.bottom, 220);
        QCOMPARE(placement::rectOf(record).value_or(QRect()), QRect(10, 20, 300, 200));
    }

    void roundTrip()
    {
        const QRect normal(40, 50, 700, 500);
        const QRect terminalRect(5, 6, 300, 200);
        const QRect dxListRect(120, 90, 330, 210);
        {
            auto frame = startFrame();
            frame->setGeometry(normal);
            frame->showMaximized();
            Desk &desk = frame->desk();
            desk.terminalChild()->setGeometry(terminalRect);
            desk.dxListChild()->setGeometry(dxListRect);
            desk.setActiveSubWindow(desk.dxListChild());
            frame->close();
        }
        // The frame was maximised, yet PLACE holds its normal rectangle, 40 + 700 = 740 and 50 +
        // 500 = 550, with 3 as the second number. The child keys end in the child's index, 1 for
        // the DX list: 120 + 330 = 450 and 90 + 210 = 300. ACTIVE 1 names that child.
        QCOMPARE(value("PLACE"), QByteArray("0,3,-1,-1,-1,-1,40,50,740,550"));
        QCOMPARE(value("ACTIVE"), QByteArray("1"));
        QCOMPARE(value("SHOW1"), QByteArray("1"));
        QCOMPARE(value("RESTOREL1"), QByteArray("120"));
        QCOMPARE(value("RESTORER1"), QByteArray("450"));
        QCOMPARE(value("RESTORET1"), QByteArray("90"));
        QCOMPARE(value("RESTOREB1"), QByteArray("300"));

        // A second frame on the same file stands for the restart; restorePlacement must bring back
        // the maximised state, the normal rectangle, the active child and both children's
        // rectangles.
        auto frame = startFrame();
        frame->desk().restorePlacement();
        QVERIFY(frame->isMaximized());
        QCOMPARE(frame->normalGeometry(), normal);
        Desk &desk = frame->desk();
        QCOMPARE(desk.activeSubWindow(), desk.dxListChild());
        QCOMPARE(desk.terminalChild()->geometry(), terminalRect);
        QCOMPARE(desk.dxListChild()->geometry(), dxListRect);
    }

    void maximisedChildKeepsItsNormalRectangle()
    {
        const QRect terminalRect(15, 25, 320, 180);
        {
            auto frame = startFrame();
            QMdiSubWindow *terminal = frame->desk().terminalChild();
            terminal->setGeometry(terminalRect);
            terminal->showMaximized();
            frame->close();
        }
        // A maximised child stores show state 3 while its RESTORE keys keep the rectangle from
        // before it was maximised: 15 + 320 = 335 and 25 + 180 = 205.
        QCOMPARE(value("SHOW0"), QByteArray("3"));
        QCOMPARE(value("RESTOREL0"), QByteArray("15"));
        QCOMPARE(value("RESTORER0"), QByteArray("335"));
        QCOMPARE(value("RESTORET0"), QByteArray("25"));
        QCOMPARE(value("RESTOREB0"), QByteArray("205"));

        auto frame = startFrame();
        frame->desk().restorePlacement();
        QMdiSubWindow *terminal = frame->desk().terminalChild();
        QVERIFY(terminal->isMaximized());
        // showNormal after the restart must land on the rectangle stored in the RESTORE keys, not
        // on the maximised one.
        terminal->showNormal();
        QCOMPARE(terminal->geometry(), terminalRect);
    }

    // Three ways of having no layout: no key at all, the default "0", and a two-character value,
    // which parsePlace rejects like "12".
    void noStoredLayout_data()
    {
        QTest::addColumn<QByteArray>("place");
        QTest::newRow("no [WINDOW] section") << QByteArray();
        QTest::newRow("PLACE 0") << QByteArray("0");
        QTest::newRow("two characters") << QByteArray("-1");
    }
    void noStoredLayout()
    {
        QFETCH(QByteArray, place);
        if (!place.isNull())
            settings_->writeString("WINDOW", "PLACE", place);
        auto frame = startFrame();
        const QRect before = frame->geometry();
        Desk &desk = frame->desk();
        // The terminal is moved first, so the checks below show that restorePlacement lays the
        // children out itself, rather than leaving them where they were.
        desk.terminalChild()->move(200, 150);
        desk.restorePlacement();
        QCOMPARE(frame->geometry(), before);
        QVERIFY(!frame->isMaximized());
        // Nothing stored: both children are in full view, the terminal above the DX list, each
        // as wide as the desk.
        const QRect terminal = desk.terminalChild()->geometry();
        const QRect dxList = desk.dxListChild()->geometry();
        QCOMPARE(terminal.topLeft(), QPoint(0, 0));
        QCOMPARE(terminal.width(), desk.viewport()->width());
        QCOMPARE(dxList.width(), desk.viewport()->width());
        QVERIFY(dxList.top() > terminal.top());
        QVERIFY(!dxList.intersects(terminal));
        QVERIFY(terminal.height() > 100 && dxList.height() > 100);
        QVERIFY(!desk.terminalChild()->isMinimized() && !desk.terminalChild()->isMaximized());
        QCOMPARE(desk.activeSubWindow(), desk.terminalChild());
    }

    // Numbers a damaged file may hold, and a layout saved on a screen that is gone: the frame and
    // the children come up where the operator can reach them, and are saved back so.
    void damagedPlacementComesBackOnScreen_data()
    {
        QTest::addColumn<QByteArray>("place");
        QTest::addColumn<QByteArray>("child"); // RESTOREL0, RESTORET0, RESTORER0, RESTOREB0
        QTest::addColumn<bool>("frameMoved");
        // Every value sits at an int limit. The frame must stay exactly where it was, and the
        // terminal only has to overlap the client area, not fit in it.
        QTest::newRow("extreme numbers")
            << QByteArray("0,1,-2147483648,-2147483648,2147483647,2147483647,-2147483648,"
                          "-2147483648,2147483647,2147483647")
            << QByteArray("-2147483648,-2147483648,2147483647,2147483647") << false;
        // The three rows marked true must end with the frame inside the primary screen's available
        // area, both on the desk and in the PLACE written back on close.
        QTest::newRow("far right and below") << QByteArray("0,1,-1,-1,-1,-1,5000,4000,5600,4450")
                                             << QByteArray("3000,3000,3300,3200") << true;
        QTest::newRow("above and left") << QByteArray("0,1,-1,-1,-1,-1,-900,-700,-300,-250")
                                        << QByteArray("-600,-500,-300,-300") << true;
        QTest::newRow("larger than any screen")
            << QByteArray("0,1,-1,-1,-1,-1,-50000,-50000,50000,50000")
            << QByteArray("-9000,-9000,9000,9000") << true;
    }
    void damagedPlacementComesBackOnScreen()
    {
        QFETCH(QByteArray, place);
        QFETCH(QByteArray, child);
        QFETCH(bool, frameMoved);
        settings_->writeString("WINDOW", "PLACE", place);
        const QList<QByteArray> edges = child.split(',');
        settings_->writeString("WINDOW", "RESTOREL0", edges[0]);
        settings_->writeString("WINDOW", "RESTORET0", edges[1]);
        settings_->writeString("WINDOW", "RESTORER0", edges[2]);
        settings_->writeString("WINDOW", "RESTOREB0", edges[3]);
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        QRect before;
        {
            auto frame = startFrame();
            before = frame->geometry();
            Desk &desk = frame->desk();
            desk.restorePlacement();
            if (frameMoved)
                QVERIFY(screen.contains(frame->geometry()));
            else
                QCOMPARE(frame->geometry(), before);
            const QRect client(QPoint(), desk.viewport()->size());
            // When the frame moved, the terminal must lie wholly inside the viewport; for the
            // extreme row, overlapping it is enough.
            QVERIFY(client.contains(desk.terminalChild()->geometry()) || !frameMoved);
            QVERIFY(client.intersects(desk.terminalChild()->geometry()));
            frame->close();
        }
        const auto saved = placement::parsePlace(value("PLACE"));
        QVERIFY(saved);
        if (frameMoved)
            QVERIFY(screen.contains(placement::rectOf(*saved).value_or(QRect())));
        else
            QCOMPARE(placement::rectOf(*saved).value_or(QRect()), before);
        // Whatever the input, the terminal's stored left and top come back as zero or more.
        QVERIFY(value("RESTOREL0").toInt() >= 0 && value("RESTORET0").toInt() >= 0);
    }

    void onScreenRule_data()
    {
        QTest::addColumn<QRect>("rect");
        QTest::addColumn<QRect>("result");
        QTest::newRow("inside") << QRect(10, 10, 300, 200) << QRect(10, 10, 300, 200);
        // At x = 700 a 300-wide rectangle still shows 100 pixels of the 800-wide screen and stays
        // put; at x = 750 only 50 show, and it is moved to x = 500 so its right edge meets the
        // screen's.
        QTest::newRow("mostly off, enough shown")
            << QRect(700, 500, 300, 200) << QRect(700, 500, 300, 200);
        QTest::newRow("only a sliver shown")
            << QRect(750, 100, 300, 200) << QRect(500, 100, 300, 200);
        // A rectangle far to the left is moved to x = 0 with its size kept; one larger than the
        // screen becomes the screen itself, 0, 0, 800, 600.
        QTest::newRow("off to the left") << QRect(-2000, 100, 300, 200) << QRect(0, 100, 300, 200);
        QTest::newRow("too large") << QRect(-100, -100, 2000, 2000) << QRect(0, 0, 800, 600);
    }
    void onScreenRule()
    {
        QFETCH(QRect, rect);
        QFETCH(QRect, result);
        QCOMPARE(placement::onScreen(rect, {QRect(0, 0, 800, 600)}), result);
    }

    void activeNotWrittenWithoutActiveChild()
    {
        // Written beforehand so the test can see that savePlacement with no active child leaves
        // the stored ACTIVE alone, while it still writes the children's keys such as SHOW0.
        settings_->writeString("WINDOW", "ACTIVE", "1");
        auto frame = startFrame();
        frame->desk().setActiveSubWindow(nullptr);
        frame->desk().savePlacement();
        QCOMPARE(value("ACTIVE"), QByteArray("1"));
        QCOMPARE(value("SHOW0"), QByteArray("1"));
    }
};

QTEST_MAIN(TestPlacement)
#include "tst_placement.moc"
