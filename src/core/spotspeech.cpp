#include "spotspeech.h"

#include <array>

namespace spotspeech {

namespace {

// The file of every character, made once: a spot's list shares them instead of making its own.
const std::array<QByteArray, 256> &characterFiles()
{
    static const std::array<QByteArray, 256> files = [] {
        std::array<QByteArray, 256> out;
        for (int c = 0; c < 256; ++c) {
            // "/" cannot be part of a file name.
            out[std::size_t(c)] =
                c == '/' ? QByteArrayLiteral("stroke.wav") : QByteArray(1, char(c)) + ".wav";
        }
        return out;
    }();
    return files;
}

} // namespace

QByteArrayList files(QByteArrayView dxCall)
{
    static const QByteArray announcement = QByteArrayLiteral("NEWDX.WAV");
    const std::array<QByteArray, 256> &characters = characterFiles();
    QByteArrayList out;
    out.reserve(dxCall.size() + 1);
    out << announcement;
    for (const char c : dxCall)
        out << characters[quint8(c)];
    return out;
}

} // namespace spotspeech
