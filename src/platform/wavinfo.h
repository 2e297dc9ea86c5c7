#pragma once
// Reads a WAV file's RIFF header and checks it against the file's real size: the speaker needs the
// sound's length to give up on a sound whose end the audio output never reports, and must never
// hand Qt a file whose header promises bytes that never come (Qt's loader would wait for them for
// ever). A pure function over the first bytes of the file.
#include <QByteArray>
#include <QByteArrayView>

#include <optional>

namespace wavinfo {

// Enough of a file for any header the speaker will meet.
inline constexpr int HeaderBytes = 4096;

struct Check {
    std::optional<int> durationMs; // nothing: the file is refused
    QByteArray problem;            // why, in words for the operator
};

// Accepts plain PCM (8, 16, 24 or 32 bits, 1 to 8 channels) whose byte rate and block size agree
// with its format and whose data chunk holds whole frames that are all in the file.
Check check(QByteArrayView header, qint64 fileSize);

} // namespace wavinfo
