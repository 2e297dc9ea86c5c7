#include "messageboxnotifier.h"

#include <QMessageBox>

void MessageBoxNotifier::message(const QByteArray &text)
{
    auto *box = new QMessageBox(QMessageBox::NoIcon, caption_, QString::fromUtf8(text),
                                QMessageBox::Ok, owner_);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}
