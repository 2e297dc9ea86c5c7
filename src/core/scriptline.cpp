#include "scriptline.h"

#include "texts.h"

#include <QIODevice>

#include <array>

namespace script {

namespace {

struct Prefix {
    const char *letters;
    Command command;
};

// Order matters: a word is the first command whose prefix it begins with.
// QUIRK: a prefix one letter shorter than the name is enough, and longer words match too: "SENDX"
// is SEND and "WAITFORX" is WAITFOR, while "WAIT" alone is no command. Scripts in use rely on it.
constexpr std::array<Prefix, 6> prefixes{{
    {"WAITFO", Command::WaitFor},
    {"WAITSEARC", Command::WaitSearch},
    {"DISCCONTINU", Command::DiscContinue},
    {"SEN", Command::Send},
    {"PASSWOR", Command::Password},
    {"WAITPROMP", Command::WaitPrompt},
}};

bool isLineEnd(char c)
{
    return c == '\r' || c == '\n';
}

} // namespace

// QUIRK: a name that begins with a blank means no script, even when a file of that name exists.
bool namesNoScript(QByteArrayView name)
{
    return name == texts::NoScriptMarker || name.isEmpty() || name.startsWith(' ');
}

bool readScriptLine(QIODevice &file, QByteArray &line)
{
    line.clear();
    char c = 0;
    do {
        if (!file.getChar(&c))
            return false;
    } while (isLineEnd(c));
    line += c;
    // QUIRK: a longer line is cut, and its rest is read as a line of its own, which runs when its
    // first word happens to be a command.
    while (line.size() < MaxLine && file.getChar(&c)) {
        if (isLineEnd(c))
            break;
        line += c;
    }
    if (const qsizetype nul = line.indexOf('\0'); nul >= 0)
        line.truncate(nul);
    return true;
}

ScriptLine parseScriptLine(QByteArrayView line)
{
    qsizetype start = 0;
    while (start < line.size() && line[start] == ' ')
        ++start;
    qsizetype end = line.indexOf(' ', start);
    if (end < 0)
        end = line.size();
    const QByteArrayView word = line.sliced(start, end - start);
    ScriptLine parsed;
    if (word.isEmpty())
        return parsed;
    for (const Prefix &prefix : prefixes) {
        if (word.size() >= qsizetype(qstrlen(prefix.letters)) &&
            qstrnicmp(word.data(), prefix.letters, qstrlen(prefix.letters)) == 0) {
            parsed.command = prefix.command;
            break;
        }
    }
    if (end < line.size())
        parsed.argument = line.sliced(end + 1).toByteArray();
    return parsed;
}

} // namespace script
