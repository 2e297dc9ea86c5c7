/*
 * Keeps one DataLink per pair of local and remote call, stored under a text key, and routes each
 * decoded frame to the matching link, to a new link that accepts a SABM, or to a DM refusal. Each
 * Entry adapts its link's output to the station's Output and tags it with the link's calls. Calls
 * that drive links hold a Depth guard, and ended links are freed only when the outermost guard
 * ends, so a link that calls back into the station is never destroyed under its own call.
 */
#include "ax25station.h"

using Type = Ax25Frame::Type;

struct Ax25Station::Entry : DataLink::Output {
    // The link gets this Entry as its Output, so the Entry must not move; the station keeps it
    // behind a unique_ptr.
    Entry(Ax25Station &station, const Ax25Address &local, const Ax25Address &remote,
          const QList<Ax25Address> &path)
        : station(station), link(local, remote, path, station.params_, *this)
    {
    }
    void sendFrame(const Ax25Frame &frame) override { station.output_.transmit(frame); }
    void deliver(const QByteArray &data) override
    {
        station.output_.received(link.local(), link.remote(), data);
    }
    void linkEvent(DataLink::Event event) override
    {
        station.output_.linkEvent(link.local(), link.remote(), event);
    }

    Ax25Station &station;
    DataLink link;
};

// Links that ended are dropped once no call into the station is running, so that an Output that
// calls back into the station never finds its link gone.
struct Ax25Station::Depth {
    explicit Depth(Ax25Station &s) : s(s) { ++s.depth_; }
    ~Depth()
    {
        if (--s.depth_ == 0)
            s.sweep();
    }
    Ax25Station &s;
};

Ax25Station::Ax25Station(const DataLink::Params &params, Output &output)
    : params_(params), output_(output)
{
}

Ax25Station::~Ax25Station() = default;

// Direction matters: local A with remote B gives "A>B", and B with A gives "B>A". For this reason
// receive looks a frame up with destination first, which turns the sender's view into ours.
QByteArray Ax25Station::key(const Ax25Address &local, const Ax25Address &remote)
{
    return local.text() + '>' + remote.text();
}

Ax25Station::Entry &Ax25Station::entry(const Ax25Address &local, const Ax25Address &remote,
                                       const QList<Ax25Address> &path)
{
    // For a new key, operator[] leaves a null slot here, and the branch below fills it.
    std::unique_ptr<Entry> &e = links_[key(local, remote)];
    if (!e || e->link.state() == DataLink::State::Disconnected) {
        Ax25Address l = local, r = remote;
        l.bit = r.bit = false;
        // An ended link may still be on the stack of a caller: it goes at the sweep.
        if (e)
            retired_.push_back(std::move(e));
        e = std::make_unique<Entry>(*this, l, r, path);
    }
    return *e;
}

// Runs only when depth_ falls back to zero. It frees the entries that entry() set aside and erases
// every map entry whose link is Disconnected.
void Ax25Station::sweep()
{
    retired_.clear();
    for (auto it = links_.begin(); it != links_.end();) {
        if (it->second->link.state() == DataLink::State::Disconnected)
            it = links_.erase(it);
        else
            ++it;
    }
}

void Ax25Station::receive(QByteArrayView bytes, qint64 now)
{
    Depth depth(*this);
    QString why;
    const std::optional<Ax25Frame> f = Ax25Frame::decode(bytes, &why);
    if (!f) {
        output_.badFrame(why);
        return;
    }
    output_.heard(*f);
    if (!f->arrived())
        return; // still on its way through the digipeaters
    if (f->type == Type::UI)
        output_.unproto(*f);
    // A link of ours answers, whatever call it was made from.
    auto it = links_.find(key(f->destination, f->source));
    // A Disconnected entry that is still waiting for the sweep counts as no link.
    if (it != links_.end() && it->second->link.state() != DataLink::State::Disconnected) {
        it->second->link.receive(*f, now);
        return;
    }
    if (!output_.isOwnCall(f->destination))
        return;
    // Example: a SABM command from B to our call A, with no live link A>B, opens and accepts a new
    // link when acceptsCall(A) agrees. Any other command to A gets DM below.
    if (f->type == Type::SABM && f->command && output_.acceptsCall(f->destination)) {
        entry(f->destination, f->source, f->replyPath()).link.accept(*f, now);
        return;
    }
    answerWithoutLink(*f);
}

// No link with the sender: a command is answered with DM (a SABME too: this engine speaks modulo
// 8 only, and a modulo-128 station calls again with SABM when it gets DM).
void Ax25Station::answerWithoutLink(const Ax25Frame &f)
{
    // Responses are never answered, and neither are UI or TEST commands.
    if (!f.command || f.type == Type::UI || f.type == Type::TEST)
        return;
    Ax25Frame dm;
    dm.destination = f.source;
    dm.source = f.destination;
    dm.digipeaters = f.replyPath();
    dm.type = Type::DM;
    dm.command = false;
    // Copying the poll bit into the final bit lets a polled command get its final response.
    dm.pf = f.pf;
    output_.transmit(dm);
}

// The returned reference lives in an entry that a sweep frees once the link is Disconnected.
DataLink &Ax25Station::connect(const Ax25Address &local, const Ax25Address &remote,
                               const QList<Ax25Address> &via, qint64 now)
{
    Depth depth(*this);
    Entry &e = entry(local, remote, via);
    if (e.link.state() == DataLink::State::Disconnected)
        e.link.connect(now);
    return e.link;
}

void Ax25Station::disconnect(const Ax25Address &local, const Ax25Address &remote, qint64 now)
{
    Depth depth(*this);
    if (DataLink *l = link(local, remote))
        l->disconnect(now);
}

bool Ax25Station::send(const Ax25Address &local, const Ax25Address &remote, const QByteArray &data,
                       qint64 now)
{
    Depth depth(*this);
    DataLink *l = link(local, remote);
    // Also false for a link that has ended but not yet been swept.
    if (!l || l->state() == DataLink::State::Disconnected)
        return false;
    l->send(data, now);
    return true;
}

void Ax25Station::sendUnproto(const Ax25Address &source, const Ax25Address &destination,
                              const QList<Ax25Address> &via, const QByteArray &info)
{
    Ax25Frame f;
    f.source = source;
    f.destination = destination;
    // Each address is copied, so clearing bit leaves the caller's list unchanged.
    for (Ax25Address d : via) {
        d.bit = false;
        f.digipeaters << d;
    }
    f.type = Type::UI;
    f.command = true;
    f.info = info;
    output_.transmit(f);
}

void Ax25Station::abortAll()
{
    Depth depth(*this);
    for (auto &[k, e] : links_)
        e->link.abort();
}

void Ax25Station::expire(qint64 now)
{
    Depth depth(*this);
    for (auto &[k, e] : links_) {
        const std::optional<qint64> due = e->link.nextDeadline();
        // Links with no deadline are skipped. A deadline equal to now counts as due.
        if (due && *due <= now)
            e->link.expire(now);
    }
}

std::optional<qint64> Ax25Station::nextDeadline() const
{
    // Stays empty when no link has a deadline. Ended links that have not yet been swept are still
    // included.
    std::optional<qint64> due;
    for (const auto &[k, e] : links_) {
        const std::optional<qint64> d = e->link.nextDeadline();
        if (d && (!due || *d < *due))
            due = d;
    }
    return due;
}

DataLink *Ax25Station::link(const Ax25Address &local, const Ax25Address &remote)
{
    auto it = links_.find(key(local, remote));
    // This can return a Disconnected link that is waiting for the sweep.
    return it == links_.end() ? nullptr : &it->second->link;
}

QList<const DataLink *> Ax25Station::links() const
{
    QList<const DataLink *> all;
    for (const auto &[k, e] : links_) {
        // Ended links are left out even before the sweep removes them.
        if (e->link.state() != DataLink::State::Disconnected)
            all << &e->link;
    }
    return all;
}
