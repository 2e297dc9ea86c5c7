// The desk hosts the DX list in its "DX-LIST" child for the whole run.
#include "desk.h"
#include "dxlistwindow.h"
#include "inifile.h"

#include <QMdiSubWindow>
#include <QPointer>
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
};

QTEST_MAIN(TestDesk)
#include "tst_desk.moc"
