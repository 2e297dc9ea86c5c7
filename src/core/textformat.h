#pragma once
// Fills the %1, %2 ... of one of the program's texts (texts.h) in a single pass, so a file name or
// a call that holds "%2" stays as it is. Arguments are bytes in Latin-1 or text.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace textformat {

inline QString asText(const QString &text)
{
    return text;
}
inline QString asText(QByteArrayView bytes)
{
    return QString::fromLatin1(bytes);
}
inline QString asText(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes);
}
inline QString asText(const char *bytes)
{
    return QString::fromLatin1(bytes);
}
inline QString asText(int number)
{
    return QString::number(number);
}

template <typename... Args> QByteArray fill(const char *format, const Args &...args)
{
    return QString::fromLatin1(format).arg(asText(args)...).toLatin1();
}

} // namespace textformat
