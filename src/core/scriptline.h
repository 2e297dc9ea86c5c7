#pragma once
// Reading a connect script: one line at a time from the open file, and the line cut into its
// command and argument. Used by the script interpreter; pure functions, so tests feed them bytes.
#include <QByteArray>
#include <QByteArrayView>

#include <optional>

class QIODevice;

namespace script {

// Longer lines are read as several lines of at most this many characters.
inline constexpr qsizetype MaxLine = 100;

enum class Command { None, WaitFor, WaitSearch, DiscContinue, Send, Password, WaitPrompt };

struct ScriptLine {
    Command command = Command::None;
    // The text after the command's blank, blanks kept; absent when the line ends at the command.
    std::optional<QByteArray> argument;
};

// Whether a connect-script setting means "no script": the no-script marker (also what an absent
// key reads as), an empty value, or one that begins with a blank.
bool namesNoScript(QByteArrayView name);

// Reads the next line: CR, LF or both end it, empty lines are skipped, at most MaxLine characters
// are taken, and a NUL ends the line's text. False only when the file ends before any character.
bool readScriptLine(QIODevice &file, QByteArray &line);

// The command whose prefix the line's first word begins with (case-insensitive), tried in the
// order WAITFOR, WAITSEARCH, DISCCONTINUE, SEND, PASSWORD, WAITPROMPT.
ScriptLine parseScriptLine(QByteArrayView line);

} // namespace script
