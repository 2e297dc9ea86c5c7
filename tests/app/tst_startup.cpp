// Start-up and shut-down as a new operator meets them: the splash with its built-in picture, the
// frame with both children in an empty folder, the orderly close on SIGTERM, and the restart.
#include "application.h"
#include "desk.h"
#include "mainframe.h"
#include "splash.h"
#include "toolbarcombobox.h"

#include <QBuffer>
#include <QDir>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

class TestStartup : public QObject
{
    Q_OBJECT

    QTemporaryDir dir_;

    QByteArray settingsText() const
    {
        QFile file(dir_.filePath(QStringLiteral("DORIVIDE.INI")));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private slots:
    void initTestCase() { QVERIFY(QDir::setCurrent(dir_.path())); }

    void splashPicture_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QSize>("size");
        QImage own(120, 80, QImage::Format_RGB32);
        own.fill(Qt::darkGreen);
        QByteArray bmp;
        {
            QBuffer buffer(&bmp);
            buffer.open(QIODevice::WriteOnly);
            own.save(&buffer, "BMP");
        }
        QTest::newRow("bitmap file") << bmp << QSize(120, 80);
        QTest::newRow("missing file") << QByteArray() << QSize(400, 300);
        QTest::newRow("not a bitmap") << QByteArray("BM this is no picture") << QSize(400, 300);
    }
    void splashPicture()
    {
        QFETCH(QByteArray, content);
        QFETCH(QSize, size);
        const QString path = dir_.filePath(QStringLiteral("picture.sys"));
        QFile::remove(path);
        if (!content.isEmpty()) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
        QCOMPARE(Splash::pictureFrom(path).size(), size);
    }

    void splashClosesOnClick()
    {
        QPointer<Splash> splash =
            new Splash(QStringLiteral("absent.sys"), QStringLiteral("absent.wav"));
        splash->show();
        QVERIFY(splash->windowFlags() & Qt::WindowStaysOnTopHint);
        QCOMPARE(splash->size(), QSize(400, 300));
        QVERIFY(!splash->hasSound());
        QTest::mouseClick(splash, Qt::LeftButton);
        QVERIFY(!splash || !splash->isVisible());
        delete splash;
    }

    void firstStartCloseAndRestart()
    {
        QVERIFY(!QFile::exists(QStringLiteral("DORIVIDE.INI")));
        QRect dxList;
        {
            Application program;
            program.start();
            MainFrame *frame = program.frame();
            QVERIFY(frame->isVisible());
            QCOMPARE(frame->statusField()->text(), QStringLiteral("Cluster Idle"));
            QCOMPARE(frame->desk().subWindowList().size(), 2);
            QVERIFY(frame->faceList()->count() > 0);
            dxList = QRect(30, 40, 350, 200);
            frame->desk().dxListChild()->setGeometry(dxList);
            frame->desk().setActiveSubWindow(frame->desk().dxListChild());

            // The session ends: the program closes the same way as Exit.
            std::raise(SIGTERM);
            QTRY_VERIFY(!frame->isVisible());
        }
        const QByteArray written = settingsText();
        for (const char *key : {"PLACE=", "ACTIVE=1", "SHOW0=", "RESTOREL0=", "RESTORER0=",
                                "RESTORET0=", "RESTOREB0=", "SHOW1=", "RESTOREL1=30",
                                "RESTORER1=380", "RESTORET1=40", "RESTOREB1=240"})
            QVERIFY2(written.contains(key), key);

        QFile file(QStringLiteral("DORIVIDE.INI"));
        QVERIFY(file.open(QIODevice::Append));
        file.write("[FONTS]\nENABLE=0\n");
        file.close();
        Application program;
        program.start();
        MainFrame *frame = program.frame();
        QCOMPARE(frame->desk().dxListChild()->geometry(), dxList);
        QCOMPARE(frame->desk().activeSubWindow(), frame->desk().dxListChild());
        QCOMPARE(frame->faceList()->count(), 0);
        QCOMPARE(frame->sizeList()->count(), 0);
    }
};

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
