#pragma once
// The connection state machine, its 3-second tick, and route(), the single entry for everything
// the links receive. Owned by the Session; hears the links through LinkEvents, serves the senders
// through ClusterConnection, and reaches the links, status bar, spot decoder and script
// interpreter only through ports, reading time only from its Clock. The only owner of the status
// bar's link indicator.
//
//   Idle --tick past connDue--> Active/0 --tick--> 14 --linkUp--> 31 --tick--> 16 (online)
//                                                                   \--script--> 33 --end--> 16
//   any --link down or failed--> Idle, next attempt 120 s later;  disconnectNow --> Active/1
//   link unusable: Idle; when an attempt is due the link is asked to reopen instead (again 120 s
//   later while it stays unusable); once it is usable again the attempt starts at the next tick
//
// The login: a connect script does it; without one, the node's login prompt is answered with the
// own call (once per connection). After the login the node's start-up commands go out. Over TCP
// the attempts go round the list of cluster nodes (NodeRota).
#include "codes.h"
#include "heldblocks.h"
#include "linesplitter.h"
#include "noderota.h"
#include "ports.h"

#include <QByteArray>

#include <functional>
#include <vector>

class Settings;

class ConnectionController : public LinkEvents, public ClusterConnection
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
    ~ConnectionController() override;
    ConnectionController(const ConnectionController &) = delete;
    ConnectionController &operator=(const ConnectionController &) = delete;

    // Start-up values: the link mode, "Cluster Idle" with the link shown down, Idle with sub-state
    // Initial, first attempt 30 s from now.
    void setUp(bool tcpMode);
    // Another link mode, chosen while idle: its line end, and a link that may be used again (the
    // new link says when it cannot).
    void setTransport(bool tcpMode);
    // Runs when the next attempt is due, while still idle, before the attempt chooses its node: the
    // session switches the transport here.
    void setAttemptHook(std::function<void()> hook) { attemptHook_ = std::move(hook); }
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
    void connectNow();    // Connect Cluster Now
    void disconnectNow(); // Disconnect Cluster Now
    // The disconnect-script step; no command leads here yet (the operator's disconnect goes
    // straight to taking the link down).
    void enterDisconnectScript() { setState(conn::Active, conn::DisconnectScript); }
    void requestDisconnect(const QByteArray &station = {});

    // LinkEvents: what the links report.
    void linkUp() override;
    void linkDown() override;
    void attemptFailed(const QByteArray &reason) override;
    void route(QByteArrayView block) override;
    void classifyLinkStatus(QByteArrayView text) override;
    void linkUnusable(const QByteArray &reason) override;
    void linkUsableAgain() override;

    // ClusterConnection: every text towards the cluster goes through here (SendToCluster).
    void sendToCluster(const QByteArray &destination, const QByteArray &text, char kind,
                       Tracing tracing) override;
    const QByteArray &lineEnd() const override { return lineEnd_; }
    int connState() const override { return connState_; }
    int connSubState() const override { return connSubState_; }
    void setStatusText(const QByteArray &text) override;

    qint64 connDue() const { return connDue_; }
    int scriptNextSubState() const { return scriptNextSubState_; }
    bool linkUsable() const { return linkUsable_; }
    bool tcpMode() const { return tcpMode_; }
    const QByteArray &statusText() const { return status_; }
    // The cluster node the TCP link calls at this attempt.
    const ClusterNode &currentNode() const { return nodes_.current(); }

private:
    void step(qint64 now);
    void stepConnectScript();
    void stepDisconnectScript();
    // The link is up while an attempt waits for it: the connect script starts on the next tick.
    void enterConnectScript();
    // The idle transition: the link shown down, the script closed, the next attempt 120 s later.
    void goIdle();
    // The attempt failed: the status text says why, and stays with a terminal line giving the time
    // of the next attempt until that attempt starts.
    void failAttempt(const QByteArray &statusText);
    // A DISCCONTINUE failure text: the attempt ends and the next one follows 120 s later.
    void failScript();
    // "*** <what, the status text unless given> - next attempt at ... UTC", with the node when
    // there are several.
    void tellNextAttempt();
    void tellNextAttempt(const QByteArray &what);
    // A received block, or a held one, with the moment it came (milliseconds).
    void route(QByteArrayView block, qint64 arrivedMs);
    void searchForSpots(QByteArrayView block, qint64 arrivedMs);
    void feedScript(QByteArrayView block, qint64 arrivedMs);
    // The attempt starts: over TCP it goes to the node the rota names, which the status bar and the
    // terminal name when there are several.
    void startAttempt();
    // The attempt failed: its node counts the failure.
    void countFailure();
    // No connect script: the node's prompt for the call is answered once the received text ends
    // with it and nothing followed when the event loop turned.
    void watchForLoginPrompt(QByteArrayView block);
    void spotWhileLoginAwaited();
    void answerLoginPrompt();
    // The login is done (the script ended, or the prompt was answered): the node's start-up
    // commands go out, once per connection.
    void loggedIn();
    // A line sent for the operator, shown as typed.
    void sendLine(const QByteArray &line);
    QByteArray connectScriptName() const;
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
    void showLinkIndicator(bool up);
    void traceChange();
    qint64 now() const { return ports_.clock->now(); }

    Ports ports_;
    std::vector<TickTask *> tickTasks_;
    std::function<void()> attemptHook_;
    NodeRota nodes_;
    QByteArray attemptStatus_; // "CLUSTER:Try Connect", with the node when there are several
    LineSplitter splitter_;
    qint64 lastSearchedMs_ = 0; // when the last block searched for spots came
    QByteArray scratch_;        // a received line without its colours

    int connState_ = conn::Idle;
    int connSubState_ = conn::Initial;
    qint64 connDue_ = 0;
    int scriptNextSubState_ = conn::Online;
    bool linkUsable_ = true;
    // The link was asked to reopen and has not said yet how that went.
    bool reopening_ = false;
    bool tcpMode_ = false;
    QByteArray lineEnd_ = "\r";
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
    // The login of the connection under way: none asked (a script does it), the prompt awaited, or
    // done. The received text's tail is kept while the prompt is awaited; promptBlocks_ counts the
    // blocks, so a posted answer knows whether more text came after the prompt.
    enum class Login { ByScript, Awaited, Done };
    Login login_ = Login::ByScript;
    QByteArray promptTail_;
    quint64 promptBlocks_ = 0;
    bool startupCommandsSent_ = false;
    // Stations turned away whose disconnection the engine has still to report; a few suffice.
    static constexpr qsizetype MaxRefusedCallers = 8;
    QByteArrayList refusedCallers_;

    // What the trace last showed, so it prints one line per change.
    int tracedState_ = -1;
    int tracedSubState_ = -1;
    QByteArray tracedStatus_;
};
