/*
 * Works out what each spot means to the operator's station and keeps the stored spots' places
 * current as the station's data changes. apply() takes new settings and reloads only what changed:
 * the locator right away, the country file on a worker, and the log through the LogLoader. When
 * the country file changes, the log is watched again and every spot is re-placed only after the
 * new table arrives. place() finds the spot's country, aims it from home and judges its need
 * against the worked index. The log's results re-judge the stored spots, and the spot commands
 * read a slot's stored place to drive the rig, the rotator or the need report.
 */
#include "homestation.h"

#include "countrytable.h"
#include "filerule.h"
#include "spotstore.h"
#include "textformat.h"
#include "texts.h"

#include <QFile>
#include <QString>

namespace {

using textformat::asText;
using textformat::fill;

// Splits the number by division: the year is value / 10000, the month is value / 100 % 100, and
// the day is value % 100, each zero-padded, so 1234567 gives "0123-45-67".
QString dateText(int yyyymmdd)
{
    // Zero or a negative value is shown as "(no date)" rather than formatted.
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

// The device and log callbacks capture this object. countries_ starts as an empty table, so
// countries() and place() never dereference null before the first file is read.
HomeStation::HomeStation(SpotStore &store)
    : store_(store), countries_(std::make_shared<CountryTable>()),
      devices_([this](const QByteArray &line) { deviceLine(line); }),
      log_([this](const LogLoader::Result &result) { onLogLoaded(result); })
{
}

HomeStation::~HomeStation() = default;

void HomeStation::apply(const StationSettings &settings)
{
    // The old settings are kept so that each part can be reloaded only when its own key changed,
    // and the first call counts everything as changed.
    const StationSettings before = settings_;
    const bool first = !applied_;
    applied_ = true;
    settings_ = settings;
    // The confirmation bits are computed once here, and every place() and judge() call reuses
    // them.
    confirmations_ = adif::confirmationsNamed(settings.confirmedBy);
    devices_.setRig(settings.rigModel, settings.rigPort);
    devices_.setRotator(settings.rotModel, settings.rotPort);
    if (first || settings.locator != before.locator) {
        home_ = locator::centre(settings.locator);
        // An empty locator leaves no home without a message; only a locator that is given but
        // cannot be read is reported.
        if (!home_ && !settings.locator.isEmpty())
            say(fill(texts::LocatorInvalid, settings.locator));
    }
    if (first || settings.countryFile != before.countryFile) {
        // The log's countries come from the country file: the log is loaded once it is here, and
        // the stored spots are placed anew then.
        countriesLoading_ = true;
        // The log stops being watched so it is not loaded against the outgoing table. The early
        // return leaves the paths, the log and replaceAll to onCountriesLoaded, which also covers
        // a log path that changed at the same time.
        log_.watch(QString(), nullptr);
        loadCountries(settings.countryFile);
        return;
    }
    if (settings.logFile != before.logFile)
        watchLog();
    // The paths are rebuilt on every apply because the home may have moved; without a home,
    // bearings are left empty.
    paths_ = home_ ? spotplace::pathsTo(*countries_, *home_) : std::vector<GreatCircle>();
    replaceAll();
}

void HomeStation::watchLog()
{
    // worked_ is cleared so that needOf reports the log as loading until the new result arrives.
    worked_.reset();
    logError_.clear();
    log_.watch(settings_.hasLog() ? QFile::decodeName(settings_.logFile) : QString(), countries_);
}

HomeStation::LoadedCountries HomeStation::readCountries(const QByteArray &path)
{
    LoadedCountries loaded;
    loaded.path = path;
    // By the rule for files: a FIFO or /dev/zero never holds this worker, a file far larger than
    // any country file is not read.
    const filerule::Read read = filerule::read(QFile::decodeName(path), filerule::CountryFile);
    CountryTable::Report report;
    // The bytes are parsed even when the read failed. A table that parses empty without a read
    // problem is also treated as a problem.
    auto table = std::make_shared<CountryTable>(CountryTable::parse(read.bytes, &report));
    loaded.problem = read.problem;
    if (loaded.problem.isEmpty() && table->isEmpty())
        loaded.problem = "no country records in it";
    loaded.skipped = report.skipped;
    loaded.table = std::move(table);
    return loaded;
}

void HomeStation::loadCountries(const QByteArray &path)
{
    // Read and parsed off the window's thread: a large file on a slow disk never holds the
    // start-up or the Properties sheet.
    countryWorker_.post([path, this]() -> LatestWorker::Done {
        // The result is built on the worker thread and held in a shared pointer. The returned
        // closure carries it back and runs onCountriesLoaded with it.
        auto loaded = std::make_shared<const LoadedCountries>(readCountries(path));
        return [this, loaded] { onCountriesLoaded(*loaded); };
    });
}

void HomeStation::onCountriesLoaded(const LoadedCountries &loaded)
{
    // A file the operator no longer uses is of no interest.
    if (loaded.path != settings_.countryFile)
        return;
    countriesLoading_ = false;
    const QString path = QFile::decodeName(loaded.path);
    if (!loaded.problem.isEmpty()) {
        // A problem is said only when it is news for this path; after a successful read it is
        // forgotten, so a later failure is told again.
        if (problems_.isNews(path, loaded.problem))
            say(fill(texts::CountryFileMissing, path, QString::fromLocal8Bit(loaded.problem)));
    } else {
        problems_.forget(path);
        if (loaded.skipped > 0)
            say(fill(texts::CountryFileSkipped, path, loaded.skipped));
    }
    // The stored spots point into the old table until they are placed anew (replaceAll).
    countries_ = loaded.table;
    paths_ = home_ ? spotplace::pathsTo(*countries_, *home_) : std::vector<GreatCircle>();
    // The log is watched only now, because the loader resolves its QSOs against countries_.
    watchLog();
    replaceAll();
}

SpotPlace HomeStation::place(const SpotRecord &spot) const
{
    // Both the DX call and the spotter are looked up through the cache of the current table.
    SpotPlace place = spotplace::locate(lookups_.lookup(countries_, fieldText(spot.dxCall)),
                                        lookups_.lookup(countries_, fieldText(spot.spotter)),
                                        fieldText(spot.frequency), fieldText(spot.comment));
    spotplace::aim(place, *countries_, paths_, home_);
    spotplace::judge(place, worked_.get(), confirmations());
    return place;
}

void HomeStation::replaceAll()
{
    for (int slot = 0; slot < store_.count(); ++slot) {
        SpotPlace p = place(store_.at(slot));
        // The alerted mark was set once, when the spot arrived; re-placing must keep it so the row
        // stays marked.
        p.alerted = store_.place(slot).alerted;
        store_.setPlace(slot, p);
    }
    if (ports_.spotView && store_.count() > 0)
        ports_.spotView->placesChanged();
}

void HomeStation::onLogLoaded(const LogLoader::Result &result)
{
    const QString path = result.path;
    // A failed load leaves no worked index, so the stored needs are judged without a log.
    if (!result.worked) {
        logError_ = result.error;
        worked_.reset();
        // The log is loaded again at every change in its folder: its problem is told once.
        if (problems_.isNews(path, result.error.toLocal8Bit()))
            say(fill(texts::LogFailed, path, result.error));
    } else {
        problems_.forget(path);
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
        spotplace::judge(p, worked_.get(), confirmations());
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
    // A place of zero or fewer kHz has no frequency to tune to, and the device status line says so
    // instead.
    if (p.kHz <= 0) {
        deviceLine(fill(texts::RigNoFrequency, fieldText(spot.dxCall)));
        return;
    }
    const QByteArrayView mode = bandplan::rigMode(p.mode, p.kHz);
    // One decimal place, so 14025 kHz reads "14025.0 kHz", followed by the rig mode when bandplan
    // gives one.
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
    // A negative bearing means no bearing could be worked out for this spot.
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

    // The verdict checks run in order: unknown country, no log configured, log not yet loaded or
    // failed, and only then the spot's need.
    if (!p.country) {
        report.verdict = fill(p.noCountry ? texts::NeedNoCountry : texts::NeedUnknownCountry, call);
        return report;
    }
    if (!hasLog()) {
        report.verdict = texts::NeedNoLog;
        return report;
    }
    // With no index, an empty logError_ means the log is still loading; otherwise the error is
    // shown with the log's path.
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
    case Need::Unconfirmed:
        report.verdict = fill(texts::NeedUnconfirmed, country, bandText(p.band),
                              asText(bandplan::className(bandplan::classOf(p.mode))),
                              asText(settings_.confirmedBy));
        break;
    case Need::Worked:
    case Need::Unknown:
        // Worked and Unknown both report the entity's last QSO. When the log has none, the verdict
        // stays empty.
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
    // Surrounded by line ends so the message stands on its own lines in the terminal.
    if (ports_.terminal)
        ports_.terminal->appendText("\r\n" + text + "\r\n");
}

void HomeStation::deviceLine(const QByteArray &text)
{
    if (ports_.deviceStatus)
        ports_.deviceStatus->setDeviceStatus(text);
}
