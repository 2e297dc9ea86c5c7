// The desk hosts the DX list in its "DX-LIST" child for the whole run; started with no settings
// file and no packet engine, it shows the six set-up boxes one after the other.
#include "desk.h"
#include "dxlistwindow.h"
#include "inifile.h"
#include "packetenginelink.h"
#include "runtimedir.h"
#include "session.h"
#include "spin.h"
#include "texts.h"

#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

class TestDesk : public QObject
{
    Q_OBJECT

private slots:
    void dxListChildOutlivesClosing()
    {
        QTemporaryDir dir;
        IniFile settings(dir.filePath(QStringLiteral("DORIVIDE.INI")));
        Desk desk(settings);
        desk.setUp();
        const QList<QMdiSubWindow *> children = desk.subWindowList();
        QCOMPARE(children.size(), 2);
        QMdiSubWindow *child = children.last();
        QCOMPARE(child->windowTitle(), QStringLiteral("DX-LIST"));
        QCOMPARE(child->widget(), desk.dxList());
        QPointer<DxListWindow> list = desk.dxList();
        child->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(list);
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
        QVERIFY(spinUntil([&] { return desk.session().engineLink()->setUpFinished(); }));
        QCOMPARE(status.last().first().toString(), QString::fromLatin1(texts::NoRadioPorts));
        const QList<const char *> expected{
            texts::CantStartMonitor,    texts::CantRegisterApplication, texts::CantStartAx25,
            texts::CantStartAx25Advise, texts::CantRegisterMyCall,      texts::CantStartAx25Status};
        for (const char *text : expected) {
            const QList<QMessageBox *> boxes = desk.findChildren<QMessageBox *>();
            QCOMPARE(boxes.size(), 1);
            QPointer<QMessageBox> box = boxes.first();
            QCOMPARE(box->text(), QString::fromLatin1(text));
            QCOMPARE(box->icon(), QMessageBox::Critical);
            QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
            QTRY_VERIFY(!box);
        }
        QVERIFY(desk.findChildren<QMessageBox *>().isEmpty());
        QVERIFY(!desk.session().controller().linkUsable());
        desk.shutDown();
    }
};

QTEST_MAIN(TestDesk)
#include "tst_desk.moc"
