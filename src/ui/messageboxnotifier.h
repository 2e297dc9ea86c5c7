#pragma once
// Shows the core's and the links' messages as message boxes over the desk (OK button; an icon
// when the packet-engine link asks for one), one at a time: a message that comes while a box is
// open waits until that box is closed, so a series of set-up failures reads in its order. The box
// runs no event loop of its own, so socket handlers never re-enter while it shows.
#include "ports.h"

#include <QMessageBox>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <deque>
#include <utility>

class MessageBoxNotifier : public Notifier
{
public:
    MessageBoxNotifier(QWidget *owner, const QString &caption) : owner_(owner), caption_(caption) {}
    ~MessageBoxNotifier() override;
    MessageBoxNotifier(const MessageBoxNotifier &) = delete;
    MessageBoxNotifier &operator=(const MessageBoxNotifier &) = delete;

    void message(const QByteArray &text) override;
    void alert(const QByteArray &text, Icon icon) override;

    // The box on screen, if any, and how many wait behind it.
    QMessageBox *showing() const { return showing_; }
    std::size_t waiting() const { return waiting_.size(); }

private:
    void show(const QByteArray &text, Icon icon);

    QPointer<QWidget> owner_;
    QString caption_;
    QPointer<QMessageBox> showing_;
    QMetaObject::Connection finished_;
    std::deque<std::pair<QByteArray, Icon>> waiting_;
};
