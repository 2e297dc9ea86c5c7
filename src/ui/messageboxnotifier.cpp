#include "messageboxnotifier.h"

#include <QMessageBox>

void MessageBoxNotifier::message(const QByteArray &text)
{
    alert(text, Icon::None);
}

void MessageBoxNotifier::alert(const QByteArray &text, Icon icon)
{
    const QMessageBox::Icon shown = icon == Icon::Stop          ? QMessageBox::Critical
                                    : icon == Icon::Information ? QMessageBox::Information
                                                                : QMessageBox::NoIcon;
    auto *box = new QMessageBox(shown, caption_, QString::fromUtf8(text), QMessageBox::Ok, owner_);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}
