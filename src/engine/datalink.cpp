#include "datalink.h"

#include <algorithm>

using Type = Ax25Frame::Type;

DataLink::DataLink(const Ax25Address &local, const Ax25Address &remote,
                   const QList<Ax25Address> &path, const Params &params, Output &output)
    : local_(local), remote_(remote), path_(path), params_(params), output_(output)
{
    // The window stays 1 to 7 because with modulo-8 numbers eight outstanding frames would give
    // V(S) - V(A) = 0, like none. T1 starts at twice the initial estimate: 3000 ms gives 6000,
    // inside 1000 to 30000.
    params_.window = std::clamp(params_.window, 1, 7);
    params_.paclen = std::clamp(params_.paclen, 1, 256);
    params_.retries = std::max(1, params_.retries);
    params_.minT1Ms = std::max<qint64>(1, params_.minT1Ms);
    params_.maxT1Ms = std::max(params_.minT1Ms, params_.maxT1Ms);
    srt_ = params_.initialRoundTripMs;
    t1v_ = std::clamp(2 * srt_, params_.minT1Ms, params_.maxT1Ms);
}

const char *DataLink::stateName(State state)
{
    switch (state) {
    case State::Disconnected:
        return "disconnected";
    case State::AwaitingConnection:
        return "awaiting connection";
    case State::AwaitingRelease:
        return "awaiting release";
    case State::Connected:
        return "connected";
    case State::TimerRecovery:
        return "timer recovery";
    }
    return "?";
}

Ax25Frame DataLink::frame(Type type, bool command, bool pf) const
{
    Ax25Frame f;
    f.destination = remote_;
    f.source = local_;
    f.digipeaters = path_;
    f.type = type;
    f.command = command;
    f.pf = pf;
    f.nr = vr_;
    return f;
}

void DataLink::send(Type type, bool command, bool pf)
{
    output_.sendFrame(frame(type, command, pf));
}

// Only entering Disconnected clears anything: timers, both queues and the deferred-disconnect and
// reset flags. Other transitions leave them as they are.
void DataLink::setState(State state)
{
    state_ = state;
    if (state == State::Disconnected) {
        t1_.running = false;
        t2_.running = false;
        t3_.running = false;
        unacked_.clear();
        pending_.clear();
        discWanted_ = false;
        resetting_ = false;
    }
}

void DataLink::tell(Event event)
{
    output_.linkEvent(event);
}

void DataLink::clearExceptions()
{
    peerBusy_ = false;
    ownBusy_ = false;
    rejectSent_ = false;
    ackPending_ = false;
    t2_.running = false;
}

void DataLink::resetSequence()
{
    vs_ = va_ = vr_ = 0;
    unacked_.clear();
}

void DataLink::startT1(qint64 now)
{
    t1_ = {true, now + t1v_, now};
}

void DataLink::startT3(qint64 now)
{
    t3_ = {true, now + params_.idleCheckMs, now};
}

qsizetype DataLink::queuedBytes() const
{
    qsizetype n = pending_.size();
    for (const Sent &p : unacked_)
        n += p.data.size();
    return n;
}

// Returns the earliest due time among running timers: T1 due at 5000 and T3 at 180000 give 5000.
std::optional<qint64> DataLink::nextDeadline() const
{
    std::optional<qint64> due;
    for (const Timer *t : {&t1_, &t2_, &t3_}) {
        if (t->running && (!due || t->due < *due))
            due = t->due;
    }
    return due;
}

// The round-trip estimate starts afresh for each call, so an earlier link's measurements do not
// carry over.
void DataLink::connect(qint64 now)
{
    if (state_ != State::Disconnected)
        return;
    srt_ = params_.initialRoundTripMs;
    t1v_ = std::clamp(2 * srt_, params_.minT1Ms, params_.maxT1Ms);
    resetSequence();
    establish(now);
}

// RC starts at 1 because this SABM is the first try. expire() counts further tries up to N2, and
// onUa() samples the round trip only while RC is still 1.
void DataLink::establish(qint64 now)
{
    clearExceptions();
    rc_ = 1;
    send(Type::SABM, true, true);
    t3_.running = false;
    startT1(now);
    setState(State::AwaitingConnection);
}

// Only a Disconnected link can accept. The UA's F bit copies the SABM's P bit, and T3 starts at
// once since nothing is outstanding.
void DataLink::accept(const Ax25Frame &sabm, qint64 now)
{
    if (state_ != State::Disconnected)
        return;
    srt_ = params_.initialRoundTripMs;
    t1v_ = std::clamp(2 * srt_, params_.minT1Ms, params_.maxT1Ms);
    clearExceptions();
    resetSequence();
    rc_ = 0;
    send(Type::UA, false, sabm.pf);
    startT3(now);
    setState(State::Connected);
    tell(Event::Accepted);
}

// A call not yet answered ends at once without DISC. An up link with data queued only sets
// discWanted_, and finishIfDrained() sends DISC after a later receive() or expire() once both
// queues are empty.
void DataLink::disconnect(qint64 now)
{
    switch (state_) {
    case State::Disconnected:
    case State::AwaitingRelease:
        return;
    case State::AwaitingConnection:
        setState(State::Disconnected);
        tell(Event::Disconnected);
        return;
    case State::Connected:
    case State::TimerRecovery:
        if (queuedBytes() > 0) {
            discWanted_ = true;
            return;
        }
        sendDisc(now);
        return;
    }
}

void DataLink::sendDisc(qint64 now)
{
    unacked_.clear();
    pending_.clear();
    discWanted_ = false;
    rc_ = 1;
    t2_.running = false;
    t3_.running = false;
    send(Type::DISC, true, true);
    startT1(now);
    setState(State::AwaitingRelease);
}

void DataLink::abort()
{
    setState(State::Disconnected);
}

// Data is refused once a disconnect is wanted or under way, so the DISC cannot wait forever on new
// data. In AwaitingConnection data queues and goes out once the link is up.
void DataLink::send(const QByteArray &data, qint64 now)
{
    if (state_ == State::Disconnected || state_ == State::AwaitingRelease || discWanted_)
        return;
    pending_ += data;
    pump(now);
}

void DataLink::setOwnBusy(bool busy)
{
    if (busy == ownBusy_)
        return;
    ownBusy_ = busy;
    if (up())
        enquiryResponse(false);
}

void DataLink::enquire(qint64 now)
{
    send(ownBusy_ ? Type::RNR : Type::RR, true, true);
    ackPending_ = false;
    t2_.running = false;
    startT1(now);
}

void DataLink::enquiryResponse(bool final)
{
    send(ownBusy_ ? Type::RNR : Type::RR, false, final);
    ackPending_ = false;
    t2_.running = false;
}

// Checks V(A) <= N(R) <= V(S) modulo 8. With V(A) 6 and V(S) 1, three frames are out: N(R) 0 gives
// 2 <= 3 and is valid, while N(R) 2 gives 4 and is not.
bool DataLink::nrValid(quint8 nr) const
{
    return ((nr - va_) & 7) <= ((vs_ - va_) & 7);
}

// Drops acknowledged frames from the front, one per sequence number. It keeps the sample of the
// last dropped frame that was sent only once, so each call takes at most one round-trip sample.
void DataLink::acknowledgeUpTo(quint8 nr, qint64 now)
{
    std::optional<qint64> sample;
    while (va_ != nr && !unacked_.empty()) {
        if (!unacked_.front().again)
            sample = now - unacked_.front().sentAt;
        unacked_.pop_front();
        va_ = (va_ + 1) & 7;
    }
    if (sample)
        sampleRoundTrip(*sample);
}

// While the peer is busy, T1 keeps running to poll it. When N(R) reaches V(S), T1 stops and T3
// takes over. A partial acknowledgement restarts T1 for the rest, and none at all leaves T1 as it
// was.
void DataLink::checkIFrameAcked(quint8 nr, qint64 now)
{
    if (peerBusy_) {
        acknowledgeUpTo(nr, now);
        t3_.running = false;
        if (!t1_.running)
            startT1(now);
    } else if (nr == vs_) {
        acknowledgeUpTo(nr, now);
        t1_.running = false;
        startT3(now);
    } else if (nr != va_) {
        acknowledgeUpTo(nr, now);
        startT1(now);
    }
}

// Rewinding V(S) to V(A) makes pump() send the unacknowledged frames again from unacked_, marked
// as repeats, before it cuts new ones.
void DataLink::retransmitFrom(quint8 nr, qint64 now)
{
    acknowledgeUpTo(nr, now);
    vs_ = va_;
}

// The round trip is measured from the first sending of an I frame to its acknowledgement, never
// on a frame sent twice (whose answer could be to either sending), and smoothed by 1/8 as in the
// AX.25 2.2 description; T1 is twice the estimate.
void DataLink::sampleRoundTrip(qint64 sample)
{
    // An estimate of 3000 ms and a sample of 1000 ms give (21000 + 1000) / 8 = 2750 ms, so T1
    // becomes 5500 ms. Negative samples count as 0.
    srt_ = (7 * srt_ + std::max<qint64>(0, sample)) / 8;
    t1v_ = std::clamp(2 * srt_, params_.minT1Ms, params_.maxT1Ms);
}

// The AX.25 2.2 description doubles T1 from the first retry on (2^(RC+1) SRT: four round trips
// after one loss). On a channel that simply loses a share of frames that waits far too long, so
// the first retry waits the usual 2 SRT and only further retries double it, up to maxT1Ms.
void DataLink::backOffT1()
{
    // With an estimate of 3000 ms, RC 1 gives 6000, RC 2 gives 12000 and RC 3 gives 24000. RC 4
    // would give 48000 but is held at maxT1Ms 30000.
    const int shift = std::clamp(rc_, 1, 16);
    t1v_ = std::clamp(srt_ << shift, params_.minT1Ms, params_.maxT1Ms);
}

// Puts unacknowledged data back in front of what waits, in sending order, so nothing sent is lost
// when the sequence numbers restart. pump() may cut it into frames of other sizes.
void DataLink::requeueUnacknowledged()
{
    QByteArray again;
    for (const Sent &p : unacked_)
        again += p.data;
    pending_.prepend(again);
    unacked_.clear();
}

// The data must be requeued before resetSequence() empties unacked_. resetting_ makes onUa() skip
// Connected and onDm() report Disconnected rather than Refused, since Reset is told here.
void DataLink::nrError(qint64 now)
{
    requeueUnacknowledged();
    resetSequence();
    establish(now);
    resetting_ = true;
    tell(Event::Reset);
}

void DataLink::pump(qint64 now)
{
    if (!up())
        return;
    while (!peerBusy_) {
        // Outstanding frames are V(S) - V(A) modulo 8. A position below unacked_'s size is a frame
        // a rewind asks for again; anything beyond is cut from pending_. With window 4, V(A) 2,
        // V(S) 4 and two frames held, the next frame is new data as N(S) 4.
        const auto outstanding = std::size_t((vs_ - va_) & 7);
        if (int(outstanding) >= params_.window)
            break;
        QByteArray payload;
        if (outstanding < unacked_.size()) {
            unacked_[outstanding].again = true;
            payload = unacked_[outstanding].data;
        } else if (!pending_.isEmpty()) {
            payload = pending_.left(params_.paclen);
            pending_.remove(0, payload.size());
            unacked_.push_back({payload, now, false});
        } else {
            break;
        }
        Ax25Frame f = frame(Type::I, true, false);
        f.ns = vs_;
        f.info = payload;
        output_.sendFrame(f);
        vs_ = (vs_ + 1) & 7;
        ackPending_ = false;
        t2_.running = false;
        if (!t1_.running) {
            t3_.running = false;
            startT1(now);
        }
    }
}

void DataLink::flushAck(qint64 now)
{
    pump(now);
    if (ackPending_ && up())
        enquiryResponse(false);
}

void DataLink::finishIfDrained(qint64 now)
{
    if (discWanted_ && up() && unacked_.empty() && pending_.isEmpty())
        sendDisc(now);
}

void DataLink::expire(qint64 now)
{
    // In AwaitingConnection, AwaitingRelease and TimerRecovery, RC counts the tries; with N2 10,
    // the tenth expiry without answer gives up. In Connected, an expiry begins recovery with RC 1
    // and a backed-off T1, and polls with P.
    if (t1_.running && now >= t1_.due) {
        t1_.running = false;
        switch (state_) {
        case State::AwaitingConnection:
            if (rc_ >= params_.retries) {
                setState(State::Disconnected);
                tell(Event::RetryOut);
            } else {
                ++rc_;
                backOffT1();
                send(Type::SABM, true, true);
                startT1(now);
            }
            break;
        case State::AwaitingRelease:
            if (rc_ >= params_.retries) {
                setState(State::Disconnected);
                tell(Event::Disconnected);
            } else {
                ++rc_;
                backOffT1();
                send(Type::DISC, true, true);
                startT1(now);
            }
            break;
        case State::Connected:
            rc_ = 1;
            backOffT1();
            enquire(now);
            setState(State::TimerRecovery);
            break;
        case State::TimerRecovery:
            // After N2 polls without answer, a DM response goes out before the link is dropped.
            if (rc_ >= params_.retries) {
                send(Type::DM, false, false);
                setState(State::Disconnected);
                tell(Event::RetryOut);
            } else {
                ++rc_;
                backOffT1();
                enquire(now);
            }
            break;
        case State::Disconnected:
            break;
        }
    }
    if (t3_.running && now >= t3_.due) {
        t3_.running = false;
        // An idle check starts RC at 0 and keeps T1's current value, so it allows one poll more
        // than recovery after a T1 expiry before N2 is reached.
        if (state_ == State::Connected) {
            rc_ = 0;
            enquire(now);
            setState(State::TimerRecovery);
        }
    }
    if (t2_.running && now >= t2_.due) {
        t2_.running = false;
        flushAck(now);
    }
    // Timers may have freed the window or ended the recovery, so waiting data and a deferred DISC
    // are tried after every expiry.
    pump(now);
    finishIfDrained(now);
}

// Every frame of any type is followed by pump() and finishIfDrained(), so acknowledgements
// received here free the window for waiting data at once.
void DataLink::receive(const Ax25Frame &f, qint64 now)
{
    switch (f.type) {
    case Type::SABM:
        onSabm(f, now);
        break;
    case Type::SABME:
        // Modulo 128 is not spoken here: DM makes the caller try again with SABM.
        if (f.command)
            send(Type::DM, false, f.pf);
        if (up()) {
            setState(State::Disconnected);
            tell(Event::Disconnected);
        }
        break;
    case Type::DISC:
        onDisc(f);
        break;
    case Type::UA:
        onUa(f, now);
        break;
    case Type::DM:
        onDm(f);
        break;
    case Type::FRMR:
        onFrmr(now);
        break;
    case Type::I:
        onI(f, now);
        break;
    case Type::RR:
    case Type::RNR:
    case Type::REJ:
        onSupervisory(f, now);
        break;
    case Type::TEST:
        if (f.command) {
            Ax25Frame answer = frame(Type::TEST, false, f.pf);
            answer.info = f.info;
            output_.sendFrame(answer);
        }
        break;
    // A polled UI command gets DM F only while the link is not up.
    case Type::UI:
        if (f.command && f.pf && !up())
            send(Type::DM, false, true);
        break;
    case Type::SREJ:
    case Type::XID:
    case Type::Unknown:
        onInvalid(f);
        break;
    }
    pump(now);
    finishIfDrained(now);
}

void DataLink::onSabm(const Ax25Frame &f, qint64 now)
{
    switch (state_) {
    // A SABM while we are ending the link is refused as if the link were closed.
    case State::Disconnected:
    case State::AwaitingRelease:
        send(Type::DM, false, f.pf);
        break;
    case State::AwaitingConnection:
        // Both called at once: answer, and wait for the answer to our own SABM.
        send(Type::UA, false, f.pf);
        break;
    case State::Connected:
    case State::TimerRecovery:
        // The peer calls again while our link is up: it lost its side (its engine was restarted,
        // say) and begins anew. What was queued belonged to the old connection; the station hears
        // that one end and a new one begin, so that a gateway gives it a new node session rather
        // than the old one's tail.
        send(Type::UA, false, f.pf);
        clearExceptions();
        unacked_.clear();
        pending_.clear();
        resetSequence();
        rc_ = 0;
        t1_.running = false;
        startT3(now);
        setState(State::Connected);
        tell(Event::Disconnected);
        tell(Event::Accepted);
        break;
    }
}

// A DISC that crosses our own DISC in AwaitingRelease is answered with UA and ends the link at
// once.
void DataLink::onDisc(const Ax25Frame &f)
{
    switch (state_) {
    case State::Disconnected:
    case State::AwaitingConnection:
        send(Type::DM, false, f.pf);
        break;
    case State::AwaitingRelease:
    case State::Connected:
    case State::TimerRecovery:
        send(Type::UA, false, f.pf);
        setState(State::Disconnected);
        tell(Event::Disconnected);
        break;
    }
}

void DataLink::onUa(const Ax25Frame &f, qint64 now)
{
    switch (state_) {
    case State::AwaitingConnection: {
        // resetting_ is read before it is cleared: after a reset the station was already told
        // Reset, so no Connected follows. The round trip is sampled only when the first SABM was
        // answered, since after a retry the UA could answer either sending.
        const bool wasReset = resetting_;
        if (rc_ == 1 && t1_.running)
            sampleRoundTrip(now - t1_.started);
        t1_.running = false;
        clearExceptions();
        resetSequence();
        rc_ = 0;
        startT3(now);
        resetting_ = false;
        setState(State::Connected);
        if (!wasReset)
            tell(Event::Connected);
        break;
    }
    case State::AwaitingRelease:
        // Only a UA with F answers our DISC with P.
        if (f.pf) {
            setState(State::Disconnected);
            tell(Event::Disconnected);
        }
        break;
    default:
        break; // an answer to nothing we asked
    }
}

void DataLink::onDm(const Ax25Frame &f)
{
    switch (state_) {
    case State::AwaitingConnection:
        // A DM with F to our SABM refuses a new call. During a reset it ends a link the station
        // knew as up, so Disconnected is told instead.
        if (f.pf) {
            const bool wasReset = resetting_;
            setState(State::Disconnected);
            tell(wasReset ? Event::Disconnected : Event::Refused);
        }
        break;
    case State::AwaitingRelease:
        if (f.pf) {
            setState(State::Disconnected);
            tell(Event::Disconnected);
        }
        break;
    case State::Connected:
    case State::TimerRecovery:
        setState(State::Disconnected);
        tell(Event::Disconnected);
        break;
    case State::Disconnected:
        break;
    }
}

void DataLink::onFrmr(qint64 now)
{
    // FRMR is heeded only while up or calling. wasUp also counts a reset still awaiting UA, so a
    // second FRMR keeps it a reset. An FRMR to a fresh call just sends SABM again with RC back at
    // 1.
    if (!up() && state_ != State::AwaitingConnection)
        return;
    const bool wasUp = up() || resetting_;
    requeueUnacknowledged();
    resetSequence();
    establish(now);
    resetting_ = wasUp;
    if (wasUp)
        tell(Event::Reset);
}

void DataLink::onInvalid(const Ax25Frame &f)
{
    if (up()) {
        // Frame reject, as a version 2.0 station expects it: the control field, our V(S), the
        // C/R bit of the frame, our V(R), and W (control field unknown).
        Ax25Frame r = frame(Type::FRMR, false, f.pf);
        r.info = QByteArray(1, char(f.control));
        // V(R) 3 and V(S) 5, answering a command, give 3<<5 | 5<<1 = 0x6A; answering a response
        // would add 0x10.
        r.info += char((vr_ << 5) | (f.command ? 0 : 0x10) | (vs_ << 1));
        r.info += char(0x01);
        output_.sendFrame(r);
    } else if (f.command && f.pf && state_ == State::Disconnected) {
        send(Type::DM, false, true);
    }
}

void DataLink::onI(const Ax25Frame &f, qint64 now)
{
    if (!up()) {
        if (f.command && f.pf && state_ == State::Disconnected)
            send(Type::DM, false, true);
        return;
    }
    if (!f.command)
        return; // an I frame is always a command
    if (!nrValid(f.nr)) {
        nrError(now);
        return;
    }
    // In TimerRecovery, N(R) only frees acknowledged frames, and T1 keeps polling until the
    // enquiry is answered.
    if (state_ == State::Connected)
        checkIFrameAcked(f.nr, now);
    else
        acknowledgeUpTo(f.nr, now);
    // N(R) was already taken above, so our frames count as acknowledged even when this frame's
    // data is dropped.
    if (ownBusy_) {
        // Dropped; the peer sends it again once we are ready.
        if (f.pf)
            enquiryResponse(true);
        return;
    }
    if (f.ns == vr_) {
        vr_ = (vr_ + 1) & 7;
        rejectSent_ = false;
        output_.deliver(f.info);
        if (f.pf) {
            enquiryResponse(true);
        } else if (!ackPending_) {
            ackPending_ = true;
            t2_ = {true, now + params_.ackDelayMs, now};
        }
    } else if (rejectSent_) {
        if (f.pf)
            enquiryResponse(true);
    } else {
        rejectSent_ = true;
        send(Type::REJ, false, f.pf);
        ackPending_ = false;
        t2_.running = false;
    }
}

void DataLink::onSupervisory(const Ax25Frame &f, qint64 now)
{
    if (!up()) {
        if (f.command && f.pf && state_ == State::Disconnected)
            send(Type::DM, false, true);
        return;
    }
    // Each supervisory frame sets or clears peer busy: RNR sets it, and RR and REJ clear it.
    peerBusy_ = f.type == Type::RNR;
    if (state_ == State::TimerRecovery && !f.command && f.pf) {
        // The answer to our enquiry: it says what arrived, and the rest goes again.
        t1_.running = false;
        if (!nrValid(f.nr)) {
            nrError(now);
            return;
        }
        // T1 was stopped above. pump(), run afterwards by receive(), restarts it when it resends;
        // otherwise T1 polls a busy peer or T3 starts when nothing waits.
        retransmitFrom(f.nr, now);
        rc_ = 0;
        // The peer answers again: T1 comes back from its back-off to twice the estimate.
        t1v_ = std::clamp(2 * srt_, params_.minT1Ms, params_.maxT1Ms);
        setState(State::Connected);
        if (peerBusy_)
            startT1(now);
        else if (unacked_.empty() && pending_.isEmpty())
            startT3(now);
        return;
    }
    // A poll is answered before N(R) is checked, even if a sequence error then resets the link.
    if (f.command && f.pf)
        enquiryResponse(true);
    if (!nrValid(f.nr)) {
        nrError(now);
        return;
    }
    if (state_ == State::Connected) {
        // After a REJ, T1 stops and T3 starts, but pump() resends after this frame, which stops T3
        // again and starts T1.
        if (f.type == Type::REJ) {
            retransmitFrom(f.nr, now);
            t1_.running = false;
            startT3(now);
        } else {
            checkIFrameAcked(f.nr, now);
        }
    } else {
        acknowledgeUpTo(f.nr, now);
        if (f.type == Type::REJ)
            retransmitFrom(f.nr, now);
    }
}
