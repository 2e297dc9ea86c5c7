/*
 * Reads and writes the [STATION] keys through the Settings port, one key per call.
 */
#include "stationsettings.h"

#include "settings.h"

StationSettings StationSettings::read(const Settings &settings)
{
    StationSettings station;
    // Text keys are trimmed of surrounding blanks as read; the model keys go through readInt,
    // which takes the number at the value's start.
    station.locator = settings.read(keys::Locator).trimmed();
    station.countryFile = settings.read(keys::CountryFile).trimmed();
    station.rigModel = settings.read(keys::RigModel);
    station.rigPort = settings.read(keys::RigPort).trimmed();
    station.rotModel = settings.read(keys::RotModel);
    station.rotPort = settings.read(keys::RotPort).trimmed();
    station.logFile = settings.read(keys::LogFile).trimmed();
    station.confirmedBy = settings.read(keys::Confirmations).trimmed();
    return station;
}

void StationSettings::write(Settings &settings) const
{
    // Text fields are written as held, untrimmed; each write replaces the key's whole value.
    settings.write(keys::Locator, locator);
    settings.write(keys::CountryFile, countryFile);
    // The model becomes decimal text that readInt reads back.
    settings.write(keys::RigModel, QByteArray::number(rigModel));
    settings.write(keys::RigPort, rigPort);
    settings.write(keys::RotModel, QByteArray::number(rotModel));
    settings.write(keys::RotPort, rotPort);
    settings.write(keys::LogFile, logFile);
    settings.write(keys::Confirmations, confirmedBy);
}
