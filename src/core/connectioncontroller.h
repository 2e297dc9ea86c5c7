#pragma once
// The connection state machine, its 3-second tick, and route(), the single entry for everything
// the links receive. Owned by the Session; reaches the links, status bar, spot decoder
// and script interpreter only through ports, and reads time only from its Clock.
//
//   Idle --tick past connDue--> Active/0 --tick--> 14 --LinkUp--> 31 --tick--> 16 (online)
//                                                                   \--script--> 33 --end--> 16
//   any --LinkDown/LinkFailed--> Idle, next attempt 120 s later;  command 1003 --> Active/1
#include "codes.h"
#include "heldblocks.h"
#include "linesplitter.h"
#include "ports.h"

#include <QByteArray>
#include <QFile>

#include <memory>
#include <vector>

class Settings;

class ConnectionController
{
public:
    struct Ports {
        const Clock *clock = nullptr;
        StatusBar *statusBar = nullptr;
        Link *link = nullptr;
        SpotSink *spots = nullptr;
        ScriptPort *script = nullptr;
        const Settings *settings = nullptr;
        // Notices of failed attempts; told of every text sent, so the node's prompt line ends.
        Terminal *terminal = nullptr;
        StepRunner *steps = nullptr; // none: a long script runs in one go
    };

    explicit ConnectionController(const Ports &ports);
    ~ConnectionController();
    ConnectionController(const ConnectionController &) = delete;
    ConnectionController &operator=(const ConnectionController &) = delete;

    // Start-up values: the link mode, Idle with sub-state Initial, first attempt 30 s from now.
    void setUp(bool tcpMode);
    // Beacon and keep-alive, run on every tick before the state machine.
    void addTickTask(TickTask *task) { tickTasks_.push_back(task); }
    // Ports may be replaced once the parts that implement them exist (links come after the core).
    void setLink(Link *link) { ports_.link = link; }
    void setStatusBar(StatusBar *statusBar) { ports_.statusBar = statusBar; }
    void setTerminal(Terminal *terminal) { ports_.terminal = terminal; }
    void setSpotSink(SpotSink *spots) { ports_.spots = spots; }
    void setScriptPort(ScriptPort *script) { ports_.script = script; }
    void setStepRunner(StepRunner *steps) { ports_.steps = steps; }

    void tick();
    void route(QByteArrayView text, int event);
    void connectNow();    // command 1002
    void disconnectNow(); // command 1003
    // The disconnect-script step; no command leads here yet (the operator's disconnect goes
    // straight to taking the link down).
    void enterDisconnectScript() { setState(conn::Active, conn::DisconnectScript); }
    // A link-status text of the packet engine (radio mode): our link up or down, or a station
    // that connected to us and is turned away.
    void classifyLinkStatus(QByteArrayView text);
    void requestDisconnect(const QByteArray &station = {});
    // The node closed the TCP connection: the attempt failed, and the sub-state is left at
    // Disconnect so that late data of the dead connection is not searched or scripted.
    void linkClosedByPeer(QByteArrayView text);
    // Every text towards the cluster goes through here (SendToCluster).
    enum Tracing { Shown, Secret }; // a secret text (a password answer) is not written to the trace
    void sendToCluster(const QByteArray &destination, const QByteArray &text, char kind = 'D',
                       Tracing tracing = Shown);
    // A DISCCONTINUE failure text: the attempt ends and the next one follows 120 s later.
    void failScript();
    // The link could not make the attempt, or the attempt failed: the status text says why, and
    // stays with a terminal line giving the time of the next attempt until that attempt starts.
    void failAttempt(const QByteArray &statusText);
    void setStatusText(const QByteArray &text);

    int connState() const { return connState_; }
    int connSubState() const { return connSubState_; }
    qint64 connDue() const { return connDue_; }
    int scriptNextSubState() const { return scriptNextSubState_; }
    int scriptWait() const { return scriptWait_; }
    void setScriptWait(int wait) { scriptWait_ = wait; }
    bool linkUsable() const { return linkUsable_; }
    void setLinkUsable(bool usable) { linkUsable_ = usable; }
    bool tcpMode() const { return tcpMode_; }
    const QByteArray &lineEnd() const { return lineEnd_; }
    QFile *scriptFile() const { return scriptFile_.get(); }
    bool isConnected() const { return connState_ != conn::Idle && connSubState_ == conn::Online; }
    const QByteArray &statusText() const { return status_; }

private:
    void step(qint64 now);
    void stepConnectScript();
    void stepDisconnectScript();
    void goIdle();
    void tellNextAttempt();
    void searchForSpots(QByteArrayView block);
    void feedScript(QByteArrayView block);
    // Whether the text names a station we turned away (which is then forgotten).
    bool forgetRefusedCaller(QByteArrayView text);
    // Runs the script's lines up to its next wait or its end, in steps. Where the run began
    // decides what its end does.
    enum class ScriptStart { Connect, Received, Disconnect };
    void runScript(ScriptStart from);
    // The text held since link-up or during a run, routed now that the script waits or ended.
    void routeHeldText();
    void notice(const QByteArray &text);
    bool openScript(const QByteArray &path);
    void closeScript();
    // Lets go of the script file; a step still posted for it does nothing.
    void releaseScript();
    // Changes state and status together, so the trace shows one line for the change.
    void setState(int state, int subState, const char *status = nullptr);
    void showStatus(const QByteArray &text);
    void traceChange();
    qint64 now() const { return ports_.clock->now(); }

    Ports ports_;
    std::vector<TickTask *> tickTasks_;
    LineSplitter splitter_;
    QByteArray scratch_; // a received line without its colours

    int connState_ = conn::Idle;
    int connSubState_ = conn::Initial;
    qint64 connDue_ = 0;
    int scriptNextSubState_ = conn::Online;
    int scriptWait_ = conn::Proceed;
    bool linkUsable_ = true;
    bool tcpMode_ = false;
    QByteArray lineEnd_ = "\r";
    std::unique_ptr<QFile> scriptFile_;
    int scriptGeneration_ = 0; // changes whenever a script opens or closes
    bool runPending_ = false;  // the script's next step waits for the event loop
    QByteArray status_;
    // A failure is on the status bar: going idle does not replace it with "BBS Idle".
    bool failureShown_ = false;
    // Text the node sent between link-up and the script's start (a banner, its login prompt, the
    // first spots), or while a long script ran its lines: the script gets it first, block by block
    // as it came; what the script leaves is searched for spots. Only the newest MaxHeldText bytes
    // are kept.
    static constexpr qsizetype MaxHeldText = 64 * 1024;
    HeldBlocks heldText_{MaxHeldText};
    // Stations turned away whose disconnection the engine has still to report; a few suffice.
    static constexpr qsizetype MaxRefusedCallers = 8;
    QByteArrayList refusedCallers_;

    // What the trace last showed, so it prints one line per change.
    int tracedState_ = -1;
    int tracedSubState_ = -1;
    QByteArray tracedStatus_;
};
