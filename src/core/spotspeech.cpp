#include "spotspeech.h"

namespace spotspeech {

QByteArrayList files(QByteArrayView dxCall)
{
    QByteArrayList out;
    out.reserve(dxCall.size() + 1);
    out << QByteArrayLiteral("NEWDX.WAV");
    for (const char c : dxCall) {
        // "/" cannot be part of a file name.
        if (c == '/')
            out << QByteArrayLiteral("stroke.wav");
        else
            out << QByteArray(1, c) + ".wav";
    }
    return out;
}

} // namespace spotspeech
