/*
 * Builds a modeless dialog holding a selectable heading, a bold, wrapped verdict label and a Close
 * button that only hides the dialog, so the same window is reused. showAnswer fills both labels
 * from a NeedReport, colours the verdict from the DX list's need colour, then shows, raises and
 * activates the dialog.
 */
#include "needwindow.h"

#include "dxlistmodel.h"
#include "windowtexts.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

NeedWindow::NeedWindow(QWidget *parent)
    : QDialog(parent), heading_(new QLabel(this)), verdict_(new QLabel(this))
{
    setWindowTitle(QString::fromLatin1(windowtexts::NeedTitle));
    setModal(false);
    auto *layout = new QVBoxLayout(this);
    QFont bold = verdict_->font();
    bold.setBold(true);
    verdict_->setFont(bold);
    verdict_->setWordWrap(true);
    verdict_->setMargin(8);
    verdict_->setAutoFillBackground(true);
    heading_->setWordWrap(true);
    heading_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::hide);
    layout->addWidget(heading_);
    layout->addWidget(verdict_);
    layout->addWidget(buttons);
    setMinimumWidth(380);
}

void NeedWindow::showAnswer(const HomeStation::NeedReport &report)
{
    heading_->setText(QString::fromLatin1(report.heading));
    verdict_->setText(QString::fromLatin1(report.verdict));
    QPalette palette = this->palette();
    const QColor marked = DxListModel::needColour(report.need);
    // An invalid colour leaves the dialog's own palette, so an unmarked need shows on the default
    // background; black text keeps a marked one readable.
    if (marked.isValid()) {
        palette.setColor(QPalette::Window, marked);
        palette.setColor(QPalette::WindowText, Qt::black);
    }
    verdict_->setPalette(palette);
    show();
    raise();
    activateWindow();
}

QString NeedWindow::heading() const
{
    return heading_->text();
}

QString NeedWindow::verdict() const
{
    return verdict_->text();
}
