#include "homestation.h"

#include "countrytable.h"
#include "spotstore.h"
#include "textformat.h"
#include "texts.h"

#include <QFile>
#include <QString>

namespace {

using textformat::asText;
using textformat::fill;

QString dateText(int yyyymmdd)
{
    if (yyyymmdd <= 0)
        return QStringLiteral("(no date)");
    return QStringLiteral("%1-%2-%3")
        .arg(yyyymmdd / 10000, 4, 10, QLatin1Char('0'))
        .arg(yyyymmdd / 100 % 100, 2, 10, QLatin1Char('0'))
        .arg(yyyymmdd % 100, 2, 10, QLatin1Char('0'));
}

QString bandText(int band)
{
    const QByteArrayView name = bandplan::bandName(band);
    return name.isEmpty() ? QStringLiteral("(no band)") : asText(name);
}

} // namespace

HomeStation::HomeStation(SpotStore &store)
    : store_(store), countries_(std::make_shared<CountryTable>()),
      devices_([this](const QByteArray &line) { deviceLine(line); }),
      log_([this](const LogLoader::Result &result) { onLogLoaded(result); })
{
}

HomeStation::~HomeStation() = default;

void HomeStation::apply(const StationSettings &settings)
{
    const StationSettings before = settings_;
    const bool first = !applied_;
    applied_ = true;
    settings_ = settings;
    devices_.setRig(settings.rigModel, settings.rigPort);
    devices_.setRotator(settings.rotModel, settings.rotPort);
    const bool newCountries = first || settings.countryFile != before.countryFile;
    if (newCountries)
        loadCountries(settings.countryFile);
    if (first || settings.locator != before.locator) {
        home_ = locator::centre(settings.locator);
        if (!home_ && !settings.locator.isEmpty())
            say(fill(texts::LocatorInvalid, settings.locator));
    }
    paths_ = home_ ? spotplace::pathsTo(*countries_, *home_) : std::vector<GreatCircle>();
    if (newCountries || settings.logFile != before.logFile) {
        // The log's countries come from the country file: a new one means a new load.
        worked_.reset();
        logError_.clear();
        log_.watch(settings.hasLog() ? QFile::decodeName(settings.logFile) : QString(), countries_);
    }
    replaceAll();
}

void HomeStation::loadCountries(const QByteArray &path)
{
    QFile file(QFile::decodeName(path));
    QByteArray text;
    QString error;
    if (!file.open(QIODevice::ReadOnly))
        error = file.errorString();
    else
        text = file.readAll();
    CountryTable::Report report;
    auto table = std::make_shared<CountryTable>(CountryTable::parse(text, &report));
    if (error.isEmpty() && table->isEmpty())
        error = QStringLiteral("no country records in it");
    if (!error.isEmpty())
        say(fill(texts::CountryFileMissing, QFile::decodeName(path), error));
    else if (report.skipped > 0)
        say(fill(texts::CountryFileSkipped, QFile::decodeName(path), report.skipped));
    // The stored spots point into the old table until they are placed anew (replaceAll).
    countries_ = std::move(table);
}

SpotPlace HomeStation::place(const SpotRecord &spot) const
{
    SpotPlace place =
        spotplace::locate(*countries_, fieldText(spot.dxCall), fieldText(spot.spotter),
                          fieldText(spot.frequency), fieldText(spot.comment));
    spotplace::aim(place, *countries_, paths_, home_);
    spotplace::judge(place, worked_.get());
    return place;
}

void HomeStation::replaceAll()
{
    for (int slot = 0; slot < store_.count(); ++slot)
        store_.setPlace(slot, place(store_.at(slot)));
    if (ports_.spotView && store_.count() > 0)
        ports_.spotView->placesChanged();
}

void HomeStation::onLogLoaded(const LogLoader::Result &result)
{
    const QString path = result.path;
    if (!result.worked) {
        logError_ = result.error;
        worked_.reset();
        say(fill(texts::LogFailed, path, result.error));
    } else {
        logError_.clear();
        worked_ = result.worked;
        QByteArray line = fill(texts::LogLoaded, path, result.qsos);
        if (result.skipped > 0)
            line += fill(texts::LogSkipped, result.skipped);
        if (result.unresolved > 0)
            line += fill(texts::LogUnresolved, result.unresolved);
        say(line + '.');
    }
    // The needs of the stored spots follow the log.
    for (int slot = 0; slot < store_.count(); ++slot) {
        SpotPlace p = store_.place(slot);
        spotplace::judge(p, worked_.get());
        store_.setPlace(slot, p);
    }
    if (ports_.spotView && store_.count() > 0)
        ports_.spotView->placesChanged();
}

void HomeStation::tuneRig(int slot)
{
    if (slot < 0 || slot >= store_.count() || !hasRig())
        return;
    const SpotRecord &spot = store_.at(slot);
    const SpotPlace &p = store_.place(slot);
    if (p.kHz <= 0) {
        deviceLine(fill(texts::RigNoFrequency, fieldText(spot.dxCall)));
        return;
    }
    const QByteArrayView mode = bandplan::rigMode(p.mode, p.kHz);
    QByteArray what = QByteArray::number(p.kHz, 'f', 1) + " kHz";
    if (!mode.isEmpty())
        what += ' ' + mode.toByteArray();
    devices_.tune(p.kHz, mode, what);
}

void HomeStation::turnAntenna(int slot)
{
    if (slot < 0 || slot >= store_.count() || !hasRotator())
        return;
    const SpotPlace &p = store_.place(slot);
    if (p.bearing < 0) {
        deviceLine(fill(texts::RotatorNoBearing, fieldText(store_.at(slot).dxCall)));
        return;
    }
    devices_.turn(p.bearing);
}

HomeStation::NeedReport HomeStation::needOf(int slot) const
{
    NeedReport report;
    if (slot < 0 || slot >= store_.count())
        return report;
    const SpotRecord &spot = store_.at(slot);
    const SpotPlace &p = store_.place(slot);
    const QString call = asText(fieldText(spot.dxCall));
    QString heading = call;
    if (p.country) {
        heading += QStringLiteral(" - %1 (%2, CQ %3)")
                       .arg(asText(p.country->name), asText(p.continent))
                       .arg(p.cqZone);
    }
    heading += QStringLiteral(", %1 kHz").arg(asText(fieldText(spot.frequency)));
    if (p.band != bandplan::NoBand)
        heading += QStringLiteral(" (%1)").arg(bandText(p.band));
    if (p.mode != bandplan::Mode::Unknown)
        heading += u' ' + asText(bandplan::modeName(p.mode));
    report.heading = heading.toLatin1();
    report.need = p.need;

    if (!p.country) {
        report.verdict = fill(p.noCountry ? texts::NeedNoCountry : texts::NeedUnknownCountry, call);
        return report;
    }
    if (!hasLog()) {
        report.verdict = texts::NeedNoLog;
        return report;
    }
    if (!worked_) {
        report.verdict =
            logError_.isEmpty()
                ? QByteArray(texts::NeedLogLoading)
                : fill(texts::NeedLogNotRead, QFile::decodeName(settings_.logFile), logError_);
        return report;
    }
    const QString country = asText(p.country->name);
    switch (p.need) {
    case Need::NewCountry:
        report.verdict = fill(texts::NeedNewCountry, country);
        break;
    case Need::NewBand:
        report.verdict = fill(texts::NeedNewBand, country, bandText(p.band));
        break;
    case Need::NewMode:
        report.verdict = fill(texts::NeedNewMode, country,
                              asText(bandplan::className(bandplan::classOf(p.mode))));
        break;
    case Need::Worked:
    case Need::Unknown:
        if (const LastQso *last = worked_->last(p.country->entity)) {
            report.verdict =
                fill(texts::NeedWorked, dateText(last->date), bandText(last->band),
                     last->mode.isEmpty() ? QStringLiteral("(no mode)") : asText(last->mode),
                     asText(last->call));
        }
        break;
    }
    return report;
}

void HomeStation::say(const QByteArray &text)
{
    if (ports_.terminal)
        ports_.terminal->appendText("\r\n" + text + "\r\n");
}

void HomeStation::deviceLine(const QByteArray &text)
{
    if (ports_.deviceStatus)
        ports_.deviceStatus->setDeviceStatus(text);
}
