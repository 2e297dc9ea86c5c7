#include "scriptinterpreter.h"

#include "connectioncontroller.h"
#include "passwordchallenge.h"
#include "scriptline.h"
#include "settings.h"
#include "trace.h"

#include <QFile>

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

ScriptPort::Run ScriptInterpreter::runScriptLines()
{
    QFile *file = controller_.scriptFile();
    if (!file || !file->isOpen())
        return Run::Ended;
    if (file->pos() == 0) // a script read from its start is a new one
        lineNumber_ = 0;
    QByteArray line;
    for (int run = 0; run < LinesPerStep; ++run) {
        if (!script::readScriptLine(*file, line)) {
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
        const qsizetype comma = argument.indexOf(',');
        scriptFailText_ = cutToBuffer(comma < 0 ? argument : argument.first(comma), TextBuffer);
        if (comma < 0 || comma + 1 == argument.size())
            return false;
        startWait(conn::DiscContinue, argument.sliced(comma + 1));
        return true;
    }
    case Command::Send:
        controller_.sendToCluster({}, argument + controller_.lineEnd());
        controller_.setScriptWait(conn::Proceed);
        return false;
    case Command::Password: {
        const QByteArray password = firstWord(argument);
        if (password.isEmpty())
            return false;
        startWait(conn::Password, password);
        return true;
    }
    case Command::WaitPrompt:
        controller_.setScriptWait(conn::WaitPrompt);
        return true;
    case Command::None:
        break;
    }
    return false;
}

void ScriptInterpreter::startWait(int wait, const QByteArray &expect)
{
    scriptExpect_ = cutToBuffer(expect, TextBuffer);
    controller_.setScriptWait(wait);
}

void ScriptInterpreter::matchScriptWait(QByteArrayView block)
{
    switch (controller_.scriptWait()) {
    case conn::WaitFor: {
        // The expected text's last character is not compared: "login:" also takes "login>".
        const qsizetype compared = qMax<qsizetype>(scriptExpect_.size() - 1, 0);
        if (block.size() >= compared &&
            qstrnicmp(block.data(), compared, scriptExpect_.constData(), compared) == 0)
            satisfied(block);
        break;
    }
    case conn::WaitPrompt:
        if (endsWithPrompt(block))
            satisfied(block);
        break;
    case conn::Password:
        if (const auto answer = script::answerChallenge(block, scriptExpect_)) {
            satisfied(block);
            controller_.sendToCluster({}, *answer, 'D', ConnectionController::Secret);
        }
        break;
    case conn::WaitSearch:
        if (block.contains(QByteArrayView(scriptExpect_)))
            satisfied(block);
        break;
    case conn::DiscContinue:
        if (block.contains(QByteArrayView(scriptExpect_))) {
            satisfied(block);
        } else if (!scriptFailText_.isEmpty() && block.contains(QByteArrayView(scriptFailText_))) {
            traceLine("script failure text " + traceEscape(scriptFailText_));
            controller_.failScript();
        }
        break;
    default: // Proceed: nothing to wait for
        break;
    }
}

void ScriptInterpreter::satisfied(QByteArrayView block)
{
    traceLine(QByteArray("script ") + waitName(controller_.scriptWait()) + " satisfied by " +
              traceEscape(block));
    controller_.setScriptWait(conn::Proceed);
}
