#include "connectioncontroller.h"

#include "linkstatus.h"
#include "loginprompt.h"
#include "promptline.h"
#include "scriptline.h"
#include "settings.h"
#include "spotline.h"
#include "textformat.h"
#include "texts.h"
#include "trace.h"

#include <QDateTime>
#include <QTimeZone>

#include <utility>

ConnectionController::ConnectionController(const Ports &ports) : ports_(ports) {}

ConnectionController::~ConnectionController() = default;

void ConnectionController::setUp(bool tcpMode)
{
    tcpMode_ = tcpMode;
    lineEnd_ = tcpMode ? "\n" : "\r";
    attemptStatus_ = texts::TryConnect;
    showLinkIndicator(false);
    setState(conn::Idle, conn::Initial, texts::ClusterIdle);
    connDue_ = now() + conn::FirstAttemptDelay;
}

void ConnectionController::setTransport(bool tcpMode)
{
    tcpMode_ = tcpMode;
    lineEnd_ = tcpMode ? "\n" : "\r";
    linkUsable_ = true;
}

void ConnectionController::setState(int state, int subState, const char *status)
{
    // Half a line left by a connection that is gone must not be joined to the next one's text,
    // whichever way the connection went idle.
    if (state == conn::Idle && connState_ != conn::Idle)
        splitter_.reset();
    connState_ = state;
    connSubState_ = subState;
    if (status)
        showStatus(status);
    traceChange();
}

void ConnectionController::setStatusText(const QByteArray &text)
{
    showStatus(text);
    traceChange();
}

void ConnectionController::showStatus(const QByteArray &text)
{
    // Every received block sets the traffic text again; the status bar is told only of changes.
    if (text == status_ && !status_.isNull())
        return;
    status_ = text;
    if (ports_.statusBar)
        ports_.statusBar->setStatusText(text);
}

void ConnectionController::showLinkIndicator(bool up)
{
    if (ports_.statusBar)
        ports_.statusBar->setLinkIndicator(up ? 0 : 1);
}

void ConnectionController::traceChange()
{
    if (connState_ == tracedState_ && connSubState_ == tracedSubState_ && status_ == tracedStatus_)
        return;
    tracedState_ = connState_;
    tracedSubState_ = connSubState_;
    tracedStatus_ = status_;
    traceLine("state " + QByteArray::number(connState_) + '/' + QByteArray::number(connSubState_) +
              ' ' + traceEscape(status_));
}

void ConnectionController::tick()
{
    const qint64 t = now();
    for (TickTask *task : tickTasks_)
        task->onTick(t);
    if (linkUsable_) {
        step(t);
    } else if (connState_ == conn::Idle && t > connDue_ && ports_.link) {
        connDue_ = t + conn::RetryDelay;
        reopening_ = true;
        ports_.link->reopen();
    }
}

void ConnectionController::step(qint64 t)
{
    if (connState_ == conn::Idle) {
        if (t > connDue_) {
            if (attemptHook_)
                attemptHook_();
            // QUIRK: while the attempt runs the due time is pushed far out; every way back to Idle
            // sets it anew.
            connDue_ = t + conn::AttemptGuard;
            failureShown_ = false;
            startAttempt();
        }
        return;
    }
    if (connState_ != conn::Active)
        return;
    switch (connSubState_) {
    case conn::StartConnect:
        setState(conn::Active, conn::Connecting, attemptStatus_.constData());
        if (ports_.link)
            ports_.link->connectRequest();
        break;
    case conn::Disconnect:
        setState(conn::Idle, connSubState_, texts::ClusterBbsIdle);
        closeScript();
        connDue_ = now() + conn::RetryDelay;
        requestDisconnect();
        tellNextAttempt(texts::Disconnected);
        break;
    case conn::ConnectScript:
        stepConnectScript();
        break;
    case conn::DisconnectScript:
        stepDisconnectScript();
        break;
    default: // Initial, Connecting, Online, InScript: left by events and commands
        break;
    }
}

void ConnectionController::startAttempt()
{
    attemptStatus_ = texts::TryConnect;
    if (tcpMode_ && ports_.settings) {
        const ClusterNode &node = nodes_.startAttempt(*ports_.settings);
        if (nodes_.count() > 1) {
            attemptStatus_ += ' ' + node.host + ':' + QByteArray::number(node.port);
            notice(textformat::fill(texts::TryingNode, nodes_.position(), nodes_.count(), node.host,
                                    node.port));
        }
    }
    setState(conn::Active, conn::StartConnect, attemptStatus_.constData());
}

void ConnectionController::countFailure()
{
    if (tcpMode_)
        nodes_.failed();
}

QByteArray ConnectionController::connectScriptName() const
{
    // Node 1's script is [SCRIPT] SCRIPTCONNECT, read as the step runs; a further node's comes
    // with the node.
    if (tcpMode_ && nodes_.current().number > 1)
        return nodes_.current().script;
    return ports_.settings->read(keys::ScriptConnect);
}

void ConnectionController::stepConnectScript()
{
    const QByteArray name = connectScriptName();
    if (script::namesNoScript(name)) {
        login_ = Login::Awaited;
        setState(conn::Active, conn::Online);
        routeHeldText();
        return;
    }
    scriptNextSubState_ = conn::Online;
    setState(conn::Active, conn::InScript, texts::RunScriptStart);
    // QUIRK: a script that cannot be opened counts as an empty one: the node gets a line end alone.
    if (!openScript(name)) {
        setState(conn::Active, conn::Online);
        sendToCluster({}, lineEnd_, 'D', Tracing::Shown);
        setStatusText(texts::Connected);
        loggedIn();
        routeHeldText();
        return;
    }
    runScript(ScriptStart::Connect);
}

void ConnectionController::routeHeldText()
{
    // A block may end the script, or the attempt: each goes where the state then says.
    heldText_.release([this](QByteArrayView block, qint64 arrivedMs) { route(block, arrivedMs); });
}

// QUIRK: nothing leads here yet: the operator's disconnect goes straight to sub-state 1. Kept so
// that a disconnect script can be switched on without touching the rest of the machine; unlike the
// connect script's, its name is not tested for blanks and no line end is sent.
void ConnectionController::stepDisconnectScript()
{
    const QByteArray name = ports_.settings->read(keys::ScriptDConnect);
    if (name == texts::NoScriptMarker) {
        setState(conn::Active, conn::Disconnect);
        return;
    }
    scriptNextSubState_ = conn::Disconnect;
    setState(conn::Active, conn::InScript, texts::RunScriptEnd);
    if (!openScript(name)) {
        setState(conn::Active, conn::Disconnect);
        return;
    }
    runScript(ScriptStart::Disconnect);
}

void ConnectionController::runScript(ScriptStart from)
{
    const ScriptPort::Run run =
        ports_.script ? ports_.script->runScriptLines() : ScriptPort::Run::Ended;
    if (run == ScriptPort::Run::More) {
        // The rest of the lines run once the event loop has turned, so the window never waits
        // for a long script. Text arriving meanwhile is held for the wait the script reaches.
        runPending_ = true;
        const int generation = scriptGeneration_;
        const auto resume = [this, from, generation] {
            if (generation != scriptGeneration_ || !runPending_)
                return; // the script was closed meanwhile
            runPending_ = false;
            runScript(from);
        };
        if (ports_.steps)
            ports_.steps->post(resume);
        else
            resume();
        return;
    }
    if (run == ScriptPort::Run::Ended) {
        closeScript();
        if (from == ScriptStart::Disconnect) {
            setState(conn::Active, conn::Disconnect);
            return;
        }
        setState(connState_, scriptNextSubState_, texts::Connected);
        // QUIRK: only a script that ends without waiting at all leaves the node a line end to
        // answer; one that ended after a wait sends none.
        if (from == ScriptStart::Connect)
            sendToCluster({}, lineEnd_, 'D', Tracing::Shown);
        if (scriptNextSubState_ == conn::Online)
            loggedIn();
    }
    routeHeldText();
}

bool ConnectionController::openScript(const QByteArray &path)
{
    releaseScript(); // the text held for the script stays
    return ports_.script && ports_.script->open(path);
}

// Also drops the text held for the script: it belonged to a link that is gone, or to a script
// that has ended.
void ConnectionController::closeScript()
{
    releaseScript();
    heldText_.clear();
}

void ConnectionController::releaseScript()
{
    if (ports_.script)
        ports_.script->close();
    ++scriptGeneration_;
    runPending_ = false;
}

void ConnectionController::notice(const QByteArray &text)
{
    if (ports_.terminal)
        ports_.terminal->appendNotice(text);
}

void ConnectionController::goIdle()
{
    const qint64 t = now();
    showLinkIndicator(false);
    setState(conn::Idle, connSubState_, failureShown_ ? nullptr : texts::ClusterBbsIdle);
    closeScript();
    connDue_ = t + conn::RetryDelay;
}

void ConnectionController::failAttempt(const QByteArray &statusText)
{
    setStatusText(statusText);
    failureShown_ = true;
    goIdle();
    countFailure();
    tellNextAttempt();
}

void ConnectionController::tellNextAttempt()
{
    tellNextAttempt(status_);
}

void ConnectionController::tellNextAttempt(const QByteArray &what)
{
    const QByteArray due = QDateTime::fromSecsSinceEpoch(connDue_, QTimeZone::utc())
                               .toString(QStringLiteral("HH:mm:ss"))
                               .toLatin1();
    QByteArray text = "*** " + what + texts::NextAttemptAt + due + " UTC";
    if (tcpMode_ && nodes_.count() > 1) {
        const ClusterNode &next = nodes_.current();
        text += textformat::fill(texts::NextAttemptOnNode, nodes_.position(), next.host, next.port);
    }
    notice(text);
}

void ConnectionController::enterConnectScript()
{
    // A report of a link that no attempt waits for cannot start a script.
    if (connSubState_ != conn::Connecting)
        return;
    // A new connection: its login is still to be done.
    login_ = Login::ByScript;
    promptTail_.clear();
    ++promptBlocks_;
    startupCommandsSent_ = false;
    setState(conn::Active, conn::ConnectScript, texts::Connected);
}

void ConnectionController::linkUp()
{
    if (connSubState_ != conn::Connecting)
        return;
    showLinkIndicator(true);
    enterConnectScript();
}

// QUIRK: a connection the node closes counts as a failed attempt ("Failed I'll Try Later"), not as
// a plain loss; the sub-state is then left at Disconnect, so late data of the dead connection is
// neither searched nor scripted.
void ConnectionController::linkDown()
{
    failAttempt(texts::FailedTryLater);
    setState(connState_, conn::Disconnect);
}

void ConnectionController::attemptFailed(const QByteArray &reason)
{
    // An attempt nobody waits for any more (the operator disconnected meanwhile) has no outcome.
    if (connSubState_ != conn::Connecting)
        return;
    failAttempt(reason.isEmpty() ? QByteArray(texts::FailedTryLater) : reason);
}

void ConnectionController::linkUnusable(const QByteArray &reason)
{
    // The cluster link went with it: commands must not pretend to reach the cluster.
    if (connState_ != conn::Idle)
        goIdle();
    setStatusText(reason);
    // Told once when the link becomes unusable and once after each reopening that failed, not for
    // every step of a set-up that fails step by step; before the first attempt the set-up's boxes
    // say enough, and that attempt's reopening tells the time of the next.
    const bool beforeFirstAttempt = connState_ == conn::Idle && connSubState_ == conn::Initial;
    const bool tell = (linkUsable_ && !beforeFirstAttempt) || std::exchange(reopening_, false);
    linkUsable_ = false;
    if (tell)
        tellNextAttempt();
}

void ConnectionController::linkUsableAgain()
{
    reopening_ = false;
    if (linkUsable_)
        return;
    linkUsable_ = true;
    failureShown_ = false;
    traceLine("link usable again");
    // The attempt that asked for the reopening starts at the next tick.
    connDue_ = now();
}

// QUIRK: received data is dispatched on the sub-state alone; going idle keeps the sub-state, so a
// block that arrives after a loss while the sub-state is still Online is searched for spots.
void ConnectionController::route(QByteArrayView block)
{
    route(block, ports_.clock->milliseconds());
}

void ConnectionController::route(QByteArrayView block, qint64 arrivedMs)
{
    if (connSubState_ == conn::Online) {
        searchForSpots(block, arrivedMs);
        if (login_ == Login::Awaited)
            watchForLoginPrompt(block);
    } else if (connSubState_ == conn::InScript && connState_ == conn::Active)
        feedScript(block,
                   arrivedMs); // once idle, the script is closed: a late block must not end it
    else if (connState_ == conn::Active && connSubState_ == conn::ConnectScript)
        heldText_.hold(block, arrivedMs);
}

void ConnectionController::searchForSpots(QByteArrayView block, qint64 arrivedMs)
{
    setStatusText(texts::ConnectedTraffic);
    const auto onLine = [this](QByteArrayView line) {
        // A node may colour its lines or ring the bell before them.
        const QByteArrayView shown = spotline::shownText(line, scratch_);
        const bool spot = shown.startsWith(texts::SpotLinePrefix);
        if (spot)
            spotWhileLoginAwaited();
        if (!ports_.spots)
            return;
        if (spot)
            ports_.spots->decodeSpotLine(shown);
        else
            ports_.spots->decodeListingLine(shown);
    };
    // A spot that comes a while after the node's prompt does not continue the prompt's line.
    if (promptline::breaksOpenLine(splitter_.openLine(), block, arrivedMs - lastSearchedMs_))
        splitter_.endOpenLine(onLine);
    lastSearchedMs_ = arrivedMs;
    splitter_.feed(block, onLine);
}

void ConnectionController::watchForLoginPrompt(QByteArrayView block)
{
    if (connState_ != conn::Active)
        return;
    ++promptBlocks_;
    promptTail_.append(block.data(), block.size());
    if (promptTail_.size() > loginprompt::TailBytes)
        promptTail_.remove(0, promptTail_.size() - loginprompt::TailBytes);
    if (!loginprompt::endsWithPrompt(promptTail_))
        return;
    // A prompt is the last thing a node sends before it waits: the answer goes out once the event
    // loop has turned and no more text came, so text that merely stopped at "login:" in the
    // middle of a read is not taken for the question.
    const quint64 seen = promptBlocks_;
    const auto answer = [this, seen] {
        if (seen == promptBlocks_ && login_ == Login::Awaited && connState_ == conn::Active &&
            connSubState_ == conn::Online)
            answerLoginPrompt();
    };
    if (ports_.steps)
        ports_.steps->post(answer);
    else
        answer();
}

// A node that knows the caller (by address, or a login kept from before) may never ask for the
// call: its spots are the sign that the operator is in, and the start-up commands go then.
void ConnectionController::spotWhileLoginAwaited()
{
    if (login_ != Login::Awaited || connState_ != conn::Active)
        return;
    login_ = Login::Done;
    const auto startUp = [this] {
        if (connState_ == conn::Active && connSubState_ == conn::Online)
            loggedIn();
    };
    if (ports_.steps)
        ports_.steps->post(startUp);
    else
        startUp();
}

void ConnectionController::answerLoginPrompt()
{
    const QByteArray call = ports_.settings->read(keys::MyCall).trimmed();
    // The placeholder call is nobody's: the operator answers the node.
    if (call.isEmpty() || call == keys::MyCall.defaultValue) {
        login_ = Login::ByScript;
        notice(texts::NoCallForLogin);
        return;
    }
    login_ = Login::Done;
    sendLine(call);
    loggedIn();
}

void ConnectionController::loggedIn()
{
    if (std::exchange(startupCommandsSent_, true))
        return;
    if (!tcpMode_)
        return;
    nodes_.loggedIn();
    for (const QByteArray &command : nodes_.current().commands)
        sendLine(command);
}

void ConnectionController::sendLine(const QByteArray &line)
{
    sendToCluster({}, line + lineEnd_, 'D', Tracing::Shown);
    if (ports_.terminal)
        ports_.terminal->echo(line);
}

void ConnectionController::feedScript(QByteArrayView block, qint64 arrivedMs)
{
    if (!ports_.script)
        return;
    // Lines still to run before the script waits again: the block is for the wait they reach.
    if (runPending_) {
        heldText_.hold(block, arrivedMs);
        return;
    }
    switch (ports_.script->matchScriptWait(block)) {
    case ScriptPort::Match::Satisfied:
        runScript(ScriptStart::Received);
        break;
    case ScriptPort::Match::Failed:
        failScript();
        break;
    case ScriptPort::Match::StillWaiting:
        break;
    }
}

// QUIRK: only the due time moves: while Active the command has no visible effect, as every return
// to Idle sets the due time anew.
void ConnectionController::connectNow()
{
    connDue_ = now() + conn::ConnectNowDelay;
    // The operator is told what the command did: nothing while a connection is up or being made,
    // or while the link cannot be used.
    if (!linkUsable_)
        notice(textformat::fill(texts::CannotConnectNow, status_));
    else if (connState_ != conn::Idle)
        notice(textformat::fill(texts::ConnectionUnderWay, status_));
    else
        tellNextAttempt();
}

void ConnectionController::disconnectNow()
{
    if (connState_ != conn::Idle)
        setState(conn::Active, conn::Disconnect);
    else if (linkUsable_)
        tellNextAttempt(texts::NotConnected);
}

void ConnectionController::classifyLinkStatus(QByteArrayView text)
{
    const linkstatus::Report report = linkstatus::read(text);
    switch (report.kind) {
    case linkstatus::Report::Disconnected:
        // A station we turned away has gone: our own link is not concerned.
        if (forgetRefusedCaller(text))
            return;
        showLinkIndicator(false);
        if (connState_ == conn::Idle)
            return;
        if (report.retryOut)
            failAttempt(texts::FailedTryLater);
        else
            goIdle();
        return;
    case linkstatus::Report::Incoming:
        // A station connected to us: it gets no terminal service. Without a call there is nobody
        // to answer; an empty destination would mean the cluster and cut our own link.
        if (report.caller.isEmpty())
            return;
        refusedCallers_.removeAll(report.caller);
        refusedCallers_ << report.caller;
        if (refusedCallers_.size() > MaxRefusedCallers)
            refusedCallers_.removeFirst();
        sendToCluster(report.caller, texts::NoTerminalService, 'D', Tracing::Shown);
        requestDisconnect(report.caller);
        return;
    case linkstatus::Report::Connected:
        showLinkIndicator(true);
        enterConnectScript();
        return;
    }
}

bool ConnectionController::forgetRefusedCaller(QByteArrayView text)
{
    for (qsizetype i = 0; i < refusedCallers_.size(); ++i) {
        if (linkstatus::namesStation(text, refusedCallers_.at(i))) {
            refusedCallers_.removeAt(i);
            return true;
        }
    }
    return false;
}

void ConnectionController::requestDisconnect(const QByteArray &station)
{
    if (tcpMode_) {
        if (ports_.link)
            ports_.link->disconnectRequest({});
        goIdle(); // the link reports no loss of a connection we shut down ourselves
        return;
    }
    if (ports_.link)
        ports_.link->disconnectRequest(station);
}

void ConnectionController::sendToCluster(const QByteArray &destination, const QByteArray &text,
                                         char kind, Tracing tracing)
{
    traceLine("send " + QByteArray::number(text.size()) + ' ' +
              (tracing == Tracing::Secret ? QByteArray("(hidden)") : traceEscape(text)));
    if (ports_.terminal)
        ports_.terminal->endOpenLine();
    if (ports_.link)
        ports_.link->send(destination, text, kind);
}

// QUIRK: the sub-state stays InScript while Idle; the next attempt resets it.
void ConnectionController::failScript()
{
    const qint64 t = now();
    failureShown_ = true;
    setState(conn::Idle, connSubState_, texts::ScriptFailure);
    closeScript();
    connDue_ = t + conn::RetryDelay;
    requestDisconnect();
    countFailure();
    tellNextAttempt();
}
