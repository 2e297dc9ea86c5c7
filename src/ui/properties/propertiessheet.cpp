#include "propertiessheet.h"

#include "propertiespage.h"
#include "windowtexts.h"

#include <QDialogButtonBox>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

PropertiesSheet::PropertiesSheet(QWidget *parent)
    : QDialog(parent), tabs_(new QTabWidget(this)),
      buttons_(new QDialogButtonBox(
          QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Apply, this))
{
    setWindowTitle(QString::fromLatin1(windowtexts::ProgramName));
    setModal(true);
    // QUIRK: Apply is there but always greyed (no page reports a change to the sheet), so OK is
    // the only way to store; kept so the sheet looks as its operators know it.
    buttons_->button(QDialogButtonBox::Apply)->setEnabled(false);
    connect(buttons_, &QDialogButtonBox::accepted, this, &PropertiesSheet::accept);
    connect(buttons_, &QDialogButtonBox::rejected, this, &PropertiesSheet::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(tabs_);
    layout->addWidget(buttons_);
}

void PropertiesSheet::addPage(PropertiesPage *page)
{
    pages_ << page;
    tabs_->addTab(page, page->title());
}

void PropertiesSheet::accept()
{
    for (PropertiesPage *page : std::as_const(pages_)) {
        if (!page->displayed())
            continue;
        if (const auto refused = page->refusal()) {
            // The sheet stays open on the page, the field to mend in focus; nothing is stored.
            tabs_->setCurrentWidget(page);
            QMessageBox::warning(this, windowTitle(), refused->text);
            if (refused->field)
                refused->field->setFocus();
            return;
        }
    }
    for (PropertiesPage *page : std::as_const(pages_)) {
        if (page->displayed())
            page->store();
    }
    QDialog::accept();
}
