// Desktop notices over D-Bus, run on a private session bus (dbus-run-session): a stand-in for the
// desktop's notification service receives the call with the alert's words; without the service
// and without any bus nothing is shown, nothing is raised and nothing waits.
#include "desktopnotifications.h"
#include "tracecapture.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>
#include <QVariantMap>

namespace {

constexpr char Service[] = "org.freedesktop.Notifications";
constexpr int Generous = 10000; // ms; waits for the bus, never measures it

// What a desktop's notification daemon offers, recording each notice.
class FakeNotifications : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    struct Notice {
        QString app;
        QString summary;
        QString body;
        int timeout = 0;
    };
    QList<Notice> notices;

public slots:
    uint Notify(const QString &app, uint replaces, const QString &icon, const QString &summary,
                const QString &body, const QStringList &actions, const QVariantMap &hints,
                int timeout)
    {
        Q_UNUSED(replaces);
        Q_UNUSED(icon);
        Q_UNUSED(actions);
        Q_UNUSED(hints);
        notices.append({app, summary, body, timeout});
        return uint(notices.size());
    }
};

} // namespace

class TestDesktopNotifications : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY2(QDBusConnection::sessionBus().isConnected(),
                 "no session bus: run under dbus-run-session (package dbus-daemon)");
    }

    void serviceReceivesTheNotice()
    {
        // The service on a connection of its own, as a desktop's daemon is another process.
        QDBusConnection desktop =
            QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("desktop"));
        FakeNotifications fake;
        QVERIFY(desktop.registerObject(QStringLiteral("/org/freedesktop/Notifications"), &fake,
                                       QDBusConnection::ExportAllSlots));
        QVERIFY(desktop.registerService(QLatin1String(Service)));

        DesktopNotifications notices(QStringLiteral("duzezevevo"));
        notices.show("ALERT VP8PJ 14025.0", "new country South Georgia Island");
        QTRY_COMPARE_WITH_TIMEOUT(fake.notices.size(), 1, Generous);
        QCOMPARE(fake.notices[0].app, QStringLiteral("duzezevevo"));
        QCOMPARE(fake.notices[0].summary, QStringLiteral("ALERT VP8PJ 14025.0"));
        QCOMPARE(fake.notices[0].body, QStringLiteral("new country South Georgia Island"));
        QCOMPARE(fake.notices[0].timeout, -1);

        desktop.unregisterService(QLatin1String(Service));
        desktop.unregisterObject(QStringLiteral("/org/freedesktop/Notifications"));
        QDBusConnection::disconnectFromBus(QStringLiteral("desktop"));
    }

    // A bus without the service: the call's error comes back to no one; the program goes on.
    void busWithoutTheService()
    {
        QVERIFY(!QDBusConnection::sessionBus().interface()->isServiceRegistered(
            QLatin1String(Service)));
        DesktopNotifications notices(QStringLiteral("duzezevevo"));
        QElapsedTimer returned;
        returned.start();
        notices.show("ALERT VP8PJ 14025.0", "call VP8PJ");
        notices.show("ALERT VP8PJ 21025.0", "call VP8PJ");
        // Asynchronous: the show itself never waits for an answer; a second of slack for a loaded
        // machine, far below the bus's 25-second call timeout that a blocking call would wait.
        QVERIFY(returned.elapsed() < 1000);
        QTest::qWait(200); // the errors arrive and are dropped
    }

    void noBusAtAll()
    {
        TraceCapture trace;
        QTemporaryDir dir;
        DesktopNotifications notices(QStringLiteral("duzezevevo"),
                                     QStringLiteral("unix:path=") + dir.filePath("no-bus"));
        notices.show("ALERT VP8PJ 14025.0", "call VP8PJ");
        QCOMPARE(TraceCapture::starting("notification"),
                 QByteArrayList{"notification not shown: no session bus"});
    }
};

QTEST_GUILESS_MAIN(TestDesktopNotifications)
#include "tst_desktopnotifications.moc"
