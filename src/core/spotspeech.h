#pragma once
// The sound files that speak a new spot: the announcement sound, then one file per character of
// the DX call. Pure function, used by the SpotDecoder; files are named relative to the working
// directory.
#include <QByteArrayList>
#include <QByteArrayView>

namespace spotspeech {

QByteArrayList files(QByteArrayView dxCall);

} // namespace spotspeech
