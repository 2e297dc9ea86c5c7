// The desk hosts the DX list in its "DX-LIST" child for the whole run; started with no settings
// file and no packet engine, it shows the six set-up boxes one after the other; its command
// actions reach the node, each with its own line.
#include "announcedialog.h"
#include "desk.h"
#include "dxlistwindow.h"
#include "fakes.h"
#include "inifile.h"
#include "loopbacknode.h"
#include "modal.h"
#include "packetenginelink.h"
#include "runtimedir.h"
#include "sendspotdialog.h"
#include "session.h"
#include "settle.h"
#include "spin.h"
#include "terminalwindow.h"
#include "textpane.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

// Each slot builds its own Desk over a settings path in a fresh QTemporaryDir, so no slot sees
// settings written by another. Every slot except the first ends with desk.shutDown() once the desk
// has been shown or set up.
class TestDesk : public QObject
{
    Q_OBJECT

private slots:
    // QPointer turns null only when the DxListWindow itself is destroyed. So the final QVERIFY
    // proves the list object outlives the close of the sub-window that framed it.
    void dxListChildOutlivesClosing()
    {
        QTemporaryDir dir;
        // The path names a file that is never created, so the desk starts with no stored settings.
        IniFile settings(dir.filePath(QStringLiteral("DORIVIDE.INI")));
        Desk desk(settings);
        desk.setUp();
        const QList<QMdiSubWindow *> children = desk.subWindowList();
        // setUp makes three children, and the DX list is the second of them, at index 1.
        QCOMPARE(children.size(), 3);
        QMdiSubWindow *child = children[1];
        QCOMPARE(child->windowTitle(), QStringLiteral("DX-LIST"));
        QCOMPARE(child->widget(), desk.dxList());
        QPointer<DxListWindow> list = desk.dxList();
        child->close();
        // This runs any deleteLater queued by close(). If closing the frame deleted its widget,
        // that would happen here, before the check below.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(list);
    }

    // Tiled or maximised, the children follow the desk as the frame is resized; once the
    // operator moved one by hand, the tiling is over.
    void childrenFollowTheFrame()
    {
        QTemporaryDir dir;
        IniFile settings(dir.filePath(QStringLiteral("DORIVIDE.INI")));
        Desk desk(settings);
        desk.setUp();
        desk.resize(800, 600);
        desk.show();
        QVERIFY(QTest::qWaitForWindowExposed(&desk));
        QMdiSubWindow *terminal = desk.terminalChild();
        QMdiSubWindow *list = desk.dxListChild();
        // Horizontal tiling splits the viewport width in two, and the list takes any odd pixel.
        // For example, a width of 801 gives the terminal 400 pixels at x 0 and the list 401 pixels
        // at x 400.
        const auto tiledSideBySide = [&] {
            const QRect space = desk.viewport()->rect();
            return terminal->geometry() == QRect(0, 0, space.width() / 2, space.height()) &&
                   list->geometry() == QRect(space.width() / 2, 0,
                                             space.width() - space.width() / 2, space.height());
        };
        // The tile call must place both children at once, hence the plain QVERIFY. After a resize
        // the re-tiling may land later, so QTRY_VERIFY polls until it holds.
        desk.tile(Qt::Horizontal);
        QVERIFY(tiledSideBySide());
        desk.resize(1000, 500);
        QTRY_VERIFY(tiledSideBySide());
        desk.resize(500, 700);
        QTRY_VERIFY(tiledSideBySide());

        // After a move by hand, qWait(50) gives any pending re-layout time to run before the
        // unchanged geometry is checked.
        list->move(list->pos() + QPoint(10, 10));
        const QRect placed = list->geometry();
        desk.resize(900, 650);
        QTest::qWait(50);
        QCOMPARE(list->geometry(), placed);

        // A maximised child must take the whole viewport again after the frame is resized.
        list->showMaximized();
        desk.resize(640, 480);
        QTRY_COMPARE(list->geometry(), desk.viewport()->rect());
        desk.shutDown();
    }

    void noSettingsFileAndNoEngine()
    {
        PrivateRuntimeDir runtime;
        QTemporaryDir dir;
        IniFile settings(dir.filePath(QStringLiteral("DORIVIDE.INI")));
        Desk desk(settings);
        QSignalSpy status(&desk, &Desk::statusTextChanged);
        desk.show();
        desk.setUp();
        // The set-up is polled until the engine link reports it has finished. Only the last status
        // text emitted is checked.
        QVERIFY(spinUntil([&] { return desk.session().engineLink()->setUpFinished(); }));
        QCOMPARE(status.last().first().toString(), QStringLiteral("Cluster OFF:No RadioPorts"));
        const QStringList expected{
            "Can't start Monitor Conversation.\nTry Running First Packet Engine (rivaz).\n"
            "Program Enters Idle Mode !",
            "Can't Register Application.\nTry Running First Packet Engine (rivaz).",
            "Can't start AX25 Conversation.\nTry Running First Packet Engine (rivaz).",
            "Can't start AX25 Advise Loop.\nTry Running First Packet Engine (rivaz).",
            "Can't Register MyCall.\nTry Running First Packet Engine (rivaz).",
            "Can't start AX25STATUS Advise Loop.\nTry Running First Packet Engine (rivaz)."};
        // Exactly one box exists at each step. Clicking its OK must destroy it (the QPointer turns
        // null) before the next one appears, so both the count and the order of the six texts are
        // checked.
        for (const QString &text : expected) {
            const QList<QMessageBox *> boxes = desk.findChildren<QMessageBox *>();
            QCOMPARE(boxes.size(), 1);
            QPointer<QMessageBox> box = boxes.first();
            QCOMPARE(box->text(), text);
            QCOMPARE(box->icon(), QMessageBox::Critical);
            QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
            QTRY_VERIFY(!box);
        }
        QVERIFY(desk.findChildren<QMessageBox *>().isEmpty());
        // Once the last box has gone, the controller must report the link as not usable.
        QVERIFY(!desk.session().controller().linkUsable());
        desk.shutDown();
    }

    // Each cluster command sends its own line; with no connection the operator is told instead,
    // and nothing is sent.
    void commandsReachTheNode()
    {
        LoopbackNode node;
        QTemporaryDir dir;
        IniFile settings(dir.filePath(QStringLiteral("DORIVIDE.INI")));
        // TCP/IP with the loopback address and the LoopbackNode's listening port points the
        // session at the in-process node.
        settings.write(keys::TcpIp, "1");
        settings.write(keys::TcpAdr, "127.0.0.1");
        settings.write(keys::TcpPort, QByteArray::number(node.server.serverPort()));
        FakeClock clock;
        // With a FakeClock, time moves only when the test adds to clock.t and calls tick.
        Desk desk(settings, &clock);
        desk.show();
        desk.setUp();
        settle(desk);
        const Desk::Actions &actions = desk.actions();

        // Before any connection exists, the action shows a single box instead of sending anything.
        actions.askDxList->trigger();
        const QList<QMessageBox *> boxes = desk.findChildren<QMessageBox *>();
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes.first()->text(), QStringLiteral("Cluster Not Connected"));
        closeMessageBoxes(desk);

        ConnectionController &controller = desk.session().controller();
        // The fake clock jumps ahead, then gains 3 seconds per tick until the controller reports a
        // connection.
        clock.t += 31;
        QVERIFY(spinUntil([&] {
            clock.t += 3;
            desk.session().tick();
            return controller.isConnected();
        }));
        // peer() is set only once the node has accepted the socket. Sending starts after that.
        QVERIFY(spinUntil([&] { return node.peer(); }));
        // Each check clears the node's buffer, then waits until it equals the whole line, so a
        // missing or extra byte fails.
        const auto sent = [&](const QByteArray &line) {
            node.received.clear();
            return spinUntil([&] { return node.received == line; });
        };
        actions.askDxList->trigger();
        QVERIFY(sent("SH/DX\n"));
        actions.askWwv->trigger();
        QVERIFY(sent("SH/WWV\n"));
        // The handler is registered before the action is triggered, because the trigger is what
        // shows the dialog.
        whenShown<AnnounceDialog>([](AnnounceDialog &dialog) {
            dialog.textEdit().setText(QStringLiteral("QRV on 6m"));
            dialog.accept();
        });
        actions.sendAnnounce->trigger();
        QVERIFY(sent("Announce QRV on 6m\n"));
        whenShown<SendSpotDialog>([](SendSpotDialog &dialog) {
            dialog.frequency().setText(QStringLiteral("50313.0"));
            dialog.dxStation().setText(QStringLiteral("XX1XX"));
            dialog.comments().setText(QStringLiteral("FT8"));
            dialog.accept();
        });
        actions.sendDxSpot->trigger();
        QVERIFY(sent("DX 50313.0 XX1XX FT8\n"));
        QVERIFY(desk.findChildren<QMessageBox *>().isEmpty());
        // Each line shows in the terminal as a typed one does.
        TextPane &pane = desk.terminal()->text();
        // The pane is flushed first so that buffered output is in the text being searched.
        pane.flush();
        for (const char *line :
             {":>SH/DX", ":>SH/WWV", ":>Announce QRV on 6m", ":>DX 50313.0 XX1XX FT8"})
            QVERIFY2(pane.toPlainText().contains(QString::fromLatin1(line)), line);

        // A spot without frequency is refused on the dialog: nothing reaches the node.
        node.received.clear();
        // The inner handler catches the refusal box, which appears while the spot dialog is still
        // open. After accept(), the dialog must stay visible.
        QString refusal;
        whenShown<SendSpotDialog>([&](SendSpotDialog &dialog) {
            dialog.dxStation().setText(QStringLiteral("XX1XX"));
            whenShown<QMessageBox>([&](QMessageBox &box) {
                refusal = box.text();
                box.accept();
            });
            dialog.accept();
            QVERIFY(dialog.isVisible());
        });
        actions.sendDxSpot->trigger();
        QCOMPARE(refusal, QStringLiteral("Frequency is empty.\nEnter the frequency in kHz, for "
                                         "example 14025.0."));
        // A short wait gives any stray line time to arrive before the buffer is checked to be
        // empty.
        QTest::qWait(100);
        QCOMPARE(node.received, QByteArray());

        // Disconnect Cluster Now takes the connection down at the next tick; Connect Cluster Now
        // brings the next attempt near.
        actions.disconnectNow->trigger();
        // The disconnect takes effect at a tick, so the loop keeps ticking until the node's side
        // of the socket is unconnected.
        QVERIFY(spinUntil([&] {
            clock.t += 3;
            desk.session().tick();
            return node.peer()->state() == QAbstractSocket::UnconnectedState;
        }));
        QVERIFY(desk.session().connectionIdle());
        // The due time is recorded first. Connect Cluster Now must then make it earlier.
        const qint64 due = controller.connDue();
        actions.connectNow->trigger();
        QVERIFY(controller.connDue() < due);
        desk.shutDown();
    }

    // Beacon TX tells in the terminal what became of the beacon: no file, an empty file, no
    // cluster to carry it (over TCP/IP it goes to the node), or sent.
    void beaconTxTellsItsResult()
    {
        LoopbackNode node;
        QTemporaryDir dir;
        // The beacon path is not created yet, so the first press reports the file as not found.
        const QString beacon = dir.filePath(QStringLiteral("beacon.txt"));
        IniFile settings(dir.filePath(QStringLiteral("DORIVIDE.INI")));
        settings.write(keys::TcpIp, "1");
        settings.write(keys::TcpAdr, "127.0.0.1");
        settings.write(keys::TcpPort, QByteArray::number(node.server.serverPort()));
        settings.write(keys::BTextFile, QFile::encodeName(beacon));
        FakeClock clock;
        Desk desk(settings, &clock);
        desk.setUp();
        settle(desk);
        TextPane &pane = desk.terminal()->text();
        // The helper returns the last non-blank line of the terminal; trimmed() drops the trailing
        // newline first.
        const auto told = [&] {
            pane.flush();
            return pane.toPlainText().trimmed().split(u'\n').last();
        };
        // The not-found, empty and sent messages show the path with native separators. The folder
        // refusal quotes the path as it was given.
        const QString file = QDir::toNativeSeparators(beacon);
        desk.actions().beaconTx->trigger();
        QCOMPARE(told(), QStringLiteral("*** Beacon file %1 not found").arg(file));

        // A file that is there but is no beacon text is told at every press, not once only.
        QVERIFY(QDir().mkdir(beacon));
        const QString refused =
            QStringLiteral("*** Beacon file \"%1\" is not sent: a folder, not a regular file")
                .arg(beacon);
        for (int press = 1; press <= 2; ++press) {
            desk.actions().beaconTx->trigger();
            QCOMPARE(told(), refused);
            QCOMPARE(pane.toPlainText().count(refused), press);
        }
        QVERIFY(QDir().rmdir(beacon));

        // Opening with WriteOnly creates the file with no content.
        QFile f(beacon);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        desk.actions().beaconTx->trigger();
        QCOMPARE(told(),
                 QStringLiteral("*** Beacon file %1 holds no text: nothing sent").arg(file));

        // Reopening with WriteOnly truncates the file and writes one line ending in CR LF.
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("QRV on 50.313 MHz\r\n");
        f.close();
        // The file now has text, but no connection exists yet, so nothing goes out.
        desk.actions().beaconTx->trigger();
        QCOMPARE(told(), QStringLiteral("*** Beacon not sent: the cluster is not connected (over "
                                        "TCP/IP it goes to the node)"));

        clock.t += 31;
        QVERIFY(spinUntil([&] {
            clock.t += 3;
            desk.session().tick();
            return desk.session().controller().isConnected();
        }));
        QVERIFY(spinUntil([&] { return node.peer(); }));
        desk.actions().beaconTx->trigger();
        QCOMPARE(told(), QStringLiteral("*** Beacon sent from %1").arg(file));
        // The node receives the text followed by a lone CR, with the LF of the file's line gone.
        QVERIFY(spinUntil([&] { return node.received == "QRV on 50.313 MHz\r"; }));
        desk.shutDown();
    }
};

QTEST_MAIN(TestDesk)
#include "tst_desk.moc"
