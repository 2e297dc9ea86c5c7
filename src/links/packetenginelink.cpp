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

void PacketEngineLink::startSetUp()
{
    // Whatever is left of the old conversations goes: both are set up anew, in order.
    monitor_.close();
    data_.close();
    outbox_.clear();
    attempt_ = 0;
    pokeInFlight_ = false;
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
        stepFailed(failureText);
        if (step_ == Finished)
            return;
    }
    ++step_;
    runStep();
}

void PacketEngineLink::stepFailed(const char *failureText)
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
        ports_.notifier->alert(failureText, Notifier::Icon::Stop);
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
    pokeInFlight_ = false;
}

void PacketEngineLink::connectRequest()
{
    const RadioCalls &calls = *ports_.calls;
    poke(EngineRecord::control(calls.port, calls.myCall, calls.clusterCall, 'C').encode());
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
    if (!monitor_.isOpen() || closing_)
        return;
    if (outbox_.size() >= MaxQueued) {
        traceLine("engine record dropped: " + QByteArray::number(qulonglong(outbox_.size())) +
                  " records wait for the engine");
        return;
    }
    outbox_.push_back(record);
    pump();
}

// One record at a time, so that they reach the engine in the order they were made. QUIRK: each is
// tried up to three times and then given up without a word.
void PacketEngineLink::pump()
{
    if (pokeInFlight_ || outbox_.empty() || !monitor_.isOpen())
        return;
    pokeInFlight_ = true;
    monitor_.poke(engine::InfoData, wire::TextFormat, outbox_.front(), timeouts_.transactionMs,
                  [this](const Conversation::Outcome &outcome) {
                      pokeInFlight_ = false;
                      if (outbox_.empty())
                          return;
                      if (outcome.ok || ++attempt_ >= engine::PokeAttempts) {
                          outbox_.pop_front();
                          attempt_ = 0;
                      }
                      pump();
                  });
}

void PacketEngineLink::onAdvise(const QByteArray &, const QByteArray &data)
{
    if (!ports_.terminal)
        return;
    const AdviseEffect effect = adviseEffect(data);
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
    if (!monitor_.isOpen()) {
        outbox_.clear();
        attempt_ = 0;
    }
    if (!radioMode_) {
        if (!std::exchange(toldEngineGone_, true) && ports_.terminal)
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

void PacketEngineLink::tellTerminalOnce(const char *text)
{
    if (std::exchange(toldTerminal_, true) || !ports_.terminal)
        return;
    ports_.terminal->appendText(text);
}
