#pragma once
// How long a WAV file plays, read from its RIFF header: the speaker needs it to give up on a sound
// whose end the audio output never reports. Pure function over the first bytes of the file.
#include <QByteArrayView>

#include <optional>

namespace wavinfo {

// Enough of a file for any header the speaker will meet.
inline constexpr int HeaderBytes = 4096;

// Milliseconds of sound, or nothing when the bytes are no PCM-style RIFF/WAVE header with a "fmt "
// and a "data" chunk. Every chunk size is checked against the bytes given.
std::optional<int> durationMs(QByteArrayView header, qint64 fileSize);

} // namespace wavinfo
