/*
 * Builds the spot dialog's three length-limited fields and lays them out as a form above a note
 * and OK, Cancel and Help buttons. OK goes through accept(), which keeps the dialog open when a
 * required field is empty. Help leaves as the helpRequested signal, for the caller to answer.
 */
#include "sendspotdialog.h"

#include "fieldvalidator.h"
#include "windowtexts.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QVBoxLayout>

SendSpotDialog::SendSpotDialog(QWidget *parent)
    : QDialog(parent), dxStation_(new QLineEdit(this)), frequency_(new QLineEdit(this)),
      comments_(new QLineEdit(this))
{
    setWindowTitle(QString::fromLatin1(windowtexts::SendDxTitle));
    // Object names let each field be found by name, for example with findChild.
    dxStation_->setObjectName(QStringLiteral("dxStation"));
    frequency_->setObjectName(QStringLiteral("frequency"));
    comments_->setObjectName(QStringLiteral("comments"));
    dxStation_->setValidator(new FieldValidator(dxStation_, true));
    dxStation_->setMaxLength(MaxDxStation);
    frequency_->setValidator(
        new FieldValidator(frequency_, true, 0, QStringLiteral("0123456789. ")));
    frequency_->setMaxLength(MaxFrequency);
    comments_->setMaxLength(MaxComments);

    auto *form = new QFormLayout;
    form->addRow(QString::fromLatin1(windowtexts::DxStationLabel), dxStation_);
    form->addRow(QString::fromLatin1(windowtexts::FrequencyLabel), frequency_);
    form->addRow(QString::fromLatin1(windowtexts::CommentsLabel), comments_);
    auto *buttons = new QDialogButtonBox(
        QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(buttons, &QDialogButtonBox::helpRequested, this, &SendSpotDialog::helpRequested);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(new QLabel(QString::fromLatin1(windowtexts::SendDxNote), this));
    layout->addWidget(buttons);
}

void SendSpotDialog::offerFrequency(double kHz)
{
    // The operator's entry wins: a field that holds text, or was edited even back to empty, is
    // left alone, so only an untouched empty field receives the rig's value.
    if (!frequency_->text().isEmpty() || frequency_->isModified())
        return;
    // One decimal place, so 14025.04 kHz shows as 14025.0.
    frequency_->setText(QString::number(kHz, 'f', 1));
}

void SendSpotDialog::accept()
{
    const auto refuse = [this](const char *text, QLineEdit *field) {
        QMessageBox::warning(this, windowTitle(), QString::fromLatin1(text));
        field->setFocus();
    };
    // The frequency is checked first, so with both fields empty the warning names the frequency;
    // whitespace alone counts as empty.
    if (frequency_->text().trimmed().isEmpty()) {
        refuse(windowtexts::SpotFrequencyRefused, frequency_);
        return;
    }
    if (dxStation_->text().trimmed().isEmpty()) {
        refuse(windowtexts::SpotDxStationRefused, dxStation_);
        return;
    }
    QDialog::accept();
}
