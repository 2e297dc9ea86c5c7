// Start-up and shut-down as a new operator meets them: the splash with its built-in picture, the
// frame with both children in an empty folder, the orderly close on SIGTERM, and the restart.
#include "aboutdialog.h"
#include "application.h"
#include "desk.h"
#include "mainframe.h"
#include "ownfolder.h"
#include "splash.h"
#include "welcomedialog.h"

#include <QBuffer>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPointer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

#include <sys/stat.h>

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
        QTest::newRow("FIFO") << QByteArray("fifo") << QSize(400, 300);
    }
    void splashPicture()
    {
        QFETCH(QByteArray, content);
        QFETCH(QSize, size);
        const QString path = dir_.filePath(QStringLiteral("picture.sys"));
        QFile::remove(path);
        if (content == "fifo") {
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        } else if (!content.isEmpty()) {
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
            // The first start asks how to reach the cluster; Cancel goes on with the defaults.
            auto *welcome = frame->findChild<WelcomeDialog *>();
            QVERIFY(welcome);
            welcome->reject();
            QCOMPARE(frame->statusField()->text(), QStringLiteral("Cluster Idle"));
            QCOMPARE(frame->desk().subWindowList().size(), 3);
            QVERIFY(!frame->desk().bandMapChild()->isVisible()); // until the operator asks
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
                                "RESTORER1=380", "RESTORET1=40", "RESTOREB1=240", "SHOW2=0"})
            QVERIFY2(written.contains(key), key);

        QFile file(QStringLiteral("DORIVIDE.INI"));
        QVERIFY(file.open(QIODevice::Append));
        file.write("[FONTS]\nENABLE=0\n[PACKET]\nTCPIP=0\n");
        file.close();
        Application program;
        program.start();
        MainFrame *frame = program.frame();
        QVERIFY(!frame->findChild<WelcomeDialog *>()); // the file says how to connect
        // Help > About names the settings file this run uses.
        frame->actions().about->trigger();
        QStringList shown;
        for (const QLabel *label : frame->findChild<AboutDialog *>()->findChildren<QLabel *>())
            shown << label->text();
        QVERIFY2(shown.contains(QStringLiteral("Settings file: ") +
                                QDir::toNativeSeparators(dir_.filePath("DORIVIDE.INI"))),
                 qPrintable(shown.join(u'|')));
        QCOMPARE(frame->desk().dxListChild()->geometry(), dxList);
        QVERIFY(!frame->desk().bandMapChild()->isVisible());
        QCOMPARE(frame->desk().activeSubWindow(), frame->desk().dxListChild());
        QCOMPARE(frame->faceList()->count(), 0);
        QCOMPARE(frame->sizeList()->count(), 0);
    }

    // Started from the menu (--own-folder), the client works in a folder of its own under the
    // XDG config folder, created on the first start with the example connect script.
    void ownFolderIsMadeOnTheFirstStart()
    {
        QTemporaryDir config;
        const QString start = QDir::currentPath();
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
        const QString own = config.filePath(QStringLiteral("duzezevevo"));
        QCOMPARE(ownfolder::path(), own);

        QCOMPARE(ownfolder::enter(), QString());
        QCOMPARE(QDir::currentPath(), own);
        QFile script(QStringLiteral("login.scr"));
        QVERIFY(script.open(QIODevice::ReadWrite));
        QVERIFY(script.readAll().contains("WAITSEARCH login:"));
        QVERIFY(script.permissions() & QFile::WriteOwner);
        // The operator's own script is never replaced by the example again.
        script.resize(0);
        script.write("SEND G0ABC\n");
        script.close();
        QVERIFY(QDir::setCurrent(start));
        QCOMPARE(ownfolder::enter(), QString());
        QCOMPARE(QDir::currentPath(), own);
        QVERIFY(script.open(QIODevice::ReadOnly));
        QCOMPARE(script.readAll(), QByteArray("SEND G0ABC\n"));
        script.close();

        // A config folder that cannot hold the client's folder: said, and the start folder kept.
        QVERIFY(QDir::setCurrent(start));
        QFile blocker(config.filePath(QStringLiteral("file")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(blocker.fileName()));
        QVERIFY(ownfolder::enter().contains(QStringLiteral("Cannot create the folder")));
        QCOMPARE(QDir::currentPath(), start);
        qunsetenv("XDG_CONFIG_HOME");
    }

    // The installed program as the menu and a terminal start it: the menu's way writes its
    // settings file in its own folder, the terminal's way in the folder it starts in.
    void clientKeepsItsSettingsWhereItWasStarted_data()
    {
        QTest::addColumn<bool>("fromMenu");
        QTest::newRow("from the menu") << true;
        QTest::newRow("from a terminal") << false;
    }
    void clientKeepsItsSettingsWhereItWasStarted()
    {
        QFETCH(bool, fromMenu);
        QTemporaryDir config;
        QTemporaryDir startFolder;
        const QString own = config.filePath(QStringLiteral("duzezevevo"));
        QProcess client;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        client.setProcessEnvironment(env);
        client.setWorkingDirectory(startFolder.path());
        client.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        client.start(QStringLiteral(DZ_CLIENT),
                     fromMenu ? QStringList{QString::fromLatin1(ownfolder::Option)}
                              : QStringList{});
        QVERIFY(client.waitForStarted());
        // Running: the window is up once the folder exists and a moment has passed.
        if (fromMenu)
            QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(own + QStringLiteral("/login.scr")), 20000);
        QTest::qWait(1500);
        client.terminate(); // closes the same orderly way as Exit, writing the settings file
        QVERIFY(client.waitForFinished(20000));
        QCOMPARE(client.exitStatus(), QProcess::NormalExit);
        const QString home = fromMenu ? own : startFolder.path();
        QVERIFY(QFile::exists(home + QStringLiteral("/DORIVIDE.INI")));
        QCOMPARE(QFile::exists(startFolder.filePath(QStringLiteral("DORIVIDE.INI"))), !fromMenu);
        QCOMPARE(QDir(own).exists(), fromMenu);
    }
};

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
