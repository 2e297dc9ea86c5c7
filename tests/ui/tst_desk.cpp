// The desk hosts the DX list in its "DX-LIST" child for the whole run.
#include "clustdsktp.h"
#include "inifile.h"
#include "tdxlist.h"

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
        CLUSTDSKTP desk(settings);
        desk.setUp();
        const QList<QMdiSubWindow *> children = desk.subWindowList();
        QCOMPARE(children.size(), 1);
        QCOMPARE(children.first()->windowTitle(), QStringLiteral("DX-LIST"));
        QCOMPARE(children.first()->widget(), desk.dxList());
        QPointer<TDXLIST> list = desk.dxList();
        children.first()->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(list);
    }
};

QTEST_MAIN(TestDesk)
#include "tst_desk.moc"
