#include "alerter.h"

#include "countrytable.h"
#include "desktopnotifications.h"
#include "spotrecord.h"
#include "trace.h"

#include <QFile>
#include <QTemporaryDir>

#include <algorithm>

namespace {

constexpr char OwnSound[] = ":/sounds/alert.wav";
// Up to this many remembered calls, none is let go.
constexpr qsizetype RememberedCalls = 4096;

} // namespace

Alerter::Alerter(const Clock &clock) : clock_(clock) {}

Alerter::~Alerter() = default;

void Alerter::apply(AlertSettings settings)
{
    settings_ = std::move(settings);
    resolvedWith_ = nullptr;
}

void Alerter::resolveCountries(const CountryTable &countries)
{
    // The table changes when the operator picks another country file; the entries are found in it
    // once, and an entry that names no country is told then.
    if (resolvedWith_ == &countries && resolvedSize_ == qsizetype(countries.countries().size()))
        return;
    resolvedWith_ = &countries;
    resolvedSize_ = qsizetype(countries.countries().size());
    const auto unknown = settings_.watch.resolve(countries);
    if (countries.isEmpty() || !ports_.terminal)
        return;
    for (const WatchEntry *entry : unknown) {
        ports_.terminal->appendNotice("Alert country \"" + entry->text +
                                      "\" is no country of the country file.");
    }
}

bool Alerter::quiet(const QByteArray &key, qint64 now)
{
    const qint64 quietFor = settings_.quietSeconds;
    // Calls whose quiet time is over are let go now and then: when the map has grown to twice
    // what it held after the last clearing, so a flood of calls costs no more per spot.
    if (lastRaised_.size() > pruneAt_) {
        for (auto it = lastRaised_.begin(); it != lastRaised_.end();)
            it = now - it.value() >= quietFor || now < it.value() ? lastRaised_.erase(it)
                                                                  : std::next(it);
        pruneAt_ = std::max(RememberedCalls, 2 * lastRaised_.size());
    }
    const auto it = lastRaised_.constFind(key);
    // A clock set back is no reason for silence.
    if (it != lastRaised_.cend() && now >= it.value() && now - it.value() < quietFor)
        return true;
    lastRaised_.insert(key, now);
    return false;
}

bool Alerter::offer(const SpotRecord &spot, const SpotPlace &place, const CountryTable &countries)
{
    if (settings_.watch.isEmpty())
        return false;
    resolveCountries(countries);
    const QByteArrayView call = fieldText(spot.dxCall);
    const QByteArray reason = settings_.watch.match(call, place);
    if (reason.isEmpty())
        return false;
    const QByteArray callText = call.toByteArray().toUpper();
    if (quiet(callText + ' ' + QByteArray::number(place.band), clock_.now()))
        return false;
    const QByteArray what = callText + ' ' + fieldText(spot.frequency).trimmed().toByteArray();
    traceLine("alert " + what + ' ' + reason);
    if (ports_.terminal)
        ports_.terminal->appendNotice("*** ALERT " + what + ' ' + reason);
    if (ports_.speaker) {
        const QByteArray file = soundFile();
        if (!file.isEmpty())
            ports_.speaker->play({file});
    }
    if (ports_.notice)
        ports_.notice->show("ALERT " + what, reason);
    return true;
}

QByteArray Alerter::soundFile()
{
    if (!settings_.soundFile.isEmpty())
        return settings_.soundFile;
    // The speaker plays files from the disk: the program's own sound is copied out of the program
    // once, for the run.
    if (!ownSoundDir_) {
        auto dir = std::make_unique<QTemporaryDir>();
        if (!dir->isValid() ||
            !QFile::copy(QLatin1String(OwnSound), dir->filePath(QStringLiteral("alert.wav"))))
            return {};
        ownSoundDir_ = std::move(dir);
    }
    return QFile::encodeName(ownSoundDir_->filePath(QStringLiteral("alert.wav")));
}
