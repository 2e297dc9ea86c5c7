/*
 * Builds the speech group, the keep-alive group with the spelling box, and two colour buttons. The
 * check boxes, the minutes and the path are filled on first show, while the two colours are read
 * once when the page is constructed and held in header_ and mine_. Each button runs its own
 * CustomColours chooser and, on OK, updates the held colour and its swatch. store writes every key
 * each time, the colours included, whether or not they changed.
 */
#include "optionspage.h"

#include "counterfield.h"
#include "customcolours.h"
#include "numtext.h"
#include "settings.h"
#include "termtext.h"
#include "windowtexts.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QByteArray onOff(const QCheckBox *box)
{
    // Written as the text "1" or "0"; setUpPage checks a box only for 1.
    return box->isChecked() ? "1" : "0";
}

} // namespace

OptionsPage::OptionsPage(Settings &settings, ColourTables &tables, QWidget *parent)
    : PropertiesPage(settings, parent),
      spell_(new QCheckBox(latin1(windowtexts::SpellDxSpots), this)),
      announce_(new QCheckBox(latin1(windowtexts::AnnounceDx), this)), via_(new QLineEdit(this)),
      keepAlive_(new CounterField(CounterMaximum, MinutesMaximum, this)),
      header_(atoiPrefix(settings.read(keys::HeaderColor))),
      mine_(atoiPrefix(settings.read(keys::MyCallColor)))
{
    spell_->setObjectName(QStringLiteral("spellDxSpots"));
    announce_->setObjectName(QStringLiteral("announceDx"));
    via_->setObjectName(QStringLiteral("announceVia"));
    limitTo(via_, keys::AnnounceVia, true);
    keepAlive_->setObjectName(QStringLiteral("keepAliveMinutes"));

    QGroupBox *speech = noteGroup(windowtexts::SpeechAnnounceGroup, windowtexts::AnnounceDxNote);
    QGridLayout *speechGrid = gridOf(speech);
    speechGrid->addWidget(announce_, 1, 0, 1, 2);
    speechGrid->addWidget(labelFor(windowtexts::AnnounceViaLabel, via_), 2, 0, 1, 2);
    speechGrid->addWidget(via_, 3, 0, 1, 2);

    QGroupBox *keepAlive = noteGroup(windowtexts::KeepAliveGroup, windowtexts::KeepAliveNote);
    auto *minutesRow = new QHBoxLayout;
    minutesRow->addWidget(keepAlive_);
    minutesRow->addWidget(new QLabel(latin1(windowtexts::KeepAliveUnit), keepAlive));
    minutesRow->addStretch();
    gridOf(keepAlive)->addLayout(minutesRow, 1, 0, 1, 2);
    gridOf(keepAlive)->addWidget(spell_, 2, 0, 1, 2);

    auto *colours = new QGroupBox(latin1(windowtexts::ColorsGroup), this);
    auto *colourRow = new QHBoxLayout(colours);
    colourRow->addWidget(
        colourButton(windowtexts::HeaderColourButton, "headerColour", header_, tables.header));
    colourRow->addWidget(
        colourButton(windowtexts::MineColourButton, "mineColour", mine_, tables.mine));
    colourRow->addStretch();

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(speech);
    layout->addWidget(keepAlive);
    layout->addWidget(colours);
    layout->addStretch();
}

// A button that shows its colour and lets the operator choose another; the page keeps the choice
// until the sheet's OK.
QPushButton *OptionsPage::colourButton(const char *text, const char *name, int &colour,
                                       CustomColours &table)
{
    auto *button = new QPushButton(latin1(text), this);
    button->setObjectName(latin1(name));
    showColour(button, colour);
    // colour is header_ or mine_ of this page, and table is one of the caller's ColourTables,
    // captured by reference, so the tables must outlive the button.
    connect(button, &QPushButton::clicked, this, [this, button, &colour, &table] {
        // The chooser gets the 0x00BBGGRR value as a QColor and converts it back on OK; a
        // cancelled chooser leaves both the colour and the swatch as they were.
        if (const auto chosen = table.choose(termtext::colorFromColorRef(colour), this)) {
            colour = termtext::colorRefFromColor(*chosen);
            showColour(button, colour);
        }
    });
    return button;
}

void OptionsPage::showColour(QPushButton *button, int colour)
{
    // The swatch is made at the button's icon size, so it fills the icon area exactly.
    QPixmap swatch(button->iconSize());
    swatch.fill(termtext::colorFromColorRef(colour));
    button->setIcon(QIcon(swatch));
}

QString OptionsPage::title() const
{
    return latin1(windowtexts::OptionsPageTitle);
}

void OptionsPage::setUpPage()
{
    // QUIRK: only the value 1 checks a box: a REDIRECT of 2 re-announces, yet shows unchecked
    // (and OK then stores 0); kept on purpose, as the page has always read the file.
    spell_->setChecked(settings_.read(keys::Speech) == 1);
    announce_->setChecked(settings_.read(keys::Redirect) == 1);
    // The leading digits of NODESTIMEOUT are taken as minutes; typing may reach MinutesMaximum,
    // while the arrows stop at 100.
    keepAlive_->setValue(atoiPrefix(settings_.read(keys::NodesTimeout)));
    showValue(via_, keys::AnnounceVia);
}

void OptionsPage::store()
{
    settings_.write(keys::Speech, onOff(spell_));
    settings_.write(keys::Redirect, onOff(announce_));
    // Stored as minutes without conversion, unlike the Beacon page's seconds.
    settings_.write(keys::NodesTimeout, QByteArray::number(keepAlive_->value()));
    settings_.write(keys::MyCallColor, QByteArray::number(mine_));
    settings_.write(keys::HeaderColor, QByteArray::number(header_));
    storeText(keys::AnnounceVia, via_->text());
}
