/*
 * Builds the About box from top to bottom: the icon, the program name in bold at one and a half
 * times the label's font size, the version, the settings path and a centred OK button. OK accepts
 * the dialog, and nothing else is read back from it.
 */
#include "aboutdialog.h"

#include "settingspath.h"
#include "windowtexts.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QLabel>
#include <QVBoxLayout>

AboutDialog::AboutDialog(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QString::fromLatin1(windowtexts::AboutTitle));
    // Modeless, so the caller's windows keep taking input while it is shown.
    setModal(false);
    auto *layout = new QVBoxLayout(this);
    auto *icon = new QLabel(this);
    icon->setPixmap(QPixmap(QStringLiteral(":/frame.png")));
    icon->setAlignment(Qt::AlignCenter);
    auto *name = new QLabel(QString::fromLatin1(windowtexts::ProgramName), this);
    QFont big = name->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.5);
    name->setFont(big);
    name->setAlignment(Qt::AlignCenter);
    auto *version = new QLabel(QString::fromLatin1(windowtexts::VersionText), this);
    version->setAlignment(Qt::AlignCenter);
    // Which settings file this run reads and writes: it depends on how the client was started.
    auto *settings = new QLabel(QString::fromLatin1(windowtexts::SettingsInUse) +
                                    QDir::toNativeSeparators(settingsPath()),
                                this);
    settings->setAlignment(Qt::AlignCenter);
    // Selectable, so the operator can copy the path.
    settings->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    buttons->setCenterButtons(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(icon);
    layout->addWidget(name);
    layout->addWidget(version);
    layout->addWidget(settings);
    layout->addWidget(buttons);
}
