#include "scriptinterpreter.h"

#include "filerule.h"
#include "passwordchallenge.h"
#include "scriptline.h"
#include "settings.h"
#include "texts.h"
#include "trace.h"

#include <QBuffer>

namespace {

const char *waitName(int wait)
{
    switch (wait) {
    case conn::WaitFor:
        return "WAITFOR";
    case conn::WaitPrompt:
        return "WAITPROMPT";
    case conn::Password:
        return "PASSWORD";
    case conn::WaitSearch:
        return "WAITSEARCH";
    case conn::DiscContinue:
        return "DISCCONTINUE";
    default:
        return "nothing";
    }
}

// Only the first word after the command: leading blanks skipped, it ends at the next blank.
QByteArray firstWord(QByteArrayView text)
{
    qsizetype start = 0;
    while (start < text.size() && text[start] == ' ')
        ++start;
    qsizetype end = text.indexOf(' ', start);
    if (end < 0)
        end = text.size();
    return text.sliced(start, end - start).toByteArray();
}

// The prompt character is the one before the last, which is normally a blank ("node> ") or a
// packet node's CR ("...>\r"). A node that ends its prompt with a whole line end ("...>\r\n") is
// waited for just the same: trailing line-end characters count as that last character.
bool endsWithPrompt(QByteArrayView block)
{
    qsizetype end = block.size();
    while (end > 0 && (block[end - 1] == '\r' || block[end - 1] == '\n'))
        --end;
    if (end < block.size())
        return end >= 1 && (block[end - 1] == '>' || (end >= 2 && block[end - 2] == '>'));
    return end >= 2 && block[end - 2] == '>';
}

} // namespace

ScriptInterpreter::ScriptInterpreter(ClusterConnection &cluster, Terminal *terminal)
    : cluster_(cluster), terminal_(terminal)
{
}

ScriptInterpreter::~ScriptInterpreter() = default;

bool ScriptInterpreter::open(const QByteArray &path)
{
    close();
    const QString name = QString::fromLocal8Bit(path);
    filerule::Read read = filerule::read(name, filerule::ConnectScript);
    if (!read.ok()) {
        // Every attempt opens the script again: its problem is told once, until it changes.
        if (problems_.isNews(name, read.problem))
            notice("*** Script \"" + path + texts::ScriptNotRun + read.problem);
        return false;
    }
    problems_.forget(name);
    // Read whole at once (it is small): the lines run from memory, whatever becomes of the file.
    auto file = std::make_unique<QBuffer>();
    file->setData(std::move(read.bytes));
    file->open(QIODevice::ReadOnly);
    file_ = std::move(file);
    lineNumber_ = 0;
    return true;
}

void ScriptInterpreter::close()
{
    file_.reset();
}

bool ScriptInterpreter::isOpen() const
{
    return file_ != nullptr;
}

void ScriptInterpreter::notice(const QByteArray &text)
{
    if (terminal_)
        terminal_->appendNotice(text);
}

ScriptPort::Run ScriptInterpreter::runScriptLines()
{
    if (!file_)
        return Run::Ended;
    QByteArray line;
    for (int run = 0; run < LinesPerStep; ++run) {
        if (!script::readScriptLine(*file_, line)) {
            traceLine("script ends");
            return Run::Ended;
        }
        ++lineNumber_;
        // Traces get shared when asking for help: a password never appears in one.
        const bool secret = script::parseScriptLine(line).command == script::Command::Password;
        traceLine("script " + QByteArray::number(lineNumber_) + ' ' +
                  (secret ? QByteArray("PASSWORD (hidden)") : traceEscape(line)));
        if (execute(line))
            return Run::Waiting;
    }
    return Run::More;
}

bool ScriptInterpreter::execute(QByteArrayView line)
{
    using script::Command;
    const script::ScriptLine parsed = script::parseScriptLine(line);
    const QByteArray argument = parsed.argument.value_or(QByteArray());
    switch (parsed.command) {
    case Command::WaitFor:
    case Command::WaitSearch:
        if (argument.isEmpty())
            return false;
        startWait(parsed.command == Command::WaitFor ? conn::WaitFor : conn::WaitSearch, argument);
        return true;
    case Command::DiscContinue: {
        // QUIRK: the failure text is taken even when the line lacks its expected text and is
        // skipped.
        const qsizetype comma = argument.indexOf(',');
        scriptFailText_ = cutToBuffer(comma < 0 ? argument : argument.first(comma), TextBuffer);
        if (comma < 0 || comma + 1 == argument.size())
            return false;
        startWait(conn::DiscContinue, argument.sliced(comma + 1));
        return true;
    }
    case Command::Send:
        cluster_.sendToCluster({}, argument + cluster_.lineEnd(), 'D',
                               ClusterConnection::Tracing::Shown);
        scriptWait_ = conn::Proceed;
        return false;
    case Command::Password: {
        const QByteArray password = firstWord(argument);
        if (password.isEmpty())
            return false;
        startWait(conn::Password, password);
        return true;
    }
    case Command::WaitPrompt:
        scriptWait_ = conn::WaitPrompt;
        return true;
    case Command::None:
        break;
    }
    return false;
}

void ScriptInterpreter::startWait(int wait, const QByteArray &expect)
{
    scriptExpect_ = cutToBuffer(expect, TextBuffer);
    scriptWait_ = wait;
}

// QUIRK: a block is tested on its own against the wait that is current when it arrives: a text
// split across two blocks is recognised by no wait, and a block that satisfies one wait is not
// offered to the next one, even when it holds that one's text too.
ScriptPort::Match ScriptInterpreter::matchScriptWait(QByteArrayView block)
{
    switch (scriptWait_) {
    case conn::WaitFor: {
        // QUIRK: the expected text's last character is not compared, so "login:" also takes
        // "login>" (and an expected text of one character takes any block).
        const qsizetype compared = qMax<qsizetype>(scriptExpect_.size() - 1, 0);
        if (block.size() >= compared &&
            qstrnicmp(block.data(), compared, scriptExpect_.constData(), compared) == 0)
            return satisfied(block);
        break;
    }
    case conn::WaitPrompt:
        if (endsWithPrompt(block))
            return satisfied(block);
        break;
    case conn::Password:
        if (const auto answer = script::answerChallenge(block, scriptExpect_)) {
            const Match match = satisfied(block);
            cluster_.sendToCluster({}, *answer, 'D', ClusterConnection::Tracing::Secret);
            return match;
        }
        break;
    case conn::WaitSearch:
        if (block.contains(QByteArrayView(scriptExpect_)))
            return satisfied(block);
        break;
    case conn::DiscContinue:
        if (block.contains(QByteArrayView(scriptExpect_)))
            return satisfied(block);
        if (!scriptFailText_.isEmpty() && block.contains(QByteArrayView(scriptFailText_))) {
            traceLine("script failure text " + traceEscape(scriptFailText_));
            return Match::Failed;
        }
        break;
    default: // Proceed: nothing to wait for, the next lines may run
        return Match::Satisfied;
    }
    return Match::StillWaiting;
}

ScriptPort::Match ScriptInterpreter::satisfied(QByteArrayView block)
{
    traceLine(QByteArray("script ") + waitName(scriptWait_) + " satisfied by " +
              traceEscape(block));
    scriptWait_ = conn::Proceed;
    return Match::Satisfied;
}
