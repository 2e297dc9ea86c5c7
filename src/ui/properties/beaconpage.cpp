/*
 * Lays out the beacon text file row with its Browse button and a minute counter. On first show it
 * reads the BEACONEVERY seconds as whole minutes; store writes minutes times 60 back, along with
 * the file name cut to its buffer.
 */
#include "beaconpage.h"

#include "counterfield.h"
#include "numtext.h"
#include "settings.h"
#include "windowtexts.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {
constexpr int SecondsPerMinute = 60;
}

BeaconPage::BeaconPage(Settings &settings, QWidget *parent)
    : PropertiesPage(settings, parent), file_(new QLineEdit(this)),
      minutes_(new CounterField(CounterMaximum, MinutesMaximum, this))
{
    file_->setObjectName(QStringLiteral("beaconFile"));
    limitTo(file_, keys::BTextFile);
    minutes_->setObjectName(QStringLiteral("beaconMinutes"));

    QGroupBox *fileGroup = noteGroup(windowtexts::BeaconFileGroup, windowtexts::BeaconFileNote);
    addFileRow(fileGroup, file_, windowtexts::BeaconChooserTitle,
               QStringLiteral("browseBeaconFile"));
    QGroupBox *everyGroup = noteGroup(windowtexts::BeaconEveryGroup, windowtexts::BeaconEveryNote);
    gridOf(everyGroup)->addWidget(minutes_, 1, 0, Qt::AlignLeft);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(fileGroup);
    layout->addWidget(everyGroup);
    layout->addStretch();
}

QString BeaconPage::title() const
{
    return latin1(windowtexts::BeaconPageTitle);
}

void BeaconPage::setUpPage()
{
    // QUIRK: shown in whole minutes: the seconds' remainder is dropped, and OK stores the interval
    // again without it; kept on purpose, as the page has always read the file.
    minutes_->setValue(atoiPrefix(settings_.read(keys::BeaconEvery)) / SecondsPerMinute);
    showValue(file_, keys::BTextFile);
}

void BeaconPage::store()
{
    // Multiplied in 64 bits; at MinutesMaximum, 35791394 minutes give 2147483640 seconds, still
    // within the int range.
    settings_.write(keys::BeaconEvery,
                    QByteArray::number(qint64(minutes_->value()) * SecondsPerMinute));
    storeText(keys::BTextFile, file_->text());
}
