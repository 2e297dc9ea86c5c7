#pragma once
// The node's password challenge: a prompt word followed by the positions of five password
// characters. Used by the script interpreter to answer a PASSWORD wait; pure, so tests feed it
// text.
#include <QByteArray>
#include <QByteArrayView>

#include <optional>

namespace script {

// Answers a position that the password does not have. The password is one word of the script
// line, so it never holds a blank: a blank cannot be taken for one of its characters.
inline constexpr char OutsidePassword = ' ';

// The five requested characters and a CR, or nothing when the block holds no run of exactly five
// numbers. After the prompt word, words are split at blanks and CRs; a word whose number is 0 (or
// that has no digits) ends a run, and a run of more than five numbers is no challenge.
std::optional<QByteArray> answerChallenge(QByteArrayView block, QByteArrayView password);

} // namespace script
