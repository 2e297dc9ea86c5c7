/*
 * Shows the notifier's messages as non-blocking message boxes, one at a time. alert opens a box at
 * once unless one is already showing, in which case the message joins the queue. Each box's
 * finished handler clears showing_, then takes the oldest waiting message and opens the next box,
 * so messages appear in the order they came.
 */
#include "messageboxnotifier.h"

#include <QMessageBox>

MessageBoxNotifier::~MessageBoxNotifier()
{
    // The box may outlive this notifier; it must not call back into it.
    QObject::disconnect(finished_);
}

void MessageBoxNotifier::message(const QByteArray &text)
{
    alert(text, Icon::None);
}

void MessageBoxNotifier::alert(const QByteArray &text, Icon icon)
{
    // showing_ is a QPointer, so it also reads null once a box deleted on close is gone.
    if (showing_) {
        waiting_.emplace_back(text, icon);
        return;
    }
    show(text, icon);
}

void MessageBoxNotifier::show(const QByteArray &text, Icon icon)
{
    const QMessageBox::Icon shown = icon == Icon::Stop          ? QMessageBox::Critical
                                    : icon == Icon::Information ? QMessageBox::Information
                                                                : QMessageBox::NoIcon;
    auto *box = new QMessageBox(shown, caption_, QString::fromUtf8(text), QMessageBox::Ok, owner_);
    box->setAttribute(Qt::WA_DeleteOnClose);
    showing_ = box;
    // The connection is kept so the destructor can cut it; the lambda captures this, while the box
    // belongs to owner_ and not to the notifier.
    finished_ = QObject::connect(box, &QDialog::finished, box, [this] {
        showing_ = nullptr;
        if (waiting_.empty())
            return;
        // Popped before show(), so the next box starts with the queue already one shorter.
        const auto [text, icon] = std::move(waiting_.front());
        waiting_.pop_front();
        show(text, icon);
    });
    box->open();
}
