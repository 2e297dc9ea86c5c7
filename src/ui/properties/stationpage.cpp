/*
 * Shows and stores the station's location, its rig and rotator, and its log settings. setUpPage
 * reads everything through StationSettings::read, as the session does, and fills the Hamlib model
 * lists. store builds a fresh StationSettings from the fields and writes it in one call. Each
 * model list enables its port field only while a model other than "None" (data 0) is chosen, and
 * refusal() holds back a locator that locator::centre does not accept.
 */
#include "stationpage.h"

#include "adiflog.h"
#include "fieldvalidator.h"
#include "hamlibdevices.h"
#include "locator.h"
#include "settings.h"
#include "stationsettings.h"
#include "windowtexts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

// The characters of a locator, in either case ("JO01ab" is how many operators write it).
constexpr char LocatorCharacters[] =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

// Wide enough for "2  Hamlib NET rigctl"; the open list shows the longer names in full.
constexpr int ModelListCharacters = 24;

} // namespace

StationPage::StationPage(Settings &settings, QWidget *parent)
    : PropertiesPage(settings, parent), locator_(new QLineEdit(this)),
      countryFile_(new QLineEdit(this)), rigPort_(new QLineEdit(this)),
      rotPort_(new QLineEdit(this)), logFile_(new QLineEdit(this))
{
    locator_->setObjectName(QStringLiteral("locator"));
    // Accepts at most keys::Locator.bufferSize - 1 characters from LocatorCharacters; refusal()
    // decides whether the text is a usable locator.
    locator_->setValidator(new FieldValidator(locator_, false, keys::Locator.bufferSize - 1,
                                              latin1(LocatorCharacters)));
    countryFile_->setObjectName(QStringLiteral("countryFile"));
    limitTo(countryFile_, keys::CountryFile);
    rigPort_->setObjectName(QStringLiteral("rigPort"));
    limitTo(rigPort_, keys::RigPort);
    rotPort_->setObjectName(QStringLiteral("rotatorPort"));
    limitTo(rotPort_, keys::RotPort);
    logFile_->setObjectName(QStringLiteral("logFile"));
    limitTo(logFile_, keys::LogFile);
    // Made after the port fields, because modelList ties each list to the port field it greys.
    rigModel_ = modelList("rigModel", rigPort_);
    rotModel_ = modelList("rotatorModel", rotPort_);

    QGroupBox *location = noteGroup(windowtexts::LocationGroup, windowtexts::LocationNote);
    QGridLayout *locationGrid = gridOf(location);
    auto *locatorRow = new QHBoxLayout;
    locatorRow->addWidget(labelFor(windowtexts::LocatorLabel, locator_));
    locatorRow->addWidget(locator_);
    locatorRow->addStretch();
    // Row 0 of the grid holds the note, so the locator row and the country file label take rows 1
    // and 2, and addFileRow puts the path and Browse on the next row.
    locationGrid->addLayout(locatorRow, 1, 0, 1, 2);
    locationGrid->addWidget(labelFor(windowtexts::CountryFileLabel, countryFile_), 2, 0, 1, 2);
    addFileRow(location, countryFile_, windowtexts::CountryChooserTitle,
               QStringLiteral("browseCountryFile"), Browse::FromField,
               windowtexts::CountryFileFilters);

    QGroupBox *devices = noteGroup(windowtexts::RigRotatorGroup, windowtexts::RigRotatorNote);
    auto *deviceForm = new QFormLayout;
    deviceForm->addRow(labelFor(windowtexts::RigModelLabel, rigModel_), rigModel_);
    deviceForm->addRow(labelFor(windowtexts::RigPortLabel, rigPort_), rigPort_);
    deviceForm->addRow(labelFor(windowtexts::RotatorModelLabel, rotModel_), rotModel_);
    deviceForm->addRow(labelFor(windowtexts::RotatorPortLabel, rotPort_), rotPort_);
    gridOf(devices)->addLayout(deviceForm, 1, 0, 1, 2);

    QGroupBox *log = noteGroup(windowtexts::LogGroup, windowtexts::LogNote);
    addFileRow(log, logFile_, windowtexts::LogChooserTitle, QStringLiteral("browseLogFile"),
               Browse::FromField, windowtexts::LogFileFilters);
    auto *confirmedRow = new QHBoxLayout;
    confirmedRow->addWidget(new QLabel(latin1(windowtexts::ConfirmedByLabel), log));
    // Each kind's index k is its bit in the confirmation mask that setUpPage reads and store
    // builds: QSL is bit 0, Lotw bit 1, Eqsl bit 2.
    const char *kinds[3][2] = {{windowtexts::ConfirmedByQsl, "confirmedByQsl"},
                               {windowtexts::ConfirmedByLotw, "confirmedByLotw"},
                               {windowtexts::ConfirmedByEqsl, "confirmedByEqsl"}};
    for (int k = 0; k < 3; ++k) {
        confirmedBy_[k] = new QCheckBox(latin1(kinds[k][0]), log);
        confirmedBy_[k]->setObjectName(latin1(kinds[k][1]));
        confirmedRow->addWidget(confirmedBy_[k]);
    }
    confirmedRow->addStretch();
    // Taking the grid's current row count as the row appends this line below the file row.
    gridOf(log)->addLayout(confirmedRow, gridOf(log)->rowCount(), 0, 1, 2);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(location);
    layout->addWidget(devices);
    layout->addWidget(log);
    layout->addStretch();
}

QComboBox *StationPage::modelList(const char *name, QLineEdit *port)
{
    auto *list = new QComboBox(this);
    list->setObjectName(latin1(name));
    list->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    list->setMinimumContentsLength(ModelListCharacters);
    // The port field follows the list: "None", or no entry at all, greys it. Because the
    // connection's context is port, the connection ends if the port field is destroyed.
    connect(list, &QComboBox::currentIndexChanged, port,
            [list, port] { port->setEnabled(chosenModel(*list) != 0); });
    return list;
}

QString StationPage::title() const
{
    return latin1(windowtexts::StationPageTitle);
}

void StationPage::setUpPage()
{
    // Read as the session reads them, so the page shows what is in use.
    const StationSettings station = StationSettings::read(settings_);
    locator_->setText(QString::fromLocal8Bit(station.locator));
    countryFile_->setText(QString::fromLocal8Bit(station.countryFile));
    rigPort_->setText(QString::fromLocal8Bit(station.rigPort));
    rotPort_->setText(QString::fromLocal8Bit(station.rotPort));
    logFile_->setText(QString::fromLocal8Bit(station.logFile));
    const quint8 confirmed = adif::confirmationsNamed(station.confirmedBy);
    // Example: a mask of 5 (bits 0 and 2) checks the QSL and Eqsl boxes and clears Lotw.
    for (int k = 0; k < 3; ++k)
        confirmedBy_[k]->setChecked(confirmed & (1u << k));
    // Hamlib's tables are loaded only when the page is looked at.
    fillModels(*rigModel_, hamlib::rigModels(), station.rigModel);
    fillModels(*rotModel_, hamlib::rotatorModels(), station.rotModel);
}

// "None" first, then the models by number (as rigctl -l lists them, so the number a manual names
// can be typed to find the model); a stored model this Hamlib does not know is kept as it is.
void StationPage::fillModels(QComboBox &list, const QList<hamlib::Model> &models, int chosen)
{
    // Each entry carries its model number as data, with "None" as 0, so chosenModel reads the
    // number back and findData can find the stored one.
    list.addItem(latin1(windowtexts::NoDevice), 0);
    bool known = chosen == 0;
    for (const hamlib::Model &model : models) {
        list.addItem(QStringLiteral("%1  %2 %3")
                         .arg(QString::number(model.id), latin1(model.maker), latin1(model.name)),
                     model.id);
        known = known || model.id == chosen;
    }
    // Example: a stored model 9999 that this Hamlib lacks gets an entry "9999  " followed by the
    // unknown-model text, so it stays chosen and store writes 9999 back unchanged.
    if (!known)
        list.addItem(QStringLiteral("%1  %2").arg(QString::number(chosen),
                                                  latin1(windowtexts::UnknownModel)),
                     chosen);
    // findData cannot miss here: chosen is either 0, a listed id, or the entry just added.
    list.setCurrentIndex(list.findData(chosen));
}

int StationPage::chosenModel(const QComboBox &list)
{
    // No chosen entry reads as model 0, the same as "None".
    return list.currentIndex() < 0 ? 0 : list.currentData().toInt();
}

std::optional<PropertiesPage::Refusal> StationPage::refusal() const
{
    const QString text = locator_->text().trimmed();
    // An empty locator is accepted; otherwise locator::centre must give a result that tests true
    // for the Latin-1 text.
    if (text.isEmpty() || locator::centre(text.toLatin1()))
        return std::nullopt;
    return Refusal{latin1(windowtexts::LocatorRefused).arg(text), locator_};
}

void StationPage::store()
{
    StationSettings station;
    station.locator = valueFor(keys::Locator, locator_->text().trimmed());
    station.countryFile = valueFor(keys::CountryFile, countryFile_->text().trimmed());
    // An emptied field means the country file the program reads by default.
    if (station.countryFile.isEmpty())
        station.countryFile = keys::CountryFile.defaultValue;
    station.rigModel = chosenModel(*rigModel_);
    station.rigPort = valueFor(keys::RigPort, rigPort_->text().trimmed());
    station.rotModel = chosenModel(*rotModel_);
    station.rotPort = valueFor(keys::RotPort, rotPort_->text().trimmed());
    station.logFile = valueFor(keys::LogFile, logFile_->text().trimmed());
    quint8 confirmed = 0;
    // Sets bit k for each checked box k, the reverse of setUpPage; confirmationsText turns the
    // mask into the stored text.
    for (int k = 0; k < 3; ++k) {
        if (confirmedBy_[k]->isChecked())
            confirmed |= quint8(1u << k);
    }
    station.confirmedBy = adif::confirmationsText(confirmed);
    // All fields go out in one write, so the file receives the whole set built here.
    station.write(settings_);
}
