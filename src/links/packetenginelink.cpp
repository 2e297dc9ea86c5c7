#include "packetenginelink.h"

#include "enginenames.h"
#include "enginerecord.h"
#include "linkstatus.h"
#include "radiocalls.h"
#include "settings.h"
#include "texts.h"
#include "trace.h"

#include <utility>

// The set-up steps, numbered as operators and engine authors know them (1 and 2 need no step
// here: nothing is shared between runs, and names need no handles).
namespace {
enum SetUpStep {
    OpenMonitor = 3,
    Register = 4,
    OpenData = 5,
    AdviseInfo = 6,
    RegisterMyCall = 7,
    AdviseStatus = 8,
    PortList = 9,
};
} // namespace

PacketEngineLink::PacketEngineLink(const Ports &ports, bool radioMode, QObject *parent)
    : QObject(parent), ports_(ports),
      radioMode_(radioMode), timeouts_{engine::TransactionMs, engine::PortListMs}
{
    connect(&data_, &Conversation::adviseData, this, &PacketEngineLink::onAdvise);
    connect(&monitor_, &Conversation::lateAnswer, this, &PacketEngineLink::onLateAnswer);
    for (Conversation *c : {&monitor_, &data_}) {
        connect(c, &Conversation::protocolError, this, &PacketEngineLink::onProtocolError);
        connect(c, &Conversation::ended, this, &PacketEngineLink::onEnded);
    }
}

PacketEngineLink::~PacketEngineLink()
{
    close();
}

void PacketEngineLink::setUp()
{
    if (step_ != NotStarted)
        return;
    startSetUp();
}

void PacketEngineLink::reopen()
{
    // A set-up under way will say how it went.
    if (!radioMode_ || closing_ || step_ != Finished)
        return;
    reopening_ = true;
    startSetUp();
}

void PacketEngineLink::traceUnknownKinds()
{
    if (unknownKinds_ > 0)
        traceLine("engine records of unknown kinds: " + QByteArray::number(unknownKinds_) +
                  " on the conversation that ended");
    unknownKinds_ = 0;
}

void PacketEngineLink::startSetUp()
{
    // Whatever is left of the old conversations goes: both are set up anew, in order.
    monitor_.close();
    data_.close();
    outbox_.clear();
    tries_.clear();
    inFlight_ = 0;
    engineProblem_.clear();
    traceUnknownKinds();
    step_ = OpenMonitor;
    runStep();
}

void PacketEngineLink::runStep()
{
    const int t = timeouts_.transactionMs;
    const auto next = [this](const char *failureText) {
        return [this, failureText](const Conversation::Outcome &outcome) {
            stepDone(outcome, failureText);
        };
    };
    // Each step runs on its conversation even when that is not open: it then fails from the
    // event loop, with its own box, as every later step on it does.
    switch (step_) {
    case OpenMonitor:
        monitor_.open(engine::Service, engine::MonitorTopic, t, next(texts::CantStartMonitor));
        break;
    case Register:
        monitor_.poke(engine::MonData, wire::TextFormat,
                      EngineRecord::registration(engine::DataTopic).encode(), t,
                      next(texts::CantRegisterApplication));
        break;
    case OpenData:
        data_.open(engine::Service, engine::DataTopic, t, next(texts::CantStartAx25));
        break;
    case AdviseInfo:
    case AdviseStatus: {
        // SPEED 0: the engine waits for our acknowledgement of each item before the next one.
        const bool ackEach = ports_.settings->read(keys::Speed) == 0;
        const bool info = step_ == AdviseInfo;
        data_.startAdvise(info ? engine::InfoData : engine::StatusData, wire::TextFormat, ackEach,
                          t, next(info ? texts::CantStartAx25Advise : texts::CantStartAx25Status));
        break;
    }
    case RegisterMyCall:
        data_.poke(engine::InfoData, wire::TextFormat, ports_.calls->myCall + '\0', t,
                   next(texts::CantRegisterMyCall));
        break;
    case PortList:
        requestPortList();
        break;
    default:
        break;
    }
}

void PacketEngineLink::stepDone(const Conversation::Outcome &outcome, const char *failureText)
{
    if (step_ == Finished || closing_)
        return;
    if (!outcome.ok) {
        stepFailed(boxText(failureText, outcome.error));
        if (step_ == Finished)
            return;
    }
    ++step_;
    runStep();
}

QByteArray PacketEngineLink::boxText(const char *failureText, int error)
{
    if (error == Conversation::OtherVersion)
        engineProblem_ = texts::EngineOtherVersion;
    else if (error == Conversation::PathTooLong)
        engineProblem_ = "The packet engine cannot be reached: " +
                         wire::socketPathProblem(wire::socketPath(engine::Service)).toUtf8() + '.';
    QByteArray text = failureText;
    if (!engineProblem_.isEmpty())
        text.replace(texts::TryRunningEngine, engineProblem_);
    return text;
}

void PacketEngineLink::stepFailed(const QByteArray &boxText)
{
    if (!radioMode_) {
        tellTerminalOnce(texts::EngineUnreachable);
        return;
    }
    if (reopening_) {
        // The engine is still away (or still refuses): nothing new for a box. The rest of the
        // set-up would only fail the same way.
        step_ = Finished;
        reopenFailed();
        return;
    }
    if (ports_.notifier)
        ports_.notifier->alert(boxText, Notifier::Icon::Stop);
    unusableReason_ = texts::NoRadioPorts;
    ports_.events->linkUnusable(unusableReason_);
}

void PacketEngineLink::requestPortList()
{
    portNames_.clear();
    if (!monitor_.isOpen()) {
        step_ = Finished;
        if (reopening_)
            reopenFailed();
        return;
    }
    monitor_.request(
        engine::Ports, wire::TextFormat, timeouts_.portListMs,
        [this](const Conversation::Outcome &outcome) {
            if (closing_)
                return;
            if (outcome.ok) {
                portNames_ = portlist::parse(outcome.data);
            } else if (!radioMode_) {
                tellTerminalOnce(texts::EngineUnreachable);
            } else if (ports_.notifier && !reopening_) {
                ports_.notifier->alert(
                    QString::fromLatin1(texts::PortListErrorFormat).arg(outcome.error).toLatin1(),
                    Notifier::Icon::None);
            }
            step_ = Finished;
            if (reopening_)
                reopened();
        });
}

void PacketEngineLink::reopened()
{
    // A conversation that ended while the other one was set up leaves the link unusable.
    if (!monitor_.isOpen() || !data_.isOpen()) {
        reopenFailed();
        return;
    }
    reopening_ = false;
    // A later loss of the engine is news again.
    toldEngineGone_ = false;
    ports_.events->linkUsableAgain();
}

void PacketEngineLink::reopenFailed()
{
    reopening_ = false;
    monitor_.close();
    data_.close();
    ports_.events->linkUnusable(unusableReason_);
}

void PacketEngineLink::close()
{
    closing_ = true;
    monitor_.close();
    data_.close();
    outbox_.clear();
    tries_.clear();
    inFlight_ = 0;
}

void PacketEngineLink::connectRequest()
{
    const RadioCalls &calls = *ports_.calls;
    enqueue(EngineRecord::control(calls.port, calls.myCall, calls.clusterCall, 'C').encode(), true);
}

void PacketEngineLink::disconnectRequest(const QByteArray &station)
{
    const RadioCalls &calls = *ports_.calls;
    const QByteArray &to = station.isEmpty() ? calls.clusterCall : station;
    poke(EngineRecord::control(calls.port, calls.myCall, to, 'D').encode());
}

void PacketEngineLink::send(const QByteArray &destination, const QByteArray &text, char kind)
{
    const RadioCalls &calls = *ports_.calls;
    EngineRecord record;
    record.kind = kind;
    record.port = static_cast<quint8>(calls.port);
    record.source = calls.myCall;
    record.destination = destination.isEmpty() ? calls.clusterCall : destination;
    record.text = text;
    poke(record.encode());
}

void PacketEngineLink::poke(const QByteArray &record)
{
    enqueue(record, false);
}

void PacketEngineLink::enqueue(const QByteArray &record, bool connectRequest)
{
    const bool refused = !monitor_.isOpen() || closing_ || outbox_.size() >= MaxQueued;
    if (refused && outbox_.size() >= MaxQueued)
        traceLine("engine record dropped: " + QByteArray::number(qulonglong(outbox_.size())) +
                  " records wait for the engine");
    if (refused) {
        // The attempt waits for an answer that will never come: it has failed.
        if (connectRequest && radioMode_ && !closing_)
            ports_.events->attemptFailed({});
        return;
    }
    outbox_.push_back({record, connectRequest});
    pump();
}

// One record at a time, so that they reach the engine in the order they were made. Each is tried
// up to three times, a try after the first marked as one (an engine that has the record already
// drops it), and an answer to an earlier try that comes late counts as the record's arrival.
// QUIRK: a record that no try got through is given up without a word, but for a connect request,
// whose loss fails the attempt.
void PacketEngineLink::pump()
{
    if (inFlight_ != 0 || outbox_.empty() || !monitor_.isOpen())
        return;
    const QByteArray &record = outbox_.front().record;
    // Called from the event loop, for the try under way (a cancelled try is not called back).
    const auto done = [this](const Conversation::Outcome &outcome) { onPokeDone(outcome); };
    inFlight_ = tries_.isEmpty()
                    ? monitor_.poke(engine::InfoData, wire::TextFormat, record,
                                    timeouts_.transactionMs, done)
                    : monitor_.pokeAgain(tries_.first(), engine::InfoData, wire::TextFormat, record,
                                         timeouts_.transactionMs, done);
    tries_ << inFlight_;
}

void PacketEngineLink::onPokeDone(const Conversation::Outcome &outcome)
{
    if (inFlight_ == 0 || outbox_.empty())
        return;
    inFlight_ = 0;
    if (outcome.ok)
        delivered();
    else if (tries_.size() >= engine::PokeAttempts)
        givenUp();
    pump();
}

void PacketEngineLink::onLateAnswer(quint32 id, bool ok)
{
    if (!ok || outbox_.empty() || !tries_.contains(id) || id == inFlight_)
        return;
    traceLine("engine record arrived after all: the answer to an earlier try came late");
    if (inFlight_ != 0) {
        monitor_.cancel(inFlight_);
        inFlight_ = 0;
    }
    delivered();
    pump();
}

void PacketEngineLink::delivered()
{
    outbox_.pop_front();
    tries_.clear();
}

void PacketEngineLink::givenUp()
{
    const bool connectRequest = outbox_.front().connectRequest;
    outbox_.pop_front();
    tries_.clear();
    if (connectRequest && radioMode_)
        ports_.events->attemptFailed({});
}

void PacketEngineLink::onAdvise(const QByteArray &, const QByteArray &data)
{
    if (!ports_.terminal)
        return;
    const AdviseEffect effect = adviseEffect(data);
    if (effect.unknownKind) {
        onUnknownKind(data.size() > 1 ? data.at(1) : '\0');
        return;
    }
    // Our own link to the cluster coming up is a new connection for the terminal (it decides the
    // code page afresh), before the engine's report of it is shown.
    if (radioMode_ && effect.then == AdviseEffect::Then::LinkStatus &&
        linkstatus::read(effect.text).kind == linkstatus::Report::Connected)
        ports_.terminal->connectionStarted();
    if (!effect.terminal.isEmpty())
        ports_.terminal->appendText(effect.terminal);
    switch (effect.then) {
    case AdviseEffect::Then::LinkStatus:
        onLinkStatus(effect.text);
        break;
    case AdviseEffect::Then::Data:
        // Over TCP the cluster's text comes from the socket; the engine's is only shown.
        if (radioMode_ && !effect.text.isEmpty())
            ports_.events->route(effect.text);
        break;
    case AdviseEffect::Then::Nothing:
        break;
    }
}

// An engine that sends records of kinds nobody knows is told once per conversation in the
// terminal; the trace counts the rest (at 1, 10, 100... and when the conversation ends), so that a
// stream of them neither fills the terminal nor goes unseen.
void PacketEngineLink::onUnknownKind(char kind)
{
    if (++unknownKinds_ == 1)
        ports_.terminal->appendText(texts::ErrorReceived);
    qint64 power = 1;
    while (power * 10 <= unknownKinds_)
        power *= 10;
    if (unknownKinds_ == power)
        traceLine("engine records of unknown kinds: " + QByteArray::number(unknownKinds_) +
                  " so far on this conversation, the last of kind " +
                  traceEscape(QByteArray(1, kind)));
}

void PacketEngineLink::onLinkStatus(const QByteArray &text)
{
    if (radioMode_) {
        ports_.events->classifyLinkStatus(text);
        return;
    }
    // In TCP mode the engine's links are not the cluster connection; a station that connects to
    // us over the air is still turned away, through the engine.
    const linkstatus::Report report = linkstatus::read(text);
    if (report.kind == linkstatus::Report::Incoming && !report.caller.isEmpty()) {
        send(report.caller, texts::NoTerminalService, 'D');
        disconnectRequest(report.caller);
    }
}

void PacketEngineLink::onProtocolError()
{
    if (radioMode_ && ports_.notifier && !closing_)
        ports_.notifier->alert(texts::CriticalEngineError, Notifier::Icon::Information);
}

void PacketEngineLink::onEnded()
{
    if (closing_)
        return;
    if (!data_.isOpen())
        traceUnknownKinds();
    if (!monitor_.isOpen()) {
        outbox_.clear();
        tries_.clear();
        inFlight_ = 0;
    }
    if (!radioMode_) {
        if (reannouncing() && !std::exchange(toldEngineGone_, true) && ports_.terminal)
            ports_.terminal->appendText(texts::EngineGone);
        return;
    }
    // A set-up run for reopen() says itself how it went.
    if (reopening_)
        return;
    // The engine usually ends both conversations at once: one box says it.
    if (!std::exchange(toldEngineGone_, true) && ports_.notifier)
        ports_.notifier->alert(texts::DisconnectedFromEngine, Notifier::Icon::Information);
    // The cluster link went with the engine.
    unusableReason_ = texts::NoServerConnection;
    ports_.events->linkUnusable(unusableReason_);
}

bool PacketEngineLink::reannouncing() const
{
    return ports_.settings->read(keys::Redirect) != 0;
}

void PacketEngineLink::tellTerminalOnce(const char *text)
{
    // Without re-announcing, TCP mode misses nothing the engine would do.
    if (!reannouncing() || std::exchange(toldTerminal_, true) || !ports_.terminal)
        return;
    ports_.terminal->appendText(text);
}
