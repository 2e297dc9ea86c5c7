/*
 * Puts the AX.25 station behind the RadioPort interface, over one KISS device. Requests arrive
 * with calls as text, each turned into an Ax25Address, and a request with an invalid call is
 * refused. Frames from the device go to the station, and the station calls back transmit,
 * linkEvent, received, heard and badFrame, which become device writes or signals. After each step
 * that can change the station's timers, schedule rearms one single-shot timer to the station's
 * next deadline, and its firing runs expire and schedules again.
 */
#include "ax25radioport.h"

namespace {

std::optional<Ax25Address> address(const QByteArray &text)
{
    return Ax25Address::fromText(text);
}

} // namespace

Ax25RadioPort::Ax25RadioPort(const QByteArray &name, std::unique_ptr<KissDevice> device,
                             const DataLink::Params &params, const CallBook &calls, QObject *parent)
    : RadioPort(parent), name_(name), device_(std::move(device)), calls_(calls),
      station_(params, *this)
{
    clock_.start();
    wake_.setSingleShot(true);
    // Expiry can start or stop link timers, so the next deadline is recomputed right after it.
    connect(&wake_, &QTimer::timeout, this, [this] {
        station_.expire(now());
        schedule();
    });
    connect(device_.get(), &KissDevice::frameReceived, this, &Ax25RadioPort::onFrame);
    connect(device_.get(), &KissDevice::upChanged, this, &Ax25RadioPort::onUpChanged);
    connect(device_.get(), &KissDevice::problem, this,
            [this](const QString &text) { emit note(text.toUtf8()); });
}

Ax25RadioPort::~Ax25RadioPort()
{
    // Cuts every device signal to this port so no frame or state change reaches it while its
    // members are being torn down.
    device_->disconnect(this);
}

void Ax25RadioPort::start()
{
    emit note("opening " + device_->description().toUtf8());
    device_->start();
}

void Ax25RadioPort::schedule()
{
    const std::optional<qint64> due = station_.nextDeadline();
    if (!due) {
        wake_.stop();
        return;
    }
    // A deadline already past fires at once (0 ms), and one far ahead is capped at 24 hours so the
    // delay fits an int; the wake-up then simply schedules again.
    wake_.start(int(std::clamp<qint64>(*due - now(), 0, 24 * 3600 * 1000)));
}

void Ax25RadioPort::onFrame(const QByteArray &bytes)
{
    station_.receive(bytes, now());
    schedule();
}

void Ax25RadioPort::onUpChanged(bool up)
{
    emit note(up ? "up: " + device_->description().toUtf8()
                 : "down: " + device_->description().toUtf8());
    emit upChanged(up);
}

bool Ax25RadioPort::connectTo(const QByteArray &local, const QByteArray &remote)
{
    const std::optional<Ax25Address> l = address(local), r = address(remote);
    if (!l || !r)
        return false;
    // Connecting can start the link's set-up timer, so schedule follows.
    DataLink &link = station_.connect(*l, *r, {}, now());
    if (link.up())
        linkEvent(*l, *r, DataLink::Event::Connected); // asked again: it is up
    schedule();
    return true;
}

void Ax25RadioPort::disconnectFrom(const QByteArray &local, const QByteArray &remote)
{
    const std::optional<Ax25Address> l = address(local), r = address(remote);
    if (!l || !r)
        return;
    DataLink *link = station_.link(*l, *r);
    if (!link || link->state() == DataLink::State::Disconnected) {
        // Nothing to end: the client still hears that it is over.
        emit linkChanged(l->text(), r->text(), LinkChange::Disconnected);
        return;
    }
    // The station runs the disconnect; its Disconnected event reaches the client through
    // linkEvent.
    station_.disconnect(*l, *r, now());
    schedule();
}

bool Ax25RadioPort::sendData(const QByteArray &local, const QByteArray &remote,
                             const QByteArray &data)
{
    const std::optional<Ax25Address> l = address(local), r = address(remote);
    if (!l || !r)
        return false;
    const bool sent = station_.send(*l, *r, data, now());
    schedule();
    return sent;
}

bool Ax25RadioPort::sendUnproto(const QByteArray &source, const QByteArray &destination,
                                const QByteArrayList &via, const QByteArray &text)
{
    const std::optional<Ax25Address> s = address(source), d = address(destination);
    if (!s || !d)
        return false;
    QList<Ax25Address> path;
    for (const QByteArray &v : via) {
        const std::optional<Ax25Address> a = address(v);
        // An invalid digipeater call, or a ninth one, refuses the whole send.
        if (!a || path.size() == Ax25Frame::MaxDigipeaters)
            return false;
        path << *a;
    }
    station_.sendUnproto(*s, *d, path, text);
    // The monitor line is built from a local copy with the frame's default type, command bit and
    // PID, not from the bytes sent.
    Ax25Frame shown;
    shown.source = *s;
    shown.destination = *d;
    shown.digipeaters = path;
    shown.info = text;
    emit monitor(monitorText(shown));
    return true;
}

qsizetype Ax25RadioPort::queuedBytes(const QByteArray &local, const QByteArray &remote) const
{
    const std::optional<Ax25Address> l = address(local), r = address(remote);
    if (!l || !r)
        return 0;
    for (const DataLink *link : station_.links()) {
        // sameStation ignores the C/H bit, so only call and SSID must agree.
        if (link->local().sameStation(*l) && link->remote().sameStation(*r))
            return link->queuedBytes();
    }
    return 0;
}

void Ax25RadioPort::setBusy(const QByteArray &local, const QByteArray &remote, bool busy)
{
    const std::optional<Ax25Address> l = address(local), r = address(remote);
    if (!l || !r)
        return;
    if (DataLink *link = station_.link(*l, *r))
        link->setOwnBusy(busy);
    // Scheduled even when no link matched; with nothing changed the timer is just rearmed to the
    // same deadline.
    schedule();
}

QList<RadioPort::LinkInfo> Ax25RadioPort::links() const
{
    QList<LinkInfo> all;
    for (const DataLink *link : station_.links())
        all << LinkInfo{link->local().text(), link->remote().text(),
                        DataLink::stateName(link->state()), link->queuedBytes()};
    return all;
}

void Ax25RadioPort::transmit(const Ax25Frame &frame)
{
    device_->sendFrame(frame.encode());
}

void Ax25RadioPort::linkEvent(const Ax25Address &local, const Ax25Address &remote,
                              DataLink::Event event)
{
    const QByteArray l = local.text(), r = remote.text();
    switch (event) {
    case DataLink::Event::Connected:
        emit linkChanged(l, r, LinkChange::Connected);
        break;
    case DataLink::Event::Accepted:
        emit linkChanged(l, r, LinkChange::Incoming);
        break;
    case DataLink::Event::Disconnected:
        emit linkChanged(l, r, LinkChange::Disconnected);
        break;
    case DataLink::Event::Refused:
        // A refusal is noted and then reported to the client as the end of the link.
        emit note(r + " refused the call from " + l + " (DM)");
        emit linkChanged(l, r, LinkChange::Disconnected);
        break;
    case DataLink::Event::RetryOut:
        emit linkChanged(l, r, LinkChange::RetryOut);
        break;
    case DataLink::Event::Reset:
        // A reset only gives a note: the link stays up and the client sees no change.
        emit note("link " + l + " <> " + r + " set up again after a protocol error");
        break;
    }
}

void Ax25RadioPort::received(const Ax25Address &local, const Ax25Address &remote,
                             const QByteArray &data)
{
    emit dataReceived(local.text(), remote.text(), data);
}

bool Ax25RadioPort::isOwnCall(const Ax25Address &call) const
{
    return calls_.isOwn(call);
}

bool Ax25RadioPort::acceptsCall(const Ax25Address &local) const
{
    // Incoming calls are accepted for the same calls that count as own.
    return calls_.isOwn(local);
}

void Ax25RadioPort::heard(const Ax25Frame &frame)
{
    emit stationHeard(frame.source.text());
    emit monitor(monitorText(frame));
}

void Ax25RadioPort::badFrame(const QString &why)
{
    emit note("frame dropped: " + why.toUtf8());
}
