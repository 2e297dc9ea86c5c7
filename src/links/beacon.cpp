#include "beacon.h"

#include "numtext.h"
#include "schedule.h"
#include "settings.h"

#include <QFile>

namespace {

const QByteArray Destination = "BEACON";

// CR LF within the chunk becomes CR; a NUL ends the chunk's text.
QByteArray frameText(QByteArrayView chunk)
{
    if (const qsizetype nul = chunk.indexOf('\0'); nul >= 0)
        chunk = chunk.first(nul);
    QByteArray text;
    text.reserve(chunk.size());
    for (qsizetype i = 0; i < chunk.size(); ++i) {
        text += chunk[i];
        if (chunk[i] == '\r' && i + 1 < chunk.size() && chunk[i + 1] == '\n')
            ++i;
    }
    return text;
}

} // namespace

void Beacon::readSettings(qint64 now)
{
    interval_ = schedule::intervalOrNever(atoiPrefix(settings_.read(keys::BeaconEvery)));
    fileName_ = settings_.read(keys::BTextFile);
    next_ = now + FirstDelay;
}

void Beacon::onTick(qint64 now)
{
    if (now > next_)
        send();
}

Beacon::Outcome Beacon::send()
{
    next_ += interval_;
    QFile file(QString::fromLocal8Bit(fileName_));
    if (!file.open(QIODevice::ReadOnly))
        return Outcome::NotFound;
    Outcome outcome = Outcome::Empty;
    char chunk[MaxFrame];
    qint64 got = 0;
    while ((got = file.read(chunk, MaxFrame)) > 0) {
        // A chunk that starts with a NUL has no text: an empty frame would go out for nothing.
        if (const QByteArray text = frameText(QByteArrayView(chunk, got)); !text.isEmpty()) {
            cluster_.sendToCluster(Destination, text, 'M', ClusterConnection::Tracing::Shown);
            outcome = Outcome::Sent;
        }
    }
    return outcome;
}
