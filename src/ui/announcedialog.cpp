/*
 * Builds a single line edit capped at MaxText characters, a word-wrapped note and OK, Cancel and
 * Help buttons. Help is not handled here; it is passed on as the helpRequested signal. text() and
 * textEdit() give the caller the line as typed.
 */
#include "announcedialog.h"

#include "windowtexts.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

AnnounceDialog::AnnounceDialog(QWidget *parent) : QDialog(parent), text_(new QLineEdit(this))
{
    setWindowTitle(QString::fromLatin1(windowtexts::AnnounceTitle));
    text_->setObjectName(QStringLiteral("announcement"));
    text_->setMaxLength(MaxText);
    auto *note = new QLabel(QString::fromLatin1(windowtexts::AnnounceNote), this);
    note->setWordWrap(true);
    auto *buttons = new QDialogButtonBox(
        QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(buttons, &QDialogButtonBox::helpRequested, this, &AnnounceDialog::helpRequested);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(text_);
    layout->addWidget(note);
    layout->addWidget(buttons);
    // Fixed starting width with the height the layout asks for, so the one line gets room without
    // extra height.
    resize(460, sizeHint().height());
}

QString AnnounceDialog::text() const
{
    return text_->text();
}
