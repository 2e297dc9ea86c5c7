#pragma once
// A node's question for the operator's call, recognised where it ends the text received so far:
// DXSpider asks "login: ", AR-Cluster and CC-Cluster "Please enter your call: ", others "Login:",
// "Call:" or "Your callsign:". With no connect script the controller answers it with the own
// call. Pure functions, so tests feed them the prompts real nodes send.
#include <QByteArrayView>

namespace loginprompt {

// How the question ends, in lower case; it must start a word of the last line.
inline constexpr const char *Endings[] = {"login:", "call:", "callsign:"};
// What is kept of the received text to find a prompt split over two reads.
inline constexpr qsizetype TailBytes = 128;

// Whether the text ends with a login prompt: its last line, with the blanks and line ends after it
// left aside, ends with one of the endings in any case, at the start of a word.
bool endsWithPrompt(QByteArrayView text);

} // namespace loginprompt
