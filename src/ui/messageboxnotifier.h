#pragma once
// Shows the core's and the links' messages as message boxes (OK button; no icon unless the
// packet-engine link asks for one) over the desk.
// The box does not run an event loop of its own, so socket handlers never re-enter while it shows.
#include "ports.h"

#include <QPointer>
#include <QString>
#include <QWidget>

class MessageBoxNotifier : public Notifier
{
public:
    MessageBoxNotifier(QWidget *owner, const QString &caption) : owner_(owner), caption_(caption) {}
    void message(const QByteArray &text) override;
    void alert(const QByteArray &text, Icon icon) override;

private:
    QPointer<QWidget> owner_;
    QString caption_;
};
