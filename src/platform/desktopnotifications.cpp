#include "desktopnotifications.h"

#include "trace.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QStringList>
#include <QVariantMap>

namespace {

constexpr char Service[] = "org.freedesktop.Notifications";
constexpr char Path[] = "/org/freedesktop/Notifications";
// Let the desktop choose how long the notice stays.
constexpr int DesktopDefault = -1;

} // namespace

void DesktopNotifications::show(const QByteArray &summary, const QByteArray &body)
{
    QDBusConnection bus =
        busAddress_.isEmpty()
            ? QDBusConnection::sessionBus()
            : QDBusConnection::connectToBus(busAddress_, QStringLiteral("notices"));
    if (!bus.isConnected()) {
        traceLine("notification not shown: no session bus");
        return;
    }
    QDBusMessage call =
        QDBusMessage::createMethodCall(QLatin1String(Service), QLatin1String(Path),
                                       QLatin1String(Service), QStringLiteral("Notify"));
    call << appName_ << quint32(0) << QString() << QString::fromLatin1(summary)
         << QString::fromLatin1(body) << QStringList() << QVariantMap() << DesktopDefault;
    // The pending call is let go: a desktop without the service answers with an error that no one
    // needs to read.
    bus.asyncCall(call);
}
