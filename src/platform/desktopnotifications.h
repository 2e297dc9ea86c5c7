#pragma once
// A short message on the operator's desktop, through the desktop's notification service
// (org.freedesktop.Notifications on the session bus). The alerter tells it what to show; without a
// session bus or a service nothing is shown and nothing waits, and no box is ever raised.
#include <QByteArray>
#include <QString>

#include <utility>

// The port the alerter shows its notices through; tests record them.
class DesktopNotice
{
public:
    virtual ~DesktopNotice() = default;
    virtual void show(const QByteArray &summary, const QByteArray &body) = 0;
};

class DesktopNotifications : public DesktopNotice
{
public:
    // Without an address: the session bus.
    explicit DesktopNotifications(QString appName, QString busAddress = {})
        : appName_(std::move(appName)), busAddress_(std::move(busAddress))
    {
    }

    // An asynchronous call: the answer (or the error of a missing service) is not waited for.
    void show(const QByteArray &summary, const QByteArray &body) override;

private:
    QString appName_;
    QString busAddress_;
};
