#pragma once
// One AX.25 connected-mode link (modulo 8) as a pure state machine: calls in (connect, send,
// a received frame, the time), effects out through an Output (frames to send, data to deliver,
// what happened to the link). It never reads a clock: every call takes the time in milliseconds
// and nextDeadline() says when it wants to be called again. The station owns one per link.
//
//   us                          peer            states
//   SABM P ------------------->                 Disconnected -> AwaitingConnection
//          <------------------- UA F            -> Connected (T3 runs while all is acknowledged)
//   I S0 R0, I S1 R0 --------->                 T1 runs while an I frame is unacknowledged
//          <------------------- RR R2           T1 stops, round-trip estimate updated
//   (T1 expires)  RR P ------->                 -> TimerRecovery, RC counts to N2: RETRYOUT
//          <------------------- RR F R1         -> Connected, frames from 1 sent again
//   DISC P ------------------->                 -> AwaitingRelease (after queued data is out)
//          <------------------- UA F            -> Disconnected
//
// Follows the AX.25 2.2 data-link description for a station that works modulo 8 only. A SABME is
// answered with DM, as version 2.0 TNCs answer it: the modulo-128 callers met on the air (the
// Linux kernel's AX.25, soundcard modems) then call again with SABM. (The 2.2 document itself
// expects FRMR from a 2.0 station and treats DM as a refusal; those callers take both.)
#include "ax25frame.h"

#include <QByteArray>
#include <QList>

#include <deque>
#include <optional>

class DataLink
{
public:
    enum class State {
        Disconnected,
        AwaitingConnection,
        AwaitingRelease,
        Connected,
        TimerRecovery
    };
    enum class Event {
        Connected,    // our call was answered with UA
        Accepted,     // the peer called us and we answered UA
        Disconnected, // DISC or DM from the peer, our own disconnect finished, or the peer
                      // called again while the link was up (Accepted follows)
        Refused,      // DM to our SABM
        RetryOut,     // N2 tries without an answer
        Reset,        // the link was set up again (FRMR, sequence error)
    };

    struct Params {
        int paclen = 128; // N1: most bytes in one I frame
        int window = 4;   // k: unacknowledged I frames, 1 to 7
        int retries = 10; // N2
        qint64 initialRoundTripMs = 3000;
        qint64 minT1Ms = 1000;
        qint64 maxT1Ms = 30000;
        qint64 ackDelayMs = 200;     // T2: an RR waits this long for an I frame to carry it
        qint64 idleCheckMs = 180000; // T3
    };

    class Output
    {
    public:
        virtual ~Output() = default;
        virtual void sendFrame(const Ax25Frame &frame) = 0;
        virtual void deliver(const QByteArray &data) = 0;
        virtual void linkEvent(Event event) = 0;
    };

    DataLink(const Ax25Address &local, const Ax25Address &remote, const QList<Ax25Address> &path,
             const Params &params, Output &output);

    // Calls the peer with SABM.
    void connect(qint64 now);
    // Answers the peer's SABM with UA (the station decided to accept the call).
    void accept(const Ax25Frame &sabm, qint64 now);
    // Sends DISC once everything queued is acknowledged; at once when nothing is waiting.
    void disconnect(qint64 now);
    // Ends the link without a word (the port went away).
    void abort();
    // Queues data; it goes out in I frames of at most paclen bytes as the window allows.
    void send(const QByteArray &data, qint64 now);
    // A frame from the peer to us.
    void receive(const Ax25Frame &frame, qint64 now);
    // Our receiver cannot take more (RNR to the peer) or can again (RR).
    void setOwnBusy(bool busy);
    // Runs the timers that are due.
    void expire(qint64 now);
    // When expire() should next be called; nothing while no timer runs.
    std::optional<qint64> nextDeadline() const;

    State state() const { return state_; }
    bool up() const { return state_ == State::Connected || state_ == State::TimerRecovery; }
    // Bytes not yet acknowledged by the peer (sent or waiting).
    qsizetype queuedBytes() const;
    bool peerBusy() const { return peerBusy_; }
    qint64 roundTripMs() const { return srt_; }
    qint64 t1Ms() const { return t1v_; }
    const Ax25Address &local() const { return local_; }
    const Ax25Address &remote() const { return remote_; }
    static const char *stateName(State state);

private:
    struct Timer {
        bool running = false;
        qint64 due = 0;
        qint64 started = 0;
    };

    Ax25Frame frame(Ax25Frame::Type type, bool command, bool pf) const;
    void send(Ax25Frame::Type type, bool command, bool pf);
    void setState(State state);
    void tell(Event event);
    void clearExceptions();
    void resetSequence();
    void startT1(qint64 now);
    void startT3(qint64 now);
    void establish(qint64 now); // SABM P, T1, AwaitingConnection
    void sendDisc(qint64 now);
    void enquire(qint64 now); // RR or RNR command with P, T1
    void enquiryResponse(bool final);
    bool nrValid(quint8 nr) const;
    void acknowledgeUpTo(quint8 nr, qint64 now);
    void checkIFrameAcked(quint8 nr, qint64 now);
    void retransmitFrom(quint8 nr, qint64 now);
    void sampleRoundTrip(qint64 sample);
    void backOffT1();
    void nrError(qint64 now);
    void pump(qint64 now);
    void flushAck(qint64 now);
    void requeueUnacknowledged();
    void finishIfDrained(qint64 now);

    void onSabm(const Ax25Frame &f, qint64 now);
    void onDisc(const Ax25Frame &f);
    void onUa(const Ax25Frame &f, qint64 now);
    void onDm(const Ax25Frame &f);
    void onFrmr(qint64 now);
    void onI(const Ax25Frame &f, qint64 now);
    void onSupervisory(const Ax25Frame &f, qint64 now);
    void onInvalid(const Ax25Frame &f);

    Ax25Address local_;
    Ax25Address remote_;
    QList<Ax25Address> path_;
    Params params_;
    Output &output_;

    State state_ = State::Disconnected;
    quint8 vs_ = 0; // next N(S) to send
    quint8 va_ = 0; // oldest unacknowledged N(S)
    quint8 vr_ = 0; // next N(S) expected
    int rc_ = 0;
    qint64 srt_;
    qint64 t1v_;
    Timer t1_;
    Timer t2_;
    Timer t3_;
    bool peerBusy_ = false;
    bool ownBusy_ = false;
    bool rejectSent_ = false;
    bool ackPending_ = false;
    bool resetting_ = false;  // AwaitingConnection for a link that was up
    bool discWanted_ = false; // disconnect() while data waited
    struct Sent {
        QByteArray data;
        qint64 sentAt = 0;
        bool again = false; // sent more than once: its acknowledgement times nothing
    };
    std::deque<Sent> unacked_; // I frames of N(S) = V(A), V(A)+1, ...
    QByteArray pending_;       // not yet cut into I frames
};
