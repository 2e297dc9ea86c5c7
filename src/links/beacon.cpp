#include "beacon.h"

#include "numtext.h"
#include "schedule.h"
#include "settings.h"
#include "texts.h"

#include <QString>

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

Beacon::Outcome Beacon::sendForOperator()
{
    // The operator asked: a refused file is told again, whatever earlier intervals said.
    problems_.forget(QString::fromLocal8Bit(fileName_));
    return send();
}

Beacon::Outcome Beacon::send()
{
    next_ += interval_;
    // By the rule for files: a FIFO or a device never holds the window, and a text longer than a
    // beacon is not cut short on the air.
    const QString name = QString::fromLocal8Bit(fileName_);
    const filerule::Read read = filerule::read(name, filerule::BeaconText);
    readProblem_ = read.problem;
    // A beacon file that is not there is the usual case (no beacon wanted) and stays quiet; one
    // that is there but is refused is told once, until its problem changes, since every interval
    // would tell it again.
    if (read.ok() || read.missing)
        problems_.forget(name);
    else if (terminal_ && problems_.isNews(name, read.problem))
        terminal_->appendNotice("*** Beacon file \"" + fileName_ + texts::BeaconNotSent +
                                read.problem);
    if (read.missing)
        return Outcome::NotFound;
    if (!read.ok())
        return Outcome::Refused;
    Outcome outcome = Outcome::Empty;
    const QByteArrayView bytes(read.bytes);
    for (qsizetype at = 0; at < bytes.size(); at += MaxFrame) {
        // A chunk that starts with a NUL has no text: an empty frame would go out for nothing.
        if (const QByteArray text = frameText(bytes.sliced(at, qMin(MaxFrame, bytes.size() - at)));
            !text.isEmpty()) {
            cluster_.sendToCluster(Destination, text, 'M', ClusterConnection::Tracing::Shown);
            outcome = Outcome::Sent;
        }
    }
    return outcome;
}
